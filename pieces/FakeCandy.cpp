/*
 * Shows pieces in motion apart from their cells. A copy is taken from a pool, listed with the
 * stage and hung in the candy container, then filled with the piece itself (CopyCandy), with a
 * second piece of the same type or from plain data (CopyData). Moves, pulses and the shadow work
 * while the shown piece hangs below the copy as its child. FinishFakeAnimation and Release both
 * end in RemoveCandyData, which unlists the copy, gives the shown piece back to the factory and
 * returns the copy to its pool; holders must not treat it as theirs after that.
 */
#include "pieces/FakeCandy.h"

#include <cmath>

#include "board/GenerateCandyData.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/GameObjectPool.h"
#include "core/IngameConstData.h"
#include "core/IngameLayerOrder.h"
#include "core/Util.h"
#include "engine/scene/World.h"
#include "engine/ui/Tile.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/Widget.h"
#include "pieces/Candy.h"
#include "pieces/CandyTileLook.h"
#include "pieces/PieceFactory.h"
#include "pieces/ShadowCandy.h"

namespace {

// Negative, so MakeCandyZOrder takes a copy with this row and column as being off the board.
constexpr int kNoCell = -10000;
// The design height's half: the in-game camera's world unit in UI units at scale 1.
constexpr float kWorldUnitAtScaleOne = 568.0f;
// How far and how long the eater's copy drops before its flight ends.
constexpr float kDropCurveDistance = 0.3f;
// Both distances are multiplied by WorldUnit: at 568 the drop is 170.4 down and 56.8 to the side.
constexpr float kDropCurveSide = 0.1f;
constexpr float kDropCurveTime = 0.5f;

// Waiting copies sit switched off under one root that outlives the stage's scene.
engine::GameObject* PoolRoot() {
    // The reference is checked on each call, so a root that has been destroyed is made anew.
    static engine::Ref<engine::GameObject> root;
    if (engine::GameObject* alive = root.get()) return alive;
    engine::GameObject* made = engine::GameObject::Create("FakeCandyPool");
    engine::DontDestroyOnLoad(made);
    root = made;
    return made;
}

}  // namespace

FakeCandy::FakeCandy() = default;
FakeCandy::~FakeCandy() = default;

float FakeCandy::WorldUnit() {
    // A cell is 70 UI units high; the scene notes its world height when it starts.
    const float cell = IngameConstData::cCandyWorldHeight;
    // Scales the unit with the cell's world height: half of kCellHeight gives 284. Until a height
    // is noted, the unscaled 568 is used.
    return cell > 0.0f ? kWorldUnitAtScaleOne * cell / Candy::kCellHeight : kWorldUnitAtScaleOne;
}

// The random spread gives copies that start together slightly different flight times.
float FakeCandy::GetFakeMoveTime() {
    return kFakeMoveTime + engine::World::Current().random().Range(-kFakeMoveTimeSpread, kFakeMoveTimeSpread);
}

FakeCandy* FakeCandy::MakeFakeCandy() {
    return TakeFromPool<FakeCandy>(kPoolKey);
}

engine::GameObject* FakeCandy::MakeObject(const std::string& name, engine::GameObject* parent,
                                          FakeCandy* (*addComponent)(engine::GameObject*)) {
    // The object is switched off while its parts are added; TakeFromPool switches it on when it is
    // handed out.
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);
    object->AddComponent<engine::ui::Widget>();
    addComponent(object);
    return object;
}

