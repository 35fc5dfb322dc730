/*
 * Shows a speech bubble with a character at the side of the board, at set intervals during play.
 * BuildTemplate makes the objects, AutoSetting finds and wires them, and SetTooltip loads a tip
 * and its times. From then on Update drives everything: it counts down the wait, calls
 * ShowTooltip, counts down the visible time and calls EndTooltip. The bubble object stays active
 * during the slide-out and is switched off when the animator enters "Hidden". _bShow separates the
 * two countdowns and also tells that handler whether the bubble may go.
 */
#include "ingame_ui/IngameSideTooltipNode.h"

#include <memory>

#include "board/IngameObjectFileName.h"
#include "board/StageManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "fx/FxPool.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

using engine::GameObject;
using GameState = StageManager::GameState;

namespace {

// Length of the slide in each direction.
constexpr float kSlideTime = 0.3f;

// The bubble's slide: "Start" brings it in, "End" takes it out and back to "Hidden".
std::shared_ptr<engine::anim::AnimatorController> SlideController() {
    auto controller = std::make_shared<engine::anim::AnimatorController>("popup_sidetooltip_slide");
    controller->AddState(0, "Hidden", true, 1.0f);
    controller->AddState(0, "Start", false, kSlideTime);
    controller->AddState(0, "Shown", true, 1.0f);
    controller->AddState(0, "End", false, kSlideTime);
    controller->AddTransition(0, "", "Start", IngameSideTooltipNode::kTriggerStart);
    controller->AddTransition(0, "", "End", IngameSideTooltipNode::kTriggerEnd);
    // Exit time 1 means the slide plays to its end and then moves on by itself, so two triggers
    // are enough. Entering "Hidden" is what the handler in AutoSetting waits for, so the state
    // name must stay the same in both places.
    controller->AddTransition(0, "Start", "Shown").exitTime = 1.0f;
    controller->AddTransition(0, "End", "Hidden").exitTime = 1.0f;
    return controller;
}

}  // namespace

// The object names and their nesting must match the paths AutoSetting looks up. The node component
// is added last, when its children already exist.
IngameSideTooltipNode* IngameSideTooltipNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::anim::Animator>()->SetController(SlideController());
    GameObject* pos = GameObject::Create("Pos", root);
    pos->SetActive(false);
    GameObject::Create("CharPos", pos)->SetLocalPosition({-40.0f, -45.0f, 0.0f});
    GameObject* bg = GameObject::Create("BG", pos);
    GameObject* bubble = GameObject::Create("spBackground", bg);
    auto* sprite = bubble->AddComponent<engine::ui::Sprite>();
    sprite->atlas = "ingame_ui";
    sprite->spriteName = "tooltip_bg";
    // The bubble grows right and down from its origin, which is why the label sits at a positive x
    // and a negative y, and why Update shifts the collider's centre.
    sprite->pivot = engine::ui::Pivot::TopLeft;
    sprite->SetDimensions(320, 90);
    auto* box = bubble->AddComponent<engine::ui::BoxCollider>();
    // Update sizes the collider from the sprite itself.
    box->autoFromWidget = false;
    bubble->AddComponent<engine::ui::Button>();
    GameObject* text = GameObject::Create("lblTooltip", bg);
    text->SetLocalPosition({170.0f, -45.0f, 0.0f});
    auto* label = text->AddComponent<engine::ui::Label>();
    label->SetDimensions(280, 76);
    label->SetFontSize(22);
    label->SetColor(engine::Color::Black());
    label->depth = 1;
    return root->AddComponent<IngameSideTooltipNode>();
}

// Works with a partial layout: without the bubble it stops early, and the other methods test each
// reference before use.
void IngameSideTooltipNode::AutoSetting() {
    GameObject* root = gameObject();
    if (GameObject* label = root->Find("Pos/BG/lblTooltip"))
        _lblText = label->GetComponent<engine::ui::Label>();
    _animator = root->GetComponent<engine::anim::Animator>();
    _posChar = root->Find("Pos/CharPos");
    _pos = root->Find("Pos");
    GameObject* bubble = root->Find("Pos/BG/spBackground");
    if (!bubble) return;
    _spTexture = bubble->GetComponent<engine::ui::Sprite>();
    _box = bubble->GetComponent<engine::ui::BoxCollider>();
    _btnSkip = bubble->GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = _btnSkip.get()) {
        // Removes earlier handlers, so that running the setup again doesn't make one tap count
        // twice.
        button->onClick.clear();
        button->AddOnClick([handle = engine::Ref<IngameSideTooltipNode>(this)] {
            if (IngameSideTooltipNode* node = handle.get()) node->OnClickSkip();
        });
    }
    // The slide-out ends with the bubble down (the layout's completion hook).
    if (engine::anim::Animator* animator = _animator.get())
        animator->stateEntered.Add([handle = engine::Ref<IngameSideTooltipNode>(this)](
                                       int, const engine::anim::AnimatorStateInfo& info) {
            IngameSideTooltipNode* node = handle.get();
            // The _bShow test keeps a bubble that has been started again from being switched off
            // by the end of the previous slide.
            if (node && info.IsName("Hidden") && !node->_bShow)
                if (GameObject* pos = node->_pos.get()) pos->SetActive(false);
        });
}

