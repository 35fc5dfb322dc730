#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/SceneManager.h"

namespace engine::io {
class CommandLine;
}

// The developer switch `game --scene Lobby|InGame|Connect [--stage N] [--effect 0-4] [--stars S]`
// (Lobby also takes [--layout F] [--stage-file F] [--finish N[-M]:S [--next]] [--login]):
// once the first scene is up, the game switches to the named scene through SceneManager with
// the given loading screen (effect 0, none, by default). InGame plays stage N (101 by default)
// of the stage data file (the device copy, else the packaged one); --stars sets the last
// finished stage's stars, which choose the transition screen's variant. With --login the lobby
// run first logs in to the configured server as `game --login` does, and the --finish stages are
// started and finished on the server (ToS_PLAY_GAME, ToS_FINISH_GAME), as the stage end reports
// them; without it they are recorded on the device only.
class DeveloperSceneSwitch {
public:
    static constexpr int kDefaultStage = 101;

    // --finish N[-M]:S: stages N to M finished with S stars, as the stage end records them.
    struct Finish {
        int from = 0;
        int to = 0;
        int stars = 0;
    };

    struct Options {
        SceneManager::SceneName target = SceneManager::SceneName::Connect;
        SceneManager::SceneChangeEffect effect = SceneManager::SceneChangeEffect::None;
        int stage = kDefaultStage;
        int stars = 0;
        // The lobby's options: a world-map layout file, a stage data file, the stages finished
        // before the lobby loads, and whether the player asked for the next stage (--next).
        std::string layout;
        std::string stageFile;
        std::optional<Finish> finish;
        bool next = false;
        // Log in (and play the finished stages on the server) before the lobby loads.
        bool login = false;
    };

    // "N[-M]:S"; nullopt with the reason in error.
    static std::optional<Finish> ParseFinish(std::string_view text, std::string& error);

    static bool Wants(const engine::io::CommandLine& commandLine);
    // The options; nullopt with the reason in error for a bad scene name, effect, stage or stars.
    static std::optional<Options> Parse(const engine::io::CommandLine& commandLine, std::string& error);

    // Loads what the target needs (for InGame the stage data file and the stage; for the lobby
    // with --login the login and the finished stages on the server) in the current world. 0 when
    // ready; with the reason in error, 1 when the stage data file cannot be read or the server
    // refuses, 2 when the stage is not in it (checked before anything is sent).
    static int Prepare(const Options& options, std::string& error);
    // Records the stages of a --finish run as the stage end records them (head stage, the
    // pending stage-clear event) and --next as the player's ask for the next stage.
    static void FinishStages(const Finish& finish, bool next);
    // Starts the switch in the current world; for the lobby first the layout and the finished
    // stages.
    static void Begin(const Options& options);
};
