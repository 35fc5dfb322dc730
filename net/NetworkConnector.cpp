/*
 * Builds the request packets, posts them through Send and hands each reply to a chain of handlers
 * that write into LocalData and broadcast events. Login runs as a relay: ReadyConnectGameServer
 * arms the pump, Update starts Auth, and each reply sends the next request, from init through
 * event information to the decorations, which end it with ConnectInitComplete. The session token,
 * the play session and the login flags are shared by all of this, and DisConnectGameServer drops
 * them together. Handlers check the packet name, because an error reply runs through the same
 * chain as the expected one.
 */
#include "net/NetworkConnector.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageClearRewardData.h"
#include "core/StageData.h"
#include "core/StageProcessData.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "deco/DecorationData.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/DeviceInfo.h"
#include "net/LoadingProgress.h"
#include "net/ServerConnector.h"
#include "net/ServerErrorCode.h"
#include "popups/MailProcessData.h"
#include "shop/ADData.h"
#include "shop/AppsFlyerManager.h"
#include "shop/PackagePriceData.h"
#include "shop/PiggyBankData.h"
#include "shop/RefusedPurchases.h"
#include "shop/RubyshopPopup.h"
#include "shop/SkuData.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/FriendsData.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

std::string NetworkConnector::_alphaConnURL;
std::string NetworkConnector::_betaConnURL;
std::string NetworkConnector::_realConnURL;
std::string NetworkConnector::_reviewConnURL;
std::string NetworkConnector::_connUrl;

namespace {

// A session lives this long from its last change (a little under a day).
constexpr int64_t kSessionLifeSeconds = 86300;

std::string_view LanguageName(Language language) {
    switch (language) {
        case Language::ENG:
            return "ENG";
        case Language::GER:
            return "GER";
        case Language::JAP:
            return "JAP";
        case Language::KOR:
            return "KOR";
        case Language::RUS:
            return "RUS";
        case Language::SPA:
            return "SPA";
        case Language::CHIS:
            return "CHIS";
        case Language::CHIT:
            return "CHIT";
        case Language::NONE:
            break;
    }
    return "NONE";
}

// Empty while there is no player data, so a packet built that early carries an empty user id.
std::string UserId() {
    return LocalData::playerData ? LocalData::playerData->userId() : std::string();
}

// Drops the result of the parse, so a caller cannot tell an unreadable reply from one with default
// fields. Handlers where that difference matters, such as those for payments, purchases and ads,
// call ParseReply themselves.
template <ReplyRecord T>
T Read(const std::string& json) {
    T record;
    ParseReply(json, record);
    return record;
}

}  // namespace

// One record for the whole process, created on first use and returned by reference, so what is
// written into it is seen by the next request that reads it.
NetworkConnector::ClientFacts& NetworkConnector::facts() {
    static ClientFacts facts;
    return facts;
}

void NetworkConnector::ResetForTests() {
    facts() = {};
    _alphaConnURL.clear();
    _betaConnURL.clear();
    _realConnURL.clear();
    _reviewConnURL.clear();
    _connUrl.clear();
}

void NetworkConnector::Awake() {
    cSingletonObject<NetworkConnector>::Awake();
    platform = PLATFORM::Google;
    targetServer = BuildSetting::instance().targetServer;
    // Addresses that were set before Awake are kept: the settings are read only while the alpha,
    // beta and real addresses are all empty. The review address does not count in this test.
    if (_alphaConnURL.empty() && _betaConnURL.empty() && _realConnURL.empty()) LoadServerSettings();
    // A deleted mail asks for the list again.
    MailProcessData::SetRequestLoadMail([] {
        if (NetworkConnector* network = NetworkConnector::PeekInstance()) network->LoadMail(nullptr);
    });
    // A game restart lifts the queue lock and drops the session.
    PopupManager::RestartHooks& hooks = PopupManager::restartHooks();
    // These hooks capture nothing and look the instance up when they run, so they may outlive this
    // object; with no instance they do nothing.
    hooks.unlockRequest = [] {
        if (ServerConnector* transport = ServerConnector::PeekInstance()) transport->UnLockRequest();
    };
    hooks.disconnectGameServer = [] {
        if (NetworkConnector* network = NetworkConnector::PeekInstance()) network->DisConnectGameServer();
    };
}

// An override in the settings replaces the alpha, beta and real addresses alike, so it applies
// whichever of them targetServer picks; the review address is still read from its own key. The
// logged address is cut at the first "?" or "#", which keeps a query out of the log.
void NetworkConnector::LoadServerSettings() {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string override = settings.GetString("server.override");
    auto base = [&](std::string_view target) {
        return override.empty() ? settings.GetString("servers." + std::string(target)) : override;
    };
    _alphaConnURL = base("alpha");
    _betaConnURL = base("beta");
    _realConnURL = base("real");
    _reviewConnURL = settings.GetString("servers.review");
    // Every request to an address that is not https with a host is refused by the transport;
    // said here once, at the start, too.
    for (const std::string* address : {&_alphaConnURL, &_betaConnURL, &_realConnURL, &_reviewConnURL})
        if (!address->empty() && !ServerConnector::IsSecureServerAddress(*address))
            engine::Log::Error("net: the server address '", address->substr(0, address->find_first_of("?#")),
                               "' (settings or --server) is not https with a host; its requests are refused");
}

// ---- Addresses ----

std::string NetworkConnector::GetConnectURL() const {
    // There is no default case, so a value outside the three servers falls through to the empty
    // address below.
    switch (targetServer) {
        case SERVER::real:
            return _realConnURL;
        case SERVER::beta:
            return _betaConnURL;
        case SERVER::alpha:
            return _alphaConnURL;
    }
    return "";
}

namespace {
bool KnownTarget(SERVER target) {
    return target == SERVER::alpha || target == SERVER::beta || target == SERVER::real;
}
}  // namespace

