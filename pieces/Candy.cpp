/*
 * Holds what board pieces have in common: their cell, their protective layers, the answer to a hit
 * and the way off the board. A hit enters through CheckActivateCandyReserve, which uses up one
 * layer or starts an activation and tells the caller whether the piece must still be removed.
 * Removal goes through StageManager, while RemoveCandyData hands the piece to the pool. Pieces are
 * reused, so DataReset has to clear whatever one use leaves behind. Ice changes are recorded both
 * for the stage and for the phase the piece belongs to.
 */
#include "pieces/Candy.h"

#include <algorithm>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/IceSpineComponent.h"
#include "pieces/MissionKey.h"
#include "pieces/PieceFactory.h"
#include "pieces/PrezelSpineComponent.h"

Candy::Candy(CandyType type) : _candyType(type) {}

Candy::~Candy() = default;

// Here the row runs along x and the column along y. The half cell added puts the piece in the
// middle: row 2 lies 2.5 cell widths from the origin.
engine::Vector3 Candy::CellLocalPosition(int row, int column) {
    return {row * kCellWidth + kCellWidth / 2.0f, column * kCellHeight + kCellHeight / 2.0f, 0.0f};
}

void Candy::Awake() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    auto* collider = object->GetComponent<engine::ui::BoxCollider>();
    // A collider already on the object keeps its own settings; only one added here gets the size
    // of a cell.
    if (!collider) {
        collider = object->AddComponent<engine::ui::BoxCollider>();
        collider->autoFromWidget = false;
        collider->size = {kCellWidth, kCellHeight};
        collider->center = {0.0f, 0.0f};
    }
    _boxCollder = collider;
}

void Candy::OnClick() {
    if (!_touchEnabled) return;
    if (StageManager* manager = StageManager::GetInstance()) manager->NotifyCandyPressed(this);
}

// ---------------------------------------------------------------------------------------------
// Board access
// ---------------------------------------------------------------------------------------------

PhaseState* Candy::CurrentPhaseState() const {
    StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetCurPhaseState() : nullptr;
}

PhaseState* Candy::OwnPhaseState() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return nullptr;
    // A piece may belong to another phase than the one in play, so its own index is tried first
    // and the current phase is the fallback.
    if (PhaseState* own = manager->GetPhaseState(_curPhaseStateIndex)) return own;
    return manager->GetCurPhaseState();
}

// The stored pointer may outlive its phase. It is only compared with the phases that exist now,
// and is handed out when one of them matches.
PhaseState* Candy::MovePhaseState() const {
    if (!_movePhaseState) return nullptr;
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return nullptr;
    for (int i = 0; i < manager->GetPhaseCount(); ++i) {
        if (manager->GetPhaseState(i) == _movePhaseState) return _movePhaseState;
    }
    return nullptr;
}

void Candy::MarkUpdateAround() const {
    if (_row < 0 || _column < 0) return;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) {
        rules->SetMarkUpdate(_row, _column);
        rules->SetUpDownLeftRightMarkUpdate(_row, _column);
    }
}

// ---------------------------------------------------------------------------------------------
// Data
// ---------------------------------------------------------------------------------------------

