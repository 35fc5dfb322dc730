#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/WarpInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/ui/InputReceiver.h"
#include "fx/EffectType.h"
#include "ingame_ui/IngameTweenManager.h"
#include "pieces/AnimationType.h"
#include "pieces/CandyDepth.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class PhaseState;
class FakeCandy;
class ShortMoveCandy;
class EffectControl;
class IceSpineComponent;
class PrezelSpineComponent;
struct GenerateCandyData;

namespace engine {
class GameObject;
namespace ui {
class BoxCollider;
class TweenPosition;
class TweenScale;
}  // namespace ui
namespace anim {
class SkeletonAnimation;
class Renderer;
}  // namespace anim
}  // namespace engine

// Sorting constants of the parts drawn with a piece.
struct CandyLayerOrder {
    static constexpr float spine = 0.01f;
    static constexpr float num = 0.02f;
    static constexpr float ice = 1.0f;
    static constexpr float brezel = 2.0f;
};

// The base of every single-cell board piece. A piece is a scene object ("CandyContainer" child
// of its phase) carrying one Candy-derived component, a BoxCollider of one cell (66 x 70) and
// this component as its input receiver: a click hands the piece to
// StageManager::NotifyCandyPressed. Pieces are made and returned through PieceFactory (pools
// keyed by the kind's object template name). The board drives a piece only through the
// operations below; a piece never changes the grid itself but asks StageManager.
//
// Cells: row is x (0 at the left), column is y (0 at the bottom); -10000 is off the board. The
// cell centre in the container is (row * 66 + 33, column * 70 + 35).
class Candy : public engine::Component, public engine::ui::InputReceiver {
public:
    // Called with the piece when its action or move ends.
    using ccFinishAnimation = std::function<void(Candy*)>;

    enum class CandyImageType : int {
        CandyImageType_MainImage = 0,
        CandyImageType_SubImage = 1,
        CandyImageType_ShieldImage_0 = 2,
        CandyImageType_ShieldImage_1 = 3,
    };
    enum class CandyLabelType : int { CandyLabelType_Life = 0 };

    static constexpr int kOffBoard = -10000;
    static constexpr float kCellWidth = 66.0f;
    static constexpr float kCellHeight = 70.0f;
    // Damage a hit takes off a piece's life.
    static constexpr int kLifeDamagePerHit = 3;
    // Owner index that marks a piece reserved by the bonus scoring.
    static constexpr int kScoringOwner = 1000;
    // Fall acceleration in units per frame, per second.
    static constexpr float kDefaultDropIntv = -93.0f;

    explicit Candy(CandyType type = CandyType::CandyType_Empty);
    ~Candy() override;
    Candy(const Candy&) = delete;

    // The local position of a cell's centre in the candy container.
    static engine::Vector3 CellLocalPosition(int row, int column);

    // ---------------------------------------------------------------------------------------
    // Engine callbacks
    // ---------------------------------------------------------------------------------------
    void Awake() override;
    void OnClick() override;

