#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Ease.h"
#include "engine/ui/TweenHandle.h"
#include "engine/ui/Tweens.h"
#include "ingame_ui/IngameTweenManager.h"
#include "pieces/CandyDepth.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class Candy;
class ShadowCandy;
struct GenerateCandyData;
namespace engine::ui {
class Tile;
class TweenScale;
}  // namespace engine::ui

// A flying copy of a piece: it stands in for a piece while the piece travels off the grid (a
// removed goal piece to its goal icon, food to the boss, the boss's shot onto a cell). It is a
// pooled scene object of its own that keeps a copy of the piece's data and shows a real piece
// object (the shown piece) as its child, drawn as that piece's tile. While it lives it is in the
// stage's list of copies (StageManager::AddFakeCandy), so the board does not settle until the
// flight ends with FinishFakeAnimation.
//
// Each kind of flight is a class derived from this one with its own pool key and motion; the
// plain copy (pool "FakeCandy") is made by StageManager::MakeFakeCandy. Copies are never
// destroyed: the shown piece and the ice overlay go back with the copy.
class FakeCandy : public engine::Component {
public:
    // Run once, with the copy, when the flight ends. It runs after the copy is back in its pool:
    // the copied kind, colour, cell and counters are still readable, the shown piece is not.
    using ccFakeCandyFinishAnimation = std::function<void(FakeCandy*)>;

    static constexpr const char* kPoolKey = "FakeCandy";
    static constexpr const char* kIceOverlayName = "Black_Ice";
    // Flight time of the mission, boss, popcorn and coconut copies: 0.7 s give or take 0.1 s.
    static constexpr float kFakeMoveTime = 0.7f;
    static constexpr float kFakeMoveTimeSpread = 0.1f;

    FakeCandy();
    ~FakeCandy() override;

    // Takes a plain copy from the pool "FakeCandy", numbered, listed and under the current
    // phase's candy container; null without a pool or stage controller.
    static FakeCandy* MakeFakeCandy();
    // A flight time of 0.6 to 0.8 s (the world's random source).
    static float GetFakeMoveTime();
    // UI units of one unit of the in-game camera's world, in which the flights' offsets and
    // spreads are given (half the design height at the scene's scale).
    static float WorldUnit();

    void Awake() override;

    // ---- Accessors ----
    void SetIndex(int index) { _index = index; }
    int GetIndex() const { return _index; }
    int GetColumn() const { return _column; }
    int GetRow() const { return _row; }
    CandyType GetCandyType() const { return _candyType; }
    ColorType GetColorType() const { return _colorType; }
    int GetIceCount() const { return _iceCount; }
    int GetBrezelCount() const { return _brezelCount; }
    int GetLifeCount() const { return _lifeCount; }
    int GetTimerCount() const { return _timerCount; }
    const std::vector<std::string>& GetNewData() const { return _lstNewData; }
    const std::vector<std::string>& GetShareData() const { return _lstShareData; }
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    bool IsUsingFakeCandy() const { return _isUsingFakeCandy; }
    // The shown piece, or null.
    Candy* GetCandy() const;
    void SetMoveTargetInCollectAnimation(engine::GameObject* target) {
        _moveTargetInCollectAnimation = target;
    }
    engine::GameObject* GetMoveTargetInCollectAnimation() const {
        return _moveTargetInCollectAnimation.get();
    }
    void SetFakeFinishAnimation(ccFakeCandyFinishAnimation callback) {
        _ccFakeFinishAnimation = std::move(callback);
    }
    bool HasFakeFinishAnimation() const { return static_cast<bool>(_ccFakeFinishAnimation); }
    float GetDropCurveValue() const { return _dropCurveValue; }
    // The ice overlay shown for a copy that carries only ice ("Black_Ice").
    bool IsIceOverlayShown() const;
    int GetIceOverlayCount() const { return _iceOverlayCount; }

    // ---- Filling ----
    // Turns the board piece itself into the shown piece (the first copy of a removed goal
    // piece): the player sees the very piece fly away. Nothing for null.
    void CopyCandy(Candy* candy);
    // Shows a fresh piece of the same kind with the piece's data; the piece stays where it is.
    // A shown piece of the same kind is kept. Nothing for null.
    void CopyData(Candy* candy);
    // Fills the copy from a record, for a piece that does not exist yet (the boss's shot). A
    // record of no kind with ice shows only the ice overlay.
    void CopyData(const GenerateCandyData& data);
    // A record with the copy's cell, kind, colour, ice, life, timer and both data lists.
    GenerateCandyData GetGenerateData() const;
    // The copy (and its shown piece) no longer stands for a cell.
    void ResetRowColumn();

    // ---- Depth ----
    void SliceFlyCandy();
    void SetCandyDepth(CandyDepth depth);
    void MakeCandyZOrder();