void Candy::SetCandyData(const GenerateCandyData& data) {
    // Empty data leaves the piece exactly as it was.
    if (data.candyType == CandyType::CandyType_Empty) return;
    _candyType = data.candyType;
    _colorType = data.colorType;
    // Ice has at most two layers; the other counts are only kept from going below zero.
    _iceCount = std::clamp(data.iceCount, 0, 2);
    _lifeCount = std::max(0, data.lifeCount);
    _timerCount = std::max(0, data.timerCount);
    _row = data.row;
    _column = data.column;
    _prezelCount = std::max(0, data.GetBrezelCount());
    // A timer piece that appears after the first turn counts as already ticked, so AddTimer leaves
    // it alone until ClearTurnValues.
    if (_timerCount > 0) {
        if (StageManager* manager = StageManager::PeekInstance(); manager && manager->GetPastTurn() > 0)
            _isAddTimerTurn = true;
    }
    if (_candyType == CandyType::CandyType_CatGoal) {
        _isPassable = true;
        _isFixed = true;
        // ActionRemoveCandy stops at this flag, so a hit does not take the piece off the board.
        _isDestroyable = false;
    } else if (_candyType == CandyType::CandyType_BigFiveColor) {
        _isVisible = false;
        _isPassable = true;
        _isFixed = true;
        _isDestroyable = false;
        _isCanUsingIce = false;
    }
    DisplaySprite();
    // The argument is the number of layers shown before; 0 means that the piece starts without
    // any.
    DisplayIce(0);
    DisplayBrezel(0);
    DisplayLife();
}

void Candy::DataReset() {
    _movedColumnCount = 0;
    _curPhaseStateIndex = 0;
    _iceCount = 0;
    _lifeCount = 0;
    _timerCount = 0;

    // Index -1 marks a piece out of play. Holders of an old reference can compare indexes to
    // notice that the piece has gone or been reused.
    _index = -1;
    _preoccufiedOwnerIndex = -1;
    _row = kOffBoard;
    _column = kOffBoard;
    _moveRow = kOffBoard;
    _moveColumn = kOffBoard;
    _savedWarpInfoVec.clear();

    _isOnOff = false;
    _isMovingAnimation = false;
    _isGenerator = false;
    _isPlayingAnimation = false;
    _isPushAnimation = false;
    _isChangeColor = false;
    _lowQualityEffect = false;
    _isActivatedTurn = false;
    _isAddTimerTurn = false;
    _isMoveToBound = true;
    _isMovingVertical = false;
    _isMovingHorizontal = false;
    _isMissionNotGo = false;
    _fusionChildActive = false;
    _isSubDirectionAnimation = false;
    _isNotAddScore = false;
    _bTutorialTouch = false;
    _isDropListRemove = false;
    _playSuccessAnimFull = false;
    // The finish callback is dropped without being run.
    _ccFinishAnimation = nullptr;
    _depthType = CandyDepth::None;

    _delayDropTime = 0.0f;
    _dropCurIntv = 0.0f;
    _pushPow = 0.0f;
    _movePhaseState = nullptr;
    _moveCallbackPending = false;
    _extraData.clear();
    _arrAttackCandyRowColumn = {-1, -1};

    SetTouchEnabled(true);
    TweenStop();

    if (auto* skeleton = _skeletonAnimation.get()) skeleton->timeScale = 1.0f;
    _iceOverlayShown = false;
    _iceOverlayCount = 0;
    // The overlays stay with the piece, reset and hidden.
    if (IceSpineComponent* ice = _iceSpine.get()) {
        ice->DataReset();
        ice->SetVisible(false);
    }
    if (PrezelSpineComponent* pretzel = _brezelSpine.get()) pretzel->SetVisible(false);

    if (engine::GameObject* object = gameObject()) {
        // Only z is reset; x and y stay until the piece is placed again.
        engine::Vector3 local = object->localPosition();
        local.z = 0.0f;
        object->SetLocalPosition(local);
        object->SetLocalRotation(engine::Quaternion::Identity());
        object->SetLocalScale(engine::Vector3::One());
    }

    StopEffectIceFan();
    SetSrotOrder(2);

    // The drop lists must let go of the piece, or the board could go on moving one that lies in
    // the pool.
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->RemoveDropCandy(this);
        manager->RemoveWaitingDropCandy(this);
    }
    ReleaseLinkEffect();
}

void Candy::ClearTurnValues() {
    _isActivatedTurn = false;
    _isAddTimerTurn = false;
}

