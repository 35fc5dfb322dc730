/*
 * Runs the start-up flow as a state machine, from the splash to the lobby or the first stage.
 * ChangeConnectStep records a step and starts its work, and that work calls it again with the next
 * step, directly or from a coroutine, a network callback or a Messenger event. The counter _pass
 * separates one run from the next: work that waits takes its value at the start and tests it with
 * Live afterwards, so raising it silences what an earlier run left behind. Where the flow cannot
 * go on it rests behind a popup.
 */
#include "app/ConnectScene.h"
#include "content/BuiltinResources.h"
#include "engine/anim/Animator.h"
#include "ui/RenderQueueModifier.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AndroidNative.h"
#include "app/AppManager.h"
#include "app/BuildSetting.h"
#include "app/ConnectNetworkPopup.h"
#include "app/ForceUpdatePopup.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "app/TitleBg.h"
#include "app/TitleLoading.h"
#include "app/VideoSizeRefresh.h"
#include "board/StageManager.h"
#include "content/BackgroundDownLoadManager.h"
#include "content/DownLoadSetting.h"
#include "content/PatchSettingFile.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/StorePage.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/services/Attribution.h"
#include "engine/services/SocialAccount.h"
#include "engine/services/WebView.h"
#include "engine/ui/Input.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "popups/AgreePopup.h"
#include "popups/StartPopup.h"
#include "popups/UseConsentFormPopup.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/AppsFlyerManager.h"
#include "social/ChampionsLeagueData.h"
#include "social/FacebookManager.h"
#include "social/PhotoDownManager.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapSetting.h"

namespace {

using Step = ConnectScene::ConnectStep;

// Read by the numeric value of the step, so order and count have to follow the enum: entry 0 is
// None, 7 GetUrl, 18 ShowStartButton and 22 LoadLobbyScene. A step inserted in the enum without a
// name here shifts the later names in the trace.
constexpr std::array<std::string_view, 23> kStepNames{"None",
                                                      "Splash",
                                                      "TitleSpine",
                                                      "DownloadLocalStage",
                                                      "TitleIntro",
                                                      "StorageAgree",
                                                      "AccessTerms",
                                                      "GetUrl",
                                                      "SendConnect",
                                                      "SettingLoad",
                                                      "DownloadStage",
                                                      "DownLoadAssetBundle",
                                                      "LoginCheck",
                                                      "FacebookGetUserData",
                                                      "FacebookGetFriendsData",
                                                      "GuestResister",
                                                      "WaitPushPlugins",
                                                      "ReadyGameServerConnect",
                                                      "ShowStartButton",
                                                      "FaceBookLogin",
                                                      "PlayAD",
                                                      "PlayVideo",
                                                      "LoadLobbyScene"};

// The Android API level from which the storage permission is asked for.
constexpr int kPermissionApiLevel = 23;
// The bottom log of step 7: the name of the title log id 365.

// The store_version object of a connect reply: MIN and MAX, empty when absent or unreadable.
struct StoreVersion {
    std::string MIN;
    std::string MAX;
};

StoreVersion ReadStoreVersion(const std::string& text) {
    StoreVersion version;
    // Parsing runs with exceptions turned off, so broken text gives a value that is no object and
    // both fields stay empty. The fields are judged separately: a MIN of "1.2.0" beside a MAX that
    // is the number 3 gives that MIN and an empty MAX.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return version;
    if (const auto it = json.find("MIN"); it != json.end() && it->is_string())
        version.MIN = it->get<std::string>();
    if (const auto it = json.find("MAX"); it != json.end() && it->is_string())
        version.MAX = it->get<std::string>();
    return version;
}

// The second part of "a:b" as a decimal count; nothing for another shape or a part that is no
// decimal number.
std::optional<int> LoginRewardCount(const std::string& text) {
    // Exactly one colon is accepted: "a:50" gives 50, while "50", "a:" and "a:5:0" give nothing.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return std::nullopt;
    const std::string count = text.substr(colon + 1);
    // Nine digits at most, so the largest accepted count is 999999999. That fits an int, and with
    // the digit test below stoi can neither overflow nor meet a character it cannot read.
    if (count.empty() || count.size() > 9) return std::nullopt;
    for (const char c : count)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(count);
}

}  // namespace

std::string_view ConnectScene::ConnectStepName(ConnectStep step) {
    // The range is tested before the table is read, since a step may be cast from any int: with 23
    // names, 22 is the last valid index and 23 gives "Unknown".
    const int value = static_cast<int>(step);
    return value >= 0 && value < static_cast<int>(kStepNames.size()) ? kStepNames[static_cast<size_t>(value)]
                                                                     : std::string_view("Unknown");
}

ConnectScene* ConnectScene::Current() {
    // Gives the scene just while it is in the view stack. The step provider and the restart hook
    // set in Awake go through here, so they find nothing to act on once the view has left the
    // stack.
    UIManager* views = UIManager::PeekInstance();
    if (!views || !views->IsContaineViewStack(UI_VIEW::ConnectScene)) return nullptr;
    return views->GetpnlView<ConnectScene>(UI_VIEW::ConnectScene);
}

// ---- Set-up ----

void ConnectScene::AutoSetting() {
    UIPnlView::AutoSetting();
    auto find = [this](const char* path) { return gameObject()->Find(path); };
    // Looks a widget up by path and component type. A missing object or component leaves an empty
    // Ref instead of failing, which is why the methods below test these members before they use
    // them.
    auto part = [&]<class T>(const char* path, engine::Ref<T>& out) {
        engine::GameObject* object = find(path);
        out = engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
    };
    start = engine::Ref<engine::GameObject>(find("start"));
    part("start/btnFacebookLogin", btnFacebookLogin);
    part("start/btnPlay", btnStart);
    fbLoginReward = engine::Ref<engine::GameObject>(find("start/btnFacebookLogin/Reward"));
    part("start/btnFacebookLogin/Reward/Count", lblRewardCount);
    part("titleBg", titleBg);
    part("TitleLoading", titleLoading);
    part("Logo/group_logo/CompanyLogoBg", textureLogoBg);
    part("Logo/group_logo/CompanyLogo", textureLog);
    part("Logo/group_logo", tweener);
    part("highPanel/LabelVersion", lblVersion);
    part("highPanel/Splash", splashTweener);
    part("Logo/group_logo/ProgressBar", _progressbar);
    if (TitleBg* bg = titleBg.get()) bg->Setup();
    if (TitleLoading* loading = titleLoading.get()) loading->Setup();
    engine::Ref<ConnectScene> self(this);
    // The handler runs twice. The first finish ends the fade-in: it sets fadeOut, shows the title
    // background and the version, and plays the same tween backwards, 1 second long after a delay
    // of 0.1. The second finish ends the fade-out: it records the splash as shown, hides it and
    // goes on to the title.
    if (splashTweener)
        splashTweener->AddOnFinished([self] {
            if (!self) return;
            if (!self->fadeOut) {
                self->fadeOut = true;
                if (TitleBg* bg = self->titleBg.get()) bg->gameObject()->SetActive(true);
                if (self->lblVersion) self->lblVersion->gameObject()->SetActive(true);
                engine::ui::TweenAlpha* splash = self->splashTweener.get();
                splash->delay = 0.1f;
                splash->duration = 1.0f;
                splash->PlayReverse();
                return;
            }
            if (AppManager* app = AppManager::PeekInstance()) app->ShowSplash = true;
            if (self->splashTweener) self->splashTweener->gameObject()->SetActive(false);
            self->ChangeConnectStep(Step::TitleSpine);
        });
    if (btnFacebookLogin)
        btnFacebookLogin->AddOnClick([self] {
            if (self) self->OnClickFacebookLogin();
        });
    if (btnStart)
        btnStart->AddOnClick([self] {
            if (self) self->OnClickStart();
        });
}

