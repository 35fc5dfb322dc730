#include "app/GameMain.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "app/ConnectScene.h"
#include "app/ContentTool.h"
#include "app/DeveloperSceneSwitch.h"
#include "app/GameOptions.h"
#include "app/HeadlessRun.h"
#include "app/LoginTool.h"
#include "app/PopupTool.h"
#include "app/SceneManager.h"
#include "app/StateTool.h"
#include "board/IngameScene.h"
#include "core/ObjPoolManager.h"
#include "core/Util.h"
#include "devtools/AutoPlayFlow.h"
#include "devtools/DebugManager.h"
#include "devtools/DeveloperRunGate.h"
#include "devtools/LayoutCheck.h"
#include "devtools/ReplayRun.h"
#include "devtools/ReporterCommend.h"
#include "devtools/StageRunner.h"
#include "devtools/StartupTapScript.h"
#include "devtools/TestScenes.h"
#include "devtools/TextCheck.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/TextMeasure.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/PressScript.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UiDump.h"
#include "net/ServerConnector.h"
#include "ui/TextMisses.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyStandInPopup.h"
#include "worldmap/MapPreviewScene.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

namespace {

constexpr int kDefaultHeadlessFrames = 150;
// Frames a developer switch may take when no --frames are given (one minute of game time).
constexpr int kSwitchFrameLimit = 3000;
// Frames the start-up may take to reach a stage or the lobby when no --frames are given (three
// minutes of game time).
constexpr int kStartupFrameLimit = 9000;

// The developer switch asked for on the command line, started once the first scene is up.
std::optional<DeveloperSceneSwitch::Options>& PendingSwitch() {
    static std::optional<DeveloperSceneSwitch::Options> pending;
    return pending;
}

// Starts the pending developer switch in the first frame of the first scene.
class DeveloperSwitchStarter : public engine::Component {
public:
    void Start() override {
        // The start-up flow, which starts the plug-ins in its step 4, does not run here.
        AppManager::GetInstance()->PluginsInit(
            [] { engine::Log::Info("plug-ins started at frame ", engine::Time::frameCount()); });
        if (std::optional<DeveloperSceneSwitch::Options> options =
                std::exchange(PendingSwitch(), std::nullopt))
            DeveloperSceneSwitch::Begin(*options);
    }
};

// Reports what the run does.
class StartupReporter : public engine::Component {
public:
    void Start() override {
        engine::Log::Info("scene '", gameObject()->scene()->name(), "' started at frame ",
                          engine::Time::frameCount());
        engine::Trace::Event("startup", {{"scene", gameObject()->scene()->name()}});
    }
    void OnApplicationQuit() override {
        engine::Log::Info("quit after ", engine::Time::frameCount(), " frames (", engine::Time::time(),
                          " s of game time)");
    }
};

// The three scenes. The view manager sets each scene's UI up before its first frame and shows
// the scene's view (UIManager::LoadInitView): the start-up view in the Connect scene, the lobby
// view in the lobby (a stand-in until the lobby is built); the lobby sets up its object pools.
void RegisterScenes(engine::World& world) {
    world.RegisterScene(SceneManager::EngineSceneName(SceneManager::SceneName::Connect), [](engine::Scene&) {
        // The app service object comes with the first scene and stays for the run.
        AppManager::GetInstance();
        engine::GameObject* root = engine::GameObject::Create("ConnectScene");
        root->AddComponent<StartupReporter>();
        // The start-up flow's view replaces the view layer's stand-in, unless a developer switch
        // leaves the start-up scene at once.
        if (PendingSwitch())
            root->AddComponent<DeveloperSwitchStarter>();
        else
            ConnectScene::RegisterTemplates();
        UIManager::GetInstance();
    });
    world.RegisterScene(SceneManager::EngineSceneName(SceneManager::SceneName::Lobby), [](engine::Scene&) {
        UIManager::GetInstance();
        // The views the lobby opens before they are built stand in as frames with a close button.
        LobbyStandInPopup::EnsureTemplates();
        // The lobby's own pools, released with the scene.
        ObjPoolManager::Create(nullptr)->InitLobbyPool();
    });
    IngameScene::RegisterScenes(world);
}

// A headless run's trip to the background: at which frame, and for how many device seconds.
struct PausePlan {
    int64_t atFrame = 0;
    int64_t awaySeconds = 0;
};

// One headless frame; at the plan's frame the app first goes to the background and comes back
// the plan's device seconds later (no frames run while it is away).
void StepHeadless(engine::World& world, const std::optional<PausePlan>& pause) {
    if (pause && world.frameCount() == pause->atFrame) {
        world.Pause(true);
        Util::AdvanceDeviceClock(pause->awaySeconds);
        world.Pause(false);
    }
    world.Step();
}

// The lobby's world map (when there is one) has played its return and rests on a node.
bool MapAtRest() {
    const WorldMapScroll* map = WorldMapScroll::instance();
    return !map || (map->initialized() && !map->lockSuccessEvent() && !map->isTweening() && !map->moving);
}

// A developer switch's run is over: the switch has ended and its loading screen has closed, a
// planned pause has come, the presses and touches are done and the map rests.
bool SwitchEnded(const engine::World& world, const std::optional<PausePlan>& pause,
                 const engine::ui::PressScript* presses, const engine::ui::TouchScript* touches) {
    const SceneManager* scenes = SceneManager::PeekInstance();
    const bool pauseDone = !pause || world.frameCount() > pause->atFrame;
    const bool pressesDone = !presses || presses->done();
    const bool touchesDone = !touches || touches->done();
    return !PendingSwitch() && scenes && scenes->IsIdle() && pauseDone && pressesDone && touchesDone &&
           MapAtRest();
}

// Steps a developer switch's run until it is over (SwitchEnded); false when that takes more than
// the frame limit. The frames are paced by a FramePacer while a request or download is on its way.
bool RunSwitch(engine::World& world, const std::optional<PausePlan>& pause,
               const engine::ui::PressScript* presses, const engine::ui::TouchScript* touches) {
    FramePacer pacer(world);
    for (int frame = 0; frame < kSwitchFrameLimit; ++frame) {
        StepHeadless(world, pause);
        pacer.AfterFrame();
        if (SwitchEnded(world, pause, presses, touches)) return true;
    }
    return false;
}

// The touches of --touches; none without it; `error` set when the list is malformed.
std::unique_ptr<engine::ui::TouchScript> ReadTouches(const engine::io::CommandLine& commandLine,
                                                     std::string& error) {
    if (!commandLine.Has("touches")) return nullptr;
    std::optional<std::vector<engine::ui::TouchScript::Step>> steps =
        engine::ui::TouchScript::Parse(commandLine.Value("touches").value_or(""), error);
    if (!steps) {
        error = "--touches: " + error;
        return nullptr;
    }
    return std::make_unique<engine::ui::TouchScript>(std::move(*steps));
}

// The presses of --press; none without it; `error` set when the list is malformed.
std::unique_ptr<engine::ui::PressScript> ReadPresses(const engine::io::CommandLine& commandLine,
                                                     std::string& error) {
    if (!commandLine.Has("press")) return nullptr;
    std::optional<std::vector<std::string>> entries =
        engine::ui::PressScript::Parse(commandLine.Value("press").value_or(""), error);
    if (!entries) return nullptr;
    return std::make_unique<engine::ui::PressScript>(std::move(*entries));
}

// The taps of --taps in the start-up; none without it; `error` set when the list is malformed.
std::unique_ptr<StartupTapScript> ReadStartupTaps(const engine::io::CommandLine& commandLine,
                                                  std::string& error) {
    if (!commandLine.Has("taps")) return nullptr;
    std::optional<std::vector<StageRunner::Cell>> cells =
        StartupTapScript::Parse(commandLine.Value("taps").value_or(""), error);
    if (!cells) return nullptr;
    return std::make_unique<StartupTapScript>(std::move(*cells));
}

// The start-up has left the start-up scene for a stage or the lobby, that switch has ended, the
// presses are done and, with --taps, the stage has been played and its report answered.
bool StartupEnded(const engine::ui::PressScript* presses, const StartupTapScript* taps) {
    const SceneManager* scenes = SceneManager::PeekInstance();
    const bool routed =
        scenes && scenes->IsIdle() && scenes->currentScene() != SceneManager::SceneName::Connect;
    const bool played = !taps || (taps->done() && engine::net::HttpClient::Global().PendingCount() == 0);
    return routed && (!presses || presses->done()) && played;
}

// Frames the title must have waited for the player, with nothing animating, before the layout
// check reads it.
constexpr int kTitleQuietFrames = 30;

// The start-up waits on its title for the player's start press, the presses are done, and for
// a while no view has animated.
bool TitleSettled(const engine::ui::PressScript* presses, int& quietFrames) {
    const ConnectScene* connect = ConnectScene::Current();
    const bool waiting =
        connect && connect->WaitsForStart() && (!presses || presses->done()) && !PopupTool::Busy();
    quietFrames = waiting ? quietFrames + 1 : 0;
    return quietFrames >= kTitleQuietFrames;
}

// Steps the start-up flow's run until it has left the start-up scene for a stage or the lobby
// (and that switch has ended, the presses are done and, with --taps, the stage has been played
// and its report answered), or, with untilTitle, until the title has settled waiting for the
// start press; false when that takes more than the limit. The frames are paced by a FramePacer
// while a request or download is on its way.
bool RunStartup(engine::World& world, const std::optional<PausePlan>& pause,
                const engine::ui::PressScript* presses, const StartupTapScript* taps, int frameLimit,
                bool untilRouted, bool untilTitle = false) {
    FramePacer pacer(world);
    int quietFrames = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        StepHeadless(world, pause);
        pacer.AfterFrame();
        if (untilRouted && StartupEnded(presses, taps)) return true;
        if (untilRouted && untilTitle && TitleSettled(presses, quietFrames)) return true;
    }
    return !untilRouted;
}

