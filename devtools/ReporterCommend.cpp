/*
 * Wires the developer commands to the log console, draws their overlays and downloads stage data
 * files. ReadCommandLine fills the static switches that StartForBuild later acts on, so it has to
 * run first. Commands queued by AddCommend wait in _lst until the console collects them through
 * the callbacks set in Awake; the overlay commands only flip flags that the next GUI pass reads.
 * The "Down" button leads from OnGUI through StartMapDownload and a coroutine to
 * DownLoadStageComplete, with _downloading holding back a second request meanwhile.
 */
#include "devtools/ReporterCommend.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/AppManager.h"
#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/StageDataManager.h"
#include "devtools/FPSDisplay.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "ui/UIManager.h"

namespace {

// The list that IsCommendName checks and AddDeveloperCommends queues. RunCommend has its own chain
// of names, so a new command needs an entry in both.
constexpr std::string_view kCommendNames[] = {"ShowBulidInfo", "ShowFPS", "MapDownLoad", "SliderPopupTest"};

// Percent-encodes what is not a letter, a digit or one of "-._~".
std::string PercentEncode(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // std::isalnum is defined only for unsigned char values and EOF, so a byte above 127 must
        // not reach it as a negative char.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // Room for '%', two hex digits and the closing null: '/' becomes "%2F".
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", u);
            out += buffer;
        }
    }
    return out;
}

// Keeps a map name to a single path part: with no '/' and no "..", it cannot lead out of the map
// folder. An empty name is refused too.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

