#pragma once

#include "engine/scene/Math.h"
#include "pieces/FakeCandy.h"

// The copy of a removed goal piece that flies to its goal icon on the mission panel. The panel's
// count drops when it lands (StageManager::AfterCollectFakeCandy). The flight starts on the frame
// after it is asked for, so the board finishes the removal (freeing the cell, counting) before
// the copy moves: a cubic curve through one side point, 0.6 to 0.8 s with an ease-in sine, and a
// scale pulse (with many copies in flight only every second one pulses). The component is enabled
// (and updated) only from the request to the flight's start.
class MissionFakeCandy : public FakeCandy {
public:
    static constexpr const char* kPoolKey = "FakeCandyMission";
    // Above this number of copies in flight only copies with even numbers pulse.
    static constexpr float kScaleLimiteCount = 6.0f;
    // A rescue piece leaves this much later.
    static constexpr float kRescueDelay = 0.3f;

    // A pooled copy, numbered, listed and under the current phase's candy container; null
    // without a pool or stage controller.
    static MissionFakeCandy* MakeFakeCandy();

    // Asks for the flight to the world target; the callback runs on arrival, with the copy
    // already back in its pool.
    void CollectAnimation(engine::Vector3 target, ccFakeCandyFinishAnimation callback);
    // Asks for (or calls off) the flight's start at the next update.
    void SetCreateFly(bool value) {
        _createFly = value;
        if (value) SetEnabled(true);
    }
    bool createFly() const { return _createFly; }
    engine::Vector3 targetPosition() const { return _targetPosition; }

    void Update() override;
    void RemoveCandyData() override;

protected:
    const char* PoolKey() const override { return kPoolKey; }

private:
    void StartFly();

    engine::Vector3 _vMaxScale{1.2f, 1.2f, 1.0f};
    engine::Vector3 _vMinScale{1.0f, 1.0f, 1.0f};
    bool _createFly = false;
    engine::Vector3 _targetPosition;
};
