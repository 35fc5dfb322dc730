#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The start-up steps before the login pump: the game-server address ("/get_url"), "/connect", a
// guest registration when no guest is stored (its id and token kept together), then the pump
// armed (NetworkConnector::ReadyConnectGameServer).
//
// When the server refuses the stored guest's session (NetworkConnector::onGuestSessionRefused,
// set from Start until this is destroyed: the stores had no good copy of the token left), the
// player is told
// (a common popup with sessionLostText, and notices()), and goes on as a new guest: a new guest
// is registered and logged in. That happens once; a second refusal is a failure, never a loop.
class GuestLogin {
public:
    static constexpr std::string_view sessionLostText =
        "Your saved guest game could not be restored on this device. You are playing as a new guest.";

    // The connect reply's JSON, handed over before the login goes on (the content tool takes the
    // content addresses from it).
    std::function<void(const std::string& json)> onConnect;

    GuestLogin() = default;
    ~GuestLogin();
    GuestLogin(const GuestLogin&) = delete;
    GuestLogin& operator=(const GuestLogin&) = delete;

    // Starts the steps afresh (a restart starts them again): sends the first request, and the
    // frame loop does the rest.
    void Start();
    // The first reason wins; nothing after the login completed.
    void Fail(std::string reason);
    // Called when the login chain completed ("ConnectInitComplete").
    void Complete();
    // Called with every error reply (the transport's observer): a failure, except the refusal
    // of the stored session that is being mended.
    void ErrorReply(const std::string& request, const std::string& code, const std::string& message);

    const std::optional<std::string>& failure() const { return _failure; }
    bool complete() const { return _complete; }
    // What the player was told, in order.
    const std::vector<std::string>& notices() const { return _notices; }

private:
    bool Expect(const std::string& name, std::string_view expected);
    void Register();
    void OnGuestSessionRefused();

    std::optional<std::string> _failure;
    bool _complete = false;
    bool _startedAsNewGuest = false;
    bool _refusalTaken = false;
    std::vector<std::string> _notices;
};
