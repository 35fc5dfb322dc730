#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"

namespace handmade {

// One stage drawn by hand. The board is drawn as the runner prints it: one line per column, top
// first, the cells of rows 0 upward separated by spaces. A cell is "." (empty) or a piece:
//   g p r o y b   plain candy of that colour (green 111, purple 112, red 113, orange 114,
//                 yellow 115, blue 116)
//   T             twice block (10)
//   F             fixed block (2)
//   B H V L       bomb (50), horizontal (54) and vertical (55) line special, butterfly (62)
//   Sg ... Sb     balloon of that colour (141 to 146)
//   U R D W I3    one-direction pieces up (56), right (57), down (58), left (59), three-line (61)
//   Jr            red jack (1013)
// followed by optional layers after ':': "iN" N ice layers, "zN" N pretzel layers ("r:i2",
// "b:z1i1"). Every distinct cell token becomes its own generator preset of one entry, so the
// initial board is exactly the drawing. Refills of the automatic generator come from the preset
// of `drop` (one piece for every row), so the refilled cells are known too.
struct Stage {
    std::vector<std::string> drawing;
    // 0 quantity, 1 automatic, 2 none.
    int generateType = 1;
    // The piece every refill of the automatic generator makes ("" for no drop rows).
    std::string drop = "y";
    // Block goal: mission key to count. Empty: a goal that is never reached.
    std::vector<std::pair<int, int>> goal;
    // The goal kind (1 block count; 5 none, ...).
    int finishType = 1;
    // Moves allowed; 0 for no limit.
    int moves = 20;
    // Seconds allowed (a time limit instead of moves) when above 0.
    int seconds = 0;
    // The three grade scores, highest first.
    std::array<int, 3> grades{3000, 2000, 1000};
    // A boss stage (game mode 3, goal kind 3) when bossShield > 0: the shield, the hit points, the
    // counter kind (0 and 1 ice, 2 a piece) and number, and the counter piece's cell token ("" for
    // none).
    int bossShield = 0;
    int bossMaxHp = 20;
    int bossCounterType = 1;
    int bossCounterNum = 3;
    std::string bossCounterPiece;
    // 0 normal, 1 earthquake, 2 balance, 3 boss (a boss stage is mode 3 whatever this says).
    int gameMode = 0;
};

// The tuning tables every hand-made file carries (a section replaces its whole table, so runs
// never see the tables of another file loaded before): plain candies score 25 a piece except
// red (30) and purple (100000, to reach the score's cap); groups are multiplied by 1.0 (2),
// 1.1 (3), 1.3 (4), then 1.5.
inline const std::map<int, int> kScorePivot{{111, 25}, {112, 100000}, {113, 30},
                                            {114, 25}, {115, 25},     {116, 25}};
inline const std::vector<int> kScoreMultiplier{0, 0, 10, 11, 13, 15};

// What the tap road scores for a group: trunc(n x pivot x multiplier(n) x combo), in single
// precision.
inline int GroupScore(int n, int key, int combo = 1) {
    const int index =
        n < static_cast<int>(kScoreMultiplier.size()) ? n : static_cast<int>(kScoreMultiplier.size()) - 1;
    const float multiplier = static_cast<float>(kScoreMultiplier[static_cast<size_t>(index)]) * 0.1f;
    return static_cast<int>(static_cast<float>(n) * static_cast<float>(kScorePivot.at(key)) * multiplier *
                            static_cast<float>(combo));
}

// The stars a finished stage earns with that score: 3, 2 or 1 by the first grade score reached
// (highest first); a success earns at least 1, a failure 0.
inline int Stars(const std::array<int, 3>& grades, int score, bool success) {
    if (!success) return 0;
    for (int i = 0; i < 3; ++i)
        if (score >= grades[static_cast<size_t>(i)]) return 3 - i;
    return 1;
}

struct Cell {
    int key = 0;  // kind + colour; 0 for an empty cell
    int ice = 0;
    int pretzel = 0;
};

inline Cell ParseCell(const std::string& token) {
    Cell cell;
    const std::string base = token.substr(0, token.find(':'));
    static const std::map<std::string, int> kKeys{
        {".", 0},    {"g", 111},  {"p", 112},  {"r", 113},  {"o", 114},  {"y", 115}, {"b", 116},
        {"T", 10},   {"F", 2},    {"B", 50},   {"H", 54},   {"V", 55},   {"L", 62},  {"Sg", 141},
        {"Sp", 142}, {"Sr", 143}, {"So", 144}, {"Sy", 145}, {"Sb", 146}, {"U", 56},  {"R", 57},
        {"D", 58},   {"W", 59},   {"I3", 61},  {"Jr", 1013}};
    const auto found = kKeys.find(base);
    if (found == kKeys.end()) {
        ADD_FAILURE() << "unknown cell token " << token;
        return cell;
    }
    cell.key = found->second;
    const size_t colon = token.find(':');
    if (colon == std::string::npos) return cell;
    std::string layers = token.substr(colon + 1);
    for (size_t i = 0; i + 1 < layers.size(); i += 2) {
        const int count = layers[i + 1] - '0';
        if (layers[i] == 'i') cell.ice = count;
        if (layers[i] == 'z') cell.pretzel = count;
    }
    return cell;
}

// The drawing as [row][column] tokens.
inline std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& drawing) {
    const size_t columns = drawing.size();
    std::vector<std::vector<std::string>> grid;
    for (size_t line = 0; line < columns; ++line) {
        std::istringstream in(drawing[line]);
        std::string token;
        size_t row = 0;
        while (in >> token) {
            if (grid.size() <= row) grid.resize(row + 1, std::vector<std::string>(columns));
            grid[row][columns - 1 - line] = token;
            ++row;
        }
    }
    return grid;
}

