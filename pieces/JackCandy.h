#pragma once

#include <string>
#include <vector>

#include "pieces/SimpleCandies.h"

// The jack (1010): a colour monster that cannot be destroyed. Activated by the board
// (StageManager::ActivateDamagedJack) it dives down its column past destroyable and passable
// pieces to the lowest reachable cell (at least two cells down), crushing the piece it lands on
// (removed uncounted); the plain candies it passes play "block_drop". It stops above a blocker
// (a piece neither destroyable nor passable) and never leaves the enabled window.
class JackCandy : public SpineLookCandy {
public:
    JackCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void StartCandyBounce() override;
    void DisplaySprite() override;
    void MoveFinished() override;
    std::string GetStateWord() const override { return _threat ? "threat" : ""; }

    // The dive; false when the jack has no room (blocked, at the window's bottom, a landing one
    // cell down, or a busy piece in the landing cell) and stays.
    bool ActivateDamagedJack();
    // The damage reaction; with onlyAnimation only the animation.
    void StartNegativeAnimtion(bool onlyAnimation);
    // Loops "idle1" (the fail acting).
    void PalyFailAnim();
    int GetDropStart() const { return _dropStart; }
    int GetDropEnd() const { return _dropEnd; }

    const std::string _animationName_damage = "damage";
    const std::string _animationName_threat = "threat";
    const std::string _animationName_jump = "jump";
    const std::string _animationName_down = "down";
    const std::string _animationName_idle = "idle";

private:
    void PlayMoveEffect();
    engine::Routine OnDropScale();

    bool _isJump = false;
    bool _threat = false;
    int _dropStart = 0;
    int _dropEnd = 0;
    std::vector<bool> _arrDropPaly;
    engine::Ref<Candy> _removeCandy;
};
