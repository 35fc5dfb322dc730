#include "tools/maptool/MapTool.h"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: maptool pack SOURCE OUT [--name NAME]\n"
    "       maptool dump FILE\n";
constexpr const char* kSourceFile = "worldmap.json";

// The layout read from a file (or a source folder); the reason in error when refused.
std::optional<json> ReadLayout(const fs::path& path, std::string& error) {
    const fs::path file = fs::is_directory(path) ? path / kSourceFile : path;
    const std::optional<std::string> text = engine::io::ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        error = file.string() + ": not JSON";
        return std::nullopt;
    }
    WorldMapSetting setting;
    if (const auto refusal = WorldMapSettingJson::Read(value, setting)) {
        error = file.string() + ": " + *refusal;
        return std::nullopt;
    }
    const std::string name =
        value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>() : "";
    return WorldMapSettingJson::Write(setting, name);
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
        const fs::path target = paths[1];
        (*layout)["name"] = name.value_or(target.stem().string());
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
    err << "maptool: unknown command " << args[0] << "\n" << kUsage;
    return 2;
}
