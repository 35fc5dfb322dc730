#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/codec/Sha256.h"
#include "tests/support/DevServer.h"
#include "tests/support/StoreReader.h"
#include "tests/support/TempFolder.h"

#ifndef GAME_BIN
#error "GAME_BIN must name the game binary"
#endif

// The real game binary on one device (one data folder), killed with SIGKILL at chosen moments
// of the player's road and started again each time: while a stage plays, right as a file is
// written, while content downloads, while a purchase waits for the server and just after the
// store consumed it, and at seeded random times. After each kill the next start must reach the
// game, every file it keeps must still read, no purchase the server confirmed may be lost or
// paid twice, and the progress the server acknowledged must be on the client.

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRubiesOfTheSecondPack = 55;  // "RUBY02", the shop's second pack
constexpr auto kRunLimit = std::chrono::seconds(40);
// The sample configuration sends its review popup from this head stage on.
constexpr int kReviewHeadStage = 106;

// The server's store, read-only, straight from its SQLite file.
std::vector<json> Query(const fs::path& file, const std::string& sql) {
    return testsupport::StoreReader(file).Rows(sql);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text without the UTF-8 byte order mark some save files begin with.
std::string WithoutMark(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

// When a run is killed: at the first trace event the check accepts, at the n-th temporary file
// created under the data folder (a write about to be renamed into place), or after a time.
struct Moment {
    Moment(std::string what_, std::function<bool(const json&)> onEvent_ = {})
        : what(std::move(what_)), onEvent(std::move(onEvent_)) {}
    std::string what;
    std::function<bool(const json&)> onEvent;
    int onTemporary = 0;
    std::string temporaryOf;  // only temporaries whose path (below the data folder) holds this
    int afterMs = -1;
};

// One run of the game binary.
struct GameRun {
    int code = -1;  // the exit code; -1 when killed
    bool killed = false;
    bool timedOut = false;
    std::string killedAt;  // the event or file that the kill followed
    int millis = 0;        // wall time until it ended
    std::string out, err;
    std::vector<json> trace;

    std::vector<json> Finishes() const {
        std::vector<json> finishes;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"finish\"", 0) != 0) continue;
            const json record = json::parse(line, nullptr, false);
            if (!record.is_discarded()) finishes.push_back(record["finish"]);
        }
        return finishes;
    }
    bool Traced(const std::string& name, const json& fields) const {
        for (const json& event : trace) {
            if (event.value("ev", "") != name) continue;
            bool all = true;
            for (const auto& [key, value] : fields.items())
                all = all && event.contains(key) && event[key] == value;
            if (all) return true;
        }
        return false;
    }
    // The screens, requests and steps of the run, for the message of a failed check.
    std::string Story() const {
        std::string story = "\nexit " + std::to_string(code) + (killed ? ", killed " + killedAt : "") +
                            "\nstderr:\n" + err + "\nthe run's screens and requests:\n";
        for (const json& event : trace) {
            const std::string name = event.value("ev", "");
            if (name == "ui.show" || name.rfind("ui.popup", 0) == 0 || name == "press" ||
                name == "net.request" || name == "net.reply" || name == "connect.step" ||
                name == "purchase.step" || name == "content.bundle")
                story += event.dump() + "\n";
        }
        return story;
    }
};

// Watches a folder and the folders made under it for new files.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& root) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("inotify is not available");
        Add(root);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) Add(entry.path());
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    int fd() const { return fd_; }
    // The files created since the last call (folders made meanwhile are watched from now on).
    std::vector<fs::path> Created() {
        std::vector<fs::path> created;
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0 || !folders_.count(event->wd)) continue;
                const fs::path path = folders_[event->wd] / event->name;
                if (event->mask & IN_ISDIR)
                    Add(path);
                else
                    created.push_back(path);
            }
        }
        return created;
    }

private:
    void Add(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_ONLYDIR);
        if (wd >= 0) folders_[wd] = folder;
    }
    int fd_;
    std::map<int, fs::path> folders_;
};

