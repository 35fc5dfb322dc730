#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StageArrData.h"
#include "core/cSingletonObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Gui.h"
#include "engine/ui/LogConsole.h"

namespace engine::io {
class CommandLine;
}

// The developer commands of the on-screen log console and the overlays they switch: the build
// information, the frame-rate overlay (FPSDisplay reads showFPS) and, in the lobby, a map-name
// field with a "Down" button that downloads a test stage data file into the lobby. The app's
// service object makes it at start-up on every build target but real; on real its GUI pass
// draws nothing whatever its switches say. Nothing of the game queues its commands; the
// developer command line (--console, --overlays) does.
//
// It carries the console (`_reporter`), its own GUI pass and the frame-rate overlay on its
// object, which lives for the whole run.
class ReporterCommend : public cSingletonObject<ReporterCommend> {
public:
    // The command entries' kind.
    static constexpr engine::ui::LogKind Commend = engine::ui::LogKind::Commend;
    // The development content server (a setting) and the download's path under it.
    static constexpr const char* kContentBaseSetting = "devtools.contentBase";
    static constexpr const char* kContentBaseDefault = "https://127.0.0.1:7443";
    static constexpr const char* kMapPath = "//common/Fenwold/AssetBundles/map/";
    // The map-name field's default (a setting).
    static constexpr const char* kMapNameSetting = "devtools.mapName";
    static constexpr const char* kMapNameDefault = "real";
    static constexpr float kDownloadSeconds = 15.0f;

    engine::Ref<engine::ui::LogConsole> _reporter;
    bool showFPS = false;
    bool _showBuildInfo = false;
    engine::ui::GuiRect _rectBulidInfo;
    engine::ui::GuiRect _rectMapDownTextFiled;
    engine::ui::GuiRect _rectMapDownBtn;
    bool _initRect = false;
    std::vector<engine::ui::LogEntry> _lst;

    void Awake() override;
    void OnDestroy() override;

    void Init() {}
    void GraphiceDevice() {}
    void AddCommend(const std::string& title, std::function<void()> action);
    std::vector<engine::ui::LogEntry>& GetList() { return _lst; }
    void ListClear() { _lst.clear(); }
    void SelectCommend(const engine::ui::LogEntry& entry);

    // The command actions.
    void ShowBulidInfo() { _showBuildInfo = !_showBuildInfo; }
    void ShowFPS() { showFPS = !showFPS; }
    void MapDownLoad();
    void SliderPopupTest();
    // Queues the four command actions as console entries, by their names.
    void AddDeveloperCommends();
    // Runs a command action by its name ("ShowBulidInfo", "ShowFPS", "MapDownLoad",
    // "SliderPopupTest"); false for any other name.
    bool RunCommend(std::string_view name);
    static bool IsCommendName(std::string_view name);

    // The GUI pass (see the class comment).
    void OnGUI();
    // The build information's text.
    static std::string BuildInfoText();
    // The address of a map name's test stage data file; none when the name is not plain
    // (letters, digits, '_', '-', '.', no "..").
    static std::optional<std::string> MapDownloadUrl(std::string_view mapName);
    // Starts the download of the map name's file (a name that is not plain is logged and starts
    // nothing).
    void StartMapDownload(const std::string& mapName);
    bool downloading() const { return _downloading; }
    // Takes a downloaded stage data file: loads it (a body that is no stage data changes
    // nothing), renumbers its stages as 101-115, 201-215, ..., sets the head stage to -1 and
    // broadcasts "ConnectComplete". False when the body was refused.
    bool DownLoadStageComplete(const StageArrData& data);

    // Makes the console and the commands' owner for a run: off the build target real, nothing
    // otherwise (returns null). The run's --console opens the console with the four commands
    // queued; its --overlays commands run.
    static ReporterCommend* StartForBuild();

    // Reads --console and --overlays "NAME;..." for StartForBuild: 0, or 2 with the reason on
    // `err` (on the build target real, or a name that is no command).
    static int ReadCommandLine(const engine::io::CommandLine& commandLine, std::ostream& err);
    static inline bool openConsole = false;
    static inline std::vector<std::string> startCommends;

private:
    engine::Routine DownLoadStageEnumerator(std::string url);
    bool _downloading = false;
};

// The GUI pass of ReporterCommend, a component on its object.
class ReporterCommendGui : public engine::ui::GuiBehaviour {
public:
    void OnGUI() override;
};
