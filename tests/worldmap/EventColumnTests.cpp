// The lobby's event column with its real icons: where the shown icons stand, the crown icon's four
// conditions and its press, the labels at exactly a day left, and the countdown's pace from
// 90,000 s.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "app/AppManager.h"
#include "core/Util.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/codec/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/EventIconNode.h"
#include "events/EventSkinData.h"
#include "events/LadyBugCrowEventIcon.h"
#include "events/LadyBugCrownData.h"
#include "events/StarRewardData.h"
#include "events/StarRewardIcon.h"
#include "fx/SoundManager.h"
#include "shop/PackagePriceData.h"
#include "ui/LocalizedString.h"
#include "ui/RenderQueueModifier.h"
#include "worldmap/LobbyScene.h"

using worldmap_test::WheelTest;

namespace {

// 2026-06-01 00:00:00 UTC.
constexpr int64_t kNow = 1780272000;

std::string Stamp(int64_t seconds) {
    const UtcDateTime t = UtcDateTime::FromUnixSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

class EventColumnTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        Util::SetDeviceClockForTests([this] { return now; });
        lobby = LobbyScene::Find();
        ASSERT_NE(lobby, nullptr);
    }
    void TearDown() override {
        Util::ResetForTests();
        WheelTest::TearDown();
    }
    // A server event whose period runs from a minute ago to `left` seconds from now.
    P_EventInfo Event(const std::string& code, const std::string& addInfo, int64_t left) {
        P_EventInfo info;
        const std::string json = R"({"event_code":")" + code + R"(","add_info":{"PREIOD":")" +
                                 Stamp(now - 60) + "~" + Stamp(now + left) + "\"" +
                                 (addInfo.empty() ? "" : "," + addInfo) + "}}";
        EXPECT_TRUE(engine::codec::ParseRecord(json, info)) << json;
        return info;
    }
    // The event run, the crown (shown from the third stage) and the star box, each with `left`
    // seconds to go.
    void Events(int64_t left, const std::string& minStage = "3") {
        LocalData::SetEventInfo(
            {Event("EVENT_STAGE", R"("STAGE1":"100001","STAGE2":"100002","REWARD":"RUBY:5")", left),
             Event("THREE_SUPPORT", R"("MIN_STAGE":")" + minStage + "\"", left),
             Event("STAR_REWARDS",
                   R"("START_STAGE":"1","REQ_STAR":"9","PROB_ON_0":"1","REWARD_ON_0":"RUBY:5")", left)},
            true);
        LocalData::_ladyBugCrown->SetCorwnLevel(1);
    }
    engine::GameObject* Icon(const char* name) const {
        return lobby->gameObject()->Find(std::string("eventPos/eventIcons/") + name);
    }
    std::string Text(const char* name, const char* label) const {
        engine::GameObject* icon = Icon(name);
        engine::GameObject* object = icon ? icon->Find(label) : nullptr;
        auto* text = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // The names and places of the last column layout.
    std::vector<std::pair<std::string, float>> Column() {
        std::vector<std::pair<std::string, float>> shown;
        for (const nlohmann::json& line : WheelTest::Events("icon.column"))
            for (const nlohmann::json& icon : line["shown"])
                shown.emplace_back(icon["name"], icon["y"]);
        return shown;
    }

    LobbyScene* lobby = nullptr;
    int64_t now = kNow;
};

TEST_F(EventColumnTest, TheShownIconsStandAtTheirPlacesDownTheColumn) {
    Events(10 * 86400);
    LocalData::packagePriceData.reset();  // no package shop
    engine::Trace::TakeCaptured();
    lobby->SetDatas();
    const std::vector<std::pair<std::string, float>> expected = {{"btnDecoration", 0.0f},
                                                                 {"btnGoEventMap", 10.0f},
                                                                 {"btnLadyBugCrown", -120.0f},
                                                                 {"btnStarReward", -250.0f}};
    EXPECT_EQ(Column(), expected);
    for (const auto& [name, y] : expected)
        EXPECT_FLOAT_EQ(Icon(name.c_str())->localPosition().y, y) << name;
}

