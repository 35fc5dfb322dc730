/*
 * Drives one StageBus through its states and checks which changes it takes, when a timed state
 * ends and which sounds and poses come with it. The fixture puts the bus on an object of its own,
 * outside a wheel, and lets one frame pass so that it wears its character. The tests then set a
 * state, run a counted number of frames and read the state back from the bus or from the captured
 * trace. Reading the trace uses it up, so a test throws away earlier events before the step it
 * measures. A frame lasts 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "engine/anim/Renderer.h"
#include "worldmap/StageBus.h"

using worldmap_test::WheelTest;
using State = StageBus::BusState;

namespace {

// A bus of its own, wearing the default character.
class BusTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create(StageBus::kObjectName);
        bus = object->AddComponent<StageBus>();
        world.RunFrames(1);
        // Drops what the set-up itself traced, so that a test starts with an empty record.
        engine::Trace::TakeCaptured();
    }
    std::vector<std::string> States() {
        std::vector<std::string> out;
        for (const nlohmann::json& e : Events("bus.state"))
            out.push_back(e["state"]);
        return out;
    }
    // Counting also takes the sounds out of the trace: a second call counts just what was played
    // since the first.
    int Sounds(const std::string& name) {
        int n = 0;
        for (const nlohmann::json& e : Events("sound"))
            n += e.value("name", "") == name ? 1 : 0;
        return n;
    }
    StageBus* bus = nullptr;
};

TEST_F(BusTest, TheWheelsStepLeansTheBusOnlyPastAFifthOfADegree) {
    struct Case {
        float step;
        State expected;
    };
    // The order of the cases matters: the last one, 0.3, leaves the bus leaning back, and the
    // checks after the loop read that animation and pose.
    for (const Case& c : {Case{0.2f, State::Stand}, Case{-0.2f, State::Stand}, Case{-0.3f, State::Forward},
                          Case{0.3f, State::Back}}) {
        SCOPED_TRACE(c.step);
        // Setting the current state again has no effect, so passing through None gives each case a
        // newly started Stand.
        bus->busState(State::None);
        bus->busState(State::Stand);
        bus->SetBusAnimation(0.0f, c.step);
        EXPECT_EQ(bus->busState(), c.expected);
    }
    ASSERT_NE(bus->character(), nullptr);
    EXPECT_EQ(bus->character()->gameObject()->name(), StageBus::kDefaultCharacter);
    EXPECT_EQ(bus->character()->state().GetCurrent(0)->animationName(), "back");
    // The pose blends to the lean's in 0.5 s.
    world.RunFrames(25);
    const engine::Vector3 scale = bus->character()->gameObject()->localScale();
    const engine::Vector3 pos = bus->character()->gameObject()->localPosition();
    EXPECT_NEAR(scale.x, 0.95f, 1e-5);
    EXPECT_NEAR(pos.x, -10.0f, 1e-4);
    EXPECT_NEAR(pos.y, 10.0f, 1e-4);
}

TEST_F(BusTest, OnlyNoneTakesTheBusOutOfItsIntroAndTheSameStateChangesNothing) {
    bus->busState(State::Intro);
    bus->busState(State::Stand);
    EXPECT_EQ(bus->busState(), State::Intro) << "Stand during the intro is ignored";
    bus->busState(State::None);
    bus->busState(State::Stand);
    EXPECT_EQ(bus->busState(), State::Stand);
    // The count can differ from stand to stand, so its range is checked here and the value is kept
    // to show that a repeated Stand leaves it alone.
    const int loops = bus->_nextStandLoop;
    EXPECT_GE(loops, 2);
    EXPECT_LE(loops, 5);
    Events("bus.state");
    bus->busState(State::Stand);
    EXPECT_TRUE(States().empty()) << "the same state is no change";
    EXPECT_EQ(bus->_nextStandLoop, loops);

    // An intro that ends stands by itself; a tap's reaction plays its sound and stands again.
    bus->busState(State::None);
    bus->busState(State::Intro);
    // Forgets the None and Intro set above; the list below then holds just what the end of the
    // intro reports.
    Events("bus.state");
    world.RunFrames(61);  // "intro" is 1.2 s
    // None comes first because a Stand set during the intro would be ignored.
    EXPECT_EQ(States(), (std::vector<std::string>{"None", "Stand"}));
    bus->busState(State::Idle01);
    EXPECT_EQ(Sounds("sound_ui_friends_react"), 1);
    world.RunFrames(41);  // "idle01" is 0.8 s
    EXPECT_EQ(bus->busState(), State::Stand);
}

TEST_F(BusTest, AOneSecondStandJumpsAsTheLoopItWaitsForCompletes) {
    bus->busState(State::Stand);
    // Replaces the count the stand chose, which makes the frame of the jump predictable.
    bus->_nextStandLoop = 3;
    Events("bus.state");
    int jumpedAt = -1;
    // Single steps give the exact frame: 3 loops x 1 s / 0.02 s = 150. The limit of 200 ends the
    // loop if no jump comes.
    for (int frame = 1; frame <= 200 && jumpedAt < 0; ++frame) {
        world.RunFrames(1);
        for (const std::string& state : States())
            if (state == "Jump") jumpedAt = frame;
    }
    EXPECT_EQ(jumpedAt, 150) << "the third loop of the 1 s stand ends at 3 s";
    world.RunFrames(36);  // "jump" is 0.7 s
    EXPECT_EQ(bus->busState(), State::Stand) << "then it stands with a new count";

    // A failed stage counts two loops of the stand it queues.
    bus->busState(State::Fail);
    // Read at once, while the bus is still in Fail: the count is set together with the queued
    // stand, not when that stand begins.
    EXPECT_EQ(bus->_nextStandLoop, 2);
}

TEST_F(BusTest, AResumedIntroArrivesWithItsSoundAndDustOnce) {
    bus->busState(State::Intro);
    bus->PauseAnimation(false);
    auto* mesh = bus->character()->gameObject()->GetComponent<engine::anim::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->visible) << "hidden until the curtain has gone";
    EXPECT_EQ(mesh->sortingOrder, StageBus::kCharacterOrder);
    // The intro's clock is kept to show two things: it stands still during the pause, and it moves
    // on after the resume.
    const float held = bus->character()->state().GetCurrent(0)->trackTime();
    world.RunFrames(30);
    EXPECT_EQ(bus->character()->state().GetCurrent(0)->trackTime(), held) << "frozen";
    Events("sound");

    bus->ResumeAnimation();
    EXPECT_TRUE(mesh->visible);
    ASSERT_NE(bus->dust(), nullptr) << "the intro's dust at the bone fx_1";
    EXPECT_EQ(bus->dust()->layer(), WorldMapScroll::kStageScrollLayer);
    EXPECT_EQ(bus->dust()->parent(), bus->character()->gameObject());
    for (const engine::anim::Renderer* renderer :
         bus->dust()->GetComponentsInChildren<engine::anim::Renderer>(true))
        EXPECT_EQ(renderer->sortingOrder, StageBus::kDustOrder);
    EXPECT_EQ(Sounds("sound_ui_friends_clear"), 1);
    engine::GameObject* dust = bus->dust();
    bus->ResumeAnimation();
    EXPECT_EQ(Sounds("sound_ui_friends_clear"), 0) << "a second resume does nothing";
    // The same object as before: the second resume has not replaced the dust.
    EXPECT_EQ(bus->dust(), dust);
    world.RunFrames(5);
    EXPECT_GT(bus->character()->state().GetCurrent(0)->trackTime(), held);
}

}  // namespace
