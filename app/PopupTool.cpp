#include "app/PopupTool.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "app/AppManager.h"
#include "app/ChampionsPopupPreparers.h"
#include "app/DecorationPopupPreparers.h"
#include "app/HeadlessRun.h"
#include "app/IngamePopupPreparers.h"
#include "app/LobbyPopupPreparers.h"
#include "app/Messenger.h"
#include "app/SceneManager.h"
#include "app/SocialPopupPreparers.h"
#include "app/StateTool.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "devtools/LayoutCheck.h"
#include "devtools/TextCheck.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PressScript.h"
#include "engine/ui/UiDump.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameOptionPopup.h"
#include "ingame_ui/IngameViewTemplates.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "popups/BuyItemPopup.h"
#include "popups/NoticePopup.h"
#include "popups/StartPopup.h"
#include "popups/UINoticeItem.h"
#include "shop/RubyshopPopup.h"
#include "shop/SpecialShopPopup.h"
#include "social/FriendAndGlobalRankPopup.h"
#include "social/PhotoDownLoader.h"
#include "social/PhotoDownManager.h"
#include "social/UIHighScoreUsers.h"
#include "ui/LanguageManager.h"
#include "ui/PopupData.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"

namespace {

using json = nlohmann::json;

// Frames a run may take to settle when no --frames are given (one minute of game time).
constexpr int kFrameLimit = 3000;
// Idle frames a press waits for its widget before the run gives up on it: longer than a popup
// holds its buttons (the attendance popup's stamp and reward, 3 s).
constexpr int kPressPatienceFrames = 200;
// Idle frames after the last press before the run ends, so that what a press set off (a back
// key's hide, a popup's delayed close) has happened.
constexpr int kQuietFrames = 30;

// An integer field of the data within [low, high]; nullopt when it is absent.
std::optional<int> IntField(const json& data, const char* key, int low, int high, std::string& error) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return std::nullopt;
    }
    return it->get<int>();
}

// View 7: {"startItem": 0-3} or {"booster": 1-5}, then shown as its callers show it.
bool PrepareBuyItem(const json& data, std::string& error) {
    UIManager* ui = UIManager::GetInstance();
    auto* popup = ui->GetpnlView<BuyItemPopup>(UI_VIEW::BuyItemPopup);
    if (!popup) {
        error = "this build cannot make the item purchase popup";
        return false;
    }
    const std::optional<int> start = IntField(data, "startItem", 0, 3, error);
    const std::optional<int> booster = IntField(data, "booster", 1, 5, error);
    if (!error.empty()) return false;
    if (start.has_value() == booster.has_value()) {
        error = "the item purchase popup needs {\"startItem\": 0-3} or {\"booster\": 1-5}";
        return false;
    }
    if (start)
        popup->SetStartItemType(static_cast<StartItemType>(*start));
    else
        popup->SetIngameItemType(static_cast<StageItemType>(*booster));
    ui->ShowPanel(UI_VIEW::BuyItemPopup);
    return true;
}