// This path is built on the configured server address, while the ones below build on _connUrl. The
// address request therefore has to be answered, and _connUrl set, before any of the others is
// sent. An unknown target gives an empty URL instead of a bare path.
std::string NetworkConnector::_geturl() const {
    return KnownTarget(targetServer) ? GetConnectURL() + "/get_url" : "";
}
std::string NetworkConnector::_connectURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/connect" : "";
}
std::string NetworkConnector::_resisterURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/regist" : "";
}
std::string NetworkConnector::_authURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/auth" : "";
}
std::string NetworkConnector::_gameQNA() const {
    return KnownTarget(targetServer) ? _connUrl + "/qna" : "";
}
std::string NetworkConnector::_exitUserURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/exist_user" : "";
}
std::string NetworkConnector::_transferURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/transfer" : "";
}
std::string NetworkConnector::_gameURL() const {
    return KnownTarget(targetServer) ? _connUrl + "/game" : "";
}

// ---- Session ----

void NetworkConnector::sessionToken(std::string token) {
    // Each call restarts the session clock, also when the token is cleared.
    _sessionToken = std::move(token);
    _lastChangedSessionTime = Util::GetCurrentUTCTime();
}

int64_t NetworkConnector::sessionTime() const {
    return Util::GetCurrentUTCTime() - _lastChangedSessionTime;
}

// The limit itself still counts as alive: with a token set, 86300 seconds after the last change
// the session is valid, and at 86301 it is expired. Without a token nothing can expire, so Update
// does not disconnect again and again while logged out.
bool NetworkConnector::IsExpiredSession() const {
    return !_sessionToken.empty() && sessionTime() > kSessionLifeSeconds;
}

void NetworkConnector::NetworkManagerCallBack(const std::string& packetName, const std::string& result) {
    LocalData::ApplyCommonReply(packetName, result);
}

// ---- Chains ----

NetworkConnector::Callback NetworkConnector::MakeChain(std::vector<Callback> steps) {
    // The steps are shared, so keeping the chain in managerCallBack as well copies none of them.
    auto shared = std::make_shared<const std::vector<Callback>>(std::move(steps));
    // The steps run in the order given, and that order matters to the callers: a step may rely on
    // what an earlier one stored, or must run before a later one changes it. Every step gets the
    // same packet name and text, so each has to check for itself whether the reply is its own.
    return [shared = std::move(shared)](const std::string& packetName, const std::string& result) {
        for (const Callback& step : *shared) {
            // Callers pass their optional callback on as it is; an empty one is skipped here, so
            // nullptr is a valid argument for the request methods.
            if (!step) continue;
            // One failing step does not keep the later ones from their reply.
            try {
                step(packetName, result);
            } catch (const std::exception& e) {
                engine::Log::Error("net: a handler of ", packetName, " failed: ", e.what());
            }
        }
    };
}

// Turns a member function into a chain step. The reference is tested when the reply arrives, not
// when the request is sent, so the parser is skipped if it no longer yields an object.
NetworkConnector::Callback NetworkConnector::Own(void (NetworkConnector::*parser)(const std::string&,
                                                                                  const std::string&)) {
    const engine::Ref<NetworkConnector> self(this);
    return [self, parser](const std::string& packetName, const std::string& result) {
        if (NetworkConnector* network = self.get()) (network->*parser)(packetName, result);
    };
}

// Without the account the packet keeps its default user id and session token. That form is for
// requests made before a session exists, and for those such as Transfer and Auth that fill in
// their own identity.
template <RequestRecord T>
T NetworkConnector::MakePacket(bool withAccount) const {
    T packet;
    if (withAccount) {
        packet.user_id = UserId();
        packet.session_token = _sessionToken;
    }
    return packet;
}

template <RequestRecord T>
void NetworkConnector::Send(const std::string& url, const T& packet, Callback chain) {
    // The chain is copied here before it is moved into the request below; the other way round
    // managerCallBack would be left with a moved-from function. It holds the chain of the latest
    // request only. Without a transport the request is dropped and no step of the chain runs.
    managerCallBack = chain;
    if (ServerConnector* transport = connector()) transport->request(url, packet, std::move(chain));
}

// ---- Login pump ----

void NetworkConnector::Update() {
    // Dropping the session also clears the ready flag, so the pump does not log in again by
    // itself: it stays idle until ReadyConnectGameServer is called.
    if (IsExpiredSession()) {
        engine::Log::Info("net: the session expired; dropping it");
        DisConnectGameServer();
        return;
    }
    if (CanConnectGameServer()) ConnectGameServerProcess();
}

// True only between being armed and sending the auth request. _isAuthConnecting covers the wait
// for the auth reply, the token covers the time from that reply on, and _gameInited the time after
// init. Without a network the pump stays armed and tries again on a later frame.
bool NetworkConnector::CanConnectGameServer() const {
    return _readyConnectGameServer && !_isAuthConnecting && !_gameInited && _sessionToken.empty() &&
           !Util::IsNotReachableNetwork();
}

void NetworkConnector::ConnectGameServerProcess() {
    const ClientFacts& device = facts();
    // Goes straight to auth for a guest, for a Facebook player who is already logged in, and when
    // no Facebook login function is set. Only a Facebook account that still has to log in takes
    // the longer way below.
    if (!LocalData::facebookAccount() || device.facebookLoggedIn || !device.facebookLogin) {
        ConectGameServerAuthProcess();
        return;
    }
    // While Facebook has not answered, _isAuthConnecting is still false and Update comes here on
    // each frame. This flag keeps that from opening a second Facebook login.
    if (_isFacebookLoginProcess) return;
    _isFacebookLoginProcess = true;
    const engine::Ref<NetworkConnector> self(this);
    device.facebookLogin([self](bool success) {
        if (NetworkConnector* network = self.get()) network->CompleteFacebookLogin(success);
    });
}

void NetworkConnector::CompleteFacebookLogin(bool success) {
    if (!success) engine::Log::Info("net: the Facebook login failed; logging in without it");
    ConectGameServerAuthProcess();
    // Cleared after auth has begun. By then _isAuthConnecting is set, so at no point between the
    // two does the pump look free to start another login.
    _isFacebookLoginProcess = false;
}

