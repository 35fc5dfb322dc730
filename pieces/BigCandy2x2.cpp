/*
 * Builds and manages blocks that cover two by two board cells, with one node object standing for
 * all four. Create picks the component for the kind and lays out an anchor per cell;
 * SetBigCandyNode then ties the node to its first cell and loads its skeleton. Removal clears the
 * four cells together, scores and records the block once, and stamps a finish time that
 * IsNeedWaitFinish measures from. Cells are always counted from the lowest row and column, with
 * rows running along x and columns along y.
 */
#include "pieces/BigCandy2x2.h"

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/CandyConstData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tile.h"
#include "fx/FxPool.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/CoconutCandyNode.h"
#include "pieces/FiveColorNewCandy.h"

namespace {

// The tile over the block, a little inside its four cells.
constexpr int kTileWidth = 126;
constexpr int kTileHeight = 134;

}  // namespace

BigCandy2x2* BigCandy2x2::Create(CandyType kind, engine::GameObject* parent) {
    // CellKindOf doubles as the test for a valid block kind, so an unknown kind returns null
    // before any object is created.
    if (CellKindOf(kind) == CandyType::CandyType_Empty) return nullptr;
    const auto& templates = CandyConstData::cDicCandyPrefabResourceName;
    const auto name = templates.find(kind);
    engine::GameObject* object =
        engine::GameObject::Create(name != templates.end() ? name->second : "BigCandy2x2", parent);
    auto* tile = object->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(kTileWidth, kTileHeight);
    // One anchor per cell at the cell's centre, named as the nest's template names them.
    for (int i = 0; i < 4; ++i) {
        // Anchor 0 sits at the low x and low y corner, 1 beside it along x, 2 and 3 at the higher
        // y. With i = 1 the offsets are +0.5 cell width and -0.5 cell height.
        engine::GameObject* anchor = engine::GameObject::Create("bigMonster_" + std::to_string(i), object);
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * Candy::kCellWidth;
        const float y = (i < 2 ? -0.5f : 0.5f) * Candy::kCellHeight;
        anchor->SetLocalPosition({x, y, 0.0f});
    }
    BigCandy2x2* node = nullptr;
    switch (kind) {
        case CandyType::CandyType_BigMonster:
            node = object->AddComponent<BigMonsterNode>();
            break;
        case CandyType::CandyType_CanBox:
            node = object->AddComponent<CanBoxNode>();
            break;
        case CandyType::CandyType_Coconut:
            node = object->AddComponent<CoconutCandyNode>();
            break;
        // Only BigFiveColor gets here, since the check at the top has let through just the four
        // known kinds.
        default:
            node = object->AddComponent<FiveColorNewCandy>();
            break;
    }
    node->_tile = tile;
    // The first index is the row offset (i % 2) and the second the column offset (i / 2), the same
    // order as CellsOf: bigMonster_1 lands in [1][0], the cell at row + 1. Changing one layout
    // without the other would pair anchors with the wrong cells.
    for (int i = 0; i < 4; ++i)
        node->_arrPos[static_cast<size_t>(i % 2)][static_cast<size_t>(i / 2)] =
            object->Find("bigMonster_" + std::to_string(i));
    return node;
}

CandyType BigCandy2x2::CellKindOf(CandyType nodeKind) {
    switch (nodeKind) {
        case CandyType::CandyType_BigMonster:
            return CandyType::CandyType_BigMonsterEgg;
        case CandyType::CandyType_CanBox:
            return CandyType::CandyType_CanBoxNull;
        case CandyType::CandyType_Coconut:
            return CandyType::CandyType_CoconutNull;
        case CandyType::CandyType_BigFiveColor:
            return CandyType::CandyType_BigFiveColorPassable;
        default:
            return CandyType::CandyType_Empty;
    }
}

// For row 3, column 5 the order is (3,5), (4,5), (3,6), (4,6).
std::array<CandyMatrix, 4> BigCandy2x2::CellsOf(int row, int column) {
    return {CandyMatrix(row, column), CandyMatrix(row + 1, column), CandyMatrix(row, column + 1),
            CandyMatrix(row + 1, column + 1)};
}

float BigCandy2x2::Now() const {
    return engine::Time::realtimeSinceStartup();
}

// True until _finishTimeMax has passed since the last removal, the end moment included.
bool BigCandy2x2::IsNeedWaitFinish() const {
    return Now() <= _finishTime + _finishTimeMax;
}

void BigCandy2x2::SetBigCandyNode(const CandyMatrix& cell) {
    _row = cell.row;
    _column = cell.column;
    _presetIndex = cell.presetIndex;
    if (StageManager* manager = StageManager::PeekInstance()) _candyIndex = manager->GetAddCandyIndex();
    const auto& skeletons = CandyConstData::cDicCandySpineResourceName;
    const auto asset = skeletons.find(_candyType);
    // The skeleton is loaded once; a later call only updates the cell and takes a new candy index.
    if (asset == skeletons.end() || _skeletonAnimation) return;
    if (engine::GameObject* spine = FxPool::LoadSpineObject(asset->second, gameObject())) {
        _skeletonAnimation = spine->GetComponent<engine::anim::SkeletonAnimation>();
        _meshRender = spine->GetComponent<engine::anim::MeshRenderer>();
    }
}

