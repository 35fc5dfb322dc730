#include "board/SumBlockRuleManager.h"

#include <algorithm>

#include "board/GenerateCandyData.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "pieces/Candy.h"
#include "pieces/PieceFactory.h"

void SumBlockRuleManager::Release() {
    _isFusion = false;
    _markUpdateQueue.clear();
}

void SumBlockRuleManager::CreateSumCandy(int candyCount, const std::vector<engine::Ref<Candy>>& lstCandy,
                                         ColorType /*colorType*/, int /*row*/, int /*column*/) {
    if (candyCount < 5 || lstCandy.empty()) return;
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // No special is made yet: the group clears as a smaller one does, each piece counted.
    // A copy, as the removals may touch the list handed in.
    const std::vector<engine::Ref<Candy>> group = lstCandy;
    const int groupSize = static_cast<int>(group.size());
    for (const engine::Ref<Candy>& ref : group) {
        if (Candy* candy = ref.get()) stage->RemoveCandy(candy, true, true, groupSize, true, true);
    }
}

bool SumBlockRuleManager::CreateFusionBlock(Candy* /*clickCandy*/) {
    return false;
}

void SumBlockRuleManager::LinkDelete(Candy* /*candy*/) {}

Candy* SumBlockRuleManager::CreateCandy(CandyType candyType, int row, int column, ColorType colorType,
                                        bool recordAdd) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    Candy* candy = PieceFactory::TakeCandy(candyType);
    if (!candy) return nullptr;
    GenerateCandyData data;
    data.SetData(candyType, colorType, column, row);
    engine::GameObject* object = candy->gameObject();
    object->SetActive(true);
    candy->SetCandyData(data);
    if (board) {
        IngameMidNode* node = board->GetIngameMidNode();
        if (engine::GameObject* container = node ? node->GetCandyContainer() : nullptr)
            object->SetParent(container, true);
        object->SetPosition(board->CandyWorldPosition(row, column));
        if (recordAdd) {
            stage->GetStageState().RecordAddCandyCount(candyType, colorType, 1);
            board->RecordAddCandyCount(candyType, colorType, 1);
        }
    }
    return candy;
}

void SumBlockRuleManager::SetMarkUpdate(int row, int column) {
    const CandyMatrix cell(row, column, -1);
    if (row < 0 || column < 0) {
        // A whole-board refresh covers every cell request before it.
        _markUpdateQueue.assign(1, CandyMatrix::NotFound);
        return;
    }
    if (!_markUpdateQueue.empty() && _markUpdateQueue.front() == CandyMatrix::NotFound) return;
    if (std::find(_markUpdateQueue.begin(), _markUpdateQueue.end(), cell) == _markUpdateQueue.end())
        _markUpdateQueue.push_back(cell);
}

void SumBlockRuleManager::SetUpDownLeftRightMarkUpdate(int row, int column) {
    SetMarkUpdate(row, column);
    if (row - 1 >= 0) SetMarkUpdate(row - 1, column);
    SetMarkUpdate(row + 1, column);
    SetMarkUpdate(row, column + 1);
    if (column - 1 >= 0) SetMarkUpdate(row, column - 1);
}
