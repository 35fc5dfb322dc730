#include "ingame_ui/IngameFrontLimitNode.h"

#include "board/StageManager.h"
#include "missions/LimitInfo.h"

void IngameFrontLimitNode::Init() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    manager->GetStageState().SetObserverAddTurnUI([handle = engine::Ref<IngameFrontLimitNode>(this)] {
        if (IngameFrontLimitNode* node = handle.get()) node->RefreshTurn();
    });
    _observing = true;
    RefreshTurn();
}

void IngameFrontLimitNode::OnDestroy() {
    if (!_observing) return;
    if (StageManager* manager = StageManager::PeekInstance())
        manager->GetStageState().SetObserverAddTurnUI({});
}

void IngameFrontLimitNode::RefreshTurn() {
    StageManager* manager = StageManager::PeekInstance();
    LimitInfo* limit = manager ? manager->GetStageInfo().GetLimitInfo() : nullptr;
    _shownRemain = limit ? limit->GetRemain(manager) : 0;
}

void IngameFrontLimitNode::AddExtraMoves(int count) {
    if (count <= 0) return;
    const bool idle = _pendingMoves == 0;
    _pendingMoves += count;
    if (idle) Invoke(kExtraMoveInterval, [this] { AddOneMove(); });
}

void IngameFrontLimitNode::AddOneMove() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || _pendingMoves <= 0) {
        _pendingMoves = 0;
        return;
    }
    manager->GetStageState().AddExtraTurn(1);
    RefreshTurn();
    if (--_pendingMoves > 0) {
        Invoke(kExtraMoveInterval, [this] { AddOneMove(); });
        return;
    }
    using GameState = StageManager::GameState;
    if (manager->GetGameState() == GameState::WaitForMissionItem)
        manager->SetGameState(GameState::Started);
    else if (manager->GetGameState() == GameState::StartItemDirection)
        manager->RemoveStartItem(StartItemType::StartItemType_LadyBug);
}
