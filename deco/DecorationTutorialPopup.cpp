/*
 * Walks the player through the decoration tutorial as a numbered sequence of texts and
 * pointing-hand animations. Show resets the sequence and schedules NextStepTutorial, which raises
 * the index, sets the text and starts one delayed coroutine that places the hand. On the default
 * steps that coroutine also enables the full-screen button, and a tap there reaches OnClickNext,
 * which moves on or ends the tutorial. On the map and shop steps the button stays off, so the
 * advance comes from a direct call to NextStepTutorial. At most one hand coroutine is kept, in
 * _handRoutine.
 */
#include "deco/DecorationTutorialPopup.h"

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "deco/DecoParts.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIRoot.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::PartOf;
using deco_parts::SetActivePart;

namespace {

// Null when there is no UI manager or it yields no map scene, so callers have to test the result.
DecorationMapScene* Scene() {
    UIManager* views = UIManager::PeekInstance();
    return views ? views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene) : nullptr;
}

}  // namespace

GameObject* DecorationTutorialPopup::BuildTemplate(GameObject* parent) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // The other methods reach these objects by path, such as "Pos/TextPopup/lblText" and
    // "Pos/Hand/lblTip", so the nesting matters as much as the names.
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<DecorationTutorialPopup>();
    // The full-screen button of the tap pages (no sprite of its own: it only takes the tap).
    GameObject* click = GameObject::Create("btnClick", root);
    click->AddComponent<eui::Widget>()->SetDimensions(720, 1280);
    click->AddComponent<eui::BoxCollider>();
    click->AddComponent<eui::Button>();
    GameObject* pos = GameObject::Create("Pos", root);
    GameObject* text = GameObject::Create("TextPopup", pos);
    text->AddComponent<eui::Panel>()->depth = 1;
    auto* fade = text->AddComponent<eui::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.3f;
    // The fade starts disabled so that it does not run on creation; DisplayTextPanel enables it
    // when a text is due.
    fade->SetEnabled(false);
    AddSprite(text, "background", Vector3::Zero(), 640, 200, 1);
    AddLabel(text, "lblText", Vector3(60.0f, 0.0f, 0.0f), 460, 160, 26);
    GameObject::Create("CharPos", text)->SetLocalPosition({-230.0f, 40.0f, 0.0f});
    GameObject* hand = GameObject::Create("Hand", pos);
    eui::Label* tip = popup_template::AddTweLabel(hand, "lblTip", Vector3(0.0f, 80.0f, 0.0f), 200, 40, 24);
    // The tip's background is a child of the label, so switching "lblTip" on or off takes the
    // sprite with it.
    AddSprite(tip->gameObject(), "spriteTip", Vector3::Zero(), 270, 50, 4);
    return root;
}

void DecorationTutorialPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DecorationTutorialPopup;
    BindButton(this, "btnClick", &DecorationTutorialPopup::OnClickNext);
}

void DecorationTutorialPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    GameObject* root = gameObject();
    // Each showing walks the steps from the start (a replayed tutorial too).
    _curTutoIndex = 0;
    // A hand coroutine left from an earlier showing would otherwise wake up and place the hand for
    // a step that is no longer current.
    StopHandRoutine();
    // Taps stay blocked until a default step has shown its hand, so the player cannot skip ahead
    // during the delays.
    SetActivePart(root, "btnClick", false);
    SetAnchor();
    const int top = GetHighSortingOrder();
    // The character, the finger and the circle are each loaded once and kept for later showings. A
    // load that yields nothing leaves its Ref empty and is tried again next time.
    if (!_spineCat)
        if (GameObject* charPos = root->Find("Pos/TextPopup/CharPos"))
            if (GameObject* cat =
                    ResourceLoaderManager::GetInstance()->LoadSpineObject("popup_sidetooltip", charPos)) {
                _spineCat = engine::Ref<GameObject>(cat);
                RenderQueueModifier::SetSortingOrder(cat, top + 3);
                if (auto* skeleton = cat->GetComponent<engine::anim::SkeletonAnimation>())
                    skeleton->state().SetAnimation(0, "idle_2", true);
            }
    SetActivePart(root, "Pos/TextPopup/CharPos", false);
    GameObject* hand = root->Find("Pos/Hand");
    if (!_spineHand && hand)
        if (GameObject* finger = ResourceLoaderManager::GetInstance()->LoadSpineObject("Icon_finger", hand)) {
            _spineHand = engine::Ref<GameObject>(finger);
            finger->SetLocalPosition(Vector3::Zero());
            // The finger gets top + 3 and the circle below gets top + 2, so the finger draws over
            // the circle it points at.
            RenderQueueModifier::SetSortingOrder(finger, top + 3);
        }
    SetActivePart(root, "Pos/Hand/lblTip", false);
    if (GameObject* finger = _spineHand.get()) finger->SetActive(false);
    if (auto* tip = PartOf<eui::Label>(root, "Pos/Hand/lblTip"))
        if (auto* back = PartOf<eui::Sprite>(root, "Pos/Hand/lblTip/spriteTip"))
            back->SetDimensions(tip->width() + 70, back->height());
    if (!_circle && hand)
        if (EffectControl* circle = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::Icon_finger_02, hand, Vector3::Zero(), "UI", top + 2, false)) {
            _circle = engine::Ref<GameObject>(circle->gameObject());
        }
    if (GameObject* circle = _circle.get()) circle->SetActive(false);
    // The template's 720 by 1280 is only a starting size. The tap area is stretched to the current
    // full UI size, taken from the UI manager or, without one, from UIRoot.
    if (auto* area = PartOf<eui::Widget>(root, "btnClick")) {
        UIManager* views = UIManager::PeekInstance();
        area->SetDimensions(views ? views->GetFullWidth() : eui::UIRoot::GetFullWidth(),
                            views ? views->GetFullHeight() : eui::UIRoot::GetFullHeight());
    }
    if (auto* tip = PartOf<TweLabel>(root, "Pos/Hand/lblTip"))
        tip->SetString(LocalizedString::GetString("6823"));
    SetActivePart(root, "Pos/TextPopup", false);
    // The first step starts after kStepDelay. The Ref lets the delayed call do nothing if the
    // popup no longer exists by then.
    const engine::Ref<DecorationTutorialPopup> self(this);
    Invoke(kStepDelay, [self] {
        if (DecorationTutorialPopup* popup = self.get()) popup->NextStepTutorial();
    });
}

// Runs its layout once per popup object; _setUp makes later showings keep the first result.
void DecorationTutorialPopup::SetAnchor() {
    if (_setUp) return;
    _setUp = true;
    GameObject* root = gameObject();
    auto* background = PartOf<eui::Sprite>(root, "Pos/TextPopup/background");
    const int w = eui::UIRoot::GetFullWidth();
    const int h = eui::UIRoot::GetFullHeight();
    if (background) background->SetDimensions(w, background->height());
    if (GameObject* pos = root->Find("Pos")) {
        const int backHeight = background ? background->height() : 0;
        // Places the text near the bottom of a UI whose origin is its centre. With a background
        // 200 high and a UI height of 1280, y is 100 - 640 + 40 = -500, so the background's lower
        // edge lies at -600, 40 units above the screen's edge at -640.
        pos->SetLocalPosition({0.0f, static_cast<float>(backHeight / 2 - h / 2 + 40), 0.0f});
    }
}

