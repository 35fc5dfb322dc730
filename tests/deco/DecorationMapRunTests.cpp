#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/deco/DecorationRunSupport.h"

namespace {

using deco_run::DecorationRunTest;
using deco_run::kLayer0;
using deco_run::kLayer1;
using deco_run::ScreenPoint;
using nlohmann::json;

// The clouds cross between the screen's edges plus their margins at the width-scaled speeds, the
// lower three keep their height on a tall screen and rise 70 units instead; the shop waits below
// the screen and its button backgrounds stand 126 units in from its sides.
TEST_F(DecorationRunTest, TheMapAndItsShopLayOutForTheScreen) {
    const struct {
        const char* screen;
        float edge;            // the upper clouds' right edge
        float secondCrossing;  // seconds of cloud 0's crossings after the first
        float cloud4Y;
        float cloud0Y;
        float shopY;
        float equipBgX;
    } screens[] = {
        {"720x1136", 560.0f, 19.91f, -300.0f, 470.0f, -795.2f, 234.0f},
        {"640x1280", 520.0f, 20.8f, -230.0f, 470.0f * 1280.0f / 1136.0f, -896.0f, 194.0f},
    };
    for (const auto& test : screens) {
        SCOPED_TRACE(test.screen);
        std::filesystem::remove_all(data);
        // A new player: the press asks the server, and the tutorial's first page shows over the map.
        const Outcome run = Run({"--screen", test.screen, "--touches",
                                 "press btnDecoration;press DecorationTutorialPopup/btnClick", "--dump-ui"});
        ASSERT_EQ(run.code, 0) << run.err << run.Tail();
        const std::vector<json> clouds = run.What("deco.map", "clouds");
        ASSERT_EQ(clouds.size(), 1u);
        const json& laid = clouds[0]["clouds"];
        ASSERT_EQ(laid.size(), 7u);
        const json& second = laid[0]["crossings"][1];
        EXPECT_EQ(second["group"], 1);
        EXPECT_FLOAT_EQ(second["from"].get<float>(), test.edge);
        EXPECT_FLOAT_EQ(second["to"].get<float>(), -test.edge);
        EXPECT_NEAR(second["seconds"].get<float>(), test.secondCrossing, 0.005f);
        EXPECT_FLOAT_EQ(laid[0]["crossings"][0]["from"].get<float>(), laid[0]["x"].get<float>())
            << "the first crossing starts where the cloud is laid out";
        EXPECT_NEAR(laid[0]["y"].get<float>(), test.cloud0Y, 0.01f);
        for (int lower = 4; lower <= 6; ++lower)
            EXPECT_FLOAT_EQ(laid[lower]["crossings"][1]["from"].get<float>(), test.edge - 150.0f)
                << "the lower clouds' margin is 50";
        EXPECT_FLOAT_EQ(laid[4]["y"].get<float>(), test.cloud4Y);

        const std::optional<json> shop = run.Widget("DecorationMapScene/Shop/bg");
        const std::optional<json> equipBg = run.Widget("DecorationMapScene/Shop/equipbg");
        const std::optional<json> closeBg = run.Widget("DecorationMapScene/Shop/closebg");
        ASSERT_TRUE(shop && equipBg && closeBg) << run.out.substr(0, 400);
        EXPECT_NEAR((*shop)["position"][1].get<float>(), test.shopY, 0.01f) << "hidden below the screen";
        EXPECT_FLOAT_EQ((*equipBg)["position"][0].get<float>(), test.equipBgX);
        EXPECT_FLOAT_EQ((*closeBg)["position"][0].get<float>(), -test.equipBgX);
    }
}

// A press held 0.16 s starts the loading animation 0.2 above the point, and only its end opens
// the layer's shop; a release 10 pixels away opens nothing, 9 pixels away is a tap, and the
// fifth short tap in a row shows the hint once. (The map's runs touch it once its lobby button
// shows and no request is in flight, never after a count of frames.)
TEST_F(DecorationRunTest, AHeldPressOpensTheLayersShopAndShortMovedOrEarlyReleasesDoNot) {
    RegisterPlayer();
    const std::string at = ScreenPoint(kLayer0[0], kLayer0[1]);
    const int x = std::stoi(at);
    const int y = std::stoi(at.substr(at.find(',') + 1));
    const std::string ten = at + "," + std::to_string(x + 10) + "," + std::to_string(y);
    const std::string nine = at + "," + std::to_string(x + 9) + "," + std::to_string(y);
    std::string touches = "press btnDecoration;shown DecorationMapScene/btnGoToLobby;idle;hold " + at +
                          ",8;wait 40;drag " + ten + ",3;wait 5;drag " + nine + ",3;wait 5";
    for (int tap = 0; tap < 4; ++tap)
        touches += ";tap " + at + ";wait 5";
    touches += ";hold " + at + ",40;wait 30";
    const Outcome run = Run({"--touches", touches});
    ASSERT_EQ(run.code, 0) << run.err << run.Tail();

    std::vector<std::string> steps;
    for (const std::string& what : run.Whats("deco.touch"))
        if (what != "touchAni") steps.push_back(what);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"press", "loading", "stop",  "press",   "moved", "press", "tap",
                                        "press", "tap",     "press", "tap",     "press", "tap",   "press",
                                        "tap",   "hint",    "press", "loading", "hold",  "stop"}));
    const std::vector<json> loading = run.What("deco.touch", "loading");
    ASSERT_EQ(loading.size(), 2u);
    const float k = 640.0f / 720.0f;
    EXPECT_NEAR(loading[0]["x"].get<float>(), (static_cast<float>(x) - 360.0f) * k, 0.01f);
    EXPECT_NEAR(loading[0]["y"].get<float>(), (static_cast<float>(y) - 640.0f) * k + 0.2f, 0.01f);
    EXPECT_EQ(loading[0]["f"].get<int>() - run.What("deco.touch", "press")[0]["f"].get<int>(), 9)
        << "0.16 s after the press";
    EXPECT_EQ(run.What("deco.touch", "moved")[0]["pixels"], 10.0);
    const std::vector<json> hints = run.What("deco.touch", "hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["text"], "6817");
    EXPECT_EQ(hints[0]["seconds"], 4.0);
    EXPECT_EQ(run.Events("ui.slider").size(), 1u);

    // Only the hold that lasted through "start" (0.5 s) opened a shop: layer 0's.
    const std::vector<json> opened = run.What("deco.shop", "open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["layer"], 0);
    EXPECT_EQ(opened[0]["f"].get<int>() - loading[1]["f"].get<int>(), 25);
}

// A new player's first press asks the server (init 0) and plays the tutorial: pages a tap goes
// on from, layer 0 and then layer 1 the only layers taken, each equip local and 0.5 s before the
// next page; nothing is equipped on the server, and the next login plays no tutorial.
// (The equip button takes a press only once the hand points at it, 0.8 s after the shop is up.)
TEST_F(DecorationRunTest, TheTutorialWalksTwoLocalEquipsAndIsNotPlayedAgain) {
    const std::string layer0 = ScreenPoint(kLayer0[0], kLayer0[1]);
    const std::string layer1 = ScreenPoint(kLayer1[0], kLayer1[1]);
    const std::string touches =
        "press btnDecoration;press DecorationTutorialPopup/btnClick;wait 60;hold " + layer1 + ",40;hold " +
        layer0 +
        ",40;wait 60;press DecorationMapScene/Shop/btnEquip;press DecorationTutorialPopup/btnClick;wait "
        "60;hold " +
        layer0 + ",40;hold " + layer1 +
        ",40;wait 60;press DecorationMapScene/Shop/btnEquip;press DecorationTutorialPopup/btnClick;press "
        "DecorationTutorialPopup/btnClick;wait 30";
    const Outcome run = Run({"--touches", touches});
    ASSERT_EQ(run.code, 0) << run.err << run.Tail();
    const std::vector<json> asked = run.What("deco.tutorial", "request");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["init"], 0);
    ASSERT_EQ(run.What("deco.tutorial", "reply").size(), 1u);
    EXPECT_EQ(run.What("deco.tutorial", "reply")[0]["play"], true);

    std::vector<std::string> texts;
    std::vector<json> steps;
    for (const json& line : run.Events("deco.tutorial"))
        if (line.contains("text")) {
            steps.push_back(line);
            texts.push_back(line["text"]);
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"6811", "6812", "", "6813", "6814", "", "6815", "6816"}));
    const std::vector<json> opened = run.Events("view.open");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0]["view"], 67);
    EXPECT_EQ(steps[0]["f"].get<int>() - opened[0]["f"].get<int>(), 40)
        << "the first page 0.8 s after the view";
    for (const json& shown : run.Events("deco.tutorial"))
        if (shown.contains("handShown")) {
            const int step = shown["step"];
            EXPECT_EQ(shown["f"].get<int>() - steps[static_cast<size_t>(step - 1)]["f"].get<int>(), 40)
                << "the hand 0.8 s into step " << step;
        }
    // At step 2 only layer 0 is taken, at step 5 only layer 1.
    const std::vector<json> refused = run.What("deco.touch", "refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["layer"], 1);
    EXPECT_EQ(refused[1]["layer"], 0);
    const std::vector<json> equips = run.What("deco.equip", "local");
    ASSERT_EQ(equips.size(), 2u);
    EXPECT_EQ(equips[0]["decoId"], "deco_bus_01");
    EXPECT_EQ(equips[1]["decoId"], "deco_bench_01");
    const std::vector<json> equipped = run.What("deco.equip", "equipped");
    ASSERT_EQ(equipped.size(), 2u);
    EXPECT_EQ(steps[3]["f"].get<int>() - equipped[0]["f"].get<int>(), 25) << "0.5 s after the flash began";
    EXPECT_EQ(steps[6]["f"].get<int>() - equipped[1]["f"].get<int>(), 25);
    for (const std::string& sent : run.Requests())
        EXPECT_NE(sent, "ToS_EQUIP_DECO");
    bool ended = false;
    for (const json& line : run.Events("deco.tutorial"))
        ended = ended || line.value("end", false);
    EXPECT_TRUE(ended);

    const Outcome again =
        Run({"--touches", "press btnDecoration;shown DecorationMapScene/btnGoToLobby;idle"});
    ASSERT_EQ(again.code, 0) << again.err << again.Tail();
    EXPECT_TRUE(again.What("deco.tutorial", "request").empty()) << "the data is loaded and the tutorial done";
    const std::vector<json> entered = again.What("deco.shop", "enter");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["tutorial"], false);
}

}  // namespace

