#pragma once

// A cell named by a tutorial step.
struct TutoMatrix {
    int column = 0;
    int row = 0;

    constexpr TutoMatrix() = default;
    constexpr TutoMatrix(int cellRow, int cellColumn) : column(cellColumn), row(cellRow) {}
    constexpr bool operator==(const TutoMatrix&) const = default;
};
