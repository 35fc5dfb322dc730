#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ConnectScene.h"
#include "core/LocalData.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/services/DesktopStoreHelper.h"
#include "tests/support/GameRun.h"
#include "ui/LocalizedString.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Taps that win stage 101 on the packaged settings' seed (the tutorial's cell first).
constexpr const char* kWinFirstStage = "4,0;1,5;5,5;6,2";

// The connect steps of a run, in order.
std::vector<int> Steps(const testsupport::GameRun& run) {
    std::vector<int> steps;
    for (const json& line : run.Events("connect.step"))
        steps.push_back(line.value("step", -1));
    return steps;
}

// The requests a run sent, in order.
std::vector<std::string> Requests(const testsupport::GameRun& run) {
    std::vector<std::string> requests;
    for (const json& request : run.Events("net.request"))
        requests.push_back(request.value("cmd", ""));
    return requests;
}

// Whether a run showed the view.
bool Showed(const testsupport::GameRun& run, const std::string& view) {
    for (const json& shown : run.Events("ui.show"))
        if (shown.value("view", "") == view) return true;
    return false;
}

// `game --headless --press ...` (the real start-up) against the development server serving the
// build's content folder, as a player's device would run it.
class StartupFlowTest : public testsupport::GameRunTest {
protected:
    StartupFlowTest() : GameRunTest("startup-flow") {}

    // A settings file: the packaged one with `changes` merged in.
    std::string Settings(const json& changes) {
        json settings = json::parse(
            engine::io::ReadFile(engine::io::Folders::PackagedPath() / "settings.json").value_or("{}"));
        settings.merge_patch(changes);
        const fs::path file = temp.Path() / "settings.json";
        EXPECT_TRUE(engine::io::WriteFileAtomic(file, settings.dump()));
        return file.string();
    }
    json Prefs() const {
        return json::parse(engine::io::ReadFile(device / "prefs.json").value_or("{}"), nullptr, false);
    }
};

