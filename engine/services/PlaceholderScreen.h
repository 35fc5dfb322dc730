#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::services {

// A full-screen labelled placeholder that stands in for a platform screen (an ad, a movie) on
// the desktop: a dark sheet above every view with a caption. A click closes it when it is
// closable; it closes by itself after its seconds of real time (none: only by a click or Close).
// `onClosed` runs once, also when the object is destroyed first (a scene load).
class PlaceholderScreen : public Component {
public:
    static PlaceholderScreen* Open(const std::string& name, const std::string& caption, float seconds,
                                   bool closableByClick, std::function<void()> onClosed);

    void Update() override;
    void OnDestroy() override;
    // Closes it now (runs onClosed, destroys the object).
    void Close();
    bool closed() const { return closed_; }

private:
    void Finish();
    float seconds_ = 0.0f;
    float shown_ = 0.0f;
    bool closed_ = false;
    std::function<void()> onClosed_;
};

}  // namespace engine::services
