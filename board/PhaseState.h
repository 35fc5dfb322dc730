#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "board/CandyMatrix.h"
#include "board/CandyRemoveCountState.h"
#include "board/ST_TileData.h"
#include "core/ItemTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class BigCandy2x2;
class BigMonsterNode;
class Candy;
class CanBoxNode;
class CoconutCandyNode;
class FiveColorNewCandy;
class IngameMidNode;
class PhaseInfo;
class SubImage;

struct TutoMatrix;
enum class AnimationType : int;

// The live board of one phase of the stage being played: the grid of pieces indexed
// [row, column] (row is x, 0 at the left; column is y, 0 at the bottom, pieces fall toward it),
// the enabled window of at most 9 columns the player works on, the snowman and octopus pieces,
// the phase's removal counters and score (the counters its phase goal reads), the pieces it
// started with (the base of its removal percentage), the tally of pieces chosen by a generator
// but not yet on the board, and the boosters used in it.
//
// The stage controller makes one per phase for every game (Init, then InitPhaseState). Cells
// hold weak handles to pooled piece objects; the grid never owns them and Clear hands them back
// to the pools. Every cell access checks both indices: a cell outside the grid reads as empty
// and a write to it is skipped. Searches that find no cell answer CandyMatrix::NotFound
// (row -1, column -1), never a real cell. Lists walk the grid column by column from the lowest
// column of their range and, within a column, rows from 0 upward. Returned pointers are valid
// for the call; keep a piece across frames as engine::Ref<Candy>.
class PhaseState : public CandyRemoveCountState {
public:
    using CandyList = std::vector<engine::Ref<Candy>>;
    using CandyQueue = std::deque<engine::Ref<Candy>>;
    // Called with the piece when its move ends (Candy::ccFinishAnimation).
    using FinishCallback = std::function<void(Candy*)>;

    // The number of columns the enabled window spans at most.
    static constexpr int kEnableColumnSpan = 9;

    PhaseState() = default;

    // The base reset, then index, board size, the phase's piece count, the temporary tally and
    // the booster count to 0 and both window bounds to -1 (not computed).
    void Init() override;

    // ---- Building and life cycle ----

    // Builds the phase's board: the grid sized from the phase definition, the initial fill from
    // its generator (each piece made through StageManager::AppearCandy), the phase's piece count,
    // the iced-piece counts and the pools. A missing definition leaves an empty board (no grid).
    void InitPhaseState(int index, IngameMidNode* pParentMid);
    // The rescue cells' bread images (in the grid only), one per cell of the rescue list.
    const std::vector<engine::Ref<SubImage>>& GetSubImageVec() const { return _pSubImageVec; }
    // Makes an empty rows x columns grid with the window not yet computed (both bounds -1).
    // Sizes outside 0..kMaxGridSize make no grid. Used by InitPhaseState and by tools and tests
    // that fill a board by hand.
    void MakeGrid(int index, int rowCount, int columnCount);
    // ---- The floor ----
    // Builds the phase's floor once its pieces are placed: the tile grid, each cell's sprites,
    // and the tile objects under the node's back-tile container (none without one).
    void CreateTileMap();
    // The tile grid of (rows + 2) x (columns + 2) cells with its floor and neighbour flags.
    void MakeTileData();
    // Draws tile cell [indexRow, indexColumn], merging it into the tile object to its left or
    // below when that shows the same sprite.
    void SetTileMap(int indexRow, int indexColumn);
    // Tile cell [i, j] (board cell (i - 1, j - 1)); null outside the tile grid.
    const ST_TileData* GetTileData(int indexRow, int indexColumn) const;
    // The tile objects the phase took (returned to the pool "TileMap" by Clear).
    const std::vector<engine::Ref<IngameTileMap>>& GetBackTileVec() const { return _pBackTileVec; }