void ConnectScene::Awake() {
    UIPnlView::Awake();
    // The UI manager reads the step as a plain number through this hook, so it does not need to
    // know this class; 0, the value of None, also stands for no connect scene.
    UIManager::connectStepProvider() = [] {
        const ConnectScene* scene = Current();
        return scene ? static_cast<int>(scene->GetCurrConnectStep()) : 0;
    };
    engine::Ref<ConnectScene> self(this);
    // ReadyGameServerConnect takes no callback, so this message is what moves the flow on from
    // there to the start button.
    Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [self] {
        if (!self) return;
        if (TitleLoading* loading = self->titleLoading.get()) loading->isTitleLoadingShow(false);
        self->ChangeConnectStep(Step::ShowStartButton);
    });
    Messenger::AddListener<std::string, std::string>(
        MessengerEvent::SERVER_ERROR, [self](const std::string& name, const std::string& error) {
            if (self) self->ConnectSceneServerError(name, error);
        });
    Messenger::AddListener<int, int>(MessengerEvent::DownLoadProgressGuage, [self](int current, int total) {
        if (self) self->SetProgressbar(current, total);
    });
    // A successful login returns to LoginCheck instead of going straight to the user data, so a
    // fresh login and one kept from an earlier session take the same road.
    Messenger::AddListener<bool>(MessengerEvent::FacebookLoginSuccess, [self](bool) {
        if (self) self->ChangeConnectStep(Step::LoginCheck);
    });
    Messenger::AddListener<std::string>(MessengerEvent::SetBottomLog, [self](const std::string& text) {
        if (self) self->SetBottomLog(text);
    });
    // The id is kept so that OnDestroy can take this listener off again; 0 there means that none
    // was added.
    _progressListener = static_cast<int64_t>(
        Messenger::AddListener<float>(MessengerEvent::SetBottomProgressBar, [self](float value) {
            if (self) self->SetProgressBar(value);
        }));
    // Takes back what FacebookLogin did to the screen: the logo slides back, the loading line
    // goes, and the step brings the buttons up again.
    Messenger::AddListener<>(MessengerEvent::FacebookLoginFail, [self] {
        if (!self) return;
        if (engine::ui::TweenPosition* tween = self->tweener.get()) tween->PlayReverse();
        if (TitleLoading* loading = self->titleLoading.get()) loading->isTitleLoadingShow(false);
        self->ChangeConnectStep(Step::ShowStartButton);
    });
    Messenger::AddListener<bool>(MessengerEvent::StartShowAD, [self](bool result) {
        // One answer is let through. The ad request may be answered by this message or by the
        // error reply handled in PlayAD; whichever comes first clears the flag, and the other then
        // does nothing.
        if (!self || !self->_waitingStartAd) return;
        self->_waitingStartAd = false;
        if (!result) {
            self->ChangeConnectStep(Step::LoadLobbyScene);
            return;
        }
        const int pass = self->_pass;
        // PlayAD already looked for a loaded ad, but time has passed while the server answered, so
        // it is looked for again before it is shown.
        if (!ADManager::IsInterADLoad(ADType::START_AD_TITLE)) {
            self->ChangeConnectStep(Step::LoadLobbyScene);
            return;
        }
        ADManager::InterstitialADShow(ADType::START_AD_TITLE, [self, pass](const std::string& network) {
            if (self) self->EndADCallback(pass, network);
        });
    });
    Messenger::AddListener<bool>(MessengerEvent::EndShowAD, [self](bool) {
        // Outside step PlayAD the message does not concern this flow; acting on it would throw the
        // player into the lobby from another step.
        if (!self || self->GetCurrConnectStep() != Step::PlayAD) return;
        const int pass = self->_pass;
        // Scene and pass are parameters here, not captures. A coroutine keeps its parameters in
        // its own frame, but captures belong to the lambda object, which is gone at the end of
        // this statement while the routine is still waiting.
        self->StartCoroutine([](engine::Ref<ConnectScene> scene, int p) -> engine::Routine {
            co_await engine::WaitSeconds(kEndAdWait);
            if (scene && scene->Live(p)) scene->ChangeConnectStep(Step::LoadLobbyScene);
        }(self, pass));
    });
    // The server refuses the stored guest's session (its token lost or outdated): a new guest,
    // once; a second refusal takes the transport's restart popup.
    NetworkConnector::GetInstance()->onGuestSessionRefused = [self] {
        if (!self) return;
        if (NetworkConnector* network = NetworkConnector::PeekInstance())
            network->onGuestSessionRefused = nullptr;
        ++self->_pass;
        self->GoOnAsNewGuest("the server refused its session");
    };
    PopupManager::restartHooks().restartConnectInPlace = [] {
        if (ConnectScene* scene = Current()) scene->RestartConnectOnAnotherScene();
    };
}

void ConnectScene::Start() {
    Util::MakeScreenSize(static_cast<float>(UIManager::GetInstance()->GetFullHeight()), {1.0f, 1.0f, 1.0f});
    if (start) start->SetActive(false);
    if (TitleLoading* loading = titleLoading.get()) loading->isTitleLoadingShow(false);
    UIManager::GetInstance()->LoadAnchorPoints();
    AppManager* app = AppManager::GetInstance();
    ApplyAnchors();
    // The language (and its fonts) before the stage data file's texts are read.
    LanguageManager::GetInstance()->SetCurrentLangue();
    // The splash is left out on a low-quality device and when ShowSplash is set, which happens
    // once it has run; coming back to this scene later therefore begins at the title.
    ChangeConnectStep(app->IsLowQualityDevice() || app->ShowSplash ? Step::TitleSpine : Step::Splash);
}

void ConnectScene::OnDestroy() {
    // The hooks emptied here live outside the scene and would otherwise still be called after it
    // is gone.
    if (NetworkConnector* network = NetworkConnector::PeekInstance())
        network->onGuestSessionRefused = nullptr;
    if (_progressListener != 0)
        Messenger::RemoveListener(MessengerEvent::SetBottomProgressBar,
                                  static_cast<Messenger::ListenerId>(_progressListener));
    if (PopupManager::restartHooks().restartConnectInPlace)
        PopupManager::restartHooks().restartConnectInPlace = nullptr;
    UIManager::connectStepProvider() = nullptr;
    UIPnlView::OnDestroy();
}

void ConnectScene::Update() {
    // Second half of OnClickStart: when that found a popup open or a payment on its way, the
    // change of step is held here and tried again on each frame. The flag is cleared first, so the
    // step is entered once.
    if (_startAfterPopups && !StartWaitsForPopups()) {
        _startAfterPopups = false;
        ChangeConnectStep(Step::DownLoadAssetBundle);
    }
    // Developer key A: the chapter-1 backgrounds of the world map.
    if (engine::ui::Input::GetKeyUp(engine::ui::Key::A)) StartCoroutine(DeveloperSpines());
}

// ---- The state machine ----

