#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/services/MoviePlayer.h"
#include "engine/services/ScriptedCalls.h"

namespace engine::services {

// The recording movie player of tests: it plays until the test calls ReachEnd or the game stops
// it.
class FakeMoviePlayer : public MoviePlayer {
public:
    void SetAddress(const std::string& value) override {
        script.Record("SetAddress", {value});
        address = value;
    }
    void Play(std::function<void()> endReached) override {
        script.Record("Play");
        playing = true;
        onEnd = std::move(endReached);
    }
    void Stop() override {
        script.Record("Stop");
        playing = false;
        onEnd = nullptr;
    }
    bool IsPlaying() const override { return playing; }
    void ReachEnd() {
        playing = false;
        if (std::function<void()> done = std::move(onEnd)) done();
    }

    ScriptedCalls script;
    std::string address;
    bool playing = false;
    std::function<void()> onEnd;
};

}  // namespace engine::services
