/*
 * Runs the settings view, from building its object tree to storing what the player switches.
 * AutoSetting resolves the parts by path and attaches handlers, Show fills in texts and states
 * from the stored settings, and OnCompleteShowAction opens the popup to touches. Sound changes go
 * straight to SoundManager, while a push change is applied locally first and then confirmed or put
 * back when the server replies. The names used in Build are the lookup keys for the other methods,
 * so both sides have to agree.
 */
#include "popups/SettingPopup.h"

#include "app/AndroidNative.h"
#include "app/BuildSetting.h"
#include "app/MessengerEvent.h"
#include "app/VideoSizeRefresh.h"
#include "app/WEB_URL.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/WebView.h"
#include "engine/ui/BoxCollider.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/FacebookLoginCheck.h"
#include "popups/SupportPage.h"
#include "social/FacebookManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Each language button with its language and the text id of the language's name.
constexpr struct {
    // Object name under "SelectLanguage": Build creates it, AutoSetting and Show look it up. Build
    // also places the buttons in table order, so moving a row moves its button.
    const char* button;
    Language language;
    const char* name;
} kLanguageButtons[] = {{"btnKor", Language::KOR, "7010"},  {"btnEng", Language::ENG, "7011"},
                        {"btnJap", Language::JAP, "7012"},  {"btnSpn", Language::SPA, "7013"},
                        {"btnGer", Language::GER, "7014"},  {"btnChs", Language::CHIS, "7015"},
                        {"btnCht", Language::CHIT, "7016"}, {"btnRus", Language::RUS, "7017"}};

// The labelled controls whose texts never change: their label and text id.
constexpr std::pair<const char*, const char*> kFixedTexts[] = {
    {"topSettings/sound/toggleSound/Label", "7003"},
    {"topSettings/bgm/toggleBgm/Label", "7004"},
    {"SelectLanguage/btnCopy/Label", "7005"},
};

// Does nothing when the label was not found, so one absent label does not stop the rest of the
// popup from being filled.
void SetLabel(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* l = label.get()) l->SetText(text);
}

// Opens an address of a text or a setting in the web popup (its bar, back, forward and close);
// anything but https with a host is refused and logged.
void OpenPage(const std::string& address, const char* what) {
    if (!engine::services::IsHttpsAddressWithHost(address)) {
        // The log line names the page by its short description and leaves the refused address out.
        engine::Log::Warning("settings: the ", what, " address is not https with a host; not opened");
        return;
    }
    Util::OpenWebView(address);
}

// Gives an empty string while no player data is loaded, so the account line and the copy button
// need no null check of their own.
std::string UserId() {
    const PlayerData* player = LocalData::playerData.get();
    return player ? player->userId() : std::string();
}

}  // namespace