// View 5: {"mode": "start"|"success"|"fail", "stage", "league", "goal", "score", "stars",
// "backupScore", "backupHeadStage"}; a finished game's result (score, or the stars' grade score) is
// played into the stage state first. With stars above 0 the game counts as won for the friends'
// strip, whose overtaken check compares with the best score and head stage from before it.
bool PrepareStartPopup(const json& data, std::string& error) {
    const std::string mode = data.value("mode", std::string("start"));
    const std::optional<int> stage = IntField(data, "stage", 101, 99999, error);
    const std::optional<int> goal = IntField(data, "goal", 0, 7, error);
    const std::optional<int> score = IntField(data, "score", 0, 100000000, error);
    const std::optional<int> stars = IntField(data, "stars", 0, 3, error);
    const std::optional<int> backupScore = IntField(data, "backupScore", 0, 100000000, error);
    const std::optional<int> backupHeadStage = IntField(data, "backupHeadStage", 0, 99999, error);
    if (!error.empty()) return false;
    if (!stage || (mode != "start" && mode != "success" && mode != "fail")) {
        error = "the stage popup needs {\"mode\": \"start\"|\"success\"|\"fail\", \"stage\": N}";
        return false;
    }
    const bool league = data.value("league", false);
    auto* popup = UIManager::GetInstance()->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
    const StageDataManager* stages = StageDataManager::PeekInstance();
    if (!popup || !stages || !stages->GetStageDataByStageNum(*stage)) {
        error = "stage " + std::to_string(*stage) + " is not in the stage data file";
        return false;
    }
    if (mode == "start") {
        popup->SetDatas(StartPopup::SubType::Start, *stage, league);
        UIManager::GetInstance()->ShowPanel(UI_VIEW::StartPopup);
        return true;
    }
    if (!IngamePopupPreparers::StartStage({{"stage", *stage}}, error)) return false;
    StageManager* manager = StageManager::GetInstance();
    int points = score.value_or(0);
    if (!score && stars && *stars > 0) {
        const std::vector<int>& grades = manager->GetStageInfo().GetGradeScoreVec();
        const size_t grade = static_cast<size_t>(3 - *stars);
        if (grade < grades.size()) points = grades[grade];
    }
    if (points > 0) manager->GetStageState().AddScore(points);
    UIHighScoreUsers::LastGame last;
    last.won = stars.value_or(0) > 0;
    last.backupScore = backupScore.value_or(0);
    last.backupHeadStage =
        backupHeadStage.value_or(LocalData::playerData ? LocalData::playerData->headStage() : 0);
    UIHighScoreUsers::lastGameSource() = [last] { return last; };
    StartPopup::ShowStageResult(
        mode == "success", *stage, league,
        static_cast<Clear1Tag>(goal.value_or(static_cast<int>(Clear1Tag::COMPLETE1_NONE))));
    return true;
}

std::map<UI_VIEW, PopupTool::Preparer>& Preparers() {
    static std::map<UI_VIEW, PopupTool::Preparer> preparers{{UI_VIEW::BuyItemPopup, &PrepareBuyItem},
                                                            {UI_VIEW::StartPopup, &PrepareStartPopup}};
    return preparers;
}

// The popup type that the queue shows in a popup-style view of this layer.
const char* QueueTypeOfView(UI_VIEW view) {
    switch (view) {
        case UI_VIEW::CommonPopup:
            return PopupType::COMMON.data();
        case UI_VIEW::AnotherCommonPopup:
            return PopupType::ANOTHER_COMMON.data();
        case UI_VIEW::MediumNoticePopup:
            return PopupType::MEDIUMNOTICE.data();
        case UI_VIEW::RewardPopup:
            return PopupType::CLIENT_REV_ITEM.data();
        case UI_VIEW::ImagePopup:
            return PopupType::IMG.data();
        case UI_VIEW::WebViewPopup:
            return PopupType::WEB_VIEW.data();
        case UI_VIEW::ReviewPopup:
            return PopupType::REVIEW.data();
        default:
            return nullptr;
    }
}

bool IsKnownPopupType(const std::string& type) {
    static constexpr std::string_view kTypes[] = {
        PopupType::TEXT,
        PopupType::IMG,
        PopupType::EVENT_AREA,
        PopupType::STAR_BOX,
        PopupType::ATTENDANCE,
        PopupType::REVIEW,
        PopupType::REV_ITEM,
        PopupType::WEB_VIEW,
        PopupType::CLIENT_REV_ITEM,
        PopupType::REV_SPECIAL_ITEM,
        PopupType::EVENT_FAIL,
        PopupType::COMMON,
        PopupType::MEDIUMNOTICE,
        PopupType::ANOTHER_COMMON,
        PopupType::TOURNAMENT_NOTI,
        PopupType::TOURNAMENT_RANK,
        PopupType::STARLEAGUE_REWARD_POPUP,
        PopupType::CHAMPIONSLEAGUE_REWARD_POPUP,
        PopupType::LADY_BUG_CROWN,
        PopupType::NOTICE_POPUP,
        PopupType::FRIENDINVITE,
        PopupType::SLIDE,
    };
    for (std::string_view known : kTypes)
        if (known == type) return true;
    return false;
}