    // Tops up the effect and plain-piece pools for the phase; ovenCount is not used.
    void InitObjPool(int ovenCount, int pretzelCount, int phaseCandyCount, int iceLevel);
    // Empties every cell, resets each piece and returns it to its pool, then drops the grid.
    void Clear();
    bool HasGrid() const { return !_candyArr.empty(); }

    // The largest number of rows or columns a grid may have (the stage data's board bound).
    static constexpr int kMaxGridSize = 254;

    // ---- Accessors ----

    int GetIndex() const { return _index; }
    int GetCandyColumnCount() const { return _candyColumnCount; }
    int GetCandyRowCount() const { return _candyRowCount; }
    // The first column of the enabled window; -1 until first computed.
    int GetEnableColumnCount() const { return _enableColumnCount; }
    // The column just past the enabled window; -1 until first computed.
    int GetEnableColumnMaxCount() const { return _enableMaxColumnCount; }
    IngameMidNode* GetIngameMidNode() const { return _pParentMidNodeLink.get(); }
    void SetIngameMidNode(IngameMidNode* node);
    const CandyList& GetListSnowManCandys() const { return _lstSnowManCandy; }
    const CandyList& GetListOctopusCandys() const { return _lstOctopusCandy; }

    // ---- The enabled window ----

    // The window ends at the highest column holding a visible, unfixed piece without pretzel
    // (the bottom nine columns when there is none) and spans at most 9 columns.
    void MakeEnableColumnCount();
    // Moves the window's first column up by one.
    void RestoreEnableColumnCount();
    // The window has been computed (taps are refused until it is).
    bool IsEnableColumnMade() const { return _enableColumnCount >= 0; }
    // enable first column <= column < enable end.
    bool IsInEnableColumn(int column) const {
        return column >= _enableColumnCount && column < _enableMaxColumnCount;
    }

    // ---- Grid access ----

    // The piece in the cell; null for an empty cell or a cell outside the grid.
    Candy* GetCandy(int row, int column) const;
    bool IsInCandyTile(int row, int column) const;
    // The cell's piece, else the first falling piece headed for it (also outside the grid).
    Candy* GetCandyAndDropCandy(int row, int column) const;
    // With isRelease the piece's current cell is released first; the piece is written into the
    // target when it lies in the grid; with isNeedMove the piece is sent there (Candy::SetPos),
    // also outside the grid. A null piece changes nothing.
    void SetCandyPos(int row, int column, Candy* pCandy, AnimationType animType, bool isRelease,
                     bool isNeedMove, bool isCompulsionMove, FinishCallback callback = {});
    // Starts a move to the cell: the current cell is released (when it still holds the piece),
    // the piece is sent there; the target is written when the move ends (SetVirtualCandyPos).
    void SetCandyMove(int row, int column, Candy* pCandy, AnimationType animType,
                      FinishCallback callback = {});
    // Moves the piece to a cell of the grid without moving it on screen.
    void SetVirtualCandyPos(int row, int column, Candy* pCandy);
    // Empties the cell unless index is not -1 and the cell holds a piece of another index.
    void ReleaseCandyPos(int row, int column, int index = -1);
    // Empties the cell and starts its piece's removal; false for an empty or outside cell.
    bool RemoveCandyPos(int row, int column, bool isNeedRemoveAnimation, bool playSound);
    // The neighbours for the group search: left, right, above, and below only when that column
    // is inside the current phase's window. Empty cells are skipped.
    CandyQueue GetNearbyCandyQueue(int row, int column) const;
    void GetNearbyCandyQueue(int row, int column, CandyQueue& nearbyCandyQueue) const;

    // ---- The 2x2 pieces ----