// Meant to run once per object: the toggle handlers are appended to onChange, so a second run
// would make each change fire twice.
void SettingPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::SettingPopup;
    // Looks up plain objects by their path below the popup. A path that finds nothing leaves an
    // empty Ref, which is why later code tests get() before each use.
    const auto object = [this](const char* path) {
        return engine::Ref<engine::GameObject>(gameObject()->Find(path));
    };
    popupFrame = Part<PopupFrame>("frame");
    _title = Part<eui::Label>("Title");
    _touchLock = object("TouchLock");
    trSound = object("topSettings/sound");
    toggleSound = Part<eui::Toggle>("topSettings/sound/toggleSound");
    trBgm = object("topSettings/bgm");
    toggleBgm = Part<eui::Toggle>("topSettings/bgm/toggleBgm");
    // Only looked up here; its click handler is attached in OnCompleteShowAction.
    _btnPush = Part<eui::Button>("CheckButtons/CheckButton1");
    _lblPush = Part<eui::Label>("CheckButtons/CheckButton1/Label");
    _pushOn = object("CheckButtons/CheckButton1/On");
    _pushOff = object("CheckButtons/CheckButton1/Off");
    _lblPushOn = Part<eui::Label>("CheckButtons/CheckButton1/On/Label");
    _lblPushOff = Part<eui::Label>("CheckButtons/CheckButton1/Off/Label");
    lblAccountNum = Part<eui::Label>("accountInfo/lblAccountNum");
    lblVersion = Part<eui::Label>("accountInfo/lblVersion");
    fbLoginReward = object("accountButtons/btnFbLogin/Reward");
    lblRewardCount = Part<eui::Label>("accountButtons/btnFbLogin/Reward/Count");
    trSelectLanguage = object("SelectLanguage");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());

    btnClose = BindButton(this, "btnClose", &SettingPopup::OnClickClose);
    btnTwitter = BindButton(this, "topSettings/twitter", &SettingPopup::OnClickTwitter);
    btnGuide = BindButton(this, "extraButtons/btnGuide", &SettingPopup::OnClickGuide);
    btnTerams = BindButton(this, "extraButtons/btnTerms", &SettingPopup::OnClickTerams);
    btnContactUs = BindButton(this, "extraButtons/btnContactUs", &SettingPopup::OnClickQNA);
    btnVdieo = BindButton(this, "extraButtons/btnVideo", &SettingPopup::OnClickVdieo);
    btnFbLogin = BindButton(this, "accountButtons/btnFbLogin", &SettingPopup::OnClickFaceBook);
    btnFbLogout = BindButton(this, "accountButtons/btnFbLogout", &SettingPopup::OnClickFaceBook);
    btnCopy = BindButton(this, "SelectLanguage/btnCopy", &SettingPopup::OnClickCopy);
    // The handlers below keep this Ref rather than a raw pointer and resolve it at each call, so a
    // click or change that comes after the popup is gone does nothing.
    const engine::Ref<SettingPopup> self(this);
    for (const auto& row : kLanguageButtons) {
        const std::string path = std::string("SelectLanguage/") + row.button;
        // The capture copies the language out of the row as an int, the form OnClickLanguage
        // takes, so each button keeps its own value after the loop moves on. A button absent from
        // the layout is skipped.
        if (auto button = Part<eui::Button>(path.c_str()))
            button->AddOnClick([self, language = static_cast<int>(row.language)] {
                if (SettingPopup* view = self.get()) view->OnClickLanguage(language);
            });
    }
    if (eui::Toggle* toggle = toggleBgm.get())
        toggle->onChange.push_back([self](bool on) {
            if (SettingPopup* view = self.get()) view->OnChangeBgm(on);
        });
    if (eui::Toggle* toggle = toggleSound.get())
        toggle->onChange.push_back([self](bool on) {
            if (SettingPopup* view = self.get()) view->OnChangeSound(on);
        });
}

void SettingPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    const NetworkConnector* network = NetworkConnector::PeekInstance();
    // The social button needs Japanese and a server other than the review one. Without a connector
    // the review test is false, so the language alone decides.
    const bool social = !(network && network->isConnectReviewServer()) &&
                        LanguageManager::GetInstance()->language() == Language::JAP;
    if (eui::Button* twitter = btnTwitter.get()) twitter->gameObject()->SetActive(social);
    // With the third control hidden, the two switches leave their places in the row of three, x
    // -180 and 0, for -93 and 93, which centres the pair.
    if (!social) {
        if (engine::GameObject* sound = trSound.get()) sound->SetLocalPosition(soundOffset);
        if (engine::GameObject* bgm = trBgm.get()) bgm->SetLocalPosition(bgmOffset);
    }
    SetLabel(_lblPushOn, LocalizedString::GetString("1019"));
    SetLabel(_lblPushOff, LocalizedString::GetString("1020"));
    // The toggles mean "on" while the stored flags mean "muted", hence the negation here and in
    // the next line.
    if (eui::Toggle* toggle = toggleBgm.get()) toggle->Set(!SoundManager::GetMuteBgm(), false);
    if (eui::Toggle* toggle = toggleSound.get()) toggle->Set(!SoundManager::GetMuteSound(), false);
    SetLabel(lblAccountNum, LocalizedString::GetString("1010", {UserId()}));
    const SERVER target = BuildSetting::instance().targetServer;
    const std::string version = BuildSetting::GetBuildVersion();
    // Beta puts the server after the version, real shows the version alone, and other servers put
    // their name first. With version "1.2", beta reads "1.2 / beta" and real reads "1.2".
    std::string versionText;
    if (target == SERVER::beta)
        versionText = version + " / beta";
    else if (target == SERVER::real)
        versionText = version;
    else
        versionText = std::string(ServerText(target)) + " / " + version;
    SetLabel(lblVersion, LocalizedString::GetString("1015", {versionText}));
    SetLabel(_title, LocalizedString::GetString("6201"));
    SetFacebookButtons();
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // The same parent holds btnCopy, so outside alpha and beta the copy button disappears together
    // with the language buttons.
    if (engine::GameObject* languages = trSelectLanguage.get())
        languages->SetActive(target == SERVER::alpha || target == SERVER::beta);
    SetLabel(_lblPush, LocalizedString::GetString("1017"));
    // Points at the Ref members instead of copying them. These four buttons carry their caption in
    // a child named "Text", the name Build gives it, while the push, language and copy buttons use
    // "Label".
    const std::pair<engine::Ref<eui::Button>*, const char*> texts[] = {
        {&btnGuide, "1003"}, {&btnTerams, "1012"}, {&btnContactUs, "1002"}, {&btnVdieo, "1016"}};
    for (const auto& [button, id] : texts)
        if (eui::Button* b = button->get())
            if (engine::GameObject* text = b->gameObject()->Find("Text"))
                if (auto* label = text->GetComponent<eui::Label>())
                    label->SetText(LocalizedString::GetString(id));
    // These labels have no member of their own, so they are looked up again at each opening, as
    // are the language names below.
    for (const auto& [path, id] : kFixedTexts)
        if (auto label = Part<eui::Label>(path)) label->SetText(LocalizedString::GetString(id));
    for (const auto& row : kLanguageButtons)
        if (auto label = Part<eui::Label>((std::string("SelectLanguage/") + row.button + "/Label").c_str()))
            label->SetText(LocalizedString::GetString(row.name));
    // The markers start from the stored value; OnResultServer later compares the two to see
    // whether a change held.
    SetPushMarkers(LocalData::IsServerPush());
    // OnCompleteShowAction takes the cover off again. Without that call the popup would stay
    // covered.
    if (engine::GameObject* lock = _touchLock.get()) lock->SetActive(true);
}

void SettingPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
    // Attaches the push handler on the first completed opening only. A second handler would flip
    // the setting twice per click: from on to off and straight back to on.
    if (!_pushBound) {
        _pushBound = true;
        if (eui::Button* push = _btnPush.get())
            push->AddOnClick([self = engine::Ref<SettingPopup>(this)] {
                if (SettingPopup* view = self.get()) view->OnClickServerPush();
            });
    }
    if (engine::GameObject* lock = _touchLock.get()) lock->SetActive(false);
}

void SettingPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

bool SettingPopup::CallAndoirdBackKey() {
    // _video is not cleared here, so the movie counts as running for as long as the Ref still
    // resolves. A press spent on skipping it returns false and one without a movie returns true,
    // which lets the caller tell them apart.
    if (VideoSizeRefresh* video = _video.get()) {
        video->Skip();
        return false;
    }
    return true;
}

void SettingPopup::OnEnable() {
    // The id is kept so that OnDisable can remove exactly this registration.
    _loginListener = Messenger::AddListener<bool>(MessengerEvent::FacebookLoginSuccess,
                                                  [self = engine::Ref<SettingPopup>(this)](bool first) {
                                                      if (SettingPopup* view = self.get())
                                                          view->LoginSuccess(first);
                                                  });
}