    // ---------------------------------------------------------------------------------------
    // Virtual operations (the board's dispatch)
    // ---------------------------------------------------------------------------------------
    virtual engine::anim::SkeletonAnimation* GetSkeletonAnimation() const { return _skeletonAnimation.get(); }
    virtual void ClearTurnValues();
    virtual void CandyActiveAtEndTrun() {}
    virtual engine::Vector3 GetCamerLocalPosition() const;
    virtual engine::Vector3 GetCamerLocalPositionScore() const { return GetCamerLocalPosition(); }
    virtual void ActivateColor(ColorType /*color*/, int /*rootCandyIndex*/) {}
    virtual void ActivateCandy(ccFinishAnimation callback);
    virtual void DataReset();
    virtual void SetCandyData(const GenerateCandyData& data);
    virtual bool IsActivateChain() const { return false; }
    virtual void WarnCanNotMoveAnimation();
    virtual void StartCandyBounce();
    virtual void OnBounceFinish() {}
    virtual void DisplaySprite();
    virtual void DisplayIce(int previousIceCount);
    virtual void DisplayBrezel(int previousPrezelCount);
    virtual void DisplayLife() {}
    virtual void MakeCandyZOrder();
    virtual void ConvertForcedColor(ColorType /*color*/, float /*delay*/) {}
    virtual void FinishAnimation();
    virtual bool CollectAnimation(FakeCandy* /*copy*/, engine::Vector3 /*end*/) { return false; }
    virtual void SetSrotOrder(int order);
    virtual void SetCandyDepth(CandyDepth eDepth, float depthZ);
    virtual void SetLayerName(const std::string& layer);
    virtual void SetTouchEnabled(bool touch);
    virtual void TweenStop();
    virtual bool IsTween() const;
    virtual void CopyState(Candy* /*other*/) {}
    virtual bool CheckOneAction(bool isForced);
    virtual void AfterAnimationRemoveCandy();
    virtual void OnAfterCandyAnimation(Candy* /*target*/) {}
    virtual void LinkEffectUpdate(bool all);
    virtual void CalledWhenMakingCandy(bool /*uiUpdate*/) {}
    virtual void SetLowQualityEffect(bool value) { _lowQualityEffect = value; }
    virtual void MoveFinished();
    virtual void MoveAnimation() {}
    virtual void SetPos(int row, int column, AnimationType animType, float delay, bool isCompulsionMove,
                        ccFinishAnimation callback);
    virtual void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound);
    virtual std::vector<Candy*> GetExpectRemove() { return {}; }
    virtual void AfterIceEvent();
    virtual void ReduceIce(bool isForced);
    virtual void AfterPrezelEvent();
    virtual void ReducePrezel(bool isForced);
    // The kind's own counter for the board's displays and run records (layers left, hits taken,
    // stage, charge); -1 for a kind without one.
    virtual int GetStateLevel() const { return -1; }
    // A word for the piece's state on its tile ("open", "out"); empty for none.
    virtual std::string GetStateWord() const { return {}; }
    // One-cell pieces never need waiting for before a result is applied.
    virtual bool IsNeedWaitFinish() const { return false; }

    // ---------------------------------------------------------------------------------------
    // Life cycle, hits and removal
    // ---------------------------------------------------------------------------------------
    // A hit (or a forced hit) from the activation or trail `preoccufiedOwnerIndex`.
    void ActionRemoveCandy(int preoccufiedOwnerIndex, bool isForced);
    // What a hit does; true when the piece absorbed it (layer, life or chained activation).
    bool CheckActivateCandyReserve(int linkCandyIndex, bool isForced);
    bool CheckActivateCandy(int owner, bool isForced);
    // Adds ice layers (to at most 2).
    void IncreaseIce(int count);
    // Removes all layers and takes one hit of life without removing the piece.
    void BeDamaged(int damage);
    void RecordActivateTurn() { _isActivatedTurn = true; }
    bool IsActivatedTurn() const { return _isActivatedTurn; }
    bool CheckAddTimerTurn() const { return !_isAddTimerTurn; }
    void RecordAddTimerTurn() { _isAddTimerTurn = true; }
    void AddTimer(int add);
    // Marks the piece as the last one a block-count goal needed.
    void SetPlaySuccessAnimFull(bool value) { _playSuccessAnimFull = value; }
    bool IsPlaySuccessAnimFull() const { return _playSuccessAnimFull; }
    // The score of removing this piece (0 when IsNotAddScore).
    int GetBaseScore() const;

    // ---------------------------------------------------------------------------------------
    // Motion
    // ---------------------------------------------------------------------------------------
    // One frame of a fall (the board calls it for each piece of its drop list).
    void DropMoveUpdate(float delta);
    // A generated piece enters its cell from the world position after the delay.
    void GenerateAnimation(engine::Vector3 worldPos, float delay);
    float GetDropCurIntv() const { return _dropCurIntv; }
    float GetDelayDropTime() const { return _delayDropTime; }
    // Shake with a callback (nothing without the shake preset).
    void ShakeAnimation(ccFinishAnimation callback);
    // End of a refused-tap shake: busy flags cleared, board told.
    void FinishShake(Candy* candy);
    void PlayIceBrokeAnimation();
    // Push there and back by the preset of the type.
    void StartMoveBackAnimation(IngameTweenManager::TweenType type, int rowGab, int columnGab, bool needBack,
                                ccFinishAnimation callback);
    void StartHammerMoveBackAnimation(int rowGab, int columnGab, ccFinishAnimation callback);
    // A blast's knock-back (ShortMoveCandy): off along the direction, pulled home to the cell.
    // Ignored while the piece acts; the callback (usually OnFinishMoveBack) runs when it ends.
    void StartMoveBackAnimation1(engine::Vector3 direction, engine::Vector3 bombCenter, float pow,
                                 float delay, ccFinishAnimation callback);
    // The running knock-back, null when none.
    ShortMoveCandy* GetShortMoveCandy() const { return _shortMoveCandy.get(); }
    // A bomb's push; true when the piece was pushed with a possible activation.
    bool StartBombMoveBackAnimation(engine::Vector3 move, bool needBack, float delay);
    static engine::Vector3 GetPushSize(bool top, bool bottom, bool left, bool right, int index);
    // Pressed pulses.
    void ExpandAnimation(bool loop, ccFinishAnimation callback);
    void ShineExpandAnimation(bool loop, ccFinishAnimation callback);
    void StopExpandAnimation();
    void PlayDropDownScaleJack(float delay);
    // Cuts a running motion short.
    void RestoreBeforeRepeatAnimation();
    void MoveDataCopy(const Candy* other);
    void OnFinishPush();
    void OnFinishMoveBack();
    float GetPushPow() const { return _pushPow; }
    void SetDestroyerAction() { SetCandyDepth(CandyDepth::Destroyer, -1.0f); }

    // ---------------------------------------------------------------------------------------
    // Removal helpers
    // ---------------------------------------------------------------------------------------
    // Removes the piece without counting it for goals.
    void RemoveCandy();
    // Reset and return to the pool.
    void RemoveCandyData();
    // Waits the seconds, then AfterAnimationRemoveCandy.
    void OnAfterAnimationDelayRemove(float seconds);
    // Removal of a goal piece that may be the last one needed; true when it completes them.
    bool RemoveMissionTargetActivateCandy();
    // Shakes before a forced removal.
    void StartForcedRemoveCandyData(ccFinishAnimation callback, int enableColumnCount);
    // Freezes the piece after a delay.
    void DelayIncreaseIce(float delay);
    void UpdateDelayIncreaseIce();
    void StopEffectIceFan();

    // ---------------------------------------------------------------------------------------
    // Look
    // ---------------------------------------------------------------------------------------
    // The sprite name of a mission key: "00" to "06" for plain candies, "balloon_<n>" for
    // balloons, else "candy_<key>".
    static std::string MakeSpriteName(int key);
    // Goal icons of a mission key for the mission panel and the failure screen.
    static std::string GetMissionIconSpriteName(int key);
    static std::string GetMissionFailedIconSpriteName(int key);
    // The colour word used in effect names ("green", "purple", "red", "pink", "yellow", "blue";
    // "" for none).
    static std::string ColorName(ColorType color);
    // The mission key of the piece (kind + colour).
    int GetMissionKey() const { return static_cast<int>(_candyType) + static_cast<int>(_colorType); }
    // Finds the skeletal animation among the children; false (the pools' animation objects come
    // with the game's content and are not loaded here).
    bool LoadSpineCandy();
    // Overlays (ice, pretzel): whether one exists, whether it is shown and the count it draws.
    bool HasIceOverlay() const { return _iceOverlay; }
    bool IsIceOverlayShown() const { return _iceOverlay && _iceOverlayShown; }
    int GetIceOverlayCount() const { return _iceOverlayCount; }
    bool HasPrezelOverlay() const { return _brezelOverlay; }
    bool IsPrezelOverlayShown() const { return _brezelOverlay && _brezelOverlayShown; }
    IceSpineComponent* GetIceSpine() const { return _iceSpine.get(); }
    PrezelSpineComponent* GetPrezelSpine() const { return _brezelSpine.get(); }
    // Destroys the ice overlay.
    void DeleteIceImage();
    // Returns the link glow to its pool.
    void ReleaseLinkEffect();
    bool IsLinkEffectShown() const { return _effectLinkType != EffectType::None; }
    // The world position for removal and action effects: x and y of the piece, z = kind / 100 + 0.82.
    engine::Vector3 GetRemoveAndActionEffectWorldPos() const;
    // The sprite the piece currently shows ("" when it shows none).
    const std::string& GetSpriteName() const { return _spriteName; }
    // The sorting order of the piece's depth class.
    int GetSortingOrder() const { return _sortingOrder; }
    // The skeletal animation asset of the piece's kind ("" when it has none).
    std::string GetSkeletonName() const;
    // The object template (pool key) of the piece's kind.
    std::string GetPrefabName() const;
    const std::string& GetLayerName() const { return _layerName; }
    CandyDepth GetDepthType() const { return _depthType; }
    float GetDepthNum() const { return _depthNum; }
    int GetSortOrder() const;
    bool GetSkeletonAnimationValid() const;
    EffectType GetEffectLinkType() const { return _effectLinkType; }

    // ---------------------------------------------------------------------------------------
    // Identity and cell
    // ---------------------------------------------------------------------------------------
    CandyType GetCandyType() const { return _candyType; }
    ColorType GetColorType() const { return _colorType; }
    int GetIndex() const { return _index; }
    void SetIndex(int index) { _index = index; }
    int GetReplayInde() const { return _replayindex; }
    void SetReplayIndex(int index) { _replayindex = index; }
    int GetPhaseStateIndex() const { return _curPhaseStateIndex; }
    void SetPhaseStateIndex(int index) { _curPhaseStateIndex = index; }
    int GetRow() const { return _row; }
    void SetRow(int row) { _row = row; }
    int GetColumn() const { return _column; }
    void SetColumn(int column) { _column = column; }
    int GetMoveColumn() const { return _moveColumn; }
    void SetMoveColumn(int column) { _moveColumn = column; }
    int GetMoveRow() const { return _moveRow; }
    void SetVirtualPos(int row, int column) {
        _row = row;
        _column = column;
    }
    void SetPassableVirtualPos(int row, int column, int movedColumns);
    int GetViewRow() const;
    int GetViewColumn() const;
    engine::Vector3 GetMovedPos() const { return _vMoveEnd; }
    engine::Vector3 GetMovedEndPos() const { return _vMoveEnd; }
    void SetMoveFinishPos(engine::Vector3 pos) { _vMoveEnd = pos; }
    bool GetMovingHorizontal() const { return _isMovingHorizontal; }
    bool GetMovingVertical() const { return _isMovingVertical; }
    void SaveWarpInfo(int enterRow, int enterColumn, int exitRow, int exitColumn, int wormholeIndex);
    const std::vector<WarpInfo>& GetWarpInfoVec() const { return _savedWarpInfoVec; }
    int GetMovedColumnCount() const { return _movedColumnCount; }
    // Mission key helpers (see MissionKey).
    static CandyType ConvertCandyType(int candyTypeNum);
    static ColorType ConvertCandyColorType(int candyTypeNum);

    // ---------------------------------------------------------------------------------------
    // Layers
    // ---------------------------------------------------------------------------------------
    int GetIceCount() const { return _iceCount; }
    int GetPrezelCount() const { return _prezelCount; }
    int GetLifeCount() const { return _lifeCount; }
    int GetTimerCount() const { return _timerCount; }
    bool IsLockState() const { return _iceCount > 0 || _prezelCount > 0; }
    bool IsCanUsingIce() const { return _isCanUsingIce; }

    // ---------------------------------------------------------------------------------------
    // Flags
    // ---------------------------------------------------------------------------------------
    bool IsFixed() const { return _isFixed; }
    bool IsVisible() const { return _isVisible; }
    bool IsPassable() const { return _isPassable; }
    bool IsDestroyable() const { return _isDestroyable; }
    // Whether a tap on the piece can act (a kind may take taps only while its action can).
    virtual bool IsTouch() const { return _isTouch; }
    bool IsGenerator() const { return _isGenerator; }
    void SetGenerator(bool value) { _isGenerator = value; }
    bool TutorialTouch() const { return _bTutorialTouch; }
    void TutorialTouch(bool value) { _bTutorialTouch = value; }
    bool IsOnOff() const { return _isOnOff; }
    void SetOnOff(bool value) { _isOnOff = value; }
    bool isFusion() const { return _isFusion; }
    bool IsTargetForkBooster() const { return _isTargetForkBooster; }
    bool IsButterflyFind() const { return _isButterflyFind; }
    bool IsButterflyTarget() const { return _isButterflyTarget || _iceCount > 0; }
    bool IsBossFakeCandyWaiting() const { return _isBossFakeCandyWaiting; }
    bool IsTouchBossFakeCandyWaiting() const { return _isTouchBossFakeCandyWaiting; }
    bool IsChangeColor() const { return _isChangeColor; }
    bool GetBombPushAndAction() const { return _isBombPushAndAction; }
    bool IsMissionNotGo() const { return _isMissionNotGo; }
    void IsMissionNotGo(bool value) { _isMissionNotGo = value; }
    bool GetFusionChildActive() const { return _fusionChildActive; }
    void SetFusionChildActive(bool value) { _fusionChildActive = value; }
    bool IsNotAddScore() const { return _isNotAddScore; }
    void IsNotAddScore(bool value) { _isNotAddScore = value; }
    bool IsDropListRemove() const { return _isDropListRemove; }
    void SetDropListRemove(bool value) { _isDropListRemove = value; }
    void SetSwitchCandy(bool value) { _switchCandy = value; }
    bool IsSwitchCandy() const { return _switchCandy; }
    bool IsLowQualityEffect() const { return _lowQualityEffect; }
    bool IsAlwaysAnimated() const { return _isAlwaysAnimated; }
    bool IsLinkBigCandy2x2() const { return _isLinkBigCandy2x2; }
    bool GetImpactAndIceZero() const { return _isImpact && _iceCount == 0; }
    bool GetColorImpactAndUnLock() const { return _isColorImpact && _iceCount <= 0 && _prezelCount <= 0; }
    bool GetImpact() const { return _isImpact; }
    bool GetColorImpact() const { return _isColorImpact; }
    bool GetMultyImpact() const { return _isMultyImpact; }

    // ---------------------------------------------------------------------------------------
    // Busy state
    // ---------------------------------------------------------------------------------------
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    void SetPlayingAnimation(bool value) { _isPlayingAnimation = value; }
    void ClearPlayingAnimation() {
        _isPlayingAnimation = false;
        _isSubDirectionAnimation = false;
    }
    bool IsMovingAnimation() const { return _isMovingAnimation; }
    void IsMovingAnimation(bool value) { _isMovingAnimation = value; }
    bool IsSubDirectioAniamtion() const { return _isSubDirectionAnimation; }
    void SetSubDirectionAnimation(bool value) { _isSubDirectionAnimation = value; }
    bool IsPushAnimation() const { return _isPushAnimation; }
    bool IsDropable() const {
        return !_isFixed && !_isPlayingAnimation && !_isPushAnimation && !_isMovingAnimation &&
               _prezelCount <= 0;
    }

    // ---------------------------------------------------------------------------------------
    // Reservation, callbacks and data
    // ---------------------------------------------------------------------------------------
    int GetPreoccufiedOwner() const { return _preoccufiedOwnerIndex; }
    void SetPreoccufiedOwner(int owner) { _preoccufiedOwnerIndex = owner; }
    void ClearPreoccufiedOwner() { _preoccufiedOwnerIndex = -1; }
    void SetFinishAnimationCallback(ccFinishAnimation callback) { _ccFinishAnimation = std::move(callback); }
    void SetExtraData(std::string data) { _extraData = std::move(data); }
    const std::string& GetExtraData() const { return _extraData; }
    void SetAttactCandyRowColumn(int row, int column) { _arrAttackCandyRowColumn = {row, column}; }
    std::array<int, 2> GetAttactCandyRowColumn() const { return _arrAttackCandyRowColumn; }

    // ---------------------------------------------------------------------------------------
    // View parts
    // ---------------------------------------------------------------------------------------
    engine::ui::BoxCollider* GetBoxCollider() const { return _boxCollder.get(); }
    bool IsTouchEnabled() const { return _touchEnabled; }
    // The pool the piece was taken from.
    const std::string& GetPoolKey() const { return _poolKey; }
    void SetPoolKey(std::string key) { _poolKey = std::move(key); }

