/*
 * Turns the fields of one table row into a TutoSequence and a row back into text. ParseStep takes
 * fields that are already split, reads them by position and builds its lists through Items, which
 * feeds CellList, PairList and NumberList. FormatStep pushes the same fields in the same order and
 * joins them with '|'. Nothing but position says what a field means, so the two must change
 * together, along with the field counts in the header.
 */
#include "core/TutorialTable.h"

#include <cmath>

#include "core/TableText.h"
#include "core/Util.h"

namespace {

int Number(const std::string& text) {
    return Util::StringToInt(text);
}

// "a-b" as a cell (column a, row b); none when it is not two parts.
std::optional<TutoMatrix> Cell(const std::string& text) {
    const std::vector<std::string> parts = TableText::Split(text, '-');
    // A negative number does not fit this form: "-1-2" splits into an empty text, "1" and "2",
    // which is three parts and gives none.
    if (parts.size() != 2) return std::nullopt;
    return TutoMatrix(Number(parts[0]), Number(parts[1]));
}

std::vector<std::string> Items(const std::string& field) {
    // Split returns one empty item for an empty field; without this return NumberList would report
    // a number for a list that has none.
    if (field.empty()) return {};
    return TableText::Split(field, ',');
}

std::vector<TutoMatrix> CellList(const std::string& field) {
    std::vector<TutoMatrix> cells;
    for (const std::string& item : Items(field)) {
        if (const auto cell = Cell(item)) cells.push_back(*cell);
    }
    return cells;
}

std::vector<engine::Vector2> PairList(const std::string& field, char separator) {
    std::vector<engine::Vector2> pairs;
    for (const std::string& item : Items(field)) {
        const std::vector<std::string> parts = TableText::Split(item, separator);
        // A dropped item leaves no gap: the pairs after it move up one index.
        if (parts.size() != 2) continue;
        pairs.emplace_back(static_cast<float>(Number(parts[0])), static_cast<float>(Number(parts[1])));
    }
    return pairs;
}

std::vector<engine::Vector2> SizeList(const std::string& field) {
    return PairList(field, '-');
}

// The backquote leaves '-' free as a sign: "10`-20" reads as (10, -20).
std::vector<engine::Vector2> PositionList(const std::string& field) {
    return PairList(field, '`');
}

std::vector<int> NumberList(const std::string& field) {
    std::vector<int> numbers;
    for (const std::string& item : Items(field))
        numbers.push_back(Number(item));
    return numbers;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes "3" and -2.5 becomes
// "-3". Fractions do not survive writing, as the reader takes integers.
std::string Whole(float value) {
    return std::to_string(std::lround(value));
}

std::string CellText(TutoMatrix cell) {
    return std::to_string(cell.column) + "-" + std::to_string(cell.row);
}

// An empty list becomes an empty text, which Items reads back as an empty list.
std::string CellListText(const std::vector<TutoMatrix>& cells) {
    std::vector<std::string> items;
    for (const TutoMatrix& cell : cells)
        items.push_back(CellText(cell));
    return TableText::Join(items, ',');
}

std::string PairListText(const std::vector<engine::Vector2>& pairs, char separator) {
    std::vector<std::string> items;
    for (const engine::Vector2& pair : pairs)
        items.push_back(Whole(pair.x) + separator + Whole(pair.y));
    return TableText::Join(items, ',');
}

template <class Enum>
std::string EnumListText(const std::vector<Enum>& values) {
    std::vector<std::string> items;
    for (const Enum value : values)
        items.push_back(std::to_string(static_cast<int>(value)));
    return TableText::Join(items, ',');
}

template <class Enum>
std::string EnumText(Enum value) {
    return std::to_string(static_cast<int>(value));
}

}  // namespace

std::optional<TutoSequence> TutorialTable::ParseStep(const std::vector<std::string>& fields,
                                                     bool withScreenLayouts) {
    // Guards the indexing below: the highest field read is v + 7, which is 20 of 21 fields or 24
    // of 25.
    if (fields.size() < FieldCount(withScreenLayouts)) return std::nullopt;

    std::array<int, 3> textPosY{0, 0, 0};
    const std::vector<std::string> positions = TableText::Split(fields[5], '-');
    // "120-80" fills the first two and leaves the third at 0; a fourth number is ignored.
    for (size_t i = 0; i < positions.size() && i < textPosY.size(); ++i)
        textPosY[i] = Number(positions[i]);

    std::vector<TotuClipping> clipping;
    for (const std::string& item : Items(fields[10])) {
        // An empty item keeps its place as none, so "0,,1" gives circle, none, rectangle.
        clipping.push_back(item.empty() ? TotuClipping::TutoClipping_None
                                        : static_cast<TotuClipping>(Number(item)));
    }

    std::vector<engine::Vector2> landscapeSize, landscapePos, webSize, webPos;
    // Index of the emphasis field, the first after the clipping lists: 13 in the short layout, 17
    // when four more lists come before it. The later fields are addressed relative to it.
    size_t v = 13;
    if (withScreenLayouts) {
        landscapeSize = SizeList(fields[13]);
        landscapePos = PositionList(fields[14]);
        webSize = SizeList(fields[15]);
        webPos = PositionList(fields[16]);
        v = 17;
    }

    std::vector<TutoArrow> arrows;
    for (const int arrow : NumberList(fields[v + 2]))
        arrows.push_back(static_cast<TutoArrow>(arrow));

    // The sleep time is stored in hundredths of a second, so "150" becomes 1.5. A field that is no
    // cell falls back to column 0, row 0.
    return TutoSequence(
        static_cast<TutoType>(Number(fields[0])), fields[1], static_cast<TutoEmotion>(Number(fields[2])),
        fields[3], fields[4], textPosY, static_cast<TutoCover>(Number(fields[6])), CellList(fields[7]),
        CellList(fields[8]), static_cast<TutoObject>(Number(fields[9])), std::move(clipping),
        SizeList(fields[11]), landscapeSize, webSize, PositionList(fields[12]), landscapePos, webPos,
        static_cast<TutoEmphasis>(Number(fields[v])), Cell(fields[v + 1]).value_or(TutoMatrix()),
        std::move(arrows), PositionList(fields[v + 3]), static_cast<StageItemType>(Number(fields[v + 4])),
        Cell(fields[v + 5]).value_or(TutoMatrix()), static_cast<float>(Number(fields[v + 6])) * 0.01f,
        static_cast<TutoPopup>(Number(fields[v + 7])));
}

// The row's stage number is not part of this text.
std::string TutorialTable::FormatStep(const TutorialRow& row, bool withScreenLayouts) {
    const TutoSequence& step = row.step;
    std::vector<std::string> fields;
    fields.push_back(EnumText(step._tutoType));
    fields.push_back(step._tutoSpineName);
    fields.push_back(EnumText(step._tutoEmotion));
    fields.push_back(step._textId);
    fields.push_back(step._titleTextId);
    fields.push_back(std::to_string(step._arrTextPosY[0]) + "-" + std::to_string(step._arrTextPosY[1]) + "-" +
                     std::to_string(step._arrTextPosY[2]));
    fields.push_back(EnumText(step._tutoCover));
    fields.push_back(CellListText(step._highlightCandyVec));
    fields.push_back(CellListText(step._touchCandyVec));
    fields.push_back(EnumText(step._tutoObject));
    fields.push_back(EnumListText(step._clippingTypeVec));
    fields.push_back(PairListText(step._lstPortraitClippingSize, '-'));
    fields.push_back(PairListText(step._lstPortraitClippingPos, '`'));
    // These lists come from the row, since a step does not keep them. They must stay at positions
    // 13 to 16, where ParseStep looks for them.
    if (withScreenLayouts) {
        fields.push_back(PairListText(row.landscapeClippingSize, '-'));
        fields.push_back(PairListText(row.landscapeClippingPos, '`'));
        fields.push_back(PairListText(row.webClippingSize, '-'));
        fields.push_back(PairListText(row.webClippingPos, '`'));
    }
    fields.push_back(EnumText(step._tutoEmphasis));
    fields.push_back(CellText(step._emphasisMatrix));
    fields.push_back(EnumListText(step._arrowEmphasisVec));
    fields.push_back(PairListText(step._arrowEmphasisPosVec, '`'));
    fields.push_back(EnumText(step._stageItemType));
    fields.push_back(CellText(step._stageItemMatrix));
    // Rounding undoes the reader's scaling by 0.01f: the product may land just below the whole
    // number, and a plain cast would then lose a hundredth.
    fields.push_back(std::to_string(std::lround(step._sleepTime * 100.0f)));
    fields.push_back(EnumText(step._tutoPopup));
    return TableText::Join(fields, '|');
}
