#pragma once

#include "pieces/BlockerCandy.h"

// The popcorn box (64): fixed, passable (pieces fall through it), never removed nor frozen.
// Every hit pops one popcorn, counted at once under 63 for the goals; its copy jumps out, hangs
// and flies to the popcorn goal icon. Pops follow each other 0.5 s and one frame apart. With no
// popcorn goal a hit only plays the pop sound.
class PopcornBoxCandy : public BlockerCandy {
public:
    PopcornBoxCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    int GetStateLevel() const override { return _waitingActivateCount; }
    int GetWaitingActivateCount() const { return _waitingActivateCount; }

private:
    engine::Routine OnActivate();
    // Makes one popcorn copy at the box and starts its jump; null when none can be made.
    FakeCandy* Pop();

    int _waitingActivateCount = 0;
    engine::Vector3 _upMovePos1{0.0f, 190.0f, 0.0f};
    engine::Vector3 _upMovePos2{0.0f, 170.0f, 0.0f};
    engine::Vector3 _upStart{0.0f, 0.0f, 0.0f};
    float _upRot = 500.0f;
    float _upRotMax = 600.0f;
    float _upTime = 0.3f;
    float _upWaitingTime = 0.2f;
};
