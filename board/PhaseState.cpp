/*
 * Holds the cell grid of one board phase with its 2x2 nodes, floor tiles and nest images, and
 * answers searches and counts over them. InitPhaseState sizes the grid, fills it from generator or
 * replay data, then makes the pools, floor, nests and 2x2 nodes, steps that rely on the pieces
 * already placed; Clear takes it all down again. Rows run along x and columns along y. Many
 * methods look only at a window of enabled columns, which starts unset and is placed by
 * MakeEnableColumnCount. Releasing a cell can be tied to a piece's index, so a newcomer is not
 * cleared by mistake.
 */
#include "board/PhaseState.h"

#include <algorithm>
#include <cmath>

#include "board/IngameMidNode.h"
#include "board/IngameObjectFileName.h"
#include "board/IngameTileMap.h"
#include "board/PhaseInfo.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/CandyConstData.h"
#include "core/GameObjectPool.h"
#include "core/ObjPoolManager.h"
#include "core/TutorialData.h"
#include "devtools/IngameReplayManager.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/CoconutCandyNode.h"
#include "pieces/ColorCandy.h"
#include "pieces/FiveColorNewCandy.h"
#include "pieces/MissionKey.h"
#include "pieces/PieceFactory.h"
#include "pieces/SubImage.h"

namespace {

// Float to int, truncated toward zero, held within a range any board index fits in (a position
// far off the board must not overflow the conversion).
int TruncateCoordinate(float value) {
    // Ten million is exact as a float and fits a 32-bit int, so both limits convert without loss.
    constexpr float kLimit = 1.0e7f;
    // The comparison is negated so that NaN, which fails every ordering test, is caught here too;
    // converting NaN to int is undefined.
    if (!(value > -kLimit)) return static_cast<int>(-kLimit);
    if (!(value < kLimit)) return static_cast<int>(kLimit);
    return static_cast<int>(value);
}

bool IsPlain(const Candy& candy) {
    return candy.GetCandyType() == CandyType::CandyType_Color;
}

// A floor tile object from the pool "TileMap", switched on under the container; null when the
// pool gives none.
IngameTileMap* TakeTileMap(engine::GameObject* container) {
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    if (!pools || !container) return nullptr;
    const std::string key = IngameObjectFileName::cTileMap;
    IngameTileMap* tile = pools->GetObject<IngameTileMap>(key);
    if (!tile) {
        // A miss leads to one AssignPrefabPool call for the key and a second try. If that also
        // fails the caller gets null, and SetTileMap stops there.
        pools->AssignPrefabPool(key, 1);
        tile = pools->GetObject<IngameTileMap>(key);
    }
    if (!tile) return nullptr;
    tile->gameObject()->SetParent(container, false);
    tile->gameObject()->SetActive(true);
    return tile;
}

// Joins kind and colour into one int, so the counting methods match both with a single comparison.
int MissionKeyOf(const Candy& candy) {
    return MissionKey::Make(candy.GetCandyType(), candy.GetColorType());
}

}  // namespace

// Puts the phase back to its unbuilt state, with -1 for a window not yet placed. The grid's
// references are only dropped here; Clear is the method that hands the pieces back to the factory.
void PhaseState::Init() {
    CandyRemoveCountState::Init();
    _index = 0;
    _candyColumnCount = 0;
    _candyRowCount = 0;
    _enableColumnCount = -1;
    _enableMaxColumnCount = -1;
    _candyArr.clear();
    _lstSnowManCandy.clear();
    _lstOctopusCandy.clear();
    ClearBigNodes();
    _phaseCandyCount = 0;
    _tempUsingCandyCountMap.clear();
    _usingStageItemCount = 0;
}

void PhaseState::SetIngameMidNode(IngameMidNode* node) {
    _pParentMidNodeLink = node;
}

template <class F>
void PhaseState::ForEachCandy(int firstColumn, int endColumn, F&& f) const {
    // Visits the occupied cells column by column, rows ascending within each, with no way for f to
    // stop early. The end column is exclusive.
    if (!HasGrid()) return;
    // Clamping lets callers pass the window as it stands. While it is unset both ends are -1,
    // which gives first 0 and end -1, so nothing is visited.
    const int first = std::max(firstColumn, 0);
    const int end = std::min(endColumn, _candyColumnCount);
    for (int column = first; column < end; ++column) {
        for (int row = 0; row < _candyRowCount; ++row) {
            if (Candy* candy = _candyArr[static_cast<size_t>(CellIndex(row, column))].get()) f(*candy);
        }
    }
}

// ---- The 2x2 pieces ----

template <class T>
T* PhaseState::FindNode(const std::vector<engine::Ref<T>>& list, int row, int column) {
    // Returns the first node covering the cell. References that have become empty are stepped
    // over, so a node that is gone does not need to be taken off its list first.
    for (const engine::Ref<T>& ref : list)
        if (T* node = ref.get(); node && node->IsContainPos(row, column)) return node;
    return nullptr;
}

FiveColorNewCandy* PhaseState::GetFiveColorNode(int row, int column) const {
    return FindNode(_fiveColorNodeVec, row, column);
}

BigMonsterNode* PhaseState::GetBigMonsterNode(int row, int column) const {
    return FindNode(_bigMonsterNodeVec, row, column);
}

CanBoxNode* PhaseState::GetCanBoxNode(int row, int column) const {
    return FindNode(_lstCanBoxNode, row, column);
}

CoconutCandyNode* PhaseState::GetCoconutNode(int row, int column) const {
    return FindNode(_lstCoconutCandy, row, column);
}

BigCandy2x2* PhaseState::GetBigNodeCandy(int row, int column) const {
    // Asks the four lists in turn, and the first node covering the cell wins. MakeBigNodes skips
    // overlapping blocks, so the order should not matter for nodes it has built.
    if (BigCandy2x2* node = GetFiveColorNode(row, column)) return node;
    if (BigCandy2x2* node = GetBigMonsterNode(row, column)) return node;
    if (BigCandy2x2* node = GetCanBoxNode(row, column)) return node;
    return GetCoconutNode(row, column);
}

