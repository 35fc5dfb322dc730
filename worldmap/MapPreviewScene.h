#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class World;
}
namespace engine::io {
class CommandLine;
}
class WorldMapLoader;
class WorldMapSetting;

// The developer scene "MapPreview": `game --scene MapPreview --layout SOURCE --chapter N
// [--edit bg B|stages T|common]` builds chapter N (1-based) of a layout source (a layout JSON
// file, or a folder holding "worldmap.json" and its "StageLine_NN.json" lines) with the preview
// (WorldMapLoader::LoadChapter), then loads the named part for editing. In the window the author
// drags nodes, animations and sprites; the "btnSave" button runs the save operations and writes
// the source back (only the layout file, atomically). The path line's marker runs along it; the
// layout's ground rings and the map's ground decorations are made for the chapter.
class MapPreviewScene : public engine::Component {
public:
    static constexpr const char* kSceneName = "MapPreview";

    struct Options {
        std::filesystem::path source;  // the layout file written back by Save
        int chapterIndex = 0;
        enum class Edit : int { None = 0, MainBg = 1, Stages = 2, Common = 3 } edit = Edit::None;
        int editIndex = 0;
    };

    // The options of the command line; nullopt and the reason for a bad one.
    static std::optional<Options> Parse(const engine::io::CommandLine& commandLine, std::string& error);
    // Keeps the options for the scene's next load.
    static void Configure(Options options);
    static void Register(engine::World& world);

    // The layout read from a source, its lines from the folder's line files; the reason when the
    // source is refused.
    static bool ReadSource(const std::filesystem::path& source, WorldMapSetting& out, std::string& error);
    // Writes the layout over the source's layout file in the source's own form; false when it
    // cannot be written (logged).
    static bool WriteSource(const std::filesystem::path& source, const WorldMapSetting& layout);

    engine::Ref<WorldMapLoader> loader;
    engine::Ref<WorldMapSetting> layout;
    Options options;

    void Update() override;
    // Runs the save operations of what is being edited and writes the source.
    bool OnClickSave();

private:
    engine::Ref<engine::GameObject> _dragged;
    engine::Vector2 _lastPointer;
};
