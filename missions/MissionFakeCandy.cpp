#include "missions/MissionFakeCandy.h"

#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Tweens.h"

namespace {

// How much lower than the icon a cat's and a rescue piece's copy land, in world units.
constexpr float kCatLanding = 0.09f;
constexpr float kRescueLanding = 0.05f;
constexpr float kPulseUpShare = 0.3f;
constexpr float kShadowHeight = 50.0f;

}  // namespace

MissionFakeCandy* MissionFakeCandy::MakeFakeCandy() {
    MissionFakeCandy* copy = TakeFromPool<MissionFakeCandy>(kPoolKey);
    if (copy) copy->_createFly = false;
    return copy;
}

void MissionFakeCandy::CollectAnimation(engine::Vector3 target, ccFakeCandyFinishAnimation callback) {
    SetFakeFinishAnimation(std::move(callback));
    _isPlayingAnimation = true;
    SliceFlyCandy();
    _targetPosition = target;
    _createFly = true;
    // Called each frame only while a flight waits to start (many copies fly at once).
    SetEnabled(true);
}

void MissionFakeCandy::Update() {
    if (_createFly) StartFly();
    SetEnabled(false);
}

void MissionFakeCandy::StartFly() {
    _createFly = false;
    engine::GameObject* object = gameObject();
    if (!object) return;
    const float unit = WorldUnit();
    engine::Vector3 target = _targetPosition;
    if (_candyType == CandyType::CandyType_Cat) target.y -= kCatLanding * unit;
    if (_candyType == CandyType::CandyType_RescueCandy) target.y -= kRescueLanding * unit;

    float duration = 0.0f;
    const engine::Ref<FakeCandy> self(this);
    engine::ui::TweenHandle move = FlyCurveTo(target, engine::ui::Ease::InSine, duration);
    move.OnComplete([self] {
        if (FakeCandy* copy = self.get()) copy->FinishFakeAnimation();
    });
    if (_candyType == CandyType::CandyType_RescueCandy) {
        // The pulse and the hop start at once while the move waits, so they run on their own.
        move.SetDelay(kRescueDelay);
        PulseInFlight(_vMaxScale, _vMinScale, kPulseUpShare, duration, kScaleLimiteCount);
        CreateShadowCandy(duration, kShadowHeight);
        return;
    }
    RideOnMove(move, _vMaxScale, _vMinScale, kPulseUpShare, duration, kScaleLimiteCount, kShadowHeight);
}

void MissionFakeCandy::RemoveCandyData() {
    _createFly = false;
    FakeCandy::RemoveCandyData();
}