// Returns null without a pool, a stage or an object. The key and the component function are
// parameters, so another kind of copy can use the same steps with a pool of its own.
FakeCandy* FakeCandy::TakeFromPool(const char* key, FakeCandy* (*addComponent)(engine::GameObject*)) {
    GameObjectPool* pool = GameObjectPool::GetInstance();
    StageManager* manager = StageManager::GetInstance();
    if (!pool || !manager) return nullptr;
    // The pool for a key is registered on the first take. The maker captures the function pointer
    // by value, because the pool may call it after this method has returned.
    if (!pool->GetWaitingPool(key)) {
        const auto maker = [addComponent](const std::string& name) {
            return MakeObject(name, PoolRoot(), addComponent);
        };
        if (!pool->RegisterObject(key, maker, 1)) return nullptr;
    }
    engine::GameObject* object = pool->GetObject(key);
    if (!object) return nullptr;
    object->SetActive(true);
    auto* copy = object->GetComponent<FakeCandy>();
    if (!copy) {
        // A template that is only a placeholder gets the copy's parts on its first take.
        if (!object->GetComponent<engine::ui::Widget>()) object->AddComponent<engine::ui::Widget>();
        copy = addComponent(object);
    }
    // UnlistFromStage removes the copy by this index, so it has to be the one the stage gave out.
    copy->SetIndex(manager->GetFakeCandyIndex());
    manager->AddFakeCandy(copy);
    if (PhaseState* phase = manager->GetCurPhaseState()) {
        if (IngameMidNode* node = phase->GetIngameMidNode()) {
            if (engine::GameObject* container = node->GetCandyContainer()) {
                // The waiting copy sat under the pool's root; without a phase, mid node or
                // container it stays there, but is still returned.
                object->SetParent(container, false);
                object->SetLocalScale(engine::Vector3::One());
            }
        }
    }
    return copy;
}

void FakeCandy::Awake() {
    // ScaleTween may call this again, so the check keeps a second tween from being added.
    if (!_tweenScale) {
        if (engine::GameObject* object = gameObject()) {
            auto* tween = object->AddComponent<engine::ui::TweenScale>();
            tween->SetEnabled(false);
            _tweenScale = tween;
        }
    }
}

engine::ui::TweenScale* FakeCandy::ScaleTween() {
    // Builds the tween on demand for a copy whose Awake has not run yet.
    if (!_tweenScale) Awake();
    return _tweenScale.get();
}

Candy* FakeCandy::GetCandy() const {
    return _pFakeCandy.get();
}

bool FakeCandy::IsIceOverlayShown() const {
    const engine::GameObject* overlay = _iceOverlay.get();
    return overlay && overlay->activeSelf();
}

// ---------------------------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------------------------

void FakeCandy::ReleaseShownCandy() {
    Candy* shown = _pFakeCandy.get();
    // The member is cleared before the piece goes back, so nothing reached from the factory finds
    // it still shown here.
    _pFakeCandy = {};
    if (!shown) return;
    // Touch was switched off while the piece was shown; the next user of the piece needs it on.
    shown->SetTouchEnabled(true);
    PieceFactory::ReturnCandy(shown);
}

void FakeCandy::TakePieceData(Candy& candy, engine::GameObject& object, const engine::GameObject& source) {
    // A running tween would go on moving the source, so it stops before the position is read.
    candy.TweenStop();
    _isUsingFakeCandy = true;
    _column = candy.GetColumn();
    _row = candy.GetRow();
    object.SetPosition(source.position());
    _candyType = candy.GetCandyType();
    _colorType = candy.GetColorType();
    _iceCount = candy.GetIceCount();
    _brezelCount = candy.GetPrezelCount();
    _lifeCount = candy.GetLifeCount();
    _timerCount = candy.GetTimerCount();
}

// Takes over the given piece instead of making another: it becomes a child of this copy and goes
// to the factory with it, so the caller must give up its own use of it.
void FakeCandy::CopyCandy(Candy* candy) {
    if (!candy) return;
    engine::GameObject* object = gameObject();
    engine::GameObject* pieceObject = candy->gameObject();
    if (!object || !pieceObject) return;
    // The copy moves to the piece's position first; the next step clears the piece's local
    // position, and the place would be lost.
    TakePieceData(*candy, *object, *pieceObject);
    pieceObject->SetLocalPosition(engine::Vector3::Zero());
    // Filling the copy again with the piece it already shows must not send that piece to the
    // factory.
    if (_pFakeCandy.get() != candy) ReleaseShownCandy();
    candy->TweenStop();
    pieceObject->SetActive(true);
    pieceObject->SetParent(object, true);
    pieceObject->SetLocalPosition({1.0f, 1.0f, 1.0f});
    pieceObject->SetLocalScale(engine::Vector3::One());
    _pFakeCandy = candy;
    candy->SetTouchEnabled(false);
}

