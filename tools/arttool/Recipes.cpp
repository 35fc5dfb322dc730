/*
 * Builds the table of pictures to draw from a folder of JSON files. LoadTable parses the files in
 * sorted order and hands each to AddDocument, which fills the table's maps, turns plain and "each"
 * recipes into Recipe entries at once and sets "match" recipes aside as patterns. ExpandPatterns
 * belongs after loading, since it uses patterns just for names that still lack a recipe. Each new
 * recipe passes through AddRecipe, which checks it and keeps `recipes` and `byName` in step. A
 * failure sets `error` and returns false, leaving what was added earlier in the table.
 */
#include "tools/arttool/Recipes.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace arttool {

namespace {

// Fills "{key}" in every string of a JSON value from one expansion entry.
std::string FillKeys(std::string text, const nlohmann::json& entry) {
    // Keys are applied one after another in sorted order, so text put in by one key is still
    // searched for the later ones: with {"a": "{b}", "b": "x"}, "{a}" becomes "{b}" and then "x".
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string key = "{" + it.key() + "}";
        const std::string value = it->is_string() ? it->get<std::string>() : it->dump();
        // The search resumes behind the inserted value, so a value that contains its own key does
        // not loop forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

// Copies the value recursively, filling strings at any depth. The names of object members are
// copied unfilled, and numbers, booleans and null pass through.
nlohmann::json FillValue(const nlohmann::json& value, const nlohmann::json& entry) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // A whole "{key}" takes the entry's value as it is (a number stays a number).
        if (text.size() > 2 && text.front() == '{' && text.back() == '}' &&
            text.find('{', 1) == std::string::npos) {
            const std::string key = text.substr(1, text.size() - 2);
            // A key the entry lacks falls through to FillKeys, which leaves it in the text; if
            // that happens in a recipe's name, AddRecipe refuses the brace.
            if (entry.contains(key)) return entry[key];
        }
        return FillKeys(text, entry);
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value)
            out.push_back(FillValue(item, entry));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = FillValue(it.value(), entry);
        return out;
    }
    return value;
}

// A single number gives a square, so 64 is 64 x 64, while [64, 32] is 64 wide and 32 high; 64.0 is
// refused because it is not a JSON integer. Width and height may already be overwritten when this
// returns false.
bool ReadSize(const nlohmann::json& size, int& width, int& height) {
    if (size.is_number_integer()) {
        width = height = size.get<int>();
    } else if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
               size[1].is_number_integer()) {
        width = size[0].get<int>();
        height = size[1].get<int>();
    } else {
        return false;
    }
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// Checks the recipe before touching the table, so a refused one leaves no trace in it. Absent
// fields get defaults: 128 x 128, no layers, written to a file.
bool AddRecipe(const nlohmann::json& raw, const std::string& source, Table& table, std::string& error) {
    if (!raw.is_object() || !raw.contains("name") || !raw["name"].is_string()) {
        error = source + ": a recipe without a name";
        return false;
    }
    Recipe recipe;
    recipe.name = raw["name"].get<std::string>();
    recipe.source = source;
    // The name becomes a file name, so path separators and a leading dot are refused. A "{" is
    // what remains of a key that no entry filled.
    const bool validName = !recipe.name.empty() && recipe.name.find('/') == std::string::npos &&
                           recipe.name.find('\\') == std::string::npos && recipe.name.front() != '.' &&
                           recipe.name.find('{') == std::string::npos;
    if (!validName) {
        error = source + ": \"" + recipe.name + "\" is not a picture name";
        return false;
    }
    if (!ReadSize(raw.value("size", nlohmann::json(128)), recipe.width, recipe.height)) {
        error = source + ": " + recipe.name + ": size must be N or [W, H], 1 to 4096";
        return false;
    }
    recipe.write = raw.value("write", true);
    recipe.layers = raw.value("layers", nlohmann::json::array());
    if (!recipe.layers.is_array()) {
        error = source + ": " + recipe.name + ": layers must be a list";
        return false;
    }
    if (table.byName.count(recipe.name)) {
        error = source + ": " + recipe.name + " already has a recipe in " +
                table.recipes[table.byName[recipe.name]].source;
        return false;
    }
    // The size before the push is the index the recipe will get, 0 for the first. This has to come
    // before the move below, which empties the recipe's name.
    table.byName[recipe.name] = table.recipes.size();
    table.recipes.push_back(std::move(recipe));
    return true;
}

}  // namespace

// The pointer reaches into the `recipes` vector, so adding another recipe may invalidate it. The
// indices in `byName` stay valid through such growth.
const Recipe* Table::Find(const std::string& name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &recipes[it->second];
}

