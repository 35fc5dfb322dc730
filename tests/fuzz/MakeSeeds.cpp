// Writes the seed corpus of a fuzz target (scripts/fuzz runs it in the normal build):
//
//   fuzz_seeds TARGET OUT_FOLDER
//
// The seeds are the project's real files and what the game's own writers write:
//   reply             the reply fixtures of tests/net/data, as wire envelopes and as "name\nJSON",
//                     and every reply name of the protocol with an empty record
//   savefile          the save files the game writes for a filled client state
//   store             the preference and credential files the stores write for a guest
//   settings          the packaged settings file (data/assets/settings.json)
//   services          the notification schedule and held purchases the desktop services write
//   devserver_request the request envelope of every request of the protocol, as the client writes it
//   content           the build's content folder: bundles, the manifest, the patch list, the setting file
//   replay            replay files the replay tool's writer makes: empty, one snapshot, three with a
//                     bamboo level
//   http_reply        HTTP replies as servers send them: with a length, chunked, to the end of the
//                     connection, after an interim reply (a first byte picks the reads' piece size)
// The stage data target has its own seeder (stagedata_corpus).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/AssetBundleManifest.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/SaveStageProcess.h"
#include "core/StageProcessData.h"
#include "deco/DecoNotiData.h"
#include "devtools/IngameReplayManager.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Md5.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/services/DesktopNotificationService.h"
#include "engine/services/DesktopStoreHelper.h"
#include "net/Packets.h"
#include "popups/NoticePopupNoviewData.h"
#include "shop/PriceTime.h"
#include "social/TournamentRankData.h"

#ifndef FUZZ_CONTENT_DIR
// Used when the build passes no folder of its own. The path is relative, so the program must then
// be started from the folder that holds build.
#define FUZZ_CONTENT_DIR "build/content"
#endif
#ifndef FUZZ_SOURCE_DIR
#define FUZZ_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

// Writes seeds into one flat folder. The first failed write clears ok_ for good and later calls to
// Add do nothing, so the makers need not check each write: main asks ok() once at the end.
class Seeds {
public:
    explicit Seeds(fs::path folder) : folder_(std::move(folder)) {}

    // count_ goes up once per call made while ok_ still holds, not per distinct name, so two seeds
    // need different names for the count to match the files.
    void Add(std::string_view name, std::string_view bytes) {
        if (!ok_) return;
        if (!engine::io::WriteFileAtomic(folder_ / std::string(name), bytes)) ok_ = false;
        ++count_;
    }
    // Every file under `from` (the kept-aside and last-good copies left out), named after its path.
    void AddFilesUnder(const fs::path& from, std::string_view prefix) {
        // With the error code, a folder that is missing gives an empty walk instead of an
        // exception. Nothing is added then, which the callers notice by their minimum counts.
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(from, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string extension = entry.path().extension().string();
            if (extension == ".bak" || extension == ".corrupt") continue;
            // A file that cannot be read is passed over without clearing ok_.
            if (const std::optional<std::string> bytes = engine::io::ReadFile(entry.path())) {
                // Slashes become dashes because only folder_ itself is made, not folders below it:
                // "a/b.json" under `from` is written as "a-b.json".
                std::string name = fs::relative(entry.path(), from).string();
                for (char& c : name)
                    if (c == '/') c = '-';
                Add(std::string(prefix) + name, *bytes);
            }
        }
    }

    bool ok() const { return ok_; }
    int count() const { return count_; }

private:
    fs::path folder_;
    bool ok_ = true;
    int count_ = 0;
};