TEST_F(StartupFlowTest, AFreshStartAcceptsRegistersAndGoesStraightIntoTheFirstStage) {
    const testsupport::GameRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(Steps(first), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}));
    // The connect request goes out while the step still reads 7, the login chain counts 0 to 3.
    std::vector<std::string> commands;
    std::vector<int> loginSeq;
    for (const json& request : first.Events("net.request")) {
        commands.push_back(request.value("cmd", ""));
        const std::string cmd = request.value("cmd", "");
        if (cmd == "ToS_AUTH" || cmd == "ToS_INIT" || cmd == "ToS_EVENT_INFO" || cmd == "ToS_GET_DECO")
            loginSeq.push_back(request.value("pseq", -1));
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"ToS_GETURL", "ToS_CONNECT", "ToS_REGIST", "ToS_AUTH",
                                                  "ToS_INIT", "ToS_EVENT_INFO", "ToS_GET_DECO",
                                                  "ToS_PLAY_GAME", "ToS_FINISH_GAME"}));
    EXPECT_EQ(loginSeq, (std::vector<int>{0, 1, 2, 3}));
    // The server started the stage and took its end: it starts a play only in the mode "N", "L"
    // or "E" (the title's first stage used to send an empty one), and stage 101 only in "N".
    std::map<std::string, std::string> replies;
    for (const json& reply : first.Events("net.reply"))
        replies[reply.value("cmd", "")] = reply.value("reply", "");
    EXPECT_EQ(replies["ToS_PLAY_GAME"], "ToC_PLAY_GAME");
    EXPECT_EQ(replies["ToS_FINISH_GAME"], "ToC_FINISH_GAME");
    // Half a second into step 7 the bottom log reads the connecting line (text 365), half a
    // second before the address is asked for. Every line of the title is a text, never a key.
    const int getUrlStep = first.FrameOf("connect.step", "step", 7);
    EXPECT_EQ(first.FrameOf("connect.text", "text", LocalizedString::GetString("365")) - getUrlStep, 25);
    for (const json& line : first.Events("connect.text"))
        for (const char* key : {"ServerConnect", "DownloadNewSettingFile", "SaveSetting", "PatchList"})
            EXPECT_EQ(line.value("text", "").find(key), std::string::npos) << line.dump();
    // The desktop has no push messaging: the start-up does not wait 3 s for its token.
    EXPECT_EQ(first.FrameOf("connect.step", "step", 17), first.FrameOf("connect.step", "step", 16));
    EXPECT_EQ(first.FrameOf("net.request", "cmd", "ToS_GETURL") - getUrlStep, 50);
    // Start pressed within 0.4 s of the start button: the Facebook button never comes up.
    const std::vector<json> presses = first.Events("press");
    ASSERT_FALSE(presses.empty());
    EXPECT_LT(presses.back()["f"].get<int>() - first.FrameOf("connect.step", "step", 18), 20);
    EXPECT_TRUE(first.Events("connect.facebookButton").empty());
    const std::vector<json> routes = first.Events("connect.route");
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0]["to"], "InGame");
    EXPECT_EQ(routes[0]["stage"], 101);
    bool inGame = false;
    for (const json& step : first.Events("scene.step"))
        inGame = inGame || (step["target"] == "InGame" && step["effect"] == "Normal" && step["step"] == 6);
    EXPECT_TRUE(inGame);
    // Stage 101 plays: the taps win it.
    const std::vector<json> taps = first.Events("flow.tap");
    ASSERT_EQ(taps.size(), 4u);
    for (const json& tap : taps)
        EXPECT_TRUE(tap["accepted"].get<bool>()) << tap.dump();
    const std::vector<json> played = first.Events("flow.taps");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["state"], "Finished");
    EXPECT_GE(played[0]["stars"].get<int>(), 1);

    const json prefs = Prefs();
    EXPECT_EQ(prefs["SStorageAgree"], 1);
    EXPECT_EQ(prefs["AllAgreement"], 1);
    EXPECT_EQ(prefs["MapVersion"], "1");
    const std::string guest = prefs.value("GuestUserID", "");
    EXPECT_FALSE(guest.empty());
    // The guest token is only in the credential store.
    const std::string credentials =
        engine::io::ReadFile(device / "credentials" / "credentials.json").value_or("");
    EXPECT_NE(credentials.find("GuestAccessToken"), std::string::npos);
    EXPECT_EQ(engine::io::ReadFile(device / "prefs.json").value_or("").find("AccessToken"),
              std::string::npos);
    for (const json& line : first.trace)
        EXPECT_EQ(line.dump().find("access_token"), std::string::npos);

    // The second start, 101 won: no consent popup, no terms, no registration, no stage file
    // download; the content patch (every stage's content was fetched once) finds the bundles of
    // the first start in the cache and has nothing to ask about; then the lobby.
    const testsupport::GameRun second = Play({"--press", "btnPlay"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(second.Events("ui.popup").empty()) << second.Events("ui.popup").front().dump();
    const std::vector<json> patchLists = second.Events("content.patchList");
    ASSERT_EQ(patchLists.size(), 1u);
    EXPECT_LT(patchLists[0]["size"].get<int>(), 1024) << patchLists[0].dump();
    EXPECT_EQ(Steps(second), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11, 22}));
    std::map<int, int> stepFrames;
    for (const json& step : second.Events("connect.step"))
        stepFrames.emplace(step["step"].get<int>(), step["f"].get<int>());
    EXPECT_EQ(stepFrames[7] - stepFrames[5], 25) << "0.5 s, then on without a popup";
    int connectReply = -1;
    for (const json& reply : second.Events("net.reply"))
        if (reply["cmd"] == "ToS_CONNECT") connectReply = reply["f"];
    for (const int step : {9, 10, 6, 12, 16})
        EXPECT_EQ(stepFrames[step], connectReply) << "step " << step << " in the frame of the connect reply";
    const std::vector<json> lobbyRoutes = second.Events("connect.route");
    ASSERT_EQ(lobbyRoutes.size(), 1u);
    EXPECT_EQ(lobbyRoutes[0]["to"], "Lobby");
    bool lobby = false;
    for (const json& step : second.Events("scene.step"))
        lobby = lobby || (step["target"] == "Lobby" && step["effect"] == "Normal" && step["step"] == 6);
    EXPECT_TRUE(lobby);
    EXPECT_EQ(Prefs().value("GuestUserID", ""), guest);
}

