#include "pieces/MissionKey.h"

#include <array>

namespace {

// The colour-bearing base kinds, in the order keys are matched against them.
constexpr std::array<int, 7> kColorCandyTypes = {110, 140, 130, 150, 200, 120, 190};
// The colour monsters and the dice carry their colour (a die its face) in their keys too, so a
// stage's slime, dice, jacks and eaters are placed with it; matched after the kinds above, whose
// ranges they do not meet.
constexpr std::array<int, 5> kMonsterColorTypes = {160, 170, 180, 1010, 1020};

int ColorBaseOf(int key) {
    for (int base : kColorCandyTypes) {
        if (base <= key && key <= base + 6) return base;
    }
    for (int base : kMonsterColorTypes) {
        if (base <= key && key <= base + 6) return base;
    }
    return -1;
}

}  // namespace

CandyType MissionKey::ConvertCandyType(int key) {
    const int base = ColorBaseOf(key);
    return static_cast<CandyType>(base < 0 ? key : base);
}

ColorType MissionKey::ConvertCandyColorType(int key) {
    return ColorBaseOf(key) < 0 ? ColorType::ColorType_None : static_cast<ColorType>(key % 10);
}
