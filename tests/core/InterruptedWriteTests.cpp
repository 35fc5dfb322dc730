// Every file the client keeps, written while a fault stops one of its writes at each step: the
// next start reads the old content or the new one, never a damaged one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ClientStateTestSupport.h"
#include "core/DataReader.h"
#include "core/SaveFiles.h"
#include "deco/DecoNotiData.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/Files.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Settings.h"
#include "engine/services/DesktopNotificationService.h"
#include "engine/services/DesktopSocialAccount.h"
#include "engine/services/DesktopStoreHelper.h"
#include "popups/NoticePopupNoviewData.h"
#include "shop/RefusedPurchases.h"
#include "social/TournamentRankData.h"

namespace {

using client_state_test::ClientStateTest;
using engine::io::faults::WriteFault;
using engine::io::faults::WriteStep;

// The stage file case encodes with this pair and SetUp hands the same pair to StageDataManager; if
// the two differed, the next start could not read back what the case wrote.
constexpr std::string_view kKey = "0123456789abcdef";
constexpr std::string_view kIv = "fedcba9876543210";

// One kept file: how the game writes version 0 or 1 of it (one save of the file), and what the
// next start reads.
struct KeptCase {
    std::string name;
    // The two versions must read back as different texts, or the interrupted-write test stops at
    // its check that before and after differ. The function may rely on what an earlier version
    // left in memory and on disk.
    std::function<void(int version)> write;
    // Performs the restart itself before it reads, so a caller needs no StartAgain of its own. The
    // text only has to be comparable with other results of the same case.
    std::function<std::string()> readAtNextStart;
};

// Gives each case an empty data folder and a way to restart the client within one process. The
// functions built by Cases capture this fixture, so they must not outlive the test.
class InterruptedWriteTest : public ClientStateTest {
protected:
    void SetUp() override {
        ClientStateTest::SetUp();
        MakeStages(1);
        StageDataManager::GetInstance()->SetCipherKey(std::string(kKey), std::string(kIv));
    }
    void TearDown() override {
        // Comes first so that a test left early by an ASSERT does not leave a fault armed for the
        // writes of the teardown or of later tests.
        engine::io::faults::FailWrite(std::nullopt);
        // The manager is a singleton that outlives the test, so the key set in SetUp is taken out
        // again.
        StageDataManager::GetInstance()->SetCipherKey("", "");
        ClientStateTest::TearDown();
    }

    // A fresh start on an empty data folder.
    void Wipe() {
        // The error_code overload keeps a failed removal from throwing out of the test.
        std::error_code ignored;
        std::filesystem::remove_all(root / "data", ignored);
        // The folder has to exist again before StartAgain points the stores at files inside it.
        std::filesystem::create_directories(root / "data");
        StartAgain();
    }
    // The next start: stores and client state read from the files again.
    void StartAgain() {
        // The stores are pointed at their files before LocalData is initialised, so that nothing
        // set up later meets a store still holding the previous run's values. Without these resets
        // a read would be answered from memory and a damaged file would go unnoticed.
        engine::io::PreferenceStore::ResetForTests(DataPath("prefs.json"));
        engine::io::CredentialStore::ResetForTests(DataPath("credentials"));
        LocalData::Reset();
        LocalData::Init();
        // The same account id at every start, so state kept per account is looked up under the
        // same name.
        Player().InitAccount("u1", "", "");
    }

    // A save-file kind: the holder state of a version is set, saved, and read back at the next
    // start as the holder's save record.
    template <class Holder>
    KeptCase SaveKind(std::string name, SaveFileType kind, std::function<Holder*()> holder,
                      std::function<void(Holder&, int)> fill) {
        // The holder is passed as a function and looked up at each call: StartAgain resets
        // LocalData between the write and the read, so a pointer fetched earlier could refer to an
        // object that is gone.
        return {std::move(name),
                [this, kind, holder, fill](int version) {
                    fill(*holder(), version);
                    SaveFiles::Save(kind);
                },
                [this, holder] {
                    StartAgain();
                    // Turning the whole save record into text lets one string comparison cover all
                    // of its fields.
                    return engine::codec::ToJsonText(holder()->GetSaveData());
                }};
    }

