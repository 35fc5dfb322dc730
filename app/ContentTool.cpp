/*
 * Runs the start-up's content work headless as one straight sequence and prints the outcome as a
 * single JSON line. Run parses the load requests, builds a world, then goes through login, setting
 * file, content check and loads, while a ContentRun carries the first failure, the report and the
 * popup answers between them. Asynchronous steps set a local flag from their callback, and
 * ContentRun::Wait steps the world until that flag is set, a failure is recorded or the shared
 * frame budget is used up. After a failure the remaining content steps are skipped, but the report
 * is still written and the world torn down.
 */
#include "app/ContentTool.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/HeadlessRun.h"
#include "app/Messenger.h"
#include "content/AssetBundleManager.h"
#include "content/BackgroundDownLoadManager.h"
#include "content/ContentTemplates.h"
#include "content/DownLoadSetting.h"
#include "content/PatchSettingFile.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDump.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

using nlohmann::json;

namespace {

constexpr int kDefaultFrames = 6000;
constexpr int kSettingRetries = 3;

struct LoadRequest {
    AssetType kind;
    std::string name;
};

// Null means a bad command line, already explained on err; an empty list means no loads were asked
// for. Each value is split at its first colon only, so "Sprite:a:b" gives the kind Sprite and the
// name "a:b".
std::optional<std::vector<LoadRequest>> ParseLoads(const engine::io::CommandLine& commandLine,
                                                   std::ostream& err) {
    std::vector<LoadRequest> loads;
    for (const std::string& value : commandLine.Values("load-asset")) {
        const size_t colon = value.find(':');
        const auto kind =
            colon == std::string::npos ? std::nullopt : AssetTypeFromText(value.substr(0, colon));
        // Without a colon, kind is null and the test stops before colon + 1 could wrap around to
        // 0. The size test rejects an empty name: "Sound:" has its colon at 5 and size 6, so 6 >=
        // 6.
        if (!kind || *kind == AssetType::MAX || colon + 1 >= value.size()) {
            err << "content: --load-asset takes KIND:NAME with KIND one of Effect, Sound, Spine, UIPrefab, "
                   "Prefab, "
                   "Sprite, Decoration (got '"
                << value << "')\n";
            return std::nullopt;
        }
        loads.push_back({*kind, value.substr(colon + 1)});
    }
    // The option given without a value leaves the loop nothing to go through; without this test
    // the run would load nothing and say nothing about it.
    if (commandLine.Has("load-asset") && loads.empty()) {
        err << "content: --load-asset needs KIND:NAME\n";
        return std::nullopt;
    }
    return loads;
}

// The run: the steps in order, one at a time, each ending when its work is done.
class ContentRun {
public:
    // Once set, it stays set: Wait then returns false, and the steps in Run test it before
    // starting new work.
    std::optional<std::string> failure;
    json report = json::object();

    void Fail(std::string reason) {
        // The first reason is kept, so what fails later as a consequence cannot hide the cause.
        if (!failure) failure = std::move(reason);
    }

    // The road's popups: the retry of the setting file is answered OK (a few times), the size
    // notice is read and closed; the ones that end the road end the run.
    void AnswerPopups() {
        PopupManager* popups = PopupManager::PeekInstance();
        const PopupData* shown = popups ? popups->nowPopupData() : nullptr;
        // A popup can still be the current one at the next poll. Comparing its address with the
        // last one answered keeps it from being answered again and from counting as another retry.
        if (!shown || shown == _answered) return;
        for (const char* id : {"349", "337", "338"}) {
            const std::string text = LocalizedString::GetString(id);
            // Matches the localized text alone or followed by a space and details: a text "Error"
            // matches "Error 12" but not "Errors".
            if (shown->message == text || shown->message.starts_with(text + " ")) {
                Fail("popup " + std::string(id) + ": " + shown->message);
                return;
            }
        }
        // The counter goes up only for this text, because && stops at any other message. Showings
        // 1 to 3 are answered OK; the fourth makes it 4 > 3 and fails the run.
        if (shown->message == PatchSettingFile::kFailText && ++_settingRetries > kSettingRetries) {
            Fail("the setting file could not be fetched");
            return;
        }
        _answered = shown;
        popups->SetButtonResult("OK");
        popups->HideTopPopupPanel();
    }