// A positive window scale from --window-scale, the default without it; empty when malformed.
std::optional<float> WindowScale(const engine::io::CommandLine& commandLine) {
    if (!commandLine.Has("window-scale")) return engine::render::kDefaultWindowScale;
    const auto text = commandLine.Value("window-scale");
    return text ? engine::render::ParseWindowScale(*text) : std::nullopt;
}

// The plan of --pause-at F --resume-after S; none without them; `error` set when they are
// malformed or only one is given.
std::optional<PausePlan> ReadPausePlan(const engine::io::CommandLine& commandLine, std::string& error) {
    const bool at = commandLine.Has("pause-at");
    const bool after = commandLine.Has("resume-after");
    if (!at && !after) return std::nullopt;
    const std::optional<int64_t> frame = commandLine.IntValue("pause-at");
    const std::optional<int64_t> seconds = commandLine.IntValue("resume-after");
    if (!at || !after) {
        error = "--pause-at and --resume-after go together";
    } else if (!frame || *frame < 0 || *frame > std::numeric_limits<int>::max()) {
        error = "--pause-at needs a frame number of 0 or more";
    } else if (!seconds || *seconds < 0) {
        error = "--resume-after needs whole seconds, 0 or more";
    }
    if (!error.empty()) return std::nullopt;
    return PausePlan{*frame, *seconds};
}