// The board the runner prints for the drawing (layers are not shown there).
inline nlohmann::json Codes(const std::vector<std::string>& drawing) {
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& text : drawing) {
        nlohmann::json line = nlohmann::json::array();
        std::istringstream in(text);
        std::string token;
        while (in >> token)
            line.push_back(ParseCell(token).key);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The stage record of the source (stage number added by the caller).
inline nlohmann::json StageRecord(const Stage& stage) {
    const auto grid = Tokens(stage.drawing);
    const int rows = static_cast<int>(grid.size());
    const int columns = static_cast<int>(stage.drawing.size());
    std::map<std::string, int> presetOf;
    nlohmann::json presets = nlohmann::json::array();
    auto preset = [&](const std::string& token) {
        if (token == ".") return 0;
        const auto found = presetOf.find(token);
        if (found != presetOf.end()) return found->second;
        const Cell cell = ParseCell(token);
        const int id = static_cast<int>(presetOf.size()) + 1;
        nlohmann::json entry = {{"candyType", cell.key}, {"weight", 1}, {"iceCount", cell.ice}};
        if (cell.pretzel > 0) entry["_lstShardData"] = {std::to_string(cell.pretzel)};
        presets.push_back({{"_generateId", id}, {"_generateWeightVec", {entry}}});
        presetOf[token] = id;
        return id;
    };
    std::vector<int> cells;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            cells.push_back(preset(grid[static_cast<size_t>(row)][static_cast<size_t>(column)]));
    nlohmann::json generator = {{"_generateType", stage.generateType}, {"_fixedGenerateVec", cells}};
    if (!stage.drop.empty()) generator["_dropGenerateVec"] = {{"fill", preset(stage.drop)}};
    generator["_generatePresetVec"] = presets;

    nlohmann::json targets = nlohmann::json::array();
    for (const auto& [key, count] : stage.goal)
        targets.push_back({{"taeget", key}, {"count", count}});
    if (stage.goal.empty()) targets.push_back({{"taeget", 113}, {"count", 999}});
    nlohmann::json finish = {{"_finishInfoType", stage.finishType}};
    if (stage.finishType == 1) finish["_finishRemoveCollectVec"] = targets;
    nlohmann::json info = {
        {"eGameMode", stage.gameMode}, {"_pFinishInfo", finish}, {"gradeScoreVec", stage.grades}};
    if (stage.seconds > 0)
        info["_pLimitInfo"] = {{"_limitType", 1}, {"_goalTime", stage.seconds}};
    else if (stage.moves > 0)
        info["_pLimitInfo"] = {{"_limitType", 0}, {"_goalTurn", stage.moves}};
    nlohmann::json phase = {{"_fixedRowCount", rows}, {"_fixedColumnCount", columns}};
    if (stage.bossShield > 0) {
        info["eGameMode"] = 3;
        info["_pFinishInfo"] = {{"_finishInfoType", 3}};
        info["_bossIceNum"] = stage.bossShield;
        info["_bossMaxHp"] = stage.bossMaxHp;
        info["_bossCounterType"] = stage.bossCounterType;
        info["_bossCounterNum"] = stage.bossCounterNum;
        if (!stage.bossCounterPiece.empty()) {
            phase["_bossCounterPresetIndex"] = preset(stage.bossCounterPiece);
            generator["_generatePresetVec"] = presets;
        }
    }
    phase["_pCandyGenerator"] = generator;
    return {{"wrapped", true},
            {"recordVersion", 6},
            {"subStages",
             {{{"stageTag", 0},
               {"stageInfo", info},
               {"phaseTag", 1},
               {"phases", nlohmann::json::array({phase})}}}}};
}

// A stage data file of hand-made stages (101, 102, ... in order), packed with the stage tool;
// `extraPivots` adds score pivots (mission key, score) to those of every file, `extraTuning`
// whole tuning sections ({"name", ...}).
class StageFile {
public:
    explicit StageFile(const std::vector<Stage>& stages, const std::map<int, int>& extraPivots = {},
                       const std::vector<nlohmann::json>& extraTuning = {}) {
        nlohmann::json records = nlohmann::json::array();
        for (size_t i = 0; i < stages.size(); ++i) {
            nlohmann::json record = StageRecord(stages[i]);
            record["stageNum"] = 101 + static_cast<int>(i);
            records.push_back(std::move(record));
        }
        nlohmann::json pivot = nlohmann::json::array();
        for (const auto& [key, score] : kScorePivot)
            pivot.push_back({{"missionKey", key}, {"score", score}});
        for (const auto& [key, score] : extraPivots)
            pivot.push_back({{"missionKey", key}, {"score", score}});
        nlohmann::json source = {{"version", 6},
                                 {"tuning",
                                  {{{"name", "score_multiplier"}, {"values", kScoreMultiplier}},
                                   {{"name", "score_pivot"}, {"rows", pivot}},
                                   {{"name", "tutorial"}, {"rows", nlohmann::json::array()}}}},
                                 {"stages", records}};
        for (const nlohmann::json& section : extraTuning)
            source["tuning"].push_back(section);
        const std::filesystem::path sourceFile = _folder / "source.json";
        _file = _folder / "stage.kwp";
        EXPECT_TRUE(engine::io::WriteFileAtomic(sourceFile, source.dump(1)));
        const std::string sourceText = sourceFile.string();
        const std::string outText = _file.string();
        const char* argv[] = {"stagetool", "pack", sourceText.c_str(), outText.c_str()};
        _packed = StageTool::Run(4, argv) == 0;
        EXPECT_TRUE(_packed) << source.dump(1);
    }

    bool packed() const { return _packed; }
    std::string path() const { return _file.string(); }

private:
    testsupport::TempFolder _folder{"handmade_stage"};
    std::filesystem::path _file;
    bool _packed = false;
};

}  // namespace handmade