    // Steps the world until done() holds or the run has failed, and returns true only without a
    // failure. The frames used come off the caller's budget, so all waits share one limit: if
    // login takes 400 of 6000 frames, 5600 remain. done() is polled repeatedly and once more after
    // the stepping, so it should only read state.
    bool Wait(engine::World& world, int& budget, const std::function<bool()>& done) {
        const int frames = HeadlessRun::StepPaced(world, budget, [&] {
            // Popups come before the test, so a popup that ends the run stops the wait in the same
            // poll.
            AnswerPopups();
            return failure.has_value() || done();
        });
        budget -= frames;
        if (!failure && !done()) Fail("the run did not finish within the frames");
        return !failure;
    }

private:
    // Only compared with the current popup's address, never dereferenced.
    const PopupData* _answered = nullptr;
    int _settingRetries = 0;
};

// Takes the content addresses and the stage file version from the connect reply. A reply that does
// not parse changes nothing. Without a "version" entry serverMapVersion keeps its value, which is
// empty in Run, and so no stage file is fetched.
void ApplyConnectReply(const std::string& text, std::string& serverMapVersion) {
    ToC_CONNECT reply;
    if (!ParseReply(text, reply)) return;
    const std::vector<std::string> keys(reply.cache_reset_version.begin(), reply.cache_reset_version.end());
    if (PatchSystemManager::IsCleanClearCache(keys)) {
        PatchSystemManager::SaveClearCacheData(keys);
        PatchSystemManager::GetInstance()->DeletePatchFile();
    }
    AppManager::GetInstance()->SetAssetBundleUrl(reply.cdn_res_url);
    if (const auto it = reply.kwp_version.find("version"); it != reply.kwp_version.end())
        serverMapVersion = it->second;
    if (const auto it = reply.kwp_version.find("url"); it != reply.kwp_version.end())
        AppManager::GetInstance()->SetMapUrl(it->second);
}

json BundleReport() {
    json bundles = json::array();
    AssetBundles::AssetBundleManager* manager = AssetBundles::AssetBundleManager::PeekInstance();
    // No manager exists when the run never got as far as bundles; the report then shows an empty
    // list.
    if (!manager) return bundles;
    for (const auto& [name, bundle] : manager->loadedBundles())
        bundles.push_back({{"name", name},
                           {"state", "loaded"},
                           {"uses", bundle.m_ReferencedCount},
                           {"source", bundle.source}});
    // Failures come from a separate collection, so a name present in both gets two entries.
    for (const auto& [name, error] : manager->downloadingErrors())
        bundles.push_back({{"name", name}, {"state", "failed"}, {"error", error}});
    return bundles;
}

}  // namespace

bool ContentTool::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("content");
}