// The run's picture without a window: the render list drawn off-screen at the window's size.
bool WriteOffscreenShot(engine::World& world, const std::filesystem::path& file, float scale) {
    return engine::render::OffscreenTarget::WriteWorldPicture(world, file, scale,
                                                              engine::io::Folders::PackagedPath() / "art");
}

// Sprites take their picture's size from the art the window draws, with or without a window, and
// --dump-ui says which have art (the stage runner's, the replay viewer's and the popup tool's views
// too). After the folder overrides.
void UseArtFolder() {
    engine::ui::SpriteAtlas::SetArtFolder(engine::io::Folders::PackagedPath() / "art");
}

}  // namespace

int GameEntry(int argc, const char* const* argv) {
    const engine::io::CommandLine commandLine(argc, argv);
    // The text check reads the texts this run missed.
    TextMisses::Clear();
    // Text is laid out in the letters the window draws it in, with or without a window.
    const engine::render::WindowTextLayout textLayout;
    if (const auto problem = GameOptions::Check(commandLine)) {
        std::cerr << "game: " << *problem << "\n";
        GameOptions::PrintUsage();
        return 2;
    }
    // Name tags on the boxes of names without art, in the window and in every picture of the run.
    engine::render::SdlCanvas::SetDefaultShowNames(commandLine.Has("show-names"));
    // Every run lays out for the screen it is given; the screen before it comes back at the end.
    struct ScreenRestore {
        int width = engine::Screen::width();
        int height = engine::Screen::height();
        ~ScreenRestore() { engine::Screen::SetSize(width, height); }
    } screenRestore;
    if (commandLine.Has("screen")) {
        const std::optional<std::pair<int, int>> screen =
            GameOptions::ParseScreen(commandLine.Value("screen").value_or(""));
        if (!screen) {
            std::cerr << "game: --screen needs WxH, whole pixels from 64 to 8192 (720x1280)\n";
            GameOptions::PrintUsage();
            return 2;
        }
        engine::Screen::SetSize(screen->first, screen->second);
    }
    // The single-stage runner plays one stage instead of the game.
    if (StageRunner::Wants(commandLine)) {
        if (!engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global())) return 2;
        UseArtFolder();
        if (const int refused = DeveloperRunGate::Open(commandLine, std::cerr); refused != 0) return refused;
        const int code = StageRunner::Run(commandLine, std::cout, std::cerr);
        // The switches --debug gave last for this run only.
        if (commandLine.Has("debug")) DebugManager::Reset();
        return code;
    }
    // The replay viewer shows a replay file instead of the game.
    if (ReplayRun::Wants(commandLine)) {
        if (!engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global())) return 2;
        UseArtFolder();
        if (const int refused = DeveloperRunGate::Open(commandLine, std::cerr); refused != 0) return refused;
        const int code = ReplayRun::Run(commandLine, std::cout, std::cerr);
        if (commandLine.Has("debug")) DebugManager::Reset();
        return code;
    }
    const int code = RunGame(argc, argv);
    if (commandLine.Has("debug")) DebugManager::Reset();
    return code;
}

