#pragma once

#include "pieces/FakeCandy.h"

class Candy;
class EffectControl;

// One octopus shot in flight (pool "FakeCandyOctopus"): a beach ball's copy flying along a cubic
// curve from the octopus's mouth to its target, squashing and stretching, with a shadow.
class OctopusFakeCandy : public FakeCandy {
public:
    static constexpr const char* kPoolKey = "FakeCandyOctopus";

    static OctopusFakeCandy* MakeFakeCandy();
    // Dresses the copy for its flight onto the target.
    void ShotOctopus(Candy* target, bool invert, ccFakeCandyFinishAnimation callback);
    // The flight through the four points (world positions).
    void Fly(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4);
    // The base reset; the trail stops following and fades within a second.
    void DataReset() override;
    EffectControl* trailEffect() const { return _effect.get(); }

protected:
    const char* PoolKey() const override { return kPoolKey; }

private:
    engine::Routine OnMove(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4);

    // The shot's trail, following the copy under this id of the effect manager.
    engine::Ref<EffectControl> _effect;
    int _linkEffectID = -1;
};
