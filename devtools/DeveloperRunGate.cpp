/*
 * Decides before a run whether the command line asks for developer features and whether the build
 * target permits them. Open combines the flags with IsTestScene, which accepts the names listed
 * here and those SampleScenes knows, and hands the --debug text to DebugManager last.
 */
#include "devtools/DeveloperRunGate.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "app/BuildSetting.h"
#include "devtools/DebugManager.h"
#include "devtools/SampleScenes.h"
#include "engine/io/CommandLine.h"

namespace {

constexpr std::array<std::string_view, 3> kTestScenes{"IngameSceneTest", "TestLobby", "MapPreview"};

}  // namespace

bool DeveloperRunGate::IsTestScene(const engine::io::CommandLine& commandLine) {
    if (!commandLine.Has("scene")) return false;
    const std::string name = commandLine.Value("scene").value_or("");
    for (std::string_view scene : kTestScenes)
        if (scene == name) return true;
    return SampleScenes::IsSampleScene(name);
}

int DeveloperRunGate::Open(const engine::io::CommandLine& commandLine, std::ostream& err) {
    const bool developer = commandLine.Has("test-stage") || commandLine.Has("autoplay") ||
                           commandLine.Has("debug") || commandLine.Has("replay") || IsTestScene(commandLine);
    // An ordinary run leaves here with 0, so the build target matters to developer commands alone.
    if (!developer) return 0;
    if (BuildSetting::instance().targetServer == SERVER::real) {
        err << "game: the developer commands (--test-stage, --autoplay, --debug, the test scenes) do not "
               "run on the build target real\n";
        return 2;
    }
    // Reached only off the real target, so a run refused above has applied no switch value.
    if (commandLine.Has("debug")) {
        std::string error;
        if (!DebugManager::ApplySavedValues(commandLine.Value("debug").value_or(""), error)) {
            err << "game: --debug: " << error << "\n";
            return 2;
        }
    }
    return 0;
}