// Starts the game with `args`, reads its trace while it runs and kills it at the moment.
GameRun RunGame(const std::vector<std::string>& args, const fs::path& device, const fs::path& scratch,
                int index, const Moment* moment) {
    GameRun run;
    const fs::path trace = scratch / ("trace" + std::to_string(index) + ".jsonl");
    const fs::path out = scratch / ("out" + std::to_string(index) + ".txt");
    const fs::path err = scratch / ("err" + std::to_string(index) + ".txt");
    std::vector<std::string> all = {GAME_BIN,        "--headless", "--data-dir",
                                    device.string(), "--trace",    trace.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    fs::create_directories(device);
    std::unique_ptr<FolderWatch> watch;
    if (moment && moment->onTemporary > 0) watch = std::make_unique<FolderWatch>(device);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, STDOUT_FILENO);
        ::dup2(e, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    const auto start = Clock::now();
    int traceFd = -1;
    std::string pending;
    int temporaries = 0;
    int status = 0;
    bool exited = false;
    const auto kill = [&](std::string at) {
        if (run.killed) return;
        ::kill(pid, SIGKILL);
        run.killed = true;
        run.killedAt = std::move(at);
    };
    const auto readTrace = [&] {
        if (traceFd < 0) traceFd = ::open(trace.c_str(), O_RDONLY | O_CLOEXEC);
        if (traceFd < 0) return;
        char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(traceFd, buffer, sizeof buffer)) > 0;)
            pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const json event = json::parse(pending.substr(0, end), nullptr, false);
            pending.erase(0, end + 1);
            if (event.is_discarded()) continue;
            run.trace.push_back(event);
            if (moment && moment->onEvent && !run.killed && moment->onEvent(event))
                kill("after " + event.dump());
        }
    };
    while (!exited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (!run.killed) readTrace();
        if (watch && !run.killed)
            for (const fs::path& file : watch->Created())
                if (const std::string relative = file.lexically_relative(device).string();
                    relative.find(".tmp-") != std::string::npos &&
                    relative.find(moment->temporaryOf) != std::string::npos &&
                    ++temporaries == moment->onTemporary)
                    kill("as " + relative + " was being written");
        const auto elapsed = Clock::now() - start;
        if (moment && moment->afterMs >= 0 && elapsed >= std::chrono::milliseconds(moment->afterMs))
            kill("after " + std::to_string(moment->afterMs) + " ms");
        if (elapsed > kRunLimit && !run.killed) {
            kill("at the time limit");
            run.timedOut = true;
        }
        pollfd p{watch ? watch->fd() : -1, POLLIN, 0};
        ::poll(&p, 1, 1);
    }
    readTrace();
    if (traceFd >= 0) ::close(traceFd);
    run.millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.killed = run.killed && WIFSIGNALED(status);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

class KillRoadTest : public ::testing::Test {
protected:
    fs::path device() const { return scratch.Path() / "device"; }
    fs::path store() const { return server.dataFolder() / "game.db"; }

    std::vector<std::string> Common(const char* logLevel) const {
        return {"--server",    server.baseUrl(), "--ca-file", server.caFile(),
                "--log-level", logLevel,         "--clock",   std::to_string(clockStart)};
    }

    GameRun Start(std::vector<std::string> args, const Moment* moment = nullptr,
                  const char* logLevel = "warning") {
        std::vector<std::string> all = Common(logLevel);
        all.insert(all.end(), args.begin(), args.end());
        return RunGame(all, device(), scratch.Path(), ++runs, moment);
    }

    // The real start-up into the game, a stage played by the bot. The consent and the terms are
    // asked again only while the device has not recorded them; the download question shows only
    // while patch files are missing, so its press may stay unused.
    GameRun PlayOn(const Moment* moment = nullptr) {
        GiveLivesBack();
        const json prefs = json::parse(ReadText(device() / "prefs.json"), nullptr, false);
        std::string presses;
        if (!prefs.is_object() || prefs.value("SStorageAgree", 0) != 1) presses += "btnAccept;";
        if (!prefs.is_object() || prefs.value("AllAgreement", 0) != 1) presses += "btnAgree;";
        // A purchase the store still holds is settled during the login, and its reward shows.
        if (!Pending().empty()) presses += "RewardPopup/btnOk;";
        presses += "btnPlay;CommonPopup/btnOk";
        return Start({"--press", presses, "--autoplay", "--autoplay-stages", "1"}, moment);
    }
    static bool OnlyTheQuestionLeft(const GameRun& run) {
        return run.code == 0 ||
               (run.code == 1 && run.err.find("'CommonPopup/btnOk' was never visible") != std::string::npos &&
                run.err.find("no progress") == std::string::npos && !run.Finishes().empty());
    }