// Four things must hold together: somebody listens to the hook, the refused request was the auth
// request, the code is the session error, and the player is not logged in with Facebook. With no
// hook set, the same reply is treated as an ordinary error.
bool NetworkConnector::IsGuestSessionRefusal(std::string_view request, int code) const {
    return onGuestSessionRefused && request == ToS_AUTH::kName && code == ServerErrorCode::SessionError &&
           !facts().facebookLoggedIn;
}

void NetworkConnector::GuestSessionRefused() {
    engine::Log::Warning("net: the server refused the stored guest session");
    // Comes before the hook, because the hook may start a new login. Disconnecting afterwards
    // would clear the ready flag and the token of that new attempt.
    DisConnectGameServer();
    if (onGuestSessionRefused) onGuestSessionRefused();
}

void NetworkConnector::ConectGameServerAuthProcess() {
    // A lock left on the request queue is lifted first, so that it cannot hold back the auth
    // request posted below.
    if (ServerConnector* transport = connector()) transport->UnLockRequest();
    // Set before the request goes out, so the next Update does not send a second one.
    // AuthBasicCallback clears it on a real auth reply; after any other reply it stays set until
    // DisConnectGameServer.
    _isAuthConnecting = true;
    Auth(nullptr);
}

void NetworkConnector::ReadyConnectGameServer() {
    // Must come first, since it clears the ready flag that the next line sets. An old token has to
    // go as well, because the pump does not start while one is held.
    DisConnectGameServer();
    _readyConnectGameServer = true;
    SetAccount();
}

void NetworkConnector::SetAccount() {
    const ClientFacts& device = facts();
    // With a network but no Facebook player id the account falls back to guest. Offline the choice
    // is left alone, so a missing connection does not turn a Facebook player into a guest.
    if (!Util::IsNotReachableNetwork() && device.facebookPlayerId.empty()) LocalData::facebookAccount(false);
    if (!LocalData::playerData) return;
    if (LocalData::facebookAccount())
        LocalData::playerData->InitAccount(device.facebookPlayerId, device.facebookPlayerName,
                                           device.facebookPictureUrl);
    else
        LocalData::playerData->InitAccount(PlayerData::GetGuestID(), "", "");
}

// Changes local state only and sends nothing to the server. _connUrl is kept, so a later login
// goes to the same game server without asking for the address again. Clearing the play session
// means that a play opened before cannot be named in later requests.
void NetworkConnector::DisConnectGameServer() {
    sessionToken("");
    _readyConnectGameServer = false;
    _isAuthConnecting = false;
    _gameInited = false;
    _playSession.clear();
}

// ---- Login chain and account ----

void NetworkConnector::SendGetUrl(Callback callback) {
    ToS_GETURL packet = MakePacket<ToS_GETURL>(false);
    packet.version = BuildSetting::GetBuildVersion();
    Send(_geturl(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendConnect(Callback callback) {
    ToS_CONNECT packet = MakePacket<ToS_CONNECT>(false);
    packet.os = Util::GetOsShotString(platform);
    packet.version = BuildSetting::GetBuildVersion();
    Send(_connectURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendGusetResiter(Callback callback) {
    const ToS_REGIST packet = MakePacket<ToS_REGIST>(false);
    Send(_resisterURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::Auth(Callback callback) {
    // The packet index starts again from zero with each login attempt, before the auth packet is
    // sent.
    packetIndex(0);
    const ClientFacts& device = facts();
    AppsFlyerManager* attribution = AppsFlyerManager::PeekInstance();
    // The two arguments are opposites, so each login is reported as exactly one of guest or
    // Facebook.
    if (attribution) attribution->TrekkingLogin(!device.facebookLoggedIn, device.facebookLoggedIn);
    ToS_AUTH packet = MakePacket<ToS_AUTH>(false);
    // The access token follows the login state on the device: the Facebook token with its player
    // name, or the stored guest token without a name. The user id below comes from the player data
    // that SetAccount filled in.
    if (device.facebookLoggedIn) {
        packet.nickname = device.facebookPlayerName;
        packet.access_token = device.facebookAccessToken;
    } else {
        packet.access_token = PlayerData::GetGuestAccessToken();
    }
    packet.user_id = UserId();
    packet.os = Util::GetOsShotString(platform);
    packet.osver = device.osVersion;
    packet.adid = device.advertisingId;
    packet.device = engine::services::DeviceInfo::Current().DeviceModel();
    // Empty until the attribution service delivered its conversion data.
    packet.appsflyerid = attribution ? attribution->GetAppsflyerId() : device.attributionId;
    packet.version = BuildSetting::GetBuildVersion();
    packet.country_code = device.countryCode;
    const LanguageManager* languages = LanguageManager::GetInstance();
    packet.lang = std::string(LanguageName(languages ? languages->language() : Language::NONE));
    // The auth parser runs first here, unlike in the other login steps. The session token is
    // therefore stored, and the init request already posted, before the common handler and the
    // caller's callback see the reply.
    Send(_authURL(), packet,
         MakeChain({Own(&NetworkConnector::AuthBasicCallback), NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::AuthBasicCallback(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_AUTH::kName) return;
    // The token must be stored before Init, because MakePacket copies it into the init packet.
    // Storing it also starts the session's lifetime.
    sessionToken(Read<ToC_AUTH>(result).session_token);
    _isAuthConnecting = false;
    Init(nullptr);
}

void NetworkConnector::Init(Callback callback) {
    const ClientFacts& device = facts();
    ToS_INIT packet = MakePacket<ToS_INIT>();
    // Guests send an empty list, not an unset field.
    packet.friend_id_list = std::vector<std::string>{};
    if (device.facebookLoggedIn) {
        std::vector<std::string> friends;
        // The player's own id is left out of the friends: with the ids A, B and C and the player
        // being B, the packet carries A and C.
        for (const std::string& id : device.facebookFriendIds)
            if (id != device.facebookPlayerId) friends.push_back(id);
        packet.friend_id_list = std::move(friends);
    }
    packet.device_token = device.deviceToken;
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::InitBasicCallback), std::move(callback)}));
}

void NetworkConnector::InitBasicCallback(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_INIT::kName) return;
    LocalData::ApplyReplyParser(packetName, result);
    // Set only on a real init reply. An error reply returns above, so the login stops at this step
    // and the event information is not requested.
    _gameInited = true;
    EventInfo(nullptr);
}

void NetworkConnector::EventInfo(Callback callback) {
    const ToS_EVENT_INFO packet = MakePacket<ToS_EVENT_INFO>();
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::EventInfoCallback), std::move(callback)}));
}

void NetworkConnector::EventInfoCallback(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_EVENT_INFO::kName) return;
    LocalData::ApplyReplyParser(packetName, result);
    LoadingProgress::HideSyncProgress();
    // Every event-information reply refreshes the store's products and its owned purchases.
    if (AppManager* app = AppManager::PeekInstance()) app->SetAllSkuList();
    // The last request of the login. It also follows event-information replies that arrive after
    // the login, where the scene check in ReceiveDecoDataCallback keeps the end of the login from
    // being announced again.
    SendGetDecorationInfo(1, nullptr);
}

