/*
 * Runs the Facebook login, the player and friends queries and the logout, and copies their results
 * into the facts the network layer reads. A login the player starts goes through the SDK, then the
 * player query; a guest account is then checked and moved on the server before the login ends, and
 * a step that fails after the network check leads to LoginFail. Answers arrive in callbacks that
 * first test whether the manager still exists. Counters tell current queries from outdated ones,
 * and SyncFacts has to follow changes to the player, the friends or the login state.
 */
#include "social/FacebookManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/SocialAccount.h"
#include "net/LoadingProgress.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "social/TournamentRankData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"

namespace {

using engine::services::SocialAccount;
using nlohmann::json;

const std::vector<std::string> kReadPermissions = {"public_profile", "user_friends"};
const std::vector<std::string> kPublishPermissions = {"publish_actions"};

SocialAccount& Account() {
    return SocialAccount::Current();
}

// Empty while no player data is loaded.
std::string CurrentUserId() {
    return LocalData::playerData ? LocalData::playerData->userId() : std::string();
}

// A value of another type reads as empty too: an "id" given as the number 12 yields "". Asking the
// json library for a string there would throw.
std::string TextAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "picture" → "data" → "url"; empty when any is missing.
std::string DeserializePictureURL(const json& user) {
    const auto picture = user.find("picture");
    if (picture == user.end() || !picture->is_object()) return {};
    const auto data = picture->find("data");
    if (data == picture->end() || !data->is_object()) return {};
    return TextAt(*data, "url");
}

// Missing fields become empty strings instead of failing the entry; AddAppFriend later drops a
// friend without an id.
FacebookManager::FacebookUser CreateFacebookUser(const json& entry) {
    return {TextAt(entry, "id"), TextAt(entry, "name"), DeserializePictureURL(entry)};
}

// Whether `address` is https on exactly `host` (no user part, no other port).
bool IsOnGraphHost(std::string_view address, std::string_view host) {
    constexpr std::string_view scheme = "https://";
    if (address.substr(0, scheme.size()) != scheme) return false;
    address.remove_prefix(scheme.size());
    // The host part ends at the first of these characters, or at the end of the text when there is
    // none. It is compared whole: for host "abc", a remainder of "abc/v1" passes, while "abc.d/v1"
    // and "abc:81/v1" do not.
    const size_t end = address.find_first_of("/?#");
    // An empty host is refused, as it would otherwise equal the empty host part of an address with
    // nothing after the scheme.
    return !host.empty() && address.substr(0, end) == host;
}

void ShowNetworkErrorView() {
    if (UIManager* views = UIManager::GetInstance()) views->ShowPanel(UI_VIEW::ConnectNetworkPopup);
}

PopupManager::AddInfo NoticeSpine(const char* animation) {
    return {{"spine", "popup_notice"}, {"spine_ani_name", animation}};
}

}  // namespace

void FacebookManager::Awake() {
    cSingletonObject<FacebookManager>::Awake();
    // The base step settles which object is the singleton; a duplicate must not overwrite the
    // facts with its own empty player.
    if (PeekInstance() == this) SyncFacts();
}

void FacebookManager::OnApplicationPause(bool paused) {
    if (paused) return;
    const AppManager* app = AppManager::PeekInstance();
    // On return to the foreground, an app that has set Facebook up reports its activation,
    // provided the SDK has started; before that set-up the SDK is started here instead, with no
    // callback.
    if (app && app->initedFacebook) {
        if (IsInitialized()) ActivateApp();
    } else {
        Account().Start(nullptr);
    }
}

// ---- Start-up ----

void FacebookManager::Init(std::function<void()> done) {
    // The SDK may answer after the manager is gone, so the callback holds a reference it can test
    // rather than a plain `this`. The other asynchronous calls follow the same pattern.
    const engine::Ref<FacebookManager> self(this);
    Account().Start([self, done = std::move(done)] {
        if (FacebookManager* facebook = self.get(); facebook && facebook->IsInitialized()) {
            facebook->ActivateApp();
            // The SDK can already be logged in when it starts; the account flag is set for that
            // case without a new login.
            if (facebook->IsLoggedIn()) facebook->OnLoginComplete();
            facebook->SyncFacts();
        }
        // Called whether or not the SDK started, so that whoever waits for the start-up can go on.
        if (done) done();
    });
}

