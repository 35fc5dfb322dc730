#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace arttool {

// One picture to draw: its file name (without ".png"), its size in pixels at full (hd) size and
// its layers, bottom first, with every "{key}" of its expansion already filled in.
struct Recipe {
    std::string name;
    int width = 0;
    int height = 0;
    nlohmann::json layers;  // array
    std::string source;     // the recipe file it came from, for messages
    bool write = true;      // false: only drawn inside other recipes
};

// The recipe table: every data/art/*.json file, read in file-name order. Each file may hold
//   "fonts":   {"emoji": "/usr/share/fonts/...ttf", ...}   font files by the name layers use
//   "colors":  {"green": "#3DBE4B", ...}                    named colours
//   "icons":   {"settings": "e8b8", ...}                    the icon font's code points by name
//   "styles":  {"candy": {layer fields}, ...}               presets a layer takes with "style"
//   "recipes": [{"name": "...", "size": N | [W, H], "layers": [...], "each": [{...}, ...],
//                "write": false}]   (a part other recipes draw, not a picture of its own)
// A recipe with "each" stands for one recipe per entry, every "{key}" in its name and layers
// replaced by the entry's value. Later files may add to the tables; a name given twice is an error.
struct Table {
    std::map<std::string, std::string> fonts;
    std::map<std::string, std::string> colors;
    std::map<std::string, std::string> icons;  // icon-font glyph names -> hex code points
    std::map<std::string, nlohmann::json> styles;
    std::vector<Recipe> recipes;
    std::map<std::string, size_t> byName;
    // Recipes for families of names: "match" is a pattern ('*' any run of characters); they
    // stand for one recipe per name of the game that matches and has no recipe of its own, with
    // "{name}" the whole name, "{1}", "{2}" what each '*' matched and "{of}" the picture a goal
    // icon shows (ExpandPatterns). "origin", when given, must begin the name's origin ("effect",
    // "skeleton", "goal icon", "template NAME", ...).
    struct Pattern {
        std::string match;
        std::string origin;
        nlohmann::json recipe;
        std::string source;
    };
    std::vector<Pattern> patterns;

    const Recipe* Find(const std::string& name) const;
};

// A name the game can draw, with the atlas it is drawn from (may be empty) and where it comes from.
struct GameName {
    std::string name;
    std::string atlas;
    std::string origin;
    std::string of;  // a goal icon's piece picture
};

// Whether a name matches a pattern; `parts` gets what each '*' matched.
bool MatchName(const std::string& pattern, const std::string& name,
               std::vector<std::string>* parts = nullptr);

// Adds a recipe from the first pattern that matches each game name having no recipe (neither
// "<atlas>_<name>" nor "<name>"); false with `error` set when an expanded recipe is malformed.
bool ExpandPatterns(Table& table, const std::vector<GameName>& names, std::string& error);

// Reads the table from a folder of JSON files; false with `error` set (file and reason) when a
// file cannot be read or holds a malformed recipe.
bool LoadTable(const std::filesystem::path& folder, Table& table, std::string& error);

// The same from JSON documents already read, in order (tests); `sources` names them in messages.
bool AddDocument(const nlohmann::json& document, const std::string& source, Table& table, std::string& error);

}  // namespace arttool