std::vector<BigCandy2x2*> PhaseState::GetBigNodeCandys() const {
    // Gathers the live nodes of the four lists as base pointers. They are plain pointers, meant
    // for use at once and not for keeping past ClearBigNodes.
    std::vector<BigCandy2x2*> nodes;
    const auto add = [&nodes](const auto& list) {
        for (const auto& ref : list)
            if (BigCandy2x2* node = ref.get()) nodes.push_back(node);
    };
    add(_fiveColorNodeVec);
    add(_bigMonsterNodeVec);
    add(_lstCanBoxNode);
    add(_lstCoconutCandy);
    return nodes;
}

bool PhaseState::IsNeedWaitBigNodeFinish() const {
    for (const BigCandy2x2* node : GetBigNodeCandys())
        if (node->IsNeedWaitFinish()) return true;
    return false;
}

void PhaseState::MakeBigNodes(const PhaseInfo& info) {
    // Needs the finished grid and its fill, because blocks take cells over from pieces already
    // placed. Without a mid node or stage manager no block is built.
    IngameMidNode* mid = GetIngameMidNode();
    StageManager* manager = StageManager::GetInstance();
    if (!mid || !manager) return;
    const auto build = [&](const std::vector<CandyMatrix>& cells, CandyType kind, CandyType zType,
                           auto& list) {
        using Node = std::remove_pointer_t<decltype(list.front().get())>;
        const CandyType cellKind = BigCandy2x2::CellKindOf(kind);
        for (const CandyMatrix& cell : cells) {
            // Stage data is outside input: a block that leaves the grid, or overlaps another
            // block, is skipped; a piece the fill put in its cells makes way.
            bool free = true;
            // All cells of the block are tested before one is touched, so a refused block leaves
            // the fill in place.
            for (const CandyMatrix& part : BigCandy2x2::CellsOf(cell.row, cell.column)) {
                const Candy* there = GetCandy(part.row, part.column);
                free = free && IsInCandyTile(part.row, part.column) && !(there && there->IsLinkBigCandy2x2());
            }
            if (!free) continue;
            for (const CandyMatrix& part : BigCandy2x2::CellsOf(cell.row, cell.column)) {
                if (Candy* there = GetCandy(part.row, part.column)) {
                    // The grid lets go of the piece before the factory gets it, so no cell still
                    // refers to a returned piece. The -1 releases it whatever its index.
                    ReleaseCandyPos(part.row, part.column, -1);
                    PieceFactory::ReturnCandy(there);
                }
            }
            // The cast relies on each build call pairing a kind with the list of its own node
            // class; a new kind needs the same match.
            auto* node = static_cast<Node*>(BigCandy2x2::Create(kind, mid->gameObject()));
            if (!node) continue;
            // The offset of one whole cell puts the node on the corner shared by its four cells:
            // for a block at row 3, x is 4 cell widths, the edge between rows 3 and 4.
            node->gameObject()->SetLocalPosition(
                {static_cast<float>(cell.row) * kCellWidth + kCellWidth,
                 static_cast<float>(cell.column) * kCellHeight + kCellHeight,
                 CandyConstData::GetCandyPosZ(cell.row, cell.column, zType)});
            node->SetBigCandyNode(cell);
            list.emplace_back(node);
            // Except for the big monster, the pieces of a block carry one common index, taken once
            // per block. The monster's pieces keep the index each was given, and the -1 is not
            // used for them.
            const bool shared = kind != CandyType::CandyType_BigMonster;
            const int index = shared ? manager->GetAddCandyIndex() : -1;
            for (const CandyMatrix& part : BigCandy2x2::CellsOf(cell.row, cell.column)) {
                GenerateCandyData data;
                // SetData takes the column before the row, the reverse of AppearCandy just below.
                data.SetData(cellKind, ColorType::ColorType_None, part.column, part.row);
                Candy* piece = manager->AppearCandy(_index, part.row, part.column, data, false);
                if (piece && shared) piece->SetIndex(index);
            }
        }
    };
    // Order settles overlaps between kinds: the block built earlier keeps its cells and the later
    // one is skipped.
    build(info.GetBigMonsterMatrixVec(), CandyType::CandyType_BigMonster, CandyType::CandyType_BigMonsterEgg,
          _bigMonsterNodeVec);
    build(info.GetCanBoxMatrixVec(), CandyType::CandyType_CanBox, CandyType::CandyType_CanBox,
          _lstCanBoxNode);
    build(info.GetCoconutMatrixVec(), CandyType::CandyType_Coconut, CandyType::CandyType_BigMonsterEgg,
          _lstCoconutCandy);
    build(info.GetFiveColorMatrixVec(), CandyType::CandyType_BigFiveColor, CandyType::CandyType_BigMonsterEgg,
          _fiveColorNodeVec);
}

// Destroys the nodes and empties their lists. The pieces in the grid cells under the nodes are not
// touched here; Clear returns those.
void PhaseState::ClearBigNodes() {
    const auto clear = [](auto& list) {
        for (const auto& ref : list) {
            // Held as the base type so that the cast to CanBoxNode below works for each of the
            // four lists.
            BigCandy2x2* node = ref.get();
            if (!node) continue;
            // The lemons are pooled pieces: they go back before the box goes.
            if (auto* box = dynamic_cast<CanBoxNode*>(node)) box->ReleaseLemons();
            engine::Destroy(node->gameObject());
        }
        list.clear();
    };
    clear(_fiveColorNodeVec);
    clear(_bigMonsterNodeVec);
    clear(_lstCanBoxNode);
    clear(_lstCoconutCandy);
}

// ---- Building and life cycle ----

void PhaseState::MakeGrid(int index, int rowCount, int columnCount) {
    _index = index;
    _enableColumnCount = -1;
    _enableMaxColumnCount = -1;
    // Cleared before the size check, so a refused size leaves an empty grid rather than the cells
    // of the previous one.
    _candyArr.clear();
    if (rowCount <= 0 || columnCount <= 0 || rowCount > kMaxGridSize || columnCount > kMaxGridSize) {
        _candyRowCount = 0;
        _candyColumnCount = 0;
        return;
    }
    _candyRowCount = rowCount;
    _candyColumnCount = columnCount;
    // After the clear, resize fills the vector with empty references, so every cell starts without
    // a piece. The factors are widened before they are multiplied.
    _candyArr.resize(static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount));
}

