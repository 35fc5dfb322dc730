#include "app/DeveloperSceneSwitch.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/HeadlessRun.h"
#include "board/StageManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "events/EventStageData.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/StartPopup.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapSetting.h"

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
    const bool lobby = options.target == SceneManager::SceneName::Lobby;
    for (const char* flag : {"layout", "finish", "next", "login"})
        if (commandLine.Has(flag) && !lobby) {
            error = std::string("--") + flag + " goes with --scene Lobby";
            return std::nullopt;
        }
    if (commandLine.Has("stage-file") && options.target == SceneManager::SceneName::Connect) {
        error = "--stage-file goes with --scene Lobby or InGame";
        return std::nullopt;
    }
    options.layout = commandLine.Value("layout").value_or("");
    options.stageFile = commandLine.Value("stage-file").value_or("");
    if (commandLine.Has("finish")) {
        options.finish = ParseFinish(commandLine.Value("finish").value_or(""), error);
        if (!options.finish) return std::nullopt;
    }
    options.next = commandLine.Has("next");
    options.login = commandLine.Has("login");
    if (options.next && !options.finish) {
        error = "--next goes with --finish";
        return std::nullopt;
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

std::optional<DeveloperSceneSwitch::Finish> DeveloperSceneSwitch::ParseFinish(std::string_view text,
                                                                              std::string& error) {
    const auto number = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        return value;
    };
    const size_t colon = text.find(':');
    const std::string_view range = text.substr(0, colon);
    const size_t dash = range.find('-');
    const std::optional<int> from = number(range.substr(0, dash));
    const std::optional<int> to = dash == std::string_view::npos ? from : number(range.substr(dash + 1));
    const std::optional<int> stars =
        colon == std::string_view::npos ? std::nullopt : number(text.substr(colon + 1));
    if (!from || !to || !stars || *from <= 0 || *to < *from) {
        error = "--finish needs N[-M]:S (stage numbers N <= M, stars S), not '" + std::string(text) + "'";
        return std::nullopt;
    }
    const int starCount = stars.value_or(0);
    if (starCount < 0 || starCount > 3) {
        error = "--finish needs stars from 0 to 3, not " + std::to_string(starCount);
        return std::nullopt;
    }
    return Finish{from.value_or(0), to.value_or(0), starCount};
}

