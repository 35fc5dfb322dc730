#include "devserver/LoginRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "devserver/EventRules.h"
#include "devserver/LeagueRules.h"
#include "devserver/MailRules.h"
#include "devserver/Seasons.h"
#include "devserver/ShopRules.h"
#include "devserver/StageRules.h"
#include "engine/io/Log.h"

namespace devserver::rules {

using nlohmann::json;

namespace {

// Server popup records (P_PopupInfo) of the configuration: "popups" go with every login,
// "transfer_popups" with a guest's move to Facebook; a record's own "min_head_stage" (not sent)
// holds it back until the player's head stage reaches that stage. An add_info address that
// starts with "/content/" (a picture, a page) is made absolute on this server's address.
json ConfiguredPopups(const Context& c, const char* key) {
    json popups = json::array();
    const json configured = Fixture(c, key, json::array());
    if (!configured.is_array()) return popups;
    for (const auto& record : configured) {
        if (record.is_object() && record.contains("type") && record["type"].is_string()) {
            json popup = record;
            if (const auto from = popup.find("min_head_stage"); from != popup.end()) {
                const bool due = from->is_number_integer() && c.user.headStage >= from->get<int>();
                popup.erase(from);
                if (!due) continue;
            }
            if (popup.contains("add_info") && popup["add_info"].is_object())
                for (auto& [name, value] : popup["add_info"].items())
                    if (value.is_string() && value.get<std::string>().starts_with("/content/"))
                        value = c.config.baseUrl + value.get<std::string>();
            popups.push_back(std::move(popup));
        } else {
            engine::Log::Warning("devserver: configuration popup without a type skipped");
        }
    }
    return popups;
}

// What ToS_EXIST_USER reports of an id: 0 no account, 1 an account that cleared a stage, 2 one
// that never did.
int ExistFlag(Context& c, const std::optional<UserRow>& user) {
    if (!user) return 0;
    for (const StageRow& stage : c.storage.Stages(user->userId))
        if (stage.star > 0) return 1;
    return 2;
}

// "yyyy-mm-dd 00:00:00" of a server day (UTC days since 1970).
std::string DayText(std::int64_t day) {
    // Civil date from days since 1970 (proleptic Gregorian calendar).
    std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld 00:00:00", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

// The first login of each server day moves the player's seven-day run on (a new run after day 7),
// grants the day's rewards of the configuration's "attendance" table (entries "D<day>:<code>:<n>")
// and answers the "ATTENDANCE" popup record; nothing without a table or on a later login that day.
std::optional<json> CountAttendance(Context& c) {
    const json table = Fixture(c, "attendance", json::array());
    if (!table.is_array() || table.empty()) return std::nullopt;
    const std::int64_t today = ServerDay(c.now);
    AttendanceRow row = c.storage.Attendance(c.user.userId);
    if (row.lastDay == today) return std::nullopt;
    if (row.day <= 0 || row.day >= 7) {
        row.day = 1;
        row.startDay = today;
    } else {
        ++row.day;
    }
    row.lastDay = today;
    c.storage.SaveAttendance(c.user.userId, row);
    std::string itemList;
    for (const auto& entry : table) {
        if (!entry.is_string()) continue;
        const std::string text = entry.get<std::string>();
        const auto first = text.find(':');
        const auto second = first == std::string::npos ? first : text.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos || first < 2) {
            engine::Log::Warning("devserver: attendance entry \"", text, "\" skipped");
            continue;
        }
        if (!itemList.empty()) itemList += ",";
        itemList += text;
        const int day = std::atoi(text.substr(1, first - 1).c_str());
        const int amount = std::atoi(text.substr(second + 1).c_str());
        if (day == row.day && amount > 0) Grant(c, text.substr(first + 1, second - first - 1), amount);
    }
    return json{{"type", "ATTENDANCE"},
                {"title", ""},
                {"message", ""},
                {"add_info",
                 {{"START_DATE", DayText(row.startDay)},
                  {"ITEM_LIST", itemList},
                  {"DAY_COUNT", std::to_string(row.day)}}}};
}

// The most entries of a login's friend list read; a friend is every id paired with the player, by
// a login, a sample account or a test control.
constexpr size_t kMaxFriendIdsPerLogin = 1000;

// A player's settings keys, and the longest key or value.
constexpr std::size_t kMaxSettingKeys = 64;
constexpr std::size_t kMaxSettingText = 256;

// The last chapter open to the player: the head stage's, but never past the last normal stage's
// chapter (a player who cleared every stage stands at the first stage of a chapter that does not
// exist).
int MaxArea(const Context& c) {
    const int area = std::max(1, c.user.headStage / 100);
    return c.config.lastStage > 0 ? std::min(area, std::max(1, c.config.lastStage / 100)) : area;
}

}  // namespace

Reply OnGetUrl(Context& c) {
    // The configuration's "server_url" names another game server (a test's), else this one.
    const json named = Fixture(c, "server_url", json(c.config.baseUrl));
    return {"ToC_GETURL",
            {{"server_url", named.is_string() ? named : json(c.config.baseUrl)}, {"server_time", c.now}}};
}

Reply OnConnect(Context& c) {
    json body = {
        {"cache_reset_version", json::array()},
        {"cdn_res_url", c.config.baseUrl + "/content/"},
        {"kwp_version", {{"version", "1"}, {"url", c.config.baseUrl + "/content/MapFile/stage.kwp"}}},
        {"login_reward", "FB:10"},
        {"review_version", ""},
        {"session_token", ""},
        {"store_url", c.config.baseUrl + "/content/store.html"},
        {"system_notice", ""},
        {"server_time", c.now}};
    // The configuration's "connect" block: "MIN" and "MAX" (the store versions; by default the
    // packaged build's, so it passes), "notice" and "reward" (the login reward text); any other
    // key replaces the reply field of its name.
    json overrides = Fixture(c, "connect", json::object());
    if (!overrides.is_object()) overrides = json::object();
    json storeVersion = {{"MIN", kDefaultStoreVersion}, {"MAX", kDefaultStoreVersion}};
    for (const char* key : {"MIN", "MAX"})
        if (const auto it = overrides.find(key); it != overrides.end() && it->is_string())
            storeVersion[key] = *it;
    body["store_version"] = storeVersion.dump();
    if (const auto it = overrides.find("notice"); it != overrides.end() && it->is_string())
        body["system_notice"] = *it;
    if (const auto it = overrides.find("reward"); it != overrides.end() && it->is_string())
        body["login_reward"] = *it;
    for (const char* key : {"MIN", "MAX", "notice", "reward"})
        overrides.erase(key);
    body.update(overrides);
    return {"ToC_CONNECT", body};
}

namespace {

// A new guest's id: random, or on a clocked server the first free one of the ids its seed gives.
std::string NewGuestId(Context& c) {
    if (c.config.playerIdSeed == 0) return "G" + RandomHex(8);
    for (std::uint64_t n = c.storage.UserIds().size();; ++n) {
        // splitmix64 of the seed and the number.
        std::uint64_t z = c.config.playerIdSeed + (n + 1) * 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(z));
        const std::string id = std::string("G") + hex;
        if (!c.storage.FindUser(id)) return id;
    }
}

}  // namespace

