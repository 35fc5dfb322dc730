#pragma once

#include <string>

namespace engine {
class World;
}
namespace engine::io {
class CommandLine;
}

// The developer test scenes that `game --scene NAME` opens instead of the start-up (never on the
// build target real): "IngameSceneTest", the in-game view with the single-stage panel
// "PanelOnlyOneScene" in test mode and the finish-report test buttons "UITestInGame" beside it;
// "TestLobby", the test lobby's stage-number field and button; "MapPreview", the world-map layout
// preview (MapPreviewScene).
class TestScenes {
public:
    // The test scene the command line names, or "" for none.
    static std::string Requested(const engine::io::CommandLine& commandLine);
    // Registers the test scenes in the world (after the game's own scenes, whose test in-game
    // scene it replaces with the panel's).
    static void Register(engine::World& world);
};
