#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "ui/UIPnlView.h"

class TitleBg;
class TitleLoading;
struct StageArrData;

// The start-up scene's view (view 1): the title screen and the start-up flow, a state machine
// over ConnectStep. Each step is entered through ChangeConnectStep, which records it and runs
// its entry action; the completion of that action (a routine, a reply, a popup result) enters
// the next step. The road: splash, title, local stage file, plug-ins, storage consent, the
// game-server address and connect (version check), setting file, stage file download, terms,
// the login road (Facebook or guest), the push-token wait, the game-server login, the title's
// start button, the content check and the routing (the first stage for a new player, else the
// lobby, possibly after the title ad).
//
// Every restart begins a new pass: a completion that belongs to an earlier pass (a reply, a
// routine, a popup result) enters no step, so the flow never runs twice.
//
// Trace: "connect.step" {step, name} at every ChangeConnectStep, "connect.route" {to, stage}
// when the flow leaves for a scene, "connect.text" {text} when the title's text line changes,
// "connect.facebookButton" {reward: the badge's text, empty without one} when the Facebook
// button comes up.
class ConnectScene : public UIPnlView {
public:
    // What the start-up tells a player whose guest or social login could not be restored.
    static constexpr const char* kGuestLostText =
        "The saved game on this device could not be found. You are playing as a new guest.";
    static constexpr const char* kSocialLoginLostText =
        "Your Facebook login on this device could not be restored. Log in again with the Facebook button.";

    enum class ConnectStep : int {
        None = 0,
        Splash = 1,
        TitleSpine = 2,
        DownloadLocalStage = 3,
        TitleIntro = 4,
        StorageAgree = 5,
        AccessTerms = 6,
        GetUrl = 7,
        SendConnect = 8,
        SettingLoad = 9,
        DownloadStage = 10,
        DownLoadAssetBundle = 11,
        LoginCheck = 12,
        FacebookGetUserData = 13,
        FacebookGetFriendsData = 14,
        GuestResister = 15,
        WaitPushPlugins = 16,
        ReadyGameServerConnect = 17,
        ShowStartButton = 18,
        FaceBookLogin = 19,
        PlayAD = 20,
        PlayVideo = 21,
        LoadLobbyScene = 22,
    };
    static std::string_view ConnectStepName(ConnectStep step);

    static constexpr const char* kTemplateName = "ConnectScene";
    // The waits of the road, in seconds.
    static constexpr float kTitleFirstWait = 0.3f;
    static constexpr float kTitleSecondWait = 1.4f;
    static constexpr float kCommonWait = 0.5f;
    static constexpr float kStorageWait = 0.5f;
    static constexpr float kPushTokenWait = 3.0f;
    static constexpr float kFacebookButtonWait = 0.4f;
    static constexpr float kButtonEffectWait = 0.5f;
    // The glows of the start and social-login buttons, and the buttons' idle flag.
    static constexpr const char* kStartEffectPath = "Effect/Lobby/play_effect_02";
    static constexpr const char* kFacebookEffectPath = "Effect/Lobby/f_connect_effect_02";
    static constexpr const char* kTitleIdleFlag = "title_idle";
    static constexpr float kEndAdWait = 0.5f;
    static constexpr float kLogoSlideWait = 2.5f;
    static constexpr int kFirstStage = 101;

    // The template: the view's tree with the children its parts are found by.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // Registers the start-up's templates (this view, the network and update popups, the terms
    // and consent popups), replacing earlier builders of the same names.
    static void RegisterTemplates();
    // The view when the start-up scene shows it; null otherwise.
    static ConnectScene* Current();

    // ---- Parts (found by path in AutoSetting) ----
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::ui::Button> btnFacebookLogin;
    engine::Ref<engine::ui::Button> btnStart;
    engine::Ref<engine::GameObject> fbLoginReward;
    engine::Ref<engine::ui::Label> lblRewardCount;
    engine::Ref<TitleBg> titleBg;
    engine::Ref<TitleLoading> titleLoading;
    engine::Ref<engine::ui::Texture> textureLogoBg;
    engine::Ref<engine::ui::Texture> textureLog;
    engine::Ref<engine::ui::TweenPosition> tweener;
    engine::Ref<engine::ui::Label> lblVersion;
    engine::Ref<engine::ui::TweenAlpha> splashTweener;
    engine::Ref<engine::ui::ProgressBar> _progressbar;

    // ---- Flow state ----
    bool isLocalMapFile = false;
    std::string _serverMapVersion;
    bool fadeOut = false;
    bool _initedAnchor = false;

