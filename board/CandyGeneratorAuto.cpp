#include "board/CandyGeneratorAuto.h"

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "engine/scene/Random.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"

bool CandyGeneratorAuto::CheckDropGenerate() {
    engine::World* world = engine::World::CurrentOrNull();
    StageManager* manager = StageManager::PeekInstance();
    if (!world || !manager) return false;
    if (manager->IsPlayCheckDropableCandy() || manager->IsActivityCandys()) return false;
    PhaseState* board = manager->GetPhaseState(_parentPhaseIndex);
    const PhaseInfo* info = manager->GetCurPhaseInfo();
    if (!board || !info || !board->HasGrid() || !board->IsEnableColumnMade()) return false;
    if (!_isPossibleGenerate) return false;
    if (manager->GetStageState().GetTurn() <= 0 && board->GetUsingStageItemCount() <= 0 &&
        manager->GetGameState() != StageManager::GameState::TutorialStarted)
        return false;
    if (!info->GetWormholeVec().empty()) return false;

    engine::Random& random = world->random();
    const GenerateDrawContext context = GenerateDrawContext::FromStage();
    const int top = board->GetEnableColumnMaxCount();
    const int spawn = top + IngameConstData::cCandyGenerateHeightColumn;
    std::vector<int> rows;
    for (int row = 0; row < board->GetCandyRowCount(); ++row)
        rows.push_back(row);

    bool created = false;
    while (!rows.empty()) {
        const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(rows.size())));
        const int row = rows[pick];
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(pick));

        if (manager->IsDropCandyHoney(row)) continue;
        const DropInfo* drop = GetDropInfo(row);
        if (!drop || !drop->isPossibleGenerate) continue;

        const int pending = manager->GetGenerateDropCandyUpCount(row, 0);
        // Cells from the window's end up can never be entered (a falling piece lands inside the
        // window only), so only the cells below it are free to fill: on a board taller than the
        // window, pieces made for the cells above it would fall for ever.
        int free = 0;
        for (int column = std::min({drop->possibleColumn, board->GetCandyColumnCount() - 1, top - 1});
             column >= 0; --column) {
            const Candy* candy = board->GetCandy(row, column);
            if (!candy) {
                ++free;
                continue;
            }
            if (candy->IsPassable() || candy->IsMovingAnimation()) continue;
            break;
        }
        int above = 0;
        for (const engine::Ref<Candy>& falling : manager->GetLstDropCandy()) {
            const Candy* candy = falling.get();
            if (candy && candy->GetRow() == row && candy->GetViewColumn() > top) ++above;
        }

        for (int n = free - pending; n > 0; --n) {
            std::optional<GenerateCandyData> data = GetDropGenerateCandyData(row, context);
            if (!data) break;
            const int kind = static_cast<int>(data->candyType);
            if (kind >= 0 && kind <= static_cast<int>(CandyType::CandyType_FixedCandy)) continue;
            // On a board taller than the window the stacking cell may lie in the grid; a piece
            // standing there is never overwritten.
            if (board->GetCandy(row, spawn + above)) break;
            Candy* candy = manager->AppearCandy(_parentPhaseIndex, row, spawn + above, *data, true);
            if (!candy) continue;
            // New pieces of a row stack above the window, one cell higher each and above the
            // row's pieces already falling from there: the piece starts on its stacking cell. (A
            // fixed world height would put it inside the board in this world's units: the
            // pieces falling above it would snap back and the refill land mid-board.)
            const engine::Vector3 cell = board->CandyWorldPosition(row, spawn + above);
            const engine::Vector3 start(cell.x, cell.y, 0.0f);
            candy->GenerateAnimation(start, IngameConstData::cCandyGenerateDelay);
            ++above;
            created = true;
        }
    }
    return created;
}
