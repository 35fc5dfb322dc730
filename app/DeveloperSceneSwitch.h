#pragma once

#include <optional>
#include <string>

#include "app/SceneManager.h"

namespace engine::io {
class CommandLine;
}

// The developer switch `game --scene Lobby|InGame|Connect [--stage N] [--effect 0-4] [--stars S]`:
// once the first scene is up, the game switches to the named scene through SceneManager with
// the given loading screen (effect 0, none, by default). InGame plays stage N (101 by default)
// of the stage data file (the device copy, else the packaged one); --stars sets the last
// finished stage's stars, which choose the transition screen's variant.
class DeveloperSceneSwitch {
public:
    static constexpr int kDefaultStage = 101;

    struct Options {
        SceneManager::SceneName target = SceneManager::SceneName::Connect;
        SceneManager::SceneChangeEffect effect = SceneManager::SceneChangeEffect::None;
        int stage = kDefaultStage;
        int stars = 0;
    };

    static bool Wants(const engine::io::CommandLine& commandLine);
    // The options; nullopt with the reason in error for a bad scene name, effect, stage or stars.
    static std::optional<Options> Parse(const engine::io::CommandLine& commandLine, std::string& error);

    // Loads what the target needs (for InGame the stage data file and the stage) in the current
    // world. 0 when ready; with the reason in error, 1 when the stage data file cannot be read,
    // 2 when the stage is not in it.
    static int Prepare(const Options& options, std::string& error);
    // Starts the switch in the current world.
    static void Begin(const Options& options);
};