namespace {

// The stage data file: --stage-file, else the device copy, else the packaged one.
bool LoadStages(const std::string& stageFile, std::string& error) {
    StageDataManager* stages = StageDataManager::GetInstance();
    bool loaded = false;
    if (!stageFile.empty()) {
        const std::optional<std::string> bytes = engine::io::ReadFile(stageFile);
        loaded = bytes && stages->LoadStageData(StageArrData(*bytes));
    } else {
        stages->LoadStageDataFromLocal(
            [&](const StageArrData& bytes) { loaded = stages->LoadStageData(bytes); });
    }
    if (!loaded)
        error = (stageFile.empty() ? std::string("the stage data file") : "--stage-file " + stageFile) +
                " cannot be read (missing, damaged, or another key)";
    return loaded;
}

// Frames a login or one request of the lobby's --login may take (one minute of game time).
constexpr int kRequestFrames = 3000;

// Sends one request and steps the world (paced) until its reply; the reply's name, or "" when
// none came within the frames.
std::string Await(const std::function<void(NetworkConnector::Callback)>& send) {
    auto reply = std::make_shared<std::string>();
    send([reply](const std::string& name, const std::string&) { *reply = name; });
    HeadlessRun::StepPaced(engine::World::Current(), kRequestFrames, [reply] { return !reply->empty(); });
    return *reply;
}

// The login as `game --login` runs it, in the current world.
bool LogIn(std::string& error) {
    // The app service object (which sets the client state up) comes first, so the login's state
    // stays for the scenes.
    AppManager::GetInstance();
    NetworkConnector::LoadServerSettings();
    GuestLogin steps;
    // The content address comes with the connect reply, as the start-up takes it (the decoration
    // download fetches its lists and bundles there).
    steps.onConnect = [](const std::string& json) {
        ToC_CONNECT reply;
        if (ParseReply(json, reply) && !reply.cdn_res_url.empty())
            AppManager::GetInstance()->SetAssetBundleUrl(reply.cdn_res_url);
    };
    HeadlessRun::WatchLogin(steps);
    steps.Start();
    HeadlessRun::StepPaced(engine::World::Current(), kRequestFrames,
                           [&steps] { return steps.complete() || steps.failure().has_value(); });
    HeadlessRun::UnwatchLogin();
    if (steps.complete()) return true;
    error = "--login: " + steps.failure().value_or("the login did not finish");
    return false;
}

// Starts and finishes the stages on the server as the stage popup and the stage end do (the
// finish records the result on the device too).
bool FinishStagesOnServer(const DeveloperSceneSwitch::Finish& finish, std::string& error) {
    StageDataManager* stages = StageDataManager::GetInstance();
    NetworkConnector* connector = NetworkConnector::GetInstance();
    for (int n = finish.from; n <= finish.to; ++n) {
        const StageData* stage = stages->GetStageDataByStageNum(n);
        if (!stage) continue;  // the chapter gaps (116 ... 200)
        const std::vector<std::string> noItems;
        const std::string started = Await([&](NetworkConnector::Callback done) {
            // The stage popup's mode: "N" for a stage of the map, "E" for an event stage.
            connector->PlayGame(StartPopup::PlayMode(n, false), stage, &noItems, std::move(done));
        });
        if (started != ToC_PLAY_GAME::kName) {
            error = "--finish: the server did not start stage " + std::to_string(n) + " (" +
                    (started.empty() ? "no reply" : started) + ")";
            return false;
        }
        const std::string finished = Await([&](NetworkConnector::Callback done) {
            connector->SendFinishGame("", n, 1000 * finish.stars, finish.stars, {}, std::move(done));
        });
        if (finished != ToC_FINISH_GAME::kName) {
            error = "--finish: the server did not take the end of stage " + std::to_string(n) + " (" +
                    (finished.empty() ? "no reply" : finished) + ")";
            return false;
        }
        engine::Trace::Event("stage.finish",
                             {{"stage", n},
                              {"stars", finish.stars},
                              {"head", LocalData::playerData ? LocalData::playerData->headStage() : 0},
                              {"event", LocalData::successStageEvent},
                              {"server", true}});
    }
    return true;
}

}  // namespace

