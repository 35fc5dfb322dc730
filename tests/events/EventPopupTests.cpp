// The star box's note (view 44) and the lady-bug crown's note (view 54): what they show for the
// event's state, the skin's variant, their routines and how they close.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Util.h"
#include "engine/codec/JsonRecord.h"
#include "engine/ui/ProgressBar.h"
#include "events/EventRewardPopup.h"
#include "events/EventSkinData.h"
#include "events/LadyBugCrownData.h"
#include "events/LadyBugCrownPopup.h"
#include "events/StarChestPopup.h"
#include "events/StarRewardData.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/PopupFrame.h"
#include "ui/PopupTypes.h"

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

class EventPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        Util::SetDeviceClockForTests([this] { return now; });
        // The player's head stage is the first one, from which the star box is shown.
        StarRewardData::SetHooks({[] { return 0; }, nullptr});
    }
    void TearDown() override {
        PopupFrame::ResetServices();
        StarRewardData::ResetForTests();
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    // A server event from a minute ago to `left` seconds from now.
    P_EventInfo Event(const std::string& code, const std::string& addInfo, int64_t left) {
        P_EventInfo info;
        const std::string json = R"({"event_code":")" + code + R"(","add_info":{"PREIOD":")" +
                                 Stamp(now - 60) + "~" + Stamp(now + left) + "\"" +
                                 (addInfo.empty() ? "" : "," + addInfo) + "}}";
        EXPECT_TRUE(engine::codec::ParseRecord(json, info)) << json;
        return info;
    }
    void StarBox(int64_t left) {
        LocalData::SetEventInfo(
            {Event("STAR_REWARDS",
                   R"("START_STAGE":"1","REQ_STAR":"12","PROB_ON_0":"1","REWARD_ON_0":"RUBY:5")", left)},
            false);
    }
    void Skin(const std::string& key) {
        const P_EventInfo info = Event("EVT_SKIN", R"("EVENT_KEY":")" + key + "\"", 3600);
        LocalData::eventSkinData->EventParse(&info);
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = Find(path);
        return object && object->activeSelf();
    }

    int64_t now = kNow;
};

TEST_F(EventPopupTest, TheStarChestShowsTheRequirementAndTheTimeLeftAndReportsItsButton) {
    StarBox(86400 + 61);
    LocalData::starRewardData->showNoticePopup = true;
    std::string result = "<none>";
    popups->OpenPopup(std::string(PopupType::STAR_BOX), "", "", "", nullptr,
                      [&result](const std::string& pressed) { result = pressed; });
    Settle();
    ASSERT_EQ(ui->GetTopViewType(), UI_VIEW::StarChestPopup) << "the queue shows view 44";
    auto* view = ui->GetpnlView<StarChestPopup>(UI_VIEW::StarChestPopup);
    EXPECT_EQ(LabelText("StarChestPopup/text/lblText_Count"), "12");
    EXPECT_EQ(LabelText("StarChestPopup/text/lblText_Count1"), "12");
    EXPECT_EQ(LabelText("StarChestPopup/text/lblText_1"), LocalizedString::GetString("5402"));
    EXPECT_EQ(LabelText("StarChestPopup/text/lblText_2"), LocalizedString::GetString("5405"));
    EXPECT_EQ(LabelText("StarChestPopup/title"), LocalizedString::GetString("5401"));
    EXPECT_TRUE(Active("StarChestPopup/title"));
    EXPECT_FALSE(Active("StarChestPopup/title_event")) << "no skin event";
    EXPECT_TRUE(Active("StarChestPopup/imgIcon"));
    EXPECT_FALSE(Active("StarChestPopup/imgIcon_event"));
    EXPECT_EQ(LabelText("StarChestPopup/Time"), "1" + LocalizedString::GetString("2504"));
    EXPECT_FALSE(LocalData::starRewardData->showNoticePopup) << "cleared when shown";
    ASSERT_NE(view->timer.get(), nullptr);
    EXPECT_EQ(view->timer->gameObject()->parent(), Find("StarChestPopup/Time/SpinePos"));
    EXPECT_FLOAT_EQ(view->timer->timeScale, StarChestPopup::kTimerScale);
    EXPECT_EQ(view->timer->state().GetCurrent(0)->animationName(), "idle");

    // The time reads the clock within the last day, every frame.
    now += 62;
    world.RunFrames(1);
    EXPECT_EQ(LabelText("StarChestPopup/Time"), "23:59:59");

    Tap("StarChestPopup/btnOk");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::StarChestPopup));
    EXPECT_EQ(result, "OK") << "the queue hears the button";
}

// Once the period is over the timer stands still; a skin event with its box sprite shows the
// themed title and box.
TEST_F(EventPopupTest, TheStarChestTimerStopsAfterThePeriodAndTheSkinThemesItsTitleAndBox) {
    StarBox(100);
    LocalData::starRewardData->needOpenBox = true;  // a pending box keeps the event past its end
    PopupFrame::services().atlasHasSprite = [](const std::string&, const std::string& sprite) {
        return sprite == "eventBox_winter";
    };
    Skin("winter");
    ui->ShowPanel(UI_VIEW::StarChestPopup);
    Settle();
    EXPECT_FALSE(Active("StarChestPopup/title"));
    EXPECT_TRUE(Active("StarChestPopup/title_event"));
    EXPECT_TRUE(Active("StarChestPopup/imgIcon_event"));
    EXPECT_FALSE(Active("StarChestPopup/imgIcon"));
    Tap("StarChestPopup/btnClose");

    Skin("autumn");  // no sprite for this skin: the plain box
    now += 200;
    ui->ShowPanel(UI_VIEW::StarChestPopup);
    Settle();
    auto* view = ui->GetpnlView<StarChestPopup>(UI_VIEW::StarChestPopup);
    EXPECT_TRUE(Active("StarChestPopup/title_event"));
    EXPECT_TRUE(Active("StarChestPopup/imgIcon"));
    EXPECT_FALSE(Active("StarChestPopup/imgIcon_event"));
    EXPECT_FLOAT_EQ(view->timer->timeScale, 0.0f) << "the period is over";
    EXPECT_EQ(LabelText("StarChestPopup/Time"), "0:00");
    EXPECT_EQ(Find("StarChestPopup/Time/SpinePos")->childCount(), 1u) << "one timer, made once";
}