bool FacebookManager::IsInitialized() const {
    return Account().IsStarted();
}

void FacebookManager::ActivateApp() {
    Account().ActivateApp();
}

bool FacebookManager::IsLoggedIn() const {
    // The account is asked for its login only after the SDK has started.
    return Account().IsStarted() && Account().IsLoggedIn();
}

void FacebookManager::OnLoginComplete() {
    LocalData::facebookAccount(true);
}

// ---- Look-ups ----

const FacebookManager::FacebookUser* FacebookManager::GetFacebookUser(const std::string& id) const {
    // The player is held apart from the friends and is looked up first. A pointer to a friend
    // points into _appFriends, so it must not be kept across a friends query, which clears and
    // refills that list.
    if (id == _player.id) return &_player;
    const auto found = _appFriendIndex.find(id);
    return found == _appFriendIndex.end() ? nullptr : &_appFriends[found->second];
}

std::vector<std::string> FacebookManager::GetFrindIdList(const std::string& userId) const {
    std::vector<std::string> ids;
    ids.reserve(_appFriends.size());
    for (const FacebookUser& user : _appFriends)
        if (user.id != userId) ids.push_back(user.id);
    return ids;
}

void FacebookManager::AddAppFriend(FacebookUser user) {
    // Keeps the list free of empty ids, of the player and of repeats, which may come from
    // different pages.
    if (user.id.empty() || user.id == _player.id || _appFriendIndex.contains(user.id)) return;
    // The size before the push is the new friend's index: the first gets 0, the second 1. The id
    // is also read here, before `user` is moved away.
    _appFriendIndex.emplace(user.id, _appFriends.size());
    _appFriends.push_back(std::move(user));
}

// ---- SDK login ----

void FacebookManager::Login(std::function<void(bool)> callback) {
    // With no started SDK the caller is told of the failure at once and no login is opened.
    if (!IsInitialized()) {
        if (callback) callback(false);
        return;
    }
    const engine::Ref<FacebookManager> self(this);
    Account().LogInWithRead(kReadPermissions, [self, callback = std::move(callback)](
                                                  engine::services::SocialLoginResult, const std::string&) {
        FacebookManager* facebook = self.get();
        if (!facebook) return;
        // Recorded before the outcome is handled, because Logout reads it on failure, and
        // CallbackGetPlayInfo reads it on success to choose between finishing and the account
        // check.
        facebook->_guestFacebookLoginProcess = Util::IsGuestAccount(CurrentUserId());
        // The SDK's own state decides the outcome; the result and the text passed to the callback
        // are not looked at.
        const bool success = facebook->IsLoggedIn();
        if (success)
            facebook->OnLoginComplete();
        else
            facebook->Logout();
        facebook->SyncFacts();
        if (callback) callback(success);
    });
}

// ---- The login the player starts ----

void FacebookManager::LoginProcess(bool connectSceneLogin) {
    _connectSceneLogin = connectSceneLogin;
    // The connect scene's login shows no progress from here. The progress is hidden at the later
    // steps for both kinds of login.
    if (!connectSceneLogin) LoadingProgress::ShowLoadingProgress();
    if (Util::IsNotReachableNetwork()) {
        LoadingProgress::HideLoadingProgress();
        ShowNetworkErrorView();
        return;
    }
    const engine::Ref<FacebookManager> self(this);
    Login([self](bool success) {
        if (FacebookManager* facebook = self.get()) facebook->CallbackLogin(success);
    });
}

