#pragma once

#include <string>
#include <vector>

#include "pieces/BlockerCandy.h"

class EffectControl;
class PhaseState;

// The snowman monster (2002): fixed, passable, never destroyed nor frozen. At the end of a move
// in which no ice cracked, its end-of-turn action activates one monster of the window that can
// reach a piece through iced pieces: it loops "freeze", and 0.06 s later throws an ice ball at
// one reachable piece, which gains one ice layer when the ball lands (after sqrt(d / 66) x 0.3 s).
class SnowManCandy : public BlockerCandy {
public:
    SnowManCandy();
    void Awake() override;
    void Update() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void DisplaySprite() override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    bool IsActivateChain() const override { return false; }

    // Whether the monster reaches a piece it can freeze on the phase's board.
    bool IsPossibleSnowMan(const PhaseState* phase) const;
    // Every piece it can freeze, in the order the search finds them.
    std::vector<Candy*> FindSnowTargets(const PhaseState* phase) const;
    // The freeze ended: the action stops waiting and the monster shoots.
    void AfterSnowManAnimation();
    // Throws the ice ball at the piece.
    void SnowMove(Candy* target);
    // The ice ball arrived.
    void FinishMove();
    // Seconds of the ice ball's flight to a piece d units away.
    static float ShotTime(float distance);
    float GetCurShotTime() const { return _curShotTime; }

    const std::string _animation_Idle = "idle";
    const std::string _animation_Freeze = "freeze";
    static constexpr float _shotTime = 0.06f;

private:
    // The breadth-first reach: with stopAtFirst, at most one piece.
    std::vector<Candy*> Search(const PhaseState* phase, bool stopAtFirst) const;
    // The ice ball back to its pool.
    void ReturnShot();

    engine::Ref<EffectControl> _effect;
    engine::Ref<EffectControl> _effectShot;
    float _curShotTime = -1.0f;
    bool _shooting = false;
    uint64_t _shotInvoke = 0;
};