// The column stops above the head-stage button in the lower corner (the lobby sets its floor from
// the button's place): an icon that would stand lower, under the button, starts a second column
// beside the first, from its top.
TEST_F(EventColumnTest, TheColumnStopsAboveTheHeadStageButtonAndGoesOnBesideIt) {
    EventIconNode* column = lobby->eventIconNode.get();
    ASSERT_NE(column, nullptr);
    const float headTop =
        lobby->gameObject()->Find("sidePos/sideIcons/selectStage/btnHeadStageOpen")->position().y + 48.0f;
    EXPECT_NEAR(column->gameObject()->position().y + column->columnFloor - 55.0f, headTop + 10.0f, 0.01f);

    Events(10 * 86400);
    LocalData::packagePriceData.reset();  // no package shop
    column->columnFloor = -200.0f;        // as on a screen with the button this high
    engine::Trace::TakeCaptured();
    lobby->SetDatas();
    const std::vector<std::pair<std::string, float>> expected = {{"btnDecoration", 0.0f},
                                                                 {"btnGoEventMap", 10.0f},
                                                                 {"btnLadyBugCrown", -120.0f},
                                                                 {"btnStarReward", 10.0f}};
    EXPECT_EQ(Column(), expected);
    const engine::Vector3 box = Icon("btnStarReward")->localPosition();
    EXPECT_FLOAT_EQ(box.x, EventIconNode::kSecondColumnX);
    EXPECT_FLOAT_EQ(box.y, 10.0f);
    EXPECT_FLOAT_EQ(Icon("btnLadyBugCrown")->localPosition().x, 0.0f);
}

// The crown icon shows only while its period runs, its "MIN_STAGE" names a stage of the list, the
// client holds the "THREE_SUPPORT" event and the head stage has reached that stage.
TEST_F(EventColumnTest, TheCrownIconNeedsAllFourConditions) {
    struct Case {
        const char* what;
        int64_t left;
        std::string minStage;
        int head;
        bool withEvent;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"all four hold", 3600, "3", 103, true, true},
        {"a head stage past the opening stage", 3600, "3", 104, true, true},
        {"the period is over", 0, "3", 103, true, false},
        {"the head stage has not reached the opening stage", 3600, "3", 102, true, false},
        {"MIN_STAGE beyond the stage list", 3600, "100000", 103, true, false},
        {"MIN_STAGE of 0 names no stage", 3600, "0", 103, true, false},
        {"no THREE_SUPPORT event held", 3600, "3", 103, false, false},
    };
    auto* crown = Icon("btnLadyBugCrown")->GetComponent<LadyBugCrowEventIcon>();
    ASSERT_NE(crown, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalData::_ladyBugCrown = std::make_unique<LadyBugCrownData>();
        LocalData::SetEventInfo({Event("THREE_SUPPORT", R"("MIN_STAGE":")" + c.minStage + "\"", c.left)},
                                true);
        if (!c.withEvent) LocalData::SetEventInfo({}, true);
        LocalData::playerData->headStage(c.head);
        EXPECT_EQ(crown->SetEventInfos(), c.shown);
        EXPECT_EQ(crown->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(crown->IsTimeUpdateRunning(), c.shown);
    }
}

// The press always clicks; it opens view 54 only while the lobby input is free.
TEST_F(EventColumnTest, TheCrownPressClicksAlwaysAndOpensItsPopupUnlessTheLobbyIsLocked) {
    Events(3600);
    LocalData::playerData->headStage(103);
    lobby->SetDatas();
    auto* crown = Icon("btnLadyBugCrown")->GetComponent<LadyBugCrowEventIcon>();
    ASSERT_TRUE(crown->gameObject()->activeSelf());
    engine::Trace::TakeCaptured();
    LocalData::successStageEvent = true;
    crown->OnClickButton();
    world.RunFrames(1);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::LadyBugCrownPopup));
    const auto locked = WheelTest::Events("sound");
    ASSERT_EQ(locked.size(), 1u) << "the click sound plays under the lock too";
    EXPECT_EQ(locked[0]["name"], "sound_ui_click");

    LocalData::successStageEvent = false;
    crown->OnClickButton();
    world.RunFrames(1);
    EXPECT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::LadyBugCrownPopup);
}