void FacebookManager::CallbackLogin(bool success) {
    if (!success) {
        LoadingProgress::HideLoadingProgress();
        LoginFail();
        return;
    }
    const engine::Ref<FacebookManager> self(this);
    // Being logged in to the SDK is not enough: the player's Facebook id is needed for the account
    // check and the transfer.
    GetPlayerInfo([self](bool found) {
        if (FacebookManager* facebook = self.get()) facebook->CallbackGetPlayInfo(found);
    });
}

void FacebookManager::CallbackGetPlayInfo(bool success) {
    LoadingProgress::HideLoadingProgress();
    if (!success) {
        // An account that is not a guest has nothing to move and finishes directly; a guest first
        // asks the server about the Facebook id.
        LoginFail();
    } else if (!_guestFacebookLoginProcess) {
        SuccessFacebookLogin();
    } else {
        CheckAccount();
    }
}

void FacebookManager::CheckAccount() {
    const engine::Ref<FacebookManager> self(this);
    NetworkConnector::GetInstance()->ExistUser(
        _player.id, [self](const std::string& packetName, const std::string& result) {
            if (FacebookManager* facebook = self.get()) facebook->CallbackExistUser(packetName, result);
        });
}

void FacebookManager::CallbackExistUser(const std::string& packetName, const std::string& result) {
    LoadingProgress::HideLoadingProgress();
    ToC_EXIST_USER reply;
    // The packet name is tested as well as the contents, so a reply of another kind fails the
    // login instead of being read as this one.
    if (packetName != ToC_EXIST_USER::kName || !ParseReply(result, reply)) {
        LoginFail();
        return;
    }
    // Flags 0 and 2 move the account at once with `first` true. Flag 1 moves it with `first`
    // false, but asks the player before doing so unless the head stage is 101. Any other value
    // fails the login rather than risk a wrong move.
    switch (reply.exist_flag) {
        case 0:
        case 2:
            TransfromAccount(true);
            return;
        case 1: {
            const int headStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
            if (headStage == 101) {
                TransfromAccount(false);
                return;
            }
            const engine::Ref<FacebookManager> self(this);
            PopupManager::OpenCommonPopup("325", "326", std::string(PopupButtonType::YESNO),
                                          [self](const std::string& choice) {
                                              FacebookManager* facebook = self.get();
                                              if (!facebook) return;
                                              // Every answer but "OK" counts as a refusal and ends
                                              // in LoginFail, which logs out of Facebook again.
                                              if (choice == "OK")
                                                  facebook->TransfromAccount(false);
                                              else
                                                  facebook->LoginFail();
                                          });
            return;
        }
        default:
            engine::Log::Warning("facebook: unknown account flag ", reply.exist_flag, "; the login fails");
            LoginFail();
            return;
    }
}

void FacebookManager::TransfromAccount(bool first) {
    const std::string guestId = CurrentUserId();
    // Only this login's own Facebook id, and only from a guest account.
    if (!Util::IsGuestAccount(guestId) || _player.id.empty() || _player.id != Account().UserId()) {
        engine::Log::Warning("facebook: the account move needs a guest and this login's Facebook id");
        LoginFail();
        return;
    }
    // Kept until FacebookLoginEndStep, which runs after the server's reply and uses it for its
    // popups and for the success message.
    _firstFacebookAccount = first;
    const engine::Ref<FacebookManager> self(this);
    NetworkConnector::GetInstance()->Transfer(
        _player.id, guestId, [self](const std::string& packetName, const std::string& result) {
            if (FacebookManager* facebook = self.get()) facebook->CallbackTransfer(packetName, result);
        });
}

