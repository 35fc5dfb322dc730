/*
 * Parses short touch scripts and plays them in a world stepped frame by frame, checking which
 * texts are accepted and when the pointer goes down and up. The fixture records those pointer
 * changes by frame number, while the captured trace tells which steps were carried out. Each
 * script is parsed, installed in the world and then stepped. Its steps run in the order written,
 * and one that waits holds back those after it.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"

#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchScript.h"

using namespace engine;
using namespace engine::ui;

TEST(TouchScriptParse, ReadsEveryStepKindAndRefusesMalformedOnes) {
    std::string error;
    const auto steps = TouchScript::Parse(
        "tap 1,2; drag 1,2,3,4,5; hold 360,640,8; press Shop/btnEquip; wait 3; idle; back; shown Map/btnBack",
        error);
    // Stops the test on a failed parse or a wrong count, since the lines below dereference the
    // result and index up to the eighth step.
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 8u);
    using Kind = TouchScript::Step::Kind;
    EXPECT_EQ((*steps)[5].kind, Kind::Idle);
    EXPECT_EQ((*steps)[2].kind, Kind::Hold);
    EXPECT_EQ((*steps)[2].from.x, 360.0f);
    EXPECT_EQ((*steps)[2].from.y, 640.0f);
    EXPECT_EQ((*steps)[2].frames, 8);
    EXPECT_EQ((*steps)[3].kind, Kind::Press);
    EXPECT_EQ((*steps)[3].path, "Shop/btnEquip");
    EXPECT_EQ((*steps)[7].kind, Kind::Shown);
    EXPECT_EQ((*steps)[7].path, "Map/btnBack");
    // A path keeps its inner spaces.
    const auto spaced = TouchScript::Parse("press UI Root/Camera/btnOk", error);
    ASSERT_TRUE(spaced);
    EXPECT_EQ((*spaced)[0].path, "UI Root/Camera/btnOk");

    // Covers a missing frame count, a count that is zero, fractional or not a number, a path that
    // is absent or blank, an argument where none belongs, and an unknown verb. Each must also fill
    // in a reason, checked on a fresh string.
    for (const char* bad : {"hold 1,2", "hold 1,2,0", "hold 1,2,1.5", "hold 1,2,x", "press", "press  ",
                            "shown", "shown  ", "hold", "idle 3", "show btnOk"}) {
        std::string why;
        EXPECT_FALSE(TouchScript::Parse(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

class TouchScriptTest : public UiTest {
protected:
    // A clickable "btnOk" under the root, switched off; each click counts.
    GameObject* HiddenButton(int& clicks) {
        // The click handler holds the caller's counter by reference, so that counter must outlive
        // every frame in which the button can be clicked.
        GameObject* button = AddWidget<Sprite>(root, "btnOk", {100, -200}, 100, 60, 1)->gameObject();
        button->AddComponent<BoxCollider>();
        button->AddComponent<Button>()->AddOnClick([&clicks] { ++clicks; });
        button->SetActive(false);
        return button;
    }
    void Frames(int n) {
        // Steps one frame at a time because the pointer flags are read after each step; a single
        // run of n frames would miss the changes in between.
        for (int i = 0; i < n; ++i) {
            world->Step();
            if (Input::GetPointerDown()) downs.push_back(world->frameCount());
            if (Input::GetPointerUp()) ups.push_back(world->frameCount());
        }
    }
    std::vector<uint64_t> downs;
    std::vector<uint64_t> ups;
};

TEST_F(TouchScriptTest, AHoldKeepsThePointerDownForItsFramesAndAPressTapsTheStillWidget) {
    int clicks = 0;
    GameObject* button = HiddenButton(clicks);

    std::string error;
    TouchScript script(*TouchScript::Parse("hold 10,20,8; press btnOk", error));
    // Capture has to be on before the first frame, or the hold's trace line would be lost.
    Trace::CaptureForTests(true);
    script.Install(*world);
    Frames(12);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // Down in one frame, held through 8 more, up in the frame after them.
    EXPECT_EQ(ups[0] - downs[0], 9u);
    EXPECT_FALSE(script.done()) << "the widget is not shown yet";

    button->SetActive(true);
    Frames(8);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(script.done());
    std::vector<std::string> kinds;
    // Takes the lines before capture is switched off. The hold lasts many frames yet leaves one
    // line, so the list has one entry per step.
    for (const auto& line : Trace::TakeCaptured())
        if (line.value("ev", "") == "touch") kinds.push_back(line.value("kind", ""));
    Trace::CaptureForTests(false);
    EXPECT_EQ(kinds, (std::vector<std::string>{"hold", "press"}));
}

// An idle step holds the script until the idle check holds, then the next touch goes.
TEST_F(TouchScriptTest, AnIdleStepWaitsForTheIdleCheck) {
    std::string error;
    TouchScript script(*TouchScript::Parse("idle; tap 10,20", error));
    bool idle = false;
    // The check reads the local flag by reference, so setting it later releases the script without
    // installing it again.
    script.SetIdleCheck([&idle] { return idle; });
    script.Install(*world);
    Frames(10);
    EXPECT_TRUE(downs.empty());
    idle = true;
    Frames(4);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_TRUE(script.done());
}

// A shown step holds the script, touching nothing, until its widget is visible, touchable and has
// stood still for a frame (as a press would tap it); then the next touch goes.
TEST_F(TouchScriptTest, AShownStepWaitsForTheStillWidgetWithoutTouchingIt) {
    int clicks = 0;
    GameObject* button = HiddenButton(clicks);

    std::string error;
    TouchScript script(*TouchScript::Parse("shown btnOk; tap 10,20", error));
    Trace::CaptureForTests(true);
    script.Install(*world);
    Frames(10);
    EXPECT_TRUE(downs.empty()) << "the widget is not shown yet";

    // Shown, but still sliding in: the step waits until it stands still.
    button->SetActive(true);
    // Moves the button before every step, x running from 100 to 150 in tens, so no two of these
    // frames see it in the same place.
    for (int i = 0; i < 6; ++i) {
        button->SetLocalPosition(Vector3(100.0f + 10.0f * static_cast<float>(i), -200.0f, 0.0f));
        Frames(1);
    }
    EXPECT_TRUE(downs.empty()) << "the widget is still moving";
    EXPECT_FALSE(script.done());

    Frames(6);
    // The one pointer press counted below belongs to the tap at 10,20, which misses the button.
    EXPECT_EQ(clicks, 0) << "a shown step taps nothing";
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_TRUE(script.done());
    std::vector<std::string> kinds;
    std::string path;
    for (const auto& line : Trace::TakeCaptured())
        if (line.value("ev", "") == "touch") {
            kinds.push_back(line.value("kind", ""));
            if (kinds.back() == "shown") path = line.value("path", "");
        }
    Trace::CaptureForTests(false);
    EXPECT_EQ(kinds, (std::vector<std::string>{"shown", "tap"}));
    EXPECT_EQ(path, "btnOk");
}
