#pragma once

#include <string>
#include <vector>

#include "pieces/SimpleCandies.h"

// The rescue key (22): a tap frees every caged rescue piece (21) from the window's first column
// up at once. It takes taps only while that can act: no cage below the window and no iced cage
// from the window up (a refused tap shows text "5" when a cage is iced). The key plays for 0.5 s,
// then scores its pivot, leaves the board and rescues the cages; each cage gets a copy of the key
// playing "attack" on it.
class RescueKeyCandy : public SpineLookCandy {
public:
    RescueKeyCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void WarnCanNotMoveAnimation() override;
    void DisplaySprite() override;
    void CopyState(Candy* other) override;
    void OnAfterCandyAnimation(Candy* target) override;
    bool IsTouch() const override;

    // The cages from the window's first column up, column by column; false (and no cages) when
    // a cage stands below the window or one of them has ice.
    bool CollectCages(std::vector<Candy*>* cages) const;
    // Whether any cage from the window up has ice.
    bool AnyIcedCage() const;
    // Plays "attack" on the copy, which goes back to its pool when it ends.
    void Attack();
    const std::string& curSkin() const { return _currSkin; }

    const std::string _animationIdle = "idle";
    const std::string _animationAttack = "attack";
    static constexpr float kActivateTime = 0.5f;

private:
    void DrawSkin();
    void OnTimerActivate();

    std::string _currSkin;
    uint64_t _timerInvoke = 0;
    uint64_t _attackInvoke = 0;
};