void NetworkConnector::SendGetDecorationInfo(int tutoIndex, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_GET_DECO packet = MakePacket<ToS_GET_DECO>();
    packet.init = tutoIndex;
    Send(_gameURL(), packet,
         MakeChain(
             {NetworkManagerCallBack, Own(&NetworkConnector::ReceiveDecoDataCallback), std::move(callback)}));
}

void NetworkConnector::ReceiveDecoDataCallback(const std::string&, const std::string& result) {
    // Whatever the reply, also an error: the decorations are what it holds.
    const ToC_GET_DECO reply = Read<ToC_GET_DECO>(result);
    // The reply is a local of this handler, so the pointer is valid only during the call and must
    // not be kept.
    if (LocalData::decorationData) LocalData::decorationData->LoadDecoData(&reply);
    // Announces the end of the login, and only in the connect scene: elsewhere the same reply
    // merely refreshes the decorations. It comes after the load, so listeners find the decorations
    // in place.
    if (SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Connect)
        Messenger::Broadcast(MessengerEvent::ConnectInitComplete);
}

void NetworkConnector::ExistUser(const std::string& userId, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    // Asks about a given user id rather than the current player, so the account is not filled in.
    // The chain holds just the caller's callback, and the common handler does not apply the reply
    // to this player's data.
    ToS_EXIST_USER packet = MakePacket<ToS_EXIST_USER>(false);
    packet.user_id = userId;
    Send(_exitUserURL(), packet, MakeChain({std::move(callback)}));
}

void NetworkConnector::Transfer(const std::string& facebookId, const std::string& guestId,
                                Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_TRANSFER packet = MakePacket<ToS_TRANSFER>(false);
    // The two accounts travel in separate fields: user_id names the Facebook account that receives
    // the progress and guest_id the one it comes from. MakePacket would have put the current
    // player's id in the first.
    packet.user_id = facebookId;
    packet.guest_id = guestId;
    packet.access_token = facts().facebookAccessToken;
    // The guest session proves that the account being moved is the player's own.
    packet.session_token = _sessionToken;
    Send(_transferURL(), packet, MakeChain({std::move(callback)}));
}

void NetworkConnector::CheckVersion(Callback callback) {
    const ToS_CHECK_VER packet = MakePacket<ToS_CHECK_VER>();
    Send(_gameURL(), packet, MakeChain({std::move(callback)}));
}

// ---- Stage play ----

void NetworkConnector::PlayGame(const std::string& mode, const StageData* stageData,
                                const std::vector<std::string>* startItems, Callback callback) {
    if (LocalData::timeData) LocalData::gameStartTime = LocalData::timeData->GetUtcCurrentTime();
    ToS_PLAY_GAME packet = MakePacket<ToS_PLAY_GAME>();
    packet.mode = mode;
    // Mode "L" is a league play. Its stage comes from the league data, and the passed stageData is
    // not read.
    const bool league = mode == "L";
    if (league) {
        // Zero marks a play without a stage of its own. PlayGameCallback tests for it and skips
        // the decoration lock check.
        _currentPlayStageIndex = 0;
        packet.stage_number =
            LocalData::championsData ? LocalData::championsData->ChampionsLeagueHeadStage() : 0;
    } else {
        const int stage = stageData ? stageData->stageNum : 0;
        packet.stage_number = stage;
        _currentPlayStageIndex = stage;
    }
    // Whether this play fills the piggy bank: the bank's own rule.
    if (PiggyBankData* piggy = LocalData::_piggyBankData.get()) {
        const int head = LocalData::playerData ? LocalData::playerData->headStage() : 0;
        const StageProcess* progress = !league && LocalData::stageProcessData
                                           ? LocalData::stageProcessData->GetStageProcess(packet.stage_number)
                                           : nullptr;
        // The star count is the one the player already has on this stage. It is 0 for a league
        // play, for a stage without recorded progress and when no progress data is loaded.
        piggy->UpdateEnablePiggyStage(league, packet.stage_number, head, progress ? progress->star : 0);
    }
    if (startItems) packet.start_items = *startItems;
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::PlayGameCallback), std::move(callback)}));
}

void NetworkConnector::PlayGameCallback(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_PLAY_GAME::kName) return;
    // The server's key for this play. SendUseItem and SendFinishGame send it back, so both depend
    // on this reply having arrived first.
    _playSession = Read<ToC_PLAY_GAME>(result).play_session;
    // Keeps the coin count as it stands at the start of the play, so the count afterwards can be
    // compared with it.
    if (PiggyBankData* piggy = LocalData::_piggyBankData.get())
        piggy->prePiggyCoin(piggy->currentPiggyCoin());
    // Starting a play counts as a change of the session: its lifetime begins anew although the
    // token stays the same. Without this a long play could run into the expiry counted from the
    // login.
    _lastChangedSessionTime = Util::GetCurrentUTCTime();
    if (_currentPlayStageIndex != 0 && LocalData::decorationData)
        LocalData::decorationData->CheckLockTableData(_currentPlayStageIndex);
}

