#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/scene/Routine.h"

// The player's Facebook account over the platform's social account service: start-up and app
// activation, the SDK login, the login the player starts (with the move of a guest account to
// the Facebook id on the game server and the result popups), the player query with its 15 s
// time-out, the friends query page by page, logout. It keeps `NetworkConnector::facts()` up to
// date with the account (logged in, player, token, friend ids) and gives the login pump its
// Facebook login. Main thread; every answer comes on a later frame.
class FacebookManager : public cSingletonObject<FacebookManager> {
public:
    // One Facebook person.
    struct FacebookUser {
        std::string id;
        std::string name;
        // The square picture's address; empty when the reply has none.
        std::string pictureUrl;
    };

    static constexpr const char* kQueryPlayerInfo =
        "/me?fields=id,first_name,last_name,name,picture.width(120).height(120)";
    static constexpr const char* kQueryFriends =
        "/me/friends?fields=id,first_name,last_name,name,picture.width(128).height(128)&limit=100";
    static constexpr const char* kQueryPermission = "/me/permissions/user_friends";
    static constexpr float kPlayerInfoTimeOut = 15.0f;
    // Next pages followed by one friends query at most.
    static constexpr int kMaxFriendPages = 100;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Starts the service; on its completion reports the activation, takes up a login the service
    // already holds, then calls `done`. A start that fails at once calls `done` directly.
    void Init(std::function<void()> done);
    bool IsInitialized() const;
    void ActivateApp();
    bool IsLoggedIn() const;

    const FacebookUser& player() const { return _player; }
    // The player record for the player's id (also while both are empty), else the app friend with
    // that id, else null.
    const FacebookUser* GetFacebookUser(const std::string& id) const;
    // The app friends' ids other than `userId`, in arrival order.
    std::vector<std::string> GetFrindIdList(const std::string& userId) const;
    int GetFriendCount() const { return static_cast<int>(_appFriends.size()); }
    const std::vector<FacebookUser>& appFriends() const { return _appFriends; }

    // SDK login with the read permissions; false at once when the service is not started.
    void Login(std::function<void(bool)> callback);
    // The login the player starts: the title screen passes true, the settings and heart popups
    // false. Ends in "FacebookLoginSuccess" (first account) or "FacebookLoginFail".
    void LoginProcess(bool connectSceneLogin);
    // The player's id, name and picture; false without service or network, on an error (one
    // naming "400" also logs out) or after kPlayerInfoTimeOut without a reply.
    void GetPlayerInfo(std::function<void(bool)> callback);
    // The friends who play, page by page; calls back when the last page (or an error page) came.
    void GetFriends(std::function<void()> callback);
    // Silent logout.
    void Logout(std::function<void()> callback = nullptr);
    // The settings popup's logout: the "328"/"329" popup, then the local play data cleared and the
    // Connect scene.
    void LogoutProcess();
    // The player query, then the friends, then the end step; a failed query logs out and offers
    // the restart ("324").
    void FacebookLoginGetPlayerInfoStep();
    void PurchaseLog(float price, const std::string& priceCurrencyCode, const std::string& storeId);
    void Publish(std::function<void()> callback);
    bool HavePublishActions() const;

    bool grantedUserFriendsPerm = false;

private:
    void OnLoginComplete();
    void CallbackLogin(bool success);
    void CallbackGetPlayInfo(bool success);
    void CallbackQueryPlayInfo(int query, bool ok, const std::string& result);
    engine::Routine CheckTimeOutGetPlayerInfo(int query);
    void GetQueryFriends(const std::string& pathOrNextPage, int page);
    void CallbackGetQueryFriends(int page, bool ok, const std::string& result);
    void EndFriendsQuery();
    void CallPermissionUserFriendsCheck();
    void CheckAccount();
    void CallbackExistUser(const std::string& packetName, const std::string& result);
    void TransfromAccount(bool first);
    void CallbackTransfer(const std::string& packetName, const std::string& result);
    void SuccessFacebookLogin();
    void FacebookLoginEndStep();
    void LoginFail();
    void AddAppFriend(FacebookUser user);
    // Writes the account into the request layer's facts.
    void SyncFacts() const;
    static void TraceQuery(std::string_view pathOrNextPage);

    FacebookUser _player;
    std::vector<FacebookUser> _appFriends;
    std::unordered_map<std::string, size_t> _appFriendIndex;
    bool _connectSceneLogin = false;
    bool _firstFacebookAccount = false;
    bool _guestFacebookLoginProcess = false;
    bool _bTimeOutGetPlayerInfo = false;
    std::function<void()> callbackGetFriends;
    std::function<void(bool)> callbackGetPlayInfo;
    // Counts the player queries and the friends queries, so replies of earlier ones are dropped.
    int _playerQuery = 0;
    int _friendsQuery = 0;
    engine::RoutineHandle _timeOutRoutine;
};
