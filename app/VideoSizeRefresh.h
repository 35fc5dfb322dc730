#pragma once

#include <functional>

#include "app/SceneManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The intro movie full-screen with a skip button over the whole screen ("Video/introMovie": the
// surface "Quad", "btnSkip" with its "Label" "2789"), over the platform's movie player. The
// start-up's movie step plays it through ConnectScenePopup; the lobby's settings popup through
// SettingPopup.
class VideoSizeRefresh : public engine::Component {
public:
    static constexpr const char* kResourceName = "Video/introMovie";
    static constexpr const char* kMovieFile = "/MovieFile.mp4";
    static constexpr float _videoWidth = 852.0f;
    static constexpr float _videoHeight = 1316.0f;

    engine::Ref<engine::GameObject> _quad;
    engine::Ref<engine::ui::Button> _btnSkip;
    engine::Ref<engine::ui::BoxCollider> _boxColleder;
    engine::Ref<engine::ui::Label> _lblBtnSkip;
    SceneManager::SceneName _sceneName = SceneManager::SceneName::Connect;

    // The movie object under `parent` at scale 1; null without a parent.
    static engine::GameObject* Create(engine::GameObject* parent);

    void Awake() override;
    // The start-up use: sizes the surface, shows the skip button and plays; `endReached` runs at
    // the movie's end or at once on a skip.
    void ConnectScenePopup(std::function<void()> endReached);
    // The lobby use: plays with the lobby's finish (the lobby and the settings popup come back).
    void SettingPopup();
    void Play();
    void Skip();
    void End();
    // Scales the surface so the 852 x 1316 movie covers the screen.
    void ScreenSize();

private:
    engine::Routine ConnectFinish();
    engine::Routine LobbyFinish();
    std::function<void()> _callBackConnectScene;
};
