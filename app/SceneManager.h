#pragma once

#include "core/cSingletonObject.h"

// The switch between the three scenes. For now it only knows which scene is up; the loading
// steps, curtains and bundle handling come with the scene switch itself.
class SceneManager : public cSingletonObject<SceneManager> {
public:
    enum class SceneName : int {
        Connect = 0,
        Lobby = 1,
        InGame = 2,
    };

    // The scene that is up; Connect at start.
    SceneName currentScene() const { return _currentScene; }
    // The target of the running or last switch.
    SceneName loadingScene() const { return _loadingScene; }
    // The switch's last step: the target has become the current scene.
    void SetCurrentScene(SceneName scene);

private:
    SceneName _loadingScene = SceneName::Connect;
    SceneName _currentScene = SceneName::Connect;
};