void ConnectScene::ChangeConnectStep(ConnectStep step) {
    // The step is set before its work starts, because that work may change it again at once.
    // DownloadLocalStage, for example, calls this method for TitleIntro before it returns, so
    // after a call the current step may already be later than the one passed in.
    _currConnectStep = step;
    engine::Trace::Event("connect.step", {{"step", static_cast<int>(step)}, {"name", ConnectStepName(step)}});
    // Taken before any work starts and handed to the step's coroutine, so a restart that comes
    // during the routine's first wait is noticed.
    const int pass = _pass;
    switch (step) {
        case Step::Splash:
            StartCoroutine(Splash(pass));
            break;
        case Step::TitleSpine:
            StartCoroutine(TitleRoutine(pass));
            break;
        case Step::DownloadLocalStage:
            DownloadLocalStage();
            break;
        case Step::TitleIntro:
            TitleIntro();
            break;
        case Step::StorageAgree:
            StartCoroutine(StorageAgreeRoutine(pass));
            break;
        case Step::AccessTerms:
            AccessTerms();
            break;
        // These three begin with the same short wait and so share one routine, which tells them
        // apart by the step it is given.
        case Step::GetUrl:
        case Step::SendConnect:
        case Step::GuestResister:
            StartCoroutine(commonWaiteConnectScene(step, pass));
            break;
        case Step::SettingLoad:
            LoadLocalFileSettingDownload();
            break;
        case Step::DownloadStage:
            DownLoadStage();
            break;
        case Step::DownLoadAssetBundle:
            StartCoroutine(OnDownLoadAssetBundle(pass));
            break;
        case Step::LoginCheck:
            SetBottomLog(TitleLoading::LogText(TitleLoading::LOG_ID::LoginCheck));
            LoginCheck();
            break;
        case Step::FacebookGetUserData:
            FacebookGetUserData(pass);
            break;
        case Step::FacebookGetFriendsData:
            FaceBookGetFriendData(pass);
            break;
        case Step::WaitPushPlugins:
            StartCoroutine(WaitPushPlugins(pass));
            break;
        case Step::ReadyGameServerConnect:
            SetBottomLog(TitleLoading::LogText(TitleLoading::LOG_ID::StartAuthAndInit));
            ReadyGameServerConnect();
            break;
        case Step::ShowStartButton:
            // The loading line has said its last: the start button is what the player reads now.
            if (TitleLoading* loading = titleLoading.get()) loading->isVisibleText(false);
            StartCoroutine(_waitStartButtonOn(pass));
            break;
        case Step::FaceBookLogin:
            FacebookLogin();
            break;
        case Step::PlayAD:
            PlayAD();
            break;
        case Step::PlayVideo:
            PlayVideo();
            break;
        case Step::LoadLobbyScene:
            // The attribution service takes up the user id.
            engine::services::Attribution::Current().SetUserId(
                LocalData::playerData ? LocalData::playerData->userId() : "");
            LoadLobbyScene();
            break;
        case Step::None:
        default:
            break;
    }
}

void ConnectScene::RestartCleanUp() {
    // From here on, callbacks and routines of the earlier run fail their Live test and cannot
    // change the step under the new run.
    ++_pass;
    _waitingStartAd = false;
    LocalData::_stage_effect = StageEffectType::ALL_EFFECT;
    UIManager* views = UIManager::GetInstance();
    // The agreement popup's handler holds the old pass and would no longer do anything, so the
    // popup is closed; AccessTerms opens it again with a new handler if it is still needed.
    if (views->IsContaineViewStack(UI_VIEW::AgreePopup)) views->HidePanel(UI_VIEW::AgreePopup);
    if (start) start->SetActive(false);
    if (TitleLoading* loading = titleLoading.get()) loading->isTitleLoadingShow(false);
}

void ConnectScene::RestartConnect() {
    // Goes back just as far as the connect request: the title stays and the game server address
    // from the earlier reply is used again. A failed asset download comes this way.
    RestartCleanUp();
    ChangeConnectStep(Step::SendConnect);
}

void ConnectScene::RestartConnectOnAnotherScene() {
    RestartCleanUp();
    // The restart lifts the request queue's lock, so the new pass gets its requests through.
    if (ServerConnector* connector = ServerConnector::instance()) connector->UnLockRequest();
    // Unlike RestartConnect this begins at the title, so the server address and the content
    // addresses are asked for anew as well.
    ChangeConnectStep(Step::TitleSpine);
}

void ConnectScene::ConnectSceneServerError(const std::string& packetName, const std::string&) {
    // Errors of the connect, auth and init requests send the flow back; an error of another packet
    // leaves the step as it is.
    if (packetName != ToS_CONNECT::kName && packetName != ToS_AUTH::kName && packetName != ToS_INIT::kName)
        return;
    ++_pass;
    _waitingStartAd = false;
    // The connect request stays behind its retry popup; its reply, once retried, belongs to the
    // pass that ended and is dropped.
    ChangeConnectStep(Step::DownloadLocalStage);
}

bool ConnectScene::OfflineStop() {
    // A caller has to return when this gives true: the popup's button restarts the flow, and going
    // on as well would leave two runs at work.
    if (!Util::IsNotReachableNetwork()) return false;
    ShowNetworkPopup(true);
    return true;
}

void ConnectScene::ShowNetworkPopup(bool needRestart, std::string detail) {
    UIManager* views = UIManager::GetInstance();
    if (auto* popup = views->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup)) {
        // The popup keeps both values between showings, so both are set on each call; otherwise
        // the refused-address text of one stop could stand under the next. They are set before the
        // panel is shown, because its Show writes the detail line.
        popup->needRestart(needRestart);
        popup->SetDetail(std::move(detail));
        views->ShowPanel(UI_VIEW::ConnectNetworkPopup);
    }
}

// ---- Steps 1 to 5 ----

engine::Routine ConnectScene::Splash(int pass) {
    if (TitleBg* bg = titleBg.get()) bg->gameObject()->SetActive(false);
    if (lblVersion) lblVersion->gameObject()->SetActive(false);
    // With a tween, its finish handler from AutoSetting leads on to the title. Without one nothing
    // would call that handler, so the other branch marks the splash as shown and changes the step
    // itself.
    if (engine::ui::TweenAlpha* splash = splashTweener.get()) {
        splash->gameObject()->SetActive(true);
        splash->ResetToBeginning();
        splash->PlayForward();
    } else if (Live(pass)) {
        if (AppManager* app = AppManager::PeekInstance()) app->ShowSplash = true;
        ChangeConnectStep(Step::TitleSpine);
    }
    co_return;
}

engine::Routine ConnectScene::TitleRoutine(int pass) {
    co_await engine::WaitSeconds(kTitleFirstWait);
    // A restart may have come during the wait. Without this test the old routine would go on
    // beside the new one and the later steps would run twice; the tests after the waits further
    // down have the same purpose.
    if (!Live(pass)) co_return;
    if (lblVersion) lblVersion->gameObject()->SetActive(true);
    if (TitleBg* bg = titleBg.get()) {
        bg->gameObject()->SetActive(true);
        bg->StartIntro();
    }
    StartCoroutine(LogoSlide());
    co_await engine::WaitSeconds(kTitleSecondWait);
    if (!Live(pass)) co_return;
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    ChangeConnectStep(Step::DownloadLocalStage);
}

void ConnectScene::DownloadLocalStage() {
    StageDataManager* stages = StageDataManager::GetInstance();
    int64_t size = 0;
    // The callback writes to the local size, which is read right after the call, so this relies on
    // LoadStageDataFromLocal calling it before it returns. A size of 0 means there is no local
    // file, and IsDownLoadStage then asks for a download whatever the versions say.
    stages->LoadStageDataFromLocal([&](const StageArrData& bytes) {
        size = bytes._size;
        if (size > 0) stages->LoadStageData(bytes);
    });
    isLocalMapFile = size > 0;
    ChangeConnectStep(Step::TitleIntro);
}

void ConnectScene::TitleIntro() {
    if (OfflineStop()) return;
    const int pass = _pass;
    engine::Ref<ConnectScene> self(this);
    AppManager::GetInstance()->PluginsInit([self, pass] {
        // The title interstitial is asked for now, so that it is at hand when the lobby road
        // comes to step 20.
        if (!ADManager::IsInterADLoad(ADType::START_AD_TITLE))
            ADManager::InterstitialADLoad(ADType::START_AD_TITLE);
        // The ad above is requested even if the flow was restarted meanwhile; just the change of
        // step is tied to the pass.
        if (self && self->Live(pass)) self->ChangeConnectStep(Step::StorageAgree);
    });
}

engine::Routine ConnectScene::StorageAgreeRoutine(int pass) {
    co_await engine::WaitSeconds(kStorageWait);
    if (!Live(pass)) co_return;
    // There are three roads from here. Below API level 23, so at 22 for example, nothing is asked
    // and the flow goes on. A player asked earlier who has given the permission goes on as well.
    // Otherwise the consent popup opens and the flow rests until CallFromNativePermission takes it
    // up again.
    if (AppManager::GetInstance()->AndroidSDKVersion < kPermissionApiLevel) {
        ChangeConnectStep(Step::GetUrl);
        co_return;
    }
    AndroidNative& native = AndroidNative::GetInstance();
    if (engine::io::PreferenceStore::GetInt("SStorageAgree", 0) != 0) {
        if (native.GetStoragePermission()) {
            ChangeConnectStep(Step::GetUrl);
            co_return;
        }
        // Asked before but not held: the native check picks the popup's button. True gives ACCEPT,
        // which opens the system dialog, and false gives PERMISSION, which calls
        // SetOverlayPermission.
        ShowConsentPopup(native.GetPrePermissionPopupCheck());
        co_return;
    }
    ShowConsentPopup(true);
}

