#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/BuildSetting.h"
#include "core/PlatformType.h"
#include "core/cSingletonObject.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "shop/ADTypes.h"

class StageData;

// The game's single entry to the game server: one builder method per request, the server
// addresses, the session (token, age, expiry), the play session, the sequence counter behind
// `pseq`, the callback chains and the per-frame login pump.
//
// A builder fills the packet (user id and session token unless the request goes without them),
// makes the request's chain in its fixed order (common reply handler, the request's own parser,
// the caller's callback) and hands it to ServerConnector. The login chain runs by itself once the
// pump has sent ToS_AUTH: ToC_AUTH sends ToS_INIT, ToC_INIT sends ToS_EVENT_INFO, ToC_EVENT_INFO
// sends ToS_GET_DECO, and its reply broadcasts "ConnectInitComplete" in the Connect scene.
class NetworkConnector : public cSingletonObject<NetworkConnector> {
public:
    using Callback = ServerConnector::Callback;
    using PLATFORM = ::PLATFORM;
    using SERVER = ::SERVER;

    // What the platform layer knows of the player's device and Facebook account. The platform
    // plug-ins fill it as they come; until then a guest on a desktop.
    struct ClientFacts {
        bool facebookLoggedIn = false;
        std::string facebookPlayerId;
        std::string facebookPlayerName;
        std::string facebookPictureUrl;
        std::string facebookAccessToken;
        // Facebook ids of the player's friends who play, the player not included.
        std::vector<std::string> facebookFriendIds;
        // The push-messaging token.
        std::string deviceToken;
        std::string osVersion;
        std::string advertisingId;
        std::string attributionId;
        std::string countryCode;
        // Starts a Facebook login; the callback receives success. Null: no Facebook on this
        // platform, so a Facebook account logs in as far as the server lets it without one.
        std::function<void(std::function<void(bool)>)> facebookLogin;
    };
    static ClientFacts& facts();

    // Base addresses of the entry servers and the store-review server (settings).
    static std::string _alphaConnURL;
    static std::string _betaConnURL;
    static std::string _realConnURL;
    static std::string _reviewConnURL;
    // The game server base, from ToC_GETURL.server_url.
    static std::string _connUrl;

    PLATFORM platform = PLATFORM::Google;
    SERVER targetServer = SERVER::alpha;
    Callback managerCallBack;
    ADType curAdType = ADType::NONE;

    void Awake() override;
    void Update() override;

    // ---- Addresses ----
    static void SetGameServerUrl(std::string url) { _connUrl = std::move(url); }
    // Reads the entry-server bases from the settings ("server.override", else "servers.<target>").
    static void LoadServerSettings();
    std::string GetConnectURL() const;
    static std::string GetServerURL() { return _connUrl; }
    std::string _geturl() const;
    std::string _connectURL() const;
    std::string _resisterURL() const;
    std::string _authURL() const;
    std::string _gameQNA() const;
    std::string _exitUserURL() const;
    std::string _transferURL() const;
    std::string _gameURL() const;

    // ---- Session ----
    const std::string& sessionToken() const { return _sessionToken; }
    void sessionToken(std::string token);
    int64_t sessionTime() const;
    bool IsExpiredSession() const;
    int32_t packetIndex() const { return packetId; }
    void packetIndex(int32_t value) { packetId = value; }
    const std::string& playSession() const { return _playSession; }
    int32_t currentPlayStageIndex() const { return _currentPlayStageIndex; }
    bool gameInited() const { return _gameInited; }
    // Tests stand a finished game-server login in without one.
    void gameInitedForTests(bool value) { _gameInited = value; }
    bool isAuthConnecting() const { return _isAuthConnecting; }
    bool readyConnectGameServer() const { return _readyConnectGameServer; }
    bool isConnectReviewServer() const { return _isConnectReviewServer; }
    static ServerConnector* connector() { return ServerConnector::instance(); }

    // The common reply handler: applies the shared reply fields to the client state.
    static void NetworkManagerCallBack(const std::string& packetName, const std::string& result);

    // ---- Login pump ----
    void ReadyConnectGameServer();
    void DisConnectGameServer();
    void SetAccount();
    bool CanConnectGameServer() const;
    void ConnectGameServerProcess();
    void ConectGameServerAuthProcess();
    void CompleteFacebookLogin(bool success);
    // Runs when the server refuses the stored guest's session at ToS_AUTH (GuestLogin sets it).
    // While it is set such a refusal drops the session and calls it instead of locking the queue
    // behind the restart popup: a restart would send the same refused token again.
    std::function<void()> onGuestSessionRefused;
    // Whether the reply error `code` to `request` is the stored guest session being refused
    // (and onGuestSessionRefused is set to take it).
    bool IsGuestSessionRefusal(std::string_view request, int code) const;
    void GuestSessionRefused();

