#include "app/SceneManager.h"

void SceneManager::SetCurrentScene(SceneName scene) {
    _loadingScene = scene;
    _currentScene = scene;
}