void ConnectScene::ShowConsentPopup(bool accept) {
    UIManager* views = UIManager::GetInstance();
    auto* popup = views->GetpnlView<UseConsentFormPopup>(UI_VIEW::UseConsentFormPopup);
    if (!popup) return;
    const int pass = _pass;
    engine::Ref<ConnectScene> self(this);
    if (accept) {
        popup->SetButtonType("ACCEPT", [self, pass] {
            if (!self || !self->Live(pass)) return;
            // The system dialog; its answer is the permission result.
            AndroidNative::GetInstance().SetPermissionPopup([self](bool) {
                if (self) self->CallFromNativePermission("");
            });
        });
    } else {
        popup->SetButtonType("PERMISSION", [] { AndroidNative::GetInstance().SetOverlayPermission(); });
    }
    // Just the showing is skipped when the popup is already open. Its button has been set up anew
    // above, so after a refusal the open popup can change from ACCEPT to PERMISSION.
    if (!views->IsContaineViewStack(UI_VIEW::UseConsentFormPopup))
        views->ShowPanel(UI_VIEW::UseConsentFormPopup);
}

void ConnectScene::CallFromNativePermission(const std::string&) {
    // An answer that arrives when the flow is at another step is dropped; otherwise it would pull
    // the flow back to GetUrl.
    if (_currConnectStep != Step::StorageAgree) return;
    AndroidNative& native = AndroidNative::GetInstance();
    const bool held = native.GetStoragePermission();
    // Written on a refusal too: it records that the question was put, not that it was granted. The
    // next start-up then takes the road for players already asked.
    if (engine::io::PreferenceStore::GetInt("SStorageAgree", 0) == 0)
        engine::io::PreferenceStore::SetInt("SStorageAgree", 1);
    if (!held) {
        ShowConsentPopup(native.GetPrePermissionPopupCheck());
        return;
    }
    UIManager* views = UIManager::GetInstance();
    // Both tests look at the top view, so a quit popup lying over the consent popup has to go
    // first; in the other order the consent popup would not be on top and would stay.
    if (views->IsTopView(UI_VIEW::QuitPopup)) views->HidePanel(UI_VIEW::QuitPopup);
    if (views->IsTopView(UI_VIEW::UseConsentFormPopup)) views->HidePanel(UI_VIEW::UseConsentFormPopup);
    ChangeConnectStep(Step::GetUrl);
}

// ---- Steps 7 to 10 ----

engine::Routine ConnectScene::commonWaiteConnectScene(ConnectStep step, int pass) {
    co_await engine::WaitSeconds(kCommonWait);
    if (!Live(pass)) co_return;
    if (step == Step::GuestResister) {
        SetBottomLog(TitleLoading::LogText(TitleLoading::LOG_ID::Guest));
        SendGuestResister(pass);
        co_return;
    }
    if (step == Step::SendConnect) {
        SendConnect(pass);
        co_return;
    }
    // Only the GetUrl road comes this far: it shows its log line and waits a second time, so its
    // request goes out after twice kCommonWait, while the other two send after one wait.
    SetBottomLog(TitleLoading::LogText(TitleLoading::LOG_ID::ServerConnect));
    co_await engine::WaitSeconds(kCommonWait);
    if (Live(pass)) SendGetUrl(pass);
}

void ConnectScene::SendGetUrl(int pass) {
    if (OfflineStop()) return;
    // The road to the servers starts afresh here: a lock left by a failed login of an earlier
    // pass (the transport locks after it has told the flow) is lifted.
    if (ServerConnector* connector = ServerConnector::instance(); connector && connector->isLocked())
        connector->UnLockRequest();
    engine::Ref<ConnectScene> self(this);
    NetworkConnector::GetInstance()->SendGetUrl(
        [self, pass](const std::string& name, const std::string& json) {
            if (self) self->ResultGetUrl(pass, name, json);
        });
}

void ConnectScene::RefuseAddress(const std::string& what) {
    // Log and trace name the kind of address, not the address itself. The popup opens in restart
    // mode, so its button runs the start-up again.
    engine::Log::Error("connect: the server named a ", what, " that is not https with a host; refused");
    const std::string detail = ServerConnector::FailureDetail(ServerConnector::kRefusedAddressError);
    engine::Trace::Event("connect.refused", {{"what", what}, {"detail", detail}});
    ShowNetworkPopup(true, detail);
}

void ConnectScene::ResultGetUrl(int pass, const std::string& packetName, const std::string& result) {
    // A reply that belongs to an ended pass, or that carries another packet name, is dropped
    // before it is parsed as an address reply.
    if (!Live(pass) || packetName != ToC_GETURL::kName) return;
    ToC_GETURL reply;
    ParseReply(result, reply);
    // The test comes before SetGameServerUrl, so a refused address is not stored and no later
    // request can go to it.
    if (!ServerConnector::IsSecureServerAddress(reply.server_url)) {
        // A game-server address in the clear would send the tokens in the clear: the start-up stops
        // here behind the network popup, whose button starts it again.
        RefuseAddress("game server address");
        return;
    }
    NetworkConnector::SetGameServerUrl(reply.server_url);
    // The connect request goes out while the step still reads 7.
    StartCoroutine(commonWaiteConnectScene(Step::SendConnect, pass));
}

void ConnectScene::SendConnect(int pass) {
    if (OfflineStop()) return;
    engine::Ref<ConnectScene> self(this);
    NetworkConnector::GetInstance()->SendConnect(
        [self, pass](const std::string& name, const std::string& json) {
            if (self) self->ConnectCallback(pass, name, json);
        });
}

void ConnectScene::ConnectCallback(int pass, const std::string& packetName, const std::string& result) {
    if (!Live(pass) || packetName != ToC_CONNECT::kName) return;
    ToC_CONNECT reply;
    ParseReply(result, reply);
    // Content comes only over https as well: a content or map address in the clear stops the
    // start-up before anything is fetched from it, behind the network popup that says why.
    const auto mapUrl = reply.kwp_version.find("url");
    // Both addresses are tested before anything of the reply is applied, so a refusal leaves the
    // market link, the cache and the stored addresses as they were. An absent or empty address
    // passes the test.
    for (const std::string* address :
         {&reply.cdn_res_url, mapUrl != reply.kwp_version.end() ? &mapUrl->second : nullptr}) {
        if (!address || address->empty() || engine::services::IsHttpsAddressWithHost(*address)) continue;
        RefuseAddress("content address");
        return;
    }
    LocalData::marketURL = reply.store_url;
    const std::vector<std::string> keys(reply.cache_reset_version.begin(), reply.cache_reset_version.end());
    if (PatchSystemManager::IsCleanClearCache(keys)) {
        PatchSystemManager::SaveClearCacheData(keys);
        PatchSystemManager::GetInstance()->DeletePatchFile();
        // The profile photos start afresh with the cleared cache.
        PhotoDownManager::GetInstance()->downloadInit();
    }
    // A text that LoginRewardCount cannot read leaves the earlier count in place, and that count
    // is what the badge on the Facebook button shows.
    if (!reply.login_reward.empty())
        if (const std::optional<int> count = LoginRewardCount(reply.login_reward))
            LocalData::facebookLoginRewardCount = *count;
    AppManager::GetInstance()->SetAssetBundleUrl(reply.cdn_res_url);
    if (const auto it = reply.kwp_version.find("version"); it != reply.kwp_version.end())
        _serverMapVersion = it->second;
    if (mapUrl != reply.kwp_version.end()) AppManager::GetInstance()->SetMapUrl(mapUrl->second);
    // Copied out of the reply, because the notice's callback runs after this method has returned
    // and its local reply is gone.
    const std::string storeVersion = reply.store_version;
    if (reply.system_notice.empty()) {
        UpDateCheck(storeVersion);
        return;
    }
    engine::Ref<ConnectScene> self(this);
    // A system notice holds the flow: the version check follows the player's answer, so the notice
    // is read before an update popup can open over it.
    PopupManager::OpenCommonPopup("1009", reply.system_notice, "CONFIRM",
                                  [self, pass, storeVersion](const std::string&) {
                                      if (self && self->Live(pass)) self->UpDateCheck(storeVersion);
                                  });
}