// A scratch data folder for the stores and save files the seeds are written through.
class Scratch {
public:
    // The process id keeps two runs at the same time apart. A folder left by an earlier run with
    // the same id is removed first, since AddFilesUnder would take its old files for seeds.
    Scratch() : path_(fs::temp_directory_path() / ("fuzz_seeds-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        engine::io::Folders::SetPersistent(path_ / "data");
        engine::io::PreferenceStore::ResetForTests(path_ / "data" / "prefs.json");
        engine::io::CredentialStore::ResetForTests(path_ / "data" / "credentials");
    }
    // The makers declare their Scratch before the objects that use it. Locals are destroyed in
    // reverse order, so the folder outlives the world and the services. The error code keeps a
    // failed removal from throwing out of the destructor, which would end the program.
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path data() const { return path_ / "data"; }

private:
    fs::path path_;
};

// The fold calls Add once for each request type in the list, using just the type's Reply: a reply
// called X gives the seed "X-empty" with the name, a newline and {}.
template <PairedRequest... Requests>
void AddEmptyReplies(Seeds& seeds) {
    (seeds.Add(std::string(Requests::Reply::kName) + "-empty", std::string(Requests::Reply::kName) + "\n{}"),
     ...);
}

// Each request is default constructed, serialized, put in Base64 and wrapped as the envelope's
// "data". The seed is named after the command.
template <PairedRequest... Requests>
void AddRequests(Seeds& seeds) {
    // The hash of the same guest id that StoreSeeds writes, as hex text.
    const std::string uid = engine::codec::Md5Hex("G1700000000001");
    auto add = [&](std::string_view cmd, const std::string& packet) {
        nlohmann::json envelope = {{"cmd", cmd}, {"data", engine::codec::Base64Encode(packet)}};
        // These two commands go out without a uid, so the seeds hold both shapes of envelope.
        if (cmd != ToS_AUTH::kName && cmd != ToS_CONNECT::kName) envelope["uid"] = uid;
        seeds.Add(cmd, envelope.dump());
    };
    (add(Requests::kName, SerializeRequest(Requests{})), ...);
}

// One list feeds both AddEmptyReplies and AddRequests, so a request added here gets a reply seed
// and a request seed together. It is pasted between template brackets, so it must not end in a
// comma.
#define EVERY_REQUEST                                                                                      \
    ToS_GETURL, ToS_CONNECT, ToS_REGIST, ToS_AUTH, ToS_INIT, ToS_EVENT_INFO, ToS_GET_DECO, ToS_EXIST_USER, \
        ToS_TRANSFER, ToS_CHECK_VER, ToS_PLAY_GAME, ToS_FINISH_GAME, ToS_STAGE_SCORE, ToS_USE_ITEM,        \
        ToS_BUY_ITEM, ToS_PAYMENT, ToS_GET_PRICE, ToS_LIFE_TICK, ToS_SEND_MAIL, ToS_LOAD_MAIL,             \
        ToS_ACCEPT_MAIL, ToS_NOTICE_BOARD, ToS_SETTING, ToS_USER_QNA, ToS_GET_RANK, ToS_GET_TOURNAMENT,    \
        ToS_GET_LEAGUE, ToS_START_AD, ToS_END_AD, ToS_EQUIP_DECO, ToS_REWARD_STARBOX

// Succeeds when at least one fixture was found. The empty replies are added either way but do not
// count towards success.
bool Replies(Seeds& seeds) {
    const fs::path fixtures = fs::path(FUZZ_SOURCE_DIR) / "tests" / "net" / "data";
    std::error_code ec;
    int found = 0;
    for (const auto& entry : fs::directory_iterator(fixtures, ec)) {
        const std::optional<std::string> json = engine::io::ReadFile(entry.path());
        if (!json || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        seeds.Add(name + "-line", name + "\n" + *json);
        // Parsing and dumping again drops the fixture's layout, so the envelope carries compact
        // JSON while the "-line" seed keeps the file's text as it stands. The last argument turns
        // parse exceptions off.
        const nlohmann::json compact = nlohmann::json::parse(*json, nullptr, false);
        seeds.Add(
            name + "-envelope",
            nlohmann::json{{"cmd", name}, {"data", engine::codec::Base64Encode(compact.dump())}}.dump());
        ++found;
    }
    if (found == 0) std::fprintf(stderr, "fuzz_seeds: no reply fixtures in %s\n", fixtures.string().c_str());
    AddEmptyReplies<EVERY_REQUEST>(seeds);
    // Added by hand next to the list. In spite of the "-empty" name it has two fields, and its
    // code is a JSON string, not a number.
    seeds.Add("ToC_ERROR-empty", "ToC_ERROR\n{\"cmd\": \"ToS_AUTH\", \"code\": \"100006\"}");
    return found > 0;
}

bool SaveFileSeeds(Seeds& seeds) {
    // Comes before any client state is touched, so that the saves below land in the temporary
    // folder.
    Scratch scratch;
    engine::World world;
    LocalData::Init();
    LocalData::playerData->userId("u1");
    SaveStageProcessDictionary progress;
    // The dictionary key repeats the record's first number as text.
    progress.items["101"] = SaveStageProcess{101, 1, 0};
    progress.items["102"] = SaveStageProcess{102, 0, 2};
    LocalData::stageProcessData->LoadSaveData(progress);
    LocalData::_tournamentInfo->SetTournament({P_TournamentInfo{1, "u9", "nine", "F", 30, 205, 7}});
    LocalData::_noticeNoviewData->SetNoticeNoView("popup-1", "1700000000");
    SaveDecoNotiDataDictionary marks;
    marks.items["3"] = {SaveDecoNotiData{"deco_7"}};
    LocalData::_decoNotiData->LoadSaveData(marks);
    SaveFiles::SaveAll();
    SaveFiles::Save(SaveFileType::NoticeNoviewTimeData);
    // The text holds a start and an end joined by a tilde. If it does not parse, the map stays
    // empty and is saved all the same.
    std::map<std::string, PriceTime> periods;
    if (const std::optional<PriceTime> period =
            PriceTime::FromText("2023-11-01 00:00:00~2023-11-08 00:00:00"))
        periods["LIFE"] = *period;
    SaveFiles::SavePriceTime(&periods);
    seeds.AddFilesUnder(scratch.data() / std::string(SaveFiles::directoryName), "");
    LocalData::Reset();
    // Each run makes a single target, so count() started at zero and covers this function alone. A
    // save that left no file shows up here as a low count.
    return seeds.count() >= 5;
}

bool StoreSeeds(Seeds& seeds) {
    Scratch scratch;
    engine::io::PreferenceStore::SetString(PlayerData::kUserIdPref, "G1700000000001");
    engine::io::PreferenceStore::SetString(PlayerData::kGuestUserIdPref, "G1700000000001");
    engine::io::PreferenceStore::SetString(PlayerData::kGuestProfilePref, "3");
    engine::io::PreferenceStore::SetFloat("volume", 0.5f);
    engine::io::PreferenceStore::SetInt64("lastSeen", 1700000000);
    // The seeds are collected from disk, so the values set above have to be flushed before
    // AddFilesUnder runs.
    if (!engine::io::PreferenceStore::Save()) return false;
    PlayerData::SetGuestAccount("G1700000000001", "seed-token");
    seeds.AddFilesUnder(scratch.data(), "");
    // There are two stores, so fewer than two files means at least one of them left nothing.
    return seeds.count() >= 2;
}

// Takes the file from the source tree byte for byte. It needs no Scratch, as no store is written.
bool SettingsSeeds(Seeds& seeds) {
    const fs::path file = fs::path(FUZZ_SOURCE_DIR) / "data" / "assets" / "settings.json";
    const std::optional<std::string> bytes = engine::io::ReadFile(file);
    if (!bytes) return false;
    seeds.Add("settings.json", *bytes);
    return true;
}

bool ServiceSeeds(Seeds& seeds) {
    Scratch scratch;
    engine::World world;
    engine::services::DesktopNotificationService alarms;
    alarms.SetAlarm(1800000, "Lives are full", "Come back and play", "", 1, "");
    alarms.SetAlarm(86400000, "A gift", "A new gift is waiting", "", 2, "");
    // The catalogue is in place before the store starts, and the purchase below names its one
    // product, so the two ids must stay equal. The setting is global and lasts until the program
    // exits.
    engine::io::Settings::Global().Set("storeCatalogue",
                                       nlohmann::json::parse(R"([{"id": "ruby_100", "title": "100 rubies",
                                                                  "price": 0.99, "currency": "USD"}])"));
    engine::services::DesktopStoreHelper store;
    store.Start("", "", nullptr);
    store.Purchase("ruby_100", "payload", nullptr);
    // Collected while both services are still alive, so the seeds hold what the calls above wrote,
    // not what a destructor might.
    seeds.AddFilesUnder(scratch.data(), "");
    return seeds.count() >= 2;
}

// Byte 0 picks the reader of the content target: 0 bundle, 1 manifest JSON, 2 patch list, 3 setting.
bool ContentSeeds(Seeds& seeds) {
    const fs::path content = FUZZ_CONTENT_DIR;
    const std::vector<std::pair<char, std::string>> files = {{0, "Android/spine/lobby/15_a"},
                                                             {0, "Android/sound/common_a"},
                                                             {0, "Android/Android"},
                                                             {2, "Android/patchFile.data"},
                                                             {3, "Android/setting_aos.data"}};
    for (const auto& [mode, file] : files) {
        const auto bytes = engine::io::ReadFile(content / file);
        // One absent content file fails the whole target, though the seeds added before it stay in
        // the folder.
        if (!bytes) return false;
        // The mode is a number, not a digit character. to_string prints it as one, so the patch
        // list becomes "content-2-patchFile.data", while the seed itself starts with the raw byte,
        // which may be zero.
        seeds.Add("content-" + std::to_string(mode) + "-" + fs::path(file).filename().string(),
                  std::string(1, mode) + *bytes);
        // The one bundle that also gives a seed for reader 1. If no manifest comes out of it, that
        // seed is left out and the target still succeeds.
        if (mode == 0 && file == "Android/Android")
            if (const auto manifest = AssetBundleManifest::FromBundle(*bytes))
                seeds.Add("content-1-manifest.json", std::string(1, 1) + manifest->ToJson());
    }
    return true;
}

// The fuzz target reads pieces of 1 plus the first byte modulo 17, and its top bit limits the body
// to 64 bytes. So \x05 means pieces of 6 with no limit, and \x83 (131) means pieces of 13 with the
// limit.
bool HttpReplySeeds(Seeds& seeds) {
    // The first byte is the fuzz target's own (the size of the pieces it reads in).
    seeds.Add("length", std::string("\x05") +
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: 11\r\n\r\n{\"a\":\"b\"}\n\n");
    // Two chunks, of 5 and 3 bytes, join to an 8-byte body, well under the limit this first byte
    // sets. A chunk extension and a trailer are included too.
    seeds.Add("chunked", std::string("\x83") +
                             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "5;ext=1\r\nhello\r\n3\r\n!!!\r\n0\r\nX-Trailer: t\r\n\r\n");
    // With neither a length nor chunks, the body "end" is complete only once the target reports
    // the end of the connection.
    seeds.Add("to-end",
              std::string("\x01") + "HTTP/1.0 500 Internal Server Error\r\nConnection: close\r\n\r\nend");
    // The 204 after the interim reply has no body. Its two cookie headers differ only in case,
    // which exercises how repeated names are kept.
    seeds.Add("interim", std::string("\x10") +
                             "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n"
                             "Set-Cookie: a\r\nset-cookie: b\r\n\r\n");
    seeds.Add("redirect",
              std::string("\x02") + "HTTP/1.1 302 Found\r\nLocation: /hello\r\nContent-Length: 0\r\n\r\n");
    return true;
}

bool ReplaySeeds(Seeds& seeds) {
    ReplayData candy;
    candy._name = "Candy";
    candy._candyIndex = 12;
    candy._candyType = CandyType::CandyType_Color;
    candy._colorType = 3;
    candy._x = 1.5f;
    candy._row = 4;
    candy._column = 2;
    candy._ice = 1;
    // Copied after candy is filled, so a field set on candy above this line reaches both records.
    ReplayData bamboo = candy;
    bamboo._candyType = CandyType::CandyType_Bamboo;
    bamboo._newData = {"2"};
    std::vector<ReplayDataGroup> snapshots(3);
    // The snapshots get the times 3.0, 4.5 and 6.0. The first holds candy alone and the other two
    // add bamboo, so only "replay-three" contains a bamboo level.
    for (size_t i = 0; i < snapshots.size(); ++i) {
        snapshots[i]._replayIndex = static_cast<int>(i);
        snapshots[i]._time = 3.0f + 1.5f * static_cast<float>(i);
        snapshots[i]._save.emplace(1, candy);
        if (i > 0) snapshots[i]._save.emplace(2, bamboo);
    }
    seeds.Add("replay-empty", IngameReplayManager::MakeReplayFile("ruletest", 1, {}));
    seeds.Add("replay-one", IngameReplayManager::MakeReplayFile("ruletest", 1, {snapshots[0]}));
    seeds.Add("replay-three", IngameReplayManager::MakeReplayFile("real", 7, snapshots));
    return true;
}

bool RequestSeeds(Seeds& seeds) {
    AddRequests<EVERY_REQUEST>(seeds);
    return true;
}

// Exit code 2 marks a wrong call; failures while making seeds give 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: fuzz_seeds "
                 "reply|savefile|store|settings|services|devserver_request|content|replay|http_reply "
                 "OUT_FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string_view target = argv[1];
    // Only errors are let through, to stderr. The line is a string_view with no promised
    // terminator, hence the explicit length.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    Seeds seeds{fs::path(argv[2])};
    // Add relies on this folder being there. It is made before the target name is looked at, so an
    // unknown target leaves an empty folder behind.
    if (!engine::io::EnsureDirectory(argv[2])) return 1;
    bool made = false;
    if (target == "reply") {
        made = Replies(seeds);
    } else if (target == "savefile") {
        made = SaveFileSeeds(seeds);
    } else if (target == "store") {
        made = StoreSeeds(seeds);
    } else if (target == "settings") {
        made = SettingsSeeds(seeds);
    } else if (target == "services") {
        made = ServiceSeeds(seeds);
    } else if (target == "content") {
        made = ContentSeeds(seeds);
    } else if (target == "devserver_request") {
        made = RequestSeeds(seeds);
    } else if (target == "replay") {
        made = ReplaySeeds(seeds);
    } else if (target == "http_reply") {
        made = HttpReplySeeds(seeds);
    } else {
        return Usage();
    }
    // `made` tells of missing sources or too few files, ok() of failed writes, and either one
    // fails the run. Seeds already written are not removed.
    if (!made || !seeds.ok()) {
        std::fprintf(stderr, "fuzz_seeds: the %s seeds could not be made\n", argv[1]);
        return 1;
    }
    std::printf("fuzz_seeds: %d %s seeds in %s\n", seeds.count(), argv[1], argv[2]);
    return 0;
}