// Leaves the source where it is and shows a second piece with its state. A shown piece of the same
// type is kept and refilled; another type is returned first.
void FakeCandy::CopyData(Candy* candy) {
    if (!candy) return;
    engine::GameObject* object = gameObject();
    const engine::GameObject* source = candy->gameObject();
    if (!object || !source) return;
    TakePieceData(*candy, *object, *source);
    if (Candy* shown = _pFakeCandy.get(); shown && shown->GetCandyType() != _candyType) ReleaseShownCandy();
    if (!_pFakeCandy) {
        Candy* made = PieceFactory::TakeCandy(_candyType);
        if (made && made->gameObject()) {
            engine::GameObject* shownObject = made->gameObject();
            shownObject->SetActive(true);
            shownObject->SetParent(object, false);
            shownObject->SetLocalPosition(engine::Vector3::Zero());
            shownObject->SetLocalScale(engine::Vector3::One());
            // CopyState runs for a newly taken piece; a reused one gets just the data set below.
            made->CopyState(candy);
            _pFakeCandy = made;
        }
    }
    Candy* shown = _pFakeCandy.get();
    if (!shown) return;
    shown->SetTouchEnabled(false);
    GenerateCandyData data;
    // The cell is given as -1, -1, because the shown piece does not stand on the board; the copy
    // itself keeps the real row and column.
    data.SetData(_candyType, _colorType, -1, -1);
    data.iceCount = _iceCount;
    data.lifeCount = _lifeCount;
    data.timerCount = _timerCount;
    shown->SetCandyData(data);
}

// Fills the copy without a source piece, so the position is left to the caller. The new and shared
// data lists are kept as well, for GetGenerateData to pass on.
void FakeCandy::CopyData(const GenerateCandyData& data) {
    engine::GameObject* object = gameObject();
    if (!object) return;
    _isUsingFakeCandy = true;
    _column = data.column;
    _row = data.row;
    _candyType = data.candyType;
    _colorType = data.colorType;
    _iceCount = data.iceCount;
    _lifeCount = data.lifeCount;
    _timerCount = data.timerCount;
    _lstNewData = data.lstNewData;
    _lstShareData = data.lstShareData;
    // An empty type with ice has no piece to show: with iceCount 2 the copy shows a tile marked
    // "ice 2" and returns any earlier piece. Everything else hides the tile and shows a piece.
    if (!data.IsEmpty() || data.iceCount <= 0) {
        HideIceOverlay();
        if (Candy* shown = _pFakeCandy.get(); shown && shown->GetCandyType() != data.candyType)
            ReleaseShownCandy();
        if (!_pFakeCandy) {
            Candy* made = PieceFactory::TakeCandy(data.candyType);
            if (made && made->gameObject()) {
                engine::GameObject* shownObject = made->gameObject();
                shownObject->SetActive(true);
                shownObject->SetParent(object, false);
                shownObject->SetLocalPosition({1.0f, 1.0f, 1.0f});
                shownObject->SetLocalScale(engine::Vector3::One());
                _pFakeCandy = made;
            }
        }
        if (Candy* shown = _pFakeCandy.get()) {
            shown->SetTouchEnabled(false);
            shown->SetCandyData(data);
        }
        return;
    }
    ShowIceOverlay(data.iceCount);
    ReleaseShownCandy();
}

// The tile is built on the first use and then switched on and off, so later calls change just its
// mark and depth.
void FakeCandy::ShowIceOverlay(int count) {
    engine::GameObject* overlay = _iceOverlay.get();
    if (!overlay) {
        engine::GameObject* object = gameObject();
        if (!object) return;
        overlay = engine::GameObject::Create(kIceOverlayName, object);
        auto* tile = overlay->AddComponent<engine::ui::Tile>();
        tile->SetDimensions(CandyTileLook::kTileWidth, CandyTileLook::kTileHeight);
        tile->SetColor(CandyTileLook::ColorOf(ColorType::ColorType_None));
        _iceTile = tile;
        _iceOverlay = overlay;
    }
    overlay->SetActive(true);
    _iceOverlayCount = count;
    if (engine::ui::Tile* tile = _iceTile.get()) {
        tile->mark = "ice " + std::to_string(count);
        tile->depth = static_cast<int>(IngameLayerOrder::IngameLayerOrder_AnimationCandy_Ice);
    }
}