// A new guest logs in to Facebook from the title (the desktop account of the settings): the
// server knows no account for the id, so the guest's game moves to it; its popups, the reward
// ("x:30"), "320"/"321" and no "318"/"319"; then the login road again with the Facebook account.
TEST_F(StartupFlowTest, TheTitlesFacebookButtonMovesANewGuestToTheFacebookAccount) {
    const json config = {{"connect", {{"reward", "x:30"}}},
                         {"transfer_popups",
                          {{{"type", "COMMON"},
                            {"title", "Hi"},
                            {"message", "moved"},
                            {"add_info", {{"NOTI_TYPE", "COMMON"}, {"BUTTON_TYPE", "CONFIRM"}}}}}}};
    const fs::path events = temp.Path() / "events.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(events, config.dump()));
    RestartServer({"--events", events.string()});
    const std::string settings = Settings({{"socialTestAccount", {{"id", "10001"}, {"name", "Tester"}}}});
    const testsupport::GameRun run =
        Play({"--settings", settings, "--frames", "2500", "--press",
              "btnAccept;btnAgree;btnFacebookLogin;CommonPopup/btnOk;RewardPopup/btnOk;"
              "CommonPopup/btnOk"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<int> steps = Steps(run);
    const std::vector<int> expected = {1,  2,  3,  4,  5,  7,  9,  10, 6,  12, 15,
                                       16, 17, 18, 19, 12, 13, 14, 16, 17, 18};
    EXPECT_EQ(steps, expected);
    std::vector<std::string> commands;
    for (const json& request : run.Events("net.request")) {
        commands.push_back(request.value("cmd", ""));
    }
    EXPECT_EQ(commands,
              (std::vector<std::string>{"ToS_GETURL", "ToS_CONNECT", "ToS_REGIST", "ToS_AUTH", "ToS_INIT",
                                        "ToS_EVENT_INFO", "ToS_GET_DECO", "ToS_EXIST_USER", "ToS_TRANSFER",
                                        "ToS_AUTH", "ToS_INIT", "ToS_EVENT_INFO", "ToS_GET_DECO"}));
    std::vector<std::string> texts;
    for (const json& popup : run.Events("ui.popup"))
        texts.push_back(popup.value("text", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"moved", "Here is a gift for logging in with Facebook.",
                                               "Your game has been moved to your Facebook account."}));
    const std::vector<json> queries = run.Events("fb.query");
    ASSERT_GE(queries.size(), 2u);
    EXPECT_EQ(queries[0]["path"], "/me");
    for (const json& line : run.trace)
        EXPECT_EQ(line.dump().find("fb-test-"), std::string::npos) << "no token in the trace";
    const json prefs = Prefs();
    EXPECT_EQ(prefs["RewardFacebookLoggedIn"], 1);
    EXPECT_EQ(prefs["FacebookAccount"], 1);
    EXPECT_EQ(prefs.value("GuestUserID", ""), "");
}

// The title at rest on its start button: the version, the start and Facebook labels and the
// login reward's badge ("FB:10" from the server).
TEST_F(StartupFlowTest, TheTitleShowsTheVersionTheButtonsAndTheFacebookReward) {
    const testsupport::GameRun run = Play({"--press", "btnAccept;btnAgree", "--frames", "900", "--dump-ui"});
    const std::string& dump = run.out;
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Steps(run).back(), 18);
    std::map<std::string, std::string> texts;
    for (const json& widget : json::parse(dump, nullptr, false))
        if (widget.contains("text")) texts[widget.value("path", "")] = widget.value("text", "");
    const auto text = [&texts](const std::string& ending) {
        for (const auto& [path, value] : texts)
            if (path.size() >= ending.size() &&
                path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
                return value;
        return std::string("<none>");
    };
    EXPECT_EQ(text("highPanel/LabelVersion"), "v0.1.0");
    EXPECT_EQ(text("start/btnPlay/LabelName_Top"), LocalizedString::GetString("313"));
    EXPECT_EQ(text("start/btnFacebookLogin/LabelName_Top"), LocalizedString::GetString("206"));
    EXPECT_EQ(text("start/btnFacebookLogin/Reward/Count"), "x10");
    // The Facebook button comes up 0.4 s after the start button.
    const std::vector<json> shown = run.Events("connect.facebookButton");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["reward"], "x10");
    EXPECT_EQ(shown[0]["f"].get<int>() - run.FrameOf("connect.step", "step", 18), 20);
    // Each button's glow comes half a second after its button, once.
    const int startShown = run.FrameOf("connect.step", "step", 18);
    EXPECT_EQ(run.FrameOf("connect.buttonEffect", "effect", "play_effect_02") - startShown, 25);
    EXPECT_EQ(run.FrameOf("connect.buttonEffect", "effect", "f_connect_effect_02") - shown[0]["f"].get<int>(),
              25);
    EXPECT_EQ(run.Events("connect.buttonEffect").size(), 2u);
}

// A login reward that is not "a:b" with a decimal count leaves the count as it was.
TEST_F(StartupFlowTest, ALoginRewardOfAnotherShapeLeavesTheCount) {
    for (const char* reward : {"FB", "a:b:c", "FB:ten"}) {
        SCOPED_TRACE(reward);
        const fs::path config = temp.Path() / "reward.json";
        ASSERT_TRUE(engine::io::WriteFileAtomic(config, json{{"connect", {{"reward", reward}}}}.dump()));
        RestartServer({"--events", config.string()});
        fs::remove_all(device);
        LocalData::facebookLoginRewardCount = 0;
        const testsupport::GameRun run =
            Play({"--press", "btnAccept;btnAgree", "--frames", "900", "--dump-ui"});
        const std::string& dump = run.out;
        ASSERT_EQ(run.code, 0) << run.err;
        std::string count = "<none>";
        for (const json& widget : json::parse(dump, nullptr, false))
            if (widget.value("path", "").ends_with("start/btnFacebookLogin/Reward/Count"))
                count = widget.value("text", "");
        EXPECT_EQ(count, "x0");
    }
}

