#pragma once

#include "pieces/ColorType.h"

// One cell of a tutorial demo board's grid description.
namespace TutorialEditor {

// The piece kinds a demo board can hold (the values of the board's own piece kinds).
enum class EditCandyType : int {
    Empty = 0,
    NonVisible = 1,
    FixedCandy = 2,
    Twice = 10,
    RescueCandy = 20,
    RescueCandyInCage = 21,
    RescueKey = 22,
    Cat = 23,
    CatGoal = 24,
    BigMonster = 30,
    BigFiveColor = 31,
    Bomb = 50,
    TimerBomb = 51,
    WidthDestroyer = 54,
    HeightDestroyer = 55,
    TopDestroyer = 56,
    RightDestroyer = 57,
    BottomDestroyer = 58,
    LeftDestroyer = 59,
    Rock = 60,
    Line3Destroyer = 61,
    Color = 110,
    Balloon = 140,
    TimerBalloon = 150,
    Slime = 160,
    Dice = 170,
    ColorMonster_Jack = 1010,
    ColorMonster_Eater = 1020,
    Monster_Eater = 2001,
    Monster_SnowMan = 2002,
};

enum class EditIce : int {
    Ice_0 = 0,
    Ice_1 = 1,
    Ice_2 = 2,
    Ice_Waiting = 3,
};

struct EditCandy {
    int column = 0;
    int row = 0;
    EditCandyType candyType = EditCandyType::Empty;
    ColorType color = ColorType::ColorType_None;
    EditIce iceCount = EditIce::Ice_0;
    int num = -1;
};

}  // namespace TutorialEditor