int RunGame(int argc, const char* const* argv) {
    const engine::io::CommandLine commandLine(argc, argv);
    const engine::render::WindowTextLayout textLayout;
    if (commandLine.Has("help")) {
        GameOptions::PrintUsage();
        return 0;
    }
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!engine::io::ApplyStandardOverrides(commandLine, settings)) {
        GameOptions::PrintUsage();
        return 2;
    }
    // A clocked run: the device clock follows game time from the given start, and the frames wait
    // for every reply (FramePacer).
    std::optional<int64_t> clockStart;
    if (commandLine.Has("clock")) {
        clockStart = commandLine.IntValue("clock");
        if (!clockStart || *clockStart <= 0) {
            std::cerr << "game: --clock needs a start time in whole Unix seconds above 0\n";
            GameOptions::PrintUsage();
            return 2;
        }
    }
    struct ClockRestore {
        bool clocked = false;
        ~ClockRestore() {
            if (!clocked) return;
            FramePacer::SetClocked(false);
            Util::SetDeviceClockForTests(nullptr);
        }
    } clockRestore{clockStart.has_value()};
    if (clockStart) {
        FramePacer::SetClocked(true);
        Util::SetDeviceClockForTests([start = *clockStart] {
            const engine::World* world = engine::World::CurrentOrNull();
            return start + (world ? world->timeMicros() / 1000000 : 0);
        });
    }
    if (const int refused = DeveloperRunGate::Open(commandLine, std::cerr); refused != 0) return refused;
    if (const int refused = ReporterCommend::ReadCommandLine(commandLine, std::cerr); refused != 0)
        return refused;
    UseArtFolder();
    // The popup tool and the state tool run instead of the game.
    if (PopupTool::Wants(commandLine)) return PopupTool::Run(commandLine, std::cout, std::cerr);
    if (StateTool::Wants(commandLine)) return StateTool::Run(commandLine, std::cout, std::cerr);
    if (ContentTool::Wants(commandLine)) return ContentTool::Run(commandLine, std::cout, std::cerr);
    if (LoginTool::Wants(commandLine)) return LoginTool::Run(commandLine, std::cout, std::cerr);

    // A developer test scene opens instead of the start-up.
    const std::string testScene = TestScenes::Requested(commandLine);
    if (testScene == MapPreviewScene::kSceneName) {
        std::string error;
        const std::optional<MapPreviewScene::Options> preview = MapPreviewScene::Parse(commandLine, error);
        if (!preview) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            GameOptions::PrintUsage();
            return 2;
        }
        MapPreviewScene::Configure(*preview);
    }
    std::optional<DeveloperSceneSwitch::Options> devSwitch;
    if (DeveloperSceneSwitch::Wants(commandLine) && testScene.empty()) {
        std::string error;
        devSwitch = DeveloperSceneSwitch::Parse(commandLine, error);
        if (!devSwitch) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            GameOptions::PrintUsage();
            return 2;
        }
    }

    engine::Log::Info("settings: ", settings.DescribeForLog());
    engine::Log::Info("folders: packaged ", engine::io::Folders::PackagedPath().string(), ", persistent ",
                      engine::io::Folders::PersistentPath().string(), ", cache ",
                      engine::io::Folders::CachePath().string());
    // A run killed in the middle of a write leaves its temporary beside the file; nothing reads it.
    engine::io::RemoveLeftoverTemporaries(engine::io::Folders::PersistentPath());
    if (engine::io::Folders::CachePath().parent_path() != engine::io::Folders::PersistentPath())
        engine::io::RemoveLeftoverTemporaries(engine::io::Folders::CachePath());

    const std::optional<float> windowScale = WindowScale(commandLine);
    const std::string screenshot = commandLine.Value("screenshot").value_or("");
    if (!windowScale || (commandLine.Has("screenshot") && screenshot.empty())) {
        engine::Log::Error(!windowScale ? "--window-scale needs a number above 0 and at most 4"
                                        : "--screenshot needs a file name");
        GameOptions::PrintUsage();
        return 2;
    }
    bool headless = commandLine.Has("window") ? false : settings.GetBool("headless", false);
    std::string pauseError;
    const std::optional<PausePlan> pause = ReadPausePlan(commandLine, pauseError);
    if (!pauseError.empty()) {
        engine::Log::Error(pauseError);
        GameOptions::PrintUsage();
        return 2;
    }

    // The auto-play bot on the game's own road.
    std::unique_ptr<AutoPlayFlow> autoPlay;
    if (AutoPlayFlow::Wants(commandLine)) {
        const std::optional<int> stages = AutoPlayFlow::ParseStages(commandLine, std::cerr);
        if (!stages) {
            GameOptions::PrintUsage();
            return 2;
        }
        autoPlay = std::make_unique<AutoPlayFlow>(*stages, static_cast<uint64_t>(settings.GetInt("seed", 0)),
                                                  std::cout);
    } else if (commandLine.Has("autoplay-stages") || commandLine.Has("autoplay-tries")) {
        engine::Log::Error("--autoplay-stages and --autoplay-tries go with --autoplay");
        GameOptions::PrintUsage();
        return 2;
    }

    std::string pressError;
    std::unique_ptr<engine::ui::PressScript> presses = ReadPresses(commandLine, pressError);
    std::unique_ptr<engine::ui::TouchScript> touches = ReadTouches(commandLine, pressError);
    if (touches && !devSwitch) pressError = "--touches goes with --scene";
    std::unique_ptr<StartupTapScript> taps = ReadStartupTaps(commandLine, pressError);
    if (taps && devSwitch) pressError = "--taps goes with the start-up or --test-stage, not --scene";
    if (!pressError.empty()) {
        engine::Log::Error(pressError);
        GameOptions::PrintUsage();
        return 2;
    }

    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) return 2;

    engine::WorldOptions options;
    options.fixedStep = true;
    options.seed = static_cast<uint64_t>(settings.GetInt("seed", 0));
    engine::World world(options);
    world.SetTargetFrameRate(static_cast<int>(settings.GetInt("targetFrameRate", 50)));
    world.SetVSyncCount(static_cast<int>(settings.GetInt("vSyncCount", 0)));

    // The window opens before the first scene is built, so the UI lays out for its screen.
    engine::render::SdlWindow window;
    if (!headless) {
        engine::render::SdlWindow::Options windowOptions;
        windowOptions.scale = *windowScale;
        windowOptions.vsync = world.vSyncCount() > 0;
        // Unpaced, game time runs ahead of the clock, but a request's time-out still means seconds.
        windowOptions.paced = !commandLine.Has("unpaced");
        // A clocked run waits for its replies instead (below), so what a frame sees depends on game
        // time, not on how quickly the machine and the server answer.
        if (!clockStart)
            windowOptions.paceWhile = [] { return engine::net::HttpClient::Global().PendingCount() > 0; };
        windowOptions.artFolder = engine::io::Folders::PackagedPath() / "art";
        if (window.Open(windowOptions)) {
            if (!engine::audio::AudioSystem::UseSdl()) engine::Log::Info("no sound device; playing silently");
        } else {
            engine::Log::Warning("cannot open the game window: ", window.error(),
                                 "; running headless instead (pass --headless to ask for it)");
            headless = true;
        }
    }

    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    http.SetCaFile(settings.GetString("caFile"));
    // Touches first: a press queued for this frame goes to what the last frame showed, before a
    // reply taken in this frame opens a view over it.
    engine::ui::Input::Instance();
    world.AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
    if (clockStart && !headless) {
        // A clocked run in the window: as headless (FramePacer), a frame with a request or a
        // download on its way waits until every reply is in.
        world.AddFrameHook(engine::FramePhase::EndOfFrame, [&http] {
            if (http.PendingCount() > 0 && !http.AwaitCompletion(FramePacer::kClockedWait))
                engine::Log::Warning("clocked run: a request had no reply within ",
                                     FramePacer::kClockedWait.count(), " s");
        });
    }
    AppManager::WritePreferencesAtFrameEnds(world);

    if (devSwitch) {
        std::string error;
        if (const int code = DeveloperSceneSwitch::Prepare(*devSwitch, error); code != 0) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            engine::Trace::Close();
            return code;
        }
    }
    PendingSwitch() = devSwitch;
    if (presses) {
        engine::ui::PressScript::Clicker clicker;
        std::function<void()> backKey;
        if (!headless) {
            clicker = [&window](engine::Vector2 point) { window.PostClick(point); };
            backKey = [&window] { window.PostEscape(); };
        }
        presses->Install(world, std::move(clicker), std::move(backKey));
        // Nothing is pressed while a scene switch runs (or is still to start).
        presses->SetReadyCheck([] {
            const SceneManager* scenes = SceneManager::PeekInstance();
            return !PendingSwitch() && (!scenes || scenes->IsIdle());
        });
    }
    if (taps) {
        StartupTapScript::Clicker clicker;
        if (!headless) clicker = [&window](engine::Vector2 point) { window.PostClick(point); };
        taps->Install(world, std::move(clicker));
        // The stage the flow enters plays on the run's seed, so the taps meet the same board.
        IngameScene::scriptedPlaySeed = options.seed;
    }
    if (touches) {
        // In the window the touches are its own mouse and key events.
        engine::ui::TouchScript::Pointer pointer;
        if (!headless)
            pointer = [&window](engine::ui::TouchScript::PointerEvent kind, engine::Vector2 point) {
                using Kind = engine::ui::TouchScript::PointerEvent;
                if (kind == Kind::Back)
                    window.PostEscape();
                else
                    window.PostMouse(kind == Kind::Press  ? engine::render::SdlWindow::MouseEvent::Press
                                     : kind == Kind::Move ? engine::render::SdlWindow::MouseEvent::Move
                                                          : engine::render::SdlWindow::MouseEvent::Release,
                                     point);
            };
        touches->Install(world, std::move(pointer));
        // Touches start once the switch has ended and the map (when there is one) is set up.
        touches->SetReadyCheck([] {
            const SceneManager* scenes = SceneManager::PeekInstance();
            const WorldMapScroll* map = WorldMapScroll::instance();
            return !PendingSwitch() && (!scenes || scenes->IsIdle()) && (!map || map->initialized());
        });
        // An idle step waits for the server's answers.
        touches->SetIdleCheck([] {
            if (engine::net::HttpClient::Global().PendingCount() > 0) return false;
            const ServerConnector* connector = ServerConnector::PeekInstance();
            return !connector || (connector->queueCount() == 0 && connector->currentRequest() == nullptr);
        });
    }
    // The world-map layout comes through the resource loader (read once, when first asked for).
    AppManager::worldMapSettingSource = [] { return WorldMapSetting::LoadGlobal(); };
    RegisterScenes(world);
    if (!testScene.empty()) TestScenes::Register(world);
    if (autoPlay) {
        // In the window the bot is a player at it: its taps and presses are the window's clicks.
        AutoPlayControl::Mouse mouse;
        if (!headless) {
            using Event = engine::render::SdlWindow::MouseEvent;
            mouse.click = [&window](engine::Vector2 point) { window.PostClick(point); };
            mouse.press = [&window](engine::Vector2 point) { window.PostMouse(Event::Press, point); };
            mouse.release = [&window](engine::Vector2 point) { window.PostMouse(Event::Release, point); };
            mouse.back = [&window] { window.PostEscape(); };
        }
        autoPlay->Install(world, std::move(mouse));
    }
    world.LoadScene(testScene.empty() ? SceneManager::EngineSceneName(SceneManager::SceneName::Connect)
                                      : testScene);

    // A window run goes on until the window closes, unless frames (or a screenshot) are asked for.
    bool screenshotOk = true;
    bool switchOk = true;
    const bool framesGiven = settings.Has("frames") || !screenshot.empty();
    const int frames = static_cast<int>(settings.GetInt("frames", kDefaultHeadlessFrames));
    // The auto-play bot plays until it has ended the stages asked for, in the window (until it
    // closes) as headless: a run in which it makes no progress for --frames frames (3000) stops
    // with the view on top, and one in which it runs out of lives with the stage it could not play.
    const int autoPlayBound = static_cast<int>(settings.GetInt("frames", StageRunner::kDefaultFrameBound));
    const auto runAutoPlay = [&](const std::function<bool()>& step) {
        while (!autoPlay->done() && step()) {
            if (world.frameCount() - autoPlay->lastProgress() <= autoPlayBound) continue;
            const UIManager* views = UIManager::PeekInstance();
            std::fprintf(stderr, "game: the auto-play made no progress for %d frames (top view %d)\n",
                         autoPlayBound, views ? static_cast<int>(views->GetTopViewType()) : -1);
            switchOk = false;
            break;
        }
        // Out of lives the run cannot finish its stages: it ends as one that could not.
        if (const std::optional<int> stage = autoPlay->outOfLives()) {
            std::fprintf(stderr, "game: the auto-play ran out of lives on stage %d (%d of %d ends played)\n",
                         *stage, autoPlay->finishes(), autoPlay->stages());
            switchOk = false;
        }
        autoPlay->PrintSummary();
    };
    if (!headless && autoPlay) {
        engine::Log::Info("auto-play on the game's road in the window, seed ", options.seed);
        runAutoPlay([&] {
            if (!window.StepFrame(world)) return false;
            window.EndFrame(world);
            return true;
        });
        if (!screenshot.empty()) {
            window.Draw(world);
            screenshotOk = window.SaveScreenshot(screenshot);
        }
    } else if (!headless && !screenshot.empty() && !settings.Has("frames") &&
               (devSwitch || presses || taps)) {
        // The picture of where the headless run would end (the switch over and the scripts done,
        // or the start-up routed to a stage or the lobby), once nothing animates or waits for a
        // reply.
        const int limit = devSwitch ? kSwitchFrameLimit : kStartupFrameLimit;
        bool ended = false;
        for (int frame = 0; frame < limit && !ended && window.StepFrame(world); ++frame) {
            ended = (devSwitch ? SwitchEnded(world, std::nullopt, presses.get(), touches.get())
                               : StartupEnded(presses.get(), taps.get())) &&
                    !PopupTool::Busy();
            if (!ended) window.EndFrame(world);
        }
        if (!window.drawn()) window.Draw(world);
        screenshotOk = window.SaveScreenshot(screenshot);
        if (!ended) {
            std::fprintf(stderr, "game: the run did not reach its end within %d frames in the window\n",
                         limit);
            switchOk = false;
        }
    } else if (!headless) {
        engine::Log::Info("running in the window",
                          framesGiven ? " for " + std::to_string(frames) + " frames" : "", ", seed ",
                          options.seed);
        window.Run(world, framesGiven ? frames : -1, screenshot);
        screenshotOk = screenshot.empty() || window.screenshotWritten();
    } else if (devSwitch && !framesGiven && !autoPlay) {
        engine::Log::Info("running headless until the switch has ended, seed ", options.seed);
        if (!RunSwitch(world, pause, presses.get(), touches.get())) {
            const SceneManager* scenes = SceneManager::PeekInstance();
            std::fprintf(stderr, "game: the switch to %s did not end within %d frames (step %d)\n",
                         std::string(SceneManager::SceneNameText(devSwitch->target)).c_str(),
                         kSwitchFrameLimit, scenes ? static_cast<int>(scenes->GetLoadingStep()) : 0);
            switchOk = false;
        }
    } else if (autoPlay) {
        engine::Log::Info("auto-play on the game's road headless, seed ", options.seed);
        FramePacer pacer(world);
        runAutoPlay([&] {
            StepHeadless(world, pause);
            pacer.AfterFrame();
            return true;
        });
    } else if (!testScene.empty()) {
        engine::Log::Info("running the test scene ", testScene, " headless for ", frames, " frames, seed ",
                          options.seed);
        RunStartup(world, pause, presses.get(), nullptr, frames, false);
        if (!screenshot.empty()) screenshotOk = WriteOffscreenShot(world, screenshot, *windowScale);
    } else {
        const bool untilRouted = !framesGiven;
        if (untilRouted)
            engine::Log::Info("running headless until the start-up reaches a stage or the lobby, seed ",
                              options.seed);
        else
            engine::Log::Info("running ", frames, " frames headless, seed ", options.seed);
        // The layout check reads the title once it waits for the player (or the screen the road
        // reaches first).
        if (!RunStartup(world, pause, presses.get(), taps.get(), untilRouted ? kStartupFrameLimit : frames,
                        untilRouted, commandLine.Has("layout-check") || commandLine.Has("text-check"))) {
            const ConnectScene* connect = ConnectScene::Current();
            std::fprintf(stderr,
                         "game: the start-up did not reach a stage or the lobby within %d frames (step %d)\n",
                         kStartupFrameLimit, connect ? static_cast<int>(connect->GetCurrConnectStep()) : 0);
            switchOk = false;
        }
        if (!screenshot.empty()) screenshotOk = WriteOffscreenShot(world, screenshot, *windowScale);
    }
    bool pressesOk = true;
    if (presses && !presses->done()) {
        std::fprintf(stderr, "game: --press: '%s' was never visible and touchable (%zu of %zu pressed)\n",
                     presses->waitingFor().c_str(), presses->pressed(), presses->entries().size());
        pressesOk = false;
    }
    if (taps && !taps->done()) {
        std::fprintf(stderr, "game: --taps: %zu of %zu played; the stage was not reached or did not settle\n",
                     taps->played(), taps->count());
        pressesOk = false;
    }
    if (commandLine.Has("dump-ui")) engine::ui::DumpUi(std::cout, world);
    const bool layoutOk = !commandLine.Has("layout-check") || LayoutCheck::Report(std::cout, world);
    const bool textOk = !commandLine.Has("text-check") || TextCheck::Report(std::cout, world);
    if (commandLine.Has("dump-pools")) std::cout << ObjPoolManager::DumpPools().dump() << "\n";
    world.Quit();

    if (!engine::io::PreferenceStore::Save()) engine::Log::Warning("preferences were not saved");
    engine::Trace::Event("exit", {{"frames", world.frameCount()}});
    engine::Trace::Close();
    PendingSwitch().reset();
    IngameScene::scriptedPlaySeed.reset();
    presses.reset();
    taps.reset();
    return screenshotOk && switchOk && pressesOk && layoutOk && textOk ? 0 : 1;
}
