#include "app/DeveloperSceneSwitch.h"

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"

bool DeveloperSceneSwitch::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("scene");
}

std::optional<DeveloperSceneSwitch::Options> DeveloperSceneSwitch::Parse(
    const engine::io::CommandLine& commandLine, std::string& error) {
    Options options;
    const std::string name = commandLine.Value("scene").value_or("");
    const std::optional<SceneManager::SceneName> target = SceneManager::SceneNameFromText(name);
    if (!target) {
        error = "--scene needs Lobby, InGame or Connect, not '" + name + "'";
        return std::nullopt;
    }
    options.target = *target;
    if (commandLine.Has("effect")) {
        const std::optional<int64_t> effect = commandLine.IntValue("effect");
        if (!effect || *effect < 0 ||
            *effect > static_cast<int>(SceneManager::SceneChangeEffect::LoadingWithSpine)) {
            error = "--effect needs a loading screen from 0 to 4, not '" +
                    commandLine.Value("effect").value_or("") + "'";
            return std::nullopt;
        }
        options.effect = static_cast<SceneManager::SceneChangeEffect>(*effect);
    }
    if (commandLine.Has("stage")) {
        const std::optional<int64_t> stage = commandLine.IntValue("stage");
        if (options.target != SceneManager::SceneName::InGame) {
            error = "--stage goes with --scene InGame";
            return std::nullopt;
        }
        if (!stage || *stage <= 0 || *stage > 999999) {
            error = "--stage needs a stage number, not '" + commandLine.Value("stage").value_or("") + "'";
            return std::nullopt;
        }
        options.stage = static_cast<int>(*stage);
    }
    if (commandLine.Has("stars")) {
        const std::optional<int64_t> stars = commandLine.IntValue("stars");
        if (!stars || *stars < 0 || *stars > 3) {
            error = "--stars needs 0 to 3, not '" + commandLine.Value("stars").value_or("") + "'";
            return std::nullopt;
        }
        options.stars = static_cast<int>(*stars);
    }
    return options;
}

int DeveloperSceneSwitch::Prepare(const Options& options, std::string& error) {
    LocalData::SetLastStageScoreData(LocalData::lastPlayFinishStageNum(), 0, options.stars);
    if (options.target != SceneManager::SceneName::InGame) return 0;
    StageDataManager* stages = StageDataManager::GetInstance();
    bool loaded = false;
    stages->LoadStageDataFromLocal([&](const StageArrData& bytes) { loaded = stages->LoadStageData(bytes); });
    if (!loaded) {
        error = "the stage data file cannot be read (missing, damaged, or another key)";
        return 1;
    }
    const int sequence = stages->GetStageIndexBySequenceNum(options.stage);
    if (sequence < 0) {
        error = "stage " + std::to_string(options.stage) + " is not in the stage data file";
        return 2;
    }
    StageManager* manager = StageManager::GetInstance();
    manager->SaveStageNum(options.stage, sequence);
    manager->AfterSendStartGame(true, {}, 0, 0);
    if (manager->GetPhaseCount() == 0) {
        error = "stage " + std::to_string(options.stage) + " has no playable record";
        return 2;
    }
    return 0;
}

void DeveloperSceneSwitch::Begin(const Options& options) {
    engine::Log::Info("developer switch to ", SceneManager::SceneNameText(options.target),
                      " with the effect ", SceneManager::EffectText(options.effect));
    SceneManager::GetInstance()->LoadScene(options.target, options.effect);
}
