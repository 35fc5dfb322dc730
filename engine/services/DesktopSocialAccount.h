#pragma once

#include <string>
#include <vector>

#include "engine/services/SocialAccount.h"

namespace engine::services {

// The desktop stand-in, without network: a local test account from the setting
// "socialTestAccount" ({"id", "name", "friends": [{"id", "name"}, ...]}). It always starts.
// Without a test account every log-in ends in an error; with one a log-in succeeds and the access
// token is "fb-test-" + id, which the development server accepts. Graph queries (with or without
// a leading "/", or a next-page address on GraphHost) answer "me" (id, name and the picture
// address: the setting "contentBase" + "photo/" + id + ".png"), "me/friends" (the friends with
// their pictures, kPageSize a page, "paging.next" while more follow) and
// "me/permissions/user_friends" (granted); anything else is an error. As a platform SDK does, it
// keeps its login across starts, with what a platform's cached login holds: a log-in writes the
// account's id and name and the granted permissions to `social_login.json` in the data folder
// (atomically, with its last good copy; no token: it is made from the id), a start restores the
// login while that id is the test account's, and a log-out forgets it. A login an earlier version
// kept in the credential store moves to that file at a start. Activation, purchase logs and app
// requests are logged only (a request answers ok with the id "desktop-request-N").
class DesktopSocialAccount : public SocialAccount {
public:
    static constexpr int kPageSize = 100;

    void Start(StartCallback done) override;
    bool IsStarted() const override { return started_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    bool KeptLoginLost() const override { return keptLoginLost_; }
    void ActivateApp() override;
    void LogInWithRead(const std::vector<std::string>& permissions, LoginCallback done) override;
    void LogInWithPublish(const std::vector<std::string>& permissions, LoginCallback done) override;
    void GraphQuery(const std::string& pathOrNextPage, GraphCallback done) override;
    std::string UserId() const override;
    std::string AccessToken() const override;
    std::vector<std::string> Permissions() const override {
        return loggedIn_ ? permissions_ : std::vector<std::string>{};
    }
    void LogOut() override;
    // Forgets the login kept in the data folder this process read or wrote last, as a log-out
    // does, without an account (the test harness's fresh account between runs); nothing when
    // there is none.
    static void ForgetKeptLogin();
    void LogPurchase(double price, const std::string& currency,
                     const std::map<std::string, std::string>& parameters) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& to,
                    RequestCallback done) override;
    void AppRequestDialog(const std::string& message, const std::string& filter, const std::string& title,
                          RequestCallback done) override;

private:
    void LogIn(const std::vector<std::string>& permissions, LoginCallback done);
    bool started_ = false;
    bool keptLoginLost_ = false;
    bool loggedIn_ = false;
    std::vector<std::string> permissions_;
    int requests_ = 0;
};

}  // namespace engine::services
