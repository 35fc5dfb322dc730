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

    const Recipe* Find(const std::string& name) const;
};

// Reads the table from a folder of JSON files; false with `error` set (file and reason) when a
// file cannot be read or holds a malformed recipe.
bool LoadTable(const std::filesystem::path& folder, Table& table, std::string& error);

// The same from JSON documents already read, in order (tests); `sources` names them in messages.
bool AddDocument(const nlohmann::json& document, const std::string& source, Table& table, std::string& error);

}  // namespace arttool
