#pragma once

#include <string>

#include "pieces/SimpleCandies.h"

// The die (170): fixed, passable, never destroyed; its face is its colour (0 blank, 1 to 6).
// Told a face (ConvertForcedColor) it plays "change", shows the face and has the goals checked;
// the dice goal counts the dice showing its number.
class DiceCandy : public SpineLookCandy {
public:
    DiceCandy();
    void Awake() override;
    void Start() override;
    void DisplaySprite() override;
    void ConvertForcedColor(ColorType color, float delay) override;
    void DataReset() override;
    // The face shown ("die 3" on its tile; 0 blank).
    int GetStateLevel() const override { return static_cast<int>(_colorType); }

    // The goal check after a face change.
    void AfterDiceAnimation(bool success);
    bool IsSuccess() const { return _bSuccess; }
    // The face animation of a colour ("00" blank, "03" face 3).
    static std::string FaceAnimation(ColorType face);

    const std::string _animationName_Change = "change";

protected:
    explicit DiceCandy(CandyType type);
    // Whether the face is the dice goal's number (false without a goal text of two parts).
    static bool MatchesGoal(ColorType face);
    // Seconds of the "change" animation.
    float ChangeTime() const;

    bool _bSuccess = false;
    uint64_t _changeInvoke = 0;
};
