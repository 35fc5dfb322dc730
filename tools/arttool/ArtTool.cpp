/*
 * Draws PNG pictures from a table of recipes and reports game names that no recipe covers. Run
 * parses the arguments, loads the table and expands its patterns with the game's names, then hands
 * over to one command. DrawAll fills whole output folders with several threads, while DrawContent
 * repaints pictures that already exist in a content folder, one after another. Recipes whose write
 * flag is off stay in the table but count as drawing no picture, in every command. Exit codes are
 * 0 for success, 1 for a failure or for missing names, and 2 for wrong usage.
 */
#include "tools/arttool/ArtTool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "tools/arttool/Painter.h"

namespace arttool {

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: arttool draw RECIPES OUT [--sd OUT_SD] [--jobs N]\n"
           "         draws every recipe of the folder RECIPES (data/art) as OUT/<name>.png, and at half\n"
           "         size as OUT_SD/<name>.png; pictures of OUT and OUT_SD no recipe names are removed\n"
           "       arttool content RECIPES FOLDER\n"
           "         draws again each sprite picture of the content source FOLDER that has a recipe\n"
           "         (under a tex.sd folder at half size)\n"
           "       arttool list RECIPES\n"
           "         prints every name the recipes draw, one a line\n"
           "       arttool --list-missing [RECIPES]\n"
           "         prints every name the game can draw that no recipe draws (\"NAME [atlas ATLAS]: "
           "ORIGIN\"),\n"
           "         one a line; exit 1 when there is one (RECIPES: the source tree's data/art)\n";
}

// Removes the pictures of a folder that no recipe draws any more.
void RemoveStale(const std::filesystem::path& folder, const Table& table) {
    // A folder that can't be opened gives an empty loop, and a picture that can't be removed is
    // passed over; neither stops the drawing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto& path = entry.path();
        if (path.extension() != ".png" && path.extension() != ".part") continue;
        // A .part file gets no recipe and is therefore removed whatever its name; a .png stays
        // only if a recipe with its stem is written. Files with other extensions were skipped
        // above.
        const Recipe* recipe = path.extension() == ".png" ? table.Find(path.stem().string()) : nullptr;
        if (recipe && recipe->write) continue;
        std::filesystem::remove(path, ec);
    }
}

}  // namespace

// A name counts as drawn if a written recipe has either the bare name or the atlas and name joined
// by an underscore: "star" in atlas "ui" is met by "star" or "ui_star". The result keeps the order
// of the input and any duplicates in it.
std::vector<GameName> MissingNames(const Table& table, const std::vector<GameName>& names) {
    std::vector<GameName> missing;
    for (const GameName& name : names) {
        const Recipe* own = table.Find(name.name);
        const Recipe* atlas = name.atlas.empty() ? nullptr : table.Find(name.atlas + "_" + name.name);
        if ((own && own->write) || (atlas && atlas->write)) continue;
        missing.push_back(name);
    }
    return missing;
}

