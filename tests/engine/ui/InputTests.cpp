/*
 * Checks how touches and keys reach widgets: which collider a point hits, which object gets the
 * press, drag, release and click, and how buttons, toggles, sliders and copied templates react.
 * Input calls queue events, and a world step, or Input::Dispatch in one place, delivers them.
 * Whether a step stands between a press and a change to the scene therefore decides which object
 * owns the touch. Positions come from Input::ScreenPositionOf, in pixels, while RaycastUi takes
 * the same units as the widget positions.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"

#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Notes every touch notification it gets.
class TouchRecorder : public Component, public InputReceiver {
public:
    void OnPress(bool pressed) override { events.push_back(pressed ? "press" : "release"); }
    void OnClick() override { events.push_back("click"); }
    void OnDrag(Vector2 delta) override {
        events.push_back("drag");
        // Sums the deltas, so a test can compare the whole travel however many drag events it was
        // split into.
        dragged = dragged + delta;
    }
    std::vector<std::string> events;
    Vector2 dragged;
};

// One row of the hit table: the depths of side A, then those of side B, and the letter of the
// object that must be hit.
struct HitCase {
    const char* what;
    int panelDepthA, sortingOrderA, widgetDepthA;
    int panelDepthB, sortingOrderB, widgetDepthB;
    char winner;
};

}  // namespace

// Two overlapping colliders under two panels (B later in the hierarchy).
TEST_F(UiTest, HitTestPicksTopCollider) {
    // Together the rows fix the order of comparison: sorting order, panel depth, widget depth,
    // then place in the hierarchy. In the second row panel depth 3 with widget depth 0 beats panel
    // depth 1 with widget depth 10.
    const HitCase cases[] = {
        {"higher widget depth wins in equal panels", 0, 0, 1, 0, 0, 2, 'B'},
        {"panel depth beats widget depth", 3, 0, 0, 1, 0, 10, 'A'},
        {"sorting order beats panel depth", 0, 1, 0, 5, 0, 5, 'A'},
        {"ties go to the later object", 2, 0, 4, 2, 0, 4, 'B'},
        {"depth beats hierarchy order", 0, 0, 3, 0, 0, 2, 'A'},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto makeSide = [&](const char* name, int panelDepth, int order, int depth) {
            auto* panelObject = GameObject::Create(std::string("Panel") + name, root);
            auto* panel = panelObject->AddComponent<Panel>();
            panel->depth = panelDepth;
            panel->sortingOrder = order;
            auto* w = AddWidget(panelObject, name, {10.0f, 0.0f}, 100, 100, depth);
            w->gameObject()->AddComponent<BoxCollider>();
            return panelObject;
        };
        // A must be made before B, since the tie row expects the later object to win.
        GameObject* a = makeSide("A", c.panelDepthA, c.sortingOrderA, c.widgetDepthA);
        GameObject* b = makeSide("B", c.panelDepthB, c.sortingOrderB, c.widgetDepthB);
        BoxCollider* hit = Input::RaycastUi({0.0f, 0.0f});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject()->name(), std::string(1, c.winner));
        // Both colliders lie under the point, so the winner was chosen by order and not because
        // the other was missed.
        EXPECT_EQ(Input::RaycastAll({0.0f, 0.0f}).size(), 2u);
        // Removed at once, because colliders left from one row would be hit in the next and break
        // the count of two.
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

TEST_F(UiTest, BlockingColliderSwallowsTouchesAndClippedCollidersAreMissed) {
    auto* button = AddWidget(root, "Button", {0, 0}, 100, 100, 1)->gameObject();
    int clicks = 0;
    // No collider is added by hand here: the button brings its own, as
    // ButtonClicksTraceAndDisabledLook asserts.
    button->AddComponent<Button>()->AddOnClick([&] { ++clicks; });
    // A full-screen backdrop without any listener above the button.
    auto* backdrop = AddWidget(root, "Backdrop", {0, 0}, 2000, 2000, 10)->gameObject();
    // A collider alone is enough to stop the touch. The tap ends at the topmost hit even though
    // nothing there listens, and does not fall through to the button.
    backdrop->AddComponent<BoxCollider>();

    Input::Tap(Input::ScreenPositionOf(button));
    world->RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Input::RaycastUi({0, 0})->gameObject(), backdrop);

    backdrop->SetActive(false);
    Input::Tap(Input::ScreenPositionOf(button));
    world->RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // A collider outside its panel's clip region cannot be hit, even where it lies on screen.
    auto* clipObject = GameObject::Create("Clip", root);
    auto* clip = clipObject->AddComponent<Panel>();
    clip->clipping = Clipping::SoftClip;
    // The region is 200 by 200 at the origin, so the box at y 300 lies wholly outside it. Its
    // depth of 50 would otherwise make it the top hit there.
    clip->SetClipRegion({0, 0}, {200, 200});
    auto* outside = AddWidget(clipObject, "Outside", {0, 300}, 100, 100, 50)->gameObject();
    outside->AddComponent<BoxCollider>();
    EXPECT_EQ(Input::RaycastUi({0, 300}), nullptr);
    EXPECT_EQ(Input::RaycastUi({0, 0})->gameObject(), button);
}

// A view that opens over a control while a touch is down on it (a reply's popup) does not take
// that touch: lifted where it went down, it clicks the control; lifted elsewhere, nothing.
TEST_F(UiTest, AViewOpenedOverAPressedControlLeavesItItsClick) {
    auto* button = AddWidget(root, "Button", {0, 0}, 100, 100, 1)->gameObject();
    int clicks = 0;
    button->AddComponent<Button>()->AddOnClick([&] { ++clicks; });
    auto* popup = AddWidget(root, "Popup", {0, 0}, 2000, 2000, 10)->gameObject();
    popup->AddComponent<BoxCollider>();
    auto* popupTouches = popup->AddComponent<TouchRecorder>();
    popup->SetActive(false);
    const Vector2 centre = Input::ScreenPositionOf(button);

    Input::Press(centre);
    // This frame delivers the press while the popup is still hidden, which ties the touch to the
    // button. Without it press and release would be handled together, after the popup had opened.
    world->Step();
    popup->SetActive(true);
    Input::Release(centre);
    world->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(popupTouches->events.empty());

    popup->SetActive(false);
    Input::Press(centre);
    world->Step();
    popup->SetActive(true);
    // 300 pixels to the side is off the button but still over the popup, and neither of them may
    // get a click from it.
    Input::Release(centre + Vector2{300.0f, 0.0f});
    world->Step();
    EXPECT_EQ(clicks, 1) << "lifted away from the control";
    // With the view up before the touch, the view takes it.
    Input::Tap(centre);
    world->RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // The list holds everything the popup has received in the whole test, so it also proves that
    // the second touch sent it nothing.
    EXPECT_EQ(popupTouches->events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(UiTest, PressDragReleaseDispatch) {
    auto* target = AddWidget(root, "Target", {0, 0}, 200, 200)->gameObject();
    target->AddComponent<BoxCollider>();
    auto* rec = target->AddComponent<TouchRecorder>();
    const Vector2 centre = Input::ScreenPositionOf(target);

    // All four events are queued before a single step, so this also checks that one frame delivers
    // them in order and merges none.
    Input::Press(centre);
    Input::Move(centre + Vector2{9.0f, 0.0f});
    // Positions are absolute and deltas relative: the moves give (9, 0) and (9, 9), which add up
    // to (18, 9). The release at the same point adds no third drag.
    Input::Move(centre + Vector2{18.0f, 9.0f});
    Input::Release(centre + Vector2{18.0f, 9.0f});
    world->Step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press", "drag", "drag", "release", "click"}));
    // Drag deltas arrive in UI units, so the pixel travel is scaled before it is compared.
    const float unitsPerPixel = UIRoot::PixelSizeAdjustment();
    EXPECT_NEAR(rec->dragged.x, 18.0f * unitsPerPixel, 1e-3f);
    EXPECT_NEAR(rec->dragged.y, 9.0f * unitsPerPixel, 1e-3f);

    // Lifted away from the collider: no click.
    rec->events.clear();
    Input::Press(centre);
    // The touch jumps without a Move, yet a drag is reported before the release, so a receiver
    // still learns of the last stretch.
    Input::Release(centre + Vector2{300.0f, 0.0f});
    // Delivers the queued events directly, without running a world frame.
    Input::Dispatch();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press", "drag", "release"}));
    EXPECT_FALSE(Input::isTouching());
}

TEST_F(UiTest, ButtonClicksTraceAndDisabledLook) {
    auto* sprite = AddWidget(root, "Ok", {0, 0}, 100, 60);
    auto* button = sprite->gameObject()->AddComponent<Button>();
    std::vector<int> order;
    button->AddOnClick([&] { order.push_back(1); });
    button->AddOnClick([&] { order.push_back(2); });
    ASSERT_NE(sprite->gameObject()->GetComponent<BoxCollider>(), nullptr);
    // A colour given after the button was made is its normal look.
    const Color red{1, 0, 0, 1};
    sprite->SetColor(red);

    // Capturing must be on before the tap, or the click would leave no event to take.
    Trace::CaptureForTests(true);
    Input::Tap(Input::ScreenPositionOf(sprite->gameObject()));
    world->RunFrames(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(sprite->color(), red);
    // Taking the events also empties the store, which lets the later check for an empty result
    // stand for the disabled button alone.
    const auto events = Trace::TakeCaptured();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "ui.click");
    EXPECT_EQ(events[0]["path"], "UIRoot/Ok");

    // The look changes within the call; no frame is run before the colour is read.
    button->SetIsEnabled(false);
    EXPECT_EQ(sprite->color().r, button->disabledColor.r);
    Input::Tap(Input::ScreenPositionOf(sprite->gameObject()));
    world->RunFrames(2);
    // A direct call to Click must be refused as well as a tap, so the disabled state is checked in
    // the click itself and not only through touch handling.
    button->Click();
    EXPECT_EQ(order.size(), 2u);
    EXPECT_TRUE(Trace::TakeCaptured().empty());
    Trace::CaptureForTests(false);

    // Brings back red, the colour set after the button was made, and not the one the sprite had at
    // that time.
    button->SetIsEnabled(true);
    EXPECT_EQ(sprite->color(), red);
}

TEST_F(UiTest, BackKeyIsUpForOneFrame) {
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    // The key is only queued here. It reads as up in the next frame and is gone in the one after.
    Input::PressBackKey();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    world->Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    world->Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(UiTest, RadioTogglesKeepOneOn) {
    auto makeToggle = [&](const char* name, float x) {
        auto* w = AddWidget(root, name, {x, 0}, 80, 80);
        auto* t = w->gameObject()->AddComponent<Toggle>();
        w->gameObject()->AddComponent<BoxCollider>();
        // Sharing a group number is what makes the two exclusive; nothing else links them.
        t->group = 7;
        return t;
    };
    Toggle* a = makeToggle("A", -100);
    Toggle* b = makeToggle("B", 100);
    std::vector<bool> aChanges;
    a->onChange.push_back([&](bool v) { aChanges.push_back(v); });

    // A is tapped twice: the second tap must neither switch it off nor report a change. A
    // therefore records true from the first tap and false when B takes over.
    for (Toggle* t : {a, a, b}) {
        Input::Tap(Input::ScreenPositionOf(t->gameObject()));
        world->RunFrames(2);
    }
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
    EXPECT_EQ(Toggle::GetActiveToggle(7), b);
    EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, SliderFollowsTheTouch) {
    auto* bar = AddWidget<Widget>(root, "Slider", {0, 0}, 400, 40);
    bar->gameObject()->AddComponent<BoxCollider>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    auto* fill = AddWidget<Sprite>(bar->gameObject(), "Fill", {0, 0}, 400, 40);
    fill->type = Sprite::Type::Filled;
    slider->foreground = fill;
    std::vector<float> changes;
    slider->onChange.push_back([&](float v) { changes.push_back(v); });

    // The inverse of the adjustment, turning slider units into the pixels that Input expects.
    const float pixelsPerUnit = 1.0f / UIRoot::PixelSizeAdjustment();
    const Vector2 centre = Input::ScreenPositionOf(bar->gameObject());
    // The bar is 400 wide, so 100 right of the centre is (200 + 100) / 400 = 0.75, set where the
    // touch goes down. The end, 300 left of the centre, gives -0.25 and is held at 0.
    Input::Drag(centre + Vector2{100 * pixelsPerUnit, 0}, centre + Vector2{-300 * pixelsPerUnit, 0}, 2);
    world->RunFrames(4);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.front(), 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);  // dragged past the left end
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(UiTest, CopiedTemplatesKeepTheirUi) {
    auto* templ = GameObject::Create("Popup", root);
    templ->AddComponent<Panel>()->depth = 4;
    auto* title = AddWidget<Label>(templ, "Title", {0, 50}, 200, 40, 2);
    title->SetText("Hi");
    auto* ok = AddWidget<Sprite>(templ, "Ok", {0, -50}, 100, 50, 3);
    ok->spriteName = "btn";
    int clicks = 0;
    auto* button = ok->gameObject()->AddComponent<Button>();
    button->AddOnClick([&] { ++clicks; });
    // Points at a sibling inside the template. The copy must point at its own Title, or its button
    // would act on the template's.
    button->tweenTarget = title->gameObject();
    // Hidden before copying, so the template cannot take the tap meant for the copy. The copy is
    // switched on separately before use.
    templ->SetActive(false);

    GameObject* copy = Instantiate(*templ, root);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Panel>()->depth, 4);
    EXPECT_EQ(copy->Find("Title")->GetComponent<Label>()->text(), "Hi");
    EXPECT_EQ(copy->Find("Ok")->GetComponent<Sprite>()->spriteName, "btn");
    auto* copyButton = copy->Find("Ok")->GetComponent<Button>();
    ASSERT_NE(copyButton, nullptr);
    EXPECT_EQ(copyButton->tweenTarget.get(), copy->Find("Title"));
    Input::Tap(Input::ScreenPositionOf(copy->Find("Ok")));
    world->RunFrames(2);
    // The listener was added to the template's button only, so this click shows that listeners are
    // carried over to the copy.
    EXPECT_EQ(clicks, 1);
}