void NetworkConnector::SendFinishGame(const std::string&, int stageNumber, int score, int star,
                                      const std::map<std::string, std::string>& options, Callback callback) {
    // The result is applied locally before the request is built, without waiting for the server.
    // The mode, which is the unnamed first parameter, has no influence on what is sent.
    LocalData::FinishGame(stageNumber, score, star, true, true);
    ToS_FINISH_GAME packet = MakePacket<ToS_FINISH_GAME>();
    packet.play_session = _playSession;
    packet.score = score;
    packet.star = star;
    packet.options = options;
    // The achievements are checked against the progress as it stood before the reply is applied.
    auto checkAchievements = [](const std::string& packetName, const std::string&) {
        if (packetName != ToC_FINISH_GAME::kName) return;
        if (AppManager* app = AppManager::PeekInstance(); app && app->achieveMentManager)
            app->achieveMentManager->CheckAllAchievements();
    };
    // Three steps come before the caller's callback: the achievement check, the common handler and
    // the finish parser. A callback that opens a result view thus reads the state after the
    // finish.
    Send(_gameURL(), packet,
         MakeChain({checkAchievements, NetworkManagerCallBack, Own(&NetworkConnector::FinishGameCallbck),
                    std::move(callback)}));
}

void NetworkConnector::FinishGameCallbck(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_FINISH_GAME::kName) return;
    // The client state's parser records the finish and checks the stage-clear chest after it.
    LocalData::ApplyReplyParser(packetName, result);
}

void NetworkConnector::SendUseItem(const std::string& itemCode, int amount, int stageNumber,
                                   Callback callback) {
    ToS_USE_ITEM packet = MakePacket<ToS_USE_ITEM>();
    packet.item_code = itemCode;
    packet.amount = amount;
    packet.stage_number = stageNumber;
    // Ties the use to the play opened by the last PlayGame reply; it is empty when no play was
    // opened or after a disconnect. Whether the server accepted the use is left to the caller's
    // callback.
    packet.play_session = _playSession;
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendStageScore(const std::string& mode, int stageNumber, Callback callback) {
    ToS_STAGE_SCORE packet = MakePacket<ToS_STAGE_SCORE>();
    packet.mode = mode;
    packet.stage_number = stageNumber;
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

// ---- Shop, purchase and lives ----

void NetworkConnector::SendBuyItem(const std::string& price, const std::string& priceType,
                                   const std::string& productCode, int amount, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    // Remembers what is being bought while the request is under way, so the handlers of the reply
    // can look it up.
    LocalData::currBuyData = RewardData{productCode, amount};
    ToS_BUY_ITEM packet = MakePacket<ToS_BUY_ITEM>();
    packet.price = price;
    packet.price_type = priceType;
    packet.product_code = productCode;
    packet.amount = amount;
    // The own handler comes last here because it resets currBuyData. Placed before the caller's
    // callback, it would take away the product and amount that the callback may still want to
    // read.
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, std::move(callback), Own(&NetworkConnector::BuyItemCallbck)}));
}

void NetworkConnector::BuyItemCallbck(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_BUY_ITEM::kName) return;
    ToC_BUY_ITEM reply;
    if (!ParseReply(result, reply))
        engine::Log::Warning("buy: a ToC_BUY_ITEM reply that does not read; nothing bought");
    else if (reply.buy_flag == 2)
        PopupManager::OpenCommonPopup("322", "143", "NONE", nullptr);
    LocalData::currBuyData.reset();
}

void NetworkConnector::SendPayment(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_PAYMENT packet = MakePacket<ToS_PAYMENT>();
    // Without a current payment the packet is still sent, with its purchase fields left at their
    // defaults. The signed data and signature are passed on unchanged for the server to judge.
    if (const std::optional<PaymentData>& payment = LocalData::currPaymentData) {
        packet.product_code = payment->gameServerProductCode;
        packet.signed_data = payment->signedData;
        packet.signature = payment->signature;
        // The price comes from the product list, so it stays unset when the store id is not found
        // there; the currency comes from the payment itself.
        if (const SkuData* sku = SkuData::Find(payment->store_id)) packet.price = sku->comsumePrice();
        packet.currency = payment->price_currency_code();
    }
    // The purchase is settled before the caller's callback runs, so that callback sees the outcome
    // and not a purchase in progress.
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::PaymentCallback), std::move(callback)}));
}

