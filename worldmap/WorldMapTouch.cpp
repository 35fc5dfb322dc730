/*
 * Resolves presses and releases on the world map into actions on stages, profile markers and the
 * bus. LateUpdate filters out frames in which the lobby is not the top view, input is locked or
 * the map is moving, then passes the pointer to the press and release handlers. Both use HitAt to
 * find the target. A stage acts on release, through the _inputStage flag and start point left by
 * the press, while a marker or the bus reacts on the press itself.
 */
#include "worldmap/WorldMapTouch.h"

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "social/ChampionsLeagueData.h"
#include "social/ProfilePopup.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/Stage.h"
#include "worldmap/StageBus.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSwipe.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

// Without player data the head stage is 0, so stages numbered 1 and up count as not reached.
int HeadStage() {
    return LocalData::playerData ? LocalData::playerData->headStage() : 0;
}

}  // namespace

// Priority runs from UI widgets through markers and stage nodes to the bus, and null means nothing
// on the map was hit. Inactive objects are skipped.
GameObject* WorldMapTouch::HitAt(engine::Vector2 screen) {
    WorldMapScroll* map = WorldMapScroll::instance();
    if (!map) return nullptr;
    const engine::Vector2 ui = eui::UIRoot::ScreenToUi(screen);
    if (eui::Input::RaycastUi(ui)) return nullptr;  // a UI widget takes it
    // The markers stand over their nodes.
    for (const engine::Ref<Stage>& stage : map->stageList()) {
        const Stage* node = stage.get();
        StageProfile* marker = node ? node->stageProfile() : nullptr;
        if (!marker || !marker->gameObject()->activeInHierarchy()) continue;
        const auto* collider = marker->gameObject()->GetComponent<eui::BoxCollider>();
        if (collider && collider->ContainsWorldPoint(ui)) return marker->gameObject();
    }
    GameObject* hit = nullptr;
    for (const engine::Ref<Stage>& stage : map->stageList()) {
        Stage* node = stage.get();
        if (!node || !node->gameObject()->activeInHierarchy()) continue;
        const auto* collider = node->gameObject()->GetComponent<eui::BoxCollider>();
        // No early exit: where colliders overlap, the node later in the list wins, unlike the
        // markers above, where the first match returns.
        if (collider && collider->ContainsWorldPoint(ui)) hit = node->gameObject();
    }
    if (hit) return hit;
    if (StageBus* bus = map->stageBus.get()) {
        const auto* collider = bus->gameObject()->GetComponent<eui::BoxCollider>();
        if (bus->gameObject()->activeInHierarchy() && collider && collider->ContainsWorldPoint(ui))
            return bus->gameObject();
    }
    return nullptr;
}

void WorldMapTouch::LateUpdate() {
    WorldMapScroll* map = WorldMapScroll::instance();
    UIManager* views = UIManager::PeekInstance();
    if (!map || !views || !handleTouches || LocalData::InputLockLobbyEvent()) return;
    if (views->GetTopViewType() != UI_VIEW::LobbyScene) return;
    const WorldMapSwipe* swipe = gameObject()->GetComponent<WorldMapSwipe>();
    if ((swipe && swipe->isSwiping()) || map->moving) return;
    const engine::Vector2 pointer = eui::Input::pointerPosition();
    // Press goes before release so that a tap that begins and ends in one frame still finds
    // _inputStage set.
    if (eui::Input::GetPointerDown()) CheckTouchDown(pointer);
    if (eui::Input::GetPointerUp()) CheckTouchUp(pointer);
}

void WorldMapTouch::CheckTouchDown(engine::Vector2 screen) {
    GameObject* hit = HitAt(screen);
    if (!hit) return;
    if (Stage* stage = hit->GetComponent<Stage>()) {
        // Only the animation depends on the stage being reached. The press is recorded for any
        // stage, because a reward box may open on release even past the head stage.
        if (!stage->isPlaceholder() && stage->stageNum() <= HeadStage()) stage->OnClickStageAnimation();
        startScreenPoint = screen;
        _inputStage = true;
        return;
    }
    if (StageProfile* marker = hit->GetComponent<StageProfile>()) {
        // The player's own marker with a guest picture: the picture choice, which redraws it.
        if (!marker->IsGuestPlayer()) return;
        engine::Trace::Event("map.tap", {{"profile", marker->stage() ? marker->stage()->stageNum() : 0}});
        UIManager* views = UIManager::GetInstance();
        if (auto* popup = views->GetpnlView<ProfilePopup>(UI_VIEW::ProfilePopup)) {
            // The popup calls back later, when the marker may be gone, so the callback keeps a Ref
            // and tests it at that moment instead of holding the raw pointer.
            const engine::Ref<StageProfile> target(marker);
            popup->stageProfile = [target] {
                if (StageProfile* live = target.get()) live->ChangeMyProfile();
            };
        }
        views->ShowPanel(UI_VIEW::ProfilePopup);
        return;
    }
    if (StageBus* bus = hit->GetComponent<StageBus>()) {
        bus->busState(StageBus::BusState::Idle01);
        _inputStageBus = true;
    }
}

void WorldMapTouch::CheckTouchUp(engine::Vector2 screen) {
    if (_inputStage) {
        // Cleared before any check, so one press yields at most one tap even when the release is
        // rejected.
        _inputStage = false;
        endScreenPoint = screen;
        // Distance counts in both directions here, so a vertical drag also cancels the tap,
        // although the swipe measures horizontal travel only.
        if ((endScreenPoint - startScreenPoint).Magnitude() < kTapPixels) {
            // The target is looked up again at the release point; with two stages close together,
            // the one under the release is acted on, not the one pressed.
            GameObject* hit = HitAt(screen);
            Stage* stage = hit ? hit->GetComponent<Stage>() : nullptr;
            WorldMapScroll* map = WorldMapScroll::instance();
            // Places past the stage list take no taps.
            if (stage && map && !stage->isPlaceholder()) {
                engine::Trace::Event("map.tap",
                                     {{"stage", stage->stageNum()}, {"chest", stage->IsRewardBox()}});
                if (stage->IsRewardBox()) {
                    LobbyScene::OpenChestPopup(stage->stageIndex());
                } else if (stage->stageNum() <= HeadStage()) {
                    // While this flag is set WorldMapSwipe::Update returns early and drops its
                    // swipe, so dragging cannot disturb the move started below.
                    map->clickedStage = true;
                    if (LocalData::championsData && LocalData::championsData->IsOpenChampionsLeague())
                        map->MoveToStage_ChampionsLeague(stage->stageIndex(), true, 0.7f, false);
                    else
                        map->MoveToStage(stage->stageIndex(), true, 0.7f, false);
                }
            }
        }
    }
    _inputStageBus = false;
}
