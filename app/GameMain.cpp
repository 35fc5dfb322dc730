#include "app/GameMain.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/LoginTool.h"
#include "app/StateTool.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDump.h"
#include "ui/UIManager.h"

namespace {

constexpr int kDefaultHeadlessFrames = 150;
constexpr const char* kFirstScene = "Connect";

// Stands in for the start-up scene until the start-up flow exists: reports what the run does.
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

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kFirstScene, [](engine::Scene&) {
        engine::GameObject::Create("ConnectScene")->AddComponent<StartupReporter>();
        // The view manager sets the scene's UI up before its first frame and shows the
        // start-up view (UIManager::LoadInitView).
        UIManager::GetInstance();
    });
}

void PrintUsage() {
    std::fputs(
        "usage: game [--headless] [--frames N] [--settings FILE] [--assets DIR] [--data-dir DIR]\n"
        "            [--server URL] [--ca-file FILE] [--seed N] [--trace FILE] [--log-level L]\n"
        "            [--dump-ui]  prints the visible widget tree at the end of the run\n"
        "       game --apply-replies DIR --dump-state [standard flags]\n"
        "            applies the reply envelopes of DIR to a fresh client state and prints it as JSON\n"
        "       game --headless --login [--server URL] [--ca-file F] [--data-dir D] [--trace FILE]\n"
        "            logs in to the game server (guest) and exits 0 once the login chain is complete\n",
        stderr);
}

}  // namespace

int RunGame(int argc, const char* const* argv) {
    const engine::io::CommandLine commandLine(argc, argv);
    if (commandLine.Has("help")) {
        PrintUsage();
        return 0;
    }
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!engine::io::ApplyStandardOverrides(commandLine, settings)) {
        PrintUsage();
        return 2;
    }
    // The state tool runs instead of the game.
    if (StateTool::Wants(commandLine)) return StateTool::Run(commandLine, std::cout, std::cerr);
    if (LoginTool::Wants(commandLine)) return LoginTool::Run(commandLine, std::cout, std::cerr);

    engine::Log::Info("settings: ", settings.DescribeForLog());
    engine::Log::Info("folders: packaged ", engine::io::Folders::PackagedPath().string(), ", persistent ",
                      engine::io::Folders::PersistentPath().string(), ", cache ",
                      engine::io::Folders::CachePath().string());

    const bool headless = settings.GetBool("headless", true);
    if (!headless) engine::Log::Warning("no window backend in this build yet; running headless");

    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) return 2;

    engine::WorldOptions options;
    options.fixedStep = true;
    options.seed = static_cast<uint64_t>(settings.GetInt("seed", 0));
    engine::World world(options);
    world.SetTargetFrameRate(static_cast<int>(settings.GetInt("targetFrameRate", 50)));
    world.SetVSyncCount(0);

    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    http.SetCaFile(settings.GetString("caFile"));
    world.AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });

    RegisterScenes(world);
    world.LoadScene(kFirstScene);

    const int frames = static_cast<int>(settings.GetInt("frames", kDefaultHeadlessFrames));
    engine::Log::Info("running ", frames, " frames headless, seed ", options.seed);
    world.RunFrames(frames);
    if (commandLine.Has("dump-ui")) engine::ui::DumpUi(std::cout, world);
    world.Quit();

    if (!engine::io::PreferenceStore::Save()) engine::Log::Warning("preferences were not saved");
    engine::Trace::Event("exit", {{"frames", world.frameCount()}});
    engine::Trace::Close();
    return 0;
}