// Despite its name this counts down, once per turn: a timer of 5 with add = 1 becomes 4, and
// further calls do nothing until ClearTurnValues. A negative add changes no number but still uses
// up the turn.
void Candy::AddTimer(int add) {
    if (_isAddTimerTurn) return;
    _isAddTimerTurn = true;
    _timerCount = std::max(0, _timerCount - std::max(add, 0));
    DisplayLife();
}

int Candy::GetBaseScore() const {
    if (_isNotAddScore) return 0;
    const VariableManager* variables = VariableManager::PeekInstance();
    return variables ? variables->GetScorePivot(GetMissionKey()) : 0;
}

CandyType Candy::ConvertCandyType(int candyTypeNum) {
    return MissionKey::ConvertCandyType(candyTypeNum);
}

ColorType Candy::ConvertCandyColorType(int candyTypeNum) {
    return MissionKey::ConvertCandyColorType(candyTypeNum);
}

// Changes only the recorded cell and the step count; the object on screen stays where it is.
void Candy::SetPassableVirtualPos(int row, int column, int movedColumns) {
    _row = row;
    _column = column;
    _movedColumnCount += movedColumns;
}

// Taken from where the object really is, not from _row, so the two can differ while a piece moves.
// The fraction is cut off: 2.5 cell widths give 2.
int Candy::GetViewRow() const {
    return static_cast<int>(LocalPosition().x / kCellWidth);
}

int Candy::GetViewColumn() const {
    return static_cast<int>(LocalPosition().y / kCellHeight);
}

void Candy::SaveWarpInfo(int enterRow, int enterColumn, int exitRow, int exitColumn, int wormholeIndex) {
    // Stores the step count as it was before this warp, then counts the warp as a step: at 3 the
    // entry keeps 3 and the count becomes 4.
    _savedWarpInfoVec.emplace_back(enterRow, enterColumn, exitRow, exitColumn, _movedColumnCount,
                                   wormholeIndex);
    ++_movedColumnCount;
}

engine::Vector3 Candy::GetCamerLocalPosition() const {
    engine::GameObject* object = gameObject();
    return object ? object->position() : engine::Vector3::Zero();
}

// ---------------------------------------------------------------------------------------------
// Hits
// ---------------------------------------------------------------------------------------------

bool Candy::CheckActivateCandyReserve(int linkCandyIndex, bool isForced) {
    // One hit uses up one layer, in the order ice, pretzel, life. A piece with two ice layers and
    // one pretzel layer takes three hits before a fourth reaches the piece itself. True means the
    // hit was absorbed or set something off; on false, callers such as ActionRemoveCandy remove
    // the piece themselves.
    StageManager* manager = StageManager::PeekInstance();
    if (_iceCount > 0) {
        if (manager) manager->SaveLastIceTurn();
        ReduceIce(isForced);
        return true;
    }
    if (_prezelCount > 0) {
        ReducePrezel(isForced);
        return true;
    }
    if (_lifeCount > 0) {
        BeDamaged(kLifeDamagePerHit);
        return true;
    }
    // A piece whose activation is already under way counts as handled, so overlapping blasts do
    // not set it off twice.
    if (manager && _index >= 0 && manager->IsActivateChain(_index)) return true;
    // A hit on a jack sets off its dive (it is never removed).
    if (_candyType == CandyType::CandyType_ColorMonster_Jack) {
        if (manager) manager->ActivateCandy(this, true, linkCandyIndex);
        return true;
    }
    // Pieces that cannot be set off return false here, which leaves their removal to the caller.
    if (!IsActivateChain()) return false;
    if (manager) manager->ActivateCandy(this, true, linkCandyIndex);
    return true;
}

bool Candy::CheckActivateCandy(int /*owner*/, bool /*isForced*/) {
    return IsActivateChain() && !_isPlayingAnimation;
}