    // ---- Motion ----
    // A shadow under the shown piece that hops with the flight (nothing without a shown piece), on
    // a routine of its own or, stepped, by its caller (see RideOnMove).
    void CreateShadowCandy(float duration, float height, bool stepped = false);
    ShadowCandy* GetShadowCandy() const { return _shadowCandy.get(); }
    // Plays the in-game preset scale tween of the type on the copy, lengthened by duration.
    void StartTweenScaleUp(float duration, IngameTweenManager::TweenType tweenType);
    // Marks the copy as in flight on the flying depth (the lemon moves it itself).
    void CollectLemonCandy(engine::GameObject* target, ccFakeCandyFinishAnimation callback);
    // The eater's copy drops along the direction (-1 left, 1 right, else straight down) and
    // then ends its flight.
    void DropCurveAnimation(float directionValue);
    void AutoRotation() {}

    // Ends every flight: shadow released, depth made, path moves stopped, the copy back in its
    // pool, then the finish callback. The callback and the flight flags are taken and cleared
    // before the copy goes back, so a callback that takes the copy again for a new flight keeps
    // that flight intact.
    void FinishFakeAnimation();
    // Back to the pool without running the callback (the stage's copies at its end).
    void Release();

    // ---- Virtual operations ----
    virtual void DataReset();
    // Leaves the list of copies, resets and goes back to the pool of the class.
    virtual void RemoveCandyData();

    // A copy object of class T as the pools make it: switched off under parent, with a widget.
    template <class T>
    static engine::GameObject* MakeObject(const std::string& name, engine::GameObject* parent) {
        return MakeObject(name, parent,
                          [](engine::GameObject* object) -> FakeCandy* { return object->AddComponent<T>(); });
    }
    static engine::GameObject* MakeObject(const std::string& name, engine::GameObject* parent,
                                          FakeCandy* (*addComponent)(engine::GameObject*));

protected:
    // The pool this class's copies go back to.
    virtual const char* PoolKey() const { return kPoolKey; }
    // Takes a copy of class T from the pool key (registering the pool on first use), activates
    // it, numbers and lists it and parents it under the current phase's candy container at
    // scale 1. Null without a pool.
    template <class T>
    static T* TakeFromPool(const char* key) {
        return static_cast<T*>(TakeFromPool(
            key, [](engine::GameObject* object) -> FakeCandy* { return object->AddComponent<T>(); }));
    }
    static FakeCandy* TakeFromPool(const char* key, FakeCandy* (*addComponent)(engine::GameObject*));
    // The copied piece's cell, kind, colour and counters; the copy stands where the source does.
    void TakePieceData(Candy& candy, engine::GameObject& object, const engine::GameObject& source);
    // The flights' cubic curve from where the copy stands (z 0) to end, through one side point
    // to the left or right and below the start, lasting a flight time (GetFakeMoveTime, drawn
    // after the side point and handed back in duration).
    engine::ui::TweenHandle FlyCurveTo(engine::Vector3 end, engine::ui::Ease ease, float& duration);
    // Scales up to peak over upShare of the duration and then to end; with more than crowdLimit
    // copies in flight only even-numbered copies pulse.
    void PulseInFlight(engine::Vector3 peak, engine::Vector3 end, float upShare, float duration,
                       float crowdLimit);
    // The same pulse and the shown piece's shadow hop (CreateShadowCandy), carried by the move
    // itself, which must start at once (no delay): one tween record a frame per copy instead of a
    // move, a sequence of two scales and a routine. Each writes what it would on its own, in the
    // same frames.
    void RideOnMove(engine::ui::TweenHandle& move, engine::Vector3 peak, engine::Vector3 end, float upShare,
                    float duration, float crowdLimit, float shadowHeight);
    // Whether the copy pulses in flight: with more than crowdLimit copies in flight only
    // even-numbered ones do.
    bool Pulses(float crowdLimit) const;
    // Makes the copy leave the stage's list of copies.
    void UnlistFromStage();
    void ReturnToPool();
    void ReleaseShownCandy();
    void ReleaseShadow();
    void ShowIceOverlay(int count);
    void HideIceOverlay();
    engine::ui::TweenScale* ScaleTween();

    ccFakeCandyFinishAnimation _ccFakeFinishAnimation;
    int _index = -1;
    int _column = -10000;
    int _row = -10000;
    CandyType _candyType = CandyType::CandyType_Empty;
    ColorType _colorType = ColorType::ColorType_None;
    int _iceCount = 0;
    int _brezelCount = 0;
    int _lifeCount = 0;
    int _timerCount = 0;
    std::vector<std::string> _lstNewData;
    std::vector<std::string> _lstShareData;
    engine::Ref<Candy> _pFakeCandy;
    engine::Ref<engine::GameObject> _iceOverlay;
    engine::Ref<engine::ui::Tile> _iceTile;
    int _iceOverlayCount = 0;
    bool _isPlayingAnimation = false;
    bool _isUsingFakeCandy = false;
    engine::Ref<engine::GameObject> _moveTargetInCollectAnimation;
    float _dropCurveValue = -1.0f;
    engine::Ref<engine::ui::TweenScale> _tweenScale;
    engine::Ref<ShadowCandy> _shadowCandy;
    // The pulse a move carries (RideOnMove), while it flies.
    std::optional<engine::ui::ScaleThrough> _ridingPulse;
};
