/*
 * Asks the current world, when there is one, to load the test scene.
 */
#include "ingame_ui/TutorialMainPanel.h"

#include "board/IngameScene.h"
#include "engine/scene/World.h"

bool TutorialMainPanel::StageBackGroundEvent() {
    engine::World* world = engine::World::CurrentOrNull();
    return world && world->LoadScene(IngameScene::kTestSceneName);
}