    // The lobby, straight from a login, and the second ruby pack bought in the shop through the
    // store stand-in. A new server day first, so that the calendar shows as the presses expect.
    // The review question joins the login popups once the road has reached stage 106.
    GameRun Buy(const Moment* moment) {
        GiveLivesBack();
        EXPECT_TRUE(server.AdvanceClock(24 * 3600));
        const bool review = User().value("head_stage", 0) >= kReviewHeadStage;
        return Start(
            {"--scene", "Lobby", "--login", "--touches",
             std::string("press ImagePopup/btn/btnClose;") + (review ? "press ReviewPopup/btnClose;" : "") +
                 "wait 200;"
                 "press AttandancePopup/btnClose;press btnRubyPlus;idle;wait 30;"
                 // The ruby packs come after the package rows: a drag brings them into the window.
                 "drag 574,460,574,1240,40;wait 60;"
                 "press Table/1/contents/btnBuy;idle;wait 100;idle;wait 100"},
            moment);
    }

    // A kill while a stage plays costs that stage's life, as leaving it would: the player gets
    // them back before each start, so that the bot can always play. Free rubies are topped up
    // too: the continues the bot buys are paid from them first, so the paid rubies count the
    // orders alone.
    void GiveLivesBack() {
        if (Query(store(), "SELECT user_id FROM users").empty()) return;
        EXPECT_TRUE(server.SetPlayer({{"life", 5}, {"free_ruby", 1000}}));
    }

    // What the client holds after a login on the device.
    json ClientState() {
        const GameRun run = Start({"--login", "--popup", "MailPopup", "--dump-state"});
        EXPECT_EQ(run.code, 0) << run.Story();
        const auto at = run.out.find('{');
        const json state = at == std::string::npos ? json() : json::parse(run.out.substr(at), nullptr, false);
        EXPECT_TRUE(state.is_object()) << run.out;
        return state.is_object() ? state : json::object();
    }

    json User() const {
        const std::vector<json> users = Query(store(), "SELECT * FROM users");
        return users.empty() ? json::object() : users.back();
    }
    int Orders() const {
        return static_cast<int>(Query(store(), "SELECT order_id FROM store_orders").size());
    }
    // The purchases the store stand-in holds (paid, not yet consumed).
    std::vector<json> Pending() const {
        const json doc = json::parse(ReadText(device() / "purchases.json"), nullptr, false);
        return doc.is_array() ? doc.get<std::vector<json>>() : std::vector<json>{};
    }