void FakeCandy::HideIceOverlay() {
    if (engine::GameObject* overlay = _iceOverlay.get()) overlay->SetActive(false);
    _iceOverlayCount = 0;
}

// Rebuilds generation data from the copied fields, not from the shown piece, so it also works for
// a copy that shows ice alone.
GenerateCandyData FakeCandy::GetGenerateData() const {
    GenerateCandyData data;
    data.SetData(_candyType, _colorType, _column, _row);
    data.iceCount = _iceCount;
    data.lifeCount = _lifeCount;
    data.timerCount = _timerCount;
    data.lstNewData = _lstNewData;
    data.lstShareData = _lstShareData;
    return data;
}

// The shown piece gets the same off-board cell, so that it and the copy agree.
void FakeCandy::ResetRowColumn() {
    _row = kNoCell;
    _column = kNoCell;
    if (Candy* shown = _pFakeCandy.get()) shown->SetVirtualPos(kNoCell, kNoCell);
}

// ---------------------------------------------------------------------------------------------
// Depth
// ---------------------------------------------------------------------------------------------

void FakeCandy::SliceFlyCandy() {
    SetCandyDepth(CandyDepth::Fly);
}

void FakeCandy::SetCandyDepth(CandyDepth depth) {
    if (Candy* shown = _pFakeCandy.get()) shown->SetCandyDepth(depth, -1.0f);
}

void FakeCandy::MakeCandyZOrder() {
    Candy* shown = _pFakeCandy.get();
    // Without a valid skeleton the depth is left unchanged.
    if (!shown || !shown->GetSkeletonAnimationValid()) return;
    const CandyDepth depth = _isPlayingAnimation ? CandyDepth::Animation : CandyDepth::Normal;
    const bool onCell = _row >= 0 && _column >= 0;
    // On a cell the copy's index spreads the order, two steps apart: index 3 gives 6. Off the
    // board the number of the depth itself is used.
    shown->SetCandyDepth(
        depth, onCell ? static_cast<float>(_index * 2) : static_cast<float>(static_cast<int>(depth)));
}

// ---------------------------------------------------------------------------------------------
// Motion
// ---------------------------------------------------------------------------------------------

void FakeCandy::ReleaseShadow() {
    ShadowCandy* shadow = _shadowCandy.get();
    // Cleared before Release, so the copy no longer refers to a shadow that has gone back.
    _shadowCandy = {};
    if (shadow) shadow->Release();
}

void FakeCandy::CreateShadowCandy(float duration, float height, bool stepped) {
    Candy* shown = _pFakeCandy.get();
    if (!shown || !shown->gameObject()) return;
    // Plain candies carry no shadow of their own yet: every kind takes a pooled one.
    ReleaseShadow();
    _shadowCandy =
        stepped
            ? ShadowCandy::CreateSteppedShadow(shown->gameObject(), shown->GetCandyType(), duration, height)
            : ShadowCandy::CreateShadow(shown->gameObject(), shown->GetCandyType(), duration, height);
}

void FakeCandy::StartTweenScaleUp(float duration, IngameTweenManager::TweenType tweenType) {
    engine::ui::TweenScale* tween = ScaleTween();
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    if (!tween || !tweens) return;
    tweens->PlayTweenScale(tweenType, tween, engine::Vector3::Zero(), engine::Vector3::Zero(), nullptr, 0.0f,
                           duration);
}

