/*
 * Turns the maptool command line into a packed or printed layout, an authoring step on one path
 * line, or a call into MapToolEdit. pack and dump share ReadLayout, which merges a source folder's
 * sampled path lines into the layout, lets WorldMapSettingJson::Read check it and returns what
 * WorldMapSettingJson::Write makes of it. The file-reading helpers refuse by returning nullopt
 * with the reason in error, which the command prints before it returns 1. Output goes to disk only
 * after those checks have passed, so a refused source leaves the target as it was.
 */
#include "tools/maptool/MapTool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tools/maptool/MapToolEdit.h"
#include "worldmap/StageLine.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: maptool pack SOURCE OUT [--name NAME]\n"
    "       maptool dump FILE\n"
    "       maptool line FILE TYPE init|add X,Y[,Z] INDEX|remove INDEX\n"
    "       maptool edit FILE OPERATION ARGS...\n"
    "       maptool effects [NAME]\n";
constexpr const char* kSourceFile = "worldmap.json";
constexpr const char* kLineExtension = ".json";

std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    const std::optional<std::string> text = engine::io::ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        error = file.string() + ": not JSON";
        return std::nullopt;
    }
    return value;
}

// A path line's source file; its name must be the line's own ("StageLine_" + NN + ".json").
std::optional<StageLineData> ReadLineFile(const fs::path& file, std::string& error) {
    const std::optional<json> value = ReadJson(file, error);
    if (!value) return std::nullopt;
    StageLineData line;
    if (const auto refusal = WorldMapSettingJson::ReadStageLine(*value, line)) {
        error = file.string() + ": " + *refusal;
        return std::nullopt;
    }
    // The expected name comes from the index inside the record, so this check has to follow the
    // read.
    const std::string expected = WorldMapUtil::GetStageLinePrefabName(line.stageTypeIndex) + kLineExtension;
    if (file.filename().string() != expected) {
        error = file.string() + ": holds the line of layout " + std::to_string(line.stageTypeIndex) +
                ", which belongs in " + expected;
        return std::nullopt;
    }
    return line;
}

// The path lines of a source folder ("StageLine_NN.json", in name order) with their samples.
std::optional<json> ReadLineFiles(const fs::path& folder, std::string& error) {
    std::vector<fs::path> files;
    // With an error code, a folder that cannot be opened gives an end iterator instead of a throw:
    // the loop is skipped and ec is tested after it.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with(WorldMapScroll::kStageLinePrefix) &&
            name.ends_with(kLineExtension))
            files.push_back(entry.path());
    }
    if (ec) {
        error = folder.string() + ": cannot be listed";
        return std::nullopt;
    }
    // Directory order is unspecified; sorting keeps the packed list the same from run to run.
    std::sort(files.begin(), files.end());
    json lines = json::array();
    for (const fs::path& file : files) {
        std::optional<StageLineData> line = ReadLineFile(file, error);
        if (!line) return std::nullopt;
        // Samples are worked out afresh from the control points, replacing any positions the
        // source file holds.
        line->positions = StageLine::Samples(line->pts, line->resolution);
        lines.push_back(WorldMapSettingJson::WriteStageLine(*line));
    }
    return lines;
}

// The layout read from a file (or a source folder, with its path lines sampled); the reason in
// error when refused.
std::optional<json> ReadLayout(const fs::path& path, std::string& error) {
    // Being a folder decides two things: which file holds the records, and whether separate line
    // files are merged in. A plain file keeps just the lines written inside it.
    const bool folder = fs::is_directory(path);
    const fs::path file = folder ? path / kSourceFile : path;
    std::optional<json> read = ReadJson(file, error);
    if (!read) return std::nullopt;
    json& value = *read;
    if (folder) {
        const std::optional<json> lines = ReadLineFiles(path, error);
        if (!lines) return std::nullopt;
        if (!lines->empty()) {
            // Indexing a JSON array or scalar by key throws, so the type is tested first. Without
            // line files this step is skipped and the reader judges the value itself.
            if (!value.is_object()) {
                error = file.string() + ": needs an object";
                return std::nullopt;
            }
            json& list = value["_stageLineList"];
            // Indexing by key creates a missing entry as null, so an absent list and a null one
            // both start empty. Lines already in the layout stay, and the folder's lines follow
            // them.
            if (list.is_null()) list = json::array();
            if (!list.is_array()) {
                error = file.string() + ": _stageLineList: needs a list";
                return std::nullopt;
            }
            for (const json& line : *lines)
                list.push_back(line);
        }
    }
    WorldMapSetting setting;
    if (const auto refusal = WorldMapSettingJson::Read(value, setting)) {
        error = file.string() + ": " + *refusal;
        return std::nullopt;
    }
    // The name travels beside the setting, so it is picked out here for the writer. A missing
    // name, or one that is not a string, becomes empty text.
    const std::string name =
        value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>() : "";
    return WorldMapSettingJson::Write(setting, name);
}

