/*
 * Shows a placeholder screen in place of a movie and reports the end when that screen closes. Play
 * stops a running movie first.
 */
#include "engine/services/DesktopMoviePlayer.h"

#include <utility>

#include "engine/io/Settings.h"

namespace engine::services {

void DesktopMoviePlayer::Play(std::function<void()> endReached) {
    Stop();
    const float seconds = static_cast<float>(io::Settings::Global().GetDouble("movieSeconds", 3.0));
    screen_ = Ref<PlaceholderScreen>(PlaceholderScreen::Open("DesktopMovieScreen",
                                                             "Movie placeholder\n" + address_, seconds, false,
                                                             [this, endReached = std::move(endReached)] {
                                                                 if (!stopping_ && endReached) endReached();
                                                             }));
}

void DesktopMoviePlayer::Stop() {
    if (!screen_) return;
    // Closing the screen can run its callback, and the flag keeps that from reporting an end. It
    // is cleared again so that the next movie can report its own.
    stopping_ = true;
    screen_->Close();
    stopping_ = false;
    screen_ = {};
}

}  // namespace engine::services
