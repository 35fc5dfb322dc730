/*
 * Drives the immediate GUI, the keys, the press script, the log console and the popup list through
 * simulated input. Each test builds its objects, queues input through Input or a script, steps the
 * world so that the input is handled, and then checks what the controls, lists or callbacks hold.
 * Queued input has no effect until a frame runs, so a check placed before the step would read the
 * old state.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"

#include "engine/io/Log.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/PopupList.h"
#include "engine/ui/PressScript.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A button "OK" at the top-left and a text field under it; counts the button's clicks.
class Form : public GuiBehaviour {
public:
    // The order of the calls fixes the order in Gui::Items(): the button is item 0 and the field
    // item 1, which the tests index directly. The text returned by the field is stored and passed
    // in again on the next call; without that an edit would be lost.
    void OnGUI() override {
        if (Gui::Button({10, 10, 200, 60}, "OK")) ++clicks;
        text = Gui::TextField({10, 100, 300, 50}, text);
    }
    int clicks = 0;
    std::string text;
};

class ClickCounter : public Component, public InputReceiver {
public:
    void OnClick() override { ++clicks; }
    int clicks = 0;
};

// Screen point (bottom-left origin) of a top-left pixel.
Vector2 At(float x, float yDown) {
    // Flips y, since the GUI rectangles count down from the top while Input counts up from the
    // bottom. On a screen 1000 high, At(50, 30) gives y 970.
    return {x, static_cast<float>(Screen::height()) - yDown};
}

}  // namespace

TEST_F(UiTest, GuiButtonTakesTheTouchFromTheWidgetsUnderIt) {
    auto* form = GameObject::Create("Form")->AddComponent<Form>();
    // A touchable widget under the whole screen.
    Widget* under = AddWidget(root, "under", {0.0f, 0.0f}, 2000, 3000);
    under->gameObject()->AddComponent<BoxCollider>();
    auto* counter = under->gameObject()->AddComponent<ClickCounter>();
    // The controls are listed only once OnGUI has run, so one frame has to pass before the items
    // are read.
    world->Step();
    ASSERT_EQ(Gui::Items().size(), 2u);
    EXPECT_EQ(Gui::Items()[0].control, GuiControl::Button);
    EXPECT_EQ(Gui::Items()[0].owner, "Form");

    // The point lies inside the button, which covers x 10 to 210 and y 10 to 70, and also over the
    // widget below it.
    Input::Tap(At(50, 30));
    world->RunFrames(3);
    EXPECT_EQ(form->clicks, 1) << "true once, in the frame of the release";
    EXPECT_EQ(counter->clicks, 0) << "the GUI's press reaches no collider";

    // Clear of both controls: the field, the lower and wider one, ends at x 310 and y 150.
    Input::Tap(At(500, 700));
    world->RunFrames(3);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(counter->clicks, 1) << "a touch beside the controls goes to the widgets";

    // Down on the button, lifted elsewhere: no click.
    Input::Press(At(50, 30));
    // The frame between press and release lets the button see the touch go down before it is
    // lifted at x 600, outside its right edge at 210.
    world->Step();
    Input::Release(At(600, 30));
    world->RunFrames(2);
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(UiTest, GuiTextFieldEditsWhileItHasTheKeyboard) {
    auto* form = GameObject::Create("Form")->AddComponent<Form>();
    world->Step();
    // Typed before any press, so the field must stay empty. These characters must not turn up
    // later either, as the exact text checked below shows.
    Input::TypeText("ignored");
    world->RunFrames(2);
    EXPECT_EQ(form->text, "") << "no field has the keyboard yet";

    Input::Tap(At(50, 120));
    world->RunFrames(3);
    Input::TypeText("ab");
    world->Step();
    // Several bytes make up this one character. A Backspace that removed a single byte would leave
    // a broken tail and fail the comparison with "ab".
    Input::TypeText("\xED\x85\x8C");  // one Hangul syllable
    world->Step();
    EXPECT_EQ(form->text, "ab\xED\x85\x8C");
    EXPECT_TRUE(Gui::Items()[1].focused);
    Input::PressKey(Key::Backspace);
    world->Step();
    EXPECT_EQ(form->text, "ab") << "Backspace takes the whole last character";

    Input::Tap(At(600, 900));
    world->RunFrames(3);
    Input::TypeText("x");
    world->RunFrames(2);
    EXPECT_EQ(form->text, "ab") << "a press elsewhere took the keyboard away";
    EXPECT_FALSE(Gui::Items()[1].focused);
}

TEST_F(UiTest, KeysReadAsDownHeldAndUp) {
    // PressKey is a whole stroke, so down, held and up all read true in the same frame, unlike the
    // separate KeyDown and KeyUp further on.
    Input::PressKey(Key::KeypadEnter);
    world->Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::KeypadEnter));
    EXPECT_TRUE(Input::GetKey(Key::KeypadEnter));
    EXPECT_TRUE(Input::GetKeyUp(Key::KeypadEnter));
    world->Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::KeypadEnter));
    EXPECT_FALSE(Input::GetKeyUp(Key::KeypadEnter)) << "a stroke lasts one frame";

    Input::KeyDown(Key::Keypad6);
    world->Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Keypad6));
    world->Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Keypad6));
    EXPECT_TRUE(Input::GetKey(Key::Keypad6)) << "held between down and up";
    Input::KeyUp(Key::Keypad6);
    world->Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Keypad6));
    EXPECT_FALSE(Input::GetKey(Key::Keypad6));

    // Names must survive the round trip from key to name and back; a name that stands for no key
    // gives an empty result.
    for (Key key : {Key::Escape, Key::Plus, Key::KeypadMultiply, Key::F1})
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    EXPECT_FALSE(KeyFromName("Keypad5"));
}

TEST_F(UiTest, PressScriptPressesGuiControlsTypesAndStrokesKeys) {
    auto* form = GameObject::Create("Form")->AddComponent<Form>();
    std::string error;
    EXPECT_FALSE(PressScript::Parse("key:Nope", error)) << "an unknown key is refused";
    // The entries run in order: the button is clicked, the field gets the keyboard, "hi" is typed
    // and one Backspace leaves "h".
    const auto entries = PressScript::Parse("gui:OK;gui:;type:hi;key:Backspace", error);
    ASSERT_TRUE(entries) << error;
    PressScript script(*entries);
    script.Install(*world);
    // The limit of 40 frames ends the loop when an entry never finds its control; the check after
    // it then prints what the script was waiting for.
    for (int i = 0; i < 40 && !script.done(); ++i)
        world->Step();
    EXPECT_TRUE(script.done()) << script.waitingFor();
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(form->text, "h") << "the empty field was pressed, typed into, and one character taken back";
}

TEST_F(UiTest, LogConsoleKeepsTheLogAndRunsCommandEntries) {
    auto* console = GameObject::Create("Console")->AddComponent<LogConsole>();
    int enabled = 0;
    console->onEnabled = [&] { ++enabled; };
    // The callback was set after the component was added, so the object is switched off and on to
    // trigger it. A count of 1 shows that switching off does not call it.
    console->gameObject()->SetActive(false);
    console->gameObject()->SetActive(true);
    EXPECT_EQ(enabled, 1);
    // The lines reach the console whatever the log's own output is.
    Log::SetSink([](LogLevel, std::string_view) {});
    // Four lines make three entries, because the repeated warning only raises the count of the one
    // before it.
    Log::Error("disk full");
    Log::Warning("slow frame");
    Log::Warning("slow frame");
    Log::Info("login token=abc123 done");
    world->Step();
    ASSERT_EQ(console->entries().size(), 3u);
    EXPECT_EQ(console->entries()[0].logType, LogKind::Error);
    // The cast pins the number behind the enum name, as the 99 does further down, so renumbering
    // the kinds fails here.
    EXPECT_EQ(static_cast<int>(console->entries()[1].logType), 2);
    EXPECT_EQ(console->entries()[1].count, 2) << "an equal line is counted on its first";
    EXPECT_EQ(console->entries()[2].logType, LogKind::Log);
    EXPECT_EQ(console->entries()[2].condition, "login token=*** done");
    EXPECT_TRUE(Gui::Items().empty()) << "closed, it draws nothing";

    int ran = 0;
    bool queued = true;
    // Hands the command over on the first call and an empty list afterwards, so later calls add no
    // second row.
    console->takeEntries = [&] {
        std::vector<LogEntry> out;
        if (!queued) return out;
        queued = false;
        LogEntry command;
        command.logType = LogKind::Commend;
        command.condition = command.stacktrace = "ShowFPS";
        command.action = [&] { ++ran; };
        out.push_back(command);
        return out;
    };
    std::vector<std::string> selected;
    console->onSelect = [&](const LogEntry& e) { selected.push_back(e.condition); };
    console->Open();
    world->RunFrames(2);
    ASSERT_EQ(console->entries().size(), 4u);
    EXPECT_EQ(static_cast<int>(console->entries()[3].logType), 99);
    // The row is looked up by its label, which is the entry's condition with "> " in front. It
    // exists only while the console is open and has drawn a frame.
    const GuiItem* row = Gui::Find("> ShowFPS");
    ASSERT_NE(row, nullptr);
    Input::Tap(Gui::ScreenCenter(*row));
    world->RunFrames(3);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(selected, std::vector<std::string>{"ShowFPS"});
    EXPECT_TRUE(console->entries().empty()) << "an action clears the list";

    Input::PressKey(Key::F1);
    world->Step();
    EXPECT_FALSE(console->isShown());
    // The sink is set through a static call and would outlive this test, so the swallowing one is
    // replaced here.
    Log::SetSink({});
    // Only the value of the secret field is masked; the key, the spacing and the harmless field
    // stay as they were.
    EXPECT_EQ(LogConsole::MaskSecrets(R"({"session_key": "s3cr3t", "name": "x"})"),
              R"({"session_key": "***", "name": "x"})");
}

TEST_F(UiTest, PopupListOpensItsRowsAndARowChooses) {
    Widget* face = AddWidget(root, "Presets", {0.0f, 200.0f}, 240, 50);
    face->gameObject()->AddComponent<BoxCollider>();
    auto* list = face->gameObject()->AddComponent<PopupList>();
    list->items = {"ruletest", "real", "a b"};
    std::vector<std::string> chosen;
    // The callback gets no argument and reads the value from the list, so the new value must be in
    // place before the callbacks run.
    list->onChange.push_back([&] { chosen.push_back(list->value()); });
    world->Step();

    Input::Tap(Input::ScreenPositionOf(face->gameObject()));
    world->RunFrames(3);
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(chosen.empty()) << "opening chooses nothing";
    GameObject* real = face->gameObject()->Find("List/real");
    ASSERT_NE(real, nullptr);
    // The blank in "a b" rules it out as an object name, so the row is named after its index, 2,
    // while "real" keeps its own name.
    EXPECT_NE(face->gameObject()->Find("List/Item2"), nullptr) << "an item that is no plain name";
    // Screen y grows upwards, so a smaller y means lower on the screen.
    EXPECT_LT(Input::ScreenPositionOf(real).y, Input::ScreenPositionOf(face->gameObject()).y) << "below it";

    Input::Tap(Input::ScreenPositionOf(real));
    world->RunFrames(3);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(chosen, std::vector<std::string>{"real"});

    // Opens the list again and closes it by its face. No row is pressed, so the single earlier
    // choice must stay the only one.
    Input::Tap(Input::ScreenPositionOf(face->gameObject()));
    world->RunFrames(3);
    Input::Tap(Input::ScreenPositionOf(face->gameObject()));
    world->RunFrames(3);
    EXPECT_FALSE(list->isOpen()) << "a second click closes it";
    EXPECT_EQ(chosen.size(), 1u);
}
