#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "devtools/ArtNames.h"
#include "tools/arttool/ArtTool.h"
#include "tools/arttool/Recipes.h"

namespace {

const std::filesystem::path kArtSource = ART_SOURCE_DIR;

std::vector<arttool::GameName> GameNames() {
    std::vector<arttool::GameName> out;
    for (const ArtNames::Name& name : ArtNames::All())
        out.push_back({name.name, name.atlas, name.origin, name.of});
    return out;
}

// The names data/art/pending.txt says have no recipe yet.
std::set<std::string> Pending() {
    std::set<std::string> names;
    std::ifstream in(kArtSource / "pending.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.insert(line);
    return names;
}

TEST(ArtNames, TheListHoldsEveryFamilyTheGameDraws) {
    std::set<std::string> names;
    std::set<std::string> origins;
    for (const ArtNames::Name& name : ArtNames::All()) {
        names.insert(name.atlas.empty() ? name.name : name.atlas + "_" + name.name);
        origins.insert(name.origin.substr(0, name.origin.find(' ')));
    }
    // One of each family: plain pieces in every colour and mark, specials, blockers in their
    // colours, goal icons, the board, the HUD (with the stars lit), in-game popups, effects and
    // skeletons.
    for (const char* name : {"mix_512_0", "mix_512_29", "candy_50", "candy_155", "mission_block_3",
                             "mission_failed_block_3", "IngameTile_tile_0100", "IngameTile_tile_corner_1",
                             "ingame_ui_sc_star_01_enable", "ingame_ui_sc_star_01_disable", "item_hammer",
                             "btn_pause", "block_v2_remove_red", "Cha_A", "Gimmick_ice"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const char* origin : {"piece", "goal", "failed", "board", "effect", "skeleton", "template"})
        EXPECT_TRUE(origins.count(origin)) << origin;
}

// Every name the game can draw has a recipe, except those pending.txt lists, and pending.txt lists
// no name that has one.
TEST(ArtCoverage, EveryNameHasARecipeOrIsListedAsPending) {
    arttool::Table table;
    std::string error;
    const std::vector<arttool::GameName> names = GameNames();
    ASSERT_TRUE(arttool::LoadTable(kArtSource, table, error)) << error;
    ASSERT_TRUE(arttool::ExpandPatterns(table, names, error)) << error;
    const std::set<std::string> pending = Pending();
    std::set<std::string> stillMissing;
    std::ostringstream unlisted;
    for (const arttool::GameName& name : arttool::MissingNames(table, names)) {
        const std::string atlasName = name.atlas.empty() ? name.name : name.atlas + "_" + name.name;
        if (pending.count(atlasName) || pending.count(name.name)) {
            stillMissing.insert(atlasName);
            stillMissing.insert(name.name);
            continue;
        }
        unlisted << "\n  " << atlasName << " (" << name.origin << ")";
    }
    EXPECT_TRUE(unlisted.str().empty()) << "names the game draws without a recipe (add one in data/art, see "
                                           "docs/architecture.md \"Art\"):"
                                        << unlisted.str();
    // A pending name that has a recipe now is taken off the list (one the game no longer draws
    // does no harm there).
    std::set<std::string> drawn;
    for (const arttool::Recipe& recipe : table.recipes)
        if (recipe.write) drawn.insert(recipe.name);
    std::ostringstream stale;
    for (const std::string& name : pending)
        if (drawn.count(name) && !stillMissing.count(name)) stale << "\n  " << name;
    EXPECT_TRUE(stale.str().empty())
        << "data/art/pending.txt lists names that have a recipe now (remove them):" << stale.str();
}

}  // namespace
