/*
 * Walks a guest through the start-up requests, each one sent from the reply to the one before: the
 * address, the connect, a registration if no guest id is stored, and last the arming of the login
 * pump. Fail and Complete both end the attempt, and whichever comes first shuts out the other. A
 * refused session comes back through the hook that Start sets on NetworkConnector and leads to
 * Register again, at most once per Start.
 */
#include "net/GuestLogin.h"

#include <utility>

#include "core/PlayerData.h"
#include "engine/io/Log.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"

GuestLogin::~GuestLogin() {
    // The hook holds a bare this, so it is cleared before the object goes; a refusal after that
    // finds no hook to call.
    if (NetworkConnector* network = NetworkConnector::PeekInstance())
        network->onGuestSessionRefused = nullptr;
}

void GuestLogin::Start() {
    _failure.reset();
    _complete = false;
    _startedAsNewGuest = false;
    _refusalTaken = false;
    _notices.clear();
    NetworkConnector::GetInstance()->onGuestSessionRefused = [this] { OnGuestSessionRefused(); };
    NetworkConnector::GetInstance()->SendGetUrl([this](const std::string& name, const std::string& json) {
        ToC_GETURL reply;
        if (!Expect(name, ToC_GETURL::kName) || !ParseReply(json, reply)) return;
        if (reply.server_url.empty()) {
            Fail("the entry server gave no game-server address");
            return;
        }
        if (!ServerConnector::IsSecureServerAddress(reply.server_url)) {
            Fail("the entry server gave a game-server address that is not https with a host; refused");
            return;
        }
        engine::Log::Info("login: game server ", reply.server_url);
        NetworkConnector::SetGameServerUrl(reply.server_url);
        NetworkConnector::GetInstance()->SendConnect(
            [this](const std::string& n, const std::string& connect) {
                if (!Expect(n, ToC_CONNECT::kName)) return;
                if (onConnect) onConnect(connect);
                // onConnect may have called Fail; then neither the pump nor a registration is
                // started.
                if (_failure) return;
                // A stored id goes straight to the pump. An empty one needs an account first,
                // since the pump logs in with the stored guest id and token.
                if (!PlayerData::GetGuestID().empty()) {
                    NetworkConnector::GetInstance()->ReadyConnectGameServer();
                    return;
                }
                Register();
            });
    });
}

void GuestLogin::Fail(std::string reason) {
    if (!_failure && !_complete) _failure = std::move(reason);
}

void GuestLogin::Complete() {
    if (!_failure) _complete = true;
}

void GuestLogin::ErrorReply(const std::string& request, const std::string& code, const std::string& message) {
    // OnGuestSessionRefused sets the flag, and one error reply of an auth request is then
    // swallowed here. Clearing it makes the next auth error count as a failure.
    if (_refusalTaken && request == ToS_AUTH::kName) {
        _refusalTaken = false;
        return;
    }
    Fail("server error " + (code.empty() ? message : "code " + code) + " for " + request);
}

bool GuestLogin::Expect(const std::string& name, std::string_view expected) {
    if (name == expected) return true;
    if (name != ToC_ERROR::kName) Fail("unexpected reply " + name + " instead of " + std::string(expected));
    return false;  // error replies are reported by whoever watches the transport
}

void GuestLogin::Register() {
    NetworkConnector::GetInstance()->SendGusetResiter(
        [this](const std::string& name, const std::string& json) {
            ToC_REGIST reply;
            if (!Expect(name, ToC_REGIST::kName) || !ParseReply(json, reply)) return;
            if (reply.user_id.empty() || reply.access_token.empty()) {
                Fail("the guest registration gave no account");
                return;
            }
            if (!PlayerData::SetGuestAccount(reply.user_id, reply.access_token)) {
                Fail("the guest access token could not be stored");
                return;
            }
            engine::Log::Info("login: registered guest ", reply.user_id);
            NetworkConnector::GetInstance()->ReadyConnectGameServer();
        });
}

void GuestLogin::OnGuestSessionRefused() {
    if (_failure || _complete) return;
    if (_startedAsNewGuest) {
        Fail("the server refused the new guest's session too");
        return;
    }
    // Set before Register, so a refusal of the new guest's session ends in Fail above instead of
    // in another registration.
    _startedAsNewGuest = true;
    _refusalTaken = true;
    engine::Log::Warning(
        "login: the server refused the stored guest session and no good copy of it is left; "
        "going on as a new guest");
    _notices.emplace_back(sessionLostText);
    if (PopupManager* popups = PopupManager::GetInstance())
        popups->OpenPopup(std::string(PopupType::COMMON), "", std::string(sessionLostText), "CONFIRM",
                          nullptr, nullptr);
    PlayerData::ResetGuestID();
    Register();
}