bool Candy::CheckOneAction(bool /*isForced*/) {
    // Only a question: unlike CheckActivateCandyReserve, this changes nothing. A layer of any sort
    // is enough for true, and so are the kinds listed below.
    if (_iceCount > 0 || _prezelCount > 0 || _lifeCount > 0) return true;
    switch (_candyType) {
        case CandyType::CandyType_BigMonsterEgg:
        case CandyType::CandyType_Slime:
        case CandyType::CandyType_Dice:
        case CandyType::CandyType_ColorMonster_Jack:
        case CandyType::CandyType_ColorMonster_Eater:
        case CandyType::CandyType_Monster_Eater:
            return true;
        default:
            return false;
    }
}

void Candy::ActionRemoveCandy(int preoccufiedOwnerIndex, bool isForced) {
    // The animation flags and the owner are cleared first, so that the piece meets the hit as one
    // at rest.
    _isPlayingAnimation = false;
    _isMovingAnimation = false;
    _preoccufiedOwnerIndex = -1;
    // The hit can destroy the piece, so the reference is tested before _isDestroyable is read.
    const engine::Ref<Candy> self(this);
    if (CheckActivateCandyReserve(preoccufiedOwnerIndex, isForced)) return;
    if (!self || !_isDestroyable) return;
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, true, 0, true, true);
}

void Candy::ReduceIce(bool /*isForced*/) {
    if (_iceCount <= 0) return;
    _isActivatedTurn = true;
    // A hit on the ice also uses up this turn's tick, so AddTimer leaves the timer alone until the
    // next turn.
    _isAddTimerTurn = true;
    SoundManager::PlayEffectSound(EffectSound::sound_block_ice_del);
    const int previous = _iceCount;
    _iceCount = std::max(0, _iceCount - 1);
    DisplayIce(previous);
    // Only the last layer counts as removed ice: going from 2 to 1 plays the crack and records
    // nothing, going from 1 to 0 records one.
    if (_iceCount > 0) {
        PlayIceBrokeAnimation();
        return;
    }
    MarkUpdateAround();
    if (StageManager* manager = StageManager::PeekInstance()) {
        if (PhaseState* phase = OwnPhaseState()) {
            phase->RecordRemovedViewIce(1);
            phase->RecordRemoveIce(1);
        }
        manager->GetStageState().RecordRemovedViewIce(1);
        manager->GetStageState().RecordRemoveIce(1);
    }
}

void Candy::ReducePrezel(bool /*isForced*/) {
    _isActivatedTurn = true;
    const int previous = _prezelCount;
    _prezelCount = std::max(0, _prezelCount - 1);
    DisplayBrezel(previous);
    // Sound, pieces and the update of the neighbours belong to the last layer. The test of
    // previous keeps a call on a piece without pretzel silent.
    if (previous <= 0 || _prezelCount > 0) return;
    SoundManager::PlayEffectSound(EffectSound::sound_block_pretzel);
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->PlayPoolEffect(EffectType::fx_pretzel_pieces_explo, effects->gameObject(),
                                GetCamerLocalPosition(), "", 65, true, true);
    }
    MarkUpdateAround();
}

void Candy::BeDamaged(int damage) {
    _isActivatedTurn = true;
    // A negative damage counts as 0, and life stops at 0 even when the damage is larger.
    _lifeCount = std::max(0, _lifeCount - std::max(damage, 0));
    DisplayLife();
    if (_lifeCount == 0) {
        // At zero life the activation gets a callback that scores and removes the piece.
        // ActivateCandy does nothing in this class, so the removal relies on an override that runs
        // the callback.
        ActivateCandy([](Candy* candy) {
            if (candy) candy->AfterAnimationRemoveCandy();
        });
    } else {
        ActivateCandy(nullptr);
    }
}