void FacebookManager::CallbackTransfer(const std::string& packetName, const std::string& result) {
    LoadingProgress::HideLoadingProgress();
    ToC_TRANSFER reply;
    if (packetName != ToC_TRANSFER::kName || !ParseReply(result, reply)) {
        LoginFail();
        return;
    }
    // Local data is cleared only once the reply has been read as a good one, so a failed transfer
    // leaves the guest's data in place.
    LocalData::ClearLocalData();
    // The guest account is gone on the server: its stored id and token go too.
    PlayerData::ResetGuestID();
    const std::vector<P_PopupInfo>& popups = reply.popups;
    if (popups.empty()) {
        SuccessFacebookLogin();
        return;
    }
    const engine::Ref<FacebookManager> self(this);
    PopupManager* queue = PopupManager::GetInstance();
    for (size_t i = 0; i < popups.size(); ++i) {
        PopupManager::ResultCallback after;
        // Only the last popup gets the callback, so the login finishes once: with three popups,
        // indexes 0 and 1 carry none and index 2 runs SuccessFacebookLogin. An empty list has
        // finished directly above.
        if (i + 1 == popups.size())
            after = [self](const std::string&) {
                if (FacebookManager* facebook = self.get()) facebook->SuccessFacebookLogin();
            };
        queue->OpenPopupServerData(popups[i], std::move(after));
    }
}

void FacebookManager::SuccessFacebookLogin() {
    // The guest phase is over; with the flag still set, a later Logout would skip clearing the
    // friends data.
    _guestFacebookLoginProcess = false;
    LocalData::facebookAccount(true);
    FacebookLoginEndStep();
}

// Shared end of two routes: the login the player starts, and FacebookLoginGetPlayerInfoStep once
// the friends are in.
void FacebookManager::FacebookLoginEndStep() {
    if (LocalData::_tournamentInfo) LocalData::_tournamentInfo->SetDeleteTournamentRankData();
    const bool rewardShown = LocalData::rewardFacebookLoggedIn();
    // The reward popup appears while rewardFacebookLoggedIn is unset; the last line of this method
    // sets it, so a later login goes straight to the success popup.
    if (!rewardShown) {
        const PopupManager::AddInfo reward =
            PopupManager::GetRewardAddInfo("RUBY", LocalData::facebookLoginRewardCount, "");
        PopupManager::GetInstance()->OpenPopup(
            std::string(PopupType::CLIENT_REV_ITEM), LocalizedString::GetString("315"),
            LocalizedString::GetString("316"), std::string(PopupButtonType::NONE), &reward, nullptr);
        if (!_firstFacebookAccount)
            PopupManager::OpenCommonPopup("318", "319", std::string(PopupButtonType::NONE), nullptr);
    }
    // Copied because the message is sent when the popup is answered, and by then another login may
    // have changed the field.
    const bool first = _firstFacebookAccount;
    PopupManager::OpenCommonPopup(
        "320", "321", NoticeSpine("facebook_success"), std::string(PopupButtonType::NONE),
        [first](const std::string&) { Messenger::Broadcast(MessengerEvent::FacebookLoginSuccess, first); });
    LocalData::rewardFacebookLoggedIn(true);
}

void FacebookManager::LoginFail() {
    // Logging out first means that those who hear of the failure find the player fields, the
    // account flag and the facts already reset.
    Logout();
    PopupManager::OpenCommonPopup("322", "324", NoticeSpine("facebook_fail"),
                                  std::string(PopupButtonType::NONE), nullptr);
    Messenger::Broadcast(MessengerEvent::FacebookLoginFail);
}

// ---- Player query ----

void FacebookManager::GetPlayerInfo(std::function<void(bool)> callback) {
    // Returns before the fields below are touched, so a query still in progress keeps its callback
    // and its number.
    if (!IsInitialized() || Util::IsNotReachableNetwork()) {
        if (callback) callback(false);
        return;
    }
    callbackGetPlayInfo = std::move(callback);
    // Each query has its own number. If query 1 is unanswered when a second call makes it 2, an
    // answer or a time-out carrying 1 is ignored and the newer callback is the one that runs.
    const int query = ++_playerQuery;
    const engine::Ref<FacebookManager> self(this);
    TraceQuery(kQueryPlayerInfo);
    Account().GraphQuery(kQueryPlayerInfo, [self, query](bool ok, const std::string& result) {
        if (FacebookManager* facebook = self.get()) facebook->CallbackQueryPlayInfo(query, ok, result);
    });
    StopCoroutine(_timeOutRoutine);
    _timeOutRoutine = StartCoroutine(CheckTimeOutGetPlayerInfo(query));
}

