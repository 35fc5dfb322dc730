#pragma once

#include <string>

// The bytes of a stage data file as handed to the load callbacks: the file's bytes (empty when
// there are none) and their count (0 when there are none).
struct StageArrData {
    std::string _arrData;
    int _size = 0;

    StageArrData() = default;
    explicit StageArrData(std::string bytes)
        : _arrData(std::move(bytes)), _size(static_cast<int>(_arrData.size())) {}
};
