/*
 * Draws the picture of one url on the object's own widget, now or later. A load call either finds
 * the picture in PhotoDownManager or queues its url; Update then looks for it in the manager's
 * memory table until it is there, since the manager sends no notice. The waiting flag ties these
 * together: it makes Update look and makes OnEnable queue the url again.
 */
#include "social/PhotoDownLoader.h"

#include <utility>

#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Texture.h"
#include "social/PhotoDownManager.h"

void PhotoDownLoader::Awake() {
    if (!_ut) _ut = engine::Ref<engine::ui::Texture>(GetComponent<engine::ui::Texture>());
    if (!_spRenderer)
        _spRenderer = engine::Ref<engine::anim::SpriteRenderer>(GetComponent<engine::anim::SpriteRenderer>());
}

std::unique_ptr<engine::Component> PhotoDownLoader::Clone() const {
    auto copy = std::make_unique<PhotoDownLoader>();
    copy->loadedImgWidth = loadedImgWidth;
    return copy;
}

void PhotoDownLoader::OnEnable() {
    if (_waitingLoading) PhotoDownManager::GetInstance()->AddListWaitingUrl(_url);
}

void PhotoDownLoader::OnDisable() {
    // The waiting flag stays set, which is how OnEnable knows to ask again. The manager may be
    // null here, so it is tested.
    if (PhotoDownManager* manager = PhotoDownManager::PeekInstance()) manager->RemoveUrl(_url);
}

void PhotoDownLoader::init(const std::string& url) {
    _url = url;
}

bool PhotoDownLoader::LoadImageAndAddList(const std::string& url, Callback callBack) {
    _waitingLoading = true;
    return LoadImageAndAddList(url, 0.0f, std::move(callBack));
}

bool PhotoDownLoader::LoadImageOrAddList(const std::string& nickName, const std::string& url,
                                         Callback callBack) {
    _nickName = nickName;
    _waitingLoading = true;
    return LoadImageAndAddList(url, 0.0f, std::move(callBack));
}

// Leaves the waiting flag to the caller: the two overloads above set it first, and without it
// Update would not look for a queued picture.
bool PhotoDownLoader::LoadImageAndAddList(const std::string& url, float /*size*/, Callback callBack) {
    _callBack = std::move(callBack);
    if (_url.empty()) _url = url;
    PhotoDownManager* manager = PhotoDownManager::GetInstance();
    if (!manager->CheckDataBaseUrlImage(url)) {
        manager->AddListWaitingUrl(url);
        return false;
    }
    bool drawn = false;
    if (_ut)
        drawn = manager->LoadDataBaseUITexture(url, _ut.get());
    else if (_spRenderer)
        drawn = manager->LoadDataBaseSprite(url, _spRenderer.get(), loadedImgWidth);
    // The picture is in memory but there is no widget to draw into. A waiting loader gets its
    // callback with false from Update.
    if (!drawn) return false;
    _waitingLoading = false;
    if (_callBack) _callBack(true);
    return true;
}

engine::ui::Texture* PhotoDownLoader::GetUITexture() const {
    return _ut.get();
}

void PhotoDownLoader::Update() {
    if (!_waitingLoading) return;
    _checkTime += engine::Time::deltaTime();
    // With frames of 0.0167 s the sum passes 0.04 at the third frame (0.05), and counting restarts
    // from 0.
    if (_checkTime <= _checkTimeMax) return;
    _checkTime = 0.0f;
    const PhotoDownManager* manager = PhotoDownManager::PeekInstance();
    if (!manager || !manager->CheckDataBaseUrlImage(_url)) return;
    bool drawn = false;
    if (_spRenderer) drawn = manager->LoadDataBaseSprite(_url, _spRenderer.get(), loadedImgWidth);
    if (_ut) drawn = manager->LoadDataBaseUITexture(_url, _ut.get());
    // Cleared before the callback, so a load that the callback starts keeps its own waiting flag.
    // The callback is copied because such a load replaces _callBack while it runs.
    _waitingLoading = false;
    const Callback callback = _callBack;
    if (callback) callback(drawn);
}
