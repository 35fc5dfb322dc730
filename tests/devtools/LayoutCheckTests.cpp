#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/LayoutCheck.h"

namespace {

using nlohmann::json;

// A 720 x 1280 screen: 640 x 1137.8 UI units.
constexpr LayoutCheck::Screen kPhone{720, 1280, 640.0f / 720.0f};

json Rect(float x, float y, float w, float h) {
    return json::array({x - w / 2, y - h / 2, x + w / 2, y + h / 2});
}

// A button (sprite and control) at a centre and size, under the camera.
json Button(const std::string& path, float x, float y, float w, float h) {
    return {{"path", "UI Root/Camera/" + path}, {"type", "Sprite"},          {"size", {w, h}},
            {"rect", Rect(x, y, w, h)},         {"touch", Rect(x, y, w, h)}, {"button", true}};
}

json Label(const std::string& path, const std::string& text, int fontSize, float x, float y, float w, float h,
           int overflow = 0) {
    return {{"path", "UI Root/Camera/" + path},
            {"type", "Label"},
            {"text", text},
            {"fontSize", fontSize},
            {"overflow", overflow},
            {"size", {w, h}},
            {"rect", Rect(x, y, w, h)}};
}

std::vector<std::string> Rules(const std::vector<LayoutCheck::Fault>& faults) {
    std::vector<std::string> rules;
    for (const auto& fault : faults)
        rules.push_back(fault.rule);
    return rules;
}

TEST(LayoutCheck, ControlsOfOneViewMayNotOverlapButThoseOfTwoViewsMay) {
    const json dump =
        json::array({Button("Popup/btnA", 0, 0, 100, 100), Button("Popup/btnB", 60, 0, 100, 100),
                     Button("Other/btnC", 0, 0, 100, 100)});
    const auto faults = LayoutCheck::Check(dump, kPhone);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rule, "overlap");
    EXPECT_EQ(faults[0].widgets, (std::vector<std::string>{"Popup/btnA", "Popup/btnB"}));
    EXPECT_EQ(faults[0].detail, "overlap by 40 x 100 units");
    // Touching edges and the rounding of an anchor are no overlap.
    EXPECT_TRUE(LayoutCheck::Check(json::array({Button("Popup/btnA", 0, 0, 100, 100),
                                                Button("Popup/btnB", 100.5f, 0, 100, 100)}),
                                   kPhone)
                    .empty());
}

TEST(LayoutCheck, AControlLiesInsideTheScreenOrTheWindowOfItsList) {
    // The ruby shop's close button at x 300 on a screen 640 units wide reaches 12 units past it.
    auto faults =
        LayoutCheck::Check(json::array({Button("RubyShopPopup/btnClose", 300, 520, 64, 64)}), kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"offscreen"}));
    EXPECT_EQ(faults[0].widgets, (std::vector<std::string>{"RubyShopPopup/btnClose"}));
    EXPECT_EQ(faults[0].detail, "[268, 488 .. 332, 552] passes the screen [-320, -569 .. 320, 569]");
    // A row scrolled half out of its list's window is checked by its shown half; a row wholly
    // outside it is not shown and not checked.
    json row = Button("Mail/grid/row", 0, 560, 600, 100);
    row["clip"] = Rect(0, 0, 600, 1000);
    json hidden = Button("Mail/grid/row2", 0, 700, 600, 100);
    hidden["clip"] = Rect(0, 0, 600, 1000);
    EXPECT_TRUE(LayoutCheck::Check(json::array({row, hidden}), kPhone).empty());
}

TEST(LayoutCheck, AControlIsAtLeast64PixelsOfA720PixelWideScreen) {
    struct Case {
        LayoutCheck::Screen screen;
        float side;
        bool small;
    };
    const Case cases[] = {
        {kPhone, 56.0f, true},  // 63 px
        {kPhone, 57.0f, false},
        {{720, 1560, 640.0f / 720.0f}, 56.0f, true},
        {{1080, 1920, 640.0f / 1080.0f}, 57.0f, false},  // 96 px, the same share of the width
        {{1536, 2048, 1136.0f / 2048.0f}, 64.0f, true},  // a wide screen has more units across
    };
    for (const Case& c : cases) {
        const auto faults =
            LayoutCheck::Check(json::array({Button("Popup/btn", 0, 0, c.side, 200)}), c.screen);
        EXPECT_EQ(Rules(faults), c.small ? std::vector<std::string>{"small"} : std::vector<std::string>{})
            << c.screen.width << "x" << c.screen.height << " side " << c.side;
    }
}