    // Every file the client keeps reads: JSON files parse, every downloaded bundle holds the
    // bytes its name (their hash) promises, and nothing was found damaged and set aside. A kill
    // in the middle of a write leaves its temporary beside the file (never read); the next start
    // clears it away.
    void ExpectEveryFileReads(const std::string& when, bool temporariesLeft = false) {
        for (const auto& entry : fs::recursive_directory_iterator(device())) {
            if (!entry.is_regular_file()) continue;
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            const std::string relative = path.lexically_relative(device()).string();
            const std::string text = ReadText(path);
            EXPECT_EQ(name.find(".corrupt"), std::string::npos) << relative << " was found damaged " << when;
            if (name.find(".tmp-") != std::string::npos) {
                EXPECT_TRUE(temporariesLeft) << relative << " was left half-written " << when;
                continue;
            }
            if (path.parent_path().filename() == "bundles") {
                EXPECT_EQ(engine::codec::Sha256Hex(text), name)
                    << relative << " is not the bundle it names " << when;
            } else if (path.extension() == ".jsonl") {
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);)
                    EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded())
                        << relative << " holds a broken line " << when << ": " << line;
            } else if (path.extension() == ".json" || name.rfind("prefs.json", 0) == 0 ||
                       name.rfind("credentials.json", 0) == 0 || name.rfind("purchases.json", 0) == 0 ||
                       relative.rfind("datafiles/", 0) == 0 ||
                       name.find("atchFile.data") != std::string::npos) {
                EXPECT_FALSE(json::parse(WithoutMark(text), nullptr, false).is_discarded())
                    << relative << " does not read " << when << ":\n"
                    << text.substr(0, 200);
            }
        }
    }

    // The start after a kill, and what must hold after it: the start reaches the game and plays
    // on at the stage the server holds as the next, every file reads, the device logs in as the
    // one player, a purchase paid for before the kill is on the server once and let go by the
    // store, and the client agrees with the server.
    void StartAgainAfter(const Moment& moment, const GameRun& killed, int ordersBefore) {
        const std::string when = "after a kill " + moment.what + " (" + killed.killedAt + ")";
        SCOPED_TRACE(when);
        ASSERT_TRUE(killed.killed) << "the moment never came" << killed.Story();
        // A request the game sent just before it died may still be on its way through the
        // server: the store is read once it is in.
        ASSERT_TRUE(server.WaitQuiet()) << "the server stayed busy " << when;
        ExpectEveryFileReads("right " + when, true);
        const bool paid = !Pending().empty() || killed.Traced("purchase.step", {{"step", "consumed"}});
        const json head = User().value("head_stage", json());
        // Each stage the bot saw finished had its finish answered by the server.
        for (const json& finish : killed.Finishes()) {
            if (!finish.value("success", false)) continue;
            const std::vector<json> rows =
                Query(store(), "SELECT star FROM stages WHERE stage_key = 's" +
                                   std::to_string(finish["stage"].get<int>()) + "'");
            ASSERT_EQ(rows.size(), 1u) << finish.dump();
            EXPECT_GE(rows[0]["star"], finish["stars"]) << finish.dump();
        }

        const GameRun again = PlayOn();
        lastStartMillis = again.millis;
        ASSERT_TRUE(OnlyTheQuestionLeft(again)) << again.Story();
        const std::vector<json> finishes = again.Finishes();
        ASSERT_FALSE(finishes.empty()) << again.out << again.Story();
        if (head.is_number() && head.get<int>() >= 101) {
            EXPECT_EQ(finishes[0]["stage"], head)
                << "the start went on at the stage the server holds as the next";
        }
        EXPECT_EQ(again.err.find(" is damaged"), std::string::npos) << again.err;
        EXPECT_EQ(again.err.find("cannot be read"), std::string::npos) << again.err;
        ExpectEveryFileReads("after the start " + when);

        const std::vector<json> players = Query(store(), "SELECT DISTINCT user_id FROM stages");
        ASSERT_EQ(players.size(), 1u) << "the progress stays with one player";
        const json credentials =
            json::parse(ReadText(device() / "credentials/credentials.json"), nullptr, false);
        ASSERT_TRUE(credentials.is_object());
        EXPECT_EQ(credentials.value("GuestUserID", ""), players[0]["user_id"]);

        const int orders = Orders();
        if (paid) {
            EXPECT_EQ(orders, ordersBefore + 1) << "the purchase the store held was settled once";
        } else {
            EXPECT_TRUE(orders == ordersBefore || orders == ordersBefore + 1) << orders;
        }
        EXPECT_TRUE(Pending().empty()) << ReadText(device() / "purchases.json");
        EXPECT_EQ(User()["ruby"], kRubiesOfTheSecondPack * orders) << "each order paid once";
    }

    // The client, after a login on the device, and the server's store agree.
    void ExpectTheClientAgreesWithTheStore() {
        const json state = ClientState();
        const json user = User();
        const json& player = state["PlayerData"];
        EXPECT_EQ(player["userId"], user["user_id"]);
        EXPECT_EQ(player["headStage"], user["head_stage"]);
        EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
        EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);
        const json& progress = state["StageProcessData"]["_stageProcessDic"];
        for (const json& row : Query(store(), "SELECT * FROM stages")) {
            const std::string number = row["stage_key"].get<std::string>().substr(1);  // "s101"
            ASSERT_TRUE(progress.contains(number)) << number << " " << progress.dump();
            EXPECT_EQ(progress[number]["star"], row["star"]) << number;
            EXPECT_EQ(progress[number]["score"], row["score"]) << number;
        }
    }

    // Runs a road step killed at the moment, then starts the game again and checks it.
    // A run that ended before its random time (the machine was quicker than the last run) is
    // run again with a time inside the run it just made (half the time, at most three quarters of
    // how long that run took). A run that ended on its own between its moment's event and the
    // kill (the event is among its last, and a loaded machine let the game finish before this
    // process read it) is run again as it was: the clocked road reaches the same event again.
    void KillAndStartAgain(Moment moment, const std::function<GameRun(const Moment*)>& step) {
        int ordersBefore = Orders();
        GameRun killed = step(&moment);
        for (int retry = 0; retry < 4 && !killed.killed && !killed.timedOut &&
                            (moment.afterMs > 10 || !killed.killedAt.empty());
             ++retry) {
            if (moment.afterMs > 10)
                moment.afterMs = std::max(10, std::min(moment.afterMs / 2, killed.millis * 3 / 4));
            ordersBefore = Orders();
            killed = step(&moment);
        }
        StartAgainAfter(moment, killed, ordersBefore);
        ++kills;
    }

    // Clocked runs (the server's and the game's --clock): every frame waits for its replies, so the
    // road reaches each moment the same way however slowly a loaded machine answers.
    const std::int64_t clockStart = testsupport::ClockStartToday();
    testsupport::DevServerProcess server{
        GAME_CONTENT_DIR, {"--events", GAME_EVENTS_FILE, "--clock", std::to_string(clockStart)}};
    testsupport::TempFolder scratch{"killroad"};
    int runs = 0;
    int kills = 0;
    int lastStartMillis = 500;  // how long the last start after a kill ran
};

