/*
 * Plays the intro movie on a scaled surface and finishes in one of two ways, chosen by _sceneName.
 * Create builds the objects, then ConnectScenePopup or SettingPopup sets the scene and starts the
 * player. In the Connect case the end of the movie or a skip runs the stored callback, and this
 * object is not destroyed here. In the Lobby case both lead to LobbyFinish, which brings the
 * hidden views back, restarts the music and destroys the movie object.
 */
#include "app/VideoSizeRefresh.h"

#include <utility>

#include "engine/io/Folders.h"
#include "engine/scene/Trace.h"
#include "engine/services/MoviePlayer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

namespace {

engine::services::MoviePlayer& Player() {
    return engine::services::MoviePlayer::Current();
}

}  // namespace

engine::GameObject* VideoSizeRefresh::Create(engine::GameObject* parent) {
    if (!parent) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("introMovie", parent);
    root->SetLocalScale(engine::Vector3::One());
    auto* panel = root->AddComponent<engine::ui::Panel>();
    panel->depth = 900;
    panel->sortingOrder = 900;
    engine::GameObject* quad = engine::GameObject::Create("Quad", root);
    auto* surface = quad->AddComponent<engine::ui::Texture>();
    surface->SetTexture("introMovie");
    // A unit surface scaled to the movie's size in UI units.
    surface->SetDimensions(1, 1);
    // The size is carried by the scale alone, which is why ScreenSize can work on the scale and
    // never touches the dimensions.
    quad->SetLocalScale({_videoWidth, _videoHeight, 1.0f});
    engine::GameObject* skip = engine::GameObject::Create("btnSkip", root);
    skip->AddComponent<engine::ui::BoxCollider>();
    skip->AddComponent<engine::ui::Button>();
    engine::GameObject* label = engine::GameObject::Create("Label", skip);
    label->SetLocalPosition({250.0f, 500.0f, 0.0f});
    label->AddComponent<engine::ui::Label>()->depth = 2;
    // Added last because Awake looks up "Quad", "btnSkip" and its "Label" by name, so they must
    // exist by then.
    root->AddComponent<VideoSizeRefresh>();
    return root;
}

void VideoSizeRefresh::Awake() {
    engine::GameObject* quad = gameObject()->Find("Quad");
    engine::GameObject* skip = gameObject()->Find("btnSkip");
    _quad = engine::Ref<engine::GameObject>(quad);
    _btnSkip = engine::Ref<engine::ui::Button>(skip ? skip->GetComponent<engine::ui::Button>() : nullptr);
    _boxColleder =
        engine::Ref<engine::ui::BoxCollider>(skip ? skip->GetComponent<engine::ui::BoxCollider>() : nullptr);
    engine::GameObject* label = skip ? skip->Find("Label") : nullptr;
    _lblBtnSkip = engine::Ref<engine::ui::Label>(label ? label->GetComponent<engine::ui::Label>() : nullptr);
    Player().SetAddress((engine::io::Folders::PackagedPath().string()) + kMovieFile);
    if (_btnSkip) {
        // The button stays hidden until one of the two entry points has chosen the scene, which
        // Skip depends on.
        _btnSkip->gameObject()->SetActive(false);
        engine::Ref<VideoSizeRefresh> self(this);
        _btnSkip->AddOnClick([self] {
            if (self) self->Skip();
        });
    }
    if (_lblBtnSkip) _lblBtnSkip->SetText(LocalizedString::GetString("2789"));
    UIManager* views = UIManager::GetInstance();
    if (_boxColleder)
        _boxColleder->size = {static_cast<float>(views->GetFullWidth()),
                              static_cast<float>(views->GetFullHeight())};
}

