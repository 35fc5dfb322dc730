#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "pieces/CandyType.h"

// The comparer of every table keyed by CandyType: kinds are equal when their values are, and a
// kind's hash is its value.
struct CandyTypeEnumComparer {
    size_t operator()(CandyType type) const { return static_cast<size_t>(static_cast<int>(type)); }
    bool operator()(CandyType a, CandyType b) const { return a == b; }
};

// The piece tables: colour-bearing kinds, skeletal animation and object template names, and the
// mission icons, each keyed by piece kind.
struct CandyConstData {
    using CandyNameTable =
        std::unordered_map<CandyType, std::string, CandyTypeEnumComparer, CandyTypeEnumComparer>;

    // The kinds that carry a colour, in the order mission keys are split back against them.
    static constexpr std::array<CandyType, 7> cColorCandyTypes{
        CandyType::CandyType_Color,  CandyType::CandyType_Balloon,  CandyType::CandyType_BeachVolleyball,
        CandyType::CandyType_Box,    CandyType::CandyType_ColorBox, CandyType::CandyType_StandColor,
        CandyType::CandyType_Carrot,
    };

    // Kind -> skeletal animation asset name.
    static const CandyNameTable cDicCandySpineResourceName;
    // Kind -> object template name, which is also the kind's pool key.
    static const CandyNameTable cDicCandyPrefabResourceName;
    // Kind -> mission icon sprite.
    static const CandyNameTable cDicCandyTypeAndMissionString;
    // Kind -> failed-mission icon sprite (none for CandyType_Fusion).
    static const CandyNameTable cDicCandyTypeAndMissionFailString;

    // The piece depth of a cell: a negative row or column counts as 0; base = (r + c × 10 - 1) ×
    // -0.1; the plain coloured piece sits at base, every other kind at base + w × cCandyGimmickZ
    // - 100 with w = 1 for CandyType_Monster_SnowMan and kind × 10 otherwise.
    static float GetCandyPosZ(int row, int column, CandyType type);
};
