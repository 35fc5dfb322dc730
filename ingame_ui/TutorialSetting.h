#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ingame_ui/HowToPaly.h"
#include "ingame_ui/TutorialEditor.h"

// The grid description of a tutorial demo board: _candyRow cells along the row index (the
// board's horizontal index) by _candyColumn along the column index; cell (row, column) is at
// index row + column x _candyRow. The board's builders (TutorialIndirectMake::AllMake) read it.
class TutorialSetting {
public:
    std::string _file;
    int _tutorialID = 0;
    int _candyRow = 0;
    int _candyColumn = 0;
    std::vector<TutorialEditor::EditCandy> _arrCandy;
    HowToPaly::EventType eventType = HowToPaly::EventType::None;

    // Stores both counts and makes the cells: cell i gets row i mod rows, column i div rows, and
    // num -1. Negative counts make no cells.
    void CreateCandy(int rowCount, int columnCount);
    void Clear();
    // The authoring storage of demo boards; nothing at play time.
    void CreateFile() {}
    static std::optional<TutorialSetting> Load(int /*tutorialID*/) { return std::nullopt; }

    // The cell index of (row, column); -1 off the grid.
    int Index(int row, int column) const;
    TutorialEditor::EditCandy* Cell(int row, int column);

    // A packaged board description: {"id", "rows", "columns", "event", "cells": [{"row",
    // "column", "type", "color", "ice", "num"}]}; none when it is not of that shape or a cell
    // lies off the grid.
    static std::optional<TutorialSetting> FromJson(const nlohmann::json& document);
};