namespace {

std::string PeriodText(int64_t seconds) {
    const UtcDateTime t = UtcDateTime::FromUnixSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Off the server an event stage needs a run: without one, the stage file's first five event
// stages make a run of a week from now (the sample configuration's reward lines are the
// server's business).
void EnsureLocalEventRun() {
    EventStageData* run = LocalData::eventStageData.get();
    if (!run || !run->eventStageNumList.empty()) return;
    P_EventInfo info;
    info.event_code = "EVENT_STAGE";
    std::map<std::string, std::string> addInfo;
    int slot = 0;
    StageDataManager* stages = StageDataManager::GetInstance();
    for (int index = 0; index < stages->GetStageCount() && slot < run->maxEventStageNum; ++index)
        if (const StageData* stage = stages->GetStageData(index);
            stage && stage->stageNum > StageDataManager::cLastNormalStageNum)
            addInfo["STAGE" + std::to_string(++slot)] = std::to_string(stage->stageNum);
    const int64_t now = Util::GetCurrentUTCTime();
    addInfo["PREIOD"] = PeriodText(now - 60) + "~" + PeriodText(now + 7 * 86400);
    info.add_info = addInfo;
    run->LoadData(info);
    engine::Trace::Event("event.run", {{"local", true}, {"stages", run->eventStageNumList}});
}

}  // namespace

void DeveloperSceneSwitch::FinishStages(const Finish& finish, bool next) {
    StageDataManager* stages = StageDataManager::GetInstance();
    StageProcessData* progress = LocalData::stageProcessData.get();
    if (!progress || !LocalData::playerData) return;
    for (int n = finish.from; n <= finish.to; ++n) {
        if (!stages->GetStageDataByStageNum(n)) continue;  // the chapter gaps (116 ... 200)
        if (n > StageDataManager::cLastNormalStageNum) {
            // An event stage's end goes to the run as the stage end reports it.
            EnsureLocalEventRun();
            // Event stages are played from the event lobby, so its how-to notice has been seen.
            if (LocalData::eventStageData) LocalData::eventStageData->firstDownEvent = false;
            LocalData::SetLastStageScoreData(n, 1000 * finish.stars, finish.stars);
            if (LocalData::eventStageData) LocalData::eventStageData->RecordStageProcess(finish.stars > 0);
            engine::Trace::Event(
                "stage.finish",
                {{"stage", n},
                 {"stars", finish.stars},
                 {"index", LocalData::eventStageData ? LocalData::eventStageData->currentStageIndex() : 0},
                 {"event", LocalData::successStageEvent}});
            continue;
        }
        LocalData::SetLastStageScoreData(n, 1000 * finish.stars, finish.stars);
        progress->RecordStageProcess(finish.stars > 0, true);
        LocalData::playerData->headStage(progress->GetHeadStageNum());
        engine::Trace::Event("stage.finish", {{"stage", n},
                                              {"stars", finish.stars},
                                              {"head", LocalData::playerData->headStage()},
                                              {"event", LocalData::successStageEvent}});
    }
    LocalData::clickedNextStage = next;
}

int DeveloperSceneSwitch::Prepare(const Options& options, std::string& error) {
    LocalData::SetLastStageScoreData(LocalData::lastPlayFinishStageNum(), 0, options.stars);
    if (options.target == SceneManager::SceneName::Lobby) {
        if (!LoadStages(options.stageFile, error)) return 1;
        // No start-up runs: the asset tables are the packaged sample's, so the map makes its
        // backgrounds, fronts and markers by name.
        if (ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance(); !loader->tablesBuilt())
            ResourceLoaderManager::LoadPackagedSetting();
        if (options.finish) {
            StageDataManager* stages = StageDataManager::GetInstance();
            // Both ends must be stages; numbers between chapters (116 ... 200) are passed over.
            if ((options.finish->from > StageDataManager::cLastNormalStageNum) !=
                (options.finish->to > StageDataManager::cLastNormalStageNum)) {
                error = "--finish: a range is chapter stages or event stages, not both";
                return 2;
            }
            for (int n : {options.finish->from, options.finish->to}) {
                if (!stages->GetStageDataByStageNum(n)) {
                    error = "--finish: stage " + std::to_string(n) + " is not in the stage data file";
                    return 2;
                }
            }
        }
        if (!options.login) return 0;
        if (!LogIn(error)) return 1;
        if (options.finish && !FinishStagesOnServer(*options.finish, error)) return 1;
        // Event stages are played from the event lobby, so its how-to notice has been seen.
        if (options.finish && options.finish->from > StageDataManager::cLastNormalStageNum &&
            LocalData::eventStageData)
            LocalData::eventStageData->firstDownEvent = false;
        return 0;
    }
    if (options.target != SceneManager::SceneName::InGame) return 0;
    StageDataManager* stages = StageDataManager::GetInstance();
    if (!LoadStages(options.stageFile, error)) return 1;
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
    // The start-up's first scene makes the screen size in UI units; a switch that skips it makes
    // it here, so the views that lay out by it (the decoration scene, the lobby) find the screen.
    if (Util::GetLocalScreenSize().y <= 0.0f)
        Util::MakeScreenSize(static_cast<float>(UIManager::GetInstance()->GetFullHeight()),
                             {1.0f, 1.0f, 1.0f});
    if (options.target == SceneManager::SceneName::Lobby) {
        if (!options.layout.empty()) {
            const std::string file = options.layout;
            AppManager::worldMapSettingSource = [file] { return WorldMapSetting::LoadFile(file); };
        }
        // Logged in, the server has played them already (Prepare).
        if (options.finish && !options.login) FinishStages(*options.finish, options.next);
        if (options.finish && options.login) LocalData::clickedNextStage = options.next;
    }
    engine::Log::Info("developer switch to ", SceneManager::SceneNameText(options.target),
                      " with the effect ", SceneManager::EffectText(options.effect));
    SceneManager::GetInstance()->LoadScene(options.target, options.effect);
}