void ConnectScene::UpDateCheck(const std::string& storeVersion) {
    const StoreVersion version = ReadStoreVersion(storeVersion);
    UIManager* views = UIManager::GetInstance();
    auto* popup = views->GetpnlView<ForceUpdatePopup>(UI_VIEW::ForceUpdatePopup);
    // The forced case is tested first and ends the flow: the popup gets no callback and no step
    // follows. The test against MAX below is an offer instead, and there the popup's callback
    // leads on to SettingLoad.
    if (Util::NeedForceUpdate(version.MIN)) {
        if (popup) {
            popup->SetUpdateType(0, nullptr);
            views->ShowPanel(UI_VIEW::ForceUpdatePopup);
        }
        engine::Trace::Event("connect.update", {{"forced", true}});
        return;
    }
    // Without the popup view the offer is left out and the flow goes on, since nothing could then
    // call UpdateCallback.
    if (Util::NeedForceUpdate(version.MAX) && popup) {
        const int pass = _pass;
        engine::Ref<ConnectScene> self(this);
        popup->SetUpdateType(1, [self, pass] {
            if (self && self->Live(pass)) self->UpdateCallback();
        });
        views->ShowPanel(UI_VIEW::ForceUpdatePopup);
        engine::Trace::Event("connect.update", {{"forced", false}});
        return;
    }
    ChangeConnectStep(Step::SettingLoad);
}

void ConnectScene::UpdateCallback() {
    ChangeConnectStep(Step::SettingLoad);
}

void ConnectScene::LoadLocalFileSettingDownload() {
    ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
    const std::string stored = PatchSystemManager::LoadCurrectZipSetting();
    // A stored setting saves the download, but only if it parses; an empty or unreadable one falls
    // through to the download below.
    if (!stored.empty() && loader->DownLoadSettingDataParse(stored)) {
        ChangeConnectStep(Step::DownloadStage);
        return;
    }
    const int pass = _pass;
    engine::Ref<ConnectScene> self(this);
    PatchSettingFile::CreateObject()->StartSettingDown([self, pass](const std::string& text) {
        ResourceLoaderManager::GetInstance()->DownLoadSettingDataParse(text);
        if (self && self->Live(pass)) self->ChangeConnectStep(Step::DownloadStage);
    });
}

bool ConnectScene::IsDownLoadStage() const {
    // Decides in this order: offline gives false, no local file gives true, a server that named no
    // version gives false, and otherwise the versions are compared. Stored "12" against server
    // "13" downloads, "13" against "13" does not. The test is for a difference, not for a newer
    // version, so a server that goes back to "12" is followed too.
    if (Util::IsNotReachableNetwork()) return false;
    if (!isLocalMapFile) return true;
    if (_serverMapVersion.empty()) return false;
    const std::string stored = AppManager::mapVersion();
    return stored.empty() || stored != _serverMapVersion;
}

void ConnectScene::DownLoadStage() {
    if (IsDownLoadStage()) {
        const int pass = _pass;
        engine::Ref<ConnectScene> self(this);
        ResourceLoaderManager::GetInstance()->DownLoadStage(AppManager::GetInstance()->GetMapDownloadUrl(),
                                                            [self, pass](const StageArrData& data) {
                                                                if (self && self->Live(pass))
                                                                    self->DownLoadStageComplete(data);
                                                            });
        return;
    }
    // IsDownLoadStage also gives false without network, even when there is no local file, so the
    // network has to be tested here before the flow may go on.
    if (OfflineStop()) return;
    ChangeConnectStep(Step::AccessTerms);
}

void ConnectScene::DownLoadStageComplete(const StageArrData& data) {
    StageDataManager* stages = StageDataManager::GetInstance();
    // A file is kept, and its version written, only once it decodes: a bad download leaves the
    // local file and "MapVersion" as they were.
    if (data._size <= 0 || !stages->LoadStageData(data)) {
        engine::Log::Warning("start-up: the downloaded stage data file ",
                             data._size <= 0 ? "is empty" : "does not decode", "; the local copy stays");
        PopupManager::OpenRestartPopup(LocalizedString::GetString("339"), "CONFIRM");
        return;
    }
    if (!stages->SaveStageFileInLocalSpace(data))
        engine::Log::Warning("start-up: the stage data file was not stored");
    if (LocalData::isReview_version())
        DownLoadSetting::SetBundleListByDownLoadType(DownLoadSetting::DownLoadType::None);
    const std::string version = _serverMapVersion;
    const bool stored = true;
    ChangeConnectStep(Step::AccessTerms);
    if (stored && !version.empty()) AppManager::mapVersion(version);
}

// ---- Steps 6 and 12 to 19 ----

void ConnectScene::AccessTerms() {
    // Terms accepted earlier skip the popup but still go through AgreeCheckBox, the method the
    // popup's handler ends in, so both roads continue alike. That is why AgreeCheckBox tests for
    // the popup before hiding it.
    if (engine::io::PreferenceStore::GetInt("AllAgreement", 0) != 0) {
        AgreeCheckBox();
        return;
    }
    UIManager* views = UIManager::GetInstance();
    if (auto* popup = views->GetpnlView<AgreePopup>(UI_VIEW::AgreePopup)) {
        engine::Ref<ConnectScene> self(this);
        const int pass = _pass;
        popup->onAgreed = [self, pass] {
            if (self && self->Live(pass)) self->AgreeCheckBox();
        };
        views->ShowPanel(UI_VIEW::AgreePopup);
    }
    if (start) start->SetActive(false);
}

void ConnectScene::AgreeCheckBox() {
    UIManager* views = UIManager::GetInstance();
    if (views->IsContaineViewStack(UI_VIEW::AgreePopup)) views->HidePanel(UI_VIEW::AgreePopup);
    if (TitleLoading* loading = titleLoading.get()) loading->IsCharacterAni(true);
    ChangeConnectStep(Step::LoginCheck);
}

void ConnectScene::LoginCheck() {
    if (OfflineStop()) return;
    TellLostSocialLogin();
    // A Facebook login wins over a stored guest, whose id is then not looked at. Without one,
    // three cases remain: an id with its token goes on to WaitPushPlugins, no id leads to a
    // registration, and an id without a token is given up for a new guest.
    if (FacebookManager::GetInstance()->IsLoggedIn()) {
        ChangeConnectStep(Step::FacebookGetUserData);
        return;
    }
    // A guest id without its token (the credential file and its copy lost) can never log in: a
    // login would be refused and the start-up restart for ever.
    if (!PlayerData::GetGuestID().empty() && PlayerData::GetGuestAccessToken().empty()) {
        GoOnAsNewGuest("no token of the stored guest is left");
        return;
    }
    ChangeConnectStep(PlayerData::GetGuestID().empty() ? Step::GuestResister : Step::WaitPushPlugins);
}

void ConnectScene::GoOnAsNewGuest(const char* why) {
    const std::string lost = PlayerData::GetGuestID();
    engine::Log::Warning("start-up: the stored guest ", lost, " cannot log in (", why,
                         "); going on as a new guest");
    engine::Trace::Event("connect.newGuest", {{"why", why}});
    // The old id is put aside before ResetGuestID forgets it. An empty id is not written, as it
    // would overwrite one that was put aside earlier.
    if (!lost.empty()) engine::io::PreferenceStore::SetString("LostGuestUserID", lost);
    PlayerData::ResetGuestID();
    // The player is told on the first occasion; should the same scene have to take another new
    // guest, that happens without a second popup.
    if (!_newGuestTaken)
        if (PopupManager* popups = PopupManager::GetInstance())
            popups->OpenPopup(std::string(PopupType::COMMON), "", kGuestLostText, "CONFIRM", nullptr,
                              nullptr);
    _newGuestTaken = true;
    ChangeConnectStep(Step::GuestResister);
}

