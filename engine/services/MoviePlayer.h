#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::services {

// The platform's full-screen movie player: the movie's address, play, stop, whether it plays,
// and the end-reached event. One instance is current: the desktop stand-in unless a test
// installs a double. Main thread only.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;

    virtual void SetAddress(const std::string& address) = 0;
    // Plays from the start; `endReached` runs once when the movie ends (not when stopped).
    virtual void Play(std::function<void()> endReached) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

    static MoviePlayer& Current();
    // Installs a player (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<MoviePlayer> player);
};

}  // namespace engine::services
