#pragma once

#include <cstdint>
#include <string_view>

#include "board/StageFormat.h"

// The layout of a stage data fuzz input, shared by the fuzz target and the corpus seeder.
//
// Byte 0 selects what is fuzzed (its value modulo kModeCount). The modes that read under a
// format take it from byte 1 (see FormatFromByte); the rest of the input is the data.
namespace stagedata_fuzz {

enum class Mode : int {
    // A whole stage data file through StageDataManager::LoadStageData (decrypt, inflate, records).
    File = 0,
    // [format] plain (decrypted) record bytes through the record loop.
    PlainRecords = 1,
    // [format] one stage record body: the lobby read, the whole-record read and the in-game read.
    StageRecord = 2,
    // [format] phase records, one after another.
    Phase = 3,
    // [format] a generator: kind byte, body, presets, board size and the cell tables.
    Generator = 4,
    // Goal and limit blocks, alternately.
    GoalAndLimit = 5,
    // A language block.
    Language = 6,
    // [format] a tuning record body.
    Tuning = 7,
    // [format] plain record bytes, encoded into a whole file and decoded again.
    Container = 8,
};

inline constexpr int kModeCount = 9;

inline Mode ModeFromByte(uint8_t byte) {
    return static_cast<Mode>(byte % kModeCount);
}

inline constexpr uint8_t ModeByte(Mode mode) {
    return static_cast<uint8_t>(mode);
}

// Whether the mode's data is preceded by a format byte.
inline constexpr bool HasFormatByte(Mode mode) {
    return mode != Mode::File && mode != Mode::GoalAndLimit && mode != Mode::Language;
}

// The low four bits are the file version, the high four the record version (0 to 15 each, past
// every threshold the readers test).
inline StageFormat FormatFromByte(uint8_t byte) {
    return StageFormat{byte & 0x0F, byte >> 4};
}

// The format byte of a format; versions outside 0 to 15 are clamped.
inline uint8_t FormatByte(const StageFormat& format) {
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 15 ? 15 : v); };
    return static_cast<uint8_t>(clamp(format.fileVersion) | (clamp(format.recordVersion) << 4));
}

inline std::string_view ModeName(Mode mode) {
    switch (mode) {
        case Mode::File:
            return "file";
        case Mode::PlainRecords:
            return "plain";
        case Mode::StageRecord:
            return "stage";
        case Mode::Phase:
            return "phase";
        case Mode::Generator:
            return "generator";
        case Mode::GoalAndLimit:
            return "goal";
        case Mode::Language:
            return "language";
        case Mode::Tuning:
            return "tuning";
        case Mode::Container:
            return "container";
    }
    return "unknown";
}

}  // namespace stagedata_fuzz