// Opens the text panel with a fade, for the steps that begin a new passage. A null or empty id
// returns early and leaves the panel as it was.
void DecorationTutorialPopup::DisplayTextPanel(const char* textId) {
    if (!textId || !*textId) return;
    GameObject* root = gameObject();
    if (auto* label = PartOf<eui::Label>(root, "Pos/TextPopup/lblText"))
        label->SetText(LocalizedString::GetString(textId));
    if (auto* fade = PartOf<eui::TweenAlpha>(root, "Pos/TextPopup")) {
        // The tween has to be enabled first because the template switches it off. Rewinding before
        // playing makes the fade run from 0 to 1 again each time the panel opens.
        fade->SetEnabled(true);
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    SetActivePart(root, "Pos/TextPopup", true);
    SetActivePart(root, "Pos/TextPopup/background", true);
    SetActivePart(root, "Pos/TextPopup/lblText", true);
    SetActivePart(root, "Pos/TextPopup/CharPos", true);
}

// Swaps the words only, without a fade and without making the panel visible. Steps 2, 5 and 8 use
// it because the step before each of them has opened the panel.
void DecorationTutorialPopup::SetTutoText(const char* textId) {
    if (auto* label = PartOf<eui::Label>(gameObject(), "Pos/TextPopup/lblText"))
        label->SetText(LocalizedString::GetString(textId));
}

bool DecorationTutorialPopup::textVisible() const {
    const GameObject* text = gameObject()->Find("Pos/TextPopup");
    return text && text->activeSelf();
}

void DecorationTutorialPopup::StopHandRoutine() {
    if (_handRoutine) StopCoroutine(_handRoutine);
    // Clearing the handle keeps a later call from stopping the same coroutine twice.
    _handRoutine = {};
}

// Moves exactly one step forward. Steps 1, 4 and 7 open the panel, 8 replaces its text, 2 and 5
// replace the text and point at the map, and 3 and 6 point at the shop without touching the text.
void DecorationTutorialPopup::NextStepTutorial() {
    const int step = _curTutoIndex + 1;
    // Past the last step the call changes nothing: the index, the text and the hand stay as they
    // are.
    if (step < 1 || step > TUTORIAL_STEP) return;
    _curTutoIndex = step;
    // Indexed by step, so entry 0 is a filler and the empty entries at 3 and 6 are the shop steps.
    // A new step needs an entry here and a case below.
    static constexpr const char* kTexts[TUTORIAL_STEP + 1] = {"",     "6811", "6812", "",    "6813",
                                                              "6814", "",     "6815", "6816"};
    std::string hand = "default";
    // The previous step may still be waiting out its delay. Stopping it first keeps its hand from
    // appearing over the new step.
    StopHandRoutine();
    switch (step) {
        case 1:
        case 4:
        case 7:
            DisplayTextPanel(kTexts[step]);
            _handRoutine = StartCoroutine(OnPlayHandDefault(kStepDelay));
            break;
        case 8:
            SetTutoText(kTexts[step]);
            _handRoutine = StartCoroutine(OnPlayHandDefault(kStepDelay));
            break;
        case 2:
        case 5: {
            SetTutoText(kTexts[step]);
            const DecorationMap* map = DecorationMap::instance();
            // The point is read now, before the delay, for layer "0" in step 2 and layer "1" in
            // step 5. Without a map it falls back to the zero vector.
            const Vector3 point = map ? map->GetTutoHandPos(step == 2 ? "0" : "1") : Vector3{};
            hand = "map";
            _handRoutine = StartCoroutine(OnPlayHandWorld(point, kStepDelay));
            break;
        }
        case 3:
        case 6:
            hand = "shop";
            // Without the map scene there is no button to point at, so no coroutine starts and the
            // trace records "none".
            if (const DecorationMapScene* scene = Scene())
                _handRoutine = StartCoroutine(OnPlayHandShop(scene->GetEquipButtonPos(), kStepDelay));
            else
                hand = "none";
            break;
        default:
            break;
    }
    engine::Trace::Event("deco.tutorial", {{"step", step}, {"text", kTexts[step]}, {"hand", hand}});
}

// Plays "start" once and queues the given idle animation to loop after it. The final Advance by
// zero time applies the new animation at once instead of waiting for the next update.
void DecorationTutorialPopup::PlayHand(const char* idle) {
    if (GameObject* finger = _spineHand.get()) {
        finger->SetActive(true);
        if (auto* skeleton = finger->GetComponent<engine::anim::SkeletonAnimation>()) {
            skeleton->state().SetAnimation(0, "start", false);
            skeleton->state().AddAnimation(0, idle, true, 0.0f);
            skeleton->Advance(0.0f);
        }
    }
}

engine::Routine DecorationTutorialPopup::OnPlayHandDefault(float delay) {
    co_await engine::WaitSeconds(delay);
    // Map and shop steps move the finger to a world position, so the default step has to bring it
    // back to its parent's origin.
    if (GameObject* finger = _spineHand.get()) finger->SetLocalPosition(Vector3::Zero());
    PlayHand("idle");
    // Enabled only now, after the delay, so that a tap can advance the tutorial only once the hand
    // is showing.
    SetActivePart(gameObject(), "btnClick", true);
    engine::Trace::Event("deco.tutorial", {{"step", _curTutoIndex}, {"handShown", "default"}});
}

// Takes a viewport point, with fractions of the screen size, and turns it into pixels and then UI
// coordinates: (0.5, 0.25) on a 1080 by 1920 screen is pixel (540, 480). The point is passed by
// value so that the coroutine keeps its own copy across the wait.
engine::Routine DecorationTutorialPopup::OnPlayHandWorld(Vector3 viewport, float delay) {
    co_await engine::WaitSeconds(delay);
    const engine::Vector2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                                 viewport.y * static_cast<float>(engine::Screen::height())};
    const engine::Vector2 ui = eui::UIRoot::ScreenToUi(screen);
    const Vector3 world{ui.x, ui.y, 0.0f};
    if (GameObject* circle = _circle.get()) {
        circle->SetPosition(world);
        circle->SetActive(true);
    }
    if (GameObject* finger = _spineHand.get()) finger->SetPosition(world);
    if (GameObject* tip = gameObject()->Find("Pos/Hand/lblTip")) {
        // The tip is placed 0.12 units above the finger so that the two do not cover each other.
        tip->SetPosition(world + Vector3{0.0f, 0.12f, 0.0f});
        tip->SetActive(true);
    }
    PlayHand("idle2");
    engine::Trace::Event("deco.tutorial",
                         {{"step", _curTutoIndex}, {"handShown", "map"}, {"x", world.x}, {"y", world.y}});
}