void Candy::IncreaseIce(int count) {
    // Fixed kinds without ice, pieces already at two layers and empty requests end here, before
    // the sound.
    if (!_isCanUsingIce || _iceCount >= 2 || count <= 0) return;
    SoundManager::PlayEffectSound(EffectSound::sound_block_freeze);
    const int previous = _iceCount;
    _iceCount = std::min(previous + count, 2);
    DisplayIce(previous);
    MarkUpdateAround();
    // The counterpart of ReduceIce: only the step from no ice to some is recorded, so a piece
    // frozen twice and thawed fully adds one and removes one.
    if (previous == 0 && _iceCount > 0) {
        if (StageManager* manager = StageManager::PeekInstance()) {
            if (PhaseState* phase = OwnPhaseState()) phase->RecordAddViewIce(1, true);
            manager->GetStageState().RecordAddViewIce(1, true);
        }
    }
}

void Candy::DelayIncreaseIce(float delay) {
    // Marks the piece as busy during the wait; UpdateDelayIncreaseIce lifts the mark. Delays under
    // 0.2 s are not waited for at all.
    _isPlayingAnimation = true;
    if (delay < 0.2f) {
        UpdateDelayIncreaseIce();
        return;
    }
    _delayIceInvoke = Invoke(delay, [this] {
        // The timer has fired, so its handle is dropped before the work starts.
        _delayIceInvoke = 0;
        UpdateDelayIncreaseIce();
    });
}

void Candy::UpdateDelayIncreaseIce() {
    // The piece is lifted for the scale tween and lowered again by the tween's callback, which
    // holds a reference because the piece may be gone by then.
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    StopEffectIceFan();
    if (EffectManager* effects = EffectManager::GetInstance()) {
        _effectIceFan = effects->PlayPoolEffect(EffectType::Ice_fan_3, gameObject(), {0, 0, -1}, "",
                                                GetSortOrder(), false, false);
    }
    if (IngameTweenManager* tweens = IngameTweenManager::GetInstance()) {
        const engine::Ref<Candy> self(this);
        tweens->PlayTweenScale(
            IngameTweenManager::TweenType::CANDY_SNOWSCALE, ScaleTween(), engine::Vector3::Zero(),
            engine::Vector3::Zero(),
            [self] {
                if (Candy* candy = self.get()) candy->SetCandyDepth(CandyDepth::Normal, -1.0f);
            },
            0.0f, 0.0f);
    }
    // The piece is free again at once; it does not wait for the scale tween to end.
    _isPlayingAnimation = false;
    _isMovingAnimation = false;
    IncreaseIce(1);
}

void Candy::StopEffectIceFan() {
    EffectControl* effect = _effectIceFan.get();
    // Emptied first, so that a second call finds nothing to return.
    _effectIceFan.reset();
    if (!effect) return;
    if (EffectManager* effects = EffectManager::PeekInstance())
        effects->ReturnObject("Ice_fan_3", effect->gameObject());
}

// ---------------------------------------------------------------------------------------------
// Activation and removal
// ---------------------------------------------------------------------------------------------

void Candy::ActivateCandy(ccFinishAnimation /*callback*/) {}

void Candy::FinishAnimation() {
    _isPlayingAnimation = false;
    _isSubDirectionAnimation = false;
    _isPushAnimation = false;
    MakeCandyZOrder();
    if (_ccFinishAnimation) {
        // The callback stays stored; a copy runs so that it may replace itself safely.
        ccFinishAnimation callback = _ccFinishAnimation;
        callback(this);
    }
    // Reported last, after the callback has done its work, so the board hears of the end only
    // then.
    if (StageManager* manager = StageManager::PeekInstance()) manager->CandyAnimationFinished();
}

void Candy::AfterAnimationRemoveCandy() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    // The score depends on the piece's own flag and kind, so it is read before the removal can
    // reset them.
    const int score = GetBaseScore();
    manager->SetLastUpdated(true);
    manager->AddScore2(score);
    manager->RemoveCandy(this, false, true, 0, true, true);
}

void Candy::RemoveCandy() {
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, false, 0, true, true);
}