void VideoSizeRefresh::ScreenSize() {
    engine::GameObject* quad = _quad.get();
    if (!quad) return;
    UIManager* views = UIManager::GetInstance();
    const float width = static_cast<float>(views->GetFullWidth());
    const float height = static_cast<float>(views->GetFullHeight());
    const engine::Vector3 scale = quad->localScale();
    const float overHeight = height - _videoHeight;
    const float overWidth = width - _videoWidth;
    if (overHeight == overWidth) return;
    // The side with the larger gap to the movie's size decides the factor. On a 1080 x 1920 screen
    // the gaps are 228 and 604, so the height decides: 1920 / 1316 is about 1.46 and the surface
    // becomes about 1243 x 1920. The factor is taken from the current scale, so a repeat at the
    // same screen size gives 1.
    const float factor = overHeight < overWidth ? width / scale.x : height / scale.y;
    quad->SetLocalScale({scale.x * factor, scale.y * factor, 1.0f});
}

void VideoSizeRefresh::ConnectScenePopup(std::function<void()> endReached) {
    ScreenSize();
    // The scene and callback are stored before Play, because the end handler reads them from this
    // object when the movie finishes.
    _sceneName = SceneManager::SceneName::Connect;
    _callBackConnectScene = std::move(endReached);
    if (_btnSkip) _btnSkip->gameObject()->SetActive(true);
    Play();
}

void VideoSizeRefresh::SettingPopup() {
    ScreenSize();
    _sceneName = SceneManager::SceneName::Lobby;
    // Drops a callback left from an earlier start-up use.
    _callBackConnectScene = nullptr;
    Play();
    if (_btnSkip) _btnSkip->gameObject()->SetActive(true);
}

void VideoSizeRefresh::Play() {
    engine::Ref<VideoSizeRefresh> self(this);
    Player().Play([self] {
        if (!self) return;
        if (self->_sceneName == SceneManager::SceneName::Lobby) {
            self->End();
            return;
        }
        // A copy is called, so the function stays alive even if it replaces the stored callback or
        // removes this object.
        if (std::function<void()> callback = self->_callBackConnectScene) callback();
    });
}

void VideoSizeRefresh::Skip() {
    // Hidden first, so that a second tap cannot run the finish again.
    if (_btnSkip) _btnSkip->gameObject()->SetActive(false);
    Player().Stop();
    if (_sceneName == SceneManager::SceneName::Lobby) {
        End();
        return;
    }
    if (!_callBackConnectScene) return;
    // The callback runs at once, while the surface is hidden only a second later. The routine is
    // started first because the callback may remove this object.
    StartCoroutine(ConnectFinish());
    std::function<void()> callback = _callBackConnectScene;
    callback();
}

void VideoSizeRefresh::End() {
    StartCoroutine(LobbyFinish());
}

engine::Routine VideoSizeRefresh::ConnectFinish() {
    co_await engine::WaitSeconds(1.0f);
    if (engine::GameObject* quad = _quad.get()) quad->SetActive(false);
}

engine::Routine VideoSizeRefresh::LobbyFinish() {
    co_await engine::WaitSeconds(1.0f);
    if (engine::GameObject* quad = _quad.get()) quad->SetActive(false);
    // The lobby view and the settings popup stayed on the view stack while the movie played,
    // only hidden: they come back as they were, with the backdrop.
    UIManager* views = UIManager::GetInstance();
    // Only views still on the stack are shown again; one that was closed in the meantime stays
    // closed.
    for (UI_VIEW view : {UI_VIEW::LobbyScene, UI_VIEW::SettingPopup})
        if (UIPnlView* shown = views->IsContaineViewStack(view) ? views->GetpnlView(view) : nullptr)
            shown->gameObject()->SetActive(true);
    views->SetDimmedAreaActive(true);
    engine::Trace::Event("movie.restore", {{"lobby", views->IsContaineViewStack(UI_VIEW::LobbyScene)},
                                           {"settings", views->IsContaineViewStack(UI_VIEW::SettingPopup)}});
    co_await engine::WaitSeconds(0.5f);
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    // Comes last, since this routine runs on the object being destroyed.
    engine::Destroy(gameObject());
}