// Builds the phase in a fixed order: grid, pieces, pools, floor, nests, 2x2 nodes. Without a
// manager or phase info it stops after storing the index and the node link, and with a refused
// grid size it stops before any piece is made.
void PhaseState::InitPhaseState(int index, IngameMidNode* pParentMid) {
    _index = index;
    _pParentMidNodeLink = pParentMid;
    StageManager* manager = StageManager::GetInstance();
    PhaseInfo* info = manager ? manager->GetPhaseInfo(index) : nullptr;
    if (!info) return;
    MakeGrid(index, info->GetFixedRowCount(), info->GetFixedColumnCount());
    if (!HasGrid()) return;

    std::vector<GenerateCandyData> list;
    // While a replay plays, the board starts with the pieces of its first snapshot.
    const IngameReplayManager* replay = IngameReplayManager::PeekInstance();
    // The snapshot is used as recorded: MakeBundle is not run on it, so its colours stay and no
    // random numbers are drawn for bundles.
    if (replay && replay->IsReplayPlaying()) {
        list = replay->GetGenerateCandyData();
    } else {
        // This fills a local list, so the recolouring by MakeBundle does not reach the generator's
        // own data.
        if (info->_pCandyGenerator) list = info->_pCandyGenerator->GetFixedGenerateDataVec();
        // The world supplies the random source. Without one the generated colours are kept and no
        // bundles are made.
        if (engine::World* world = engine::World::CurrentOrNull())
            info->MakeBundle(list, _candyRowCount, _candyColumnCount, world->random());
    }

    const bool firstStage = manager->GetStageInfo().GetSquenceNum() == 0;
    int pretzelCount = 0;
    int iceLevel = 0;
    for (const GenerateCandyData& entry : list) {
        // A cell the grid does not have (a generator table larger than the board) makes nothing.
        if (entry.IsEmpty() || !IsInCandyTile(entry.row, entry.column)) continue;
        Candy* candy = manager->AppearCandy(index, entry.row, entry.column, entry, false);
        if (!candy) continue;
        if (firstStage) {
            if (auto* plain = dynamic_cast<ColorCandy*>(candy)) plain->CreateDropMessage();
        }
        // Counts pieces that carry pretzels, not the pretzels themselves, while the ice level is
        // the thickest single piece: ice counts of 1, 3 and 2 give 3.
        if (candy->GetPrezelCount() > 0) ++pretzelCount;
        iceLevel = std::max(iceLevel, candy->GetIceCount());
        const CandyType type = candy->GetCandyType();
        // Snowmen and octopuses are listed for later use and, like fixed and non-visible pieces,
        // left out of the phase count.
        if (type == CandyType::CandyType_Monster_SnowMan) {
            _lstSnowManCandy.emplace_back(candy);
        } else if (type == CandyType::CandyType_Octopus) {
            _lstOctopusCandy.emplace_back(candy);
        } else if (type != CandyType::CandyType_FixedCandy && type != CandyType::CandyType_NonVisible) {
            // Adds to the present value, so the count is right only if it was zero before the
            // call, as Init leaves it.
            ++_phaseCandyCount;
        }
        if (candy->GetIceCount() > 0) {
            // Recorded for the phase and again for the whole stage, each time as one per iced
            // piece, however many layers it has.
            RecordAddViewIce(1, false);
            manager->GetStageState().RecordAddViewIce(1, false);
        }
    }
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) rules->ResetMarkImagePhaseState();
    // The whole grid is asked for, because MakeGrid has just unset the window and an update
    // limited to it would reach no piece.
    LinkEffectUpdate(true);
    // Comes after the loop because it needs the finished totals.
    InitObjPool(0, pretzelCount, _phaseCandyCount, iceLevel);
    // The floor reads the placed pieces to find its holes, so it cannot be made before the fill.
    CreateTileMap();
    MakeRescueNests(*info);
    // Last, because a block removes fill pieces from its cells and puts its own in their place.
    MakeBigNodes(*info);
}

// ---- The floor ----

ST_TileData* PhaseState::TileAt(int indexRow, int indexColumn) {
    // Tile indices include the border, so they are one higher than board coordinates. Outside the
    // array the result is null, and after ClearTileMap that holds for every index, as both counts
    // are zero.
    if (indexRow < 0 || indexColumn < 0 || indexRow >= _tileRowCount || indexColumn >= _tileColumnCount)
        return nullptr;
    // Cells lie row after row: with 14 tile columns, row 2 and column 3 are at 2 * 14 + 3 = 31.
    return &_arrTitleDatas[static_cast<size_t>(indexRow * _tileColumnCount + indexColumn)];
}

const ST_TileData* PhaseState::GetTileData(int indexRow, int indexColumn) const {
    // Shares the bounds check of the non-const version; nothing is written, and the caller gets a
    // const pointer.
    return const_cast<PhaseState*>(this)->TileAt(indexRow, indexColumn);
}

void PhaseState::CreateTileMap() {
    IngameMidNode* node = GetIngameMidNode();
    engine::GameObject* container = node ? node->GetBackTileContainer() : nullptr;
    // Stored before the check, since SetTileMap reads the container from the member and not from a
    // parameter.
    _backTileContainerObj = container;
    if (!container || !HasGrid()) return;
    MakeTileData();
    // Runs over all cells before the first SetTileMap call, because merging compares a cell's name
    // with those of other cells, some of them further along the row.
    for (ST_TileData& tile : _arrTitleDatas)
        tile.MakeSpritName();
    // The order matters: rows ascend within ascending columns, so the cells to the left and below
    // have been handled by the time a cell looks for one to merge with.
    for (int j = 0; j < _tileColumnCount; ++j)
        for (int i = 0; i < _tileRowCount; ++i)
            SetTileMap(i, j);
}