std::optional<json> ReadDataFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the popup data file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    json data = json::parse(text.str(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        error = "the popup data file " + path + " is not a JSON object";
        return std::nullopt;
    }
    return data;
}

// Logs in as a guest to the configured server in the current world; false with the reason.
bool Login(engine::World& world, int frames, std::string& error) {
    GuestLogin steps;
    HeadlessRun::WatchLogin(steps);
    steps.Start();
    // Outside the Connect scene the chain's end broadcasts nothing: it is complete once the game
    // is initialised and the chain's last reply has come.
    HeadlessRun::StepPaced(world, frames, [&steps] {
        const ServerConnector* connector = ServerConnector::instance();
        if (!steps.complete() && NetworkConnector::GetInstance()->gameInited() &&
            connector->queueCount() == 0 && connector->currentRequest() == nullptr)
            steps.Complete();
        return steps.complete() || steps.failure().has_value();
    });
    HeadlessRun::UnwatchLogin();
    if (steps.complete()) return true;
    error = "login failed: " + steps.failure().value_or("the login did not finish");
    return false;
}

}  // namespace

bool PopupTool::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("popup");
}

void PopupTool::RegisterPreparer(UI_VIEW view, Preparer preparer) {
    Preparers()[view] = std::move(preparer);
}

std::optional<PopupData> PopupTool::RecordFromJson(const json& data, std::string& error) {
    PopupData record;
    const auto text = [&](const char* key, std::string& field) {
        const auto it = data.find(key);
        if (it == data.end() || it->is_null()) return true;
        if (!it->is_string()) {
            error = std::string("\"") + key + "\" must be text";
            return false;
        }
        field = it->get<std::string>();
        return true;
    };
    if (!text("type", record.type) || !text("title", record.title) || !text("message", record.message) ||
        !text("buttonType", record.buttonType) || !text("url", record.url) ||
        !text("actionType", record.actionType) || !text("actionData", record.actionData))
        return std::nullopt;
    if (const auto it = data.find("add_info"); it != data.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "\"add_info\" must be an object of texts";
            return std::nullopt;
        }
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                error = "\"add_info\" value of \"" + key + "\" must be text";
                return std::nullopt;
            }
            record.add_info[key] = value.get<std::string>();
        }
    }
    return record;
}

int PopupTool::Open(const std::string& name, const json& data, std::string& error) {
    static const bool preparers =
        (RegisterLobbyPopupPreparers(), IngamePopupPreparers::Register(), RegisterSocialPopupPreparers(),
         RegisterChampionsPopupPreparers(), RegisterDecorationPopupPreparers(), true);
    (void)preparers;
    UIManager* ui = UIManager::GetInstance();
    PopupManager* popups = PopupManager::GetInstance();
    const std::optional<UI_VIEW> view = UiViewFromName(name);
    if (view && *view != UI_VIEW::None) {
        if (const auto it = Preparers().find(*view); it != Preparers().end()) {
            if (!it->second(data, error)) return 2;
            return 0;
        }
        if (const char* type = QueueTypeOfView(*view)) {
            std::optional<PopupData> record = RecordFromJson(data, error);
            if (!record) return 2;
            if (record->type.empty()) record->type = type;
            popups->OpenPopup(std::move(*record));
            return 0;
        }
        if (!ui->GetpnlView(*view)) {
            error = "this build cannot make the view " + name;
            return 2;
        }
        ui->ShowPanel(*view, popups->defaultPopupViewOptions);
        return 0;
    }
    if (!IsKnownPopupType(name)) {
        error = "'" + name + "' is neither a view name nor a popup type";
        return 2;
    }
    std::optional<PopupData> record = RecordFromJson(data, error);
    if (!record) return 2;
    record->type = name;
    popups->OpenPopup(std::move(*record));
    return 0;
}