engine::Routine FacebookManager::CheckTimeOutGetPlayerInfo(int query) {
    _bTimeOutGetPlayerInfo = false;
    co_await engine::WaitSeconds(kPlayerInfoTimeOut);
    // Nothing to do when a newer query has taken over or the answer has already used up the
    // callback.
    if (query != _playerQuery || !callbackGetPlayInfo) co_return;
    // The field is emptied before the call, because the callback may start another player query
    // and store a new callback there; clearing it afterwards would lose that one.
    const std::function<void(bool)> callback = std::exchange(callbackGetPlayInfo, nullptr);
    // Tells CallbackQueryPlayInfo to drop an answer that arrives after the caller has been told of
    // the failure.
    _bTimeOutGetPlayerInfo = true;
    engine::Log::Warning("facebook: the player query had no answer in ", kPlayerInfoTimeOut, " s");
    callback(false);
}

void FacebookManager::CallbackQueryPlayInfo(int query, bool ok, const std::string& result) {
    if (query != _playerQuery || _bTimeOutGetPlayerInfo) return;
    bool success = false;
    if (!ok) {
        engine::Log::Warning("facebook: the player query failed");
        // An error text containing "400" ends the Facebook login here; other failures leave it to
        // the caller to decide.
        if (result.find("400") != std::string::npos) Logout();
    } else if (const json reply = json::parse(result, nullptr, false); reply.is_object()) {
        const FacebookUser user = CreateFacebookUser(reply);
        _player.id = user.id;
        _player.name = user.name;
        _player.pictureUrl = user.pictureUrl;
        success = true;
    } else {
        engine::Log::Warning("facebook: the player query's answer does not read");
    }
    // Stopped before the callback runs, since that may start a new query, whose own time-out would
    // then be the one stopped.
    StopCoroutine(_timeOutRoutine);
    // The facts need the new id before the callback, which may go on to server requests.
    SyncFacts();
    const std::function<void(bool)> callback = std::exchange(callbackGetPlayInfo, nullptr);
    if (callback) callback(success);
}

// ---- Friends query ----

void FacebookManager::GetFriends(std::function<void()> callback) {
    callbackGetFriends = std::move(callback);
    // Checked before the lists are cleared: without a network the caller still gets its callback
    // and the earlier friends stay.
    if (!IsInitialized() || Util::IsNotReachableNetwork()) {
        if (callbackGetFriends) callbackGetFriends();
        return;
    }
    // Cleared together, as the index holds positions in the list.
    _appFriends.clear();
    _appFriendIndex.clear();
    ++_friendsQuery;
    GetQueryFriends(kQueryFriends, 0);
}

void FacebookManager::GetQueryFriends(const std::string& pathOrNextPage, int page) {
    const engine::Ref<FacebookManager> self(this);
    // The number is taken when the page is requested; an answer from a run that has ended or been
    // replaced no longer matches and is dropped.
    const int query = _friendsQuery;
    TraceQuery(pathOrNextPage);
    Account().GraphQuery(pathOrNextPage, [self, query, page](bool ok, const std::string& result) {
        FacebookManager* facebook = self.get();
        if (facebook && query == facebook->_friendsQuery) facebook->CallbackGetQueryFriends(page, ok, result);
    });
}