protected:
    engine::Routine PlayTweenPushPosition(IngameTweenManager::TweenType type, engine::Vector3 move,
                                          float delay, bool withAction);
    engine::Routine PlayTweenPushScale(IngameTweenManager::TweenType type);
    engine::Routine DelayRemoveRoutine(float seconds);
    engine::Routine FinishPushRoutine();
    void FinishMoveBackAnimation();
    void PushAction();
    void SkakeEnd();
    void SkakeIceEnd();
    PhaseState* CurrentPhaseState() const;
    // The board of the current move while the stage still holds it (null once that phase is
    // gone, so a piece never reaches a board of an earlier stage).
    PhaseState* MovePhaseState() const;
    // Whether the piece is on the board (taken from its pool and not returned since).
    bool IsTaken() const { return _index != -1; }
    PhaseState* OwnPhaseState() const;
    void MarkUpdateAround() const;
    void SetLocalPosition(engine::Vector3 pos);
    engine::Vector3 LocalPosition() const;
    void SetLocalScale(engine::Vector3 scale);
    engine::Vector3 LocalScale() const;
    engine::ui::TweenPosition* DirectionTween();
    engine::ui::TweenPosition* BoundTween();
    engine::ui::TweenPosition* LeftMoveTween();
    engine::ui::TweenScale* ScaleTween();
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }

    // View references.
    engine::Ref<engine::ui::BoxCollider> _boxCollder;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::ui::TweenPosition> _tweenDirection;
    engine::Ref<engine::ui::TweenPosition> _tweenBoundPos;
    engine::Ref<engine::ui::TweenPosition> _tweenLeftMove;
    engine::Ref<engine::ui::TweenScale> _tweenScale;
    engine::Ref<EffectControl> _effectIceFan;
    engine::Ref<ShortMoveCandy> _shortMoveCandy;
    CandyDepth _depthType = CandyDepth::None;
    float _depthNum = 0.0f;
    std::string _spriteName;
    std::string _layerName;
    // Overlays: made on first need, then kept (shown or hidden) until the piece is reset.
    // The overlay components drawing the ice and pretzel layers (taken from their pools under
    // the piece when first needed); the flags below mirror what they show.
    engine::Ref<IceSpineComponent> _iceSpine;
    engine::Ref<PrezelSpineComponent> _brezelSpine;
    bool _iceOverlay = false;
    bool _iceOverlayShown = false;
    int _iceOverlayCount = 0;
    bool _brezelOverlay = false;
    bool _brezelOverlayShown = false;
    int _brezelOverlayCount = 0;
    bool _touchEnabled = true;
    std::string _poolKey;

    // Cell, identity and layers.
    int _column = kOffBoard;
    int _row = kOffBoard;
    int _moveColumn = kOffBoard;
    int _moveRow = kOffBoard;
    int _movedColumnCount = 0;
    int _curPhaseStateIndex = 0;
    int _index = -1;
    int _replayindex = -1;
    CandyType _candyType;
    ColorType _colorType = ColorType::ColorType_None;
    int _iceCount = 0;
    int _prezelCount = 0;
    int _lifeCount = 0;
    int _timerCount = 0;
    int _sortingOrder = 2;

    // Flags a class sets on creation (kept across pool cycles).
    bool _bTweenEndResetPosition = false;
    bool _isFixed = false;
    bool _isDestroyable = true;
    bool _isTouch = false;
    bool _isVisible = true;
    bool _isPassable = false;
    bool _isCanUsingIce = true;
    bool _isAlwaysAnimated = false;
    bool _isBossFakeCandyWaiting = false;
    bool _isTouchBossFakeCandyWaiting = false;
    bool _isFusion = false;
    bool _isButterflyFind = true;
    bool _isImpact = false;
    bool _isColorImpact = false;
    bool _isMultyImpact = false;
    bool _isLinkBigCandy2x2 = false;
    bool _isTargetForkBooster = true;
    bool _isButterflyTarget = true;
    bool _isBombPushAndAction = false;
    bool _switchCandy = false;

    // Flags reset on return to the pool.
    bool _bTutorialTouch = false;
    bool _playSuccessAnimFull = false;
    bool _isMoveToBound = true;
    bool _isOnOff = false;
    bool _isMovingAnimation = false;
    bool _isGenerator = false;
    bool _isPlayingAnimation = false;
    bool _isSubDirectionAnimation = false;
    bool _isPushAnimation = false;
    int _preoccufiedOwnerIndex = -1;
    bool _isActivatedTurn = false;
    bool _isAddTimerTurn = false;
    bool _isChangeColor = false;
    bool _fusionChildActive = false;
    bool _isMissionNotGo = false;
    bool _isNotAddScore = false;
    bool _lowQualityEffect = false;

    // Movement and bookkeeping.
    float _dropCurIntv = 0.0f;
    float _dropIntv = kDefaultDropIntv;
    float _delayDropTime = 0.0f;
    engine::Vector3 _vcurLocalPos;
    PhaseState* _movePhaseState = nullptr;  // valid for the current move only
    bool _isMovingVertical = false;
    bool _isMovingHorizontal = false;
    bool _isDropListRemove = false;
    bool _moveCallbackPending = false;
    uint64_t _delayIceInvoke = 0;
    uint64_t _pushActionInvoke = 0;
    ccFinishAnimation _ccFinishAnimation;
    std::vector<WarpInfo> _savedWarpInfoVec;
    std::string _extraData;
    std::array<int, 2> _arrAttackCandyRowColumn{-1, -1};
    engine::Vector3 _vMoveStart;
    engine::Vector3 _vMoveEnd;
    float _pushPow = 0.0f;
    EffectType _effectLinkType = EffectType::None;
    engine::Ref<EffectControl> _effectLinkEffect;
};