void NetworkConnector::PaymentCallback(const std::string& packetName, const std::string& result) {
    // Stands before all the returns below, so the indicator goes away on an error or an unreadable
    // reply too.
    LoadingProgress::HideLoadingProgress();
    // The purchase flow lives on the app service object; without one nothing is settled here.
    AppManager* app = AppManager::PeekInstance();
    if (!app) return;
    // Only a verdict of the server settles a purchase: after an error reply (a lock, a transport
    // failure, a server fault) it stays with the store, and the next start's inventory refresh
    // sends it again. A definitive payment error is a verdict: the purchase is refused for good.
    if (packetName == ToC_ERROR::kName) {
        ToC_ERROR error;
        // An error that cannot be parsed is given code 0. Codes that are not a definitive refusal
        // fall through to the next check, which ends the payment without a verdict.
        const int code = ParseReply(result, error) ? Util::StringToInt(error.code) : 0;
        if (AppManager::IsDefinitivePaymentRefusal(code)) {
            app->SettlePayment(AppManager::PaymentVerdict::Refused, error.code);
            return;
        }
    }
    if (packetName != ToC_PAYMENT::kName) {
        app->EndPaymentWithoutVerdict();
        return;
    }
    // A reply that does not read, or names no verdict, settles nothing either: consuming on it
    // would lose a purchase the server may not have granted.
    ToC_PAYMENT reply;
    // Only the two exact words count as a verdict. An empty result, or one in another spelling
    // such as "success", leaves the purchase open.
    if (!ParseReply(result, reply) || (reply.result != "SUCCESS" && reply.result != "FAIL")) {
        engine::Log::Warning("payment: a ToC_PAYMENT reply without a readable verdict; not settled");
        app->EndPaymentWithoutVerdict();
        return;
    }
    if (reply.result == "FAIL") {
        app->SettlePayment(AppManager::PaymentVerdict::Refused, reply.result);
        return;
    }
    // The order was settled before (a lost reply, a restart, a copy sent again): nothing was
    // granted now. Its reward is shown and reported once per order: now only when this device
    // never showed it (the first reply was lost).
    const auto settled = reply.options.find("settled");
    const bool settledBefore = settled != reply.options.end() && settled->second == "before";
    const std::string orderId = LocalData::currPaymentData ? OrderIdOf(*LocalData::currPaymentData) : "";
    // With an order that was settled before, the reward is skipped if this device has shown it, or
    // if there is no order id to check. An order with an id not yet in the list goes on and shows
    // its reward now.
    if (settledBefore && (orderId.empty() || ShownPurchaseRewards::Contains(orderId))) {
        app->SettlePayment(AppManager::PaymentVerdict::SettledBefore);
        return;
    }
    // Recorded before any popup opens, so when the same order is answered again as settled before,
    // the test above finds it and the reward is not shown twice.
    ShownPurchaseRewards::Add(orderId);
    UIManager* views = UIManager::PeekInstance();
    {
        PackagePriceData* packages = LocalData::packagePriceData.get();
        PiggyBankData* piggy = LocalData::_piggyBankData.get();
        // The product decides which popup is shown: a package by its name, the piggy bank with its
        // animation, and everything else through the general reward popup. The first two also
        // close the view they were bought from.
        if (packages && packages->IsPackagePriceData(reply.product_code)) {
            if (views) views->HidePanel(UI_VIEW::RubyShopPopup);
            std::string name = packages->GetPackageName(reply.product_code);
            if (!name.empty()) name = LocalizedString::GetString(name);
            PopupManager::GetInstance()->OpenPopup("COMMON", LocalizedString::GetString("1103"),
                                                   LocalizedString::GetString("517", {name, ""}), "NONE",
                                                   nullptr, [](const std::string&) { OnPaymentCallBack(); });
        } else if (reply.product_code == "PIGGY_BANK" && piggy) {
            if (views) views->HidePanel(UI_VIEW::PiggyBankPopup);
            // Marks the purchase before the lobby is told to refresh, so that the lobby draws the
            // new state.
            piggy->piggyPurchase(true);
            Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
            std::map<std::string, std::string> addInfo{
                {"MOVE_TO", "HEAD"},      {"spine", "UI_coinbank"},
                {"spine_scale", "0.9"},   {"lbltext_offset_y", "-70"},
                {"spine_offset_y", "50"}, {"effect_name", "fx_star_league_popup_backlight_001"},
                {"effect_offset_y", "70"}};
            // Compares the coins held with the most the bank can stack. If it can stack 100, then
            // 60 coins give the "half" popup with "02_finish", and 100 give the "complete" one
            // with "03_finish" or "04_finish", depending on whether there is an added reward.
            if (piggy->currentPiggyCoin() < piggy->maxStackCoin()) {
                addInfo["piggy_popup"] = "half";
                addInfo["spine_ani_name"] = "02_finish";
            } else {
                addInfo["piggy_popup"] = "complete";
                addInfo["spine_ani_name"] = piggy->GetAddReward() ? "03_finish" : "04_finish";
            }
            PopupManager::OpenCommonPopup("6712", "6713", std::move(addInfo), "CONFIRM", nullptr);
        } else {
            RubyshopPopup::OpenRevItemPopup();
        }
        // Reached only when the reward is shown, so a repeated reply that returned above does not
        // log the purchase a second time. Nothing is logged for a store id missing from the
        // product list.
        if (const std::optional<PaymentData>& payment = LocalData::currPaymentData)
            if (const SkuData* sku = SkuData::Find(payment->store_id))
                app->SetLogPurchaseComplete(sku->comsumePrice(), sku->price_currency_code, payment->store_id);
    }
    // Comes last because the code above still reads currPaymentData. An order settled before keeps
    // that verdict even though its reward was shown just now.
    app->SettlePayment(settledBefore ? AppManager::PaymentVerdict::SettledBefore
                                     : AppManager::PaymentVerdict::Granted);
}

void NetworkConnector::OnPaymentCallBack() {
    // A bought package's popup closed: in the lobby the ruby shop opens again.
    const SceneManager* scenes = SceneManager::PeekInstance();
    UIManager* views = UIManager::PeekInstance();
    // In a scene other than the lobby, or with no scene or view manager, closing the popup opens
    // nothing.
    if (scenes && views && scenes->currentScene() == SceneManager::SceneName::Lobby)
        views->ShowPanel(UI_VIEW::RubyShopPopup);
}

void NetworkConnector::RubbyShopPriceRefresh(Callback callback) {
    const ToS_GET_PRICE packet = MakePacket<ToS_GET_PRICE>();
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendLifeTick(Callback callback) {
    const ToS_LIFE_TICK packet = MakePacket<ToS_LIFE_TICK>();
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

// ---- Mail, notices, settings, inquiry ----

void NetworkConnector::SendMail(const std::vector<std::string>& friendIds, const std::string& mailType,
                                Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_SEND_MAIL packet = MakePacket<ToS_SEND_MAIL>();
    packet.friend_id = friendIds;
    packet.mail_type = mailType;
    // The reports go out when the mail is sent, without waiting for the reply. They count one per
    // call, however many friends are in the list; other mail types are not reported.
    if (AppsFlyerManager* attribution = AppsFlyerManager::PeekInstance()) {
        if (mailType == "LIFE") attribution->TrekkingSendHeart(1, true);
        if (mailType == "REQ_LIFE") attribution->TrekkingRequestHeart(1);
    }
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::SendMailCallback), std::move(callback)}));
}

