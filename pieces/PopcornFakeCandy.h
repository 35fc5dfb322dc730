#pragma once

#include "pieces/FakeCandy.h"

// The copy of a popped popcorn flying to the popcorn goal icon (pool "FakeCandyPopcorn").
class PopcornFakeCandy : public FakeCandy {
public:
    static constexpr const char* kPoolKey = "FakeCandyPopcorn";

    // A pooled copy, numbered, listed and under the current phase's candy container.
    static PopcornFakeCandy* MakeFakeCandy();
    // The flight to the world target over the duration, easing in; the callback runs on arrival.
    void CollectPopcornAnimation(engine::Vector3 target, float duration, ccFakeCandyFinishAnimation callback);

protected:
    const char* PoolKey() const override { return kPoolKey; }
};
