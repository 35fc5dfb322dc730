#pragma once

#include "pieces/BlockerCandy.h"

// The bad block (83): a fixed blocker that spreads. One hit (after its layers) destroys it; the
// bad-block end-of-turn action grows one block into a neighbouring empty cell or onto a plain
// candy in every move without a kill. Placed blocks count as bad blocks on view.
class BadBlockCandy : public BlockerCandy {
public:
    BadBlockCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    void CalledWhenMakingCandy(bool uiUpdate) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;
    // Plays the growth from the old block's cell onto this one; the swallowed candy (or null)
    // goes, uncounted, when the growth ends.
    void ContagionCandy(int fromRow, int fromColumn, int toRow, int toColumn, Candy* swallowed);
    void AfterContagionCandy();
    Candy* GetContagionCandy() const { return _contagionCandy.get(); }

    const std::string _animNameIdle = "idle";
    const std::string _move_Left = "move_L";
    const std::string _move_Right = "move_R";
    const std::string _move_Up = "move_UP";
    const std::string _move_Down = "move_DOWN";
    const std::string _boneName = "fx_01";

private:
    engine::Ref<Candy> _contagionCandy;
    engine::Vector3 _effectPos;
    engine::Ref<EffectControl> _test;
    uint64_t _contagionInvoke = 0;
};