bool PopupTool::Busy() {
    if (engine::net::HttpClient::Global().PendingCount() > 0) return true;
    if (const ServerConnector* connector = ServerConnector::PeekInstance())
        if (connector->queueCount() > 0) return true;
    const UIManager* ui = UIManager::PeekInstance();
    if (!ui) return false;
    if (ui->GetWaitShowCount() > 0 || ui->IsLoadingProgress()) return true;
    if (engine::GameObject* camera = ui->cameraObject())
        for (const UIPnlView* view : camera->GetComponentsInChildren<UIPnlView>(false))
            if (view->isPlayAnimation()) return true;
    return false;
}

bool PopupTool::Settling() {
    if (Busy()) return true;
    const UIManager* ui = UIManager::PeekInstance();
    engine::GameObject* camera = ui ? ui->cameraObject() : nullptr;
    if (!camera) return false;
    for (const StartPopup* popup : camera->GetComponentsInChildren<StartPopup>(false))
        if (popup->HighScoreSettling()) return true;
    for (const FriendAndGlobalRankPopup* ranking :
         camera->GetComponentsInChildren<FriendAndGlobalRankPopup>(false))
        if (ranking->ListSettling()) return true;
    // The shops' rows come a moment after the show.
    for (const RubyshopPopup* shop : camera->GetComponentsInChildren<RubyshopPopup>(false))
        if (shop->RowsSettling()) return true;
    for (const SpecialShopPopup* shop : camera->GetComponentsInChildren<SpecialShopPopup>(false))
        if (shop->ListSettling()) return true;
    // The pause menu's column is still flying up out of its resume button.
    for (const IngameOptionPopup* pause : camera->GetComponentsInChildren<IngameOptionPopup>(false))
        if (!pause->buttonsEnabled()) return true;
    // The notice board still making its rows, or a row that has yet to ask for its banner.
    for (const NoticePopup* board : camera->GetComponentsInChildren<NoticePopup>(false))
        if (board->ListSettling()) return true;
    for (const UINoticeItem* row : camera->GetComponentsInChildren<UINoticeItem>(false))
        if (row->_readyDownloadPicture && row->_noticeData && !row->_noticeData->_bannerImg.empty())
            return true;
    // A downloaded picture still coming: the photo cache fetches it, or a loader draws it at its
    // next look.
    if (const PhotoDownManager* photos = PhotoDownManager::PeekInstance()) {
        if (!photos->GetDicWaitURL().empty() || !photos->GetDownloading().empty()) return true;
        for (const PhotoDownLoader* loader : camera->GetComponentsInChildren<PhotoDownLoader>(false))
            if (loader->waitingLoading() && photos->CheckDataBaseUrlImage(loader->url())) return true;
    }
    return false;
}