    // ---- Login chain and account ----
    void SendGetUrl(Callback callback);
    void SendConnect(Callback callback);
    void SendGusetResiter(Callback callback);
    void Auth(Callback callback);
    void Init(Callback callback);
    void EventInfo(Callback callback);
    void SendGetDecorationInfo(int tutoIndex, Callback callback);
    void ExistUser(const std::string& userId, Callback callback);
    void Transfer(const std::string& facebookId, const std::string& guestId, Callback callback);
    void CheckVersion(Callback callback);

    // ---- Stage play ----
    void PlayGame(const std::string& mode, const StageData* stageData,
                  const std::vector<std::string>* startItems, Callback callback);
    void SendFinishGame(const std::string& gameLog, int stageNumber, int score, int star,
                        const std::map<std::string, std::string>& options, Callback callback);
    void SendUseItem(const std::string& itemCode, int amount, int stageNumber, Callback callback);
    void SendStageScore(const std::string& mode, int stageNumber, Callback callback);

    // ---- Shop, purchase and lives ----
    void SendBuyItem(const std::string& price, const std::string& priceType, const std::string& productCode,
                     int amount, Callback callback);
    void SendPayment(Callback callback);
    // The closing of a bought package's popup: reopens the ruby shop in the lobby.
    static void OnPaymentCallBack();
    void RubbyShopPriceRefresh(Callback callback);
    void SendLifeTick(Callback callback);

    // ---- Mail, notices, settings, inquiry ----
    void SendMail(const std::vector<std::string>& friendIds, const std::string& mailType, Callback callback);
    void LoadMail(Callback callback);
    void SendAcceptMail(const std::string& mailId, const std::string& adNetwork, Callback callback);
    void SendGetNoticeList(Callback callback);
    void SendSetting(const std::map<std::string, std::string>& options, Callback callback);
    void SendQNA(Callback callback);

    // ---- Rankings and leagues ----
    void GetUserRanking(const std::string& mode, Callback callback);
    void GetStarLeagueRanking(Callback callback);
    void GetChanpionsLeagueRanking(Callback callback);

    // ---- Ads ----
    void StartAD(ADType adType, ADMaxCount maxCount, ADUse use, Callback callback);
    void EndAD(ADType adType, const std::string& adNetwork, Callback callback);

    // ---- Decoration and star box ----
    void SendGetDecorationEquip(const std::string& decoId, int groupId, Callback callback);
    void SendRewardStarBox(Callback callback);

    // Forgets the addresses and the facts (tests).
    static void ResetForTests();

private:
    // The steps of a chain, run in order; absent steps are skipped.
    static Callback MakeChain(std::vector<Callback> steps);
    // A step that runs a member parser while this object lives.
    Callback Own(void (NetworkConnector::*parser)(const std::string&, const std::string&));
    template <RequestRecord T>
    T MakePacket(bool withAccount = true) const;
    template <RequestRecord T>
    void Send(const std::string& url, const T& packet, Callback chain);

    void AuthBasicCallback(const std::string& packetName, const std::string& result);
    void InitBasicCallback(const std::string& packetName, const std::string& result);
    void EventInfoCallback(const std::string& packetName, const std::string& result);
    void ReceiveDecoDataCallback(const std::string& packetName, const std::string& result);
    void PlayGameCallback(const std::string& packetName, const std::string& result);
    void FinishGameCallbck(const std::string& packetName, const std::string& result);
    void BuyItemCallbck(const std::string& packetName, const std::string& result);
    void PaymentCallback(const std::string& packetName, const std::string& result);
    void SendMailCallback(const std::string& packetName, const std::string& result);
    void LoadMailCallback(const std::string& packetName, const std::string& result);
    void setUserRanking(const std::string& packetName, const std::string& result);
    void setStarLeagueRanking(const std::string& packetName, const std::string& result);
    void setChampionsLeagueRanking(const std::string& packetName, const std::string& result);
    void StartADCallback(const std::string& packetName, const std::string& result);
    void EndADCallback(const std::string& packetName, const std::string& result);

    std::string _sessionToken;
    int64_t _lastChangedSessionTime = 0;
    std::string _playSession;
    bool _readyConnectGameServer = false;
    bool _isAuthConnecting = false;
    bool _isFacebookLoginProcess = false;
    bool _gameInited = false;
    bool _isConnectReviewServer = false;
    int32_t packetId = 0;
    int32_t _currentPlayStageIndex = 0;
};