void NetworkConnector::SendMailCallback(const std::string& packetName, const std::string& result) {
    LoadingProgress::HideLoadingProgress();
    if (packetName != ToC_SEND_MAIL::kName || !LocalData::friendsData) return;
    const ToC_SEND_MAIL reply = Read<ToC_SEND_MAIL>(result);
    if (reply.friends_info.IsNull()) return;
    // Takes the raw text along with the parsed record so that the friends are stored in the order
    // the server listed them.
    for (const auto& [userId, info] : InReplyOrder(reply.friends_info, result, "friends_info"))
        LocalData::friendsData->SetFriendData(userId, info);
}

void NetworkConnector::LoadMail(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    const ToS_LOAD_MAIL packet = MakePacket<ToS_LOAD_MAIL>();
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::LoadMailCallback), std::move(callback)}));
}

void NetworkConnector::LoadMailCallback(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_LOAD_MAIL::kName || !LocalData::mailProcessData) return;
    const ToC_LOAD_MAIL reply = Read<ToC_LOAD_MAIL>(result);
    // A reply without a list leaves the mails already held untouched, whereas an empty list is
    // passed on and replaces them.
    if (!reply.mail_list.IsNull()) LocalData::mailProcessData->SetMailData(reply.mail_list);
}

void NetworkConnector::SendAcceptMail(const std::string& mailId, const std::string& adNetwork,
                                      Callback callback) {
    ToS_ACCEPT_MAIL packet = MakePacket<ToS_ACCEPT_MAIL>();
    packet.mail_id = mailId;
    packet.ad_network = adNetwork;
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendGetNoticeList(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    const ToS_NOTICE_BOARD packet = MakePacket<ToS_NOTICE_BOARD>();
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendSetting(const std::map<std::string, std::string>& options, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_SETTING packet = MakePacket<ToS_SETTING>();
    // The device token goes along with every settings change, whichever options are being changed.
    packet.device_token = facts().deviceToken;
    packet.options = options;
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendQNA(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    // Carries the account and facts about the device and build, but no text of an inquiry. It goes
    // to its own address and not to the game one.
    ToS_USER_QNA packet = MakePacket<ToS_USER_QNA>();
    packet.version = BuildSetting::GetBuildVersion();
    packet.os = Util::GetOsShotString(platform);
    packet.device = engine::services::DeviceInfo::Current().DeviceModel();
    packet.osver = facts().osVersion;
    Send(_gameQNA(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

// ---- Rankings and leagues ----

void NetworkConnector::GetUserRanking(const std::string& mode, Callback callback) {
    ToS_GET_RANK packet = MakePacket<ToS_GET_RANK>();
    packet.mode = mode;
    // Only the friends' ranking, mode "F", sends a friend list; other modes leave the field at its
    // default.
    if (mode == "F" && LocalData::friendsData)
        packet.friend_list = LocalData::friendsData->GetFriendUserIdList();
    Send(_gameURL(), packet, MakeChain({Own(&NetworkConnector::setUserRanking), std::move(callback)}));
}

void NetworkConnector::setUserRanking(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_GET_RANK::kName) return;
    // Cleared only after the packet name has been checked, so an error reply keeps the old rows. A
    // valid reply without rows empties the list, and the broadcast below then shows it empty.
    LocalData::ClearCommonRankData();
    const ToC_GET_RANK reply = Read<ToC_GET_RANK>(result);
    if (!reply.rank_info.IsNull())
        for (const P_RankInfo& row : reply.rank_info)
            LocalData::_commonRankList.push_back(row);
    Messenger::Broadcast(MessengerEvent::RefreshFriendRankingList);
}

void NetworkConnector::GetStarLeagueRanking(Callback callback) {
    const ToS_GET_TOURNAMENT packet = MakePacket<ToS_GET_TOURNAMENT>();
    Send(_gameURL(), packet, MakeChain({Own(&NetworkConnector::setStarLeagueRanking), std::move(callback)}));
}

void NetworkConnector::setStarLeagueRanking(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_GET_TOURNAMENT::kName) return;
    const ToC_GET_TOURNAMENT reply = Read<ToC_GET_TOURNAMENT>(result);
    // The player's grade is stored before the lobby refresh is broadcast, and it is updated even
    // when the reply holds no tournament information.
    if (LocalData::tournamentData) LocalData::tournamentData->StarLeagueMyRank(reply.tournament_grade);
    Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
    if (!reply.tournament_info.IsNull()) {
        if (LocalData::_tournamentInfo) LocalData::_tournamentInfo->SetTournament(reply.tournament_info);
        // Rewards are read only together with the tournament information. If several have the type
        // "tournament" the last one stays; if none has, the reward from before is kept.
        if (!reply.reward_info.IsNull())
            for (const P_RewardInfo& reward : reply.reward_info)
                if (reward.type == "tournament") LocalData::tournament_reward = reward;
    }
    Messenger::Broadcast(MessengerEvent::RefreshStarLeagueRankList);
}

void NetworkConnector::GetChanpionsLeagueRanking(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    const ToS_GET_LEAGUE packet = MakePacket<ToS_GET_LEAGUE>();
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::setChampionsLeagueRanking),
                    std::move(callback)}));
}

