/*
 * Plays a social account from the test account in the settings, which is looked up again on each
 * use. Start moves a login out of the credential store, then restores the kept login file if it
 * belongs to that account. LogIn sets the state in memory and writes the file, and LogOut clears
 * both. GraphQuery, UserId and AccessToken give account data only while logged in. State changes
 * take effect at once; the callbacks go through CallNextFrame.
 */
#include "engine/services/DesktopSocialAccount.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

namespace {

// The test account of the settings; null when there is none (or it has no id).
nlohmann::json TestAccount() {
    const nlohmann::json& settings = io::Settings::Global().Json();
    // When the settings are no object, the end iterator stands for "not found", so the test below
    // covers both cases.
    const auto found = settings.is_object() ? settings.find("socialTestAccount") : settings.end();
    if (found == settings.end() || !found->is_object()) return nullptr;
    const nlohmann::json* account = &*found;
    const auto id = account->find("id");
    if (id == account->end() || !id->is_string() || id->get<std::string>().empty()) return nullptr;
    return *account;
}

// A missing member, a member that is not text and a null `object` all give an empty text. Callers
// rely on the last case when there is no test account.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The test account's picture address on the content server.
std::string PictureOf(const std::string& id) {
    std::string base = io::Settings::Global().GetString("contentBase");
    if (base.empty() || id.empty()) return {};
    // A base with or without a closing slash gives the same address: "base" and "base/" with the
    // id "7" both give "base/photo/7.png".
    if (base.back() != '/') base += '/';
    return base + "photo/" + id + ".png";
}

// Builds {"data": {"url": ...}}, the picture shape shared by the account and its friends.
nlohmann::json Picture(const std::string& id) {
    return {{"data", {{"url", PictureOf(id)}}}};
}

// The value of `key` in a query text ("a=1&b=2"); empty when absent.
std::string QueryValue(const std::string& query, const std::string& key) {
    size_t at = 0;
    while (at <= query.size()) {
        // The end of the text counts as a last separator. For "limit=2&after=4" the first pair
        // ends at 7, the search goes on at 8 and finds "after=4", which gives "4".
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        // The "=" belongs to the comparison, so the key "after" does not match "afterwards=1". The
        // value is returned as it stands, without percent decoding.
        if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
        at = end + 1;
    }
    return {};
}

// The kept login, as a platform's cached login holds it: the account's id and name and the
// permissions it granted, in `social_login.json` of the data folder. The access token is not kept:
// the development server's token is made from the id again ("fb-test-" + id).
constexpr const char* kLoginFile = "social_login.json";
// Where an earlier version kept the login: its token in the clear, in the credential store.
constexpr std::string_view kOldTokenName = "SocialAccessToken";
constexpr std::string_view kOldPermissionsName = "SocialPermissions";

// No id means no token, so a logged-out account gives an empty text and not the bare prefix.
std::string TokenOf(const std::string& id) {
    return id.empty() ? std::string() : "fb-test-" + id;
}

// Empty names are left out: "a,,b," gives "a" and "b".
std::vector<std::string> SplitPermissions(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(',', at), text.size());
        if (end > at) names.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// The kept login file this process read or wrote last; empty before any.
std::filesystem::path& LoginFileInUse() {
    static std::filesystem::path path;
    return path;
}

io::KeptFile LoginFile() {
    // Each use records the path, so ForgetKeptLogin can later remove the very file this process
    // used, even if the persistent folder has changed by then.
    LoginFileInUse() = io::Folders::PersistentPath() / kLoginFile;
    return io::KeptFile(LoginFileInUse(), "social login");
}

struct KeptLogin {
    std::string id;
    std::string name;
    std::vector<std::string> permissions;
};

// Returns nothing both when there is no login and when it cannot be read. `lost`, which may be
// null, tells the damaged case apart.
std::optional<KeptLogin> ReadKeptLogin(bool* lost = nullptr) {
    KeptLogin login;
    const io::KeptFile::ReadResult read = LoginFile().Read([&login](std::string_view text) {
        // The file's shape: {"id": text, "name": text, "permissions": [text...]}, the id set; any
        // other is damaged, so the last good copy is read.
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) return false;
        const auto id = parsed.find("id");
        const auto name = parsed.find("name");
        const auto list = parsed.find("permissions");
        // The name and the permissions may be absent and then read as empty, but a wrong type
        // marks the whole text as damaged.
        if (id == parsed.end() || !id->is_string() || (name != parsed.end() && !name->is_string()) ||
            (list != parsed.end() && !list->is_array()))
            return false;
        // Assigning the whole record drops permissions gathered from a damaged first text before
        // the last good copy is read.
        login = {TextOf(parsed, "id"), TextOf(parsed, "name"), {}};
        if (list != parsed.end())
            for (const nlohmann::json& granted : *list) {
                if (!granted.is_string()) return false;
                login.permissions.push_back(granted.get<std::string>());
            }
        return !login.id.empty();
    });
    if (lost) *lost = read.source == io::KeptFile::Source::Damaged;
    if (!read.ok()) return std::nullopt;
    return login;
}