void SettingPopup::OnDisable() {
    // Zero stands for no registration. Clearing the id afterwards keeps a second disable from
    // removing the same listener again.
    if (_loginListener != 0) Messenger::RemoveListener(MessengerEvent::FacebookLoginSuccess, _loginListener);
    _loginListener = 0;
}

// Both markers sit on the same spot of the push button, so they are switched as a pair.
// OnResultServer reads _pushOn as the state the player sees.
void SettingPopup::SetPushMarkers(bool on) {
    if (engine::GameObject* marker = _pushOn.get()) marker->SetActive(on);
    if (engine::GameObject* marker = _pushOff.get()) marker->SetActive(!on);
}

void SettingPopup::SetFacebookButtons() {
    // Each caption is two labels with the same text, the bottom one drawn 2 units lower. Both have
    // to change together or the two texts would show through each other.
    for (const char* path :
         {"accountButtons/btnFbLogin/lblFbLoginTop", "accountButtons/btnFbLogin/lblFbLoginBottom"})
        if (auto label = Part<eui::Label>(path)) label->SetText(LocalizedString::GetString("206"));
    for (const char* path :
         {"accountButtons/btnFbLogout/lblFbLogoutTop", "accountButtons/btnFbLogout/lblFbLogoutBottom"})
        if (auto label = Part<eui::Label>(path)) label->SetText(LocalizedString::GetString("6215"));
    const bool loggedIn = FacebookManager::GetInstance()->IsLoggedIn();
    // The reward badge needs both conditions: a player who is logged out but already has the
    // reward recorded does not see it.
    if (engine::GameObject* reward = fbLoginReward.get())
        reward->SetActive(!loggedIn && !LocalData::rewardFacebookLoggedIn());
    SetLabel(lblRewardCount, "x" + std::to_string(LocalData::facebookLoginRewardCount));
    // Login and logout occupy the same place in the layout, so the login state activates one and
    // hides the other.
    if (eui::Button* login = btnFbLogin.get()) login->gameObject()->SetActive(!loggedIn);
    if (eui::Button* logout = btnFbLogout.get()) logout->gameObject()->SetActive(loggedIn);
}

void SettingPopup::OnChangeBgm(bool on) {
    if (!on) {
        SoundManager::SetMuteBgm(true);
        return;
    }
    // Read before the flag is cleared, because it decides whether music has to be started. Going
    // from muted to on plays the last track again, while an "on" that arrives when nothing was
    // muted leaves the current track alone.
    const bool wasMuted = SoundManager::GetMuteBgm();
    SoundManager::SetMuteBgm(false);
    if (wasMuted) SoundManager::PlayBGM(SoundManager::lastPlayedBgm, true, BGMState::None);
}

void SettingPopup::OnChangeSound(bool on) {
    SoundManager::SetMuteSound(!on);
}

void SettingPopup::OnClickTwitter() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // This address comes from WEB_URL rather than from a localized text, but passes through the
    // same https check.
    OpenPage(WEB_URL::twitterPage(), "social page");
}

void SettingPopup::OnClickServerPush() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The change shows at once and the reply settles it later. With push on, old is true: the
    // markers and both local flags go to off and "0" is sent. A reply of another kind sets both
    // flags back to true.
    const bool old = LocalData::IsServerPush();
    const bool on = !old;
    SetPushMarkers(on);
    LocalData::SetServerPush(on);
    LocalData::SetPush(on);
    NetworkConnector::GetInstance()->SendSetting(
        {{"server_push", on ? "1" : "0"}},
        [self = engine::Ref<SettingPopup>(this), old](const std::string& packetName, const std::string&) {
            // The rollback comes before the popup is looked up, so the old value returns even when
            // the popup is gone. It also has to precede OnResultServer, which reads the stored
            // value to correct the markers.
            if (packetName != ToC_SETTING::kName) {
                // The server kept the old value: so does the client.
                LocalData::SetServerPush(old);
                LocalData::SetPush(old);
            }
            // A live popup reports the outcome itself. Without one, only a failure is announced,
            // and a success passes silently.
            if (SettingPopup* view = self.get()) {
                view->OnResultServer(packetName, packetName == ToC_SETTING::kName);
            } else if (packetName != ToC_SETTING::kName) {
                PopupManager::OpenCommonPopup("", "6254", std::string(PopupButtonType::Close), nullptr);
            }
        });
}