void NetworkConnector::setChampionsLeagueRanking(const std::string& packetName, const std::string& result) {
    // Hidden before the name check, so an error reply also takes the indicator away.
    LoadingProgress::HideLoadingProgress();
    if (packetName != ToC_GET_LEAGUE::kName) return;
    const ToC_GET_LEAGUE reply = Read<ToC_GET_LEAGUE>(result);
    ChampionsLeagueData* league = LocalData::championsData.get();
    if (league) league->ChampionsLeagueMyRank(reply.league_grade);
    Messenger::Broadcast(MessengerEvent::RefreshChampionsLeague);
    if (!reply.league_info.IsNull()) {
        // An ended league flags its result until the lobby has handled the end itself.
        const LobbyScene* lobby = LobbyScene::Find();
        // Result 2 raises the reward popup flag unless a lobby is present that has already handled
        // the end. Outside the lobby there is nothing to have handled it, so the flag is raised
        // and waits.
        if (reply.result == 2 && league && !(lobby && lobby->IsChampionsEnd)) league->IsRewardPopupOpen(true);
        if (LocalData::_championsInfo) LocalData::_championsInfo->SetChampions(reply.league_info);
        if (!reply.reward_info.IsNull())
            for (const P_RewardInfo& reward : reply.reward_info)
                if (reward.type == "league") LocalData::champions_reward = reward;
    }
    // Both lists are refreshed at the very end, after the ranks and the reward are stored, and
    // also when the reply had no league information.
    Messenger::Broadcast(MessengerEvent::RefreshChampionsResultList);
    Messenger::Broadcast(MessengerEvent::RefreshChampionsRankList);
}

// ---- Ads ----

void NetworkConnector::StartAD(ADType adType, ADMaxCount maxCount, ADUse use, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_START_AD packet = MakePacket<ToS_START_AD>();
    packet.ad_type = ADData::GetADServerID(adType);
    const ADData* ads = LocalData::adData.get();
    // Sends 1 only if a use was named, the ad data is loaded and its check for that use passes;
    // each missing piece gives 0. The maximum count below falls back to 0 in the same way.
    packet.ad_onoff = (use != ADUse::NONE && ads && ads->isUseAdCheck(ADUseName(use))) ? 1 : 0;
    packet.ad_max_count =
        (maxCount != ADMaxCount::NONE && ads) ? ads->GetADMaxCount(ADMaxCountName(maxCount)) : 0;
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::StartADCallback), std::move(callback)}));
}

void NetworkConnector::StartADCallback(const std::string& packetName, const std::string& result) {
    // Whatever the answer, the placement that asked hears it: an error reply or one that does not
    // read is a refused start, so no placement waits for a session that never comes.
    ToC_START_AD reply;
    const bool read = packetName == ToC_START_AD::kName && ParseReply(result, reply);
    if (!read) engine::Log::Warning("ads: no readable start reply (", packetName, "); the ad is not shown");
    // An accepted start without its session key could never be ended: it counts as refused.
    if (read && reply.result == 1 && !reply.session_key.empty()) {
        // The key is stored before the start is announced. A listener may show the ad at once, and
        // EndAD needs the key to report its end.
        if (LocalData::adData) LocalData::adData->sessionKey(reply.session_key);
        Messenger::Broadcast(MessengerEvent::StartShowAD, true);
    } else {
        // The waiting placement is told first that its ad does not start, and then the placements
        // are asked to refresh.
        Messenger::Broadcast(MessengerEvent::StartShowAD, false);
        Messenger::Broadcast(MessengerEvent::ADRefresh);
    }
}

void NetworkConnector::EndAD(ADType adType, const std::string& adNetwork, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    // Kept for EndADCallback, which files the next time and the count under this type and does not
    // take it from the reply. One end request should therefore be answered before the next is
    // sent.
    curAdType = adType;
    ToS_END_AD packet = MakePacket<ToS_END_AD>();
    packet.ad_type = ADData::GetADServerID(adType);
    packet.ad_network = adNetwork;
    packet.session_key = LocalData::adData ? LocalData::adData->sessionKey() : std::string();
    Send(_gameURL(), packet,
         MakeChain({NetworkManagerCallBack, Own(&NetworkConnector::EndADCallback), std::move(callback)}));
}

void NetworkConnector::EndADCallback(const std::string& packetName, const std::string& result) {
    ToC_END_AD reply;
    const bool read = packetName == ToC_END_AD::kName && ParseReply(result, reply);
    if (!read) engine::Log::Warning("ads: no readable end reply (", packetName, "); no reward shown");
    // An unreadable reply and a result other than 1 end alike: listeners hear that no reward came,
    // and the stored times and counts stay as they were.
    if (!read || reply.result != 1) {
        Messenger::Broadcast(MessengerEvent::EndShowAD, false);
        return;
    }
    if (LocalData::adData) {
        LocalData::adData->SetSaveADNextTime(curAdType, reply.next_time);
        LocalData::adData->SetAdCount(curAdType, reply.count);
    }
    // Each reward overwrites the one before, so with several in the reply the last one is what
    // remains in ad_reward.
    if (!reply.reward_info.IsNull())
        for (const P_RewardInfo& reward : reply.reward_info)
            LocalData::ad_reward = reward;
    // Times, counts and the reward are stored by now, so the refreshed placements and whoever
    // shows the reward read the new values.
    Messenger::Broadcast(MessengerEvent::ADRefresh);
    Messenger::Broadcast(MessengerEvent::EndShowAD, true);
}

// ---- Decoration and star box ----

void NetworkConnector::SendGetDecorationEquip(const std::string& decoId, int groupId, Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    ToS_EQUIP_DECO packet = MakePacket<ToS_EQUIP_DECO>();
    packet.deco_id = decoId;
    packet.group_id = groupId;
    // No parser of this class follows: the new equipment reaches the game through the common
    // handler and whatever the caller's callback does with the reply.
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}

void NetworkConnector::SendRewardStarBox(Callback callback) {
    LoadingProgress::ShowLoadingProgress();
    const ToS_REWARD_STARBOX packet = MakePacket<ToS_REWARD_STARBOX>();
    // The common handler runs before the caller's callback, so a callback that shows the box's
    // contents runs after the shared part of the reply has been applied.
    Send(_gameURL(), packet, MakeChain({NetworkManagerCallBack, std::move(callback)}));
}