    void AutoSetting() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // ---- The flow ----
    void ChangeConnectStep(ConnectStep step);
    void ChangeConnectStep(int step) { ChangeConnectStep(static_cast<ConnectStep>(step)); }
    ConnectStep GetCurrConnectStep() const { return _currConnectStep; }
    // The title waits for the player: the start button shows and the social-login button has
    // come up (or stays away for a logged-in account).
    bool WaitsForStart() const;
    engine::GameObject* effectStart() const { return _effectStart.get(); }
    engine::GameObject* effectFacebook() const { return _effectFacebook.get(); }
    // Restarts at step 8 (a failed bundle download), at step 2 (the restart popup's action) or
    // at step 3 (a transport failure of the connect or the login).
    void RestartConnect();
    void RestartConnectOnAnotherScene();
    void ConnectSceneServerError(const std::string& packetName, const std::string& error);
    // The pass the flow is in (a restart begins the next).
    int pass() const { return _pass; }

    // ---- Player answers ----
    void AgreeCheckBox();
    void CallFromNativePermission(const std::string& text);
    void OnClickStart();
    // Whether a popup shows or a payment (a recovered purchase's) is on its way.
    static bool StartWaitsForPopups();
    void OnClickFacebookLogin();
    void UpdateCallback();

    // ---- Text lines of the title ----
    void SetInitLog(const std::string& text);
    void SetTitleLoading(const std::string& text);
    void SetBottomLog(const std::string& text);
    void SetProgressbar(int current, int total);
    void SetProgressBar(float value);

    // ---- Pieces the other parts and the tests reach ----
    // The version check of a connect reply's store_version text.
    void UpDateCheck(const std::string& storeVersion);
    // The stage file step's decision.
    bool IsDownLoadStage() const;
    void DownLoadStageComplete(const StageArrData& data);
    // The title's anchors (once, on the first frame) and the logo slide's layout.
    void ApplyAnchors();
    void LayoutLogoSlide();
    // Whether a player counts as returning (a record of stage 101 and a head stage past it).
    static bool IsReturningPlayer();

    // The 0.5 s common wait of steps 7, 8 and 15.
    engine::Routine commonWaiteConnectScene(ConnectStep step, int pass);

private:
    bool Live(int pass) const { return pass == _pass; }
    // The network popup in restart mode when the network is down; true then.
    bool OfflineStop();
    void ShowNetworkPopup(bool needRestart, std::string detail = {});
    // An address in the clear named by a reply: logged, traced, and the network popup (restart).
    void RefuseAddress(const std::string& what);
    void RestartCleanUp();

    // Entry actions.
    engine::Routine TitleRoutine(int pass);
    void DownloadLocalStage();
    void TitleIntro();
    engine::Routine StorageAgreeRoutine(int pass);
    void ShowConsentPopup(bool accept);
    void AccessTerms();
    void SendGetUrl(int pass);
    void ResultGetUrl(int pass, const std::string& packetName, const std::string& result);
    void SendConnect(int pass);
    void ConnectCallback(int pass, const std::string& packetName, const std::string& result);
    void LoadLocalFileSettingDownload();
    void DownLoadStage();
    void LoginCheck();
    // The stored guest cannot log in (no token left, or the server refused its session): the
    // player is told, the old id is kept aside (preference "LostGuestUserID") and a new guest
    // registers, once a start.
    void GoOnAsNewGuest(const char* why);
    // Tells the player, once, that the social login kept on this device was lost.
    void TellLostSocialLogin();
    void FacebookGetUserData(int pass);
    void FaceBookGetFriendData(int pass);
    void SendGuestResister(int pass);
    void GuestResistCallback(int pass, const std::string& packetName, const std::string& result);
    engine::Routine WaitPushPlugins(int pass);
    void ReadyGameServerConnect();
    engine::Routine _waitStartButtonOn(int pass);
    engine::Routine _waitFacebookButton(int pass);
    void FacebookLogin();
    engine::Routine OnDownLoadAssetBundle(int pass);
    void CompleteAssetBundleDownload();
    void PlayFirstStage();
    void CommonAndLeagueWorldMapSetting();
    void PlayAD();
    void EndADCallback(int pass, const std::string& adNetwork);
    void LoadLobbyScene();
    void PlayVideo();
    void EndReached();
    engine::Routine LogoSlide();
    engine::Routine Splash(int pass);
    engine::Routine DeveloperSpines();
    // Error replies of the login road that neither lock nor restart leave no way on: the
    // restart popup then.
    void WatchErrorReplies();
    // One glow from the packaged effect under its button, kept in place, drawn in front of the
    // button at the view's highest order; null when the effect cannot be made.
    engine::GameObject* MakeButtonEffect(const char* path, engine::ui::Button* button);

    ConnectStep _currConnectStep = ConnectStep::None;
    int _pass = 0;
    bool _waitingStartAd = false;
    bool _newGuestTaken = false;
    bool _socialLossTold = false;
    bool _flowEnded = false;
    // The start button was pressed while a popup showed (a recovered purchase's reward): the start
    // goes on once no popup is left.
    bool _startAfterPopups = false;
    bool _facebookButtonPlaced = false;
    engine::Ref<engine::GameObject> _effectStart;
    engine::Ref<engine::GameObject> _effectFacebook;
    engine::Ref<engine::GameObject> _movie;
    int64_t _progressListener = 0;
};