void ConnectScene::TellLostSocialLogin() {
    // LoginCheck runs again after a restart or a Facebook login, so the flag keeps the message to
    // one showing for this scene object.
    if (_socialLossTold || !engine::services::SocialAccount::Current().KeptLoginLost()) return;
    _socialLossTold = true;
    engine::Log::Warning("start-up: the kept social login was lost; going on without it");
    engine::Trace::Event("connect.socialLoginLost", {});
    if (PopupManager* popups = PopupManager::GetInstance())
        popups->OpenPopup(std::string(PopupType::COMMON), "", kSocialLoginLostText, "CONFIRM", nullptr,
                          nullptr);
}

void ConnectScene::FacebookGetUserData(int pass) {
    engine::Ref<ConnectScene> self(this);
    FacebookManager::GetInstance()->GetPlayerInfo([self, pass](bool found) {
        if (!self || !self->Live(pass)) return;
        // Missing user data stops the flow behind a restart popup. The friends list that follows
        // is treated more lightly: its callback reports no failure and simply leads on.
        if (!found) {
            PopupManager::OpenRestartPopup(LocalizedString::GetString("324"), "CONFIRM");
            return;
        }
        self->ChangeConnectStep(Step::FacebookGetFriendsData);
    });
}

void ConnectScene::FaceBookGetFriendData(int pass) {
    engine::Ref<ConnectScene> self(this);
    FacebookManager::GetInstance()->GetFriends([self, pass] {
        if (self && self->Live(pass)) self->ChangeConnectStep(Step::WaitPushPlugins);
    });
}

void ConnectScene::SendGuestResister(int pass) {
    if (OfflineStop()) return;
    engine::Ref<ConnectScene> self(this);
    NetworkConnector::GetInstance()->SendGusetResiter(
        [self, pass](const std::string& name, const std::string& json) {
            if (self) self->GuestResistCallback(pass, name, json);
        });
}

void ConnectScene::GuestResistCallback(int pass, const std::string& packetName, const std::string& result) {
    if (!Live(pass) || packetName != ToC_REGIST::kName) return;
    ToC_REGIST reply;
    ParseReply(result, reply);
    // The token goes to the credential store only; the log names the id.
    if (!PlayerData::SetGuestAccount(reply.user_id, reply.access_token)) {
        engine::Log::Error("start-up: the guest account could not be stored");
        // An account that could not be stored is not played with: LoginCheck reads the id and the
        // token back from PlayerData, and the next start-up could not find this guest again.
        PopupManager::OpenRestartPopup(LocalizedString::GetString("338"), "CONFIRM");
        return;
    }
    engine::Log::Info("start-up: registered guest ", reply.user_id);
    ChangeConnectStep(Step::WaitPushPlugins);
}

engine::Routine ConnectScene::WaitPushPlugins(int pass) {
    // Apart from a restart, the wait ends in three ways: there is no push messaging and the loop
    // body does not run, the token arrives, or kPushTokenWait has passed. The token is welcome but
    // not required, so the flow goes on to the game server in all three.
    const float started = engine::Time::time();
    // A device without push messaging never gets a token: nothing to wait for.
    while (AppManager::GetInstance()->pushAvailable) {
        co_await engine::WaitEndOfFrame();
        if (!Live(pass)) co_return;
        if (engine::Time::time() - started > kPushTokenWait) break;
        if (!AppManager::GetInstance()->GetDeviceToken().empty()) break;
    }
    ChangeConnectStep(Step::ReadyGameServerConnect);
}

void ConnectScene::ReadyGameServerConnect() {
    if (OfflineStop()) return;
    // The outcome comes back through the listeners set in Awake: ConnectInitComplete shows the
    // start button, and a SERVER_ERROR for auth or init sends the flow back to the local stage
    // data.
    NetworkConnector::GetInstance()->ReadyConnectGameServer();
}

engine::Routine ConnectScene::_waitStartButtonOn(int pass) {
    // The buttons wait until the title's loading has stopped playing. It is looked at each frame,
    // so a restart ends the wait as well.
    while (titleLoading && titleLoading->playLoading) {
        co_await engine::WaitFrame();
        if (!Live(pass)) co_return;
    }
    if (TitleBg* bg = titleBg.get()) bg->SetEventBi();
    if (engine::ui::TweenPosition* tween = tweener.get()) {
        tween->SetEnabled(true);
        tween->PlayReverse();
    }
    if (start) start->SetActive(true);
    if (engine::ui::Button* play = btnStart.get()) {
        play->SetIsEnabled(true);
        for (const char* name : {"LabelName_Top", "LabelName_Bottom"})
            if (engine::GameObject* label = play->gameObject()->Find(name))
                if (auto* text = label->GetComponent<engine::ui::Label>())
                    text->SetText(LocalizedString::GetString("313"));
        if (auto* animator = play->gameObject()->GetComponent<engine::anim::Animator>())
            animator->SetBool(kTitleIdleFlag, true);
    }
    AppsFlyerManager::GetInstance()->TrekkingShowConnectPlayButton();
    StartCoroutine(_waitFacebookButton(pass));
    // The effect is made once and kept. The member is tested again after the wait, because this
    // step can be entered a second time, for example after a failed Facebook login, and two
    // waiting routines would otherwise make one each.
    if (!_effectStart) {
        co_await engine::WaitSeconds(kButtonEffectWait);
        if (Live(pass) && btnStart && !_effectStart)
            _effectStart =
                engine::Ref<engine::GameObject>(MakeButtonEffect(kStartEffectPath, btnStart.get()));
    }
}

engine::Routine ConnectScene::_waitFacebookButton(int pass) {
    engine::ui::Button* button = btnFacebookLogin.get();
    if (!button) co_return;
    button->gameObject()->SetActive(false);
    for (const char* name : {"LabelName_Top", "LabelName_Bottom"})
        if (engine::GameObject* label = button->gameObject()->Find(name))
            if (auto* text = label->GetComponent<engine::ui::Label>())
                text->SetText(LocalizedString::GetString("206"));
    _facebookButtonPlaced = false;
    co_await engine::WaitSeconds(kFacebookButtonWait);
    // Set before the Live test, so a routine that ends early does not leave WaitsForStart false
    // for good. It says that the button's place is settled, not that the button is visible.
    _facebookButtonPlaced = true;
    if (!Live(pass) || !btnFacebookLogin) co_return;
    // The button stays hidden for a player who is already logged in, and also when start was
    // pressed during the wait, which has moved the step to DownLoadAssetBundle.
    if (NetworkConnector::facts().facebookLoggedIn || _currConnectStep == Step::DownLoadAssetBundle)
        co_return;
    btnFacebookLogin->gameObject()->SetActive(true);
    if (auto* animator = btnFacebookLogin->gameObject()->GetComponent<engine::anim::Animator>())
        animator->SetBool(kTitleIdleFlag, true);
    std::string badge;
    if (engine::GameObject* reward = fbLoginReward.get()) {
        const bool given = LocalData::rewardFacebookLoggedIn();
        reward->SetActive(!given);
        // With a reward count of 50 not yet given, the badge reads "x50". Once the reward is given
        // its object is hidden and the traced badge stays empty.
        if (!given) badge = "x" + std::to_string(LocalData::facebookLoginRewardCount);
        if (!given && lblRewardCount) lblRewardCount->SetText(badge);
    }
    engine::Trace::Event("connect.facebookButton", {{"reward", badge}});
    if (!_effectFacebook) {
        co_await engine::WaitSeconds(kButtonEffectWait);
        if (Live(pass) && btnFacebookLogin && !_effectFacebook)
            _effectFacebook = engine::Ref<engine::GameObject>(
                MakeButtonEffect(kFacebookEffectPath, btnFacebookLogin.get()));
    }
}