void PhaseState::MakeTileData() {
    // Two extra rows and columns give a border of one cell on each side, so board cell (-1, -1) is
    // tile (0, 0).
    _tileRowCount = _candyRowCount + 2;
    _tileColumnCount = _candyColumnCount + 2;
    _arrTitleDatas.assign(static_cast<size_t>(_tileRowCount * _tileColumnCount), ST_TileData());
    for (int row = -1; row <= _candyRowCount; ++row) {
        for (int column = -1; column <= _candyColumnCount; ++column) {
            const Candy* candy = GetCandy(row, column);
            // A cell without a piece still counts as floor; within the grid only a non-visible
            // piece makes a hole. Border cells lie outside the grid and are no floor.
            const bool floor = IsInCandyTile(row, column) &&
                               !(candy && candy->GetCandyType() == CandyType::CandyType_NonVisible);
            // The loops run from -1 up to the candy counts, which the shift by one maps exactly
            // onto the tile array, so the result is not null here.
            TileAt(row + 1, column + 1)->Init(row, column, floor);
        }
    }
    // A second pass, because IsTile of a neighbour is valid only once every cell has been through
    // Init.
    for (int i = 0; i < _tileRowCount; ++i) {
        for (int j = 0; j < _tileColumnCount; ++j) {
            ST_TileData* tile = TileAt(i, j);
            // Passes on the floor state of the up to eight neighbours. Those beyond the array are
            // skipped, and their flags keep their initial value.
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr != 0 || dc != 0))
                        if (const ST_TileData* next = TileAt(i + dr, j + dc))
                            tile->SetExsitTile(dr, dc, next->IsTile());
        }
    }
}

void PhaseState::SetTileMap(int indexRow, int indexColumn) {
    // For each sprite name the cell first tries to widen the object on its left, then to raise the
    // one below, and only then takes a new object. A cell already covered by a raised object is
    // marked drawn and returns at once.
    ST_TileData* cell = TileAt(indexRow, indexColumn);
    if (!cell || cell->drawTile()) return;
    const auto firstName = [this](int i, int j) {
        const ST_TileData* tile = TileAt(i, j);
        return tile ? tile->GetSpriteName(0) : std::string();
    };
    const std::vector<std::string> names = cell->GetSpriteNames();
    for (const std::string& name : names) {
        // Merge to the left: the nearest cell of this column with a sprite.
        bool merged = false;
        for (int i = indexRow - 1; i >= 0; --i) {
            ST_TileData* left = TileAt(i, indexColumn);
            const std::string leftName = left->GetSpriteName(0);
            if (leftName.empty()) continue;
            // Only an object one cell high may be widened, since a taller one would also grow over
            // cells of other columns that were not compared.
            if (leftName == name && left->GetHeightSize() == 1) {
                cell->drawTile(true);
                left->PlusWidht();
                left->RePosition();
                // The cell takes over its neighbour's object, so the next cell of the same name
                // can widen that object again.
                cell->SetUITimeMap(left->GetUITileMap());
                merged = true;
            }
            // The nearest cell with a sprite decides alone; one with another name ends the search
            // rather than being jumped over.
            break;
        }
        if (merged) continue;
        // Merge downward: the nearest cell of this row with a sprite, when its whole width
        // shows the same name in this column.
        for (int j = indexColumn - 1; j >= 0; --j) {
            ST_TileData* below = TileAt(indexRow, j);
            const std::string belowName = below->GetSpriteName(0);
            if (belowName.empty()) continue;
            IngameTileMap* object = below->GetUITileMap();
            // The object's row must be that of the cell below, so the width is measured from the
            // object's first cell and not from its middle.
            if (belowName == name && object && object->row() == below->GetRow()) {
                const int width = object->widhtSize();
                int k = 0;
                // For an object 3 wide met at tile row 4, rows 4, 5 and 6 must all show the name;
                // if row 6 differs, k stops at 2 and the object is not raised.
                while (k < width && firstName(indexRow + k, indexColumn) == name)
                    ++k;
                if (k == width) {
                    for (k = 0; k < width; ++k) {
                        ST_TileData* spanned = TileAt(indexRow + k, indexColumn);
                        // Marks the whole span as drawn, so the calls still to come for the cells
                        // on the right return early and do not cover them twice.
                        spanned->drawTile(true);
                        spanned->SetUITimeMap(object);
                    }
                    below->drawTile(true);
                    below->PlusHeight();
                    below->RePosition();
                    cell->SetUITimeMap(object);
                    merged = true;
                }
            }
            break;
        }
        if (merged) continue;
        // A new tile object.
        IngameTileMap* tile = TakeTileMap(_backTileContainerObj.get());
        // Ends the whole cell, not just this name: when the pool gives nothing, the remaining
        // names are not tried.
        if (!tile) return;
        // The two setters differ by two letters: SetColumn gets the column and SetColum the row.
        // The minus one turns tile indices back into board coordinates.
        tile->SetColumn(indexColumn - 1);
        tile->SetColum(indexRow - 1);
        tile->SetHeightCount(1);
        tile->SetWidthCount(1);
        tile->SetSpriteName(name);
        tile->SetTilePosition(indexRow - 1, indexColumn - 1);
        tile->RePosition();
        // Only new objects are listed, and merged cells share one of them, so ClearTileMap gives
        // each object back once.
        _pBackTileVec.emplace_back(tile);
        cell->SetUITimeMap(tile);
        cell->drawTile(true);
    }
}

void PhaseState::ClearTileMap() {
    // Tiles go back to their pool, or are destroyed when no pool manager exists. References
    // already empty are skipped.
    ObjPoolManager* pools = ObjPoolManager::GetInstance();
    for (const engine::Ref<IngameTileMap>& ref : _pBackTileVec) {
        IngameTileMap* tile = ref.get();
        if (!tile) continue;
        if (pools) {
            pools->ReturnObject(IngameObjectFileName::cTileMap, tile->gameObject());
        } else {
            engine::Destroy(tile->gameObject());
        }
    }
    _pBackTileVec.clear();
    _arrTitleDatas.clear();
    // Zero counts go with the emptied array: TileAt checks against them, and old values would let
    // it index past the end.
    _tileRowCount = 0;
    _tileColumnCount = 0;
}