// Whether an event is the named one with all of the fields.
std::function<bool(const json&)> Event(const std::string& name, json fields = json::object()) {
    return [name, fields](const json& event) {
        if (event.value("ev", "") != name) return false;
        for (const auto& [key, value] : fields.items())
            if (!event.contains(key) || event[key] != value) return false;
        return true;
    };
}

// The n-th event of that name and fields.
std::function<bool(const json&)> NthEvent(int n, const std::string& name, json fields = json::object()) {
    auto match = Event(name, std::move(fields));
    auto seen = std::make_shared<int>(0);
    return [match, seen, n](const json& event) { return match(event) && ++*seen == n; };
}

// The first starts, stages and saves: killed while the start-up's bundles and the patch files
// download, while a stage plays and right as files are written.
TEST_F(KillRoadTest, KilledWhileDownloadingPlayingAndSavingItStartsAgainWithNothingLost) {
    std::mt19937 random(20261228);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    // The first start, killed while a start-up bundle downloads (the server holds it back a
    // while); the next start is killed as the patch files download, the one after must finish.
    ASSERT_TRUE(server.SetContentFault("Android/sprite/common_a", "delay", 0, 400));
    const Moment bundles{"while the start-up's bundles download",
                         Event("content.bundle", {{"name", "sprite/common_a"}, {"state", "downloading"}})};
    const GameRun first =
        Start({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "1"}, &bundles);
    StartAgainAfter(bundles, first, 0);
    ++kills;
    KillAndStartAgain({"while the patch files download", Event("content.patchList", {{"ok", true}})},
                      [&](const Moment* m) { return PlayOn(m); });

    for (int i = 0; i < 4; ++i) {
        const int taps = pick(1, 3);
        KillAndStartAgain(
            {"while a stage plays, after tap " + std::to_string(taps), NthEvent(taps, "stage.tap")},
            [&](const Moment* m) { return PlayOn(m); });
    }
    for (int i = 0; i < 4; ++i) {
        Moment save{"right as a file is written"};
        save.onTemporary = pick(1, 2);
        if (i % 2 == 0) save.temporaryOf = "datafiles";
        KillAndStartAgain(save, [&](const Moment* m) { return PlayOn(m); });
    }
    ExpectTheClientAgreesWithTheStore();
    EXPECT_EQ(kills, 10);
}

// Purchases and random times: killed while the server settles a payment, as the store stand-in
// records one, just after the store consumed one, and at seeded random times of the road.
TEST_F(KillRoadTest, KilledDuringPurchasesAndAtRandomTimesNoConfirmedPurchaseIsLost) {
    std::mt19937 random(1228);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const GameRun first =
        Start({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "1"});
    ASSERT_EQ(first.code, 0) << first.Story();
    int buyMillis = 0;  // how far the killed purchases ran
    const auto buy = [&](const Moment* m) {
        GameRun run = Buy(m);
        buyMillis = std::max(buyMillis, run.millis);
        return run;
    };

    // Between the payment request and its reply: the server takes a while (well inside the
    // client's time-out), then settles it while the client is gone (twice); and once with no
    // hold-up, wherever the kill lands.
    for (const int delay : {100, 100, 0}) {
        if (delay > 0) {
            ASSERT_TRUE(server.SetFault("ToS_PAYMENT", "delay", "", delay));
        }
        KillAndStartAgain(
            {"between the payment request and its reply", Event("net.request", {{"cmd", "ToS_PAYMENT"}})},
            buy);
    }
    Moment record{"as the store records the purchase"};
    record.onTemporary = 1;
    record.temporaryOf = "purchases.json";
    KillAndStartAgain(record, buy);
    for (int i = 0; i < 2; ++i)
        KillAndStartAgain(
            {"just after the store consumed the purchase", Event("purchase.step", {{"step", "consumed"}})},
            buy);
    ExpectTheClientAgreesWithTheStore();

    // Random times within how long such a run takes here: a purchase from the lobby, a start.
    for (int i = 0; i < 4; ++i) {
        Moment time{"at a random time"};
        time.afterMs = pick(10, std::max(20, (i % 2 == 0 ? buyMillis : lastStartMillis) * 9 / 10));
        time.what += " (" + std::to_string(time.afterMs) + " ms)";
        if (i % 2 == 0) {
            KillAndStartAgain(time, buy);
        } else {
            KillAndStartAgain(time, [&](const Moment* m) { return PlayOn(m); });
        }
    }
    ExpectTheClientAgreesWithTheStore();
    EXPECT_EQ(kills, 10);
}

