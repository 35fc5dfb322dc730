#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CandyMatrix.h"
#include "pieces/SimpleCandies.h"

// The slime (160): fixed, passable, never destroyed. A plain group clearing beside it makes it eat
// (the board waits while it chews) and tells it what it ate (AdvancedSpitSlimeColor: the group's
// colour, one spit per member touching it); the settle's slime check then has it spit: it throws
// a drop of paint at that many unlocked plain candies of the window, candies of the eaten colour
// first, then other colours, then its own, and each takes the slime's colour as its drop lands.
// The board waits for the drops.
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

    // Paint drops still on their way.
    int GetPaintsInFlight() const { return _paintsInFlight; }

private:
    void FinishMove1();
    void SpitColorCandy(Candy* candy);
    void OnPaintLanded(int serial, Candy* candy, engine::GameObject* drop);
    // Takes back every drop in flight; their landings are ignored.
    void DropPainters();

    std::vector<CandyMatrix> _lstChangeCandyMatrix;
    std::vector<CandyMatrix> _lastPainted;
    ColorType _removedColor = ColorType::ColorType_End;
    int _spitCount = 0;
    bool _watingAction = false;
    std::vector<engine::Ref<engine::GameObject>> _lstPainter;
    int _paintsInFlight = 0;
    int _paintSerial = 0;
    uint64_t _chewInvoke = 0;
};