    // Builds the table both tests walk, one entry per kept file. A new kept file joins both tests
    // by adding an entry whose write performs one save and whose reader restarts first.
    std::vector<KeptCase> Cases() {
        std::vector<KeptCase> cases;
        cases.push_back({"preferences",
                         [](int version) {
                             // Two values go into one save, so a mixture shows: version 0 reads
                             // "100 first" and version 1 "101 second", while "101 first" would
                             // match neither.
                             engine::io::PreferenceStore::SetInt("coins", 100 + version);
                             engine::io::PreferenceStore::SetString("name", version ? "second" : "first");
                             engine::io::PreferenceStore::Save();
                         },
                         [this] {
                             StartAgain();
                             return std::to_string(engine::io::PreferenceStore::GetInt("coins")) + " " +
                                    engine::io::PreferenceStore::GetString("name");
                         }});
        cases.push_back({"credentials",
                         [](int version) {
                             // Id and token carry the same version number, so a read that pairs G1
                             // with token-0 is caught as a mixture. There is no separate save call
                             // here: setting the account is the write.
                             PlayerData::SetGuestAccount("G" + std::to_string(version),
                                                         "token-" + std::to_string(version));
                         },
                         [this] {
                             StartAgain();
                             return PlayerData::GetGuestID() + " " + PlayerData::GetGuestAccessToken();
                         }});
        cases.push_back(SaveKind<StageProcessData>(
            "stage progress", SaveFileType::StageProcess, [] { return LocalData::stageProcessData.get(); },
            [](StageProcessData& progress, int version) {
                SaveStageProcessDictionary record;
                // The stage and its key stay the same in both versions; just the last value
                // differs, 0 or 1.
                record.items["101"] = SaveStageProcess{101, 1, version};
                progress.LoadSaveData(record);
            }));
        cases.push_back(SaveKind<TournamentRankData>(
            "league ranks", SaveFileType::TournamentRankData, [] { return LocalData::_tournamentInfo.get(); },
            [](TournamentRankData& ranks, int version) {
                // Only the fifth value depends on the version, 30 or 31, so the two saved texts
                // have the same length.
                ranks.SetTournament({P_TournamentInfo{1, "u9", "nine", "F", 30 + version, 205, 7}});
            }));
        cases.push_back(SaveKind<NoticePopupNoviewData>(
            "notices not to show", SaveFileType::NoticeNoviewTimeData,
            [] { return LocalData::_noticeNoviewData.get(); },
            [](NoticePopupNoviewData& notices, int version) {
                // The version is part of the popup's name, so version 1 marks another popup rather
                // than changing the mark of the first.
                notices.SetNoticeNoView("popup-" + std::to_string(version), "1600000000");
            }));
        cases.push_back(SaveKind<DecoNotiData>(
            "decoration marks", SaveFileType::DecoNotiData, [] { return LocalData::_decoNotiData.get(); },
            [](DecoNotiData& marks, int version) {
                SaveDecoNotiDataDictionary record;
                // The version picks the key, "3" or "4", and the mark under it stays the same.
                record.items[std::to_string(3 + version)] = {SaveDecoNotiData{"deco_7"}};
                marks.LoadSaveData(record);
            }));
        cases.push_back(
            {"sale periods",
             [](int version) {
                 std::map<std::string, PriceTime> periods;
                 // The result is dereferenced unchecked, so both texts have to stay valid periods.
                 // They differ in the end day alone, the 8th or the 9th.
                 periods["LIFE"] = *PriceTime::FromText(version ? "2023-11-01 00:00:00~2023-11-09 00:00:00"
                                                                : "2023-11-01 00:00:00~2023-11-08 00:00:00");
                 SaveFiles::SavePriceTime(&periods);
             },
             [this] {
                 StartAgain();
                 SaveFiles::LoadPriceTime();  // the game's read, which puts a good copy back
                 // Reads the file's own text rather than the loaded periods, so it has to follow
                 // LoadPriceTime: before that call a damaged file would still hold its damaged
                 // bytes. A file that is absent reads as empty text.
                 return Util::LoadFileToString(SaveFiles::directoryName, SaveFiles::priceTimeFileName, false)
                     .value_or("");
             }});
        cases.push_back({"stage data file copy",
                         [](int version) {
                             DataReader plain;
                             // The version record goes in ahead of the stage record, and its
                             // number 6 is given to EncodeFile again below, so the two have to be
                             // changed together.
                             StageDataManager::WriteVersionRecord(plain, 6);
                             StageDataManager::WriteStageRecord(plain, 101 + version, std::string(8, '\0'));
                             const std::optional<std::string> file =
                                 StageDataManager::EncodeFile(plain.GetBuffer(), 6, kKey, kIv);
                             // ASSERT_TRUE leaves this lambda alone, not the test that called it;
                             // the failure is still recorded and nothing is saved.
                             ASSERT_TRUE(file);
                             StageDataManager::GetInstance()->SaveStageFileInLocalSpace(StageArrData(*file));
                         },
                         [this] {
                             StartAgain();
                             // Stays empty if the load never calls back, so a file that cannot be
                             // read compares as empty text instead of failing here.
                             std::string bytes;
                             StageDataManager::GetInstance()->LoadStageDataFromLocal(
                                 [&bytes](const StageArrData& data) { bytes = data._arrData; });
                             return bytes;
                         }});
        cases.push_back({"notification schedule",
                         [](int version) {
                             // The service lives for this one call, so the reader can find the
                             // alarm only in the stored schedule. The ids are 1 and 2 for the two
                             // versions.
                             engine::services::DesktopNotificationService().SetAlarm(1000, "Lives are full",
                                                                                     "", "", 1 + version, "");
                         },
                         [this] {
                             StartAgain();
                             std::string ids;
                             for (const auto& [id, entry] :
                                  engine::services::DesktopNotificationService::ReadSchedule())
                                 ids += std::to_string(id) + " " + entry.value("title", "") + ";";
                             return ids;
                         }});
        cases.push_back({"held purchases",
                         [](int version) {
                             // The catalogue has to list both products, since version 0 buys the
                             // first and version 1 the second.
                             engine::io::Settings::Global().Set(
                                 "storeCatalogue",
                                 nlohmann::json::parse(R"([{"id": "ruby_100", "price": 0.99},
                                                                             {"id": "ruby_200", "price": 1.99}])"));
                             engine::services::DesktopStoreHelper store;
                             store.Start("", "", nullptr);
                             // Nothing here finishes the purchase, so it stays pending and the
                             // next start finds it in a newly made store.
                             store.Purchase(version ? "ruby_200" : "ruby_100", "", nullptr);
                         },
                         [this] {
                             StartAgain();
                             std::string ids;
                             for (const engine::services::StorePurchase& purchase :
                                  engine::services::DesktopStoreHelper().PendingPurchases())
                                 ids += purchase.storeId + ";";
                             return ids;
                         }});
        cases.push_back(
            {"social login",
             [](int version) {
                 engine::io::Settings::Global().Set("socialTestAccount", {{"id", "777"}, {"name", "Tester"}});
                 engine::services::DesktopSocialAccount account;
                 account.Start(nullptr);
                 // Both versions log in the same account and differ in the granted permissions:
                 // version 1 adds user_friends. That is why the reader puts the permissions beside
                 // the user id.
                 account.LogInWithRead(version ? std::vector<std::string>{"public_profile", "user_friends"}
                                               : std::vector<std::string>{"public_profile"},
                                       nullptr);
             },
             [this] {
                 StartAgain();
                 engine::services::DesktopSocialAccount account;
                 account.Start(nullptr);
                 // A lost login reads as "none", which keeps it apart from a login whose
                 // permissions are missing.
                 std::string read = account.IsLoggedIn() ? account.UserId() : "none";
                 for (const std::string& granted : account.Permissions())
                     read += " " + granted;
                 return read;
             }});
        cases.push_back({"refused purchases",
                         [](int version) {
                             PaymentData payment;
                             payment.store_id = "ruby_100";
                             // The pieces join to {"orderId":"order-0"} for version 0. The version
                             // appears in this text alone, so the order id the reader collects
                             // comes from the signed data.
                             payment.signedData = R"({"orderId":"order-)" + std::to_string(version) + R"("})";
                             payment.signature = "sig";
                             RefusedPurchases::Add(payment, "FAIL");
                         },
                         [this] {
                             StartAgain();
                             std::string ids;
                             for (const RefusedPurchases::Entry& entry : RefusedPurchases::Read())
                                 ids += entry.orderId + ";";
                             return ids;
                         }});
        return cases;
    }
};

// Valid JSON of another shape than `json`: every plain value turned into one of another kind
// (texts into lists, numbers and booleans into objects), all the way down.
nlohmann::json OtherShape(const nlohmann::json& json) {
    // Example: {"coins":100,"name":"first","tags":[]} becomes
    // {"coins":{"seven":7},"name":[7],"tags":{}}. It still parses, so a reader gets past the JSON
    // parser and meets wrong types at every field.
    if (json.is_string()) return nlohmann::json::array({7});
    if (json.is_number() || json.is_boolean()) return nlohmann::json{{"seven", 7}};
    if (json.is_null()) return nlohmann::json::array();
    nlohmann::json other = json;
    // Empty containers have no values to change, so they are swapped for the other kind; the loop
    // below would leave them as they were.
    if (json.is_object() && json.empty()) return nlohmann::json::array();
    if (json.is_array() && json.empty()) return nlohmann::json::object();
    // For an object the loop visits the values, so the keys survive and a reader still finds the
    // fields it looks for.
    for (auto& value : other)
        value = OtherShape(value);
    return other;
}

// Every kept file damaged four ways (empty, cut in half, random bytes, valid JSON of another
// shape), beside its last good copy and alone: the next start never crashes, reads the copy's
// content whenever the copy is intact, and otherwise starts that file empty (with a warning).
TEST_F(InterruptedWriteTest, EveryKeptFileDamagedReadsItsLastGoodCopy) {
    for (const KeptCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Wipe();
        c.write(1);
        // The reference is taken through a restart, like the damaged reads below, so both pass
        // through the same loading code.
        const std::string good = c.readAtNextStart();
        std::vector<std::filesystem::path> files;
        // The backups show which files are kept, so no case has to name its paths. Dropping the
        // last extension gives the file itself: prefs.json.bak leads to prefs.json.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "data"))
            if (entry.path().extension() == engine::io::KeptFile::backupSuffix)
                files.push_back(std::filesystem::path(entry.path()).replace_extension(""));
        ASSERT_FALSE(files.empty()) << "each kept file has its last good copy";
        for (const std::filesystem::path& file : files) {
            const std::string bytes = engine::io::ReadFile(file).value_or("");
            ASSERT_FALSE(bytes.empty()) << file;
            // Same length as the real file, and made by a formula instead of a random generator,
            // so a failure repeats exactly: the first bytes are 13, 151 and 38.
            std::string random(bytes.size(), '\0');
            for (std::size_t i = 0; i < random.size(); ++i)
                random[i] = static_cast<char>((i * 7919 + 13) % 251);
            // With exceptions turned off, a file that is not JSON gives a discarded value; such a
            // file gets three damages instead of four.
            const nlohmann::json parsed = nlohmann::json::parse(bytes, nullptr, false);
            std::vector<std::pair<std::string, std::string>> damages = {
                {"empty", ""}, {"half", bytes.substr(0, bytes.size() / 2)}, {"random bytes", random}};
            if (!parsed.is_discarded()) damages.emplace_back("another shape", OtherShape(parsed).dump());
            for (const auto& [damage, content] : damages) {
                for (const bool withCopy : {true, false}) {
                    SCOPED_TRACE(testing::Message() << file.filename() << ": " << damage
                                                    << (withCopy ? ", with its copy" : ", alone"));
                    // Each damage starts from a new folder, since the previous read may have
                    // restored or moved files. The paths found earlier stay valid because the case
                    // writes to the same places again.
                    Wipe();
                    c.write(1);
                    // Written directly to the path, past the kept-file code, so the copy beside it
                    // stays intact. The stream is a temporary and closes at the end of the
                    // statement, before anything reads the file.
                    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
                    if (!withCopy) std::filesystem::remove(std::filesystem::path(file).concat(".bak"));
                    std::string read;
                    // The assignment sits inside the macro so that the text survives for the
                    // comparison below.
                    EXPECT_NO_THROW(read = c.readAtNextStart());
                    // Without the copy, the check ends at not throwing; what the case then reads
                    // is not compared.
                    if (withCopy) {
                        EXPECT_EQ(read, good);
                    }
                }
            }
        }
    }
}

TEST_F(InterruptedWriteTest, EveryKeptFileReadsTheOldOrTheNewContentAfterAnyInterruptedWrite) {
    for (const KeptCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Wipe();
        c.write(0);
        const std::string before = c.readAtNextStart();
        // The folder is built anew so that version 1 is written over the same state as in the loop
        // below, without the restart that the read of before caused. Cases that add entries may
        // read both versions afterwards, so the reference has to be taken after both writes.
        Wipe();
        c.write(0);
        // Counts the writes of the new version (a fault far beyond them stops none).
        engine::io::faults::FailWrite(WriteFault{1000, WriteStep::Create, 0});
        c.write(1);
        // Taken before the restart, so that writes made while loading are not counted as writes of
        // the new version.
        const std::size_t writes = engine::io::faults::WritesSinceFault();
        engine::io::faults::FailWrite(std::nullopt);
        const std::string after = c.readAtNextStart();
        // Equal texts would make the old-or-new check below pass without proving anything.
        ASSERT_NE(before, after);
        ASSERT_GE(writes, 2u) << "the file and its last good copy";

        // The index counts from 0 within the new version's writes. With two writes and six faults
        // each, a case runs twelve times.
        for (std::size_t write = 0; write < writes; ++write) {
            // Covers each step of a write. The last number is how many bytes get through before a
            // Bytes fault: none, one, or 40, to stop at the start and further into the content.
            for (const WriteFault fault :
                 {WriteFault{write, WriteStep::Create, 0}, WriteFault{write, WriteStep::Bytes, 0},
                  WriteFault{write, WriteStep::Bytes, 1}, WriteFault{write, WriteStep::Bytes, 40},
                  WriteFault{write, WriteStep::Flush, 0}, WriteFault{write, WriteStep::Rename, 0}}) {
                SCOPED_TRACE(testing::Message()
                             << "write " << write << " step " << static_cast<int>(fault.step) << " after "
                             << fault.bytes << " bytes");
                Wipe();
                c.write(0);
                // Armed after version 0 is fully on disk, so write 0 is the first write of version
                // 1, and cleared before the restart so that loading can write freely.
                engine::io::faults::FailWrite(fault);
                c.write(1);
                engine::io::faults::FailWrite(std::nullopt);
                const std::string read = c.readAtNextStart();
                // Either version is accepted, because a fault may come before or after the new
                // content took its place; a mixture or an empty read matches neither.
                EXPECT_TRUE(read == before || read == after) << read;
                // Nothing was found damaged, and no temporary is left.
                for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "data")) {
                    const std::string file = entry.path().string();
                    EXPECT_EQ(file.find(".corrupt"), std::string::npos) << file;
                    EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
                }
            }
        }
    }
}

}  // namespace