// Level 2: the thumb under "Pos2", the gauge at 0.5, the second item's background, lady-bug 2
// playing "02_idle_popup" and the others stopped, the glows on the second item; closing takes
// the glows away. Once the period is over the gauge is empty and has no thumb.
TEST_F(EventPopupTest, TheCrownPopupShowsTheLevelOnTheGaugeItemsAndLadyBugs) {
    LocalData::SetEventInfo({Event("THREE_SUPPORT", R"("MIN_STAGE":"3")", 2 * 86400 + 5)}, false);
    LocalData::_ladyBugCrown->SetCorwnLevel(2);
    popups->OpenPopup(std::string(PopupType::LADY_BUG_CROWN), "", "", "", nullptr, nullptr);
    Settle();
    ASSERT_EQ(ui->GetTopViewType(), UI_VIEW::LadyBugCrownPopup) << "the queue shows view 54";
    auto* view = ui->GetpnlView<LadyBugCrownPopup>(UI_VIEW::LadyBugCrownPopup);
    EXPECT_TRUE(Active("LadyBugCrownPopup/Marks/Pos2/Thumb"));
    EXPECT_FLOAT_EQ(view->slider->value(), 0.5f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Active("LadyBugCrownPopup/Items/ItemBackImage" + std::to_string(i)), i == 2) << i;
    const char* animations[] = {"01_stop", "02_idle_popup", "03_stop"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(view->ladyBugs[i].get(), nullptr) << i;
        EXPECT_EQ(view->ladyBugs[i]->state().GetCurrent(0)->animationName(), animations[i]);
    }
    ASSERT_NE(view->glow.get(), nullptr);
    EXPECT_EQ(view->glow->parent(), Find("LadyBugCrownPopup/Items/Item2/Icon0"));
    EXPECT_EQ(view->glowBack->parent(), Find("LadyBugCrownPopup/Items/Item2/Icon0"));
    EXPECT_EQ(LabelText("LadyBugCrownPopup/TimeObj"), "2" + LocalizedString::GetString("2504"));
    EXPECT_EQ(LabelText("LadyBugCrownPopup/title/Title"), LocalizedString::GetString("6301"));
    EXPECT_EQ(LabelText("LadyBugCrownPopup/lblDescripton"), LocalizedString::GetString("6302"));
    EXPECT_EQ(LabelText("LadyBugCrownPopup/btnOK/lblOk"), LocalizedString::GetString("2303"));

    Tap("LadyBugCrownPopup/btnOK");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::LadyBugCrownPopup));
    EXPECT_EQ(view->glow.get(), nullptr) << "hiding destroys the glows";

    now += 3 * 86400;
    ui->ShowPanel(UI_VIEW::LadyBugCrownPopup);
    Settle();
    EXPECT_FALSE(Active("LadyBugCrownPopup/Marks/Pos2/Thumb"));
    EXPECT_FLOAT_EQ(view->slider->value(), 0.0f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(Active("LadyBugCrownPopup/Items/ItemBackImage" + std::to_string(i))) << i;
    EXPECT_EQ(view->ladyBugs[1]->state().GetCurrent(0)->animationName(), "02_stop");
    EXPECT_EQ(view->glow.get(), nullptr);
    Tap("LadyBugCrownPopup/btnClose");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::LadyBugCrownPopup));
}

// View 26 takes the small frame for one or two lines and the medium one for three to seven, whose
// description steps down with the count; a full-lives line reads its amount.
TEST_F(EventPopupTest, TheEventRewardPreviewPicksItsFrameAndDescriptionPlaceByTheLineCount) {
    const float medium[] = {-190.0f, -190.0f, -200.0f, -212.0f, -212.0f};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        std::vector<RewardData> lines;
        lines.push_back({"LIFE_01_FULL", 5});
        for (int i = 1; i < n; ++i)
            lines.push_back({"RUBY", 10 * i});
        auto* view = ui->GetpnlView<EventRewardPopup>(UI_VIEW::EventRewardPoppup);
        ASSERT_NE(view, nullptr);
        view->SetRewardDataList(lines);
        trace.Forget();
        ui->ShowPanel(UI_VIEW::EventRewardPoppup);
        Settle();
        const std::vector<nlohmann::json> shown = Events("event.reward");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back()["frame"], n <= 2 ? "small" : "medium");
        if (n >= 3) {
            EXPECT_FLOAT_EQ(shown.back()["description"].get<float>(), medium[n - 3]);
        }
        ASSERT_EQ(shown.back()["lines"].size(), static_cast<size_t>(n));
        EXPECT_EQ(shown.back()["lines"][0]["text"], "x5");
        ui->HidePanel(UI_VIEW::EventRewardPoppup);
        Settle();
    }
}

}  // namespace
