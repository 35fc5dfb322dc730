#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/PhaseInfo.h"
#include "engine/scene/Random.h"

// Initial same-colour bundles: the opening board's plain candies of a preset with a bundle
// setting are rearranged into chains of one colour, each connected region keeping its colours.

namespace {

struct Setting {
    int id;
    int count;
    int size;
};

// A board drawn as text, one string per row, one character per column: a lower-case letter is a
// plain candy of preset 1 in that colour (r red, b blue, g green, y yellow), an upper-case one of
// preset 2, '#' a fixed block of preset 3.
class BundleBoard {
public:
    BundleBoard(std::vector<std::string> rows, const std::vector<Setting>& settings)
        : _rows(std::move(rows)) {
        const int rowCount = static_cast<int>(_rows.size());
        const int columnCount = static_cast<int>(_rows[0].size());
        nlohmann::json presets = nlohmann::json::array();
        for (int id = 1; id <= 3; ++id) {
            nlohmann::json preset = {
                {"_generateId", id},
                {"_generateWeightVec",
                 {{{"candyType", 111}, {"weight", 1}}, {{"candyType", 113}, {"weight", 1}}}}};
            for (const Setting& setting : settings) {
                if (setting.id != id) continue;
                preset["_bundleCount"] = setting.count;
                preset["_bundleSize"] = setting.size;
            }
            presets.push_back(preset);
        }
        nlohmann::json fixed = nlohmann::json::array();
        for (int column = 0; column < columnCount; ++column)
            for (int row = 0; row < rowCount; ++row)
                fixed.push_back(PresetOf(At(row, column)));
        const nlohmann::json json = {
            {"_fixedRowCount", rowCount},
            {"_fixedColumnCount", columnCount},
            {"_pCandyGenerator",
             {{"_generateType", 1}, {"_fixedGenerateVec", fixed}, {"_generatePresetVec", presets}}}};
        std::optional<PhaseInfo> phase = PhaseInfo::FromJson(json, {3, 6});
        EXPECT_TRUE(phase.has_value());
        if (phase) _phase = std::move(*phase);
        for (int column = 0; column < columnCount; ++column) {
            for (int row = 0; row < rowCount; ++row) {
                GenerateCandyData piece;
                const char code = At(row, column);
                if (code == '#')
                    piece.SetData(CandyType::CandyType_FixedCandy, ColorType::ColorType_None, column, row);
                else
                    piece.SetData(CandyType::CandyType_Color, ColourOf(code), column, row);
                _pieces.push_back(piece);
            }
        }
    }

    void Make(uint64_t seed) {
        engine::Random random(seed);
        _phase.MakeBundle(_pieces, static_cast<int>(_rows.size()), static_cast<int>(_rows[0].size()), random);
    }

    // The board after the bundles, in the same text form.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows = _rows;
        for (const GenerateCandyData& piece : _pieces) {
            char& code = rows[static_cast<size_t>(piece.row)][static_cast<size_t>(piece.column)];
            if (code == '#') continue;
            const char letter = LetterOf(piece.colorType);
            code = PresetOf(code) == 2 ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        return rows;
    }
    // The colours of the cells flagged as painted.
    std::vector<ColorType> Painted() const {
        std::vector<ColorType> colours;
        for (const GenerateCandyData& piece : _pieces)
            if (piece.bundle) colours.push_back(piece.colorType);
        return colours;
    }
    const PhaseInfo& phase() const { return _phase; }

private:
    char At(int row, int column) const {
        return _rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    static int PresetOf(char code) { return code == '#' ? 3 : (code >= 'A' && code <= 'Z' ? 2 : 1); }
    static ColorType ColourOf(char code) {
        switch (code | 0x20) {
            case 'r':
                return ColorType::ColorType_Red;
            case 'b':
                return ColorType::ColorType_Blue;
            case 'g':
                return ColorType::ColorType_Green;
            default:
                return ColorType::ColorType_Yellow;
        }
    }
    static char LetterOf(ColorType colour) {
        switch (colour) {
            case ColorType::ColorType_Red:
                return 'r';
            case ColorType::ColorType_Blue:
                return 'b';
            case ColorType::ColorType_Green:
                return 'g';
            default:
                return 'y';
        }
    }

    std::vector<std::string> _rows;
    PhaseInfo _phase;
    std::vector<GenerateCandyData> _pieces;
};

// The letters of each 4-connected region of one preset, counted.
std::vector<std::map<char, int>> RegionColours(const std::vector<std::string>& rows) {
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = static_cast<int>(rows[0].size());
    std::vector<std::vector<bool>> seen(rows.size(), std::vector<bool>(rows[0].size(), false));
    const auto upper = [](char code) { return code >= 'A' && code <= 'Z'; };
    std::vector<std::map<char, int>> regions;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const char first = rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
            if (first == '#' || seen[static_cast<size_t>(row)][static_cast<size_t>(column)]) continue;
            std::map<char, int> counts;
            std::vector<std::pair<int, int>> open{{row, column}};
            seen[static_cast<size_t>(row)][static_cast<size_t>(column)] = true;
            while (!open.empty()) {
                const auto [r, c] = open.back();
                open.pop_back();
                ++counts[rows[static_cast<size_t>(r)][static_cast<size_t>(c)]];
                for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if (nr < 0 || nc < 0 || nr >= rowCount || nc >= columnCount) continue;
                    const char code = rows[static_cast<size_t>(nr)][static_cast<size_t>(nc)];
                    if (code == '#' || seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)] ||
                        upper(code) != upper(first))
                        continue;
                    seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = true;
                    open.emplace_back(nr, nc);
                }
            }
            regions.push_back(counts);
        }
    }
    return regions;
}

