#include "engine/services/DesktopSocialAccount.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

namespace {

// The test account of the settings; null when there is none (or it has no id).
nlohmann::json TestAccount() {
    const nlohmann::json& settings = io::Settings::Global().Json();
    const auto found = settings.is_object() ? settings.find("socialTestAccount") : settings.end();
    if (found == settings.end() || !found->is_object()) return nullptr;
    const nlohmann::json* account = &*found;
    const auto id = account->find("id");
    if (id == account->end() || !id->is_string() || id->get<std::string>().empty()) return nullptr;
    return *account;
}

std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void DesktopSocialAccount::Start(StartCallback done) {
    started_ = true;
    if (done) CallNextFrame(std::move(done));
}

void DesktopSocialAccount::ActivateApp() {
    Log::Debug("social: app activation (desktop, not reported)");
}

void DesktopSocialAccount::LogIn(const std::vector<std::string>& permissions, LoginCallback done) {
    const bool hasAccount = !TestAccount().is_null();
    if (hasAccount) {
        loggedIn_ = true;
        permissions_ = permissions;
    }
    if (!done) return;
    CallNextFrame([hasAccount, done = std::move(done)] {
        if (hasAccount)
            done(SocialLoginResult::Ok, {});
        else
            done(SocialLoginResult::Error, "no test account in the settings (socialTestAccount)");
    });
}

void DesktopSocialAccount::LogInWithRead(const std::vector<std::string>& permissions, LoginCallback done) {
    LogIn(permissions, std::move(done));
}

void DesktopSocialAccount::LogInWithPublish(const std::vector<std::string>& permissions, LoginCallback done) {
    LogIn(permissions, std::move(done));
}

void DesktopSocialAccount::GraphQuery(const std::string& pathOrNextPage, GraphCallback done) {
    if (!done) return;
    const nlohmann::json account = TestAccount();
    const std::string path = pathOrNextPage.substr(0, pathOrNextPage.find('?'));
    bool ok = false;
    std::string result = "not logged in";
    if (loggedIn_ && !account.is_null()) {
        if (path == "me") {
            ok = true;
            result = nlohmann::json{{"id", TextOf(account, "id")},
                                    {"name", TextOf(account, "name")},
                                    {"picture", {{"data", {{"url", ""}}}}}}
                         .dump();
        } else if (path == "me/friends") {
            nlohmann::json friends = nlohmann::json::array();
            if (const auto list = account.find("friends"); list != account.end() && list->is_array())
                for (const nlohmann::json& friendEntry : *list)
                    if (friendEntry.is_object())
                        friends.push_back(
                            {{"id", TextOf(friendEntry, "id")}, {"name", TextOf(friendEntry, "name")}});
            ok = true;
            result = nlohmann::json{{"data", friends}}.dump();
        } else {
            result = "the desktop account answers only me and me/friends";
        }
    }
    CallNextFrame([ok, result = std::move(result), done = std::move(done)] { done(ok, result); });
}

std::string DesktopSocialAccount::UserId() const {
    return loggedIn_ ? TextOf(TestAccount(), "id") : std::string();
}

std::string DesktopSocialAccount::AccessToken() const {
    const std::string id = UserId();
    return id.empty() ? std::string() : "fb-test-" + id;
}

void DesktopSocialAccount::LogOut() {
    loggedIn_ = false;
    permissions_.clear();
}

void DesktopSocialAccount::LogPurchase(double price, const std::string& currency) {
    Log::Debug("social: purchase log ", price, " ", currency, " (desktop, not reported)");
}

void DesktopSocialAccount::AppRequest(const std::string& message, const std::vector<std::string>& to,
                                      RequestCallback done) {
    Log::Info("social: app request to ", to.size(), " friends: ", message);
    if (!done) return;
    std::string id = "desktop-request-" + std::to_string(++requests_);
    CallNextFrame([id = std::move(id), done = std::move(done)] { done(true, id); });
}

}  // namespace engine::services
