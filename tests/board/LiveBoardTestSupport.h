#pragma once

// A stage controller with one phase built from a hand-drawn board, for the live-board tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/CandyGenerator.h"
#include "board/IngameMidNode.h"
#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"
#include "pieces/MissionKey.h"

namespace liveboard {

// Cell codes a test adds to a drawing: code -> the generator entry it draws (its weight is set).
using CodeTable = std::map<char, GenerateWeight>;

// Cell codes of a drawn board: '.' empty, '1'..'6' a plain candy of that colour, 'F' a fixed
// block, 'H' an invisible filler, 'P' a red candy in pretzel, 'I' a red candy with one ice layer;
// then the test's own codes.
inline GenerateInfo PresetFor(char code, const CodeTable& extra = {}) {
    GenerateWeight entry;
    const auto own = extra.find(code);
    switch (own != extra.end() ? 0 : code) {
        case 0:
            entry = own->second;
            break;
        case 'F':
            entry.candyType = 2;
            break;
        case 'H':
            entry.candyType = 1;
            break;
        case 'P':
            entry.candyType = 113;
            entry._lstShardData = {"1"};
            break;
        case 'I':
            entry.candyType = 113;
            entry.iceCount = 1;
            break;
        default:
            entry.candyType = 110 + (code - '0');
            break;
    }
    entry.weight = 1;
    GenerateInfo preset;
    preset._generateId = static_cast<unsigned char>(code);
    preset._generateWeightVec = {entry};
    preset.UpdatePossibleGenerate();
    return preset;
}

// A generator of the kind whose cells follow the drawing (lines from the top column down, one
// character per row) and whose drop rows draw plain candies of the given keys.
inline std::unique_ptr<CandyGenerator> DrawnGenerator(int kind, const std::vector<std::string>& lines,
                                                      const std::vector<int>& dropKeys,
                                                      const CodeTable& extra = {}) {
    auto generator = CandyGenerator::Create(kind);
    const int columns = static_cast<int>(lines.size());
    const int rows = columns > 0 ? static_cast<int>(lines.front().size()) : 0;
    generator->_fixedRowCount = rows;
    generator->_fixedColumnCount = columns;
    generator->_fixedGenerateVec.assign(static_cast<size_t>(rows * columns), -1);
    std::map<char, bool> used;
    for (int column = 0; column < columns; ++column) {
        const std::string& line = lines[static_cast<size_t>(columns - 1 - column)];
        for (int row = 0; row < rows; ++row) {
            const char code = line[static_cast<size_t>(row)];
            if (code == '.') continue;
            generator->_fixedGenerateVec[static_cast<size_t>(row + column * rows)] =
                static_cast<unsigned char>(code);
            if (!used[code]) {
                generator->_generatePresetVec.push_back(PresetFor(code, extra));
                used[code] = true;
            }
        }
    }
    GenerateInfo drop;
    drop._generateId = 500;
    for (int key : dropKeys) {
        GenerateWeight entry;
        entry.candyType = key;
        entry.weight = 1;
        drop._generateWeightVec.push_back(entry);
    }
    drop.UpdatePossibleGenerate();
    generator->_generatePresetVec.push_back(drop);
    generator->_dropGenerateVec.assign(static_cast<size_t>(rows), DropInfo{false, -1, 500});
    generator->MakePossibleGenerate();
    return generator;
}

// Every cell of a rows x columns board draws one of the keys.
inline std::unique_ptr<CandyGenerator> FullGenerator(int kind, int rows, int columns,
                                                     const std::vector<int>& keys) {
    auto generator = CandyGenerator::Create(kind);
    generator->_fixedRowCount = rows;
    generator->_fixedColumnCount = columns;
    GenerateInfo preset;
    preset._generateId = 0;
    for (int key : keys) {
        GenerateWeight entry;
        entry.candyType = key;
        entry.weight = 1;
        preset._generateWeightVec.push_back(entry);
    }
    preset.UpdatePossibleGenerate();
    generator->_generatePresetVec = {preset};
    generator->_fixedGenerateVec.assign(static_cast<size_t>(rows * columns), 0);
    generator->_dropGenerateVec.assign(static_cast<size_t>(rows), DropInfo{false, -1, 0});
    generator->MakePossibleGenerate();
    return generator;
}

class LiveBoardTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 424242;
    engine::World world{engine::WorldOptions{true, 0.02f, kSeed}};
    StageManager* manager = StageManager::GetInstance();
    // The phase's scene node; null builds the board without one (no floor, no nests).
    IngameMidNode* midNode = nullptr;

    // Builds the stage's only phase from the generator and returns its live board.
    PhaseState* Build(std::unique_ptr<CandyGenerator> generator) {
        const int rows = generator->_fixedRowCount;
        const int columns = generator->_fixedColumnCount;
        return Build(std::move(generator), rows, columns);
    }
    // The phase's own board size may differ from its generator's tables.
    PhaseState* Build(std::unique_ptr<CandyGenerator> generator, int rows, int columns) {
        PhaseInfo info(0);
        info._fixedRowCount = rows;
        info._fixedColumnCount = columns;
        generator->SetParentPhaseIndex(0);
        info._pCandyGenerator = std::move(generator);
        manager->GetPhaseInfoVec().clear();
        manager->GetPhaseInfoVec().push_back(std::move(info));
        manager->InitGame({midNode}, nullptr);
        return manager->GetCurPhaseState();
    }
    PhaseState* BuildDrawn(const std::vector<std::string>& lines, int kind = 1, const CodeTable& extra = {}) {
        return Build(DrawnGenerator(kind, lines, {111, 112, 113}, extra));
    }

    // The board as cell codes, top column first (mission keys, 0 for empty).
    static std::vector<std::vector<int>> Codes(const PhaseState& board) {
        std::vector<std::vector<int>> codes;
        for (int column = board.GetCandyColumnCount() - 1; column >= 0; --column) {
            std::vector<int> line;
            for (int row = 0; row < board.GetCandyRowCount(); ++row) {
                const Candy* candy = board.GetCandy(row, column);
                line.push_back(candy ? MissionKey::Make(candy->GetCandyType(), candy->GetColorType()) : 0);
            }
            codes.push_back(line);
        }
        return codes;
    }
};

}  // namespace liveboard
