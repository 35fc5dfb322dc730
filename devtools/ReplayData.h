#pragma once

#include <string>
#include <vector>

#include "core/DataReader.h"
#include "pieces/CandyType.h"

class Candy;

// One piece of a board snapshot of the replay tool: its object name, board index, kind, colour,
// world position, drawing order, cell, ice and extra state (a bamboo piece's level as one entry).
class ReplayData {
public:
    // The smallest record the file can hold (an empty name and no extras).
    static constexpr size_t kMinBytes = 2 + 4 * 3 + 4 * 3 + 2 + 4 * 2 + 4 + 4;

    std::string _name;
    int _candyIndex = 0;
    CandyType _candyType = CandyType::CandyType_Empty;
    int _colorType = 0;
    float _x = 0.0f;
    float _y = 0.0f;
    float _z = 0.0f;
    int _renderSortOrder = 0;
    int _row = 0;
    int _column = 0;
    int _ice = 0;
    std::vector<std::string> _newData;

    // Fills the record from a piece on the board.
    void InputData(const Candy& candy);
    // Moves the piece to the record's position and drawing order.
    void OutputData(Candy& candy) const;
    // Equal in name, board index, kind, colour, position, drawing order and cell, and in the extras
    // both hold, up to the shorter list; ice is not compared.
    bool Compare(const ReplayData& other) const;

    void Write(DataReader& writer) const;
    // Reads one record; false (the record unusable) when a length or count runs past the bytes
    // left.
    bool ReadDataReader(DataReader& reader);
};