bool WriteKeptLogin(const KeptLogin& login) {
    const nlohmann::json record = {
        {"id", login.id}, {"name", login.name}, {"permissions", login.permissions}};
    return LoginFile().Write(record.dump(2) + "\n");
}

// A login an earlier version kept in the credential store moves to the kept login file when it is
// the test account's, and its token leaves the store either way.
void MoveOldLogin(const nlohmann::json& account) {
    const std::optional<std::string> token = io::CredentialStore::Get(kOldTokenName);
    if (!token) return;
    const std::string id = TextOf(account, "id");
    // The old record holds no id, so its owner is found by comparing the token with the one made
    // from the test account's id.
    if (!id.empty() && *token == TokenOf(id) &&
        !WriteKeptLogin({id, TextOf(account, "name"),
                         SplitPermissions(io::CredentialStore::Get(kOldPermissionsName).value_or(""))}))
        Log::Warning(
            "social: the login kept by an earlier version could not be moved; the next start logs in again");
    if (!io::CredentialStore::Delete(kOldTokenName) || !io::CredentialStore::Delete(kOldPermissionsName))
        Log::Warning("social: the login kept by an earlier version could not be removed");
}

}  // namespace

void DesktopSocialAccount::Start(StartCallback done) {
    started_ = true;
    const nlohmann::json account = TestAccount();
    // This has to run before the kept login is read, so that a login moved now is restored in this
    // same start.
    MoveOldLogin(account);
    // A login of an earlier run holds while it is the test account's: the account of the settings
    // may have changed since, and then the kept login is dropped.
    keptLoginLost_ = false;
    if (const std::optional<KeptLogin> kept = ReadKeptLogin(&keptLoginLost_)) {
        // A kept id is never empty, so without a test account this comparison fails and the kept
        // login is dropped as well.
        if (kept->id == TextOf(account, "id")) {
            loggedIn_ = true;
            permissions_ = kept->permissions;
            Log::Info("social: kept login of ", kept->id, " restored (desktop)");
        } else {
            ForgetKeptLogin();
        }
    }
    if (done) CallNextFrame(std::move(done));
}

void DesktopSocialAccount::ActivateApp() {
    Log::Debug("social: app activation (desktop, not reported)");
}

