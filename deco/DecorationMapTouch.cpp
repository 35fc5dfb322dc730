/*
 * Turns pointer presses and releases into actions on the layers of the current decoration plate.
 * LateUpdate drives it all: it advances the hold timer, then passes this frame's pointer events to
 * Press and Release. Press records the start point and sets the flags that Release later reads to
 * tell a drag, a list switch, a short tap and a finished hold apart. The hold itself fires from
 * the timer, not from the release, and EndLoading undoes it on each way out of an accepted
 * release.
 */
#include "deco/DecorationMapTouch.h"

#include "core/LocalData.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationPlate.h"
#include "deco/DecorationTutorialPopup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Missing decoration data counts as no tutorial, so touches are then unrestricted.
bool PlayingTutorial() {
    return LocalData::decorationData && LocalData::decorationData->IsPlayTutorial();
}

DecorationTutorialPopup* Tutorial() {
    UIManager* views = UIManager::PeekInstance();
    return views ? views->GetpnlView<DecorationTutorialPopup>(UI_VIEW::DecorationTutorialPopup) : nullptr;
}

DecorationMapScene* Scene() {
    UIManager* views = UIManager::PeekInstance();
    return views ? views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene) : nullptr;
}

}  // namespace

// Returns null without a map or plate. The loop doesn't stop at the first match, so where
// colliders overlap the layer with the highest index wins. Inactive layers and disabled colliders
// are passed over.
DecorationLayerInfo* DecorationMapTouch::HitAt(engine::Vector2 screen, bool skipUi) {
    DecorationMap* map = DecorationMap::instance();
    DecorationPlate* plate = map ? map->CurrentPlate() : nullptr;
    if (!plate) return nullptr;
    const engine::Vector2 ui = eui::UIRoot::ScreenToUi(screen);
    if (skipUi && eui::Input::RaycastUi(ui)) return nullptr;  // a UI widget takes it
    DecorationLayerInfo* hit = nullptr;
    for (int i = 0; i < DecorationPlate::MAX_BONE_COUNT; ++i) {
        DecorationLayerInfo* layer = plate->Layer(std::to_string(i));
        if (!layer || !layer->gameObject()->activeInHierarchy()) continue;
        const auto* area = layer->gameObject()->GetComponent<eui::BoxCollider>();
        if (area && area->enabled() && area->ContainsWorldPoint(ui)) hit = layer;
    }
    return hit;
}

// While the tutorial plays but its popup can't be obtained, every layer is refused.
bool DecorationMapTouch::TutorialAllows(int layer) {
    if (!PlayingTutorial()) return true;
    const DecorationTutorialPopup* tutorial = Tutorial();
    if (!tutorial) return false;
    return (layer == 0 && tutorial->curTutoIndex() == 2) || (layer == 1 && tutorial->curTutoIndex() == 5);
}

void DecorationMapTouch::SetTutorialHand(bool visible) {
    if (!PlayingTutorial()) return;
    const DecorationMap* map = DecorationMap::instance();
    if (map && map->IsShopOpen()) return;
    DecorationTutorialPopup* tutorial = Tutorial();
    if (tutorial && (tutorial->curTutoIndex() == 2 || tutorial->curTutoIndex() == 5))
        tutorial->SetVisibleHand(visible);
}

void DecorationMapTouch::LateUpdate() {
    DecorationMap* map = DecorationMap::instance();
    if (!map) return;
    // The timer runs only between an accepted press and its release. Setting _showLoading stops
    // it, so one press starts the loading once; at a steady 60 frames per second that is on the
    // tenth added frame (10 x 0.0167 = 0.167 >= 0.16).
    if (_inputEquip && !_showLoading) {
        _touchSum += engine::Time::deltaTime();
        if (_touchSum >= _touchDuration) {
            SetTutorialHand(false);
            _showLoading = true;
            map->StartTouchLoading(startScreenPoint, _selectLayerNum);
        }
    }
    // Pointer events come after the timer, so a release in the very frame that reaches the
    // duration already counts as a hold, not a tap.
    const engine::Vector2 pointer = eui::Input::pointerPosition();
    if (eui::Input::GetPointerDown()) Press(pointer);
    if (eui::Input::GetPointerUp()) Release(pointer);
}