// Exactly a day left: the run and the crown show the day count 1, the star box the clock 24:00:00;
// the run's label moves beside its day image.
TEST_F(EventColumnTest, ADayLeftShowsTheDayCountOnTheRunAndCrownAndTheClockOnTheStarBox) {
    Events(86400);
    LocalData::playerData->headStage(103);
    lobby->SetDatas();
    // The day count carries its unit (text 2504, "d").
    EXPECT_EQ(Text("btnGoEventMap", "lblLeftTime"), "1" + LocalizedString::GetString("2504"));
    const engine::Vector3 at = Icon("btnGoEventMap")->Find("lblLeftTime")->localPosition();
    EXPECT_FLOAT_EQ(at.x, -33.0f);
    EXPECT_FLOAT_EQ(at.y, -21.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    EXPECT_TRUE(Icon("btnGoEventMap")->Find("imgDayLeft")->activeSelf());
    EXPECT_EQ(Text("btnLadyBugCrown", "Time"), "1" + LocalizedString::GetString("2504"));
    EXPECT_EQ(Text("btnStarReward", "leftTime/lblTime"), "24:00:00");

    // A second later every label counts by seconds.
    world.RunFrames(50);
    EXPECT_EQ(Text("btnStarReward", "leftTime/lblTime"), "23:59:59");
    EXPECT_EQ(Text("btnLadyBugCrown", "Time"), "23:59:59");
}

// From 90,000 s the countdown waits 3,600 s to the whole day, then 1 s (the remainder at exactly a
// day is 0), then counts by seconds, whatever the real-time clock read when it started.
TEST_F(EventColumnTest, NinetyThousandSecondsWaitAnHourThenASecondThenCountBySeconds) {
    world.RunFrames(15);  // the clock at 0.3 s: a float end time would lose a second here
    Events(90000);
    LocalData::playerData->headStage(103);
    engine::Trace::TakeCaptured();
    lobby->SetDatas();
    std::vector<std::pair<int64_t, int64_t>> steps;
    const auto take = [&] {
        for (const nlohmann::json& line : WheelTest::Events("icon.countdown"))
            if (line["name"] == "starBox") steps.emplace_back(line["left"], line["wait"]);
    };
    take();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), (std::pair<int64_t, int64_t>{90000, 3600}));
    steps.clear();
    world.RunFrames(3600 * 50 + 1);
    world.RunFrames(50);
    world.RunFrames(50);
    take();
    EXPECT_EQ(steps, (std::vector<std::pair<int64_t, int64_t>>{{86400, 1}, {86399, 1}, {86398, 1}}));
}