// Both arguments are ignored here: the piece goes back to the pool at once, without animation or
// sound.
void Candy::StartRemoveCandyData(bool /*isNeedRemoveAnimation*/, bool /*playSound*/) {
    RemoveCandyData();
}

void Candy::RemoveCandyData() {
    PieceFactory::ReturnCandy(this);
}

engine::Routine Candy::DelayRemoveRoutine(float seconds) {
    co_await engine::WaitSeconds(seconds);
    AfterAnimationRemoveCandy();
}

void Candy::OnAfterAnimationDelayRemove(float seconds) {
    StartCoroutine(DelayRemoveRoutine(seconds));
}

// Returns true only when this piece is the last one the stage needs: the stage ends by block
// count, the other goals are met and exactly one of its own kind remains. Otherwise it returns
// false, and in most of those cases has scheduled the removal 0.3 s later.
bool Candy::RemoveMissionTargetActivateCandy() {
    constexpr float kRemoveDelay = 0.3f;
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetStageInfo().GetFinishType() != Clear1Tag::COMPLETE1_BLOCKCOUNT) {
        OnAfterAnimationDelayRemove(kRemoveDelay);
        return false;
    }
    const int ownKey = GetMissionKey();
    const StageState& stage = manager->GetStageState();
    const auto& goals = manager->GetMissionCandyTypeSet();
    for (const auto& [key, required] : goals) {
        if (key == ownKey) continue;
        // Another goal is still short by at least one, so this piece cannot be the one that
        // finishes the stage.
        if (required - stage.GetRemovedCandyCount(static_cast<CandyType>(key)) >= 1) {
            OnAfterAnimationDelayRemove(kRemoveDelay);
            return false;
        }
    }
    const auto own = goals.find(ownKey);
    if (own != goals.end()) {
        // With a goal of 10 and 9 removed, 1 remains and the result is true; with 7 removed, 3
        // remain and the piece takes the delayed removal below.
        const int remaining =
            std::max(0, own->second - stage.GetRemovedCandyCount(static_cast<CandyType>(ownKey)));
        // The goal is already full: the success flag is set as well, but no removal is scheduled
        // here.
        if (remaining == 0) {
            _playSuccessAnimFull = true;
            return false;
        }
        if (remaining == 1) {
            _playSuccessAnimFull = true;
            return true;
        }
    }
    OnAfterAnimationDelayRemove(kRemoveDelay);
    return false;
}

void Candy::StartForcedRemoveCandyData(ccFinishAnimation callback, int enableColumnCount) {
    _isPlayingAnimation = true;
    _bTweenEndResetPosition = true;
    _ccFinishAnimation = std::move(callback);
    // Only pieces in this column or above it are lifted to the animation depth.
    if (_column >= enableColumnCount) SetCandyDepth(CandyDepth::Animation, -1.0f);
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    const engine::Vector3 here = LocalPosition();
    // The shake may end after the piece is gone, so its end callback checks the reference first.
    const engine::Ref<Candy> self(this);
    auto end = [self] {
        if (Candy* candy = self.get()) candy->SkakeEnd();
    };
    // Start and end are the same point, so the piece shakes on the spot.
    if (!tweens || !tweens->PlayTweenPosition(IngameTweenManager::TweenType::CANDY_SHAKE, DirectionTween(),
                                              here, here, end, false, 0.0f, 0.0f)) {
        // Without the shake preset the removal goes on at once.
        FinishAnimation();
    }
}

void Candy::SetTouchEnabled(bool touch) {
    _touchEnabled = touch;
    // DataReset can call this before a collider has been stored, so it is looked up when needed.
    // Switching it along with the flag keeps a disabled piece from catching touches.
    if (!_boxCollder && gameObject()) _boxCollder = gameObject()->GetComponent<engine::ui::BoxCollider>();
    if (auto* collider = _boxCollder.get()) collider->SetEnabled(touch);
}