bool AddDocument(const nlohmann::json& document, const std::string& source, Table& table,
                 std::string& error) {
    if (!document.is_object()) {
        error = source + ": not a JSON object";
        return false;
    }
    for (const char* section : {"fonts", "colors", "icons"}) {
        if (!document.contains(section)) continue;
        const auto& items = document[section];
        if (!items.is_object()) {
            error = source + ": \"" + section + "\" must be an object";
            return false;
        }
        // `into` refers to the table's own map, so the strings below land there directly, and a
        // key set by an earlier document is overwritten.
        auto& into = std::string(section) == "fonts"    ? table.fonts
                     : std::string(section) == "colors" ? table.colors
                                                        : table.icons;
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (!it->is_string()) {
                error = source + ": " + section + "." + it.key() + " must be a string";
                return false;
            }
            into[it.key()] = it->get<std::string>();
        }
    }
    if (document.contains("styles")) {
        const auto& styles = document["styles"];
        if (!styles.is_object()) {
            error = source + ": \"styles\" must be an object";
            return false;
        }
        for (auto it = styles.begin(); it != styles.end(); ++it)
            table.styles[it.key()] = it.value();
    }
    if (!document.contains("recipes")) return true;
    const auto& recipes = document["recipes"];
    if (!recipes.is_array()) {
        error = source + ": \"recipes\" must be a list";
        return false;
    }
    for (const auto& raw : recipes) {
        if (raw.is_object() && raw.contains("match")) {
            const auto& match = raw["match"];
            std::vector<std::string> patterns;
            if (match.is_string()) patterns.push_back(match.get<std::string>());
            if (match.is_array())
                for (const auto& m : match)
                    if (m.is_string()) patterns.push_back(m.get<std::string>());
            if (patterns.empty() || raw.contains("name") || raw.contains("each")) {
                error =
                    source + ": \"match\" takes a pattern or a list of them, without \"name\" or \"each\"";
                return false;
            }
            // No recipe is built here, because the names come later through ExpandPatterns; the
            // raw JSON is stored once for each pattern in the list. Without an "origin" the stored
            // prefix is empty and fits names of any origin.
            for (const auto& p : patterns)
                table.patterns.push_back({p, raw.value("origin", std::string()), raw, source});
        } else if (raw.is_object() && raw.contains("each")) {
            const auto& each = raw["each"];
            if (!each.is_array()) {
                error = source + ": " + raw.value("name", std::string("?")) + ": \"each\" must be a list";
                return false;
            }
            // The list is removed so that FillValue does not copy it for each entry. The name
            // "ball_{c}" with entries {"c": "red"} and {"c": "blue"} gives ball_red and ball_blue;
            // an empty list gives no recipe.
            nlohmann::json base = raw;
            base.erase("each");
            for (const auto& entry : each) {
                if (!entry.is_object()) {
                    error = source + ": " + raw.value("name", std::string("?")) +
                            ": an \"each\" entry must be an object";
                    return false;
                }
                if (!AddRecipe(FillValue(base, entry), source, table, error)) return false;
            }
        } else if (!AddRecipe(raw, source, table, error)) {
            return false;
        }
    }
    return true;
}

bool MatchName(const std::string& pattern, const std::string& name, std::vector<std::string>* parts) {
    // Matches pattern[p..] against name[n..], '*' taking as few characters as it can.
    std::vector<std::string> found;
    // Backtracks, with `found` holding the runs taken on the current path. For "a*_*" and "ab_c_d"
    // the first star tries "" and fails, then takes "b"; the second grows until it holds "c_d",
    // because the pattern must use up the whole name.
    const std::function<bool(size_t, size_t)> match = [&](size_t p, size_t n) -> bool {
        if (p == pattern.size()) return n == name.size();
        if (pattern[p] != '*') return n < name.size() && pattern[p] == name[n] && match(p + 1, n + 1);
        // Starting at `n` lets a star match nothing, and `end` may reach the name's size so that
        // it can take the whole rest.
        for (size_t end = n; end <= name.size(); ++end) {
            found.push_back(name.substr(n, end - n));
            if (match(p + 1, end)) return true;
            found.pop_back();
        }
        return false;
    };
    if (!match(0, 0)) return false;
    if (parts) *parts = found;
    return true;
}

bool ExpandPatterns(Table& table, const std::vector<GameName>& names, std::string& error) {
    for (const GameName& game : names) {
        // Find also sees recipes added earlier in this loop, so a name listed twice is expanded
        // once instead of failing as a duplicate.
        if (table.Find(game.name) || (!game.atlas.empty() && table.Find(game.atlas + "_" + game.name)))
            continue;
        for (const Table::Pattern& pattern : table.patterns) {
            std::vector<std::string> parts;
            // Searching backwards from position 0 can succeed only at 0, which makes this a prefix
            // test; an empty prefix passes.
            if (game.origin.rfind(pattern.origin, 0) != 0 || !MatchName(pattern.match, game.name, &parts))
                continue;
            nlohmann::json entry = {{"name", game.name}, {"of", game.of}};
            // Part 0 goes under "1", so the first star is "{1}" in the recipe.
            for (size_t i = 0; i < parts.size(); ++i)
                entry[std::to_string(i + 1)] = parts[i];
            nlohmann::json recipe = pattern.recipe;
            recipe.erase("match");
            recipe.erase("origin");
            recipe = FillValue(recipe, entry);
            // AddDocument refuses a "match" recipe that has a name, while AddRecipe demands one,
            // so the game's name is put in here.
            recipe["name"] = game.name;
            if (!AddRecipe(recipe, pattern.source, table, error)) return false;
            // The first fitting pattern wins, so a narrow pattern has to be loaded before a broad
            // one. A name that no pattern fits stays without a recipe, which is not an error.
            break;
        }
    }
    return true;
}

bool LoadTable(const std::filesystem::path& folder, Table& table, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting settles which value of a repeated color or style
    // wins and which pattern is tried first.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments turn exceptions off, so that bad JSON gives a discarded value,
        // and let the files contain comments.
        nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false, true);
        if (!in || document.is_discarded()) {
            error = file.string() + ": not readable JSON";
            return false;
        }
        if (!AddDocument(document, file.filename().string(), table, error)) return false;
    }
    return true;
}

}  // namespace arttool
