#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/CandyMatrix.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "pieces/CandyDepth.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

namespace engine {
class GameObject;
namespace anim {
class SkeletonAnimation;
class MeshRenderer;
}  // namespace anim
namespace ui {
class Tile;
}
}  // namespace engine

// A piece that covers a block of 2 x 2 cells: one node object drawn over the block (this
// component) and four placeholder pieces in the grid (BigCandyCell). The placeholders pass their
// hits on to the node found at their cell (PhaseState's node lookups); the node keeps the damage,
// plays the animations and at the end removes the four cells at once. Kinds: the bird nest (30,
// BigMonsterNode), the can box (68, CanBoxNode), the coconut (74, CoconutCandyNode) and the
// five-colour dish (31, FiveColorNewCandy).
//
// The main cell is the lowest row and lowest column of the block; the four cells are visited in
// the order (row, column), (row + 1, column), (row, column + 1), (row + 1, column + 1). The node
// sits at the corner the four share, (row × 66 + 66, column × 70 + 70) under the phase's node.
class BigCandy2x2 : public engine::Component {
public:
    // Seconds a stage's reserved finish waits after the node's removal.
    static constexpr float kFinishTimeMax = 1.0f;
    // The main cell of a removed node (no cell lookup finds it any more).
    static constexpr int kRemovedCell = -10;

    // Makes the node object of a 2x2 kind (30, 68, 74 or 31) under parent: named after its object
    // template, with a tile drawn over the four cells and the kind's component. Null for any other
    // kind.
    static BigCandy2x2* Create(CandyType kind, engine::GameObject* parent);
    // The placeholder kind of a node kind (29, 69, 76, 32); Empty for any other kind.
    static CandyType CellKindOf(CandyType nodeKind);
    // The four cells of the block at (row, column) in the visiting order.
    static std::array<CandyMatrix, 4> CellsOf(int row, int column);

    // True while real time has not passed the removal time by kFinishTimeMax.
    virtual bool IsNeedWaitFinish() const;
    // Set-up from the phase's entry: the main cell, a board index, the skeleton.
    virtual void SetBigCandyNode(const CandyMatrix& cell);
    // Renderer order 2 for Normal, else the depth's layer order.
    virtual void SetBigCandyDepth(CandyDepth depth);
    // A hit passed on by a placeholder, with the root index of the activation behind it (-1 for
    // a hit without one). Nothing in the base.
    virtual void StartDamage(int rootCandyIndex);
    // A colour hit passed on by a placeholder. Nothing in the base.
    virtual void ActivateColor(ColorType /*color*/, int /*rootCandyIndex*/) {}
    // The removal of the block: score, the four cells removed (counted), one removal of the
    // node's kind recorded, main cell (-10, -10), finish time now.
    virtual void AfterMonsterRemoveAnimation(int mainRow, int mainColumn);
    // The mark drawn on the node's tile ("lemons 7").
    virtual std::string GetStateMark() const;

    int GetMainColumn() const { return _column; }
    int GetMainRow() const { return _row; }
    int GetCandyIndex() const { return _candyIndex; }
    int GetPresetIndex() const { return _presetIndex; }
    CandyType GetCandyType() const { return _candyType; }
    bool GetBigBigBalloonDamageOne() const { return _bigBigBalloonDamageOne; }
    bool GetBigBigBalloonDamageFour() const { return _bigBigBalloonDamageFour; }
    bool IsButterflyTargetCenter() const { return _butterflyTargetCenter; }
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    // The cell lies in the block (never once the node is removed).
    bool IsContainPos(int row, int column) const;
    engine::anim::SkeletonAnimation* GetSkeletonAnimation() const { return _skeletonAnimation.get(); }
    // The anchor of a cell of the block, by row and column offset (0 or 1).
    engine::GameObject* GetCellAnchor(int rowOffset, int columnOffset) const;
    // Redraws the tile's mark.
    void RefreshMark();

protected:
    explicit BigCandy2x2(CandyType type) : _candyType(type) {}
    // The root-index check of the can box, the coconut and the dish: false when the index (other
    // than -1) has hit the node already; otherwise it is recorded and true.
    bool AcceptRoot(int rootCandyIndex);
    // Plays an animation on track 0 (looping or once, then `next` looping when given).
    void PlayAnimation(const std::string& name, bool loop, const std::string& next = "");
    // Records one removal of a key with no colour in the stage's and the phase's counters (the
    // count, and the count for the mission panel when forPanel).
    static void RecordRemoval(CandyType key, bool forPanel, bool forCount = true);
    // The base removal; the node's kind is recorded for the mission panel too when forPanel.
    void RemoveBlock(int mainRow, int mainColumn, bool forPanel);
    // Hides the node's object and its drawing.
    void Hide();
    float Now() const;

    bool _butterflyTargetCenter = false;
    int _column = -1;
    int _row = -1;
    int _presetIndex = 0;
    int _candyIndex = -1;
    bool _bigBigBalloonDamageOne = false;
    bool _bigBigBalloonDamageFour = false;
    bool _isPlayingAnimation = false;
    CandyType _candyType;
    std::array<std::array<engine::Ref<engine::GameObject>, 2>, 2> _arrPos;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::anim::MeshRenderer> _meshRender;
    engine::Ref<engine::ui::Tile> _tile;
    // Real time of the removal; far in the past until then.
    float _finishTime = -1000.0f;
    float _finishTimeMax = kFinishTimeMax;
    std::vector<int> _lstRootCandyIndex;
};