// A returning player with the title ad due: START_AD, the placeholder ad (closed by a click
// here), END_AD, and the lobby half a second after the end's broadcast.
TEST_F(StartupFlowTest, AReturningPlayerSeesTheTitleAdBeforeTheLobby) {
    RestartServer({"--events", GAME_SAMPLE_EVENTS});
    const testsupport::GameRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << first.err;
    const testsupport::GameRun second =
        Play({"--settings", Settings({{"adSeconds", 0}}), "--press", "btnPlay;DesktopAdScreen/imgSheet"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(Steps(second), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11, 20, 22}));
    std::vector<std::string> ads;
    int endReply = -1;
    for (const json& reply : second.Events("net.reply")) {
        const std::string cmd = reply.value("cmd", "");
        if (cmd == "ToS_START_AD" || cmd == "ToS_END_AD") ads.push_back(reply.value("reply", ""));
        if (cmd == "ToS_END_AD") endReply = reply["f"];
    }
    EXPECT_EQ(ads, (std::vector<std::string>{"ToC_START_AD", "ToC_END_AD"}));
    int lobbyStep = -1;
    for (const json& step : second.Events("connect.step"))
        if (step["step"] == 22) lobbyStep = step["f"];
    EXPECT_EQ(lobbyStep - endReply, 25) << "0.5 s after EndShowAD";
    EXPECT_EQ(second.Events("connect.route").at(0)["to"], "Lobby");
}

// A returning player whose title ad the server refuses with an error reply goes on to the lobby
// (step 22) at once: nothing is shown, no end is reported, and the start-up does not wait.
TEST_F(StartupFlowTest, ATitleAdTheServerRefusesLeadsStraightToTheLobby) {
    RestartServer({"--events", GAME_SAMPLE_EVENTS});
    const testsupport::GameRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_TRUE(server->SetFault("ToS_START_AD", "error", 200000));
    const testsupport::GameRun second =
        Play({"--settings", Settings({{"adSeconds", 0}}), "--press", "btnPlay"});
    ASSERT_EQ(second.code, 0) << second.err << testsupport::Story(second);
    EXPECT_EQ(Steps(second), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11, 20, 22}));
    std::vector<std::string> ads;
    for (const json& reply : second.Events("net.reply")) {
        const std::string cmd = reply.value("cmd", "");
        if (cmd == "ToS_START_AD" || cmd == "ToS_END_AD") ads.push_back(reply.value("reply", ""));
    }
    EXPECT_EQ(ads, (std::vector<std::string>{"ToC_ERROR"}));
    EXPECT_FALSE(second.Traced("ad.event", {{"event", "opened"}})) << "no ad is shown";
    ASSERT_EQ(second.Events("connect.route").size(), 1u);
    EXPECT_EQ(second.Events("connect.route")[0]["to"], "Lobby");
}

// The server's notice shows before the version check ("1009"), and its confirm goes on.
TEST_F(StartupFlowTest, ANoticeShowsFirstAndTheFlowGoesOnAfterIt) {
    const fs::path config = temp.Path() / "notice.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(config, json{{"connect", {{"notice", "Back at noon"}}}}.dump()));
    RestartServer({"--events", config.string()});
    const testsupport::GameRun run = Play({"--press", "btnAccept;CommonPopup/btnOk;btnAgree;btnPlay"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Steps(run), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}));
    const std::vector<json> popups = run.Events("ui.popup");
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups[0]["text"], "Back at noon");
    EXPECT_EQ(popups[0]["title"], LocalizedString::GetString("1009"));
    int noticeFrame = popups[0]["f"];
    int settingFrame = -1;
    for (const json& step : run.Events("connect.step"))
        if (step["step"] == 9) settingFrame = step["f"];
    EXPECT_LT(noticeFrame, settingFrame) << "the notice before the version check lets the flow on";
}