void BigCandy2x2::SetBigCandyDepth(CandyDepth depth) {
    engine::anim::MeshRenderer* renderer = _meshRender.get();
    // Normal depth uses the fixed order 2 instead of the layer table, and mesh and tile get the
    // same order so that they move between layers together.
    const int order = depth == CandyDepth::Normal ? 2 : Util::GetCandyLayerOrder(depth);
    if (renderer) renderer->sortingOrder = order;
    if (engine::ui::Tile* tile = _tile.get()) tile->depth = order;
}

void BigCandy2x2::StartDamage(int /*rootCandyIndex*/) {}

void BigCandy2x2::AfterMonsterRemoveAnimation(int mainRow, int mainColumn) {
    RemoveBlock(mainRow, mainColumn, true);
}

// The score is added once for the block, not per cell. The node's own position is overwritten only
// after the cells are cleared, and the finish time is stamped last, which starts the wait reported
// by IsNeedWaitFinish.
void BigCandy2x2::RemoveBlock(int mainRow, int mainColumn, bool forPanel) {
    StageManager* manager = StageManager::PeekInstance();
    if (manager) {
        if (const VariableManager* variables = VariableManager::GetInstance())
            manager->AddScore2(variables->GetScorePivot(static_cast<int>(_candyType)));
        for (const CandyMatrix& cell : CellsOf(mainRow, mainColumn))
            manager->RemoveCandy(cell.row, cell.column, false, true, true);
    }
    RecordRemoval(_candyType, forPanel);
    _row = kRemovedCell;
    _column = kRemovedCell;
    _finishTime = Now();
}

std::string BigCandy2x2::GetStateMark() const {
    return {};
}

bool BigCandy2x2::IsContainPos(int row, int column) const {
    // A negative coordinate means the block is not on the board, so it contains no cell; without
    // this check a block at row -1 would claim row 0.
    if (_row < 0 || _column < 0) return false;
    return (column == _column || column == _column + 1) && (row == _row || row == _row + 1);
}

engine::GameObject* BigCandy2x2::GetCellAnchor(int rowOffset, int columnOffset) const {
    if (rowOffset < 0 || rowOffset > 1 || columnOffset < 0 || columnOffset > 1) return nullptr;
    return _arrPos[static_cast<size_t>(rowOffset)][static_cast<size_t>(columnOffset)].get();
}

void BigCandy2x2::RefreshMark() {
    if (engine::ui::Tile* tile = _tile.get()) tile->mark = GetStateMark();
}

// Lets one root hit the block only once, even if it reaches several of its cells: the first call
// with root 12 returns true, the next with 12 false. A root of -1 is not tracked and is accepted
// each time.
bool BigCandy2x2::AcceptRoot(int rootCandyIndex) {
    if (rootCandyIndex != -1) {
        if (std::find(_lstRootCandyIndex.begin(), _lstRootCandyIndex.end(), rootCandyIndex) !=
            _lstRootCandyIndex.end())
            return false;
        _lstRootCandyIndex.push_back(rootCandyIndex);
    }
    return true;
}

void BigCandy2x2::PlayAnimation(const std::string& name, bool loop, const std::string& next) {
    engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (!skeleton) return;
    skeleton->state().SetAnimation(0, name, loop);
    if (!next.empty()) skeleton->state().AddAnimation(0, next, true, 0.0f);
}

// Adds one removal to the stage's and the current phase's tallies, with the goal count and the
// panel count chosen separately. While removals are not being counted, nothing is recorded and no
// finish check runs.
void BigCandy2x2::RecordRemoval(CandyType key, bool forPanel, bool forCount) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->IsRemovalCounting()) return;
    PhaseState* board = manager->GetCurPhaseState();
    if (forCount) {
        manager->GetStageState().RecordRemovedCandyCount(key, ColorType::ColorType_None, 1);
        if (board) board->RecordRemovedCandyCount(key, ColorType::ColorType_None, 1);
    }
    if (forPanel) {
        manager->GetStageState().RecordRemovedCandyCountForUI(key, ColorType::ColorType_None, 1);
        if (board) board->RecordRemovedCandyCountForUI(key, ColorType::ColorType_None, 1);
    }
    // The finish checks come after the tallies so that they see this removal, the phase before the
    // stage.
    if (PhaseInfo* info = manager->GetCurPhaseInfo()) info->CheckFinishInfo();
    manager->CheckFinishInfo();
}

// Makes the block invisible without deactivating the node's own object: the tile turns transparent
// and only the skeleton's object is switched off.
void BigCandy2x2::Hide() {
    if (engine::ui::Tile* tile = _tile.get()) tile->SetAlpha(0.0f);
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->gameObject()->SetActive(false);
    RefreshMark();
}