void FacebookManager::CallbackGetQueryFriends(int page, bool ok, const std::string& result) {
    // Parsing with exceptions off gives a discarded value for unreadable text, and a failed query
    // gives a null one. Neither is an object, so one test covers both.
    const json reply = ok ? json::parse(result, nullptr, false) : json();
    if (!reply.is_object()) {
        // An error page ends the query with the friends gathered so far.
        engine::Log::Warning("facebook: a friends page failed; ", _appFriends.size(), " friends kept");
        EndFriendsQuery();
        return;
    }
    if (const auto data = reply.find("data"); data != reply.end() && data->is_array())
        for (const json& entry : *data)
            if (entry.is_object()) AddAppFriend(CreateFacebookUser(entry));
    std::string next;
    if (const auto paging = reply.find("paging"); paging != reply.end() && paging->is_object())
        next = TextAt(*paging, "next");
    // A page without a next address is the last one and ends the query normally.
    if (next.empty()) {
        EndFriendsQuery();
    } else if (!IsOnGraphHost(next, Account().GraphHost())) {
        engine::Log::Warning("facebook: a next friends page off the service's host is not followed");
        EndFriendsQuery();
    } else if (page + 1 >= kMaxFriendPages) {
        engine::Log::Warning("facebook: the friends query stops after ", kMaxFriendPages, " pages");
        EndFriendsQuery();
    } else {
        GetQueryFriends(next, page + 1);
    }
}

void FacebookManager::EndFriendsQuery() {
    // Makes the number of the finished run stale, so no further answer to it can add friends or
    // end it twice.
    ++_friendsQuery;
    SyncFacts();
    if (callbackGetFriends) {
        // Called through a copy: the callback may itself call GetFriends, which assigns the field
        // and would destroy the function while it runs.
        const std::function<void()> callback = callbackGetFriends;
        callback();
    }
    // Receiving friends shows that the permission was given. An empty list may just mean that no
    // friend was returned, so the permission is asked for separately.
    if (!_appFriends.empty())
        grantedUserFriendsPerm = true;
    else
        CallPermissionUserFriendsCheck();
}

void FacebookManager::CallPermissionUserFriendsCheck() {
    const engine::Ref<FacebookManager> self(this);
    TraceQuery(kQueryPermission);
    Account().GraphQuery(kQueryPermission, [self](bool ok, const std::string& result) {
        FacebookManager* facebook = self.get();
        const json reply = ok ? json::parse(result, nullptr, false) : json();
        // An answer that failed or cannot be read leaves the permission flag as it was.
        if (!facebook || !reply.is_object()) return;
        const auto data = reply.find("data");
        if (data == reply.end() || !data->is_array()) return;
        for (const json& entry : *data)
            if (entry.is_object())
                facebook->grantedUserFriendsPerm =
                    TextAt(entry, "permission") == "user_friends" && TextAt(entry, "status") == "granted";
    });
}

// ---- Logout ----

void FacebookManager::Logout(std::function<void()> callback) {
    // A login begun from a guest account is backed out without touching the friends data.
    // Otherwise the data is cleared, provided the SDK is logged in, which has to be asked before
    // the LogOut below changes the answer.
    if (_guestFacebookLoginProcess)
        _guestFacebookLoginProcess = false;
    else if (IsLoggedIn())
        LocalData::ResetFriendsData();
    if (IsInitialized()) Account().LogOut();
    _player.id.clear();
    _player.name.clear();
    _player.pictureUrl.clear();
    LocalData::facebookAccount(false);
    // Last of the state changes, so the facts take over the logged-out state, the empty player and
    // an empty token.
    SyncFacts();
    if (callback) callback();
}

void FacebookManager::LogoutProcess() {
    if (Util::IsNotReachableNetwork()) {
        ShowNetworkErrorView();
        return;
    }
    Logout();
    PopupManager::OpenCommonPopup("328", "329", std::string(PopupButtonType::NONE), [](const std::string&) {
        // The local data goes when the notice is answered, not at the logout itself, and right
        // before the return to the connect scene.
        LocalData::ClearLocalData();
        SceneManager* scenes = SceneManager::GetInstance();
        // A player already in the connect scene stays there without a reload.
        if (scenes->currentScene() != SceneManager::SceneName::Connect)
            scenes->LoadScene(SceneManager::SceneName::Connect, SceneManager::SceneChangeEffect::None);
    });
}