TEST_F(StartupFlowTest, OfflineItStopsInTheFourthStepAndItsButtonRestartsAtTheTitle) {
    const testsupport::GameRun run = Play({"--settings", Settings({{"offline", true}}), "--frames", "600",
                                           "--press", "ConnectNetworkPopup/btnOk"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Steps(run), (std::vector<int>{1, 2, 3, 4, 2, 3, 4}));
    EXPECT_TRUE(run.Events("net.request").empty());
}

// An https entry server whose address reply names a game server in the clear does not downgrade
// the session: the start-up stops before any request to it, behind the network popup that says why.
TEST_F(StartupFlowTest, AGameServerAddressInTheClearIsRefusedBeforeAnyRequest) {
    const fs::path config = temp.Path() / "plain-game-server.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(
        config, json{{"server_url", "http://127.0.0.1:" + std::to_string(server->port())}}.dump()));
    RestartServer({"--events", config.string()});
    const testsupport::GameRun run = Play({"--frames", "600", "--press", "btnAccept"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Requests(run), std::vector<std::string>{"ToS_GETURL"}) << "nothing went to the plain address";
    const std::vector<json> refused = run.Events("connect.refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].value("detail", "").find("https"), std::string::npos);
    EXPECT_TRUE(Showed(run, "ConnectNetworkPopup"));
}

// The same for content: a connect reply naming the content folder in the clear stops the start-up
// before anything is fetched from it, behind the network popup that says why.
TEST_F(StartupFlowTest, AContentAddressInTheClearIsRefusedBeforeAnythingIsFetched) {
    const fs::path config = temp.Path() / "plain-content.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(
        config, json{{"connect",
                      {{"cdn_res_url", "http://127.0.0.1:" + std::to_string(server->port()) + "/content/"}}}}
                    .dump()));
    RestartServer({"--events", config.string()});
    const testsupport::GameRun run = Play({"--frames", "600", "--press", "btnAccept"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Requests(run), (std::vector<std::string>{"ToS_GETURL", "ToS_CONNECT"}));
    const std::vector<json> refused = run.Events("connect.refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].value("what", ""), "content address");
    EXPECT_NE(refused[0].value("detail", "").find("https"), std::string::npos);
    EXPECT_TRUE(run.Events("content.patchList").empty()) << "nothing was fetched from the content folder";
    EXPECT_TRUE(Showed(run, "ConnectNetworkPopup"));
}

// The credential file and its last good copy both lost: the guest id the preferences keep cannot
// log in any more. The start-up does not restart for ever: it tells the player, keeps the old id
// aside and registers a new guest, and the title's start button comes once.
TEST_F(StartupFlowTest, ALostCredentialFileStartsANewGuestAndSaysSo) {
    const testsupport::GameRun first = Play({"--press", "btnAccept;btnAgree", "--frames", "900"});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string oldGuest = Prefs().value("GuestUserID", "");
    ASSERT_FALSE(oldGuest.empty());
    fs::remove_all(device / "credentials");

    const testsupport::GameRun second = Play({"--press", "CommonPopup/btnOk", "--frames", "900"});
    EXPECT_EQ(second.code, 0) << second.err;
    const std::vector<std::string> requests = Requests(second);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "ToS_REGIST"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "ToS_AUTH"), 1) << "one login, no restart";
    std::vector<std::string> texts;
    for (const json& popup : second.Events("ui.popup"))
        texts.push_back(popup.value("text", ""));
    EXPECT_EQ(texts, std::vector<std::string>{ConnectScene::kGuestLostText});
    const std::vector<int> steps = Steps(second);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 18), 1) << "the start button, once";
    const json prefs = Prefs();
    EXPECT_EQ(prefs.value("LostGuestUserID", ""), oldGuest);
    EXPECT_NE(prefs.value("GuestUserID", ""), oldGuest);
    EXPECT_FALSE(prefs.value("GuestUserID", "").empty());
}

// A purchase the store held since the last run is settled during the login, and its reward popup
// opens while the title's start button waits. A press that went down on the start button just
// before the popup opened is not lost: the start goes on once the popup is closed, without a
// second press, and the reward showed once.
TEST_F(StartupFlowTest, AStartPressMadeAsARecoveredPurchasesRewardOpensIsKept) {
    const testsupport::GameRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string guest = Prefs().value("GuestUserID", "");
    ASSERT_FALSE(guest.empty());
    // Paid for in the store, never sent to the server (the last run ended first).
    engine::io::Folders::SetPersistent(device);
    const std::optional<engine::services::StorePurchase> receipt =
        engine::services::DesktopStoreHelper::MakeReceipt("ruby_pack_02", "USERID:" + guest,
                                                          clockStart * 1000);
    ASSERT_TRUE(receipt);
    const json held = json::array({{{"storeId", receipt->storeId},
                                    {"signedData", receipt->signedData},
                                    {"signature", receipt->signature}}});
    ASSERT_TRUE(engine::io::WriteFileAtomic(device / "purchases.json", held.dump()));
    engine::io::Folders::SetPersistent({});

    // The touch goes down on the start button, the reward opens over it, the touch is lifted.
    const testsupport::GameRun second =
        Play({"--press", "down:btnPlay;up:RewardPopup/btnOk;RewardPopup/btnOk", "--frames", "1500"});
    ASSERT_EQ(second.code, 0) << second.err << testsupport::Story(second);
    ASSERT_TRUE(second.Traced("ui.show", {{"view", "RewardPopup"}})) << testsupport::Story(second);
    EXPECT_TRUE(second.Traced("connect.route", {{"to", "Lobby"}})) << testsupport::Story(second);
    EXPECT_EQ(second.Events("ui.click").size() >= 1, true);
    int rewards = 0;
    for (const json& shown : second.Events("ui.show"))
        rewards += shown.value("view", "") == "RewardPopup";
    EXPECT_EQ(rewards, 1);
}