engine::GameObject* ConnectScene::MakeButtonEffect(const char* path, engine::ui::Button* button) {
    // Gives null when the button is missing or the effect cannot be loaded. The caller then stores
    // an empty Ref, so the next entry into the step tries again.
    if (!button) return nullptr;
    engine::GameObject* effect = BuiltinResources::LoadObject(AssetType::Effect, path, button->gameObject());
    if (!effect) return nullptr;
    effect->SetParent(button->gameObject(), false);
    effect->SetActive(true);
    // In front of the button's picture, at the view's highest order.
    RenderQueueModifier::AddToObject(effect, button->gameObject()->GetComponent<engine::ui::Widget>(),
                                     RenderQueueModifier::RenderType::FRONT, GetHighSortingOrder());
    engine::Trace::Event("connect.buttonEffect", {{"effect", effect->name()}});
    return effect;
}

bool ConnectScene::WaitsForStart() const {
    // The step alone is not enough, since it already reads ShowStartButton while the loading is
    // still playing. The Facebook button's place must be settled too, the start group active and
    // the start button enabled.
    return _currConnectStep == Step::ShowStartButton && _facebookButtonPlaced && start &&
           start->activeInHierarchy() && btnStart && btnStart->isEnabled();
}

void ConnectScene::OnClickStart() {
    // Both buttons go at once, so while the start waits for popups a second press cannot begin it
    // again or open the Facebook login.
    if (btnStart) btnStart->gameObject()->SetActive(false);
    if (btnFacebookLogin) btnFacebookLogin->gameObject()->SetActive(false);
    // A popup that opened as the button was pressed (a reply taken meanwhile), or the one of a
    // recovered purchase still on its way, is read first: the scene's switch would drop it unread.
    if (StartWaitsForPopups()) {
        _startAfterPopups = true;
        return;
    }
    ChangeConnectStep(Step::DownLoadAssetBundle);
}

bool ConnectScene::StartWaitsForPopups() {
    const PopupManager* popups = PopupManager::PeekInstance();
    if (popups && popups->GetPopupCount() > 0) return true;
    // A payment request ends by its reply or its time-out, so the start is never held for ever.
    const ServerConnector* connector = ServerConnector::PeekInstance();
    if (!connector) return false;
    // Looks at the request under way and then at the queued names, so a payment holds the start
    // from its queuing on. With no connector there can be no such request and the start is free.
    if (const ServerConnector::RequestInfo* current = connector->currentRequest();
        current && current->packetName == ToS_PAYMENT::kName)
        return true;
    const std::vector<std::string> queued = connector->queuedPacketNames();
    return std::find(queued.begin(), queued.end(), ToS_PAYMENT::kName) != queued.end();
}

void ConnectScene::OnClickFacebookLogin() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (Util::IsNotReachableNetwork()) {
        // Restart mode is off here, so the popup's button restarts nothing and the start screen
        // stays as it was.
        ShowNetworkPopup(false);
        return;
    }
    ChangeConnectStep(Step::FaceBookLogin);
}

void ConnectScene::FacebookLogin() {
    // This step has no follower of its own: FacebookLoginSuccess leads on to LoginCheck, and
    // FacebookLoginFail slides the logo back and shows the buttons again.
    if (start) start->SetActive(false);
    if (engine::ui::TweenPosition* tween = tweener.get()) {
        tween->SetEnabled(true);
        tween->PlayForward();
    }
    SetTitleLoading(LocalizedString::GetString("6013"));
    FacebookManager::GetInstance()->LoginProcess(true);
}

// ---- Step 11 and the routing ----

engine::Routine ConnectScene::OnDownLoadAssetBundle(int pass) {
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    const int headStage = LocalData::playerData ? LocalData::playerData->backupHeadStage() : 0;
    // The first of two downloads, made when the next chapter or all stages are due. Without player
    // data the head stage counts as 0. The asset bundles further down are decided separately, so
    // either download can run without the other.
    if (patches->IsNextChapterDownload_HeadStage(headStage) || patches->IsAllStageDownload()) {
        if (engine::ui::TweenPosition* tween = tweener.get()) {
            // The logo is put straight at the tween's end position, with the tween switched off so
            // that it cannot move the logo away again.
            tween->SetEnabled(false);
            tween->gameObject()->SetLocalPosition(tween->to);
        }
        if (TitleLoading* loading = titleLoading.get()) loading->isTitleLoadingShow(true);
        engine::RoutineHandle routine = patches->StartPatchSystem();
        // Watching the handle frame by frame lets this routine end as soon as its pass is over,
        // even if the patch routine is still running.
        while (routine.IsRunning()) {
            co_await engine::WaitFrame();
            if (!Live(pass)) co_return;
        }
    }
    // One item of type Start or Background is enough. With none, an empty list included, there is
    // nothing to fetch and the bundle manager is not set up at all.
    bool wanted = false;
    for (const DownLoadSetting::Item& item : DownLoadSetting::GetDownLoadSettingItemList())
        wanted = wanted || item.downLoadType == DownLoadSetting::DownLoadType::Start ||
                 item.downLoadType == DownLoadSetting::DownLoadType::Background;
    if (!wanted) {
        CompleteAssetBundleDownload();
        co_return;
    }
    ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
    // The address was set by ConnectCallback, so this step depends on the connect reply having
    // been taken.
    loader->InitAssetbundleManager(AppManager::GetInstance()->GetAssetBundleUrl(), nullptr);
    while (!loader->IsAssetBundleManagerInit()) {
        co_await engine::WaitFrame();
        if (!Live(pass)) co_return;
    }
    if (TitleLoading* loading = titleLoading.get()) loading->isTitleLoadingShow(true);
    std::optional<bool> downloaded;
    BackgroundDownLoadManager::GetInstance()->StartDownLoad([&downloaded](bool ok) { downloaded = ok; });
    while (!downloaded) {
        co_await engine::WaitFrame();
        if (!Live(pass)) co_return;
    }
    if (!*downloaded) {
        // RestartConnect raises _pass and enters the connect step itself, so this routine has to
        // end right after it.
        RestartConnect();
        co_return;
    }
    patches->SaveAllStageDownload();
    co_await engine::WaitSeconds(1.0f);
    if (Live(pass)) CompleteAssetBundleDownload();
}

bool ConnectScene::IsReturningPlayer() {
    // Both must hold: a record of the first stage and a head stage that has moved on from it.
    // Missing player data reads as the first stage, so such a player counts as new.
    const StageProcessData* progress = LocalData::stageProcessData.get();
    const bool played = progress && progress->GetStageProcess(kFirstStage) != nullptr;
    const int head = LocalData::playerData ? LocalData::playerData->headStage() : kFirstStage;
    return played && head != kFirstStage;
}

void ConnectScene::CompleteAssetBundleDownload() {
    SetTitleLoading(LocalizedString::GetString("6013"));
    const int head = LocalData::playerData ? LocalData::playerData->headStage() : kFirstStage;
    const int headIndex = StageDataManager::GetInstance()->GetStageIndexBySequenceNum(head);
    // The index is written just while the TUTORIAL_ONOFF event is 1 and the index is at most 5: a
    // head index of 5 is written, while 6 leaves the earlier value in place.
    const auto tutorial = LocalData::_buttonEventList.find("TUTORIAL_ONOFF");
    if (tutorial != LocalData::_buttonEventList.end() && tutorial->second == 1 && headIndex <= 5)
        engine::io::PreferenceStore::SetInt("Tutorial_Stage_Index", headIndex);
    if (IsReturningPlayer()) {
        // A returning player needs both the network and an initialised game login; PlayFirstStage
        // makes the same test for a new player.
        if (Util::IsNotReachableNetwork() || !NetworkConnector::GetInstance()->gameInited()) {
            ShowNetworkPopup(true);
            return;
        }
        SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
        const ADData* ads = LocalData::adData.get();
        // The ad is due when three things hold: the head stage has passed the ad's threshold, the
        // ad is in use, and no waiting time is left. With a threshold of 10, head index 11
        // qualifies and 10 does not.
        const bool adDue = ads && ads->lobbyBeforeHeadStage() < headIndex &&
                           ads->isUseAdCheck("START_AD_USE") &&
                           ads->GetADLeftTime(ADType::START_AD_TITLE) <= 0;
        ChangeConnectStep(adDue ? Step::PlayAD : Step::LoadLobbyScene);
        return;
    }
    // A new player goes straight into the first stage, but that takes at least one life; without
    // one, or without player data, the lobby comes first.
    if (LocalData::playerData && LocalData::playerData->lifeCount() >= 1)
        PlayFirstStage();
    else
        ChangeConnectStep(Step::LoadLobbyScene);
}