// The button's position is already in world space, so it is used without the conversion the map
// steps need. The tip is not switched on here.
engine::Routine DecorationTutorialPopup::OnPlayHandShop(Vector3 world, float delay) {
    co_await engine::WaitSeconds(delay);
    if (GameObject* circle = _circle.get()) {
        circle->SetPosition(world);
        circle->SetActive(true);
    }
    if (GameObject* finger = _spineHand.get()) finger->SetPosition(world);
    PlayHand("idle");
    engine::Trace::Event("deco.tutorial", {{"step", _curTutoIndex}, {"handShown", "shop"}});
}

void DecorationTutorialPopup::OnClickNext() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    GameObject* root = gameObject();
    // The button goes off before the next step starts, so a quick second tap cannot skip a step.
    // OnPlayHandDefault turns it on again where a tap is wanted.
    SetActivePart(root, "btnClick", false);
    SetActivePart(root, "Pos/Hand/lblTip", false);
    if (GameObject* finger = _spineHand.get()) finger->SetActive(false);
    if (GameObject* circle = _circle.get()) circle->SetActive(false);
    if (_curTutoIndex < TUTORIAL_STEP) {
        NextStepTutorial();
        return;
    }
    // Reached only from the last step: the tutorial flag is set to false, the scene is told to
    // update its buttons, and the popup is hidden.
    if (LocalData::decorationData) LocalData::decorationData->IsPlayTutorial(false);
    engine::Trace::Event("deco.tutorial", {{"step", _curTutoIndex}, {"end", true}});
    if (DecorationMapScene* scene = Scene()) scene->SetButtonVisible();
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::DecorationTutorialPopup);
}

// Clears the visuals without ending the tutorial. The step index is kept, so NextStepTutorial goes
// on from the same place, and steps 4 and 7 open the text panel again.
void DecorationTutorialPopup::HideTutorial() {
    GameObject* root = gameObject();
    SetActivePart(root, "Pos/TextPopup", false);
    SetActivePart(root, "Pos/Hand/lblTip", false);
    if (GameObject* circle = _circle.get()) circle->SetActive(false);
    if (GameObject* finger = _spineHand.get()) finger->SetActive(false);
}

// Switches tip, circle and finger together and leaves the text and the tap button alone. Showing
// the hand this way also shows the tip, whichever step is current.
void DecorationTutorialPopup::SetVisibleHand(bool visible) {
    SetActivePart(gameObject(), "Pos/Hand/lblTip", visible);
    if (GameObject* circle = _circle.get()) circle->SetActive(visible);
    if (GameObject* finger = _spineHand.get()) finger->SetActive(visible);
}

// Judges by the finger alone, and is false while it has not been loaded.
bool DecorationTutorialPopup::GetHandActive() const {
    const GameObject* finger = _spineHand.get();
    return finger && finger->activeSelf();
}