void PhaseState::MakeRescueNests(const PhaseInfo& info) {
    IngameMidNode* node = GetIngameMidNode();
    if (!node) return;
    for (const CandyMatrix& cell : info.GetRescueMatrixVec()) {
        // A rescue cell outside the grid (stage data is outside input) gets no image.
        if (cell.row < 0 || cell.column < 0 || !IsInCandyTile(cell.row, cell.column)) continue;
        // Inside the loop, so the panel is shown only when at least one rescue cell lies on the
        // grid.
        node->ShowBlockNestPanel();
        SubImage* nest = SubImage::Create(node->GetBlockNestTran());
        // For row 2 and column 3 this is x = 2 * 66 + 33 = 165 and y = 3 * 70 = 210: half a cell
        // is added across, nothing upward.
        nest->gameObject()->SetLocalPosition(
            {static_cast<float>(cell.row) * 66.0f + 33.0f, static_cast<float>(cell.column) * 70.0f, 0.0f});
        nest->SetSubImage(cell.row, cell.column, SubImage::SubImageType::RescueInfo, 0);
        // Kept so that Clear can destroy the images.
        _pSubImageVec.emplace_back(nest);
    }
}

void PhaseState::InitObjPool(int /*ovenCount*/, int pretzelCount, int phaseCandyCount, int iceLevel) {
    if (EffectManager* effects = EffectManager::GetInstance()) {
        // The thresholds build on each other: ice level 2 prepares the effects of both steps,
        // level 1 only the first.
        if (pretzelCount >= 1) effects->AssignEffectPool(EffectType::fx_pretzel_pieces_explo, 10);
        if (iceLevel >= 2) effects->AssignEffectPool(EffectType::fx_broken_ice_step_2, 10);
        if (iceLevel >= 1) effects->AssignEffectPool(EffectType::fx_broken_ice_step_1, 10);
    }
    // The plain pieces' skeletal and template pools wait with the phase's pieces not yet shown
    // plus 16 spare, so play rarely has to make objects.
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    const GameObjectPool* pool = GameObjectPool::PeekInstance();
    const auto& spines = CandyConstData::cDicCandySpineResourceName;
    const std::string& spine = spines.at(CandyType::CandyType_Color);
    // Pieces already in use are taken off the amount. Without an object pool that number counts as
    // zero.
    const int waiting = phaseCandyCount - (pool ? pool->GetUserCount(spine) : 0) + 15;
    pools->AddListWaitingLoadSpine(spine, waiting);
    pools->AddListWaitingPrefabLoad(*ObjPoolManager::TemplateName(CandyType::CandyType_Color), waiting);
}

void PhaseState::Clear() {
    // Floor, nodes and nest images are removed before the grid check, so they go even when the
    // phase has no grid.
    ClearTileMap();
    ClearBigNodes();
    for (const engine::Ref<SubImage>& nest : _pSubImageVec)
        if (SubImage* image = nest.get()) engine::Destroy(image->gameObject());
    _pSubImageVec.clear();
    if (!HasGrid()) return;
    for (int column = 0; column < _candyColumnCount; ++column) {
        for (int row = 0; row < _candyRowCount; ++row) {
            engine::Ref<Candy>& cell = _candyArr[static_cast<size_t>(CellIndex(row, column))];
            Candy* candy = cell.get();
            // The cell is emptied before the piece is returned, so the grid does not refer to a
            // piece that is on its way back.
            cell.reset();
            if (!candy) continue;
            PieceFactory::ReturnCandy(candy);
        }
    }
    _candyArr.clear();
}

// ---- The enabled window ----

void PhaseState::MakeEnableColumnCount() {
    int top = 0;
    bool found = false;
    // Searches downward from the highest column for a visible piece that is neither fixed nor
    // under a pretzel. The break leaves only the row loop, so found is needed to stop the outer
    // one. With no such piece, top stays 0.
    for (int column = _candyColumnCount - 1; column >= 0 && !found && HasGrid(); --column) {
        for (int row = 0; row < _candyRowCount; ++row) {
            const Candy* candy = GetCandy(row, column);
            if (candy && candy->IsVisible() && !candy->IsFixed() && candy->GetPrezelCount() == 0) {
                top = column;
                found = true;
                break;
            }
        }
    }
    // The window ends with the column found and is as long as the span. If the span were 9, a top
    // of 14 would give 6 up to but not including 15, and a top of 3 would start at 0.
    _enableColumnCount = std::max(top - (kEnableColumnSpan - 1), 0);
    _enableMaxColumnCount = std::min(_enableColumnCount + kEnableColumnSpan, _candyColumnCount);
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) rules->SetMarkUpdateAll();
}

void PhaseState::RestoreEnableColumnCount() {
    // Moves the window up by one column. Near the top of the grid only the end is held back: with
    // 12 columns and a span of 9, a start going from 3 to 4 keeps the end at 12, so 8 columns
    // remain.
    _enableColumnCount += 1;
    _enableMaxColumnCount = std::min(_enableColumnCount + kEnableColumnSpan, _candyColumnCount);
}

// ---- Grid access ----

bool PhaseState::IsInCandyTile(int row, int column) const {
    return HasGrid() && row >= 0 && column >= 0 && row < _candyRowCount && column < _candyColumnCount;
}

Candy* PhaseState::GetCandy(int row, int column) const {
    // Null means either a cell outside the grid or an empty one; a caller that must tell them
    // apart has to ask IsInCandyTile.
    if (!IsInCandyTile(row, column)) return nullptr;
    return _candyArr[static_cast<size_t>(CellIndex(row, column))].get();
}

Candy* PhaseState::GetCandyAndDropCandy(int row, int column) const {
    // The piece resting in the cell comes first; pieces still falling are asked for only when the
    // cell gives none.
    if (Candy* candy = GetCandy(row, column)) return candy;
    StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetFindDropCandy(row, column) : nullptr;
}