TEST_F(StartupFlowTest, StoreVersionsAboveTheBuildAskForAnUpdate) {
    struct Case {
        const char* what;
        json connect;
        std::vector<std::string> presses;
        std::vector<int> steps;
        bool forced;
    };
    const Case cases[] = {
        {"an optional update goes on after cancel",
         {{"MIN", "1.2.9"}, {"MAX", "1.10.0"}},
         {"btnAccept", "ForceUpdatePopup/btnOk", "ForceUpdatePopup/btnCancel"},
         {1, 2, 3, 4, 5, 7, 9, 10, 6},
         false},
        {"a forced update stops the flow",
         {{"MIN", "1.3.0"}, {"MAX", "1.10.0"}},
         {"btnAccept"},
         {1, 2, 3, 4, 5, 7},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path config = temp.Path() / "config.json";
        ASSERT_TRUE(engine::io::WriteFileAtomic(config, json{{"connect", c.connect}}.dump()));
        RestartServer({"--events", config.string()});
        fs::remove_all(device);
        std::string presses;
        for (const std::string& press : c.presses)
            presses += (presses.empty() ? "" : ";") + press;
        const testsupport::GameRun run = Play(
            {"--settings", Settings({{"buildVersion", "1.2.10"}}), "--frames", "900", "--press", presses});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<int> steps = Steps(run);
        steps.resize(std::min(steps.size(), c.steps.size()));
        EXPECT_EQ(steps, c.steps);
        if (c.forced) {
            EXPECT_EQ(Steps(run).size(), c.steps.size()) << "nothing after the forced popup";
        }
        const std::vector<json> updates = run.Events("connect.update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0]["forced"], c.forced);
    }
}

// A connect reply whose cache-reset list is new clears the content cache and then starts the
// profile-photo cache afresh; without a reset the photo cache starts once, with the plug-ins.
TEST_F(StartupFlowTest, ACacheResetRestartsThePhotoCacheAfterClearingTheContent) {
    const fs::path config = temp.Path() / "config.json";
    ASSERT_TRUE(
        engine::io::WriteFileAtomic(config, json{{"connect", {{"cache_reset_version", {"v9"}}}}}.dump()));
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "a new list" : "no list");
        RestartServer(reset ? std::vector<std::string>{"--events", config.string()}
                            : std::vector<std::string>{});
        fs::remove_all(device);
        const testsupport::GameRun run = Play({"--press", "btnAccept;btnAgree;btnPlay"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::vector<std::string> order;
        for (const json& line : run.trace) {
            const std::string ev = line.value("ev", "");
            if (ev == "content.cacheReset" || ev == "photos.init") order.push_back(ev);
        }
        EXPECT_EQ(order, reset
                             ? (std::vector<std::string>{"photos.init", "content.cacheReset", "photos.init"})
                             : (std::vector<std::string>{"photos.init"}));
    }
}

// A store version text that does not read counts as empty MIN and MAX: nothing asks for an
// update and the flow goes on as with versions the build meets.
TEST_F(StartupFlowTest, AnUnreadableStoreVersionAsksForNoUpdate) {
    const fs::path config = temp.Path() / "config.json";
    ASSERT_TRUE(
        engine::io::WriteFileAtomic(config, json{{"connect", {{"store_version", "{\"MIN\":"}}}}.dump()));
    RestartServer({"--events", config.string()});
    fs::remove_all(device);
    const testsupport::GameRun run = Play(
        {"--settings", Settings({{"buildVersion", "1.2.10"}}), "--frames", "900", "--press", "btnAccept"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.Events("connect.update").empty());
    std::vector<int> steps = Steps(run);
    steps.resize(std::min<size_t>(steps.size(), 9));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6}));
}

// The server's faults: every one leaves a way on, and a restart runs the road once more.
TEST_F(StartupFlowTest, ServerFaultsRestartTheRoadOnceAndKeepNothingBad) {
    struct Case {
        const char* what;
        std::function<void(testsupport::DevServerProcess&)> fault;
        std::string presses;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"a dropped login: back at 3, on to the title",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_AUTH", "drop", "", 0, 2)); },
         "btnAccept;btnAgree;btnPlay",
         {1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11}},
        // A dropped connection is tried once more by the transport; two drops fail the request.
        {"a dropped connect: the retry popup, back at 3, one pass on",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_CONNECT", "drop", "", 0, 2)); },
         "btnAccept;ConnectNetworkPopup/btnOk;btnAgree;btnPlay",
         {1, 2, 3, 4, 5, 7, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}},
        {"a registration refused with a game error: the restart popup, confirmed, restarts at 2",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_REGIST", "error", 200004)); },
         "btnAccept;btnAgree;CommonPopup/btnOk;btnPlay",
         {1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server and device for each case.
        RestartServer();
        fs::remove_all(device);
        c.fault(*server);
        const testsupport::GameRun run = Play({"--press", c.presses});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(Steps(run), c.steps);
        EXPECT_EQ(run.Events("connect.route").size(), 1u);
    }
}

TEST_F(StartupFlowTest, AStageFileThatDoesNotDecodeIsNotKept) {
    for (const char* action : {"corrupt", "truncate"}) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(server->Reset());
        fs::remove_all(device);
        ASSERT_TRUE(server->SetContentFault("MapFile/stage.kwp", action));
        const testsupport::GameRun run = Play({"--frames", "900", "--press", "btnAccept"});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(Steps(run), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10}));
        bool restart = false;
        for (const json& popup : run.Events("ui.popup"))
            restart = restart || popup.value("text", "").find("stage data") != std::string::npos;
        EXPECT_TRUE(restart) << "the restart popup 339";
        EXPECT_FALSE(Prefs().contains("MapVersion"));
        EXPECT_FALSE(fs::exists(device / "MapFile" / "stage.kwp"));
    }
}