void SettingPopup::OnResultServer(const std::string& packetName, bool sent) {
    (void)packetName;
    const bool stored = LocalData::IsServerPush();
    // A missing "On" marker counts as showing off.
    const bool marked = _pushOn && _pushOn->activeSelf();
    // A refusal, or a stored value that differs from the marker, counts as failure, and the
    // markers then follow the stored value. After a refused switch from on to off, the stored
    // value is true again while the "On" marker is inactive, so the marker comes back.
    if (!sent || stored != marked) {
        PopupManager::OpenCommonPopup("", "6254", std::string(PopupButtonType::Close), nullptr);
        SetPushMarkers(stored);
        return;
    }
    // Falls back to the UTC seconds from Util when no time data is loaded, so the message has a
    // date either way. It is the UTC date, which can differ from the player's local day.
    const UtcDateTime today = LocalData::timeData ? LocalData::timeData->GetUtcCurrentTime()
                                                  : UtcDateTime::FromUnixSeconds(Util::GetCurrentUTCTime());
    // Text "6221" is used when push is now on and "6220" when it is off. The date parts are not
    // padded, so 5 March passes "3" and "5".
    UIManager::GetInstance()->OpenSliderPopup(
        LocalizedString::GetString(
            stored ? "6221" : "6220",
            {std::to_string(today.year), std::to_string(today.month), std::to_string(today.day)}),
        false, 2.0f);
}

void SettingPopup::OnClickGuide() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The address is itself a localized text, so each language can lead to its own page; the terms
    // button works the same way.
    OpenPage(LocalizedString::GetString("1505"), "guide");
}

void SettingPopup::OnClickTerams() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    OpenPage(LocalizedString::GetString("1503"), "terms");
}

void SettingPopup::OnClickQNA() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    OpenSupportPage("settings");
}

void SettingPopup::OnClickVdieo() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    SoundManager::StopBGM();
    UIManager* views = UIManager::GetInstance();
    // The movie hangs under the view manager's camera object, not under this popup, so
    // deactivating the popup below does not deactivate it too. A later click reuses the object
    // while the Ref resolves and creates a new one otherwise.
    if (!_video) {
        engine::GameObject* movie = VideoSizeRefresh::Create(views->cameraObject());
        _video = engine::Ref<VideoSizeRefresh>(movie ? movie->GetComponent<VideoSizeRefresh>() : nullptr);
    }
    if (VideoSizeRefresh* video = _video.get()) video->SettingPopup();
    // The popup, the lobby if it is in the view stack, and the dimmed area are all switched off so
    // that they do not cover the movie. This uses SetActive directly, not HidePanel as
    // OnClickClose does.
    gameObject()->SetActive(false);
    if (views->IsContaineViewStack(UI_VIEW::LobbyScene))
        if (UIPnlView* lobby = views->GetpnlView(UI_VIEW::LobbyScene)) lobby->gameObject()->SetActive(false);
    views->SetDimmedAreaActive(false);
}

void SettingPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

void SettingPopup::OnClickFaceBook() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The state is asked at the click instead of being taken from the button pressed, because the
    // buttons were last arranged by SetFacebookButtons and the login may have changed since.
    if (FacebookManager::GetInstance()->IsLoggedIn())
        OnLogoutEvent();
    else
        OnLoginEvent();
}

void SettingPopup::OnLogoutEvent() {
    FacebookManager::GetInstance()->LogoutProcess();
}