namespace {

// The shop of layer 0 (the bus, two locked fences, the 300-orange bus), dragged on to its fourth
// row, whose equip is pressed.
std::string EquipTheFourthBus() {
    return "press btnDecoration;shown DecorationMapScene/btnGoToLobby;idle;hold " +
           ScreenPoint(kLayer0[0], kLayer0[1]) + ",40;wait 40;drag " + ScreenPoint(300.0f, -410.0f) + "," +
           ScreenPoint(-240.0f, -410.0f) + ",12;wait 60;press DecorationMapScene/Shop/btnEquip;wait 40";
}

// 299 oranges open the no-orange popup and send nothing; 300 open the purchase popup with the
// price, whose OK closes the shop, buys and equips on the server, flashes the bus for 0.1 s with
// the build sound and the middle effect, and floats the spent price up.
TEST_F(DecorationRunTest, TheOrangeBalanceChoosesTheNoOrangeOrThePurchasePopupAndTheBuyIsCharged) {
    RegisterPlayer({{"orange", 299}});
    const Outcome short299 = Run({"--touches", EquipTheFourthBus(), "--dump-ui"});
    ASSERT_EQ(short299.code, 0) << short299.err << short299.Tail();
    const std::vector<json> centred = short299.What("deco.shop", "center");
    ASSERT_FALSE(centred.empty()) << "the drag centres a row";
    EXPECT_EQ(centred.back()["index"], 4);
    const std::vector<json> shortOf = short299.What("deco.equip", "short");
    ASSERT_EQ(shortOf.size(), 1u);
    EXPECT_EQ(shortOf[0]["decoId"], "deco_bus_02");
    EXPECT_EQ(shortOf[0]["balance"], 299);
    EXPECT_EQ(shortOf[0]["price"], 300);
    ASSERT_FALSE(short299.Events("view.open").empty());
    EXPECT_EQ(short299.Events("view.open").back()["view"], 74);
    const std::map<std::string, std::string> noOrange = {
        {"DecorationNoOrangePopup/title", "6805"},
        {"DecorationNoOrangePopup/lblDesc", "6806"},
        {"DecorationNoOrangePopup/btnCloseBottom/lblBtn", "914"}};
    for (const auto& [path, id] : noOrange) {
        const std::optional<json> label = short299.Widget(path);
        ASSERT_TRUE(label) << path;
        std::string shown = (*label)["text"];
        std::replace(shown.begin(), shown.end(), '\n', ' ');  // the label wraps its text
        EXPECT_EQ(shown, LocalizedString::GetString(id)) << path;
    }
    for (const std::string& sent : short299.Requests())
        EXPECT_NE(sent, "ToS_EQUIP_DECO");

    ASSERT_TRUE(server->SetPlayer({{"orange", 300}}));
    const Outcome offer = Run({"--touches", EquipTheFourthBus(), "--dump-ui"});
    ASSERT_EQ(offer.code, 0) << offer.err << offer.Tail();
    const std::vector<json> popup = offer.What("deco.equip", "purchasePopup");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0]["price"], 300);
    const std::optional<json> text = offer.Widget("DecorationPurchasePopup/lblText");
    const std::optional<json> price = offer.Widget("DecorationPurchasePopup/btnOk/lblBtnOk");
    ASSERT_TRUE(text && price);
    EXPECT_EQ((*text)["text"], LocalizedString::GetString("522"));
    EXPECT_EQ((*price)["text"], "300");
    EXPECT_TRUE(offer.Widget("DecorationPurchasePopup/btnOk/type/orange"));
    EXPECT_FALSE(offer.Widget("DecorationPurchasePopup/btnOk/type/coin")) << "the ruby icon is hidden";

    const Outcome bought =
        Run({"--touches", EquipTheFourthBus() + ";press DecorationPurchasePopup/btnOk;idle;wait 100",
             "--dump-ui"});
    ASSERT_EQ(bought.code, 0) << bought.err << bought.Tail();
    const std::vector<json> sent = bought.What("deco.equip", "request");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["decoId"], "deco_bus_02");
    EXPECT_EQ(sent[0]["group"], 0);
    int closed = -1;
    int replied = -1;
    for (const json& line : bought.trace) {
        if (line.value("ev", "") == "deco.shop" && line.value("what", "") == "close" && closed < 0)
            closed = line["f"];
        if (line.value("ev", "") == "net.reply" && line.value("cmd", "") == "ToS_EQUIP_DECO")
            replied = line["f"];
    }
    ASSERT_GE(closed, 0);
    EXPECT_LT(closed, replied) << "the shop closes before the reply";
    const std::vector<json> equipped = bought.What("deco.equip", "equipped");
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0]["decoId"], "deco_bus_02");
    const std::vector<json> effect = bought.What("deco.equip", "effect");
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0]["size"], "middle");
    const std::vector<json> flashEnd = bought.What("deco.equip", "flashEnd");
    ASSERT_EQ(flashEnd.size(), 1u);
    EXPECT_EQ(flashEnd[0]["f"].get<int>() - equipped[0]["f"].get<int>(), 5) << "a 0.1 s flash";
    bool placed = false;
    for (const json& sound : bought.Events("sound"))
        placed = placed || sound.value("name", "") == "sound_decorate_place";
    EXPECT_TRUE(placed);
    const std::vector<json> tip = bought.What("deco.shop", "tip");
    ASSERT_EQ(tip.size(), 1u);
    EXPECT_EQ(tip[0]["text"], "-300");
    EXPECT_EQ(tip[0]["type"], 1);
    const std::optional<json> oranges = bought.Widget("DecorationMapScene/TopInfo/orange/count");
    ASSERT_TRUE(oranges);
    EXPECT_EQ((*oranges)["text"], "0");
}

}  // namespace
