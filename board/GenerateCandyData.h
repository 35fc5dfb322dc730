#pragma once

#include <string>
#include <vector>

#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

// One piece to create: the cell, the kind and colour (a generator key already split), the
// layers and counters it starts with and its extra texts. Made by the generators, the special
// creation and the fusions; handed to StageManager::AppearCandy and on to Candy::SetCandyData.
struct GenerateCandyData {
    // Index names of lstNewData (every kind keeps its one text at index 0).
    enum class NewDataList : int {
        LockCheck = 0,
        FiveColor = 0,
        OctopusInvert = 0,
        BamBoo = 0,
    };
    // Index names of lstShareData.
    enum class ShareData : int {
        Freechal = 0,
        MAX = 1,
    };

    // The cell; -1 until the maker sets it.
    int column = -1;
    int row = -1;
    CandyType candyType = CandyType::CandyType_Empty;
    ColorType colorType = ColorType::ColorType_None;
    int iceCount = 0;
    int lifeCount = 0;
    int timerCount = 0;
    // Painted as part of an initial same-colour bundle.
    bool bundle = false;
    // The generator entry's extra-data texts.
    std::vector<std::string> lstNewData;
    // Shared texts; the first is the pretzel layer count.
    std::vector<std::string> lstShareData;

    void SetData(CandyType kind, ColorType colour, int cellColumn, int cellRow) {
        candyType = kind;
        colorType = colour;
        column = cellColumn;
        row = cellRow;
    }
    // The pretzel layers: the first shared text read as a number, 0 when there is none.
    int GetBrezelCount() const;
    // No piece to make (kind 0).
    bool IsEmpty() const { return candyType == CandyType::CandyType_Empty; }

    bool operator==(const GenerateCandyData&) const = default;
};
