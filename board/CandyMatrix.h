#pragma once

#include "engine/codec/JsonRecord.h"

// A cell reference: column, row and a preset index. The constructor takes the row first.
struct CandyMatrix {
    int column = 0;
    int row = 0;
    int presetIndex = 0;

    constexpr CandyMatrix() = default;
    constexpr CandyMatrix(int cellRow, int cellColumn, int preset = 0)
        : column(cellColumn), row(cellRow), presetIndex(preset) {}

    // The shared "no cell" value, (0, 0, 0): the same as cell (0, 0) with preset 0.
    static const CandyMatrix None;

    constexpr bool operator==(const CandyMatrix&) const = default;
};
inline constexpr CandyMatrix CandyMatrix::None{};
CODEC_RECORD(CandyMatrix, column, row, presetIndex)
