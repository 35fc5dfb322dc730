/*
 * Checks how a single integer key splits into a piece kind and a colour, and that the two join
 * into the key again.
 */
#include <gtest/gtest.h>

#include "pieces/MissionKey.h"

namespace {

TEST(MissionKeyTest, KeysSplitIntoKindAndColour) {
    struct Case {
        int key;
        CandyType kind;
        ColorType color;
    };
    // A coloured kind takes a base key plus its colour: 142 is 140 + 2, purple. The neighbours 110
    // and 117 mark the limits of one such range; keys outside the ranges, even -5, become the kind
    // unchanged, without colour.
    const Case cases[] = {
        {110, CandyType::CandyType_Color, ColorType::ColorType_None},
        {113, CandyType::CandyType_Color, ColorType::ColorType_Red},
        {116, CandyType::CandyType_Color, ColorType::ColorType_Blue},
        {117, static_cast<CandyType>(117), ColorType::ColorType_None},
        {142, CandyType::CandyType_Balloon, ColorType::ColorType_Purple},
        {206, CandyType::CandyType_ColorBox, ColorType::ColorType_Blue},
        {196, CandyType::CandyType_Carrot, ColorType::ColorType_Blue},
        {83, CandyType::CandyType_BadBlock, ColorType::ColorType_None},
        {2001, CandyType::CandyType_Monster_Eater, ColorType::ColorType_None},
        {-5, static_cast<CandyType>(-5), ColorType::ColorType_None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissionKey::ConvertCandyType(c.key), c.kind) << c.key;
        EXPECT_EQ(MissionKey::ConvertCandyColorType(c.key), c.color) << c.key;
    }
    EXPECT_EQ(MissionKey::Make(CandyType::CandyType_Color, ColorType::ColorType_Red), 113);
}

}  // namespace