// While a skin event runs, the star-box icon shows the skin's box and a claimed box opens in the
// reward box's plain look 0 instead of the star box's 4.
// The star box's lights: the full box's lasting light; the fill's light on the gauge for 0.6 s,
// then the glimmer once "star_full_01" has played; the full-start light for 3 s; the box drawn
// behind its count label. A low-quality device shows none of them.
TEST_F(EventColumnTest, TheStarBoxLightsUpWhenItFillsExceptOnALowQualityDevice) {
    engine::anim::AnimationTable::LoadJson(
        {{"default", 1.0}, {"icon_starbox", {{"star_in", 0.3}, {"star_full_01", 0.4}, {"idle", 1.0}}}});
    struct TableBack {
        ~TableBack() { engine::anim::AnimationTable::Reset(); }
    } tableBack;
    for (const bool low : {false, true}) {
        SCOPED_TRACE(low ? "low quality" : "normal");
        AppManager::GetInstance()->_IsLowQualityDevice = low;
        Events(3600);
        LocalData::starRewardData->currentStarCount(9);
        engine::Trace::TakeCaptured();
        lobby->SetDatas();
        engine::GameObject* icon = Icon("btnStarReward");
        ASSERT_TRUE(icon && icon->activeSelf());
        auto* starIcon = icon->GetComponent<StarRewardIcon>();
        ASSERT_TRUE(starIcon && starIcon->boxAnimation);
        EXPECT_NE(starIcon->boxAnimation->gameObject()->GetComponent<RenderQueueModifier>(), nullptr)
            << "the box draws behind its label";
        const auto lights = [&](const char* name) {
            int count = 0;
            for (const nlohmann::json& line : WheelTest::Events("fx"))
                count += line.value("name", "") == name;
            return count;
        };
        EXPECT_EQ(lights("fx_star_full_lasting"), low ? 0 : 1) << "the full box's light";

        LocalData::starRewardData->prevStarCount = 5;
        lobby->FillStarRewardSlider();
        world.RunFrames(1);
        const std::vector<nlohmann::json> fill = engine::Trace::TakeCaptured();
        int starIn = 0;
        for (const nlohmann::json& line : fill)
            starIn += line.value("ev", "") == "fx" && line.value("name", "") == "fx_star_in";
        EXPECT_EQ(starIn, low ? 0 : 1);
        const auto renderer = [&] {
            return starIcon->boxAnimation->gameObject()->GetComponent<engine::anim::Renderer>();
        };
        ASSERT_NE(renderer(), nullptr);
        world.RunFrames(50);  // "star_in" and "star_full_01" have played
        EXPECT_EQ(renderer()->sharedMaterials().size(), low ? 1u : 2u) << "the glimmer";
        if (!low) {
            EXPECT_EQ(renderer()->sharedMaterials().back()->name, "matIcon_starbox_Material_glimmer");
        }

        lobby->PlayFxStarFullStart();
        const std::vector<nlohmann::json> start = engine::Trace::TakeCaptured();
        int fullStart = 0;
        for (const nlohmann::json& line : start)
            fullStart += line.value("ev", "") == "fx" && line.value("name", "") == "fx_star_full_start";
        EXPECT_EQ(fullStart, low ? 0 : 1);
        engine::GameObject* box = starIcon->boxAnimation->gameObject();
        const auto named = [&](const char* name) {
            for (const auto& child : box->children())
                if (child->name() == name && !child->isDestroying()) return true;
            return false;
        };
        EXPECT_EQ(named("fx_star_full_start"), !low);
        world.RunFrames(151);
        EXPECT_FALSE(named("fx_star_full_start")) << "gone after 3 s";
        EXPECT_FALSE(named("fx_star_in")) << "gone after 0.6 s";
        lobby->SetDatas();
        EXPECT_EQ(renderer()->sharedMaterials().size(), 1u) << "shown again: no glimmer";
    }
    AppManager::GetInstance()->_IsLowQualityDevice = false;
}

// The event-run icon's effect, made once, draws in front of its time label.
TEST_F(EventColumnTest, TheEventRunIconsEffectDrawsInFrontOfItsTimeLabel) {
    Events(3600);
    lobby->SetDatas();
    lobby->SetDatas();
    engine::GameObject* icon = Icon("btnGoEventMap");
    ASSERT_TRUE(icon && icon->activeSelf());
    std::vector<RenderQueueModifier*> modifiers = icon->GetComponentsInChildren<RenderQueueModifier>(true);
    ASSERT_EQ(modifiers.size(), 1u) << "one effect, kept";
    EXPECT_EQ(modifiers[0]->gameObject()->name(), "startpack_icon");
    EXPECT_EQ(modifiers[0]->type, RenderQueueModifier::RenderType::FRONT);
    EXPECT_EQ(modifiers[0]->target.get(), icon->Find("lblLeftTime")->GetComponent<engine::ui::Label>());
}

TEST_F(EventColumnTest, UnderASkinTheStarBoxShowsTheSkinsBoxAndOpensInLookZero) {
    engine::anim::AnimationTable::LoadJson({{"default", 1.0}, {"Icon_starbox_winter", {{"idle", 1.0}}}});
    LocalData::SetEventInfo({Event("EVT_SKIN", R"("EVENT_KEY":"winter")", 3600)}, false);
    Events(3600);
    ASSERT_TRUE(LocalData::eventSkinData->isSkinEventOpen());
    LocalData::starRewardData->currentStarCount(9);
    lobby->SetDatas();
    engine::GameObject* icon = Icon("btnStarReward");
    ASSERT_TRUE(icon->activeSelf());
    EXPECT_NE(icon->Find("Icon_starbox_winter"), nullptr);
    EXPECT_EQ(icon->Find("icon_starbox"), nullptr);
    engine::Trace::TakeCaptured();
    lobby->OnStarRewardReply("ToC_REWARD_STARBOX", R"({"result":1,"star_num":0})");
    const auto opened = WheelTest::Events("lobby.starReward");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["look"], StarRewardIcon::kSkinBoxStyle);
    EXPECT_EQ(LocalData::starRewardData->currentStarCount(), 0);
    engine::anim::AnimationTable::Reset();
}

}  // namespace