// The login state changes before this returns, and only the callback waits for the next frame:
// UserId already gives the id in between. Without a test account the request fails and an earlier
// login state stays as it was.
void DesktopSocialAccount::LogIn(const std::vector<std::string>& permissions, LoginCallback done) {
    const bool hasAccount = !TestAccount().is_null();
    if (hasAccount) {
        loggedIn_ = true;
        permissions_ = permissions;
        const nlohmann::json account = TestAccount();
        // A failed write does not undo the login; it holds for this run.
        if (!WriteKeptLogin({TextOf(account, "id"), TextOf(account, "name"), permissions}))
            Log::Warning("social: the login could not be kept; the next start logs in again");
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

// Accepts a path or the full "next" address of an earlier page and reduces both to a path and a
// query: "/me/friends?after=2" becomes "me/friends" and "after=2". Failures go through the same
// callback, with the reason in place of the JSON.
void DesktopSocialAccount::GraphQuery(const std::string& pathOrNextPage, GraphCallback done) {
    if (!done) return;
    const nlohmann::json account = TestAccount();
    std::string address = pathOrNextPage;
    const std::string host = "https://" + GraphHost() + "/";
    // The "next" addresses built below start with this host, so a caller can pass them back
    // unchanged.
    if (address.rfind(host, 0) == 0) address = address.substr(host.size());
    if (!address.empty() && address.front() == '/') address.erase(0, 1);
    const size_t mark = address.find('?');
    // Without a '?' `mark` is npos, and substr then takes the whole address.
    const std::string path = address.substr(0, mark);
    const std::string query = mark == std::string::npos ? std::string() : address.substr(mark + 1);
    bool ok = false;
    std::string result = "not logged in";
    if (loggedIn_ && !account.is_null()) {
        if (path == "me") {
            ok = true;
            const std::string id = TextOf(account, "id");
            result = nlohmann::json{{"id", id}, {"name", TextOf(account, "name")}, {"picture", Picture(id)}}
                         .dump();
        } else if (path == "me/friends") {
            std::vector<nlohmann::json> all;
            if (const auto list = account.find("friends"); list != account.end() && list->is_array())
                for (const nlohmann::json& friendEntry : *list)
                    if (friendEntry.is_object()) {
                        const std::string id = TextOf(friendEntry, "id");
                        all.push_back(
                            {{"id", id}, {"name", TextOf(friendEntry, "name")}, {"picture", Picture(id)}});
                    }
            const std::string after = QueryValue(query, "after");
            // An absent or non-numeric "after" reads as 0, the first page. A position past the end
            // is cut to the list's size and gives an empty page instead of an invalid iterator.
            const size_t first =
                std::min(all.size(), static_cast<size_t>(std::strtoul(after.c_str(), nullptr, 10)));
            // The page size is fixed, and the query's "limit" is not read. With 5 friends and a
            // page size of 2, after=2 gives entries 2 and 3 and a next position of 4; after=4
            // gives entry 4 alone.
            const size_t last = std::min(all.size(), first + kPageSize);
            nlohmann::json page = {{"data", nlohmann::json(std::vector<nlohmann::json>(
                                                all.begin() + static_cast<std::ptrdiff_t>(first),
                                                all.begin() + static_cast<std::ptrdiff_t>(last)))}};
            // The last page has no "paging" member, which tells the caller to stop.
            if (last < all.size())
                page["paging"] = {{"next", host + "me/friends?limit=" + std::to_string(kPageSize) +
                                               "&after=" + std::to_string(last)}};
            ok = true;
            result = page.dump();
        } else if (path == "me/permissions/user_friends") {
            ok = true;
            result =
                nlohmann::json{{"data", {{{"permission", "user_friends"}, {"status", "granted"}}}}}.dump();
        } else {
            result = "the desktop account answers only me, me/friends and me/permissions/user_friends";
        }
    }
    // `ok` and the result were settled during the call, so a logout before the next frame does not
    // change this answer.
    CallNextFrame([ok, result = std::move(result), done = std::move(done)] { done(ok, result); });
}

std::string DesktopSocialAccount::UserId() const {
    return loggedIn_ ? TextOf(TestAccount(), "id") : std::string();
}

std::string DesktopSocialAccount::AccessToken() const {
    return TokenOf(UserId());
}

void DesktopSocialAccount::LogOut() {
    loggedIn_ = false;
    permissions_.clear();
    if (!LoginFile().Remove()) Log::Warning("social: the kept login could not be forgotten");
}

// Removes only the file and leaves the login state in memory alone. It does nothing while this
// process has not used a login file; in Start the read just before has set the path.
void DesktopSocialAccount::ForgetKeptLogin() {
    // The recorded path is used directly because LoginFile() would first overwrite it with the
    // present folder's path.
    const std::filesystem::path path = LoginFileInUse();
    if (path.empty()) return;
    if (!io::KeptFile(path, "social login").Remove())
        Log::Warning("social: the kept login could not be forgotten");
}

void DesktopSocialAccount::LogPurchase(double price, const std::string& currency,
                                       const std::map<std::string, std::string>& parameters) {
    std::string named;
    // The map yields the names in sorted order, each with a leading blank: " a=1 b=2".
    for (const auto& [name, value] : parameters)
        named += " " + name + "=" + value;
    Log::Debug("social: purchase log ", price, " ", currency, named, " (desktop, not reported)");
}

void DesktopSocialAccount::AppRequest(const std::string& message, const std::vector<std::string>& to,
                                      RequestCallback done) {
    Log::Info("social: app request to ", to.size(), " friends: ", message);
    if (!done) return;
    // The counter is shared with AppRequestDialog, so the two do not hand out the same id. It
    // moves only when a callback is there to receive the id.
    std::string id = "desktop-request-" + std::to_string(++requests_);
    CallNextFrame([id = std::move(id), done = std::move(done)] { done(true, id); });
}

void DesktopSocialAccount::AppRequestDialog(const std::string& message, const std::string& filter,
                                            const std::string& title, RequestCallback done) {
    Log::Info("social: app-request dialog \"", title, "\" for ", filter, ": ", message);
    if (!done) return;
    std::string id = "desktop-request-" + std::to_string(++requests_);
    CallNextFrame([id = std::move(id), done = std::move(done)] { done(true, id); });
}

}  // namespace engine::services
