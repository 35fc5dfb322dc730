#pragma once

#include <array>
#include <vector>

#include "board/CandyMatrix.h"
#include "core/cSingletonDestroyObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class Candy;
class FakeCandy;
class PhaseState;
class StageManager;
class BalloonCandy;
class ForkBombFusion;
class SpineVolatile;
class EffectControl;
class ButterflyControl;
class SumCandyDirection;

// The rules that turn cleared groups into special pieces and touching specials into fusions,
// the fusion activations, the fusion lock that holds taps and the settle step while a merge or
// fusion plays, the special marks on plain candies and the butterflies in flight. A component of
// the in-game scene.
class SumBlockRuleManager : public cSingletonDestroyObject<SumBlockRuleManager> {
public:
    // What the pieces and fusions did since the last ClearTapLog (read by the stage runner).
    struct MadeSpecial {
        CandyType kind;
        ColorType color;
        int row;
        int column;
    };
    struct FusionRecord {
        CandyType kind;
        ColorType color;
        int row;
        int column;
        int pieces;
    };
    struct TapLog {
        std::vector<MadeSpecial> made;
        std::vector<FusionRecord> fusions;
        std::vector<MadeSpecial> activated;
    };

    // Per-game reset: clears the fusion lock, the playing butterflies and the mark queue.
    void Release();
    void Start() override;
    void Update() override;

    bool IsFusion() const { return _isFusion; }
    void SetFusionLock(bool value);
    engine::Routine SetDelayFusionLock(bool value, float time);
    int GetPassStageSequenceNum() const { return -1; }
    // Whether the kind is one of the five fusable specials.
    bool CheckSumBlockType(CandyType candyType) const;
    // The fusion of a pair of fusable kinds; Empty for a kind without a row.
    static CandyType GetOutType(CandyType own, CandyType partner);
    // The special made from a group of n (size times combo): Empty below 5; a coin decides
    // between 54 and 55 for 6 and 7.
    static CandyType SpecialForCount(int candyCount, bool coin);

    // The hand-off of a cleared group of plain candies (candyCount is the group size times the
    // combo): a group of 5 or more is pulled into the tapped cell and becomes a special there.
    void CreateSumCandy(int candyCount, const std::vector<engine::Ref<Candy>>& lstCandy, ColorType colorType,
                        int row, int column);
    void OnFinishSumBlcokMove();
    // Offered every accepted tap before the ordinary activation; true when a fusion started.
    bool CreateFusionBlock(Candy* clickCandy);
    // The specials joined to `candy` through orthogonally touching, idle, unlocked specials in
    // the window, depth first (left, right, up, down).
    std::vector<Candy*> FindFusionMakeList(Candy* candy, std::vector<Candy*> lstChecked) const;
    void OnFinishFusionBlcokMove();
    void DirectionFusion(CandyType candyType, int row, int column);
    // Counts one fusion of the kind for the stage and the current phase, then checks the goals.
    void RecordFusion(StageManager& stage, CandyType candyType);
    void ActivateFusionCandy(CandyType candyType, ColorType colorType, int row, int column);
    // A piece left the stage's lists.
    void LinkDelete(Candy* candy);

    // A free piece of that kind and colour placed at the cell's world position on the current
    // phase (not entered into the grid); recorded as added when recordAdd is set. Null when the
    // pool gives none.
    Candy* CreateCandy(CandyType candyType, int row, int column, ColorType colorType, bool recordAdd);
    // End of a fusion's no-score destroyer flight.
    void OnFinishDestroyCandy(Candy* candy);

    // Marks: a cell's refresh 0.03 s after the first request; (-1, -1) asks for every cell.
    void SetMarkUpdate(int row, int column);
    void SetUpDownLeftRightMarkUpdate(int row, int column);
    void SetMarkUpdateAll();
    void ResetMarkImage();
    void ResetMarkImagePhaseState();
    void DeleteMarkImage();
    bool IsMarkUpdatePending() const { return _markUpdate; }
    const std::vector<CandyMatrix>& GetMarkUpdateQueue() const { return _lstMakrReset; }
    void ClearMarkUpdateQueue() { _lstMakrReset.clear(); }

    // Butterflies in flight.
    bool IsPlayingButterfly() const { return !_lstActivateButterfly.empty(); }
    void AddPlayingButterfly(FakeCandy* fakeCandy);
    void DeletePlayingButterfly(FakeCandy* fakeCandy);
    const std::vector<engine::Ref<FakeCandy>>& GetPlayingButterflys() const { return _lstActivateButterfly; }
    CandyMatrix GetButterFlyTarget(int row, int column, int candyIndex);

    TapLog& GetTapLog() { return _tapLog; }
    void ClearTapLog() { _tapLog = {}; }

private:
    ButterflyControl* Control();
    SumCandyDirection* Direction();
    void TraceLock();
    // Makes a refresh pending, timed from this frame unless one already is.
    void StartMarkTimer();
    // Marking of a work list of plain candies.
    void MarkWorkList(std::vector<engine::Ref<Candy>>& work);
    void RefreshLinkEffects(const std::vector<engine::Ref<Candy>>& pieces);
    // The fusion activations.
    void ActivateBigButterFly(int row, int column);
    void ActivateFlying(CandyType kind, int row, int column);
    engine::Routine OnDelayCrossDestroyer(int row, int column);
    engine::Routine OnCrossDestroyer(int row, int column);
    void ActivateBigBomb(int row, int column);
    void ActivateGimmikBalloon(CandyType changeKind);
    void ActivateBigBalloon(int row, int column);
    engine::Routine OnFinishBigBalloon();
    void StartBigBombStaging(int row, int column);
    void StartBigSqueezerStaging(int row, int column);
    void OnFinisnBigBalloonAnimation();
    // The rainbow chain of the big squeezer back to its pool.
    void ReturnRainbowChain();

    bool _isFusion = false;
    PhaseState* _phaseState = nullptr;

    // The group merge.
    std::vector<engine::Ref<Candy>> _lstSumCandy;
    int _sumCandyCount = 0;
    CandyType _subCandyType = CandyType::CandyType_Empty;
    ColorType _sumColorType = ColorType::ColorType_None;
    int _sumRow = 0;
    int _sumColumn = 0;

    // The fusion.
    std::vector<engine::Ref<Candy>> _lstFusionCandy;
    CandyType _fusionCandyType = CandyType::CandyType_Empty;
    ColorType _fusionColorType = ColorType::ColorType_None;
    int _fusionRow = 0;
    int _fusionColumn = 0;
    std::vector<engine::Ref<BalloonCandy>> _lstBalloonCandy;
    // The fork-and-bomb fusion's object, made at the first such fusion.
    engine::Ref<ForkBombFusion> _forkBombFusion;
    // The big squeezer's animation while it plays, and its rainbow chain.
    engine::Ref<SpineVolatile> _bigSqueezer;
    engine::Ref<EffectControl> _effectBigBalloon;

    // Marks.
    std::vector<CandyMatrix> _lstMakrReset;
    bool _markUpdate = false;
    float _time = 0.0f;
    // The frame of the request that made the refresh pending: its own frame time is not counted.
    int64_t _markRequestFrame = -1;

    std::vector<engine::Ref<FakeCandy>> _lstActivateButterfly;
    engine::Ref<ButterflyControl> _butterflyControl;
    engine::Ref<SumCandyDirection> _sumCandyDirection;
    TapLog _tapLog;
};
