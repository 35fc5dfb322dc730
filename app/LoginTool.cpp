/*
 * Runs a guest login without a screen and reports the outcome as text, trace events and an exit
 * code. Run builds a world, loads the server settings, starts the login steps and advances frames
 * until the steps complete, fail or use up the frame limit. The client state is then reset before
 * the world goes away.
 */
#include "app/LoginTool.h"

#include <memory>
#include <optional>

#include "app/HeadlessRun.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"

namespace {

constexpr int kDefaultLoginFrames = 3000;

}  // namespace

bool LoginTool::Wants(const engine::io::CommandLine& commandLine) {
    // With --scene the lobby switch logs in itself.
    return commandLine.Has("login") && !commandLine.Has("scene");
}

// Returns 0 for a completed login, 1 for a failed or unfinished one, and 2 when the trace file
// cannot be opened.
int LoginTool::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) {
        err << "login: cannot open the trace file " << tracePath << "\n";
        return 2;
    }
    (void)commandLine;

    int result = 1;
    {
        // The inner scope ends the world, and before it the login steps, ahead of saving the
        // preferences and closing the trace.
        const std::unique_ptr<engine::World> made = HeadlessRun::MakeWorld();
        engine::World& world = *made;
        LocalData::Init();
        NetworkConnector::LoadServerSettings();

        GuestLogin steps;
        HeadlessRun::WatchLogin(steps);

        const std::string address = NetworkConnector::GetInstance()->_geturl();
        engine::Log::Info("login: entry server ", address);
        engine::Trace::Event("login.start", {{"url", address}});
        steps.Start();

        const int frames = static_cast<int>(settings.GetInt("frames", kDefaultLoginFrames));
        HeadlessRun::StepPaced(world, frames,
                               [&steps] { return steps.complete() || steps.failure().has_value(); });
        // Done while steps still exists, since WatchLogin was given that local object.
        HeadlessRun::UnwatchLogin();
        for (const std::string& notice : steps.notices())
            out << "login: " << notice << "\n";

        if (steps.complete()) {
            out << "login: ok, user " << (LocalData::playerData ? LocalData::playerData->userId() : "")
                << "\n";
            engine::Trace::Event("login.complete");
            result = 0;
        } else {
            // Neither complete nor failed means that the frames ran out, so that reason is the
            // fallback.
            const std::string reason = steps.failure().value_or("the login did not finish within " +
                                                                std::to_string(frames) + " frames");
            err << "login failed: " << reason << "\n";
            engine::Trace::Event("login.failed", {{"reason", reason}});
        }
        engine::Trace::Flush();
        LocalData::Reset();
        Messenger::Cleanup();
    }
    // A failed save only warns; the exit code still tells the login's outcome.
    if (!engine::io::PreferenceStore::Save()) engine::Log::Warning("login: preferences were not saved");
    engine::Trace::Close();
    return result;
}
