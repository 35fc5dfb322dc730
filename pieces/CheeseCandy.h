#pragma once

#include "pieces/BlockerCandy.h"

// The cheese (87): fixed; a first hit brings a mouse out, a second removes the cheese, but the
// mouse hides again at the end of any later turn in which it was not hit.
class CheeseCandy : public BlockerCandy {
public:
    CheeseCandy();
    void CandyActiveAtEndTrun() override;
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void DisplaySprite() override;
    void DisplayIce(int previousIceCount) override;
    int GetStateLevel() const override { return _level; }
    std::string GetStateWord() const override { return _level > 0 ? "out" : ""; }
    // Picks the mouse, favouring the one chosen less often so far.
    void SelectAnimIndex();
    void PlayOpen();
    void PlayClose();
    std::string GetAppearAnimName() const;
    std::string GetIdleAnimName() const;
    std::string GetOutAnimName() const;
    int GetAnimIndex() const { return _animIndex; }
    // The class-wide tallies of the mice chosen (tests reset them).
    static void ResetAnimIndexCounts();

    const std::string _animNameChesse = "cheese";

private:
    int _turn = 0;
    int _level = 0;
    int _animIndex = 1;
    static int _animIndexOneCount;
    static int _animIndexTwoCount;
};