TEST(LayoutCheck, ALabelsTextIsMeasuredInTheWindowsFont) {
    // 20 letters at 34 px are far wider than 100 px, though the estimate (half the size a letter)
    // nearly fits them in a box of 340 units.
    const auto faults = LayoutCheck::Check(
        json::array({Label("ConnectScene/lbl", "Log in with Facebook", 34, 0, 0, 340, 50)}), kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"text"}));
    EXPECT_NE(faults[0].detail.find("\"Log in with Facebook\" is "), std::string::npos) << faults[0].detail;
    EXPECT_TRUE(
        LayoutCheck::Check(json::array({Label("ConnectScene/lbl", "Start", 34, 0, 0, 300, 50)}), kPhone)
            .empty());
    // Two lines in a box one line high.
    EXPECT_EQ(
        Rules(LayoutCheck::Check(json::array({Label("Popup/lbl", "One\nTwo", 30, 0, 0, 300, 40)}), kPhone)),
        (std::vector<std::string>{"text"}));
}

TEST(LayoutCheck, ALabelThatSizesItselfStaysOnItsControlAndTheScreen) {
    // Its own box follows the estimate; the control under it and the screen hold it.
    const json onButton = json::array(
        {Button("ConnectScene/start/btnPlay", 0, 0, 200, 110),
         Label("ConnectScene/start/btnPlay/LabelName_Top", "Log in with Facebook", 34, 0, 0, 340, 34, 2)});
    const auto faults = LayoutCheck::Check(onButton, kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"text"}));
    EXPECT_EQ(faults[0].widgets, (std::vector<std::string>{"ConnectScene/start/btnPlay/LabelName_Top",
                                                           "ConnectScene/start/btnPlay"}));
    const auto offScreen = LayoutCheck::Check(
        json::array({Label("ConnectScene/highPanel/LabelVersion", "v0.1.0", 20, -315, 0, 30, 20, 2)}),
        kPhone);
    ASSERT_EQ(Rules(offScreen), (std::vector<std::string>{"text"}));
    EXPECT_NE(offScreen[0].detail.find("runs off the screen"), std::string::npos);
}

TEST(LayoutCheck, ATextInTwoLayersIsOneTextButTwoSizesOfItShowItTwice) {
    // The title's start button: its two layers at two sizes, 26 units apart.
    const json twice =
        json::array({Label("ConnectScene/start/btnPlay/LabelName_Top", "Start", 34, 0, 12, 120, 40, 2),
                     Label("ConnectScene/start/btnPlay/LabelName_Bottom", "Start", 20, 0, -14, 60, 24, 2)});
    const auto faults = LayoutCheck::Check(twice, kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"twice"}));
    EXPECT_EQ(faults[0].detail, "\"Start\" is shown twice, 38 and 23 px");
    // A shadow layer of the same size a few pixels under its text.
    const json shadow = json::array({Label("Popup/btn/lblTop", "Start", 34, 0, 0, 280, 60),
                                     Label("Popup/btn/lblShadow", "Start", 34, 0, -3, 280, 60)});
    EXPECT_TRUE(LayoutCheck::Check(shadow, kPhone).empty());
}

TEST(LayoutCheck, APictureDrawnOverATextCoversIt) {
    // The social-login gift's badge over the end of its button's title.
    json badge = {{"path", "UI Root/Camera/SettingPopup/btnFbLogin/Reward"},
                  {"type", "Sprite"},
                  {"size", {90, 44}},
                  {"rect", Rect(170, 30, 90, 44)}};
    const json title =
        Label("SettingPopup/btnFbLogin/lblFbLoginTop", "Log in with Facebook", 24, 0, 0, 360, 50);
    const auto faults = LayoutCheck::Check(json::array({title, badge}), kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"covered"}));
    EXPECT_EQ(faults[0].widgets, (std::vector<std::string>{"SettingPopup/btnFbLogin/lblFbLoginTop",
                                                           "SettingPopup/btnFbLogin/Reward"}));
    // Drawn under the text, the same picture is its plate.
    EXPECT_TRUE(LayoutCheck::Check(json::array({badge, title}), kPhone).empty());
}

