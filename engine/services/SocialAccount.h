#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::services {

// How a log-in ended.
enum class SocialLoginResult : int { Ok = 0, Cancel = 1, Error = 2 };

// The social network's account service: start-up, app activation, log-in with read or publish
// permissions, graph queries, the access token and its permissions, log-out, purchase logging
// and app requests. One instance is current: the desktop stand-in unless a test installs a
// double. Main thread only; every callback comes on a later frame.
class SocialAccount {
public:
    using StartCallback = std::function<void()>;
    using LoginCallback = std::function<void(SocialLoginResult result, const std::string& error)>;
    // Success and the reply's JSON text (or the error).
    using GraphCallback = std::function<void(bool ok, const std::string& result)>;
    using RequestCallback = std::function<void(bool ok, const std::string& requestId)>;

    virtual ~SocialAccount() = default;

    // Starts the service; `done` always runs, whether or not it started (see IsStarted).
    virtual void Start(StartCallback done) = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithRead(const std::vector<std::string>& permissions, LoginCallback done) = 0;
    virtual void LogInWithPublish(const std::vector<std::string>& permissions, LoginCallback done) = 0;
    // A graph path ("me?fields=id,name") or a next-page address from an earlier reply.
    virtual void GraphQuery(const std::string& pathOrNextPage, GraphCallback done) = 0;
    // The logged-in user's id and access token; empty when logged out.
    virtual std::string UserId() const = 0;
    virtual std::string AccessToken() const = 0;
    virtual std::vector<std::string> Permissions() const = 0;
    virtual void LogOut() = 0;
    // Reports a purchase: its amount, currency and event parameters (name to value).
    virtual void LogPurchase(double price, const std::string& currency,
                             const std::map<std::string, std::string>& parameters) = 0;
    virtual void AppRequest(const std::string& message, const std::vector<std::string>& to,
                            RequestCallback done) = 0;
    // The platform's app-request dialog, the player choosing the recipients among those the
    // filter lets through ("app_users", "app_non_users"), under a title.
    virtual void AppRequestDialog(const std::string& message, const std::string& filter,
                                  const std::string& title, RequestCallback done) = 0;
    // The host of the service's graph addresses; a reply's next-page address is followed only
    // when it is https on this host.
    virtual std::string GraphHost() const { return "graph.facebook.com"; }
    // Whether the start found the login kept on this device damaged beyond its last good copy
    // (the player was logged in and is not any more); the game says so and offers the login.
    virtual bool KeptLoginLost() const { return false; }

    static SocialAccount& Current();
    // Installs an account service (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<SocialAccount> account);
};

}  // namespace engine::services