void PhaseState::SetCandyPos(int row, int column, Candy* pCandy, AnimationType animType, bool isRelease,
                             bool isNeedMove, bool isCompulsionMove, FinishCallback callback) {
    if (!pCandy) return;
    // Must come before the write: it clears the piece's old cell, and if old and new cell are the
    // same, the later order would wipe the fresh entry.
    if (isRelease) ReleaseCandyPos(pCandy->GetRow(), pCandy->GetColumn(), -1);
    if (IsInCandyTile(row, column)) _candyArr[static_cast<size_t>(CellIndex(row, column))] = pCandy;
    // The callback is handed on only with a move; without one it is dropped and does not run.
    if (isNeedMove) pCandy->SetPos(row, column, animType, 0.0f, isCompulsionMove, std::move(callback));
}

void PhaseState::SetCandyMove(int row, int column, Candy* pCandy, AnimationType animType,
                              FinishCallback callback) {
    if (!pCandy) return;
    // A target outside the grid is allowed: the old cell is released whatever its index, and
    // SetPos gets the compulsory flag as true.
    if (!IsInCandyTile(row, column)) {
        ReleaseCandyPos(pCandy->GetRow(), pCandy->GetColumn(), -1);
        pCandy->SetPos(row, column, animType, 0.0f, true, std::move(callback));
        return;
    }
    // Passing the index protects a newcomer: if piece 12 leaves but its old cell already holds
    // piece 15, the cell stays as it is.
    ReleaseCandyPos(pCandy->GetRow(), pCandy->GetColumn(), pCandy->GetIndex());
    pCandy->SetPos(row, column, animType, 0.0f, false, std::move(callback));
    if (auto* plain = dynamic_cast<ColorCandy*>(pCandy)) plain->SetSumCandyType(SumCandyType::Max);
    if (animType != AnimationType::AnimationType_None) {
        // Marks are refreshed only for animated moves, so a caller that places pieces without
        // animation has to see to them itself.
        if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance())
            rules->SetMarkUpdate(row, column);
    }
}

void PhaseState::SetVirtualCandyPos(int row, int column, Candy* pCandy) {
    if (!pCandy || !IsInCandyTile(row, column)) return;
    // Released while the piece still reports its old row and column, which is why SetVirtualPos
    // comes last.
    ReleaseCandyPos(pCandy->GetRow(), pCandy->GetColumn(), pCandy->GetIndex());
    _candyArr[static_cast<size_t>(CellIndex(row, column))] = pCandy;
    pCandy->SetVirtualPos(row, column);
}

void PhaseState::ReleaseCandyPos(int row, int column, int index) {
    if (!IsInCandyTile(row, column)) return;
    engine::Ref<Candy>& cell = _candyArr[static_cast<size_t>(CellIndex(row, column))];
    Candy* candy = cell.get();
    if (!candy) return;
    // An index of -1 matches whatever piece is there. Any other index must be that of the
    // occupant, or the cell is left alone. The piece itself is not returned to the factory.
    if (index != -1 && candy->GetIndex() != index) return;
    cell.reset();
}

bool PhaseState::RemoveCandyPos(int row, int column, bool isNeedRemoveAnimation, bool playSound) {
    if (!IsInCandyTile(row, column)) return false;
    engine::Ref<Candy>& cell = _candyArr[static_cast<size_t>(CellIndex(row, column))];
    Candy* candy = cell.get();
    if (!candy) return false;
    // The cell is already free when the removal starts, so code set off by it does not find the
    // leaving piece here. The pointer was read beforehand for that reason.
    cell.reset();
    candy->StartRemoveCandyData(isNeedRemoveAnimation, playSound);
    return true;
}

PhaseState::CandyQueue PhaseState::GetNearbyCandyQueue(int row, int column) const {
    CandyQueue queue;
    GetNearbyCandyQueue(row, column, queue);
    return queue;
}

void PhaseState::GetNearbyCandyQueue(int row, int column, CandyQueue& nearbyCandyQueue) const {
    // Appends without clearing, so a caller may gather the neighbours of several cells in one
    // queue. Empty cells and those outside the grid add nothing.
    auto push = [&](int r, int c) {
        if (Candy* candy = GetCandy(r, c)) nearbyCandyQueue.emplace_back(candy);
    };
    push(row - 1, column);
    push(row + 1, column);
    push(row, column + 1);
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* current = manager ? manager->GetCurPhaseState() : nullptr;
    // The neighbour below is added only if its column is within reach of the current phase's
    // window, which may belong to a phase other than this one. Without a current phase it is left
    // out.
    if (current && column - 1 >= current->GetEnableColumnCount()) push(row, column - 1);
}

// ---- Piece lists ----

PhaseState::CandyList PhaseState::GetCandyList() const {
    CandyList list;
    // The order is that of ForEachCandy: column 0 with its rows ascending, then column 1, and so
    // on.
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) { list.emplace_back(&candy); });
    return list;
}

PhaseState::CandyList PhaseState::GetEnableCandyList() const {
    CandyList list;
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount, [&](Candy& candy) { list.emplace_back(&candy); });
    return list;
}

PhaseState::CandyList PhaseState::GetEnableColorCandyList() const {
    CandyList list;
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount, [&](Candy& candy) {
        // Takes plain pieces that are not locked; other kinds are left out even when they carry a
        // colour.
        if (IsPlain(candy) && !candy.IsLockState()) list.emplace_back(&candy);
    });
    return list;
}

PhaseState::CandyList PhaseState::GetButterflyTarget_EnableCandyList() const {
    CandyList list;
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount, [&](Candy& candy) {
        if (candy.IsButterflyFind()) list.emplace_back(&candy);
    });
    return list;
}

// ---- Counts ----

int PhaseState::GetUsingCandyCount(int candyType, bool isOnlyEnable) const {
    int count = 0;
    // The window limits only the pieces in the grid. Falling pieces and the temporary count are
    // added in both modes: 5 in the grid, 2 falling and 1 temporary give 8.
    const int first = isOnlyEnable ? _enableColumnCount : 0;
    const int end = isOnlyEnable ? _enableMaxColumnCount : _candyColumnCount;
    ForEachCandy(first, end, [&](Candy& candy) {
        if (MissionKeyOf(candy) == candyType) ++count;
    });
    if (StageManager* manager = StageManager::PeekInstance()) {
        for (const engine::Ref<Candy>& falling : manager->GetLstDropCandy()) {
            if (const Candy* candy = falling.get(); candy && MissionKeyOf(*candy) == candyType) ++count;
        }
    }
    return count + GetTempUsingCandyCount(candyType);
}