bool DrawAll(const Table& table, const std::filesystem::path& out, const std::filesystem::path& outSd,
             int jobs, std::string& error) {
    std::error_code ec;
    // An empty outSd means no half-size pictures are wanted. Stale files go before any drawing
    // starts, so the workers never share the folders with the cleanup.
    for (const auto& folder : {out, outSd}) {
        if (folder.empty()) continue;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
        RemoveStale(folder, table);
    }
    jobs = std::clamp(jobs, 1, 64);
    // Hands out the recipes: each next++ is atomic, so no two workers get the same index.
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::string firstError;
    auto work = [&] {
        // Each worker has its own FontSet, so none is shared between threads.
        FontSet fonts(table);
        for (size_t i = next++; i < table.recipes.size(); i = next++) {
            const Recipe& recipe = table.recipes[i];
            if (!recipe.write) continue;
            std::string why;
            bool ok = PaintRecipe(table, recipe, 1.0, fonts, out / (recipe.name + ".png"), why);
            if (ok && !outSd.empty())
                ok = PaintRecipe(table, recipe, 0.5, fonts, outSd / (recipe.name + ".png"), why);
            if (!ok) {
                std::lock_guard<std::mutex> lock(failed);
                if (firstError.empty()) firstError = recipe.source + ": " + why;
                // Moves the counter to the end so that no worker starts another recipe; those
                // already painting finish theirs. The error kept is the first to take the lock,
                // not the first in table order. Pictures already written stay.
                next = table.recipes.size();
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 jobs make 3 threads plus this one.
    for (int i = 1; i < jobs; ++i)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    // Read without the lock, as all the threads have been joined.
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

bool DrawContent(const Table& table, const std::filesystem::path& folder, int& drawn, std::string& error) {
    drawn = 0;
    const std::filesystem::path sprites = folder / "Assets" / "~AssetbundleResource" / "Sprite";
    std::error_code ec;
    // A content folder without sprites is no error; nothing is drawn and the count stays 0.
    if (!std::filesystem::is_directory(sprites, ec)) return true;
    // The paths are gathered before anything is painted, because painting writes into the same
    // folders the walk goes through.
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") pictures.push_back(entry.path());
    if (ec) {
        error = sprites.string() + ": " + ec.message();
        return false;
    }
    FontSet fonts(table);
    for (const auto& picture : pictures) {
        const Recipe* recipe = table.Find(picture.stem().string());
        if (!recipe || !recipe->write) continue;
        // Only the direct parent folder decides the scale; a tex.sd further up the path has no
        // effect.
        const double scale = picture.parent_path().filename() == "tex.sd" ? 0.5 : 1.0;
        std::string why;
        if (!PaintRecipe(table, *recipe, scale, fonts, picture, why)) {
            error = recipe->source + ": " + why;
            return false;
        }
        ++drawn;
    }
    return true;
}

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const GameNames& names) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Turned into a plain command name, so the checks below treat it like the others. Further on,
    // any leading "--" that isn't a known option is refused.
    if (!args.empty() && args[0] == "--list-missing") args[0] = "list-missing";
    if (args.empty() || args[0] == "--help") {
        PrintUsage(args.empty() ? err : out);
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    std::vector<std::string> positional;
    std::filesystem::path outSd;
    // hardware_concurrency may return 0 when the number is unknown; max turns that into one job.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 1; i < args.size(); ++i) {
        // An option given last without its value matches neither branch and ends up as an unknown
        // option.
        if (args[i] == "--sd" && i + 1 < args.size()) {
            outSd = args[++i];
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            jobs = std::atoi(args[++i].c_str());
            // atoi gives 0 for text that isn't a number, so "--jobs x" is refused here as well.
            if (jobs <= 0) {
                err << "arttool: --jobs needs a number above 0\n";
                return 2;
            }
        } else if (args[i].rfind("--", 0) == 0) {
            err << "arttool: unknown option " << args[i] << "\n";
            PrintUsage(err);
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
#ifdef ART_SOURCE_DIR
    if (command == "list-missing" && positional.empty()) positional.push_back(ART_SOURCE_DIR);
#endif
    // The number of folders each command takes; 0 doubles as the mark of an unknown command.
    // Counting them after the default folder was added lets list-missing run without arguments
    // where ART_SOURCE_DIR is defined.
    const size_t wanted = command == "draw" || command == "content"        ? 2
                          : command == "list" || command == "list-missing" ? 1
                                                                           : 0;
    if (wanted == 0 || positional.size() != wanted) {
        err << "arttool: " << (wanted == 0 ? "unknown command " + command : "wrong arguments for " + command)
            << "\n";
        PrintUsage(err);
        return 2;
    }
    Table table;
    std::string error;
    // Without a names function the list is empty, and list-missing then finds nothing missing.
    const std::vector<GameName> gameNames = names ? names() : std::vector<GameName>{};
    if (!LoadTable(positional[0], table, error) || !ExpandPatterns(table, gameNames, error)) {
        err << "arttool: " << error << "\n";
        return 1;
    }
    if (command == "list-missing") {
        const std::vector<GameName> missing = MissingNames(table, gameNames);
        for (const GameName& name : missing)
            out << name.name << (name.atlas.empty() ? "" : " [atlas " + name.atlas + "]") << ": "
                << name.origin << "\n";
        return missing.empty() ? 0 : 1;
    }
    if (command == "list") {
        // The set sorts the names and prints a name once even if several recipes share it.
        std::set<std::string> names;
        for (const auto& recipe : table.recipes)
            if (recipe.write) names.insert(recipe.name);
        for (const auto& name : names)
            out << name << "\n";
        return 0;
    }
    if (command == "content") {
        int drawn = 0;
        if (!DrawContent(table, positional[1], drawn, error)) {
            err << "arttool: " << error << "\n";
            return 1;
        }
        out << "arttool: " << drawn << " content pictures drawn from their recipes\n";
        return 0;
    }
    // Only draw is left at this point, since unknown commands were turned away above.
    if (!DrawAll(table, positional[1], outSd, jobs, error)) {
        err << "arttool: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace arttool