void ConnectScene::PlayFirstStage() {
    if (Util::IsNotReachableNetwork() || !NetworkConnector::GetInstance()->gameInited()) {
        ShowNetworkPopup(true);
        return;
    }
    // Done on both roads out of the scene, here and in LoadLobbyScene, so the world map and the
    // league state are set whichever scene comes next.
    CommonAndLeagueWorldMapSetting();
    SoundManager::PlayEffectSound(EffectSound::sound_ui_play);
    StageDataManager* stages = StageDataManager::GetInstance();
    const StageData* stage = stages->GetStageDataByStageNum(kFirstStage);
    const std::vector<std::string> startItems;
    NetworkConnector::GetInstance()->PlayGame(StartPopup::PlayMode(kFirstStage, false), stage, &startItems,
                                              nullptr);
    const StageProcessData* progress = LocalData::stageProcessData.get();
    // A player new to the stage has no record yet, which counts as 0 failures when the stage
    // manager is told of the start.
    const StageProcess* record = progress ? progress->GetStageProcess(kFirstStage) : nullptr;
    const int failCount = record ? record->failCount : 0;
    LocalData::exitGameSceneHeartShortage = false;
    StageManager* manager = StageManager::GetInstance();
    manager->SaveStageNum(kFirstStage, stages->GetStageIndexBySequenceNum(kFirstStage));
    manager->AfterSendStartGame(true, startItems, 0, failCount);
    LocalData::SetClearLastPlayedData();
    _flowEnded = true;
    engine::Trace::Event("connect.route", {{"to", "InGame"}, {"stage", kFirstStage}});
    SceneManager::GetInstance()->LoadScene(SceneManager::SceneName::InGame,
                                           SceneManager::SceneChangeEffect::Normal);
}

void ConnectScene::CommonAndLeagueWorldMapSetting() {
    const int chapters = StageDataManager::GetInstance()->GetMaxChapter();
    ChampionsLeagueData* league = LocalData::championsData.get();
    // League data with an empty key counts as no league: the chapter list is then built without it
    // and isStartOpenChampionsLeague becomes false.
    const bool withLeague = league && !league->m_league_key.empty();
    if (WorldMapSetting* worldMap = AppManager::GetInstance()->GetWorldMapSetting())
        worldMap->SetCurrentChapterList(chapters, withLeague);
    if (!league) return;
    league->isStartOpenChampionsLeague = withLeague;
    // Written only with a league, and to false as well as true: it is true when the league is open
    // and the player has cleared everything.
    if (withLeague)
        league->IsFirstInfoPopupOpen(league->IsOpenChampionsLeague() && LocalData::playerData &&
                                     LocalData::playerData->IsAllClear());
    // A league reward that is still waiting protects the league's saved data: that data is renewed
    // only when no reward popup is due, and otherwise isTitleReward is set in its place.
    if (!league->IsRewardPopupOpen()) {
        ChampionsLeagueData::SetClearData();
        league->SetChampionSaveData();
    } else {
        league->isTitleReward = true;
    }
}

void ConnectScene::PlayAD() {
    // An ad that is not loaded is skipped without asking the server.
    if (!ADManager::IsInterADLoad(ADType::START_AD_TITLE)) {
        ChangeConnectStep(Step::LoadLobbyScene);
        return;
    }
    // Set before the request goes out, so an answer that comes at once already finds it. The chain
    // from here: StartShowAD shows the ad, its end calls EndADCallback, that reports to the
    // server, and EndShowAD leads to the lobby.
    _waitingStartAd = true;
    const int pass = _pass;
    engine::Ref<ConnectScene> self(this);
    NetworkConnector::GetInstance()->StartAD(
        ADType::START_AD_TITLE, ADMaxCount::NONE, ADUse::START_AD_USE,
        [self, pass](const std::string& name, const std::string&) {
            // A refusal by error reply takes the refusal road, unless the transport already asks
            // for a restart.
            if (!self || !self->Live(pass) || name != ToC_ERROR::kName || !self->_waitingStartAd) return;
            const ServerConnector* connector = ServerConnector::instance();
            if (connector && connector->isLocked()) return;
            self->_waitingStartAd = false;
            self->ChangeConnectStep(Step::LoadLobbyScene);
        });
}

void ConnectScene::EndADCallback(int pass, const std::string& adNetwork) {
    if (!Live(pass)) return;
    engine::Ref<ConnectScene> self(this);
    NetworkConnector::GetInstance()->EndAD(ADType::START_AD_TITLE, adNetwork,
                                           [self, pass](const std::string& name, const std::string&) {
                                               // A normal reply is passed over here, since the step
                                               // is left through EndShowAD; an error reply has to
                                               // send that message itself, or the flow would stay
                                               // in PlayAD.
                                               if (!self || !self->Live(pass) || name != ToC_ERROR::kName)
                                                   return;
                                               const ServerConnector* connector = ServerConnector::instance();
                                               if (connector && connector->isLocked()) return;
                                               // As the end's broadcast would: 0.5 s later, the lobby.
                                               Messenger::Broadcast(MessengerEvent::EndShowAD, false);
                                           });
}

void ConnectScene::LoadLobbyScene() {
    ChampionsLeagueData* league = LocalData::championsData.get();
    // With a league key set, everything cleared and ClientVersionCheck giving true, the lobby is
    // not loaded. The popup's answer clears the league data and opens the store page, and no step
    // follows.
    if (league && !league->m_league_key.empty() && LocalData::playerData &&
        LocalData::playerData->IsAllClear() && league->ClientVersionCheck()) {
        PopupManager::OpenCommonPopup("", "6114", "CONFIRM", [](const std::string&) {
            ChampionsLeagueData::SetClearData();
            StorePage::Open();
        });
        return;
    }
    CommonAndLeagueWorldMapSetting();
    _flowEnded = true;
    engine::Trace::Event("connect.route", {{"to", "Lobby"}, {"stage", 0}});
    SceneManager::GetInstance()->LoadScene(SceneManager::SceneName::Lobby,
                                           SceneManager::SceneChangeEffect::Normal);
}

// ---- Step 21 ----

void ConnectScene::PlayVideo() {
    SoundManager::StopBGM_immediate();
    // Written before the movie starts, so the intro counts as played even if it is broken off.
    engine::io::PreferenceStore::SetInt("PlayIntroVideo", 1);
    // A movie object left from an earlier call is played again, so no second one is made under the
    // camera.
    if (VideoSizeRefresh* movie = _movie ? _movie->GetComponent<VideoSizeRefresh>() : nullptr) {
        movie->Play();
        return;
    }
    UIManager* views = UIManager::GetInstance();
    engine::GameObject* object = VideoSizeRefresh::Create(views->cameraObject());
    if (!object) return;
    _movie = engine::Ref<engine::GameObject>(object);
    engine::Ref<ConnectScene> self(this);
    const int pass = _pass;
    object->GetComponent<VideoSizeRefresh>()->ConnectScenePopup([self, pass] {
        if (self && self->Live(pass)) self->EndReached();
    });
    gameObject()->SetActive(false);
}

void ConnectScene::EndReached() {
    // PlayVideo stopped the music, so it is started again here. The choice after that is like the
    // one after the downloads but without an ad: a new player with a life goes to the first stage,
    // and the rest go to the lobby.
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    if (!IsReturningPlayer() && LocalData::playerData && LocalData::playerData->lifeCount() >= 1) {
        PlayFirstStage();
        return;
    }
    ChangeConnectStep(Step::LoadLobbyScene);
}