void FacebookManager::FacebookLoginGetPlayerInfoStep() {
    const engine::Ref<FacebookManager> self(this);
    GetPlayerInfo([self](bool found) {
        FacebookManager* facebook = self.get();
        if (!facebook) return;
        // Unlike LoginFail, this route logs out and opens a restart popup, and sends no failure
        // message.
        if (!found) {
            facebook->Logout();
            PopupManager::OpenRestartPopup(LocalizedString::GetString("324"),
                                           std::string(PopupButtonType::CONFIRM));
            return;
        }
        // The end step waits for the friends query, which calls back even when a page fails, so a
        // missing friends list does not hold up the login.
        facebook->GetFriends([self] {
            if (FacebookManager* again = self.get()) again->FacebookLoginEndStep();
        });
    });
}

// ---- Purchases and publishing ----

void FacebookManager::PurchaseLog(float price, const std::string& priceCurrencyCode,
                                  const std::string& storeId) {
    engine::Log::Debug("facebook: purchase of ", storeId);
    Account().LogPurchase(price, priceCurrencyCode, {{"ProductID", storeId}});
}

void FacebookManager::Publish(std::function<void()> callback) {
    if (!IsInitialized()) return;
    Account().LogInWithPublish(
        kPublishPermissions,
        [callback = std::move(callback)](engine::services::SocialLoginResult, const std::string&) {
            // Says only that the request has ended, not that it was granted; HavePublishActions
            // gives that answer. When the SDK has not started, Publish returns without running the
            // callback.
            if (callback) callback();
        });
}

bool FacebookManager::HavePublishActions() const {
    if (!IsLoggedIn()) return false;
    // Asked from the SDK on each call rather than remembered, so a change in the granted
    // permissions shows at once.
    const std::vector<std::string> granted = Account().Permissions();
    return std::find(granted.begin(), granted.end(), "publish_actions") != granted.end();
}

// ---- Facts and trace ----

void FacebookManager::SyncFacts() const {
    // The facts are copies, so the network layer does not see a change in this class until this
    // method runs again.
    NetworkConnector::ClientFacts& facts = NetworkConnector::facts();
    facts.facebookLoggedIn = IsLoggedIn();
    facts.facebookPlayerId = _player.id;
    facts.facebookPlayerName = _player.name;
    facts.facebookPictureUrl = _player.pictureUrl;
    // Emptied together with the login, so that no old token stays in the facts after a logout.
    facts.facebookAccessToken = facts.facebookLoggedIn ? Account().AccessToken() : std::string();
    facts.facebookFriendIds = GetFrindIdList(_player.id);
    // The login pump's Facebook login: the SDK login, then the player and the friends.
    facts.facebookLogin = [](std::function<void(bool)> done) {
        // Looks up the manager when it is called instead of capturing `this`, as the function
        // lives on in the facts.
        FacebookManager::GetInstance()->Login([done](bool loggedIn) {
            if (!loggedIn) {
                done(false);
                return;
            }
            FacebookManager::GetInstance()->GetPlayerInfo([done](bool found) {
                FacebookManager* facebook = FacebookManager::GetInstance();
                if (!found) {
                    // The SDK login had succeeded by this point, so it is undone before the
                    // failure is reported.
                    facebook->Logout();
                    done(false);
                    return;
                }
                // Friends are optional for this login: GetFriends reports no outcome, and `done`
                // gets true even when a page failed.
                facebook->GetFriends([done] { done(true); });
            });
        });
    };
}

void FacebookManager::TraceQuery(std::string_view pathOrNextPage) {
    // Next-page addresses carry the access token in their query: only the path is traced.
    std::string_view path = pathOrNextPage.substr(0, pathOrNextPage.find('?'));
    // A full address is cut down to the part after its host. The search starts three characters
    // on, past "://", so the first slash found is the one that ends the host; an address without
    // one is traced as "/". A plain query path has no scheme and stays as it is.
    if (const size_t scheme = path.find("://"); scheme != std::string_view::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
    }
    engine::Trace::Event("fb.query", {{"path", std::string(path)}});
}