void DecorationMapTouch::Press(engine::Vector2 screen) {
    DecorationMap* map = DecorationMap::instance();
    if (!map) return;
    if (const eui::BoxCollider* widget = eui::Input::RaycastUi(eui::UIRoot::ScreenToUi(screen))) {
        // The UI's: a press on a widget never reaches the plate.
        engine::Trace::Event("deco.touch", {{"what", "ui"}, {"path", widget->gameObject()->Path()}});
        return;
    }
    DecorationLayerInfo* layer = HitAt(screen, false);
    if (!layer) return;
    const int number = layer->DecoLayerNum();
    if (!TutorialAllows(number)) {
        engine::Trace::Event("deco.touch", {{"what", "refused"}, {"layer", number}});
        return;
    }
    startScreenPoint = screen;
    _inputTouch = true;
    engine::Trace::Event("deco.touch",
                         {{"what", "press"}, {"layer", number}, {"shopOpen", map->IsShopOpen()}});
    // With the shop open, only _inputTouch is set; the unset _inputEquip keeps the timer still and
    // sends Release to its list-switch branch.
    if (map->IsShopOpen()) return;
    _inputEquip = true;
    _selectLayerNum = number;
}

void DecorationMapTouch::EndLoading() {
    if (!_showLoading) return;
    SetTutorialHand(true);
    _showLoading = false;
    if (DecorationMap* map = DecorationMap::instance()) map->StopTouchLoading();
}

void DecorationMapTouch::Release(engine::Vector2 screen) {
    // Presses that were refused, missed or landed on a widget never set _inputTouch, so their
    // releases end here.
    if (!_inputTouch) return;
    _inputTouch = false;
    DecorationMap* map = DecorationMap::instance();
    // This is the straight distance between the two points, not the path: an offset of (6, 8)
    // gives 10 and counts as moved, while a drag that returns to its start doesn't.
    const float moved = (screen - startScreenPoint).Magnitude();
    if (moved >= kMovePixels) {
        _inputEquip = false;
        _touchSum = 0.0f;
        _selectLayerNum = -1;
        engine::Trace::Event("deco.touch", {{"what", "moved"}, {"pixels", moved}});
        EndLoading();
        return;
    }
    // The layer under the release point is the one acted on; it can differ from the pressed one
    // when two layers lie within the allowed movement.
    DecorationLayerInfo* hit = HitAt(screen, false);
    if (!hit) {
        _inputEquip = false;
        _touchSum = 0.0f;
        _selectLayerNum = -1;
        EndLoading();
        return;
    }
    const int number = hit->DecoLayerNum();
    if (!_inputEquip) {
        _faultTouchCount = 0;
        DecorationMapScene* scene = Scene();
        if (scene && map && map->IsShopOpen()) {
            DecorationPlate* plate = map->CurrentPlate();
            const std::string text = std::to_string(number);
            const bool equipped = plate && plate->GetEquipByLayerNum(text);
            if (equipped) plate->SetNotiCheck(text);
            engine::Trace::Event("deco.touch", {{"what", "switch"}, {"layer", number}});
            scene->SetShopData(number, !equipped, false);
        }
    } else {
        // Drags, misses and finished holds leave _faultTouchCount as it is; a release on a layer
        // in the list-switch branch clears it, as does showing the hint.
        _inputEquip = false;
        _touchSum = 0.0f;
        _selectLayerNum = -1;
        if (!_showLoading) {
            hit->SetTouchAni();
            ++_faultTouchCount;
            engine::Trace::Event("deco.touch",
                                 {{"what", "tap"}, {"layer", number}, {"count", _faultTouchCount}});
            if (_faultTouchCount >= MAX_FAULT_TOUCH) {
                _faultTouchCount = 0;
                engine::Trace::Event("deco.touch",
                                     {{"what", "hint"}, {"text", kHintText}, {"seconds", kHintSeconds}});
                if (UIManager* views = UIManager::PeekInstance())
                    views->OpenSliderPopup(6817, true, kHintSeconds);
            }
        }
    }
    // Must stay after the _showLoading test above, since clearing the flag earlier would make a
    // finished hold count as a short tap.
    EndLoading();
}