// Needs a live game object. The flight time is drawn here and handed back through duration, so the
// caller can match a pulse or shadow to it; the returned handle lets it add its own steps to the
// move.
engine::ui::TweenHandle FakeCandy::FlyCurveTo(engine::Vector3 end, engine::ui::Ease ease, float& duration) {
    engine::GameObject* object = gameObject();
    const float unit = WorldUnit();
    engine::Vector3 start = object->position();
    start.z = 0.0f;
    // Start, side point and target all lie at z 0, which keeps the whole curve flat.
    object->SetPosition(start);
    const engine::Vector3 target{end.x, end.y, 0.0f};
    const engine::Vector3 spread = IngameConstData::cBossFakeCandyMove;
    // The side point's height (the spread's z) has no meaning on the flat board.
    engine::Vector3 side =
        Util::GetCurveCenterVector(start, target, {spread.x * unit, spread.y * unit, 0.0f});
    side.z = 0.0f;
    duration = GetFakeMoveTime();
    // The side point serves as both control points of the cubic curve, so the path bends to one
    // side without an S shape.
    engine::ui::TweenHandle move = engine::ui::Tweens::MovePath(object, {side, side, target}, duration,
                                                                engine::ui::PathType::CubicBezier);
    move.SetEase(ease);
    return move;
}

// Above the limit, copies with an even index alone pulse. With a limit of 10 and 12 copies, index
// 4 pulses and index 5 does not; at exactly 10 both do.
bool FakeCandy::Pulses(float crowdLimit) const {
    const StageManager* manager = StageManager::PeekInstance();
    const bool crowded = manager && static_cast<float>(manager->GetFakeCandyCount()) > crowdLimit;
    return !crowded || _index % 2 == 0;
}

void FakeCandy::PulseInFlight(engine::Vector3 peak, engine::Vector3 end, float upShare, float duration,
                              float crowdLimit) {
    engine::GameObject* object = gameObject();
    if (!object || !Pulses(crowdLimit)) return;
    engine::ui::Sequence pulse = engine::ui::Tweens::NewSequence();
    // upShare splits the time between growing and settling: 0.4 of a 0.5 s flight gives 0.2 s up
    // and 0.3 s back.
    pulse.Append(
        engine::ui::Tweens::ScaleTo(object, peak, upShare * duration).SetEase(engine::ui::Ease::InOutSine));
    pulse.Append(engine::ui::Tweens::ScaleTo(object, end, (1.0f - upShare) * duration)
                     .SetEase(engine::ui::Ease::InOutSine));
    // Names the object as target, the same one that FinishFakeAnimation and Release pass to Kill.
    pulse.SetTarget(object);
}

// Drives the pulse and the shadow's hop from the move's own update instead of separate tweens, so
// they keep step with the flight.
void FakeCandy::RideOnMove(engine::ui::TweenHandle& move, engine::Vector3 peak, engine::Vector3 end,
                           float upShare, float duration, float crowdLimit, float shadowHeight) {
    // An earlier flight's pulse is dropped even if this one does not pulse; otherwise the update
    // below would go on applying it.
    _ridingPulse.reset();
    if (gameObject() && Pulses(crowdLimit))
        _ridingPulse.emplace(peak, end, upShare * duration, (1.0f - upShare) * duration,
                             engine::ui::Ease::InOutSine);
    CreateShadowCandy(duration, shadowHeight, true);
    // The move may outlast the copy, so the update holds a reference and checks it on each step.
    const engine::Ref<FakeCandy> self(this);
    move.OnUpdatePlayed([self](int64_t played) {
        FakeCandy* copy = self.get();
        if (!copy) return;
        if (copy->_ridingPulse)
            if (engine::GameObject* flying = copy->gameObject()) copy->_ridingPulse->Apply(*flying, played);
        if (ShadowCandy* shadow = copy->_shadowCandy.get()) shadow->HopStep();
    });
}

void FakeCandy::CollectLemonCandy(engine::GameObject* /*target*/, ccFakeCandyFinishAnimation /*callback*/) {
    SetCandyDepth(CandyDepth::Fly);
    _isPlayingAnimation = true;
}