TEST(LayoutCheck, NothingOfAViewLiesUnderTheLobbysWalletRow) {
    const json wallet = Button("LobbyScene/menuIcons/heartAndRuby/ruby/btnRubyPlus", 90, 520, 96, 96);
    json icon = Button("LobbyScene/eventPos/eventIcons/btnAd/imgIcon", 90, 450, 96, 96);
    icon.erase("touch");
    const json popupTitle = Label("RubyShopPopup/Title", "Ruby shop", 30, 90, 520, 300, 60);
    const auto faults = LayoutCheck::Check(json::array({icon, wallet, popupTitle}), kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"wallet"}));
    EXPECT_EQ(faults[0].widgets, (std::vector<std::string>{"LobbyScene/eventPos/eventIcons/btnAd/imgIcon"}));
    // A view drawn before the lobby's wallet is under it too; the wallet slid away above the
    // screen covers nothing.
    const json below = Label("EventLobbyScene/lblTitle", "Event", 30, 90, 520, 300, 60);
    EXPECT_EQ(Rules(LayoutCheck::Check(json::array({below, wallet}), kPhone)),
              (std::vector<std::string>{"wallet"}));
    json hidden = Label("LobbyScene/menuIcons/heartAndRuby/ruby/lblRubyAmount", "5", 28, 20, 920, 160, 40);
    EXPECT_TRUE(LayoutCheck::Check(json::array({below, hidden}), kPhone).empty());
}

TEST(LayoutCheck, ThePauseMenusResumeAreaCoversTheScreenOnPurposeButNotItsPicture) {
    json resume = Button("IngameOptionPopup/btnStop", -262, -500, 96, 96);
    resume["touch"] = Rect(218, 69, 960, 1707);
    const json dump = json::array({resume, Button("IngameOptionPopup/btnExit", -262, -100, 96, 96),
                                   Button("IngameOptionPopup/btnSound", -262, -300, 96, 96)});
    EXPECT_TRUE(LayoutCheck::Check(dump, kPhone).empty());
    // The rule is about the resume area alone: two other buttons still may not overlap, and the
    // resume button's picture shows whole.
    json crowded = dump;
    crowded.push_back(Button("IngameOptionPopup/btnBGM", -262, -260, 96, 96));
    EXPECT_EQ(Rules(LayoutCheck::Check(crowded, kPhone)), (std::vector<std::string>{"overlap"}));
    json cut = json::array({Button("IngameOptionPopup/btnStop", -280, -520, 96, 96)});
    cut[0]["touch"] = resume["touch"];
    EXPECT_EQ(Rules(LayoutCheck::Check(cut, kPhone)), (std::vector<std::string>{"cut"}));
}

TEST(LayoutCheck, APictureShowsWholeUnlessItSpansTheScreen) {
    json strip = {{"path", "UI Root/Camera/StartPopup/UIHighScoresUsers/rows/row/imgPhoto"},
                  {"type", "Sprite"},
                  {"size", {60, 60}},
                  {"rect", Rect(0, -560, 60, 60)}};
    json water = {{"path", "UI Root/Camera/StartPopup/UIHighScoresUsers/imgWater"},
                  {"type", "Sprite"},
                  {"size", {700, 170}},
                  {"rect", Rect(0, -521, 700, 170)}};
    const auto faults = LayoutCheck::Check(json::array({water, strip}), kPhone);
    ASSERT_EQ(Rules(faults), (std::vector<std::string>{"cut"}));
    EXPECT_EQ(faults[0].widgets,
              (std::vector<std::string>{"StartPopup/UIHighScoresUsers/rows/row/imgPhoto"}));
}

TEST(LayoutCheck, TheReportNamesTheScreenTheSizeAndTheWidgets) {
    std::ostringstream out;
    EXPECT_FALSE(LayoutCheck::Report(
        out, "RubyShopPopup", json::array({Button("RubyShopPopup/btnClose", 300, 520, 64, 64)}), kPhone));
    EXPECT_EQ(
        out.str(),
        "layout RubyShopPopup 720x1280: offscreen: RubyShopPopup/btnClose: [268, 488 .. 332, 552] passes "
        "the screen [-320, -569 .. 320, 569]\n");
    std::ostringstream ok;
    EXPECT_TRUE(
        LayoutCheck::Report(ok, "RubyShopPopup",
                            json::array({Button("RubyShopPopup/btnClose", 250, 520, 64, 64),
                                         Label("RubyShopPopup/Title", "Ruby shop", 30, 0, 350, 480, 60)}),
                            kPhone));
    EXPECT_EQ(ok.str(), "layout RubyShopPopup 720x1280: ok (1 controls, 1 labels)\n");
}

}  // namespace
