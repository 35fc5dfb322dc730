#pragma once

#include <string>
#include <vector>

#include "board/CandyMatrix.h"
#include "pieces/SimpleCandies.h"

// The slime (160): fixed, passable, never destroyed. Activated it eats and waits; told what it
// ate (AdvancedSpitSlimeColor) it paints that many unlocked plain candies of the window with its
// colour, choosing candies of the eaten colour first, then other colours, then its own.
class SlimeCandy : public SpineLookCandy {
public:
    SlimeCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void DisplaySprite() override;
    void OnAfterCandyAnimation(Candy* target) override;

    bool IsWatingAction() const { return _watingAction; }
    // What the slime ate: nothing changes for an empty list or one whose first candy has the
    // slime's colour (a null list always takes the values).
    void AdvancedSpitSlimeColor(ColorType color, int spitCount, const std::vector<Candy*>* candies);
    // Chooses and paints the candies (any piece, not used).
    void AfterSlimeEatAnimation(Candy* candy);
    // The cells chosen by the last paint, in the order chosen.
    const std::vector<CandyMatrix>& GetLastPainted() const { return _lastPainted; }
    ColorType GetRemovedColor() const { return _removedColor; }
    int GetSpitCount() const { return _spitCount; }

    const std::string _animationName_Idle1 = "idle_01";
    const std::string _animationName_Eat = "eat";

private:
    void FinishMove1();
    void SpitColorCandy(Candy* candy);

    std::vector<CandyMatrix> _lstChangeCandyMatrix;
    std::vector<CandyMatrix> _lastPainted;
    ColorType _removedColor = ColorType::ColorType_End;
    int _spitCount = 0;
    bool _watingAction = false;
};