// A payment the server takes a second and a half to settle, bought from the lobby: the headless
// run keeps to the wall clock while it waits, so the reply comes inside the request's time-out.
TEST_F(KillRoadTest, APaymentTheServerIsSlowToSettleIsWaitedForAndBoughtOnce) {
    const GameRun login = Start({"--login"});
    ASSERT_EQ(login.code, 0) << login.Story();
    ASSERT_TRUE(server.SetFault("ToS_PAYMENT", "delay", "", 1500));
    const GameRun run = Buy(nullptr);
    ASSERT_EQ(run.code, 0) << run.Story();
    EXPECT_TRUE(run.Traced("net.reply", {{"cmd", "ToS_PAYMENT"}})) << run.Story();
    EXPECT_FALSE(run.Traced("net.fail", {})) << run.Story();
    EXPECT_TRUE(run.Traced("ui.popup", {{"title", "Purchase complete"}})) << run.Story();
    EXPECT_EQ(Orders(), 1);
    EXPECT_TRUE(Pending().empty());
}

// On the road the bot loses a head stage while the lady-bug crown is up (a kill costs the streak
// nothing on the server): declining the continue then asks whether to give the crown up, and the
// bot says yes, where it used to wait on the question until its no-progress limit.
TEST_F(KillRoadTest, TheBotGivesTheCrownUpWhenItDeclinesAContinueOnTheCrownedStage) {
    const GameRun login = Start({"--login"});
    ASSERT_EQ(login.code, 0) << login.Story();
    json cleared = json::object();
    for (int stage = 101; stage <= 114; ++stage)
        cleared[std::to_string(stage)] = 3;
    EXPECT_FALSE(server.SetPlayer({{"crown", 4}}));
    ASSERT_TRUE(server.SetPlayer({{"stages", cleared}, {"crown", 1}}));

    // Stage 115, the head stage, is too hard for the bot; with no rubies for the continue the shop
    // it opens is closed and the offer declined.
    const GameRun run = Start({"--test-stage", "115", "--login", "--autoplay", "--autoplay-tries", "1"});
    ASSERT_EQ(run.code, 0) << run.out << run.Story();
    EXPECT_TRUE(run.Traced("ui.show", {{"view", "IngameLadybugExitPopup"}})) << run.Story();
    EXPECT_TRUE(run.Traced("autoplay.answer", {{"view", 55}, {"press", "OnClickOK"}})) << run.Story();
    EXPECT_TRUE(run.Traced("net.request", {{"cmd", "ToS_FINISH_GAME"}})) << run.Story();
    const std::vector<json> crowns = Query(store(), "SELECT level FROM crowns");
    ASSERT_EQ(crowns.size(), 1u);
    EXPECT_EQ(crowns[0]["level"], 0) << "the lost head stage took the crown back";
}

// Preferences are written at the end of the frame that changed them, not only at the quit or
// the terms: the consent recorded at its popup survives a kill while the terms wait, and the next
// start asks only for the terms.
TEST_F(KillRoadTest, AConsentGivenBeforeAKillIsNotAskedAgain) {
    const Moment terms{"while the terms wait", Event("ui.show", {{"view", "AgreePopup"}})};
    const GameRun killed = Start({"--press", "btnAccept"}, &terms);
    ASSERT_TRUE(killed.killed) << "the terms never showed" << killed.Story();
    const json prefs = json::parse(ReadText(device() / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << "no preferences were written before the kill";
    EXPECT_EQ(prefs.value("SStorageAgree", 0), 1);
    EXPECT_FALSE(prefs.contains("AllAgreement")) << "the terms were not answered";

    const GameRun again = Start({"--press", "btnAgree;btnPlay"});
    EXPECT_EQ(again.code, 0) << again.Story();
    EXPECT_FALSE(again.Traced("ui.show", {{"view", "UseConsentFormPopup"}})) << again.Story();
    EXPECT_TRUE(again.Traced("ui.show", {{"view", "AgreePopup"}})) << again.Story();
}

}  // namespace
