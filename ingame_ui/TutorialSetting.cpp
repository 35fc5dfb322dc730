/*
 * Reads a tutorial demo board from JSON into a column-major grid of cells. FromJson checks the
 * header numbers first, sizes the grid through CreateCandy, then writes the listed cells through
 * Cell, whose lookup by Index refuses coordinates off the grid. A failed check gives up the whole
 * board, so a caller gets a complete setting or none.
 */
#include "ingame_ui/TutorialSetting.h"

void TutorialSetting::CreateCandy(int rowCount, int columnCount) {
    _candyRow = rowCount < 0 ? 0 : rowCount;
    _candyColumn = columnCount < 0 ? 0 : columnCount;
    _arrCandy.assign(static_cast<size_t>(_candyRow) * static_cast<size_t>(_candyColumn), {});
    for (size_t i = 0; i < _arrCandy.size(); ++i) {
        // Neither division can meet a zero row count, because the array is then empty and the loop
        // does not run. With 3 rows, i = 4 gives row 1, column 1, which Index turns back into 1 +
        // 1 * 3 = 4.
        _arrCandy[i].row = static_cast<int>(i) % _candyRow;
        _arrCandy[i].column = static_cast<int>(i) / _candyRow;
        _arrCandy[i].num = -1;
    }
}

void TutorialSetting::Clear() {
    _candyRow = 0;
    _candyColumn = 0;
    _arrCandy.clear();
}

int TutorialSetting::Index(int row, int column) const {
    if (row < 0 || column < 0 || row >= _candyRow || column >= _candyColumn) return -1;
    return row + column * _candyRow;
}

TutorialEditor::EditCandy* TutorialSetting::Cell(int row, int column) {
    const int index = Index(row, column);
    return index < 0 || index >= static_cast<int>(_arrCandy.size()) ? nullptr
                                                                    : &_arrCandy[static_cast<size_t>(index)];
}

std::optional<TutorialSetting> TutorialSetting::FromJson(const nlohmann::json& document) {
    if (!document.is_object()) return std::nullopt;
    // A missing key yields the fallback and a value of another type yields nothing. Required keys
    // therefore pass -1, which the later range or grid checks refuse.
    const auto integer = [](const nlohmann::json& object, const char* key,
                            int fallback) -> std::optional<int> {
        const auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number_integer()) return std::nullopt;
        return it->get<int>();
    };
    const auto rows = integer(document, "rows", -1);
    const auto columns = integer(document, "columns", -1);
    const auto id = integer(document, "id", 0);
    const auto event = integer(document, "event", 0);
    // The empty results are ruled out first, so the dereferences after them are valid. A 20 by 20
    // board just fits the limit, while 20 by 21 (420 cells) is refused.
    if (!rows || !columns || !id || !event || *rows <= 0 || *columns <= 0 || *rows * *columns > 400 ||
        *event < 0 || *event > static_cast<int>(HowToPaly::EventType::Cat))
        return std::nullopt;
    TutorialSetting setting;
    setting._tutorialID = *id;
    setting.eventType = static_cast<HowToPaly::EventType>(*event);
    setting.CreateCandy(*rows, *columns);
    const auto cells = document.find("cells");
    // Without a cell list the board is still valid and keeps the cells as CreateCandy made them.
    if (cells == document.end()) return setting;
    if (!cells->is_array()) return std::nullopt;
    for (const nlohmann::json& cell : *cells) {
        if (!cell.is_object()) return std::nullopt;
        const auto row = integer(cell, "row", -1);
        const auto column = integer(cell, "column", -1);
        const auto type = integer(cell, "type", 0);
        const auto color = integer(cell, "color", 0);
        const auto ice = integer(cell, "ice", 0);
        const auto num = integer(cell, "num", -1);
        if (!row || !column || !type || !color || !ice || !num) return std::nullopt;
        // A cell listed twice takes the values of its later entry.
        TutorialEditor::EditCandy* target = setting.Cell(*row, *column);
        if (!target || *color < 0 || *color > static_cast<int>(ColorType::ColorType_End) || *ice < 0 ||
            *ice > 3)
            return std::nullopt;
        target->candyType = static_cast<TutorialEditor::EditCandyType>(*type);
        target->color = static_cast<ColorType>(*color);
        target->iceCount = static_cast<TutorialEditor::EditIce>(*ice);
        target->num = *num;
    }
    return setting;
}
