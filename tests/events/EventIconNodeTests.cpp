// The lobby's icon column: the shown icons stack downward by their heights, the ad icon's own
// step, and the shared countdown's pace.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "events/EventIcon.h"
#include "events/EventIconNode.h"

namespace {

// Stands in for a real icon: the test sets whether it shows, and it records the seconds left at
// each refresh and counts the ends, so the countdown's pace can be read as a list.
class ScriptedIcon : public EventIcon {
public:
    bool SetEventInfos() override { return shown; }
    void UpdateUITime() override { refreshes.push_back(LeftSeconds()); }
    void OnTimeUpdateEnd() override { ++ends; }
    bool shown = false;
    std::vector<int64_t> refreshes;
    int ends = 0;
};

class EventIconNodeTest : public ::testing::Test {
protected:
    EventIconNodeTest() {
        engine::WorldOptions options;
        // Fixed steps tie frame counts to time: 50 frames make one second in the countdown test.
        options.fixedStep = true;
        world = std::make_unique<engine::World>(options);
        engine::GameObject* column = engine::GameObject::Create("eventIcons");
        node = column->AddComponent<EventIconNode>();
        // The icons must exist under these names before AutoSetting runs, because the node is
        // given no other link to them.
        for (const char* name : {"btnDecoration", "btnSpecialShopIcon", "btnGoEventMap", "btnStarLeague",
                                 "btnLadyBugCrown", "btnStarReward", "btnPiggyBank", "btnAD"})
            icons[name] = engine::GameObject::Create(name, column)->AddComponent<ScriptedIcon>();
        node->AutoSetting();
    }
    float Y(const char* name) { return icons[name]->gameObject()->localPosition().y; }
    // Clears every flag first, so each call shows exactly the named icons, then has the node ask
    // them again. Names must come from the constructor's list: the map would add a null entry for
    // any other, and it is dereferenced at once.
    void Show(std::initializer_list<const char*> names) {
        for (auto& [name, icon] : icons)
            icon->shown = false;
        for (const char* name : names)
            icons[name]->shown = true;
        node->SetEventInfos();
    }

    std::unique_ptr<engine::World> world;
    EventIconNode* node = nullptr;
    std::map<std::string, ScriptedIcon*> icons;
};

TEST_F(EventIconNodeTest, ShownIconsStackDownAndTheAdIconTakesItsOwnStep) {
    Show({"btnDecoration", "btnAD"});
    EXPECT_FLOAT_EQ(Y("btnDecoration"), 0.0f);
    EXPECT_FLOAT_EQ(Y("btnAD"), 20.0f);

    // The shop icon takes 130 and the star reward 160, so the next slot is -290. The ad icon
    // stands 20 above that slot instead of in it.
    Show({"btnSpecialShopIcon", "btnStarReward", "btnAD"});
    EXPECT_FLOAT_EQ(Y("btnSpecialShopIcon"), 0.0f);
    EXPECT_FLOAT_EQ(Y("btnStarReward"), -130.0f);
    EXPECT_FLOAT_EQ(Y("btnPiggyBank"), -290.0f) << "a hidden icon takes the slot it would have had";
    EXPECT_FLOAT_EQ(Y("btnAD"), -270.0f);

    Show({"btnPiggyBank", "btnAD"});
    EXPECT_FLOAT_EQ(Y("btnPiggyBank"), 0.0f);
    EXPECT_FLOAT_EQ(Y("btnAD"), -150.0f);

    EXPECT_EQ(node->GetEventIcon(EventIconNode::EvectIconType::AdIcon), icons["btnAD"]);
    // No notice icon was created in this column, so its type gives null.
    EXPECT_EQ(node->GetEventIcon(EventIconNode::EvectIconType::NoticeIcon), nullptr);
}

TEST_F(EventIconNodeTest, TheCountdownWakesAtDayBoundariesThenEverySecond) {
    ScriptedIcon* icon = icons["btnGoEventMap"];
    icon->PlayTimeUpdate(86400 + 3);
    EXPECT_EQ(icon->refreshes, (std::vector<int64_t>{86403})) << "the first step runs at once";
    // 86403 leaves 3 over a whole day, so the first wait is 150 frames; the extra frame lets it
    // finish.
    world->RunFrames(151);  // the 3 s beyond the whole day
    EXPECT_EQ(icon->refreshes, (std::vector<int64_t>{86403, 86400}));
    world->RunFrames(50);  // the remainder at exactly a day is 0: one second
    EXPECT_EQ(icon->refreshes, (std::vector<int64_t>{86403, 86400, 86399})) << "then by seconds";
    EXPECT_EQ(icon->ends, 0);

    icon->refreshes.clear();
    // Starting again replaces the running countdown, so no refresh from the old one mixes in. The
    // 200 frames cover 4 s, well past the end, yet the end is reported once and 0 is never shown
    // as a refresh.
    icon->PlayTimeUpdate(2);
    world->RunFrames(200);
    EXPECT_EQ(icon->refreshes, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(icon->ends, 1);
    EXPECT_FALSE(icon->IsTimeUpdateRunning());

    icon->PlayTimeUpdate(0);
    EXPECT_EQ(icon->ends, 2) << "an end already passed ends at the first step";
}

// After most of a day of running, a float end time on the real-time clock reads a second short
// for a quarter of the starts; the countdown keeps whole seconds however old the clock is.
TEST(EventIconCountdown, KeepsWholeSecondsWhenTheRealTimeClockIsOld) {
    engine::WorldOptions options;
    // As a float this is 70000.0390625. Adding 90000 in float rounds to 160000.03125, since floats
    // of that size lie 1/64 apart, and the difference of 89999.99 would cut down to 89999.
    options.fixedDeltaTime = 70000.04f;
    engine::World world(options);
    world.RunFrames(1);
    ASSERT_GT(world.realTimeMicros(), int64_t{70000} * 1000000);
    auto* icon = engine::GameObject::Create("btnStarReward")->AddComponent<ScriptedIcon>();
    icon->PlayTimeUpdate(90000);
    ASSERT_EQ(icon->refreshes.size(), 1u);
    EXPECT_EQ(icon->refreshes[0], 90000);
    // The end is reported within the call, with no frame run. The count of 1 also shows that the
    // replaced countdown reported none of its own.
    icon->PlayTimeUpdate(-1552219200);
    EXPECT_EQ(icon->LeftSeconds(), 0) << "a passed end reads 0 left, not the seconds since it passed";
    EXPECT_EQ(icon->ends, 1);
}

}  // namespace