TEST(InitialBundles, ARegionSmallerThanTheBundleSizeKeepsItsColours) {
    BundleBoard board({"r", "b"}, {{1, 1, 3}});
    board.Make(1);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"r", "b"}));
    EXPECT_TRUE(board.Painted().empty());
    EXPECT_TRUE(board.phase()._lstLinkBundle.empty());
}

// A region of ten cells in a line (4 red, 3 blue, 2 green, 1 yellow): the first colour in the
// region's cell order with enough cells is the bundle's; the threshold falls one at a time to
// four below the size until a colour qualifies; the colours of the region are kept.
TEST(InitialBundles, TheBundleColourIsTheFirstWithEnoughCellsAndTheColoursAreKept) {
    struct Case {
        const char* line;
        int size;
        ColorType colour;
    };
    const Case cases[] = {
        {"rrrrbbbggy", 3, ColorType::ColorType_Red},  {"bbbrrrrggy", 3, ColorType::ColorType_Blue},
        {"gbbbrrrrgy", 3, ColorType::ColorType_Blue}, {"bbbrrrrggy", 6, ColorType::ColorType_Red},
        {"rrrbbbgggy", 6, ColorType::ColorType_Red},  {"ybbbgggrrr", 6, ColorType::ColorType_Blue},
    };
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::string(c.line) + " size " + std::to_string(c.size) + " seed " +
                         std::to_string(seed));
            std::vector<std::string> rows;
            for (const char* code = c.line; *code; ++code)
                rows.emplace_back(1, *code);
            BundleBoard board(rows, {{1, 1, c.size}});
            board.Make(seed);
            EXPECT_EQ(RegionColours(board.Rows()), RegionColours(rows));
            const std::vector<ColorType> painted = board.Painted();
            ASSERT_FALSE(painted.empty());
            EXPECT_LE(painted.size(), static_cast<size_t>(c.size));
            for (const ColorType colour : painted)
                EXPECT_EQ(colour, c.colour);
        }
    }
}

// Bundles are handed out in whole passes: a count of 3 over two regions of the preset gives
// each region two; regions are the 4-connected parts of a preset's plain candies.
TEST(InitialBundles, BundlesAreHandedOutInWholePassesOverTheConnectedRegions) {
    BundleBoard board({"r#b", "b#b", "r#g", "r#b"}, {{1, 3, 2}});
    board.Make(7);
    const std::vector<BundleData>& regions = board.phase()._lstLinkBundle;
    ASSERT_EQ(regions.size(), 2u);
    for (const BundleData& region : regions) {
        EXPECT_EQ(region.GetCandyCount(), 4);
        EXPECT_EQ(region._bundleCount, 2);
        EXPECT_EQ(region._bundleSize, 2);
    }
}

// A region is dropped when it is below the largest bundle size of any setting: a 4-cell region
// of a size-3 preset beside a size-6 preset keeps its colours.
TEST(InitialBundles, RegionsBelowTheLargestBundleSizeAreDropped) {
    const std::vector<std::string> rows = {"rb#RRR", "br#BBB"};
    BundleBoard board(rows, {{1, 1, 3}, {2, 1, 6}});
    board.Make(3);
    ASSERT_EQ(board.phase()._lstLinkBundle.size(), 1u);
    EXPECT_EQ(board.phase()._lstLinkBundle[0]._generateId, 2);
    const std::vector<std::string> after = board.Rows();
    EXPECT_EQ(after[0].substr(0, 3), "rb#");
    EXPECT_EQ(after[1].substr(0, 3), "br#");
    EXPECT_EQ(RegionColours(after), RegionColours(rows));
}

// Random boards of two presets and fixed blocks: every region keeps its colour counts, and the
// same seed gives the same board.
TEST(InitialBundles, RandomBoardsKeepEveryRegionsColoursAndRepeatForASeed) {
    engine::Random layout(20261228);
    const char codes[] = {'r', 'b', 'g', 'y', 'R', 'B', 'G', 'Y', '#'};
    for (int run = 0; run < 40; ++run) {
        std::vector<std::string> rows(9, std::string(9, ' '));
        for (std::string& row : rows)
            for (char& code : row)
                code = codes[layout.Range(0, 9)];
        const std::vector<Setting> settings = {{1, layout.Range(1, 5), layout.Range(2, 7)},
                                               {2, layout.Range(1, 5), layout.Range(2, 7)}};
        BundleBoard board(rows, settings);
        board.Make(static_cast<uint64_t>(run));
        EXPECT_EQ(RegionColours(board.Rows()), RegionColours(rows)) << run;
        BundleBoard again(rows, settings);
        again.Make(static_cast<uint64_t>(run));
        EXPECT_EQ(again.Rows(), board.Rows()) << run;
    }
}

}  // namespace