void SettingPopup::OnLoginEvent() {
    // A login outside the title screen.
    FacebookManager::GetInstance()->LoginProcess(false);
}

// The flag from the event is not used; whether to restart is left entirely to the helper.
void SettingPopup::LoginSuccess(bool /*firstAccount*/) {
    facebook_login::RestartIfOtherAccount();
}

void SettingPopup::OnClickLanguage(int language) {
    // The cast checks no range, so callers must pass the int of a Language value, as the handlers
    // made from kLanguageButtons do. The language is set before the restart so that it is already
    // in place when the restart begins.
    LanguageManager::GetInstance()->SetLanguageChange(static_cast<Language>(language));
    PopupManager::GetInstance()->OnRestart();
}

void SettingPopup::OnClickCopy() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Copies the bare id, without the localized text that Show puts around it on the account line.
    AndroidNative::GetInstance().ClipBoardCopy(UserId());
    engine::Trace::Event("clipboard", {{"text", UserId()}});
}

// Nesting matters as much as names: "toggleSound" inside "sound" inside "topSettings" gives the
// path AutoSetting asks for. The popup component is added before its children exist, so its parts
// can be resolved only after the tree is complete.
engine::GameObject* SettingPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("SettingPopup", parent);
    root->AddComponent<SettingPopup>();
    popup_template::AddFrame(root, 620, 980)->AddComponent<PopupFrame>();
    AddLabel(root, "Title", engine::Vector3(0.0f, 440.0f, 0.0f), 400, 60, 36);
    engine::GameObject* top = engine::GameObject::Create("topSettings", root);
    // Builds one switch. The holder carries the position and the box sits at its origin, so Show
    // can move the box, label and mark together by moving the holder.
    const auto toggle = [top](const char* group, const char* name, engine::Vector3 at) {
        engine::GameObject* holder = engine::GameObject::Create(group, top);
        holder->SetLocalPosition(at);
        eui::Sprite* box = AddSprite(holder, name, engine::Vector3::Zero(), 150, 90, 3);
        box->gameObject()->AddComponent<eui::BoxCollider>();
        auto* widget = box->gameObject()->AddComponent<eui::Toggle>();
        // Its name on the left, the "on" mark on the right.
        AddLabel(box->gameObject(), "Label", engine::Vector3(-28.0f, 0.0f, 0.0f), 84, 40, 24)->depth = 5;
        eui::Sprite* mark = AddSprite(box->gameObject(), "on", engine::Vector3(42.0f, 0.0f, 0.0f), 50, 50, 4);
        widget->activeObject = engine::Ref<engine::GameObject>(mark->gameObject());
    };
    // Three controls 150 wide at x -180, 0 and 180 leave gaps of 30. When Show hides the third,
    // the other two stand at -93 and 93 with a gap of 36.
    toggle("sound", "toggleSound", engine::Vector3(-180.0f, 235.0f, 0.0f));
    toggle("bgm", "toggleBgm", engine::Vector3(0.0f, 235.0f, 0.0f));
    AddButton(top, "twitter", engine::Vector3(180.0f, 235.0f, 0.0f), 150, 90, nullptr);

    engine::GameObject* checks = engine::GameObject::Create("CheckButtons", root);
    eui::Button* push =
        AddButton(checks, "CheckButton1", engine::Vector3(0.0f, 110.0f, 0.0f), 480, 80, "Label");
    for (const char* marker : {"On", "Off"}) {
        eui::Sprite* sprite =
            AddSprite(push->gameObject(), marker, engine::Vector3(170.0f, 0.0f, 0.0f), 110, 56, 4);
        AddLabel(sprite->gameObject(), "Label", engine::Vector3::Zero(), 100, 40, 22);
    }

    engine::GameObject* account = engine::GameObject::Create("accountInfo", root);
    AddLabel(account, "lblAccountNum", engine::Vector3(0.0f, 20.0f, 0.0f), 520, 36, 22);
    AddLabel(account, "lblVersion", engine::Vector3(0.0f, -20.0f, 0.0f), 520, 36, 20);

    engine::GameObject* extra = engine::GameObject::Create("extraButtons", root);
    const char* extras[] = {"btnGuide", "btnTerms", "btnContactUs", "btnVideo"};
    // Two columns and two rows: i % 2 picks x -135 or 135, and i / 2 picks y -110 or -210. Index
    // 2, btnContactUs, therefore starts the second row at (-135, -210).
    for (int i = 0; i < 4; ++i)
        AddButton(extra, extras[i],
                  engine::Vector3(-135.0f + 270.0f * static_cast<float>(i % 2),
                                  -110.0f - 100.0f * static_cast<float>(i / 2), 0.0f),
                  250, 80, "Text");

    engine::GameObject* accountButtons = engine::GameObject::Create("accountButtons", root);
    eui::Button* login =
        AddButton(accountButtons, "btnFbLogin", engine::Vector3(0.0f, -330.0f, 0.0f), 400, 80, nullptr);
    AddLabel(login->gameObject(), "lblFbLoginBottom", engine::Vector3(0.0f, -2.0f, 0.0f), 300, 50, 28)
        ->depth = 4;
    AddLabel(login->gameObject(), "lblFbLoginTop", engine::Vector3::Zero(), 300, 50, 28);
    engine::GameObject* reward =
        AddSprite(login->gameObject(), "Reward", engine::Vector3(175.0f, 55.0f, 0.0f), 90, 44, 6)
            ->gameObject();
    AddLabel(reward, "Count", engine::Vector3::Zero(), 80, 36, 20)->depth = 7;  // over its badge
    eui::Button* logout =
        AddButton(accountButtons, "btnFbLogout", engine::Vector3(0.0f, -330.0f, 0.0f), 400, 80, nullptr);
    AddLabel(logout->gameObject(), "lblFbLogoutBottom", engine::Vector3(0.0f, -2.0f, 0.0f), 300, 50, 28)
        ->depth = 4;
    AddLabel(logout->gameObject(), "lblFbLogoutTop", engine::Vector3::Zero(), 300, 50, 28);

    engine::GameObject* languages = engine::GameObject::Create("SelectLanguage", root);
    int i = 0;
    // Four buttons to a line, at x -225, -75, 75 and 225, with y going from -410 to -480 at the
    // fifth. Index 5, btnChs, lands at (-75, -480).
    for (const auto& row : kLanguageButtons) {
        eui::Button* button = AddButton(languages, row.button,
                                        engine::Vector3(-225.0f + 150.0f * static_cast<float>(i % 4),
                                                        -410.0f - 70.0f * static_cast<float>(i / 4), 0.0f),
                                        130, 64, "Label");
        // The unchecked lookup relies on AddButton having just been given "Label" as the caption's
        // name; another name there would leave nothing to find here.
        button->gameObject()->Find("Label")->GetComponent<eui::Label>()->SetFontSize(22);
        ++i;
    }
    eui::Button* copy =
        AddButton(languages, "btnCopy", engine::Vector3(250.0f, 20.0f, 0.0f), 80, 64, "Label");
    copy->gameObject()->Find("Label")->GetComponent<eui::Label>()->SetFontSize(22);

    AddButton(root, "btnClose", engine::Vector3(270.0f, 450.0f, 0.0f), 64, 64, nullptr);
    // Covers the popup until its show animation is done.
    engine::GameObject* lock = engine::GameObject::Create("TouchLock", root);
    auto* cover = lock->AddComponent<eui::Widget>();
    // Slightly larger than the 620 by 980 frame, so the edges are covered too. Its depth of 50 is
    // well above the depths given explicitly in this method, which end at 7, and the collider
    // gives it an area to catch touches.
    cover->SetDimensions(640, 1000);
    cover->depth = 50;
    lock->AddComponent<eui::BoxCollider>();
    // Starts inactive; Show raises it at each opening.
    lock->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
