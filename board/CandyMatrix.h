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
    // What searches answer when they find no cell: row -1, column -1, preset -1. Unlike None it
    // can never be taken for a real cell.
    static const CandyMatrix NotFound;

    // A search's answer names no cell (a negative row or column).
    constexpr bool IsNotFound() const { return row < 0 || column < 0; }

    constexpr bool operator==(const CandyMatrix&) const = default;
};
inline constexpr CandyMatrix CandyMatrix::None{};
inline constexpr CandyMatrix CandyMatrix::NotFound{-1, -1, -1};
CODEC_RECORD(CandyMatrix, column, row, presetIndex)