int ContentTool::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const auto loads = ParseLoads(commandLine, err);
    if (!loads) return 2;
    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) {
        err << "content: cannot open the trace file " << tracePath << "\n";
        return 2;
    }

    // Starts as failure and becomes 0 only at the end of a run without one. The block below
    // destroys the world before the preferences are saved and the trace closed, so anything its
    // teardown stores or traces comes before both.
    int result = 1;
    {
        const std::unique_ptr<engine::World> made = HeadlessRun::MakeWorld();
        engine::World& world = *made;
        world.RegisterScene("Connect", [](engine::Scene&) { UIManager::GetInstance(); });
        world.LoadScene("Connect");
        world.Step();
        LocalData::Init();
        NetworkConnector::LoadServerSettings();
        ContentTemplates::Register();
        ContentRun run;
        int budget = static_cast<int>(settings.GetInt("frames", kDefaultFrames));

        // The connect reply, or the setting.
        std::string serverMapVersion;
        if (commandLine.Has("login")) {
            GuestLogin steps;
            // Set before Start, so that the reply cannot arrive without a handler.
            steps.onConnect = [&](const std::string& text) { ApplyConnectReply(text, serverMapVersion); };
            HeadlessRun::WatchLogin(steps);
            steps.Start();
            // A login failure also ends the wait, so it does not use up the frame budget; it
            // becomes the run's failure below, unless a popup has already given one.
            run.Wait(world, budget, [&] { return steps.complete() || steps.failure().has_value(); });
            HeadlessRun::UnwatchLogin();
            if (steps.failure()) run.Fail("login failed: " + *steps.failure());
            // The stage data file, when the reply names one newer than the stored copy.
            const bool due = !serverMapVersion.empty() && serverMapVersion != AppManager::mapVersion();
            // due tests for a difference, not an order: with "5" stored, a reply naming "4"
            // fetches the file too.
            if (!run.failure && due) {
                bool stored = false;
                bool answered = false;
                ResourceLoaderManager::GetInstance()->DownLoadStage(
                    AppManager::GetInstance()->GetMapDownloadUrl(), [&](const StageArrData& data) {
                        // Set for an empty or undecodable file as well, so the wait ends. Such a
                        // file is reported as stored false and does not fail the run.
                        answered = true;
                        // Kept only when it decodes.
                        if (data._size > 0 && StageDataManager::GetInstance()->LoadStageData(data)) {
                            stored = StageDataManager::GetInstance()->SaveStageFileInLocalSpace(data);
                            // The version is recorded only once the file is saved; after a failed
                            // save the old version stays and still differs from the server's.
                            if (stored) AppManager::mapVersion(serverMapVersion);
                        }
                    });
                run.Wait(world, budget, [&] { return answered; });
                run.report["stageFile"] = {{"version", serverMapVersion}, {"stored", stored}};
            }
        } else {
            AppManager::GetInstance()->SetAssetBundleUrl(settings.GetString("contentBase"));
        }

        // The setting file: the stored copy, else a download.
        ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
        if (!run.failure) {
            const std::string stored = PatchSystemManager::LoadCurrectZipSetting();
            // A stored copy that is empty or does not parse falls through to the download.
            if (!stored.empty() && loader->DownLoadSettingDataParse(stored)) {
                run.report["setting"] = {{"source", "stored"}};
                engine::Trace::Event("content.setting", {{"source", "stored"}, {"ok", true}});
            } else {
                PatchSettingFile* file = PatchSettingFile::CreateObject();
                bool parsed = false;
                // Only a text that parses ends the wait. After a failed fetch, the wait goes on
                // while AnswerPopups deals with the retry popup, until a text parses, the retries
                // run out or the budget ends.
                file->StartSettingDown(
                    [&](const std::string& text) { parsed = loader->DownLoadSettingDataParse(text); });
                run.Wait(world, budget, [&] { return parsed; });
                run.report["setting"] = {{"source", "downloaded"}, {"failures", file->failures()}};
            }
        }
        PatchSystemManager* patches = PatchSystemManager::GetInstance();
        // Must come before the content check, whose condition also asks IsAllStageDownload.
        if (commandLine.Has("all-stages")) patches->SaveAllStageDownload();

        // The content check.
        json patch = {{"ran", false}};
        // Without player data the check is made for head stage 0.
        const int headStage = LocalData::playerData ? LocalData::playerData->backupHeadStage() : 0;
        if (!run.failure &&
            (patches->IsNextChapterDownload_HeadStage(headStage) || patches->IsAllStageDownload())) {
            engine::RoutineHandle routine = patches->StartPatchSystem();
            // The routine's popups are answered inside this wait. If the wait fails, the patch
            // entry is still filled in, with "ran" true and the figures reached so far.
            run.Wait(world, budget, [&] { return !routine.IsRunning(); });
            patch = {{"ran", true},
                     {"version", patches->_newVersion},
                     {"new", patches->GetNewFileList().size()},
                     {"updated", patches->GetUpdatePatchFileList().size()},
                     {"size", patches->GetPatchFileSave()},
                     {"settingDownload", patches->settingDownloadStarted()},
                     {"sizePopup", patches->sizePopupShown()}};
            bool wantsBundles = false;
            for (const DownLoadSetting::Item& item : DownLoadSetting::GetDownLoadSettingItemList())
                wantsBundles = wantsBundles || item.downLoadType != DownLoadSetting::DownLoadType::None;
            if (!run.failure && wantsBundles) {
                bool ready = false;
                loader->InitAssetbundleManager(AppManager::GetInstance()->GetAssetBundleUrl(),
                                               [&] { ready = true; });
                // Either sign is enough, so a manager that is already set up does not leave the
                // run waiting for the callback.
                run.Wait(world, budget, [&] { return ready || loader->IsAssetBundleManagerInit(); });
                if (UIManager* ui = UIManager::GetInstance()) ui->ShowPanel(UI_VIEW::AssetBundleProcessPopup);
                // Empty until the download answers, which keeps "no answer yet" apart from
                // "failed". If the run has already failed, no download starts and the next wait
                // ends on that failure.
                std::optional<bool> downloaded;
                if (!run.failure)
                    BackgroundDownLoadManager::GetInstance()->StartDownLoad([&](bool ok) {
                        downloaded = ok;
                        // A complete download sets the all-stages flag even without --all-stages,
                        // and the report shows it.
                        if (ok) patches->SaveAllStageDownload();
                    });
                run.Wait(world, budget, [&] { return downloaded.has_value(); });
                // What a finished download shows for a moment before the start-up goes on.
                if (!run.failure) HeadlessRun::StepPaced(world, 50, [] { return false; });
                if (downloaded && !*downloaded) run.Fail("the start-up bundles did not all load");
            }
        }
        run.report["patch"] = patch;

        // The loads.
        json assets = json::array();
        // An asset that is not found gets the source "none" and the loop goes on; it does not
        // change the exit status.
        if (!run.failure) {
            for (const LoadRequest& load : *loads) {
                bool found = false;
                switch (load.kind) {
                    case AssetType::Effect:
                        found = loader->LoadEffectObject(load.name, nullptr);
                        break;
                    case AssetType::Spine:
                        found = loader->LoadSpineObject(load.name, nullptr);
                        break;
                    case AssetType::Prefab:
                        found = loader->LoadPrefabObject(load.name, nullptr);
                        break;
                    case AssetType::Decoration:
                        found = loader->LoadDecorationObject(load.name, nullptr);
                        break;
                    case AssetType::Sound:
                        found = loader->LoadSound(load.name) != nullptr;
                        break;
                    case AssetType::Sprite:
                        found = loader->LoadSprite(load.name, "") != nullptr;
                        break;
                    case AssetType::UIPrefab:
                        // A name that is no view is tried as a world-map layout instead.
                        if (const auto view = UiViewFromName(load.name))
                            found = loader->LoadUIPrefab(*view, nullptr);
                        else
                            found = loader->LoadWorldMapSetting(load.name) != nullptr;
                        break;
                    default:
                        break;
                }
                // lastSource is read straight after the load it belongs to, and only on success,
                // so a miss is not credited with an earlier load's source.
                assets.push_back({{"kind", AssetTypeName(load.kind)},
                                  {"name", load.name},
                                  {"source", found ? loader->lastSource() : "none"}});
            }
        }
        // Loaded after the requested assets and before the bundle report, so bundles it brings in
        // are listed, and lastSource below refers to this layout.
        const ContentAssetPtr worldMap = run.failure ? nullptr : loader->GetGlobalWorkdMapSetting();
        run.report["bundles"] = BundleReport();
        AssetBundles::AssetBundleManager* bundles = AssetBundles::AssetBundleManager::PeekInstance();
        run.report["bundleDownloads"] = bundles ? bundles->bundleRequestsStarted() : 0;
        run.report["allStageDownload"] = patches->IsAllStageDownload();
        run.report["worldMap"] = worldMap ? json{{"name", worldMap->json.value("name", worldMap->name)},
                                                 {"source", loader->lastSource()}}
                                          : json(nullptr);
        run.report["assets"] = std::move(assets);
        if (run.failure) run.report["error"] = *run.failure;
        out << run.report.dump() << "\n";
        if (commandLine.Has("dump-ui")) engine::ui::DumpUi(out, world);
        if (run.failure) {
            err << "content: " << *run.failure << "\n";
        } else {
            result = 0;
        }
        engine::Trace::Flush();
        // The teardown runs while the world object still exists; it is released only at the end of
        // the block, after the report and the UI dump have been written.
        world.Quit();
        ResourceLoaderManager::UnplugHooks();
        LocalData::Reset();
        Messenger::Cleanup();
    }
    // A failed save only logs a warning; the exit status stays that of the run.
    if (!engine::io::PreferenceStore::Save()) engine::Log::Warning("content: preferences were not saved");
    engine::Trace::Close();
    return result;
}
