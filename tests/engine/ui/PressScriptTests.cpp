/*
 * Checks the parsing of a list of button names, the matching of a name against an object's path,
 * and a script that presses the named buttons one after another. Once installed, the script works
 * as the world steps, so tests change a button, run some frames and look at the recorded clicks.
 * An entry that cannot be pressed yet holds up those after it.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"

#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressScript.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct ParseCase {
    const char* list;
    std::vector<std::string> entries;
};

}  // namespace

TEST(PressScriptParse, SplitsTrimsAndRefusesEmptyEntries) {
    const ParseCase good[] = {
        {"btnPlay", {"btnPlay"}},
        {"btnAccept;btnAgree;btnPlay", {"btnAccept", "btnAgree", "btnPlay"}},
        {" start/btnPlay ; a/b/c", {"start/btnPlay", "a/b/c"}},
    };
    for (const ParseCase& c : good) {
        std::string error;
        const auto entries = PressScript::Parse(c.list, error);
        // Stops the test on a refusal, since the next line reads through the result.
        ASSERT_TRUE(entries) << c.list;
        EXPECT_EQ(*entries, c.entries);
    }
    for (const char* bad : {"", ";", "a;;b", "a;", " ; a"}) {
        std::string error;
        EXPECT_FALSE(PressScript::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

class PressScriptTest : public UiTest {
protected:
    // A button with a sprite under the root; its clicks are counted in `clicks` by name.
    GameObject* AddButton(GameObject* parent, const std::string& name, Vector2 pos, int depth = 1) {
        auto* sprite = AddWidget<Sprite>(parent, name, pos, 100, 60, depth);
        GameObject* object = sprite->gameObject();
        object->AddComponent<BoxCollider>();
        // The callback notes the name at each click, so order and repeats both show in clicks.
        object->AddComponent<Button>()->AddOnClick([this, name] { clicks.push_back(name); });
        return object;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step();
    }
    std::vector<std::string> clicks;
};

TEST_F(PressScriptTest, MatchesWholePathsAndWholeEndings) {
    GameObject* group = GameObject::Create("start", root);
    GameObject* play = AddButton(group, "btnPlay", {0, 0});
    EXPECT_TRUE(PressScript::Matches(play, "btnPlay"));
    EXPECT_TRUE(PressScript::Matches(play, "start/btnPlay"));
    EXPECT_TRUE(PressScript::Matches(play, "UIRoot/start/btnPlay"));
    EXPECT_FALSE(PressScript::Matches(play, "Play"));
    // The path does end with this text, but the match would begin inside the name "start", so it
    // is not a whole ending.
    EXPECT_FALSE(PressScript::Matches(play, "tart/btnPlay"));
    EXPECT_FALSE(PressScript::Matches(play, "btnPlay/x"));
    EXPECT_FALSE(PressScript::Matches(play, ""));
}

TEST_F(PressScriptTest, PressesInOrderOnceEachIsTouchable) {
    AddButton(root, "btnAccept", {0, 200});
    GameObject* second = AddButton(root, "btnAgree", {0, 0});
    second->SetActive(false);
    // A disabled button is waited for.
    GameObject* third = AddButton(root, "btnPlay", {0, -200});
    third->GetComponent<Button>()->SetIsEnabled(false);
    // Covered by a blocker until it goes.
    GameObject* blocker = AddWidget(root, "Blocker", {0, -200}, 300, 300, 50)->gameObject();
    // Spans y -350 to -50 at depth 50, over btnPlay (y -230 to -170, depth 1) and clear of
    // btnAgree, whose lower edge is at -30.
    blocker->AddComponent<BoxCollider>();

    // Capture is switched on before the first press and off again once the lines are taken, as it
    // is static state that other tests share.
    Trace::CaptureForTests(true);
    PressScript script({"btnAccept", "btnAgree", "btnPlay"});
    script.Install(*world);
    Frames(10);
    EXPECT_EQ(clicks, std::vector<std::string>{"btnAccept"});
    EXPECT_EQ(script.pressed(), 1u);
    EXPECT_EQ(script.waitingFor(), "btnAgree");

    second->SetActive(true);
    Frames(10);
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnAccept", "btnAgree"}));
    third->GetComponent<Button>()->SetIsEnabled(true);
    Frames(10);
    EXPECT_EQ(script.pressed(), 2u) << "still covered";
    DestroyImmediate(blocker);
    Frames(10);
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnAccept", "btnAgree", "btnPlay"}));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.waitingFor(), "");

    std::vector<std::string> traced;
    for (const auto& line : Trace::TakeCaptured())
        if (line.value("ev", "") == "press") traced.push_back(line.value("object", ""));
    Trace::CaptureForTests(false);
    EXPECT_EQ(traced, (std::vector<std::string>{"UIRoot/btnAccept", "UIRoot/btnAgree", "UIRoot/btnPlay"}));
}

TEST_F(PressScriptTest, WaitsUntilTheWidgetStandsStillAndIsVisible) {
    GameObject* button = AddButton(root, "btnOk", {0, 0});
    button->GetComponent<Sprite>()->SetAlpha(0.0f);
    PressScript script({"btnOk"});
    script.Install(*world);
    Frames(5);
    EXPECT_TRUE(clicks.empty()) << "fully transparent";
    button->GetComponent<Sprite>()->SetAlpha(1.0f);
    // Moving every frame: never pressed.
    for (int i = 0; i < 10; ++i) {
        // The first pass leaves the button at 0, where it already was; from then on it moves 5
        // units before each step. It rests at 45 for the frames after the loop, and is then
        // pressed once.
        button->SetLocalPosition({static_cast<float>(i * 5), 0, 0});
        world->Step();
    }
    EXPECT_TRUE(clicks.empty());
    Frames(5);
    EXPECT_EQ(clicks, std::vector<std::string>{"btnOk"});
}

TEST_F(PressScriptTest, TheSameEntryTwicePressesTwiceAndAClickerReplacesTheTouchInput) {
    AddButton(root, "btnOk", {0, 0});
    std::vector<Vector2> posted;
    PressScript script({"btnOk", "btnOk"});
    // With a clicker given, each press goes to it as a point and no click reaches the button. Two
    // equal entries are two presses, not one merged.
    script.Install(*world, [&posted](Vector2 point) { posted.push_back(point); });
    Frames(12);
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_TRUE(clicks.empty()) << "the clicker took the presses";
    EXPECT_TRUE(script.done());
}