// Only the sign of directionValue counts; 0 falls straight down. The copy ends itself when the
// move completes.
void FakeCandy::DropCurveAnimation(float directionValue) {
    engine::GameObject* object = gameObject();
    if (!object) return;
    _isPlayingAnimation = true;
    const float unit = WorldUnit();
    // With unit 568 and direction 1 the end lies 56.8 along x and 170.4 below the start, reached
    // after 0.5 s with growing speed.
    const float side = directionValue < 0.0f ? -1.0f : (directionValue > 0.0f ? 1.0f : 0.0f);
    const engine::Vector3 start = object->position();
    const engine::Vector3 end{start.x + side * kDropCurveSide * unit, start.y - kDropCurveDistance * unit,
                              start.z};
    const engine::Ref<FakeCandy> self(this);
    engine::ui::Tweens::MoveTo(object, end, kDropCurveTime)
        .SetEase(engine::ui::Ease::InQuad)
        .OnComplete([self] {
            if (FakeCandy* copy = self.get()) copy->FinishFakeAnimation();
        });
}

void FakeCandy::FinishFakeAnimation() {
    ReleaseShadow();
    MakeCandyZOrder();
    // Running tweens are stopped before the copy goes back, or they would move the object for its
    // next user.
    if (const engine::GameObject* object = gameObject()) engine::ui::Tweens::Kill(object);
    // The callback is taken out first and run last: by then the copy is reset and back in the
    // pool, so the callback can take a new copy but can't read the old contents from this one.
    ccFakeCandyFinishAnimation callback = std::move(_ccFakeFinishAnimation);
    _ccFakeFinishAnimation = nullptr;
    _isPlayingAnimation = false;
    _isUsingFakeCandy = false;
    RemoveCandyData();
    if (callback) callback(this);
}

// Ends the copy early: the stored callback is dropped without being run, and the rest is cleaned
// up as after a finished flight.
void FakeCandy::Release() {
    if (const engine::GameObject* object = gameObject()) engine::ui::Tweens::Kill(object);
    _ccFakeFinishAnimation = nullptr;
    RemoveCandyData();
}

// ---------------------------------------------------------------------------------------------
// Virtual operations
// ---------------------------------------------------------------------------------------------

void FakeCandy::UnlistFromStage() {
    if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveFakeCandyList(_index);
}

void FakeCandy::ReturnToPool() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    GameObjectPool* pool = GameObjectPool::PeekInstance();
    const GameObjectPool::UsedSet* used = pool ? pool->GetUsedList(PoolKey()) : nullptr;
    // A copy already waiting in its pool is not returned twice.
    if (used && !used->contains(object->LifeToken().get())) return;
    // Moves the object out of the stage's container, so it is not destroyed with the scene while
    // it waits.
    object->SetParent(PoolRoot(), false);
    if (pool) {
        pool->ReturnObject(PoolKey(), object);
    } else {
        // Without a pool the object is just switched off under the root.
        object->SetActive(false);
    }
}

void FakeCandy::RemoveCandyData() {
    if (Candy* shown = _pFakeCandy.get()) shown->SetTouchEnabled(true);
    // The stage's list is left first, and the pool comes last, because once returned the object
    // may be handed out again and must already be empty.
    UnlistFromStage();
    DataReset();
    ReturnToPool();
}

// Brings the copy back to its unfilled state for the next take. The row, column and counts stay
// until the next filling overwrites them.
void FakeCandy::DataReset() {
    // The shadow sits under the shown piece: it goes back before the piece does.
    ReleaseShadow();
    _ridingPulse.reset();
    _dropCurveValue = 0.0f;
    _isPlayingAnimation = false;
    _isUsingFakeCandy = false;
    ReleaseShownCandy();
    HideIceOverlay();
    engine::GameObject* object = gameObject();
    if (engine::ui::TweenScale* tween = _tweenScale.get(); tween && tween->enabled()) {
        if (object) object->SetLocalScale(engine::Vector3::One());
        // A scale tween left on would go on changing the size that has just been reset.
        tween->SetEnabled(false);
    }
    if (!object) return;
    object->SetLocalScale(engine::Vector3::One());
    engine::Vector3 position = object->position();
    // Only z is cleared; x and y stay where the flight ended, and the next filling from a piece
    // sets them.
    position.z = 0.0f;
    object->SetPosition(position);
    object->SetLocalRotation(engine::Quaternion::Identity());
}