int PopupTool::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string name = commandLine.Value("popup").value_or("");
    if (name.empty()) {
        err << "game: --popup needs a view name or a popup type\n";
        return 2;
    }
    if (commandLine.Has("login") && commandLine.Has("apply-replies")) {
        err << "game: --login and --apply-replies do not go together\n";
        return 2;
    }
    std::string error;
    json data = json::object();
    if (commandLine.Has("popup-data")) {
        const std::optional<json> read = ReadDataFile(commandLine.Value("popup-data").value_or(""), error);
        if (!read) {
            err << "game: " << error << "\n";
            return 2;
        }
        data = *read;
    }
    std::unique_ptr<engine::ui::PressScript> presses;
    if (commandLine.Has("press")) {
        std::optional<std::vector<std::string>> entries =
            engine::ui::PressScript::Parse(commandLine.Value("press").value_or(""), error);
        if (!entries) {
            err << "game: --press: " << error << "\n";
            return 2;
        }
        presses = std::make_unique<engine::ui::PressScript>(std::move(*entries));
    }
    const std::string replies = commandLine.Value("apply-replies").value_or("");
    if (commandLine.Has("apply-replies") && replies.empty()) {
        err << "game: --apply-replies needs a folder\n";
        return 2;
    }
    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) {
        err << "game: cannot open the trace file " << tracePath << "\n";
        return 2;
    }

    // A fresh state: an empty data folder of its own unless one was given or a login keeps its
    // guest in the default one.
    std::optional<std::filesystem::path> scratch;
    if (!commandLine.Has("data-dir") && !commandLine.Has("login")) {
        scratch = std::filesystem::temp_directory_path() / ("game-popup-tool-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
        engine::io::Folders::SetPersistent(*scratch);
    }

    // With --window the popup shows in the game window and takes the mouse; the window opens
    // before the scene is built, so the UI lays out for its screen. Without a display it says so
    // and runs headless.
    std::unique_ptr<engine::render::SdlWindow> window;
    if (commandLine.Has("window")) {
        window = std::make_unique<engine::render::SdlWindow>();
        engine::render::SdlWindow::Options windowOptions;
        if (commandLine.Has("window-scale")) {
            const std::optional<float> scale =
                engine::render::ParseWindowScale(commandLine.Value("window-scale").value_or(""));
            if (!scale) {
                err << "game: --window-scale needs a number above 0 and at most 4\n";
                return 2;
            }
            windowOptions.scale = *scale;
        }
        windowOptions.title = "Candy Puzzle - " + name;
        windowOptions.artFolder = engine::io::Folders::PackagedPath() / "art";
        if (!window->Open(windowOptions)) {
            engine::Log::Warning("cannot open the game window: ", window->error(),
                                 "; running headless instead");
            window.reset();
        }
    }

    int result = 0;
    {
        const std::unique_ptr<engine::World> made = HeadlessRun::MakeWorld();
        engine::World& world = *made;
        // Popups outside a stage show over the lobby: the scene holds the view manager and a bare
        // lobby view at the bottom of the view stack (none of the lobby's own work runs).
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
        world.RegisterScene("PopupScene", [](engine::Scene&) {
            UIManager* ui = UIManager::GetInstance();
            SoundManager::GetInstance();
            if (engine::GameObject* camera = ui->cameraObject()) {
                engine::GameObject* base = engine::GameObject::Create("LobbyScene", camera);
                base->AddComponent<engine::ui::Panel>();
                base->AddComponent<UIPnlView>()->viewType = UI_VIEW::LobbyScene;
                // The in-game views, placed as the in-game scene places them, open by name too.
                PlaceIngameViews(camera);
            }
        });
        world.LoadScene("PopupScene");
        world.Step();
        LocalData::Init();
        if (commandLine.Has("login")) {
            // The app service object (it starts the client state afresh) and the store, whose
            // purchases the shops make.
            AppManager* app = AppManager::GetInstance();
            app->InitPayment();
            HeadlessRun::StepPaced(world, kFrameLimit, [app] { return app->initedPayment; });
        }
        NetworkConnector::LoadServerSettings();
        // The views in the device's language (the player's choice), as the start-up chooses it
        // before the texts are read.
        LanguageManager::GetInstance()->SetCurrentLangue();
        StageDataManager* stages = StageDataManager::GetInstance();
        stages->LoadStageDataFromLocal([stages](const StageArrData& stageData) {
            if (stageData._size > 0) stages->LoadStageData(stageData);
        });

        if (!replies.empty() && !StateTool::ApplyFolder(replies, err)) result = 2;
        if (result == 0 && commandLine.Has("login")) {
            // The login chain completes in the Connect scene, as at start-up; the popup then
            // shows over the lobby.
            SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Connect);
            if (!Login(world, kFrameLimit, error)) {
                err << "game: " << error << "\n";
                result = 1;
            }
            SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
        }
        if (result == 0) {
            result = Open(name, data, error);
            if (result != 0) err << "game: " << error << "\n";
        }
        if (result == 0) {
            // Each press waits until nothing animates and no request is in flight.
            if (presses) {
                engine::ui::PressScript::Clicker clicker;
                std::function<void()> backKey;
                if (window) {
                    clicker = [&window](engine::Vector2 point) { window->PostClick(point); };
                    backKey = [&window] { window->PostEscape(); };
                }
                presses->Install(world, std::move(clicker), std::move(backKey));
                presses->SetReadyCheck([] { return !Busy(); });
            }
            const auto pressesDone = [&presses] { return !presses || presses->done(); };
            const bool framesGiven = settings.Has("frames");
            const int frames = static_cast<int>(settings.GetInt("frames", kFrameLimit));
            int ran = 0;
            int idleWaiting = 0;
            int quiet = 0;
            bool windowOpen = window != nullptr;
            // One frame: in the window (events, step, draw, show, paced by the window), or headless,
            // paced to the wall clock while a request is pending, so time-outs mean seconds.
            const auto step = [&] {
                if (!windowOpen) {
                    HeadlessRun::StepPaced(world, 1, [] { return false; });
                    return;
                }
                if (!window->StepFrame(world)) {
                    windowOpen = false;
                    return;
                }
                window->EndFrame(world);
            };
            // At least one frame, so a queued popup shows before the run can count as idle. A popup
            // that quits the game (an exit button, consent refused) ends the run at once.
            do {
                step();
                ++ran;
                idleWaiting = !Busy() && !pressesDone() ? idleWaiting + 1 : 0;
                quiet = !Settling() && pressesDone() ? quiet + 1 : 0;
            } while (!world.quitRequested() && (window == nullptr || windowOpen) && ran < frames &&
                     idleWaiting < kPressPatienceFrames &&
                     (framesGiven || !pressesDone() || quiet < (presses ? kQuietFrames : 1)));
            const std::string screenshot = commandLine.Value("screenshot").value_or("");
            if (windowOpen && !framesGiven && screenshot.empty() && pressesDone() && !world.quitRequested()) {
                // The popup stays in the window, clickable, until the window is closed (a run
                // that asks for a picture takes it once settled instead).
                engine::Log::Info("the popup is shown in the window; close it to end the run");
                while (windowOpen)
                    step();
            }
            if (!pressesDone()) {
                err << "game: --press: '" << presses->waitingFor() << "' is missing or hidden ("
                    << presses->pressed() << " of " << presses->entries().size() << " pressed)\n";
                result = 1;
            } else if (!framesGiven && Settling() && !world.quitRequested()) {
                err << "game: the popup did not settle within " << kFrameLimit << " frames\n";
                result = 1;
            }
            if (!screenshot.empty()) {
                bool written = false;
                if (windowOpen) {
                    window->Draw(world);
                    written = window->SaveScreenshot(screenshot);
                } else {
                    written = engine::render::OffscreenTarget::WriteWorldPicture(
                        world, screenshot, engine::render::kDefaultWindowScale,
                        engine::io::Folders::PackagedPath() / "art");
                }
                if (!written) result = 1;
            }
            if (commandLine.Has("dump-ui")) engine::ui::DumpUi(out, world);
            if (commandLine.Has("layout-check") && !LayoutCheck::Report(out, world)) result = 1;
            if (commandLine.Has("text-check") && !TextCheck::Report(out, world)) result = 1;
            if (commandLine.Has("dump-state")) out << StateTool::DumpState().dump(2) << "\n";
        }
        presses.reset();
        window.reset();
        engine::Trace::Event("exit", {{"frames", world.frameCount()}});
        engine::Trace::Flush();
        LocalData::Reset();
        Messenger::Cleanup();
    }
    if (commandLine.Has("login") && !engine::io::PreferenceStore::Save())
        engine::Log::Warning("popup: preferences were not saved");
    engine::Trace::Close();
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
        engine::io::Folders::SetPersistent({});
    }
    return result;
}
