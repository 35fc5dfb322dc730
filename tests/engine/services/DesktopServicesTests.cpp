/*
 * Runs the desktop versions of the platform services (notifications, store, social login,
 * attribution, ads, movies, app plugin, web view) against a data folder and settings that belong
 * to the test. The usual path is to choose a behaviour with Set, call the service, step the engine
 * with Frames, and then compare what the callbacks collected. Callback answers arrive on a later
 * frame, so several tests also check that nothing was delivered before stepping. State meant to
 * outlast a run is checked through the files in the data folder, or by building a second service
 * object that has to read it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Signature.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/DesktopAppPlugin.h"
#include "engine/services/DesktopAttribution.h"
#include "engine/services/DesktopMoviePlayer.h"
#include "engine/services/DesktopNotificationService.h"
#include "engine/services/DesktopSocialAccount.h"
#include "engine/services/DesktopStoreHelper.h"
#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/WebView.h"
#include "engine/ui/Button.h"

namespace {

using engine::services::ScriptedCalls;
using engine::services::ScriptedReply;
using services_test::ServicesTest;

// Adds nothing to the shared fixture; it gives these tests their own suite name while they use the
// base's data folder.
class DesktopServicesTest : public ServicesTest {};

TEST_F(DesktopServicesTest, AnswersComeOnTheNextFrameNeverInsideTheCall) {
    int calls = 0;
    // The callback is queued, not run: the count is still 0 after the call, 1 after a frame, and
    // still 1 three frames later, so a queued callback runs once and is then dropped. Callers can
    // rely on their own code finishing before an answer reaches them.
    engine::services::CallNextFrame([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames();
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(DesktopServicesTest, ScriptsAnswerQueuedRepliesThenTheStandingOneThenPlainAnswers) {
    ScriptedCalls script;
    // A queued reply is used up by one Take, while the standing one stays. The first Load
    // therefore fails, the second finds the queue empty and gets silence, and "Other", which has
    // neither, gets a plain answer.
    script.Script("Load", ScriptedReply::Fail("no fill"));
    script.SetStanding("Load", ScriptedReply::Silence());
    EXPECT_EQ(script.Take("Load", {"a"}).kind, ScriptedReply::Kind::Fail);
    EXPECT_EQ(script.Take("Load", {"b"}).kind, ScriptedReply::Kind::Silence);
    EXPECT_EQ(script.Take("Other").kind, ScriptedReply::Kind::Answer);
    // Calls are recorded whatever reply they got, so the failed and the silent Load both count.
    EXPECT_EQ(script.Count("Load"), 2);
    EXPECT_EQ(script.LastArgs("Load"), std::vector<std::string>{"b"});
    EXPECT_EQ(script.calls().back().name, "Other");
}

TEST_F(DesktopServicesTest, AlarmsAreKeptOneEntryPerIdInAlarmsJson) {
    engine::services::DesktopNotificationService helper;
    EXPECT_FALSE(helper.IsStarted());
    ASSERT_TRUE(helper.Start());
    // SetAlarm returns the id it was given. The first argument is the delay in milliseconds, so
    // 600000 is ten minutes.
    EXPECT_EQ(helper.SetAlarm(600000, "2208", "heart", "", 1000, ""), 1000);
    EXPECT_EQ(helper.SetAlarm(7800000, "2208", "full", "", 1001, ""), 1001);
    // Id 1000 is used a second time, so this replaces the first alarm and adds no third. The file
    // keeps two entries, and the one for 1000 now holds 5000 ms and the new message.
    EXPECT_EQ(helper.SetAlarm(5000, "2208", "heart again", "", 1000, ""), 1000);
    nlohmann::ordered_json alarms = ReadJson("alarms.json");
    ASSERT_TRUE(alarms.is_array());
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0]["id"], 1000);
    EXPECT_EQ(alarms[0]["delayMs"], 5000);
    EXPECT_EQ(alarms[0]["message"], "heart again");
    EXPECT_EQ(alarms[1]["title"], "2208");
    std::vector<std::string> keys;
    // ordered_json keeps the keys in the order the file has them, so this checks the written order
    // as well as the names. A plain json object would sort them.
    for (const auto& [key, value] : alarms[1].items())
        keys.push_back(key);
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "delayMs", "fireAtUtc", "title", "message"}));
    // The value depends on the clock, so only its length is checked: a stamp such as
    // 2024-01-02T03:04:05Z has 20 characters.
    EXPECT_EQ(alarms[1]["fireAtUtc"].get<std::string>().size(), 20u);

    helper.CancelAlarm(1000);
    EXPECT_EQ(ReadJson("alarms.json").size(), 1u);
    helper.ClearAlarms();
    EXPECT_TRUE(ReadJson("alarms.json").empty());
    // Push is refused on the desktop and the token stays empty, while local alarms work as above.
    EXPECT_FALSE(helper.InitPush());
    EXPECT_EQ(helper.GetPushToken(), "");
}

TEST_F(DesktopServicesTest, ADamagedAlarmsFileIsReadFromItsLastGoodCopyOrReplacedByTheNextSchedule) {
    // Four kinds of damage: text that does not parse, an object where an array belongs, an id that
    // is a string, and an id of 4294967297. The last is 2^32 + 1, which would turn into 1 if it
    // were cut to 32 bits, so it has to be rejected by range and not narrowed.
    for (const char* damaged : {"{not json", "{\"id\": 1}", "[{\"id\": \"x\"}]", "[{\"id\": 4294967297}]"}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "alarms.json", damaged));
        // Without this the copy left by the previous round would answer the read, and the schedule
        // would not be empty.
        ASSERT_TRUE(engine::io::RemoveFile(folder / "alarms.json.bak"));
        EXPECT_TRUE(engine::services::DesktopNotificationService::ReadSchedule().empty());
        // Reading keeps the damaged text, byte for byte, in a .corrupt file beside the original,
        // so the next schedule can replace the file without losing the evidence.
        EXPECT_EQ(engine::io::ReadFile(folder / "alarms.json.corrupt"), damaged);
        engine::services::DesktopNotificationService helper;
        // This service was not started: setting an alarm works without Start, and damage found
        // earlier does not block the write.
        EXPECT_EQ(helper.SetAlarm(900000, "2208", "2205", "", 2205, ""), 2205);
        const nlohmann::ordered_json alarms = ReadJson("alarms.json");
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0]["id"], 2205);
    }
    // With the last good copy beside it, a damaged schedule is read from the copy.
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "alarms.json", "[{\"id\": "));
    // The copy comes from the last round of the loop, whose SetAlarm stored id 2205. The schedule
    // is keyed by alarm id, so the first key is that id.
    const auto schedule = engine::services::DesktopNotificationService::ReadSchedule();
    ASSERT_EQ(schedule.size(), 1u);
    EXPECT_EQ(schedule.begin()->first, 2205);
}

TEST_F(DesktopServicesTest, ADamagedPurchaseFileKeepsThePaidPurchaseFromItsLastGoodCopy) {
    // json::array makes the value a list holding one product; the inner list of pairs becomes that
    // product's object.
    Set("storeCatalogue", nlohmann::json::array({{{"id", "ruby_1"}, {"price", 0.99}}}));
    engine::services::DesktopStoreHelper store;
    store.Start("", "", nullptr);
    // The purchase is recorded during the call itself, so it is pending on the next line without a
    // frame having passed. Only the answer to a callback waits, and here there is no callback.
    store.Purchase("ruby_1", "", nullptr);
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    // Cuts the file off in the middle of a string, as a broken write would. The pending purchase
    // must then come from the copy.
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "purchases.json", "[{\"storeId\": \"ru"));
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    EXPECT_EQ(store.PendingPurchases()[0].storeId, "ruby_1");
    EXPECT_TRUE(engine::io::Exists(folder / "purchases.json.corrupt"));

    // With no good copy left nothing is pending, and the next purchase writes a good file.
    for (const char* file : {"purchases.json", "purchases.json.bak"})
        ASSERT_TRUE(engine::io::WriteFileAtomic(folder / file, "{"));
    // Both the file and its copy are unreadable now, so the store falls back to an empty list
    // instead of failing.
    EXPECT_TRUE(store.PendingPurchases().empty());
    store.Purchase("ruby_1", "", nullptr);
    // A new store object has no memory of the purchase, so finding one here shows that it was
    // written to the file.
    EXPECT_EQ(engine::services::DesktopStoreHelper().PendingPurchases().size(), 1u);
}

TEST_F(DesktopServicesTest, TheTestStoreSellsItsCatalogueWithReceiptsHeldUntilConsumed) {
    // The test store signs with its own private key, kept outside the game's files.
    ASSERT_TRUE(std::filesystem::is_regular_file(engine::services::DesktopStoreHelper::SigningKeyPath()));
    Set("storeCatalogue",
        nlohmann::json::array(
            {{{"id", "ruby_1"}, {"title", "Rubies"}, {"price", 0.99}, {"currency", "USD"}}}));
    auto store = std::make_unique<engine::services::DesktopStoreHelper>();
    std::vector<engine::services::StorePurchaseResult> results;
    // A purchase before Start is still answered, on the next frame, with an error. A caller
    // waiting for its callback is not left hanging.
    store->Purchase("ruby_1", "", [&](const auto& r) { results.push_back(r); });
    Frames();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].errorCode, engine::services::StoreHelper::kErrorUnavailable) << "not started";

    std::vector<std::string> started;
    // Start passes the receiver and method names back to the callback unchanged, so one callback
    // can route the answer to the right place.
    store->Start("AppManager", "GooglePaymentResultCallBack",
                 [&](const std::string& receiver, const std::string& method, bool ok, const std::string&) {
                     started.push_back(receiver + "." + method + (ok ? " ok" : " failed"));
                 });
    EXPECT_TRUE(started.empty());
    Frames();
    EXPECT_EQ(started, std::vector<std::string>{"AppManager.GooglePaymentResultCallBack ok"});

    std::vector<engine::services::StoreProduct> products;
    // "missing" is not in the catalogue. It is left out of the inventory and the query still
    // succeeds, so callers must look for each product they asked for.
    store->SetProductList({"ruby_1", "missing"});
    store->QueryInventory([&](bool ok, const auto& list) {
        EXPECT_TRUE(ok);
        products = list;
    });
    Frames();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].priceValue, "0.99");
    EXPECT_EQ(products[0].currencyCode, "USD");

    // Both purchases are asked for in one frame and are answered in order after the earlier error:
    // index 0 is the store not started, 1 is ruby_1 and 2 is the unknown product.
    store->Purchase("ruby_1", "payload", [&](const auto& r) { results.push_back(r); });
    store->Purchase("unknown", "", [&](const auto& r) { results.push_back(r); });
    Frames();
    ASSERT_EQ(results.size(), 3u);
    ASSERT_TRUE(results[1].ok);
    // The receipt: the purchase record, signed under the secret setting.
    const nlohmann::json record = nlohmann::json::parse(results[1].purchase.signedData, nullptr, false);
    // rfind with position 0 looks at the start only, so a result of 0 means the order id begins
    // with this prefix.
    EXPECT_EQ(record.value("orderId", "").rfind("test-ok.", 0), 0u);
    EXPECT_EQ(record.value("productId", ""), "ruby_1");
    EXPECT_EQ(record.value("developerPayload", ""), "payload");
    EXPECT_TRUE(record.contains("purchaseTime"));
    // Signed as a platform store signs: checked with the public key alone.
    const std::string publicKey =
        engine::io::ReadFile(engine::services::DesktopStoreHelper::SigningKeyPath().replace_extension(".pub"))
            .value_or("");
    const auto signature = engine::codec::Base64Decode(results[1].purchase.signature);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(engine::codec::VerifySha256Rsa(publicKey, results[1].purchase.signedData, signature.data));
    // One added space breaks the signature, because it covers the exact bytes of signedData. The
    // receipt must be stored and passed on as it is; parsing it and writing it out again could
    // make it fail.
    EXPECT_FALSE(
        engine::codec::VerifySha256Rsa(publicKey, results[1].purchase.signedData + " ", signature.data));
    // A key that cannot be read gives no signature, so the caller has to test the result before
    // using it.
    EXPECT_FALSE(engine::services::DesktopStoreHelper::SignReceipt("not a key", "{}"));
    EXPECT_EQ(results[2].errorCode, engine::services::StoreHelper::kErrorUnknownProduct);
    // The receipts are readable by the player only, their last good copy too.
    for (const std::filesystem::path& file : {engine::services::DesktopStoreHelper::FilePath(),
                                              engine::services::DesktopStoreHelper::File().BackupPath()})
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    // Order ids never repeat, not even between two stores (devices) in the same millisecond.
    std::set<std::string> ids;
    // All the ids are made with the same time, so what keeps the thousand apart is the part after
    // it.
    for (int i = 0; i < 1000; ++i)
        ids.insert(engine::services::DesktopStoreHelper::NewOrderId(1700000000000));
    EXPECT_EQ(ids.size(), 1000u);
    // The prefix has 8 characters, the time 13 digits and the dot 1, which makes 22. With at least
    // 32 more for the unique part, an order id has 54 characters or more.
    EXPECT_GE(record.value("orderId", "").size(), std::string("test-ok.1700000000000.").size() + 32);

    // Owned purchases survive the process until consumed.
    engine::services::DesktopStoreHelper later;
    // This store was not started either: pending purchases are read from the file, and the receipt
    // must match the first one exactly or its signature would no longer fit.
    ASSERT_EQ(later.PendingPurchases().size(), 1u);
    EXPECT_EQ(later.PendingPurchases()[0].signedData, results[1].purchase.signedData);
    EXPECT_TRUE(later.Consume("ruby_1"));
    // The first Consume removed the purchase, so a second one reports false and cannot grant the
    // goods twice.
    EXPECT_FALSE(later.Consume("ruby_1"));
    EXPECT_TRUE(later.PendingPurchases().empty());
}

TEST_F(DesktopServicesTest, TheTestStoreScriptsPurchaseErrorsAndConsumptionAnswers) {
    Set("storeCatalogue", nlohmann::json::array({{{"id", "ruby_1"}, {"price", 0.99}}}));
    engine::services::DesktopStoreHelper store;
    store.Start("", "", nullptr);
    std::vector<engine::services::StorePurchaseResult> results;
    // The setting is read when Purchase is called, not when the answer is delivered. It is changed
    // to "ok" before a frame passes, yet the first purchase still fails with code 1.
    Set("storeTest", {{"purchase", "1"}});
    store.Purchase("ruby_1", "", [&](const auto& r) { results.push_back(r); });
    Set("storeTest", {{"purchase", "ok"}});
    store.Purchase("ruby_1", "", [&](const auto& r) { results.push_back(r); });
    Frames();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].errorCode, 1) << "the scripted code";
    ASSERT_TRUE(results[1].ok);

    std::vector<std::pair<bool, int>> answers;
    const auto record = [&](bool ok, int code) { answers.emplace_back(ok, code); };
    // Neither mode may use up the purchase: "never" gives no answer, "err" answers with an error,
    // and ruby_1 is still there for the "ok" requests below.
    for (const char* mode : {"never", "err"}) {
        Set("storeTest", {{"consume", mode}});
        store.RequestConsume("ruby_1", record);
    }
    Set("storeTest", {{"consume", "ok"}});
    store.RequestConsume("ruby_1", record);
    // The purchase has one unit to consume, so of two requests in the same frame the first
    // succeeds and the second is told it is not owned. Four requests were made, but "never" stays
    // silent, so three answers are expected.
    store.RequestConsume("ruby_1", record);
    Frames();
    const std::vector<std::pair<bool, int>> expected = {
        {false, engine::services::StoreHelper::kErrorNotOwned},
        {true, 0},
        {false, engine::services::StoreHelper::kErrorNotOwned}};
    EXPECT_EQ(answers, expected) << "never: no answer; err: kept; ok: consumed, then none left";
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(DesktopServicesTest, TheTestStoreStartCanFailOrNeverAnswer) {
    for (const char* mode : {"fail", "silent"}) {
        SCOPED_TRACE(mode);
        Set("storeStart", mode);
        engine::services::DesktopStoreHelper store;
        int answers = 0;
        // Starts as true so that only the callback can turn it false.
        bool ok = true;
        store.Start("AppManager", "GooglePaymentResultCallBack", [&](auto&, auto&, bool result, auto&) {
            ++answers;
            ok = result;
        });
        // Five frames, not one, so that a late answer in the "silent" case would be noticed.
        Frames(5);
        EXPECT_EQ(answers, std::string(mode) == "fail" ? 1 : 0);
        if (answers) {
            EXPECT_FALSE(ok);
        }
    }
}

TEST_F(DesktopServicesTest, TheLocalTestAccountLogsInWithTheDevelopmentServersToken) {
    engine::services::DesktopSocialAccount account;
    int started = 0;
    account.Start([&] { ++started; });
    Frames();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(account.IsStarted());

    std::vector<engine::services::SocialLoginResult> results;
    auto record = [&](engine::services::SocialLoginResult r, const std::string&) { results.push_back(r); };
    // No test account is set yet, so the login is answered with an error and leaves no token
    // behind.
    account.LogInWithRead({"public_profile"}, record);
    Frames();
    EXPECT_EQ(results.back(), engine::services::SocialLoginResult::Error) << "no test account";
    EXPECT_EQ(account.AccessToken(), "");

    // The account is set after Start, and the next login picks it up without a new account object.
    Set("socialTestAccount",
        {{"id", "777"}, {"name", "Tester"}, {"friends", {{{"id", "778"}, {"name", "Pal"}}}}});
    account.LogInWithRead({"public_profile", "user_friends"}, record);
    Frames();
    EXPECT_EQ(results.back(), engine::services::SocialLoginResult::Ok);
    EXPECT_TRUE(account.IsLoggedIn());
    // The token is a fixed prefix followed by the account's id, here 777.
    EXPECT_EQ(account.AccessToken(), "fb-test-777");
    EXPECT_EQ(account.Permissions().size(), 2u);

    std::vector<std::string> replies;
    auto keep = [&](bool ok, const std::string& text) { replies.push_back((ok ? "ok " : "error ") + text); };
    account.GraphQuery("me?fields=id,name", keep);
    account.GraphQuery("me/friends", keep);
    // A query the local account does not support is answered with an error, not with silence, so
    // three queries give three replies.
    account.GraphQuery("me/photos", keep);
    Frames();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_NE(replies[0].find("\"Tester\""), std::string::npos);
    EXPECT_NE(replies[1].find("\"778\""), std::string::npos);
    EXPECT_EQ(replies[2].rfind("error", 0), 0u);

    // Logging out takes effect at once: the state and the user id are cleared with no frame in
    // between.
    account.LogOut();
    EXPECT_FALSE(account.IsLoggedIn());
    EXPECT_EQ(account.UserId(), "");
}

// The login is kept across starts as a platform SDK keeps it: a fresh account object (the next run)
// starts logged in with the same permissions and token while the settings name the same test
// account; another test account, a log-out or the harness's forgetting ends it. The data folder
// keeps the account's id and name and the permissions, written atomically with a last good copy,
// and no token; the log names no token either. A damaged file is a start without the login.
TEST_F(DesktopServicesTest, TheLocalTestAccountKeepsItsLoginAcrossStarts) {
    using engine::services::DesktopSocialAccount;
    std::string logged;
    // The observer writes into a local string by reference, so it is removed below before that
    // string goes out of scope.
    const std::uint64_t observer = engine::Log::AddObserver(
        [&](engine::LogLevel, std::string_view line) { logged += std::string(line) + "\n"; });
    Set("socialTestAccount", {{"id", "777"}, {"name", "Tester"}});
    // Plays the next run of the game: the credential store drops what it holds in memory, and a
    // new account object reads the kept login inside Start. No frame is needed before asking
    // IsLoggedIn.
    const auto restarted = [&] {
        engine::io::CredentialStore::ResetForTests();  // the next run reads the files again
        auto next = std::make_unique<DesktopSocialAccount>();
        next->Start(nullptr);
        return next;
    };
    // Steps a frame while the account object still exists, since a login is answered on the next
    // frame.
    const auto logIn = [&](const std::vector<std::string>& permissions) {
        auto account = restarted();
        account->LogInWithRead(permissions, nullptr);
        Frames();
    };
    EXPECT_FALSE(restarted()->IsLoggedIn()) << "no login kept yet";
    logIn({"public_profile", "user_friends"});
    // With ordered_json the comparison takes the order of the keys into account, not just their
    // values.
    EXPECT_EQ(ReadJson("social_login.json"),
              nlohmann::ordered_json::parse(
                  R"({"id": "777", "name": "Tester", "permissions": ["public_profile", "user_friends"]})"));
    EXPECT_EQ(ReadText("social_login.json"), ReadText("social_login.json.bak")) << "its last good copy";
    auto second = restarted();
    EXPECT_TRUE(second->IsLoggedIn());
    EXPECT_EQ(second->UserId(), "777");
    EXPECT_EQ(second->AccessToken(), "fb-test-777");
    EXPECT_EQ(second->Permissions(), (std::vector<std::string>{"public_profile", "user_friends"}));
    // Searches for the token's prefix, not the whole token, so a token of another account would be
    // found too.
    for (const char* file : {"social_login.json", "credentials/credentials.json", "prefs.json"})
        EXPECT_EQ(ReadText(file).find("fb-test"), std::string::npos) << file;
    engine::Log::RemoveObserver(observer);
    EXPECT_EQ(logged.find("fb-test"), std::string::npos) << logged;

    Set("socialTestAccount", {{"id", "888"}, {"name", "Other"}});
    EXPECT_FALSE(restarted()->IsLoggedIn()) << "a login of another test account";
    EXPECT_TRUE(ReadText("social_login.json").empty()) << "and it is forgotten";
    // Setting the first account again does not bring the login back: the mismatch above erased it
    // and did not merely hide it.
    Set("socialTestAccount", {{"id", "777"}, {"name", "Tester"}});
    EXPECT_FALSE(restarted()->IsLoggedIn());

    // Each row ends a kept login in a different way. The loop logs in, restarts to prove the login
    // was kept, applies the row, and restarts again to see that it is gone.
    const struct {
        const char* what;
        std::function<void(DesktopSocialAccount&)> end;
    } ends[] = {
        {"a log-out", [](DesktopSocialAccount& account) { account.LogOut(); }},
        {"the harness forgetting it", [](DesktopSocialAccount&) { DesktopSocialAccount::ForgetKeptLogin(); }},
        {"a damaged file and copy",
         [this](DesktopSocialAccount&) {
             // Both files have to be damaged, because a sound copy alone would restore the login.
             for (const char* file : {"social_login.json", "social_login.json.bak"})
                 ASSERT_TRUE(engine::io::WriteFileAtomic(folder / file, "{\"id\": 7"));
         }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        logIn({"public_profile"});
        auto account = restarted();
        ASSERT_TRUE(account->IsLoggedIn());
        // A login read back normally is not reported as lost, so the flag checked after the next
        // restart comes from that restart.
        EXPECT_FALSE(account->KeptLoginLost());
        end.end(*account);
        auto next = restarted();
        EXPECT_FALSE(next->IsLoggedIn());
        // Only a login lost to damage is one the player must be told of (the game says so).
        EXPECT_EQ(next->KeptLoginLost(), std::string(end.what) == "a damaged file and copy");
    }
    // A file of another shape is damaged too: its last good copy holds the login.
    logIn({"public_profile"});
    // This text parses as JSON, but the id is a number and the permissions are a string, so the
    // reader must check types as well as syntax.
    ASSERT_TRUE(
        engine::io::WriteFileAtomic(folder / "social_login.json", R"({"id": 777, "permissions": "all"})"));
    auto kept = restarted();
    EXPECT_TRUE(kept->IsLoggedIn());
    // Nothing was lost, since the copy supplied the login, so the player needs no message.
    EXPECT_FALSE(kept->KeptLoginLost());
}

// A login an earlier version kept in the credential store (its token in the clear) moves to the
// kept login file when it is the test account's, and leaves the credential store either way.
TEST_F(DesktopServicesTest, ALoginKeptByAnEarlierVersionMovesOutOfTheCredentialStore) {
    using engine::io::CredentialStore;
    // One login left in the credential store, and whether it should carry over to the kept login
    // file.
    struct Case {
        const char* what;
        const char* token;
        bool loggedIn;
    };
    // The configured account has id 777, so the first token belongs to it and the second, ending
    // in 1, does not.
    const Case cases[] = {{"the test account's", "fb-test-777", true},
                          {"another account's", "fb-test-1", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Set("socialTestAccount", {{"id", "777"}, {"name", "Tester"}});
        // The old form keeps the permissions as one string joined by commas; after the move they
        // are a list of two.
        ASSERT_TRUE(CredentialStore::SetAll(
            {{"SocialAccessToken", test.token}, {"SocialPermissions", "public_profile,user_friends"}}));
        // Drops what is in memory so that Start has to find the old login in the file, as a new
        // run would.
        CredentialStore::ResetForTests();
        engine::services::DesktopSocialAccount account;
        account.Start(nullptr);
        EXPECT_EQ(account.IsLoggedIn(), test.loggedIn);
        if (test.loggedIn) {
            EXPECT_EQ(account.Permissions(), (std::vector<std::string>{"public_profile", "user_friends"}));
            EXPECT_EQ(ReadJson("social_login.json").value("id", ""), "777");
        }
        // Resets again, so the checks below see what is on disk and not a remembered value.
        CredentialStore::ResetForTests();
        EXPECT_FALSE(CredentialStore::Get("SocialAccessToken").has_value());
        EXPECT_FALSE(CredentialStore::Get("SocialPermissions").has_value());
        EXPECT_EQ(ReadText("credentials/credentials.json").find("fb-test"), std::string::npos);
        // Ends the login moved in the first round; otherwise the second round would start logged
        // in from its file and the expected false could not hold.
        account.LogOut();
    }
}

// Pictures come from the content server's "photo/" folder; friends come 100 a page, the next
// page's address on the graph host; the friends permission is granted.
TEST_F(DesktopServicesTest, SocialQueriesPageFriendsAndNamePicturesOnTheContentServer) {
    engine::services::DesktopSocialAccount account;
    // The 150 friends have ids 2000 to 2149, enough for one full page of 100 and a second page of
    // 50.
    nlohmann::json friends = nlohmann::json::array();
    for (int i = 0; i < 150; ++i)
        friends.push_back({{"id", std::to_string(2000 + i)}, {"name", "F" + std::to_string(i)}});
    Set("contentBase", "https://127.0.0.1:7443/content/");
    Set("socialTestAccount", {{"id", "10001"}, {"name", "Tester"}, {"friends", friends}});
    // Only public_profile is asked for here, yet the query for user_friends below still answers
    // "granted".
    account.LogInWithRead({"public_profile"}, nullptr);
    std::vector<nlohmann::json> replies;
    auto keep = [&](bool ok, const std::string& text) {
        EXPECT_TRUE(ok) << text;
        replies.push_back(nlohmann::json::parse(text, nullptr, false));
    };
    account.GraphQuery("/me?fields=id,name,picture", keep);
    account.GraphQuery("/me/friends?fields=id,name&limit=100", keep);
    account.GraphQuery("/me/permissions/user_friends", keep);
    Frames();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0]["picture"]["data"]["url"], "https://127.0.0.1:7443/content/photo/10001.png");
    EXPECT_EQ(replies[1]["data"].size(), 100u);
    EXPECT_EQ(replies[1]["data"][0]["picture"]["data"]["url"],
              "https://127.0.0.1:7443/content/photo/2000.png");
    // Taken as a copy, because the next answer is added to replies and may move its elements.
    const std::string next = replies[1]["paging"]["next"];
    EXPECT_EQ(next.rfind("https://" + account.GraphHost() + "/", 0), 0u) << next;
    EXPECT_EQ(replies[2]["data"][0]["status"], "granted");
    // The next page's full address goes back in as the query, so GraphQuery accepts it as well as
    // a short path. The page begins at friend 100, whose id is 2000 + 100 = 2100.
    account.GraphQuery(next, keep);
    Frames();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[3]["data"].size(), 50u);
    EXPECT_EQ(replies[3]["data"][0]["id"], "2100");
    // The last page has no paging entry; that is how a caller knows to stop.
    EXPECT_FALSE(replies[3].contains("paging"));
}

TEST_F(DesktopServicesTest, AttributionDeliversConversionDataAndAppendsEventsInOrder) {
    engine::services::DesktopAttribution attribution;
    attribution.Start("key", "app");
    // The device id is empty right after Start and is filled in by the time a frame has passed, so
    // code that needs it has to wait.
    EXPECT_EQ(attribution.GetDeviceId(), "");
    std::string data;
    attribution.RequestConversionData([&](bool ok, const std::string& text) {
        EXPECT_TRUE(ok);
        data = text;
    });
    EXPECT_EQ(data, "");
    Frames();
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(attribution.GetDeviceId(), "desktop");

    // Events are written during the call: the file is read below without a frame in between.
    attribution.TrackEvent("login", {{"FID", "u1"}, {"logtinType", "guest"}});
    attribution.TrackEvent("introEnd", {{"FID", "u1"}});
    const std::string text = ReadText("analytics.jsonl");
    // Each event is one line of JSON. The values are a list of pairs, not an object, which keeps
    // them in the order given, and the keys are written exactly as passed.
    EXPECT_EQ(text,
              "{\"event\":\"login\",\"values\":[[\"FID\",\"u1\"],[\"logtinType\",\"guest\"]]}\n"
              "{\"event\":\"introEnd\",\"values\":[[\"FID\",\"u1\"]]}\n");
}

TEST_F(DesktopServicesTest, AnAdIsALabelledPlaceholderClosedByAClickOrAfterItsSeconds) {
    Set("adSeconds", 1.0);
    engine::services::DesktopAds ads;
    std::vector<std::string> events;
    engine::services::AdListener listener;
    listener.loaded = [&](auto) { events.push_back("loaded"); };
    listener.opened = [&](auto) { events.push_back("opened"); };
    listener.rewarded = [&](auto) { events.push_back("rewarded"); };
    listener.closed = [&](auto, const std::string& network) { events.push_back("closed " + network); };
    ads.SetListener(listener);
    using engine::services::AdSlot;
    // Show refuses a slot that has not been loaded, so callers must check its result and not wait
    // for a closed event.
    EXPECT_FALSE(ads.Show(AdSlot::Rewarded)) << "not loaded";
    ads.Load(AdSlot::Rewarded);
    // Each slot is loaded separately. This one stays ready while the rewarded ad runs, and is
    // shown later without another Load.
    ads.Load(AdSlot::TitleInterstitial);
    Frames();
    ASSERT_TRUE(ads.IsLoaded(AdSlot::Rewarded));

    ASSERT_TRUE(ads.Show(AdSlot::Rewarded));
    // The screen is found straight after Show, with no frame in between.
    engine::GameObject* screen = engine::World::Current().FindObject("DesktopAdScreen");
    ASSERT_NE(screen, nullptr);
    engine::GameObject* sheet = screen->Find("imgSheet");
    ASSERT_NE(sheet, nullptr);
    Frames();
    sheet->GetComponent<engine::ui::Button>()->Click();
    Frames();
    // The reward is reported before the close, so a game that acts on closed already knows whether
    // one was earned. A click on the sheet both rewards and closes.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded", "opened", "rewarded", "closed desktop"}));
    EXPECT_EQ(engine::World::Current().FindObject("DesktopAdScreen"), nullptr);

    events.clear();
    ASSERT_TRUE(ads.Show(AdSlot::TitleInterstitial));
    // The setting gives the ad one second. It must still be open after 45 frames and closed after
    // 55, so these counts depend on the length of the fixture's frame.
    Frames(45);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed desktop"}))
        << "no reward for an interstitial";
}

TEST_F(DesktopServicesTest, AMovieEndsAfterItsSecondsAndAStopEndsItWithoutTheEvent) {
    Set("movieSeconds", 0.5);
    engine::services::DesktopMoviePlayer player;
    player.SetAddress("/MovieFile.mp4");
    int ended = 0;
    player.Play([&] { ++ended; });
    Frames();
    EXPECT_TRUE(player.IsPlaying());
    // Thirty more frames must last longer than the half second set above, so the movie ends by
    // itself and calls back once.
    Frames(30);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ended, 1);

    player.Play([&] { ++ended; });
    Frames();
    player.Stop();
    // Waits past the movie's natural end to show that Stop dropped the callback and did not just
    // delay it; the count stays at 1 from the first movie.
    Frames(30);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(DesktopServicesTest, TheAppPluginAnswersAsADesktopCan) {
    engine::services::DesktopAppPlugin plugin;
    EXPECT_EQ(plugin.GetSdkLevel(), "30");
    // The level is read on each call, so a changed setting shows at once, and the number comes
    // back as text. Without the setting the answer is "30".
    Set("sdkLevel", 22);
    EXPECT_EQ(plugin.GetSdkLevel(), "22");
    EXPECT_TRUE(plugin.GetStoragePermission());
    EXPECT_TRUE(plugin.GetPrePermissionPopupCheck());
    EXPECT_EQ(plugin.GetAdvertisingId(), "");
    int granted = 0;
    // The permission is already held, but the request is still answered on the next frame, like
    // the other callbacks.
    plugin.RequestStoragePermission([&](bool ok) { granted += ok ? 1 : 0; });
    EXPECT_EQ(granted, 0);
    Frames();
    EXPECT_EQ(granted, 1);
    plugin.OpenSettingsPage();
    EXPECT_EQ(plugin.settingsPageOpened(), 1);

    plugin.CopyString("user-123");
    EXPECT_EQ(plugin.GetClipboard(), "user-123");
    plugin.ShareText("1707");
    // The line break becomes a space, so that each shared text stays one line of the log.
    plugin.ShareText("two\nlines");
    EXPECT_EQ(ReadText("shared.log"), "1707\ntwo lines\n");

    using engine::services::DesktopAppPlugin;
    // The region is the two letters after the language, in upper case and without the encoding:
    // "ko-kr" gives "KR". "C.UTF-8" has no region, and in "zh_Hant_TW" a script name follows the
    // language, so both give an empty string.
    EXPECT_EQ(DesktopAppPlugin::RegionOfLocale("de_DE.UTF-8"), "DE");
    EXPECT_EQ(DesktopAppPlugin::RegionOfLocale("ko-kr"), "KR");
    EXPECT_EQ(DesktopAppPlugin::RegionOfLocale("C.UTF-8"), "");
    EXPECT_EQ(DesktopAppPlugin::RegionOfLocale("zh_Hant_TW"), "");
}

TEST_F(DesktopServicesTest, TheWebViewGoesBackAndForthThroughItsPages) {
    engine::services::DesktopWebView view;
    // With no page open there is nothing to go back to, and the call returns false instead of
    // failing.
    EXPECT_FALSE(view.GoBack());
    ASSERT_TRUE(view.Open("https://example.test/a"));
    ASSERT_TRUE(view.Open("https://example.test/b"));
    EXPECT_TRUE(view.GoBack());
    EXPECT_EQ(view.openAddress(), "https://example.test/a");
    // The view is on the first page again, so a further step back is refused and the address stays
    // as it was.
    EXPECT_FALSE(view.GoBack());
    EXPECT_TRUE(view.GoForward());
    EXPECT_EQ(view.openAddress(), "https://example.test/b");
    // Going back to "a" first leaves "b" ahead. Opening "c" then cuts "b" off, so the pages are
    // "a" and "c".
    view.GoBack();
    ASSERT_TRUE(view.Open("https://example.test/c"));
    EXPECT_FALSE(view.GoForward()) << "a new page drops the pages ahead";
    // The second argument is the top margin.
    view.SetMargins(0, 100, 0, 50);
    EXPECT_EQ(view.margins().top, 100);
    view.SetVisible(false);
    EXPECT_FALSE(view.IsVisible());
    view.Close();
    // Page "a" was still behind "c" before Close, so the refusal shows that closing clears the
    // page history.
    EXPECT_FALSE(view.GoBack());
}

}  // namespace
