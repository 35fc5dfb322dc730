#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Texture;
}
namespace engine::anim {
class SpriteRenderer;
}

// Shows a picture by address on its object's texture widget or sprite renderer through the photo
// cache (PhotoDownManager). `init` names the address; `LoadImageAndAddList` draws at once when the
// picture is in memory (true), else queues the address and returns false: the callback then comes
// once, when the picture is drawn (true), or with false when there is nothing to draw into. A
// failed download calls nothing back. While waiting the loader looks every 0.04 s; disabled, it
// gives its address up (and stops that download), enabled again while waiting, it asks again.
class PhotoDownLoader : public engine::Component {
public:
    using Callback = std::function<void(bool)>;
    static constexpr float _checkTimeMax = 0.04f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void init(const std::string& url);
    bool LoadImageAndAddList(const std::string& url, Callback callBack);
    bool LoadImageAndAddList(const std::string& url, float size, Callback callBack);
    bool LoadImageOrAddList(const std::string& nickName, const std::string& url, Callback callBack);
    engine::ui::Texture* GetUITexture() const;

    bool waitingLoading() const { return _waitingLoading; }
    const std::string& url() const { return _url; }

    // Width in world units of a sprite made for the renderer.
    float loadedImgWidth = 100.0f;

    // A copy keeps the width; it draws into its own object's widgets and waits for nothing.
    std::unique_ptr<engine::Component> Clone() const override;

private:
    std::string _nickName;
    engine::Ref<engine::ui::Texture> _ut;
    engine::Ref<engine::anim::SpriteRenderer> _spRenderer;
    Callback _callBack;
    float _checkTime = 0.0f;
    bool _waitingLoading = false;
    std::string _url;
};
