/*
 * Runs the game headless against a local development server and checks what the popups and the
 * lobby's shop did. The fixtures build on each other: the first writes pictures and starts the
 * server, the next registers a guest and sets up the account, the last drives the lobby. A test
 * puts config and player in place, runs the game with a list of presses, then judges the exit
 * code, the dumped widgets and state, and the trace events. The server must be started before a
 * run, since RunPopup dereferences it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/PictureCodec.h"
#include "engine/ui/RuntimePictures.h"
#include "social/PhotoDownManager.h"
#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A picture of 320 x 240 as PNG.
std::string PngBytes() {
    engine::ui::Picture picture;
    picture.width = 320;
    picture.height = 240;
    // Four bytes a pixel: 320 * 240 * 4 = 307200 bytes, all 0x80. What the picture shows does not
    // matter, only that it decodes.
    picture.rgba.assign(static_cast<size_t>(picture.width * picture.height * 4), 0x80);
    return engine::render::EncodePng(picture).value_or(std::string());
}

// `game --headless --popup NAME` against the development server: pictures from its content
// folder, the player's state from a login.
class PopupServerRunTest : public GameRunTest {
protected:
    PopupServerRunTest() : GameRunTest("popup-server-run") {}

    void SetUp() override {
        GameRunTest::SetUp();
        fs::create_directories(dir / "content");
        std::ofstream(dir / "content" / "notice.png", std::ios::binary) << PngBytes();
        // The name says PNG but the bytes are HTML, so a check of the file name alone would let it
        // through.
        std::ofstream(dir / "content" / "page.png") << "<html>not a picture</html>";
        // A valid PNG followed by kMaxPictureBytes of filler. The file exceeds the limit by the
        // length of the picture, so its size is the reason to refuse it, not a broken header.
        std::ofstream(dir / "content" / "huge.png", std::ios::binary)
            << PngBytes() << std::string(PhotoDownManager::kMaxPictureBytes, 'x');
    }
    // The config file has to be complete before the process gets its path; the temporary stream
    // closes at the end of its own statement, which ensures that. The fixture owns the server
    // object, so it lasts for all runs of a test.
    void StartServer(const Json& config = Json::object()) {
        std::ofstream(dir / "config.json") << config.dump();
        server = std::make_unique<testsupport::DevServerProcess>(
            dir / "content", std::vector<std::string>{"--events", (dir / "config.json").string()});
    }
    // Writes one fixed file, so a second call replaces the data of the first. That works because
    // each run has ended before the next data is written.
    fs::path WriteData(const Json& data) {
        const fs::path file = dir / "data.json";
        std::ofstream(file) << data.dump();
        return file;
    }
    // Clocked: the run's frames wait for the picture's download, however loaded the machine is.
    Result RunPopup(std::vector<std::string> args) { return RunAgainst(*server, std::move(args)); }
    // The dumped widget at a path (null when it is not shown).
    static Json WidgetAt(const std::string& out, const std::string& path) {
        // The dump is an array whose closing bracket starts a line; find plus 2 keeps the text
        // through that bracket and cuts off whatever follows, such as the state. Without such a
        // bracket find gives npos, npos + 2 wraps to 1, and the single character left does not
        // parse to an array, so the result is null.
        const Json widgets = Json::parse(out.substr(0, out.find("\n]") + 2), nullptr, false);
        if (widgets.is_array())
            for (const Json& widget : widgets)
                if (widget.value("path", "") == path) return widget;
        return nullptr;
    }
    static Json StateOf(const std::string& out) {
        return Json::parse(out.substr(std::min(out.size(), out.find('{'))), nullptr, false);
    }

    std::unique_ptr<testsupport::DevServerProcess> server;
};

TEST_F(PopupServerRunTest, TheImagePopupShowsAPictureFromTheServersContentOnly) {
    StartServer();
    struct Case {
        std::string file;
        bool shown;
    };
    const Case cases[] = {
        {"notice.png", true}, {"page.png", false}, {"huge.png", false}, {"missing.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string url = server->baseUrl() + "/content/" + c.file;
        const Result run =
            RunPopup({"--popup", "IMG", "--popup-data",
                      WriteData({{"url", url}, {"buttonType", "Detail"}}).string(), "--dump-ui"});
        // A refused picture is not a failed run: the popup still opens, with its loading picture,
        // and the exit code stays 0.
        ASSERT_EQ(run.code, 0) << run.err;
        const Json picture = WidgetAt(run.out, "UI Root/Camera/ImagePopup/photoDownloader");
        const Json loading = WidgetAt(run.out, "UI Root/Camera/ImagePopup/textureLoading");
        if (c.shown) {
            ASSERT_TRUE(picture.is_object()) << run.out;
            EXPECT_EQ(picture.value("texture", ""), url);
            EXPECT_TRUE(loading.is_null()) << "the loading picture is hidden once the picture is there";
        } else {
            EXPECT_TRUE(picture.is_null());
            EXPECT_TRUE(loading.is_object()) << "the loading picture stays";
        }
    }

    // Plain http is never fetched, whatever it names.
    const std::string http = "http://127.0.0.1:1/content/notice.png";
    const Result plain =
        RunPopup({"--popup", "IMG", "--popup-data",
                  WriteData({{"url", http}, {"buttonType", "Close"}}).string(), "--dump-ui"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_TRUE(WidgetAt(plain.out, "UI Root/Camera/ImagePopup/photoDownloader").is_null());
    EXPECT_TRUE(WidgetAt(plain.out, "UI Root/Camera/ImagePopup/btnDetail").is_null())
        << "\"Close\": no action";
}

TEST_F(PopupServerRunTest, TheDetailButtonReportsOkAndRunsTheRecordsAction) {
    StartServer();
    const std::string url = server->baseUrl() + "/content/notice.png";
    const Result run = RunPopup({"--popup", "IMG", "--popup-data",
                                 WriteData({{"url", url},
                                            {"buttonType", "Detail"},
                                            {"actionType", "Web"},
                                            {"actionData", "https://example.com/notice"}})
                                     .string(),
                                 "--press", "ImagePopup/btnDetail", "--dump-ui"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto results = Trace("ui.popup.result");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].value("type", ""), "IMG");
    EXPECT_EQ(results[0].value("result", ""), "OK");
    const auto shown = Trace("ui.show");
    // The first entry is the image popup itself, so the view opened by the action is the second.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].value("view", ""), "WebViewPopup") << "the action opens the address in the web popup";
}

// A guest registered on the server, then set up through its test control.
class PopupLoginRunTest : public PopupServerRunTest {
protected:
    // The login comes first because it makes the guest on the server; SetPlayer then changes that
    // account, and the next logged-in run works with the new values. ASSERT macros return from the
    // function they stand in, so this one has to be void.
    void Register(const Json& player, const Json& config = Json::object()) {
        StartServer(config);
        const Result login = RunPopup({"--login"});
        ASSERT_EQ(login.code, 0) << login.err;
        ASSERT_TRUE(server->SetPlayer(player));
    }
    Result RunLoggedIn(const std::string& popup, const Json& data, const std::string& presses) {
        std::vector<std::string> args = {"--login", "--popup", popup, "--dump-state", "--dump-ui"};
        // Null data and empty presses leave their options out; HeartPopup, for one, is opened
        // without a record.
        if (!data.is_null()) args.insert(args.end(), {"--popup-data", WriteData(data).string()});
        if (!presses.empty()) args.insert(args.end(), {"--press", presses});
        return RunPopup(std::move(args));
    }
    static Json Wallet(const Json& state) { return state.value("LocalData", Json::object()); }
};

TEST_F(PopupLoginRunTest, PlayWithAHeldForkTakesALifeAndTheForkOnTheServer) {
    Json stages = Json::object();
    // Stages 101 to 107 get an entry so that 108, the one played here, is the next in line.
    for (int stage = 101; stage <= 107; ++stage)
        stages[std::to_string(stage)] = 3;
    Register({{"items", {{"S_02_RANDOM_FORK", 2}}}, {"stages", stages}});
    // The order of the presses matters: the fork has to be switched on before play collects the
    // start items.
    const Result run =
        RunLoggedIn("StartPopup", {{"mode", "start"}, {"stage", 108}},
                    "StartPopup/front/start/startItem/startItem_01/enable;StartPopup/front/start/btnPlay");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto requests = Trace("net.request");
    bool played = false;
    for (const Json& request : requests)
        played = played || request.value("cmd", "") == "ToS_PLAY_GAME";
    EXPECT_TRUE(played);
    const auto play = Trace("startPopup.play");
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0]["stage"], 108);
    EXPECT_EQ(play[0]["startItems"], Json::array({"S_02_RANDOM_FORK"}));
    EXPECT_EQ(play[0]["crownLevel"], 0);
    EXPECT_EQ(play[0]["failCount"], 0);
    EXPECT_EQ(play[0]["editSubStageIndex"], -1);
    EXPECT_EQ(play[0]["editorFailCount"], -1);
    // One of the two forks was used, so 2 - 1 = 1 is left. The lives stand at 4, one below the 5
    // that a full refill gives.
    EXPECT_NE(run.out.find("\"lifeCount\": 4"), std::string::npos) << run.out.substr(run.out.find('{'));
    EXPECT_NE(run.out.find("\"S_02_RANDOM_FORK\": 1"), std::string::npos);
}

TEST_F(PopupLoginRunTest, TheRefillAtZeroLivesSpendsTheServersPriceAndFillsTheLives) {
    // The nine free rubies are the exact price: the refill leaves 0 of them, and with ruby at 0
    // there is nothing else to pay from.
    Register({{"life", 0}, {"free_ruby", 9}, {"ruby", 0}});
    const Result run = RunLoggedIn("HeartPopup", nullptr, "HeartPopup/content/btnFullLives");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string state = run.out.substr(run.out.find('{'));
    EXPECT_NE(state.find("\"lifeCount\": 5"), std::string::npos) << state;
    EXPECT_NE(state.find("\"rubyFreeAmount\": 0"), std::string::npos);
    const auto shown = Trace("ui.popup");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().value("type", ""), "CLIENT_REV_ITEM");
    // The texts of "1103" and "409" in the packaged English texts.
    EXPECT_EQ(shown.back().value("title", ""), "Reward");
    EXPECT_EQ(shown.back().value("text", ""), "Your hearts are full again!");
    // Cut the same way as in WidgetAt. The cells below ItemGrid are matched by a part of their
    // path, so the test does not depend on a cell's own name.
    const Json widgets = Json::parse(run.out.substr(0, run.out.find("\n]") + 2), nullptr, false);
    ASSERT_TRUE(widgets.is_array());
    bool five = false;
    for (const Json& widget : widgets)
        five = five ||
               (widget.value("path", "").find("RewardPopup/GridEffectPanel/ItemGrid/") != std::string::npos &&
                widget.value("text", "") == "x5");
    EXPECT_TRUE(five) << "the full refill's cell shows x5";
}

TEST_F(PopupLoginRunTest, AWatchedHeartAdGivesALifeOnTheServer) {
    const Json ads = {
        {"events",
         {{{"event_code", "AD_CONFIG"}, {"add_info", {{"LIFE_AD_USE", "1"}, {"LIFE_COUNT", "5"}}}}}}};
    Register({{"life", 0}}, ads);
    // The desktop ad closes by a click on its screen.
    const Result run =
        RunLoggedIn("HeartPopup", nullptr, "HeartPopup/content/btnAd;DesktopAdScreen/imgSheet");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string state = run.out.substr(run.out.find('{'));
    // The life count went from 0 to 1, and the ToC_END_AD reply looked for below shows that the
    // server took part in it.
    EXPECT_NE(state.find("\"lifeCount\": 1"), std::string::npos) << state;
    std::vector<std::string> replies;
    for (const Json& reply : Trace("net.reply"))
        replies.push_back(reply.value("reply", ""));
    EXPECT_NE(std::find(replies.begin(), replies.end(), "ToC_END_AD"), replies.end());
    const auto shown = Trace("ui.popup");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().value("type", ""), "CLIENT_REV_ITEM");
    EXPECT_EQ(shown.back().value("title", ""), "Reward") << "the text of \"6504\"";
}

}  // namespace

namespace {

// The lobby's shop roads against the development server.
class LobbyShopRunTest : public PopupLoginRunTest {
protected:
    // Logs in and starts in the lobby scene instead of a popup. The presses are one string of
    // widget paths, parted by semicolons and worked off in order.
    Result RunLobby(const std::string& presses) {
        return RunPopup({"--login", "--scene", "Lobby", "--frames", "900", "--press", presses});
    }
};

TEST_F(LobbyShopRunTest, APaidPackageClosesTheShopNamesItselfAndReopensTheShopInTheLobby) {
    // The period spans 2020 to 2099 so that the package is on offer whatever day the test runs.
    // The name is a text key: "1106" appears as "Treasure chest" in the reward text below. The
    // price is a payment, so the player's 0 rubies do not stand in the way.
    const Json package = {{"pcode", "package_starter"},
                          {"name", "1106"},
                          {"order", 1},
                          {"available", "1"},
                          {"period", "2020-01-01 00:00:00~2099-12-31 23:59:59"},
                          {"price", "2.99"},
                          {"price_type", "PAYMENT"},
                          {"rewards", {{"RUBY", 30}}},
                          {"ad_mark", ""},
                          {"addinfo", ""},
                          {"evt_cbx", "0"}};
    Register({{"ruby", 0}}, {{"pkg_price_data", {{"PACKAGE01", package}}}});
    const Result run = RunLobby(
        "menuIcons/heartAndRuby/ruby/btnRubyPlus;RubyShopPopup/scrollView/Table/0/object/btnBuy;CommonPopup/"
        "btnOk");
    ASSERT_EQ(run.code, 0) << run.err;
    // The shop's views and popups in order ("+view" shown, "-view" hidden, "title|text").
    std::vector<std::string> steps;
    // The trace file is read line by line here because the order across different events counts,
    // while Trace gives the events of one name.
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        // A line that does not parse gives a discarded value instead of an exception; its event
        // name becomes empty and no branch below takes it.
        const Json event = Json::parse(line, nullptr, false);
        const std::string ev = event.is_object() ? event.value("ev", "") : "";
        // LobbyScene is the ground the test stands on; leaving it out keeps the list to what the
        // purchase opened and closed.
        if ((ev == "ui.show" || ev == "ui.hide") && event.value("view", "") != "LobbyScene")
            steps.push_back((ev == "ui.show" ? "+" : "-") + event.value("view", ""));
        if (ev == "ui.popup") steps.push_back(event.value("title", "") + "|" + event.value("text", ""));
    }
    // "1103" and "517" with the package's name, in the packaged English texts.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"+RubyShopPopup", "-RubyShopPopup", "Reward|Treasure chest is yours!",
                                        "+CommonPopup", "-CommonPopup", "+RubyShopPopup"}));
}

// A ruby package bought in the lobby: "522" asks, its OK buys on the server, the lobby steps back
// (the map's picture, the HUD away, the backdrop) for the reward box, whose receipt reopens the
// shop.
TEST_F(LobbyShopRunTest, ARubyPackageDimsTheLobbyForItsBoxAndTheShopComesBack) {
    const Json package = {{"pcode", ""},
                          {"name", "1106"},
                          {"order", 1},
                          {"available", "1"},
                          {"period", "2020-01-01 00:00:00~2099-12-31 23:59:59"},
                          {"price", "50"},
                          {"price_type", "RUBY"},
                          {"rewards", {{"B_05_SHUFFLE", 3}}},
                          {"ad_mark", ""},
                          {"addinfo", ""},
                          {"evt_cbx", "0"}};
    // The player holds exactly the price, 50 rubies for 50, so the purchase is just covered.
    Register({{"ruby", 50}, {"free_ruby", 0}}, {{"pkg_price_data", {{"PACKAGE02", package}}}});
    const Result run = RunLobby(
        "menuIcons/heartAndRuby/ruby/btnRubyPlus;RubyShopPopup/scrollView/Table/0/object/btnBuy;CommonPopup/"
        "btnOk;RewardBoxEventPopup/btnReceiveStep2");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> steps;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        const Json event = Json::parse(line, nullptr, false);
        const std::string ev = event.is_object() ? event.value("ev", "") : "";
        if ((ev == "ui.show" || ev == "ui.hide") && event.value("view", "") != "LobbyScene")
            steps.push_back((ev == "ui.show" ? "+" : "-") + event.value("view", ""));
        if (ev == "ui.popup") steps.push_back(event.value("text", ""));
        if (ev == "net.request" && event.value("cmd", "") == "ToS_BUY_ITEM") steps.push_back("ToS_BUY_ITEM");
        if (ev == "map.capture")
            steps.push_back(event.value("bus", false) ? "picture with the bus" : "picture");
        if (ev == "shop.bought") steps.push_back("bought " + event.value("key", ""));
    }
    // The question comes before the request, so the buying waits for the OK. The picture is taken
    // before the purchase is reported and before the shop goes, and the shop returns only once the
    // reward box is hidden.
    EXPECT_EQ(steps, (std::vector<std::string>{"+RubyShopPopup", "Buy it with rubies?", "+CommonPopup",
                                               "-CommonPopup", "ToS_BUY_ITEM", "picture with the bus",
                                               "bought PACKAGE02", "-RubyShopPopup", "+RewardBoxEventPopup",
                                               "-RewardBoxEventPopup", "+RubyShopPopup"}));
}

TEST_F(LobbyShopRunTest, AWatchedLobbyAdFliesItsFiveRubiesIn) {
    Register(
        {{"ruby", 0}},
        {{"events",
          {{{"event_code", "AD_CONFIG"},
            {"add_info", {{"LOBBY_AD_USE", "1"}, {"LOBBY_COUNT", "3"}, {"LOBBY_AD_REWARD1", "RUBY:5"}}}}}}});
    const Result run = RunLobby(
        "eventPos/eventIcons/btnAD;LobbyADpopup/adShowInfo_1/btnADShow;DesktopAdScreen/imgSheet;RewardPopup/"
        "btnOk");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto flights = Trace("lobby.coins");
    ASSERT_EQ(flights.size(), 1u);
    // "RUBY:5" is split into five coins of one ruby: 1 + 1 + 1 + 1 + 1 = 5. Each coin then leaves
    // one lobby.coin event, and the last one's landed value has reached the full 5.
    EXPECT_EQ(flights[0]["shares"], Json::array({1, 1, 1, 1, 1}));
    const auto landed = Trace("lobby.coin");
    ASSERT_EQ(landed.size(), 5u);
    EXPECT_EQ(landed.back().value("landed", 0), 5);
}

}  // namespace