    // The node of that kind whose block holds the cell (BigCandy2x2::IsContainPos), the first in
    // build order; null when none does (a removed node holds no cell).
    FiveColorNewCandy* GetFiveColorNode(int row, int column) const;
    BigMonsterNode* GetBigMonsterNode(int row, int column) const;
    CanBoxNode* GetCanBoxNode(int row, int column) const;
    CoconutCandyNode* GetCoconutNode(int row, int column) const;
    // Any node holding the cell: dishes, nests, can boxes, then coconuts.
    BigCandy2x2* GetBigNodeCandy(int row, int column) const;
    // Every node of the phase in that order, each kind in build order (removed ones too).
    std::vector<BigCandy2x2*> GetBigNodeCandys() const;
    const std::vector<engine::Ref<BigMonsterNode>>& BigMonsterNodeVec() const { return _bigMonsterNodeVec; }
    // Some node must be waited for before a reserved result is applied.
    bool IsNeedWaitBigNodeFinish() const;

    // ---- Piece lists (new lists) ----

    CandyList GetCandyList() const;
    CandyList GetEnableCandyList() const;
    // Unlocked plain candies (kind 110) of the window.
    CandyList GetEnableColorCandyList() const;
    CandyList GetButterflyTarget_EnableCandyList() const;

    // ---- Counts and percentages ----

    // Pieces of a mission key on the board (the window only or the whole grid), plus the falling
    // ones of the stage and the temporary tally.
    int GetUsingCandyCount(int candyType, bool isOnlyEnable) const;
    // Dice in the grid showing that face.
    int GetArrayDiceCount(int diceNum) const;
    // Dice (170) in the grid, whatever they show.
    int GetDiceCount() const;

    // Adds to the phase score, which stays within 0 and 999999.
    void AddScore(int addedScore) { _score = CapScore(_score, addedScore); }

    // The pieces counted when the phase was built.
    void SetPhaseCandyCount(int count) { _phaseCandyCount = count; }
    int GetPhaseCandyCount() const { return _phaseCandyCount; }
    // Counted removals × 100 / phase pieces, truncated; 0 when the phase has no pieces.
    int GetRemovedPercent() const {
        return static_cast<int>(PercentOf(_removedCandyCount, _phaseCandyCount));
    }
    // Uncounted removals × 100 / phase pieces; 0 when the phase has no pieces.
    float GetRemovedUnCountPercent() const { return PercentOf(_removedCandyUnCount, _phaseCandyCount); }

    // Pieces of a mission key a generator has chosen in its current pass but not yet placed.
    void RecordTempUsingCandyCount(int candyType) { Add(_tempUsingCandyCountMap, candyType, 1); }
    int GetTempUsingCandyCount(int candyType) const;
    void ClearTempUsingCandyCount() { _tempUsingCandyCountMap.clear(); }

    void AddUsingStageItemCount(int count) { _usingStageItemCount += count; }
    int GetUsingStageItemCount() const { return _usingStageItemCount; }

    // ---- Booster targets ----

    bool IsPossibleUsingStageItem(int row, int column, StageItemType itemType, ColorType printType) const;
    bool IsPossibleUsingStageItemInEnable(StageItemType itemType, ColorType colorType) const;
    // The first cell passing IsPossibleUsingStageItem in rings of radius 0 to 8 around the
    // window's centre or the given cell; CandyMatrix::NotFound when none does, and always for
    // the shuffle.
    CandyMatrix GetPossibleUsingStageItemMatrix(StageItemType itemType, ColorType colorType) const;
    CandyMatrix GetPossibleUsingStageItemMatrix(int row, int column, StageItemType itemType,
                                                ColorType colorType) const;
    // A mission item may target the cell: only the cross item, inside the window, on a piece that
    // is destroyable or locked, a jack, a slime, a dice piece, or a switched-on egg.
    bool IsPossibleUsingMissionItem(int row, int column, MissionItemType itemType) const;
    // The first cell accepting the item in the same rings; CandyMatrix::None, cell (0, 0), when
    // none does.
    CandyMatrix GetPossibleUsingMissionItemMatrix(int row, int column, MissionItemType itemType) const;

    // ---- Edges ----

    bool IsEdgeTile(int row, int column) const { return !IsInCandyTile(row, column); }
    bool IsVerticalEdgeTile(int column) const { return column < 0 || column >= _candyColumnCount; }
    bool IsHorizontalEdgeTile(int row) const { return row < 0 || row >= _candyRowCount; }

