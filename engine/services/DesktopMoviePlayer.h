#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "engine/services/MoviePlayer.h"
#include "engine/services/PlaceholderScreen.h"

namespace engine::services {

// The desktop stand-in: playing shows a labelled placeholder screen with the movie's address
// for the setting "movieSeconds" of real time (3 by default), then the end is reached. It cannot
// be clicked away (the game offers its own skip); Stop closes it without the end event.
class DesktopMoviePlayer : public MoviePlayer {
public:
    void SetAddress(const std::string& address) override { address_ = address; }
    void Play(std::function<void()> endReached) override;
    void Stop() override;
    bool IsPlaying() const override { return static_cast<bool>(screen_) && !screen_->closed(); }

private:
    std::string address_;
    Ref<PlaceholderScreen> screen_;
    bool stopping_ = false;
};

}  // namespace engine::services