// Rounded to the nearest whole number, halves to even.
int RoundHalfEven(float value) {
    // In the default rounding mode 12.5 gives 12 and 37.5 gives 38.
    return static_cast<int>(std::nearbyint(value));
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void ReporterCommend::Awake() {
    cSingletonObject<ReporterCommend>::Awake();
    // A second instance stops here, so it adds no console or overlay of its own.
    if (instance.get() != this) return;
    engine::GameObject* object = gameObject();
    // Each component is added only when the object does not already carry one.
    if (!object->GetComponent<ReporterCommendGui>()) object->AddComponent<ReporterCommendGui>();
    if (!object->GetComponent<FPSDisplay>()) object->AddComponent<FPSDisplay>();
    engine::ui::LogConsole* console = object->GetComponent<engine::ui::LogConsole>();
    if (!console) console = object->AddComponent<engine::ui::LogConsole>();
    // The console draws over the overlays.
    console->guiDepth = 10;
    // The callbacks hold a reference object instead of a bare this, and each checks it before use,
    // since the console may call them at any later time.
    const engine::Ref<ReporterCommend> self(this);
    console->onEnabled = [self] {
        if (ReporterCommend* reporter = self.get()) reporter->Init();
    };
    // Hands the queued entries over and empties the queue, so each entry reaches the console once.
    console->takeEntries = [self] {
        std::vector<engine::ui::LogEntry> out;
        ReporterCommend* reporter = self.get();
        if (!reporter || reporter->GetList().empty()) return out;
        out = reporter->GetList();
        reporter->ListClear();
        return out;
    };
    console->onSelect = [self](const engine::ui::LogEntry& entry) {
        if (ReporterCommend* reporter = self.get()) reporter->SelectCommend(entry);
    };
    _reporter = engine::Ref<engine::ui::LogConsole>(console);
}

void ReporterCommend::OnDestroy() {
    // Only the registered instance clears the pointer; a duplicate being destroyed leaves the real
    // one in place.
    if (instance.get() == this) instance = {};
}

ReporterCommend* ReporterCommend::StartForBuild() {
    if (BuildSetting::instance().targetServer == SERVER::real) return nullptr;
    ReporterCommend* reporter = GetInstance();
    if (AppManager* app = AppManager::PeekInstance())
        app->_mapName = engine::io::Settings::Global().GetString(kMapNameSetting, kMapNameDefault);
    reporter->Init();
    // The console is opened before the commands are queued; it collects them later through
    // takeEntries.
    if (openConsole) {
        if (engine::ui::LogConsole* console = reporter->_reporter.get()) console->Open();
        reporter->AddDeveloperCommends();
    }
    // The overlay commands are toggles, so "ShowFPS;ShowFPS" switches the frame rate on and off
    // again.
    for (const std::string& name : startCommends)
        reporter->RunCommend(name);
    return reporter;
}

int ReporterCommend::ReadCommandLine(const engine::io::CommandLine& commandLine, std::ostream& err) {
    // Both switches are cleared first and set only after every name has passed, so a refused
    // command line leaves nothing half set.
    openConsole = false;
    startCommends.clear();
    if (!commandLine.Has("console") && !commandLine.Has("overlays")) return 0;
    if (BuildSetting::instance().targetServer == SERVER::real) {
        err << "game: --console and --overlays do not run on the build target real\n";
        return 2;
    }
    std::vector<std::string> names;
    if (commandLine.Has("overlays")) {
        const std::string list = commandLine.Value("overlays").value_or("");
        size_t start = 0;
        // For "ShowFPS;MapDownLoad" the first cut is at 7 and the next name starts at 8; the
        // second search finds no ';' and ends the loop. An empty name is checked like any other,
        // so an --overlays without a value or with a trailing ';' is refused.
        while (true) {
            const size_t cut = list.find(';', start);
            const std::string name =
                list.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            if (!IsCommendName(name)) {
                err << "game: --overlays: '" << name
                    << "' is no developer command (ShowBulidInfo, ShowFPS, MapDownLoad, SliderPopupTest)\n";
                return 2;
            }
            names.push_back(name);
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
    }
    openConsole = commandLine.Has("console");
    startCommends = std::move(names);
    return 0;
}

// The title fills both the condition and the stack trace, so the entry has text in either field.
// The action is kept with the entry and runs when the console selects it.
void ReporterCommend::AddCommend(const std::string& title, std::function<void()> action) {
    engine::ui::LogEntry entry;
    entry.count = 1;
    entry.logType = Commend;
    entry.condition = title;
    entry.stacktrace = title;
    entry.action = std::move(action);
    _lst.push_back(std::move(entry));
}

void ReporterCommend::SelectCommend(const engine::ui::LogEntry& entry) {
    // The console runs an entry's action and clears its list itself.
    if (entry.action) engine::Trace::Event("reporter.commend", {{"title", entry.condition}});
}

void ReporterCommend::MapDownLoad() {
    // Only flips the flag; the map-name field appears in the next GUI pass in which the lobby is
    // the loading scene.
    if (AppManager* app = AppManager::GetInstance()) app->_mapDownLoadDebugOn = !app->_mapDownLoadDebugOn;
}

void ReporterCommend::SliderPopupTest() {
    UIManager::GetInstance()->OpenSliderPopup("test test test", false, 2.0f);
}

bool ReporterCommend::IsCommendName(std::string_view name) {
    for (std::string_view known : kCommendNames)
        if (known == name) return true;
    return false;
}

bool ReporterCommend::RunCommend(std::string_view name) {
    if (name == "ShowBulidInfo")
        ShowBulidInfo();
    else if (name == "ShowFPS")
        ShowFPS();
    else if (name == "MapDownLoad")
        MapDownLoad();
    else if (name == "SliderPopupTest")
        SliderPopupTest();
    else
        return false;
    return true;
}

void ReporterCommend::AddDeveloperCommends() {
    const engine::Ref<ReporterCommend> self(this);
    for (std::string_view name : kCommendNames)
        AddCommend(std::string(name), [self, name] {
            // The name is captured as a view, which stays valid because it points at a string
            // literal in kCommendNames.
            if (ReporterCommend* reporter = self.get()) reporter->RunCommend(name);
        });
}

std::string ReporterCommend::BuildInfoText() {
    const BuildSetting& build = BuildSetting::instance();
    return "Bulid Time : " + build.buildTime + "\nServer :" + std::string(ServerText(build.targetServer)) +
           "\nUserOffLineMode :" + BoolText(build.useOffLineMode) +
           "\nlimitChapter :" + std::to_string(build.limitChapter) + "\nBuildVersion :" + build.buildVersion;
}

void ReporterCommendGui::OnGUI() {
    if (ReporterCommend* reporter = ReporterCommend::PeekInstance()) reporter->OnGUI();
}

void ReporterCommend::OnGUI() {
    if (BuildSetting::instance().targetServer == SERVER::real) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // The rectangles are laid out once, on a 640 by 1136 design. On a 1280 by 2272 screen both
    // factors are 2 and half is 640, so the text field runs from x 240 to 840 and the button
    // starts at 840.
    if (!_initRect) {
        const float a = width / 640.0f;
        const float b = height / 1136.0f;
        const float half = static_cast<float>(engine::Screen::width() / 2);
        _rectBulidInfo = {half - 250.0f * a, 20.0f * b, 500.0f * a, 300.0f * b};
        _rectMapDownTextFiled = {half - 200.0f * a, 80.0f * b, 300.0f * a, 40.0f * b};
        _rectMapDownBtn = {half + 100.0f * a, 80.0f * b, 60.0f * a, 40.0f * b};
        _initRect = true;
    }
    if (_showBuildInfo) {
        // The GUI colour is shared by everything drawn, so it is put back after the label.
        const engine::Color previous = engine::ui::Gui::color;
        engine::ui::Gui::color = engine::Color::Black();
        engine::ui::GuiStyle label;
        label.fontSize = RoundHalfEven(width / 640.0f * 30.0f);
        label.alignment = engine::ui::GuiTextAnchor::UpperLeft;
        label.wordWrap = true;
        engine::ui::Gui::Label(_rectBulidInfo, BuildInfoText(), label);
        engine::ui::Gui::color = previous;
    }
    AppManager* app = AppManager::PeekInstance();
    const SceneManager* scenes = SceneManager::PeekInstance();
    if (app && app->_mapDownLoadDebugOn && scenes &&
        scenes->loadingScene() == SceneManager::SceneName::Lobby) {
        engine::ui::GuiStyle style;
        style.fontSize = RoundHalfEven(width / 640.0f * 25.0f);
        // The field returns the edited text, which is stored at once so that the next pass shows
        // it and the button below uses it.
        app->_mapName = engine::ui::Gui::TextField(_rectMapDownTextFiled, app->_mapName, style);
        if (engine::ui::Gui::Button(_rectMapDownBtn, "Down", style)) StartMapDownload(app->_mapName);
    }
}

std::optional<std::string> ReporterCommend::MapDownloadUrl(std::string_view mapName) {
    // Checked before the address is built. The characters of a plain name all pass PercentEncode
    // unchanged.
    if (!IsPlainName(mapName)) return std::nullopt;
    return engine::io::Settings::Global().GetString(kContentBaseSetting, kContentBaseDefault) + kMapPath +
           PercentEncode(mapName) + ".kwp";
}

void ReporterCommend::StartMapDownload(const std::string& mapName) {
    const std::optional<std::string> url = MapDownloadUrl(mapName);
    if (!url) {
        engine::Log::Warning("map download: the map name is not a plain name; nothing is downloaded");
        return;
    }
    // A press during a running download is ignored. The flag is set before the coroutine starts,
    // because the coroutine is what clears it.
    if (_downloading) return;
    _downloading = true;
    engine::Trace::Event("reporter.mapDown", {{"url", *url}});
    StartCoroutine(DownLoadStageEnumerator(*url));
}

// The address is taken by value: the coroutine outlives the caller's string, and a reference would
// dangle after the first wait.
engine::Routine ReporterCommend::DownLoadStageEnumerator(std::string url) {
    // Every failure goes through here, so the flag is cleared and a later press can try again. The
    // caller still has to leave the coroutine itself.
    auto fail = [this](const std::string& why) {
        engine::Log::Warning("map download failed: ", why, "; nothing changed");
        engine::Trace::Event("reporter.mapDown.failed", {{"reason", why}});
        _downloading = false;
    };
    if (!engine::services::IsHttpsAddressWithHost(url)) {
        fail("the address is not https with a host");
        co_return;
    }
    auto request = engine::net::HttpClient::Global().Get(url);
    float timer = 0.0f;
    // Checks once a frame. Unscaled time keeps the limit in real seconds even when the game's time
    // is slowed or stopped.
    while (!request->done && timer < kDownloadSeconds) {
        co_await engine::WaitEndOfFrame{};
        timer += engine::Time::unscaledDeltaTime();
    }
    if (!request->done) {
        request->Abort();
        fail("timed out");
        co_return;
    }
    // A transport error is reported in its own words; otherwise a status outside 200 to 299 fails,
    // so 404 gives "HTTP status 404".
    if (!request->error.empty() || request->status < 200 || request->status > 299) {
        fail(request->error.empty() ? "HTTP status " + std::to_string(request->status) : request->error);
        co_return;
    }
    // Cleared before the data is taken over, so listeners of the broadcast already see
    // downloading() as false.
    _downloading = false;
    DownLoadStageComplete(StageArrData(request->response));
}

bool ReporterCommend::DownLoadStageComplete(const StageArrData& data) {
    StageDataManager* stages = StageDataManager::GetInstance();
    // A refused body returns before the renumbering, the head-stage reset and the broadcast.
    if (!stages->LoadStageData(data)) {
        engine::Log::Warning("map download: the file is no stage data file; nothing changed");
        engine::Trace::Event("reporter.mapDown.failed", {{"reason", "no stage data"}});
        return false;
    }
    stages->ResetTestStageDataToBastData();
    LocalData::ResetHeadStage();
    engine::Trace::Event("reporter.mapDown.done", {{"stages", stages->GetStageCount()}});
    // Sent last, so that listeners find the new stages and the reset head stage.
    Messenger::Broadcast(MessengerEvent::ConnectComplete);
    return true;
}
