#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/TutorialData.h"
#include "engine/scene/Math.h"

// One row of the tutorial table as plain data, for writing: the stage, the step, and the
// landscape and web clipping lists that files with screen layouts carry (a step drops them).
struct TutorialRow {
    int stageNum = 0;
    TutoSequence step;
    std::vector<engine::Vector2> landscapeClippingSize;
    std::vector<engine::Vector2> landscapeClippingPos;
    std::vector<engine::Vector2> webClippingSize;
    std::vector<engine::Vector2> webClippingPos;
};

// The text layout of one tutorial step: fields joined by '|'. Files of format version 2 on carry
// four more lists (landscape and web clipping sizes and positions) after the portrait ones.
//
// Field forms: numbers are decimal integers (invalid text reads as 0); a cell is "a-b" (column a,
// row b); cell and size lists are ','-lists of "a-b" items; position lists are ','-lists of
// "x`y" items (so either number may be negative); number lists are ','-lists. List items of the
// wrong form are dropped; an empty field is an empty list. A written step holds no '|' in its
// texts and no negative number in a hyphen-joined item (those forms cannot carry them); the
// writer's output reads back to the same step otherwise.
class TutorialTable {
public:
    static constexpr size_t cFieldCount = 21;
    static constexpr size_t cFieldCountWithScreenLayouts = 25;

    static size_t FieldCount(bool withScreenLayouts) {
        return withScreenLayouts ? cFieldCountWithScreenLayouts : cFieldCount;
    }

    // The step of a row's fields; none when there are fewer fields than the layout needs
    // (further fields are ignored).
    static std::optional<TutoSequence> ParseStep(const std::vector<std::string>& fields,
                                                 bool withScreenLayouts);
    // The value text of a row in the chosen layout.
    static std::string FormatStep(const TutorialRow& row, bool withScreenLayouts);
};