// `game --scene Lobby --login --finish N-M:S`: the stages are played on the server, and the
// lobby returns from the last one; a later lobby start finds the head stage the server kept.
TEST_F(StartupFlowTest, TheLobbySwitchLogsInAndFinishesTheStagesOnTheServer) {
    const testsupport::GameRun run = Play({"--scene", "Lobby", "--login", "--finish", "101-105:3"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::map<std::string, int> sent;
    for (const json& request : run.Events("net.request"))
        ++sent[request.value("cmd", "")];
    EXPECT_EQ(sent["ToS_AUTH"], 1);
    EXPECT_EQ(sent["ToS_PLAY_GAME"], 5);
    EXPECT_EQ(sent["ToS_FINISH_GAME"], 5);
    std::vector<std::string> steps;
    for (const json& line : run.Events("map.seq"))
        steps.push_back(line["step"]);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "star", "move", "marker", "open", "end"}));
    const std::vector<json> finishes = run.Events("stage.finish");
    ASSERT_EQ(finishes.size(), 5u);
    EXPECT_EQ(finishes.back()["head"], 106);

    // The server kept the progress: the next lobby rests on 106 without a sequence.
    const testsupport::GameRun again = Play({"--scene", "Lobby", "--login"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(again.Events("map.seq").empty());
    const std::vector<json> rests = again.Events("map.rest");
    ASSERT_FALSE(rests.empty());
    EXPECT_EQ(rests.back()["stage"], 106);
}

// `game --scene Lobby --finish` on event stages (off the server, a run of the file's event
// stages): back from the stage the event lobby opens over its map, which plays the step of the
// clear, the gift box after the fifth, or the fail notice after a failure.
TEST_F(StartupFlowTest, TheLobbySwitchPlaysTheEventMapStepGiftBoxAndFailNotice) {
    const auto events = [](const testsupport::GameRun& run, const char* step) {
        std::vector<json> found;
        for (const char* name : {"event.map", "event.giftbox"})
            for (const json& line : run.Events(name))
                if (line.value("step", "") == step) found.push_back(line);
        return found;
    };
    const testsupport::GameRun two =
        Play({"--scene", "Lobby", "--finish", "100001-100002:3", "--frames", "340"});
    ASSERT_EQ(two.code, 0) << two.err;
    const std::vector<json> move = events(two, "move");
    ASSERT_EQ(move.size(), 1u);
    // Step 1 to 2: the islands from 25 % to 50 % of the way down, 1.5 to 2 times their size.
    const float start = move[0]["island"][0][1];
    const float end = move[0]["island"][1][1];
    EXPECT_NEAR((end - start) / (-2670.0f - (start - (end - start))), 0.25f, 0.01f);
    EXPECT_EQ(move[0]["scale"], json({1.5, 2.0}));
    ASSERT_EQ(events(two, "open").size(), 1u);
    EXPECT_NEAR(events(two, "open")[0]["t"].get<double>(), 4.5, 0.03) << "sound_ui_stageopen";
    ASSERT_EQ(events(two, "popup").size(), 1u);
    EXPECT_NEAR(events(two, "popup")[0]["t"].get<double>(), 5.7, 0.03);
    bool startPopup = false;
    for (const json& line : two.Events("lobby.startPopup"))
        startPopup = startPopup || line["stage"] == 100003;
    EXPECT_TRUE(startPopup) << "the next node's stage popup";

    const testsupport::GameRun all =
        Play({"--scene", "Lobby", "--finish", "100001-100005:3", "--frames", "200"});
    ASSERT_EQ(all.code, 0) << all.err;
    ASSERT_EQ(events(all, "open").size(), 1u) << "the gift box, not a step";
    EXPECT_EQ(events(all, "open")[0]["backdrop"].get<double>(), 0.72f);
    ASSERT_EQ(events(all, "sound").size(), 1u);
    EXPECT_NEAR(events(all, "sound")[0]["t"].get<double>() - events(all, "open")[0]["t"].get<double>(), 1.95,
                0.03);

    const testsupport::GameRun failed = Play({"--scene", "Lobby", "--finish", "100001:0", "--frames", "60"});
    ASSERT_EQ(failed.code, 0) << failed.err;
    const std::vector<json> notices = failed.Events("ui.popup");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back()["type"], "EVENT_FAIL");
    EXPECT_TRUE(events(failed, "move").empty());

    const testsupport::GameRun mixed = Play({"--scene", "Lobby", "--finish", "415-100001:3"});
    EXPECT_EQ(mixed.code, 2) << "a range is chapter or event stages";
}