Reply OnRegist(Context& c) {
    UserRow user;
    user.userId = NewGuestId(c);
    user.kind = "guest";
    user.lastSeen = c.now;
    const std::string accessToken = RandomHex(24);
    c.storage.CreateUser(user, accessToken);
    GiveStarterMails(c, user.userId);
    GiveStarterDecorations(c, user.userId);
    engine::Log::Info("devserver: registered guest ", user.userId);
    return {"ToC_REGIST", {{"access_token", accessToken}, {"user_id", user.userId}, {"server_time", c.now}}};
}

Reply OnAuth(Context& c) {
    const std::string userId = Text(c.packet, "user_id");
    const std::string accessToken = Text(c.packet, "access_token");
    if (userId.empty() || accessToken.empty()) return Error(c, code::kSessionError, "no account");
    auto user = c.storage.FindUser(userId);
    if (user && user->kind == "guest") {
        if (!c.storage.CheckAccessToken(userId, accessToken))
            return Error(c, code::kSessionError, "bad access token");
    } else if (accessToken != FacebookTestToken(userId)) {
        return Error(c, code::kFaceBookError, "bad Facebook token");
    } else if (!user) {
        UserRow fresh;
        fresh.userId = userId;
        fresh.kind = "facebook";
        fresh.nickname = Text(c.packet, "nickname");
        fresh.lastSeen = c.now;
        c.storage.CreateUser(fresh, RandomHex(24));
        GiveStarterMails(c, fresh.userId);
        GiveStarterDecorations(c, fresh.userId);
        user = fresh;
    }
    if (user->kind == "facebook") {
        const std::string nickname = Text(c.packet, "nickname");
        if (!nickname.empty()) user->nickname = nickname;
    }
    c.user = *user;
    c.user.lastSeen = c.now;
    const std::string token = RandomHex(24);
    c.storage.SaveUser(c.user);
    // The device a login comes from: its model and advertising id as the login names them.
    c.storage.CreateSession(token, userId, c.now, Text(c.packet, "device") + "|" + Text(c.packet, "adid"));
    json body = {{"session_token", token}, {"user_id", userId}};
    AddWallet(c, body);
    return {"ToC_AUTH", body};
}

Reply OnExistUser(Context& c) {
    const auto user = c.storage.FindUser(Text(c.packet, "user_id"));
    return {"ToC_EXIST_USER",
            {{"exist_flag", ExistFlag(c, user)},
             {"head_stage", user ? user->headStage : 0},
             {"options", json::object()},
             {"server_time", c.now}}};
}

