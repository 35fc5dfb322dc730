#include "ingame_ui/IngameMissionItemPopup.h"

#include "board/StageManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ui/UIManager.h"

void IngameMissionItemPopup::Show(const VIEW_OPTIONS& showOptions) {
    _continued = false;
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetShowMissionFailItem(true);
    UIPnlView::Show(showOptions);
}

void IngameMissionItemPopup::Hide() {
    UIPnlView::Hide();
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    manager->SetShowMissionFailItem(false);
    if (!_continued) manager->DoMissionFailActing();
}

void IngameMissionItemPopup::BuyContinue(int extraMoves, int extraSeconds) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || _continued) return;
    _continued = true;
    using GameState = StageManager::GameState;
    manager->ReserveFinishGame(ReservedFinishType::FinishNone);
    manager->MissionItemStartState({});
    IngameFrontNode* hud = manager->GetIngameFrontNode();
    IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr;
    if (extraSeconds > 0) manager->GetStageState().AddExtraTime(static_cast<float>(extraSeconds));
    if (extraMoves > 0 && !limit) manager->GetStageState().AddExtraTurn(extraMoves);
    const bool waits = (extraMoves > 0 && limit) || extraSeconds > 0;
    manager->SetGameState(waits ? GameState::WaitForMissionItem : GameState::Started);
    if (extraMoves > 0 && limit) limit->AddExtraMoves(extraMoves);
    manager->SetFailCauseCandyMatrix(-1, -1);
    manager->setAfterUseItem(true);
    manager->SetLastUpdated(true);
    manager->AddCountContinueItem();
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
}

void IngameMissionItemPopup::Decline() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
}