// The whole text must be one int: "12" gives 12 and "-1" gives -1, while "12x", "+3", empty text
// and overflowing numbers give nullopt. Range checks are left to the caller.
std::optional<int> ParseIndex(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "x,y" or "x,y,z", finite numbers.
std::optional<engine::Vector3> ParsePoint(const std::string& text) {
    std::vector<float> parts;
    size_t start = 0;
    while (start <= text.size()) {
        // At the last part find returns npos, which min turns into the text's end. For "1,2" the
        // parts end at 1 and 3, then start becomes 4 and the loop stops. "1,2," runs once more
        // with an empty part and is refused.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars also accepts "inf" and "nan", hence the finite test.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        parts.push_back(value);
        start = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    return engine::Vector3{parts[0], parts[1], parts.size() == 3 ? parts[2] : 0.0f};
}

// maptool line FILE TYPE OPERATION...: runs the operation on a path line (in a preview world, the
// line under a chapter root of the layout beside FILE when there is one) and writes the line
// back only when it succeeded.
int RunLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 4) {
        err << kUsage;
        return 2;
    }
    const fs::path file = args[1];
    const std::optional<int> type = ParseIndex(args[2]);
    const std::string& operation = args[3];
    // An unknown operation counts as 0 operands here and is refused by name in the next test. A
    // full add has 4 + 2 = 6 arguments, counting the word "line".
    const size_t operands = operation == "add" ? 2 : operation == "remove" ? 1 : 0;
    if (!type || *type < 0 || (operation != "init" && operation != "add" && operation != "remove") ||
        args.size() != 4 + operands) {
        err << kUsage;
        return 2;
    }
    std::string error;
    StageLineData data;
    // Set before the file is looked at, so a line that init creates already carries its layout
    // index.
    data.stageTypeIndex = *type;
    const bool exists = fs::exists(file);
    if (exists) {
        std::optional<StageLineData> read = ReadLineFile(file, error);
        if (!read) {
            err << "maptool: " << error << "\n";
            return 1;
        }
        data = *read;
        // ReadLineFile has matched the file name to the record; this matches the record to TYPE as
        // well.
        if (data.stageTypeIndex != *type) {
            err << "maptool: " << file.string() << ": holds the line of layout " << data.stageTypeIndex
                << "\n";
            return 1;
        }
    } else if (operation != "init") {
        err << "maptool: " << file.string() << ": cannot be read (init makes a new line)\n";
        // A new file has not been through ReadLineFile, so its name is checked here; otherwise
        // init could write a file that later reads refuse.
        return 1;
    } else if (file.filename().string() != WorldMapUtil::GetStageLinePrefabName(*type) + kLineExtension) {
        err << "maptool: " << file.string() << ": the line of layout " << *type << " belongs in "
            << WorldMapUtil::GetStageLinePrefabName(*type) << kLineExtension << "\n";
        return 1;
    }

    // The layout beside the line, when there is one, places it as the wheel would.
    WorldMapSetting layout;
    // For a bare file name the parent path is empty, so the layout is looked for in the current
    // folder.
    const fs::path layoutFile = file.parent_path() / kSourceFile;
    bool haveLayout = false;
    if (fs::exists(layoutFile)) {
        const std::optional<json> value = ReadJson(layoutFile, error);
        std::optional<std::string> refusal;
        if (value) refusal = WorldMapSettingJson::Read(*value, layout);
        if (!value || refusal) {
            err << "maptool: " << (value ? layoutFile.string() + ": " + *refusal : error) << "\n";
            return 1;
        }
        haveLayout = true;
    }

    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("scrollObjects");
    // The root is lowered by the radius: a radius of 10 puts it at y = -10. Without a layout it
    // stays at the origin.
    root->SetLocalPosition({0.0f, haveLayout ? -layout.radius : 0.0f, 0.0f});
    engine::GameObject* object = StageLine::Build(root, data);
    StageLine* line = object->GetComponent<StageLine>();
    // The layout must be set before the operation runs, because init takes its pivotX and radius
    // from it.
    if (haveLayout) line->SetLayout(&layout);
    bool done = true;
    if (operation == "init") {
        line->InitStageLine();
    } else if (operation == "add") {
        const std::optional<engine::Vector3> point = ParsePoint(args[4]);
        const std::optional<int> index = ParseIndex(args[5]);
        if (!point || !index) {
            err << kUsage;
            return 2;
        }
        // An index equal to the number of points appends: with 4 points, 0 to 4 are accepted.
        done = line->AddPoint(*point, *index);
        if (!done) err << "maptool: index " << *index << " lies outside 0.." << line->pts.size() << "\n";
    } else {
        const std::optional<int> index = ParseIndex(args[4]);
        if (!index) {
            err << kUsage;
            return 2;
        }
        done = line->RemovePoint(*index);
        if (!done) {
            err << "maptool: index " << *index << " lies outside the " << line->pts.size()
                << " control points\n";
        }
    }
    // Leaving here, before the write, keeps the file as it was after a refused index.
    if (!done) return 1;
    line->MakeSpline();
    StageLineData result = line->ToData();
    result.positions.clear();  // the samples are made again by pack
    if (!engine::io::WriteFileAtomic(file, WorldMapSettingJson::WriteStageLine(result).dump(2) + "\n")) {
        err << "maptool: " << file.string() << ": cannot be written\n";
        return 1;
    }
    // positions was just cleared, so the sample count is worked out again from the control points.
    out << object->name() << ": " << result.pts.size() << " control points, "
        << StageLine::Samples(result.pts, result.resolution).size() << " samples\n";
    return 0;
}

}  // namespace

int MapTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    std::string error;
    if (args[0] == "pack") {
        std::optional<std::string> name;
        std::vector<std::string> paths;
        for (size_t i = 1; i < args.size(); ++i) {
            // A "--name" with nothing after it fails this test and is reported below as an unknown
            // option. If the option is repeated, the last name counts.
            if (args[i] == "--name" && i + 1 < args.size()) {
                name = args[++i];
            } else if (args[i].starts_with("--")) {
                err << "maptool: unknown option " << args[i] << "\n" << kUsage;
                return 2;
            } else {
                paths.push_back(args[i]);
            }
        }
        if (paths.size() != 2) {
            err << kUsage;
            return 2;
        }
        std::optional<json> layout = ReadLayout(paths[0], error);
        if (!layout) {
            err << "maptool: " << error << "\n";
            return 1;
        }
        // The name set here replaces the one from the source. Without --name, "out/map.json" gives
        // "map".
        const fs::path target = paths[1];
        (*layout)["name"] = name.value_or(target.stem().string());
        // A bare file name has no parent path, so there is no folder to make.
        if (target.has_parent_path() && !engine::io::EnsureDirectory(target.parent_path())) {
            err << "maptool: " << target.parent_path().string() << ": cannot be made\n";
            return 1;
        }
        if (!engine::io::WriteFileAtomic(target, layout->dump(2) + "\n")) {
            err << "maptool: " << target.string() << ": cannot be written\n";
            return 1;
        }
        return 0;
    }
    if (args[0] == "dump") {
        if (args.size() != 2) {
            err << kUsage;
            return 2;
        }
        std::optional<json> layout = ReadLayout(args[1], error);
        if (!layout) {
            err << "maptool: " << error << "\n";
            return 1;
        }
        out << layout->dump(2) << "\n";
        return 0;
    }
    // RunLine gets the arguments with the command word still in front, so its FILE is args[1];
    // Edit and Effects get them without it.
    if (args[0] == "line") return RunLine(args, out, err);
    if (args[0] == "edit") {
        // help is answered here, before Edit, so FILE is not opened and need not exist.
        if (args.size() == 3 && args[2] == "help") {
            for (const std::string& operation : MapToolEdit::OperationNames())
                out << operation << "\n";
            return 0;
        }
        return MapToolEdit::Edit(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (args[0] == "effects")
        return MapToolEdit::Effects(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    err << "maptool: unknown command " << args[0] << "\n" << kUsage;
    return 2;
}