int PhaseState::GetTempUsingCandyCount(int candyType) const {
    // Looked up with find, as operator[] would insert a zero for an unknown key and is not
    // available in a const method.
    const auto found = _tempUsingCandyCountMap.find(candyType);
    return found == _tempUsingCandyCountMap.end() ? 0 : found->second;
}

int PhaseState::GetDiceCount() const {
    int count = 0;
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) {
        if (candy.GetCandyType() == CandyType::CandyType_Dice) ++count;
    });
    return count;
}

int PhaseState::GetArrayDiceCount(int diceNum) const {
    int count = 0;
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) {
        // A die keeps its number in the colour type, so the number is compared with the colour's
        // integer value.
        if (candy.GetCandyType() == CandyType::CandyType_Dice &&
            static_cast<int>(candy.GetColorType()) == diceNum)
            ++count;
    });
    return count;
}

// ---- Booster targets ----

bool PhaseState::IsPossibleUsingStageItem(int row, int column, StageItemType itemType,
                                          ColorType printType) const {
    // Cells below the window are refused. The upper end is not tested here;
    // IsPossibleUsingStageItemInEnable limits it through its loop.
    if (column < _enableColumnCount) return false;
    const Candy* candy = GetCandy(row, column);
    if (!candy) return false;
    switch (itemType) {
        case StageItemType::StageItemType_DestroyWidth:
        case StageItemType::StageItemType_DestroyHeight:
            return candy->IsTargetForkBooster();
        case StageItemType::StageItemType_DestroyOneCandy: {
            const CandyType type = candy->GetCandyType();
            // A list of exclusions: a new piece kind counts as a target unless it is added here.
            return type != CandyType::CandyType_BigMonsterEggNull &&
                   type != CandyType::CandyType_RescueCandy && type != CandyType::CandyType_FixedCandy &&
                   type != CandyType::CandyType_NonVisible && type != CandyType::CandyType_Monster_SnowMan;
        }
        case StageItemType::StageItemType_Brush:
            // A piece that already has the brush colour is refused, since painting it would change
            // nothing.
            return IsPlain(*candy) && !candy->IsLockState() && candy->GetColorType() != printType;
        default:
            return false;
    }
}

bool PhaseState::IsPossibleUsingStageItemInEnable(StageItemType itemType, ColorType colorType) const {
    if (!HasGrid()) return false;
    // With the window unset, first is 0 and end is -1, so the answer is false.
    const int first = std::max(_enableColumnCount, 0);
    const int end = std::min(_enableMaxColumnCount, _candyColumnCount);
    for (int column = first; column < end; ++column) {
        for (int row = 0; row < _candyRowCount; ++row) {
            if (IsPossibleUsingStageItem(row, column, itemType, colorType)) return true;
        }
    }
    return false;
}

CandyMatrix PhaseState::GetPossibleUsingStageItemMatrix(StageItemType itemType, ColorType colorType) const {
    // Starts from the middle of the window: 9 rows give row 4, and a window from 3 to 12 gives
    // column 3 + 4 = 7.
    const int row = static_cast<int>(std::floor(_candyRowCount * 0.5f));
    const int column = _enableColumnCount +
                       static_cast<int>(std::floor((_enableMaxColumnCount - _enableColumnCount) * 0.5f));
    return GetPossibleUsingStageItemMatrix(row, column, itemType, colorType);
}

namespace {

// The first cell that `accepts` in square rings of radius 0 to 8 around (row, column): in each
// ring the rows row + i and row - i across its columns, then the columns column + i and
// column - i across its rows; NotFound when none does.
template <class Accepts>
CandyMatrix RingSearch(int row, int column, Accepts accepts) {
    // Around (4, 7), radius 1 begins with (5, 6), (3, 6), (5, 7), (3, 7). Corners are tested
    // twice, which changes nothing. Cells off the grid are tested too, so accepts must cope with
    // them, as GetCandy does by returning null.
    for (int i = 0; i <= 8; ++i) {
        for (int c = column - i; c <= column + i; ++c) {
            if (accepts(row + i, c)) return CandyMatrix(row + i, c, 0);
            if (accepts(row - i, c)) return CandyMatrix(row - i, c, 0);
        }
        for (int r = row - i; r <= row + i; ++r) {
            if (accepts(r, column + i)) return CandyMatrix(r, column + i, 0);
            if (accepts(r, column - i)) return CandyMatrix(r, column - i, 0);
        }
    }
    return CandyMatrix::NotFound;
}

}  // namespace

CandyMatrix PhaseState::GetPossibleUsingStageItemMatrix(int row, int column, StageItemType itemType,
                                                        ColorType colorType) const {
    // A shuffle is given no target cell, so it gets NotFound without a search.
    if (itemType == StageItemType::StageItemType_Shuffle || !HasGrid()) return CandyMatrix::NotFound;
    return RingSearch(row, column,
                      [&](int r, int c) { return IsPossibleUsingStageItem(r, c, itemType, colorType); });
}

bool PhaseState::IsPossibleUsingMissionItem(int row, int column, MissionItemType itemType) const {
    if (itemType != MissionItemType::MissionItemType_CrossDestroy || column < _enableColumnCount)
        return false;
    const Candy* candy = GetCandy(row, column);
    if (!candy) return false;
    // Comes before the kinds below, so a destroyable or locked piece is accepted whatever its
    // kind.
    if (candy->IsDestroyable() || candy->IsLockState()) return true;
    switch (candy->GetCandyType()) {
        case CandyType::CandyType_ColorMonster_Jack:
        case CandyType::CandyType_Slime:
        case CandyType::CandyType_Dice:
            return true;
        case CandyType::CandyType_BigMonsterEgg:
            // An egg counts as a target only while IsOnOff holds.
            return candy->IsOnOff();
        default:
            return false;
    }
}

