#pragma once

#include <string>
#include <vector>

#include "pieces/Candy.h"

class EffectControl;

// The two line specials a group of 6 or 7 becomes: the horizontal destroyer (54) clears every
// row at its column, the vertical destroyer (55) every column of the window at its row. When set
// off they queue the timed hits of their line, launch two one-direction pieces that carry the
// sweep off the board, and leave the board at once.
class LineDestroyerCandy : public Candy {
public:
    // Runs of the horizontal special (both sides) and of the vertical one.
    static constexpr float kWidthFirst = 0.046157025f;
    static constexpr float kUpFirst = 0.01f;
    static constexpr float kDownFirst = 0.05772727f;
    static constexpr float kStep = 0.036157023f;

    explicit LineDestroyerCandy(CandyType type);

    void OnEnable() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    std::vector<Candy*> GetExpectRemove() override;

    // The booster use: fires the line without scoring the special or putting it on the board.
    void ActivateCandyNoScore(ccFinishAnimation callback);
    // Queues the hits along the line.
    void DelayRemoveCandys();
    // The glow of the bonus scoring (nothing before it).
    void ShowIdleEffect();
    void ReleaseIdleEffect();
    bool GetEffectIdle() const { return _effectIdle.get() != nullptr || _idleShown; }
    std::string GetIdleAnimName() const;
    bool IsHorizontal() const { return _candyType == CandyType::CandyType_WidthDestroyer; }

    const std::string _animName_Idle = "idle_ready";
    const std::string _animName_Last = "idle_last";

private:
    // The two one-direction pieces, fired with no score.
    void LaunchFireworks();

    engine::Ref<EffectControl> _effectIdle;
    bool _idleShown = false;
    bool _booster = false;
};

class WidthDestroyerCandy : public LineDestroyerCandy {
public:
    WidthDestroyerCandy() : LineDestroyerCandy(CandyType::CandyType_WidthDestroyer) {}
};

class HeightDestroyerCandy : public LineDestroyerCandy {
public:
    HeightDestroyerCandy() : LineDestroyerCandy(CandyType::CandyType_HeightDestroyer) {}
};
