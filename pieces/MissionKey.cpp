#include "pieces/MissionKey.h"

#include <array>

namespace {

// The colour-bearing base kinds, in the order keys are matched against them.
constexpr std::array<int, 7> kColorCandyTypes = {110, 140, 130, 150, 200, 120, 190};

int ColorBaseOf(int key) {
    for (int base : kColorCandyTypes) {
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