CandyMatrix PhaseState::GetPossibleUsingMissionItemMatrix(int row, int column,
                                                          MissionItemType itemType) const {
    if (!HasGrid()) return CandyMatrix::None;
    const CandyMatrix found =
        RingSearch(row, column, [&](int r, int c) { return IsPossibleUsingMissionItem(r, c, itemType); });
    // The ring search reports NotFound, but callers of this method get None, unlike those of the
    // stage item search, so the two results must be tested differently.
    return found.IsNotFound() ? CandyMatrix::None : found;
}

// ---- Touch, visibility and animation ----

void PhaseState::AllTouchEnable(bool bTouch) {
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) { candy.SetTouchEnabled(bTouch); });
}

void PhaseState::SetCandyVisible(bool visible) {
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) { candy.gameObject()->SetActive(visible); });
}

void PhaseState::SetTutorialTouch(const std::vector<TutoMatrix>& lst) {
    for (const TutoMatrix& cell : lst) {
        // Touch is switched on for the listed cells that hold a piece; all other pieces keep their
        // present state.
        if (Candy* candy = GetCandy(cell.row, cell.column)) {
            candy->TutorialTouch(true);
            candy->SetTouchEnabled(true);
        }
    }
}

void PhaseState::StopTweenCandys() {
    ForEachCandy(0, _candyColumnCount, [&](Candy& candy) { candy.TweenStop(); });
}

void PhaseState::CandyClearPreoccufiedOwner() {
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount,
                 [&](Candy& candy) { candy.ClearPreoccufiedOwner(); });
}

void PhaseState::StopExpandAnimation() {
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount,
                 [&](Candy& candy) { candy.StopExpandAnimation(); });
}

void PhaseState::LinkEffectUpdate(bool all) {
    // The two modes differ in more than range: the full one updates only ColorCandy pieces over
    // the whole grid, the other every piece inside the window.
    if (all) {
        ForEachCandy(0, _candyColumnCount, [&](Candy& candy) {
            if (dynamic_cast<ColorCandy*>(&candy)) candy.LinkEffectUpdate(false);
        });
        return;
    }
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount,
                 [&](Candy& candy) { candy.LinkEffectUpdate(false); });
}

bool PhaseState::IsPlayingPhaseAnimation() const {
    const auto anyPlaying = [](const auto& list) {
        for (const auto& ref : list)
            if (ref && ref->IsPlayingAnimation()) return true;
        return false;
    };
    // Three of the four node lists are asked here, without the can boxes; IsNeedWaitBigNodeFinish
    // covers all four.
    if (anyPlaying(_bigMonsterNodeVec) || anyPlaying(_fiveColorNodeVec) || anyPlaying(_lstCoconutCandy))
        return true;
    // ForEachCandy cannot be left early, so the result is gathered in a flag.
    bool playing = false;
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount, [&](Candy& candy) {
        if (candy.IsPlayingAnimation()) playing = true;
    });
    return playing;
}

bool PhaseState::IsCandySubAnimation(int row) const {
    // Edge rows and a missing grid give false before the row is walked through the clamped window.
    if (IsHorizontalEdgeTile(row) || !HasGrid()) return false;
    const int first = std::max(_enableColumnCount, 0);
    const int end = std::min(_enableMaxColumnCount, _candyColumnCount);
    for (int column = first; column < end; ++column) {
        if (const Candy* candy = GetCandy(row, column); candy && candy->IsSubDirectioAniamtion()) return true;
    }
    return false;
}

Candy* PhaseState::GetCandyIndex(int index) const {
    Candy* found = nullptr;
    ForEachCandy(_enableColumnCount, _enableMaxColumnCount, [&](Candy& candy) {
        // Keeps the first match in column order. Pieces of one 2x2 block can share an index, and
        // then the one in the lowest column is returned.
        if (!found && candy.GetIndex() == index) found = &candy;
    });
    return found;
}

bool PhaseState::CheckBlcok(int /*x*/, int /*y*/, const Candy* candy) const {
    if (!candy) return false;
    // The coordinates are ignored: the whole grid is searched for this very piece, by comparing
    // pointers.
    return std::any_of(_candyArr.begin(), _candyArr.end(),
                       [candy](const engine::Ref<Candy>& cell) { return cell.get() == candy; });
}

// ---- World positions ----

engine::Vector3 PhaseState::CandyWorldPosition(int row, int column) const {
    IngameMidNode* node = _pParentMidNodeLink.get();
    engine::GameObject* container = node ? node->GetCandyContainer() : nullptr;
    // Without a container the result is the zero vector, which a caller cannot tell from a real
    // position.
    if (!container) return engine::Vector3::Zero();
    // The half cell gives the centre: row 2 lies 2.5 cell widths along x. Row and column are not
    // limited to the grid, so positions outside it can be asked for as well.
    return container->TransformPoint(
        {row * kCellWidth + kCellWidth * 0.5f, column * kCellHeight + kCellHeight * 0.5f, 0.0f});
}

CandyMatrix PhaseState::CalcMatrix(engine::Vector3 clickedPosition) const {
    IngameMidNode* node = _pParentMidNodeLink.get();
    if (!node || !HasGrid()) return CandyMatrix::NotFound;
    const engine::Vector3 local = node->gameObject()->InverseTransformPoint(clickedPosition);
    // Both values are made whole before dividing, so the fraction is dropped twice: a local y of
    // 250.9 with cells 70 high gives 250 / 70 = 3.
    int column = TruncateCoordinate(local.y) / static_cast<int>(kCellHeight);
    // A point below or above the window is moved to its nearest column instead of being refused;
    // rows are held to the grid in the same way.
    column = std::max(column, _enableColumnCount);
    column = std::min(column, _enableMaxColumnCount - 1);
    int row = TruncateCoordinate(local.x) / static_cast<int>(kCellWidth);
    row = std::max(row, 0);
    row = std::min(row, _candyRowCount - 1);
    return CandyMatrix(row, column, 0);
}