// Closing the stage popup gives the map back to the mouse: the popup's backdrop goes with it, so
// the lobby's head-stage button, and the event map's node after the step of a clear, open the
// stage popup again.
TEST_F(StartupFlowTest, AfterTheStagePopupClosesTheLobbyAndTheEventMapTakeTapsAgain) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int stage;
    } cases[] = {
        {"lobby",
         {"--scene", "Lobby", "--touches",
          "wait 60;press btnHeadStageOpen;wait 60;press StartPopup/btn/btnClose;wait 60;press "
          "btnHeadStageOpen;wait 10",
          "--frames", "600"},
         101},
        {"event map",
         {"--scene", "Lobby", "--finish", "100001-100002:3", "--touches",
          "wait 420;press StartPopup/btn/btnClose;wait 60;press EventWorldMap/stages/Stage_3;wait 10",
          "--frames", "900"},
         100003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::GameRun run = Play(c.args);
        ASSERT_EQ(run.code, 0) << run.err;
        int opened = 0;
        for (const json& line : run.Events("lobby.startPopup"))
            opened += line["stage"] == c.stage;
        EXPECT_EQ(opened, 2) << "opened, closed and opened again";
    }
}

// With --login the event stages are started and finished on the development server, whose
// sample configuration runs them with five reward lines: the event lobby's gift box shows the
// five, 0.2 s apart, with the centre effect of four to six lines.
TEST_F(StartupFlowTest, TheLobbySwitchPlaysEventStagesOnTheServerIntoTheGiftBox) {
    // The sample configuration without its login popups, which would stand over the lobby.
    json events = json::parse(engine::io::ReadFile(GAME_SAMPLE_EVENTS).value_or("{}"));
    events["popups"] = json::array();
    events.erase("attendance");
    const fs::path file = temp.Path() / "events.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, events.dump()));
    RestartServer({"--events", file.string()});
    const testsupport::GameRun run =
        Play({"--scene", "Lobby", "--login", "--finish", "100001-100005:3", "--frames", "300"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<int> finished;
    for (const json& line : run.Events("stage.finish")) {
        EXPECT_TRUE(line.value("server", false)) << line;
        finished.push_back(line["stage"]);
    }
    EXPECT_EQ(finished, (std::vector<int>{100001, 100002, 100003, 100004, 100005}));
    std::vector<std::string> codes;
    std::vector<double> times;
    std::vector<json> effect;
    for (const json& line : run.Events("event.giftbox")) {
        if (line.value("step", "") == "reward") {
            codes.push_back(line["code"]);
            times.push_back(line["t"]);
        }
        if (line.value("step", "") == "effect") effect.push_back(line["at"]);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"RUBY", "B_01_HAMMER", "B_05_SHUFFLE", "LIFE_FREE_30",
                                               "S_01_LADYBUG"}));
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.2, 0.03) << i;
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0], json({0.0, 37.5, 0.0}));
}

// The lobby switch runs with the packaged asset tables, so the world map's code-built popups must
// be listed there: the chapter clear shows after the chapter's last stage, and the back key closes it.
TEST_F(StartupFlowTest, TheLobbySwitchShowsTheChapterClearFromThePackagedContent) {
    const testsupport::GameRun run =
        Play({"--scene", "Lobby", "--finish", "101-115:3", "--touches", "wait 150;back", "--frames", "600"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<json> shown = run.Events("chapterClear.show");
    ASSERT_EQ(shown.size(), 1u) << run.err;
    EXPECT_EQ(shown[0]["chapter"], 1);
    EXPECT_EQ(run.err.find("no template for view"), std::string::npos) << run.err;
    bool ended = false;
    for (const json& line : run.Events("map.seq"))
        ended = ended || line.value("step", "") == "end";
    EXPECT_TRUE(ended) << "the back key closed the popup and the sequence went on";
}

TEST_F(StartupFlowTest, TheLobbySwitchRefusesAnUnknownStageOrStarsBeforeAnythingIsSent) {
    for (const char* finish : {"101-199:3", "101:4"}) {
        SCOPED_TRACE(finish);
        const testsupport::GameRun run = Play({"--scene", "Lobby", "--login", "--finish", finish});
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("--finish"), std::string::npos) << run.err;
        EXPECT_TRUE(run.Events("net.request").empty());
    }
}

}  // namespace