// Without info the whole node goes inactive and the old tip is dropped. With info the bubble
// starts hidden and a full interval has to pass before it first appears.
void IngameSideTooltipNode::SetTooltip(std::optional<SideTooltipInfo> info) {
    LanguageManager::SetListItemLocallize(gameObject());
    if (GameObject* pos = _pos.get()) pos->SetActive(false);
    if (!info) {
        _tipInfo.reset();
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    _tipInfo = std::move(info);
    // Must follow the store above, as it reads the tip's times from _tipInfo.
    ResetTime(*_tipInfo);
    if (engine::ui::Label* label = _lblText.get())
        label->SetText(LocalizedString::GetString(_tipInfo->text_id));
    _bShow = false;
    LoadSpine();
}

// The tip gives its times in milliseconds and the countdowns run in seconds: an interval of 5000
// becomes 5.0.
void IngameSideTooltipNode::ResetTime(const SideTooltipInfo& info) {
    _nSideTooltipMaxCount = info.visible_count;
    _checkTime = static_cast<float>(info.visible_interval) / 1000.0f;
    _vIsibleTime = static_cast<float>(info.visible_time) / 1000.0f;
}

// Loads the character once; a child already under the anchor means it is there, so later tips
// reuse it.
void IngameSideTooltipNode::LoadSpine() {
    GameObject* anchor = _posChar.get();
    if (!anchor || anchor->childCount() > 0) return;
    GameObject* object = FxPool::LoadSpineObject(IngameObjectFileName::cIngamePopupChar, anchor);
    auto* spine = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!spine) return;
    _spineChar = spine;
    spine->state().SetAnimation(0, _animation_idle, true);
    if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>()) {
        _renderer = renderer;
        renderer->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
        const engine::ui::Panel* panel = engine::ui::Panel::Find(anchor);
        // One above the panel that holds the anchor, or 1 if there is no such panel.
        renderer->sortingOrder = (panel ? panel->sortingOrder : 0) + 1;
    }
}

// Does nothing without a tip or a stage manager. Without a UI manager the view stack counts as 1,
// the same as play with no popup open.
void IngameSideTooltipNode::Update() {
    if (!_tipInfo) return;
    const StageManager* manager = StageManager::PeekInstance();
    const UIManager* views = UIManager::PeekInstance();
    if (!manager) return;
    const int stack = views ? views->GetViewStackCount() : 1;
    const GameState state = manager->GetGameState();
    // Suppressed from the bonus scoring on, and under any popup: hidden, no timer runs.
    if (state >= GameState::ScoringStartPopup || stack >= 2) {
        if (GameObject* pos = _pos.get()) pos->SetActive(false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The wait runs down only in started play, with no bubble up and showings left. With an
    // interval of 5 s, a visible time of 3 s and a count of 2, the bubble comes at about 5 s,
    // leaves at 8, returns at 13 and leaves for good at 16.
    if (state == GameState::Started && !_bShow && stack == 1 && _nSideTooltipCount < _nSideTooltipMaxCount) {
        _checkTime -= dt;
        if (_checkTime <= 0.0f) {
            if (GameObject* pos = _pos.get()) pos->SetActive(true);
            ++_nSideTooltipCount;
            ShowTooltip();
        }
    }
    if (!_bShow) return;
    if (engine::ui::BoxCollider* box = _box.get())
        if (const engine::ui::Sprite* sprite = _spTexture.get()) {
            const engine::Vector2 size = sprite->localSize();
            box->size = size;
            // Half the size from the top-left origin: a bubble of 320 by 90 has its centre at
            // (160, -45).
            box->center = {size.x * 0.5f, -size.y * 0.5f};
        }
    _vIsibleTime -= dt;
    if (_vIsibleTime <= 0.0f) {
        EndTooltip();
        // Has to be false by the time the slide-out reaches "Hidden", or the handler would leave
        // the bubble active.
        _bShow = false;
    }
}

// The object is made active before the trigger is set, so the slide has something visible to move.
void IngameSideTooltipNode::ShowTooltip() {
    _bShow = true;
    if (GameObject* pos = _pos.get()) pos->SetActive(true);
    if (engine::anim::Animator* animator = _animator.get()) animator->SetTrigger(kTriggerStart);
    engine::Trace::Event("tooltip.show", {{"count", _nSideTooltipCount}});
}

// With an animator the bubble slides out first and is switched off later by the handler; without
// one it goes at once. Both times are reloaded, so the next wait starts from the full interval.
void IngameSideTooltipNode::EndTooltip() {
    if (engine::anim::Animator* animator = _animator.get())
        animator->SetTrigger(kTriggerEnd);
    else if (GameObject* pos = _pos.get())
        pos->SetActive(false);
    if (_tipInfo) ResetTime(*_tipInfo);
}

// Only uses up the visible time. Update then ends the bubble the usual way, so a tap and a timeout
// share one path; a tap with no bubble up changes nothing.
void IngameSideTooltipNode::OnClickSkip() {
    if (_bShow) _vIsibleTime = 0.0f;
}

// Restarts the wait alone: no slide is triggered and the visible time stays as it is.
void IngameSideTooltipNode::OnFinished() {
    _bShow = false;
    if (_tipInfo) _checkTime = static_cast<float>(_tipInfo->visible_interval) / 1000.0f;
}

// Also false while the node itself or a parent is inactive, and still true during the slide-out.
bool IngameSideTooltipNode::IsBubbleVisible() const {
    const GameObject* pos = _pos.get();
    return pos && pos->activeInHierarchy();
}

// Empty if the layout has no label.
std::string IngameSideTooltipNode::text() const {
    const engine::ui::Label* label = _lblText.get();
    return label ? label->text() : std::string();
}