    // ---- Touch, visibility and animation ----

    void AllTouchEnable(bool bTouch);
    void SetCandyVisible(bool visible);
    void SetTutorialTouch(const std::vector<TutoMatrix>& lst);
    void StopTweenCandys();
    // Clears the reservation of every piece of the window (a tap was accepted).
    void CandyClearPreoccufiedOwner();
    void StopExpandAnimation();
    // all: every plain candy of the grid (asked with false); else every piece of the window.
    void LinkEffectUpdate(bool all);
    // A nest, a dish or a coconut plays an animation, or a piece of the window does.
    bool IsPlayingPhaseAnimation() const;
    // A piece of that row inside the window plays its push-back animation.
    bool IsCandySubAnimation(int row) const;
    // The first piece of the window with that board index, else null.
    Candy* GetCandyIndex(int index) const;
    // The piece stands in some cell of the grid; x and y are not used.
    bool CheckBlcok(int x, int y, const Candy* candy) const;

    // ---- World positions ----

    // The cell centre (row × 66 + 33, column × 70 + 35) through the node's candy container;
    // the zero vector without a node. The cell need not lie in the grid.
    engine::Vector3 CandyWorldPosition(int row, int column) const;
    // The cell under a world position, clamped into the window's columns and the grid's rows;
    // CandyMatrix::NotFound without a node or a grid.
    CandyMatrix CalcMatrix(engine::Vector3 clickedPosition) const;

    // Cell geometry in the candy container.
    static constexpr float kCellWidth = 66.0f;
    static constexpr float kCellHeight = 70.0f;

private:
    // Step of the set-up: a bread image on each rescue cell.
    void MakeRescueNests(const PhaseInfo& info);
    // Step of the set-up: the 2x2 nodes and their placeholders.
    void MakeBigNodes(const PhaseInfo& info);
    // Destroys the nodes (their lemons back to the pool) and empties the lists.
    void ClearBigNodes();
    template <class T>
    static T* FindNode(const std::vector<engine::Ref<T>>& list, int row, int column);
    int CellIndex(int row, int column) const { return row * _candyColumnCount + column; }
    ST_TileData* TileAt(int indexRow, int indexColumn);
    // Returns the tile objects to their pool and drops the tile grid.
    void ClearTileMap();
    template <class F>
    void ForEachCandy(int firstColumn, int endColumn, F&& f) const;

    int _index = 0;
    engine::Ref<IngameMidNode> _pParentMidNodeLink;
    int _candyColumnCount = 0;
    int _candyRowCount = 0;
    int _enableColumnCount = -1;
    int _enableMaxColumnCount = -1;
    // [row, column] at row × columns + column; empty when the phase has no grid.
    std::vector<engine::Ref<Candy>> _candyArr;
    CandyList _lstSnowManCandy;
    CandyList _lstOctopusCandy;
    // The 2x2 nodes by kind, in build order.
    std::vector<engine::Ref<FiveColorNewCandy>> _fiveColorNodeVec;
    std::vector<engine::Ref<BigMonsterNode>> _bigMonsterNodeVec;
    std::vector<engine::Ref<CanBoxNode>> _lstCanBoxNode;
    std::vector<engine::Ref<CoconutCandyNode>> _lstCoconutCandy;
    // The rescue cells' bread images, for as long as the phase lives.
    std::vector<engine::Ref<SubImage>> _pSubImageVec;
    // The floor: tile objects taken, the tile grid (row-major, (rows + 2) x (columns + 2)).
    std::vector<engine::Ref<IngameTileMap>> _pBackTileVec;
    std::vector<ST_TileData> _arrTitleDatas;
    int _tileRowCount = 0;
    int _tileColumnCount = 0;
    engine::Ref<engine::GameObject> _backTileContainerObj;
    int _phaseCandyCount = 0;
    std::map<int, int> _tempUsingCandyCountMap;
    int _usingStageItemCount = 0;
};