// Moves a guest to the Facebook id of this login. Without an account there, or with one that never
// cleared a stage (which is set aside), the guest's record takes the id; with a played account the
// guest is retired and that account kept. Only the guest's own session with the id's token moves.
Reply OnTransfer(Context& c) {
    const std::string facebookId = Text(c.packet, "user_id");
    const std::string guestId = Text(c.packet, "guest_id");
    const auto session = c.storage.FindSession(Text(c.packet, "session_token"));
    const bool guestOwnsSession = session && !guestId.empty() && session->userId == guestId &&
                                  c.now - session->created <= kSessionSeconds;
    const auto guest = guestOwnsSession ? c.storage.FindUser(guestId) : std::nullopt;
    const bool tokenOwnsId =
        !facebookId.empty() && Text(c.packet, "access_token") == FacebookTestToken(facebookId);
    if (!guest || guest->kind != "guest" || !tokenOwnsId)
        return Error(c, code::kTransferError, "transfer refused");
    const auto existing = c.storage.FindUser(facebookId);
    if (existing && existing->kind != "facebook") return Error(c, code::kTransferError, "transfer refused");
    const std::string retiredId = "retired-" + RandomHex(8);
    switch (ExistFlag(c, existing)) {
        case 1:
            c.storage.RenameUser(guestId, retiredId, "retired");
            engine::Log::Info("devserver: retired ", guestId, " for the saved game of ", facebookId);
            break;
        case 2:
            c.storage.RenameUser(facebookId, retiredId, "retired");
            [[fallthrough]];
        default:
            c.storage.RenameUser(guestId, facebookId, "facebook");
            engine::Log::Info("devserver: moved ", guestId, " to ", facebookId);
            break;
    }
    return {"ToC_TRANSFER",
            {{"options", json::object()},
             {"popups", ConfiguredPopups(c, "transfer_popups")},
             {"server_time", c.now}}};
}

Reply OnInit(Context& c) {
    // The list is the player's word only: a pair is made with an existing account the social
    // platform (the sample accounts' graph) lists as the player's friend, and no more of the list
    // is read than a social platform's friend list holds.
    const auto named = TextList(c.packet, "friend_id_list");
    for (size_t i = 0; i < named.size() && i < kMaxFriendIdsPerLogin; ++i)
        if (!named[i].empty() && named[i] != c.user.userId &&
            c.config.socialFriends.contains({c.user.userId, named[i]}) && c.storage.FindUser(named[i]))
            c.storage.AddFriendPair(c.user.userId, named[i]);
    json friends = json::object();
    for (const auto& id : c.storage.Friends(c.user.userId)) {
        if (const auto other = c.storage.FindUser(id)) friends[id] = FriendJson(c, *other);
    }
    // The client reads every entry as a stage of the map (the key less its first character is the
    // stage number), so the list holds the map's stages only: an event stage's or a league play's
    // result would become a map record and count toward the player's own star total.
    json stages = json::object();
    for (const auto& stage : c.storage.Stages(c.user.userId)) {
        if (IsMapStageKey(stage.key)) stages[stage.key] = {{"score", stage.score}, {"star", stage.star}};
    }
    const json mails = LiveMailList(c);
    std::map<std::string, std::string> settings = {
        {"server_push", "1"}, {"night_push", "0"}, {"hide_info", "0"}};
    for (const auto& [key, value] : c.storage.Settings(c.user.userId))
        settings[key] = value;
    json body = {{"device_token", Text(c.packet, "device_token")},
                 {"friends_info", friends},
                 {"head_stage", c.user.headStage},
                 {"init_options", Fixture(c, "init_options", json::object())},
                 {"mail_list", mails},
                 {"max_area", MaxArea(c)},
                 {"settings", settings},
                 {"stage_info", stages},
                 {"user_status", 0},
                 {"event_info", Events(c)},
                 {"popups", ConfiguredPopups(c, "popups")}};
    if (auto attendance = CountAttendance(c)) body["popups"].push_back(std::move(*attendance));
    if (auto league = seasons::LoginPopup(c.storage, c.user.userId, c.now))
        body["popups"].push_back(std::move(*league));
    AddChampionsLeague(c, body, false);
    AddPrices(c, body);
    AddWallet(c, body);
    return {"ToC_INIT", body};
}

Reply OnCheckVer(Context& c) {
    json body = {{"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_CHECK_VER", body};
}

Reply OnLifeTick(Context& c) {
    json body = {{"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_LIFE_TICK", body};
}

Reply OnSetting(Context& c) {
    // A player's settings are a few switches: their number and size are bounded, and a request
    // past either is refused whole.
    const auto options = TextMap(c.packet, "options");
    const auto stored = c.storage.Settings(c.user.userId);
    std::size_t keys = stored.size();
    for (const auto& [key, value] : options) {
        if (key.empty() || key.size() > kMaxSettingText || value.size() > kMaxSettingText)
            return Error(c, code::kRequestErr, "a setting's key or value is too long");
        if (!stored.contains(key)) ++keys;
    }
    if (keys > kMaxSettingKeys) return Error(c, code::kRequestErr, "too many settings");
    for (const auto& [key, value] : options)
        c.storage.SetSetting(c.user.userId, key, value);
    json body = {{"options", json::object()}, {"result", 1}};
    AddWallet(c, body);
    return {"ToC_SETTING", body};
}

Reply OnUserQna(Context& c) {
    return {"ToC_USER_QNA",
            {{"options", json::object()},
             {"url", c.config.baseUrl + "/content/support.html"},
             {"server_time", c.now}}};
}

}  // namespace devserver::rules
