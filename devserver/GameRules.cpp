#include "devserver/GameRules.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "devserver/AdConfig.h"
#include "devserver/Champions.h"
#include "devserver/Seasons.h"
#include "devserver/StoreCatalogue.h"
#include "engine/io/Log.h"

namespace devserver {

using nlohmann::json;

namespace {

// The price category of the continue offer.
constexpr const char* kContinueCategory = "CONTINUE";

// The server's own price table.
const json& DefaultPrices() {
    static const json prices = json::parse(R"({
      "LIFE": {"LIFE_01_FULL": [{"price": 9, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "RUBY"}]},
      "BOOSTER": {
        "B_01_HAMMER": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_02_H_FIREWORK": [{"price": 12, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_03_V_FIREWORK": [{"price": 12, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_04_P_BRUSH": [{"price": 15, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_05_SHUFFLE": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}]
      },
      "CONTINUE": {"C_01_MOVE5": [{"price": 9, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "RUBY"}]},
      "START": {
        "S_01_LADYBUG": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_02_RANDOM_FORK": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_03_LIGHTNINGBALL": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_04_SQUEEZER": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}]
      },
      "DECO": {
        "d101": [{"price": 50, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "ORANGE"}],
        "d205": [{"price": 120, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "ORANGE"}]
      }
    })");
    return prices;
}

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
        throw StorageError("no random bytes");
    }
    std::string hex;
    char pair[3];
    for (unsigned char c : raw) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

std::string Text(const json& packet, const char* key) {
    const auto it = packet.find(key);
    return it != packet.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t Number(const json& packet, const char* key) {
    const auto it = packet.find(key);
    return it != packet.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::vector<std::string> TextList(const json& packet, const char* key) {
    std::vector<std::string> list;
    const auto it = packet.find(key);
    if (it == packet.end() || !it->is_array()) return list;
    for (const auto& entry : *it) {
        if (entry.is_string()) list.push_back(entry.get<std::string>());
    }
    return list;
}

std::map<std::string, std::string> TextMap(const json& packet, const char* key) {
    std::map<std::string, std::string> map;
    const auto it = packet.find(key);
    if (it == packet.end() || !it->is_object()) return map;
    for (const auto& [k, v] : it->items()) {
        if (v.is_string()) map[k] = v.get<std::string>();
    }
    return map;
}

// Lives: catch up the refill, then report.
void RefillLives(UserRow& user, std::int64_t now) {
    if (user.lives >= kMaxLives) {
        user.lifeBase = 0;
        return;
    }
    if (user.lifeBase <= 0 || user.lifeBase > now) user.lifeBase = now;
    const std::int64_t gained = (now - user.lifeBase) / kLifeRefillSeconds;
    if (gained > 0) {
        user.lives = static_cast<int>(std::min<std::int64_t>(kMaxLives, user.lives + gained));
        user.lifeBase += gained * kLifeRefillSeconds;
    }
    if (user.lives >= kMaxLives) user.lifeBase = 0;
}

void GiveLives(UserRow& user, int count, std::int64_t now) {
    RefillLives(user, now);
    user.lives = std::min(kMaxLives, user.lives + count);
    if (user.lives >= kMaxLives) user.lifeBase = 0;
}

json LifeMap(const UserRow& user, std::int64_t now) {
    const std::int64_t next = user.lives >= kMaxLives ? 0 : kLifeRefillSeconds - (now - user.lifeBase);
    return {{"life", user.lives}, {"next_time", next}};
}

int NextStage(int stage) {
    return stage % 100 >= 15 ? (stage / 100 + 1) * 100 + 1 : stage + 1;
}

std::string StagePrefix(const std::string& mode) {
    if (mode == "E") return "e";
    if (mode == "L") return "l";
    return "s";
}

// Whether a stage key is a stage of the map: "s" and a stage number up to 99999 (as the store
// counts a star total, Storage::NormalStarSum).
bool IsMapStageKey(const std::string& key) {
    if (key.size() < 2 || key.size() > 6 || key[0] != 's' ||
        key.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    const int stage = std::stoi(key.substr(1));
    return stage >= 1 && stage <= 99999;
}

// Everything one request handler works with.
struct Context {
    Storage& storage;
    const RulesConfig& config;
    const json& prices;
    const std::string& cmd;
    const json& packet;
    std::int64_t now;
    UserRow user;
    std::string token;
    SessionRow session;
};

Reply Error(const Context& c, int errorCode, const std::string& message) {
    return ErrorReply(c.cmd, errorCode, message, c.now);
}

// The shared reply fields every game reply carries.
// Seconds left of the player's unlimited-lives period; 0 when none runs.
std::int64_t LifeFreeLeft(Context& c) {
    return std::max<std::int64_t>(0, c.storage.LifeFreeUntil(c.user.userId) - c.now);
}

void AddWallet(Context& c, json& body) {
    body["server_time"] = c.now;
    // An unlimited-lives period is sent as life -1 with its seconds left.
    const std::int64_t lifeFree = LifeFreeLeft(c);
    body["life"] = lifeFree > 0 ? json{{"life", -1}, {"next_time", lifeFree}} : LifeMap(c.user, c.now);
    // The balance (bought and free rubies together, what purchases spend) and its free share.
    body["ruby"] = {{"ruby", c.user.ruby + c.user.freeRuby}, {"free", c.user.freeRuby}};
    body["orange"] = c.user.orange;
    body["item_data"] = c.storage.Items(c.user.userId);
    std::size_t mails = 0;
    for (const auto& mail : c.storage.Mailbox(c.user.userId))
        mails += mail.endTime == 0 || mail.endTime > c.now;
    if (mails > 0) body["new_mail_count"] = mails;
}

bool BoughtPiggyBank(const Context& c) {
    if (c.user.userId.empty()) return false;
    const std::vector<std::string> bought = c.storage.OrderedProducts(c.user.userId);
    return std::find(bought.begin(), bought.end(), "PIGGY_BANK") != bought.end();
}

// Whether an event's "PREIOD" ("start~end", UTC) runs at `now`.
bool PeriodRuns(const json& info, std::int64_t now) {
    if (!info.is_object() || !info.contains("PREIOD") || !info["PREIOD"].is_string()) return false;
    const std::string period = info["PREIOD"].get<std::string>();
    const size_t tilde = period.find('~');
    if (tilde == std::string::npos) return false;
    const auto start = seasons::ParseUtc(period.substr(0, tilde));
    const auto end = seasons::ParseUtc(period.substr(tilde + 1));
    return start && end && now >= *start && now <= *end;
}

// Events the client shows only while they run, so they are sent only then.
bool TimedEvent(const std::string& code) {
    return code == "EVENT_STAGE" || code == "STAR_REWARDS" || code == "THREE_SUPPORT" || code == "EVT_SKIN";
}

json Events(const Context& c) {
    const auto& config = c.config.config;
    json events = config.is_array() ? config : json::array();
    if (config.is_object())
        if (const auto it = config.find("events"); it != config.end() && it->is_array()) events = *it;
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const json& event) {
                                    return event.is_object() && TimedEvent(event.value("event_code", "")) &&
                                           !PeriodRuns(event.value("add_info", json::object()), c.now);
                                }),
                 events.end());
    // A league season in force replaces the configured event of its code. An ended champions
    // league goes only to the players whose result is still to come.
    for (const char* kind : {"star", "champions"}) {
        const auto season = seasons::Current(c.storage, kind, c.now);
        if (!season) continue;
        const std::string code = seasons::EventCode(kind);
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const json& event) {
                                        return event.is_object() && event.value("event_code", "") == code;
                                    }),
                     events.end());
        if (season->kind == "champions" && !champions::SendsEvent(c.storage, *season, c.user.userId, c.now))
            continue;
        events.push_back(seasons::EventOf(*season));
    }
    // The notice board's pictures name this server's content folder as "{content}".
    constexpr std::string_view kContent = "{content}";
    for (json& event : events) {
        if (!event.is_object() || event.value("event_code", "") != "NOTICE_BOARD") continue;
        const auto info = event.find("add_info");
        if (info == event.end() || !info->is_object()) continue;
        for (auto& [key, value] : info->items()) {
            if (!value.is_string()) continue;
            std::string text = value.get<std::string>();
            for (size_t at = text.find(kContent); at != std::string::npos; at = text.find(kContent, at)) {
                text.replace(at, kContent.size(), c.config.baseUrl + "/content");
                at += c.config.baseUrl.size();
            }
            value = text;
        }
    }
    // A player's bought piggy bank stays listed with its period ended, so that its store id
    // still maps to "PIGGY_BANK" while the bank is closed.
    if (BoughtPiggyBank(c))
        for (json& event : events)
            if (event.is_object() && event.value("event_code", json()) == "PIGGY_BANK" &&
                event.contains("add_info") && event["add_info"].is_object()) {
                json& info = event["add_info"];
                const std::string period =
                    info.value("PREIOD", json()).is_string() ? info["PREIOD"].get<std::string>() : "";
                const std::string start = period.substr(0, period.find('~'));
                info["PREIOD"] = start + "~" + start;
            }
    return events;
}

json Fixture(const Context& c, const char* key, json fallback) {
    const auto& config = c.config.config;
    if (!config.is_object()) return fallback;
    const auto it = config.find(key);
    return it != config.end() ? *it : fallback;
}

int FixtureInt(const Context& c, const char* key, int fallback) {
    const json value = Fixture(c, key, fallback);
    return value.is_number_integer() ? value.get<int>() : fallback;
}

// Whether the configuration's event of a code is sent now.
bool EventRuns(const Context& c, const std::string& code) {
    for (const json& event : Events(c))
        if (event.is_object() && event.value("event_code", "") == code) return true;
    return false;
}

// The lady-bug crown level the player is told: 0 to 3 while "THREE_SUPPORT" runs, else 0.
int CrownLevel(Context& c) {
    return EventRuns(c, "THREE_SUPPORT") ? std::clamp(c.storage.CrownLevel(c.user.userId), 0, 3) : 0;
}

// The piggy-bank event of the configuration while its period ("PREIOD" "start~end") runs: its
// maximum (MAX_STACK_COIN); none when there is no such event or it is not running.
std::optional<int> RunningPiggyMaximum(const Context& c) {
    for (const auto& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "PIGGY_BANK") continue;
        const json info = event.value("add_info", json::object());
        if (!PeriodRuns(info, c.now)) continue;
        const std::string maximum = info.value("MAX_STACK_COIN", "0");
        const bool digits = !maximum.empty() && maximum.size() < 10 &&
                            maximum.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::stoi(maximum) : 0;
    }
    return std::nullopt;
}

int ReportedPiggyCoin(Context& c) {
    return RunningPiggyMaximum(c) ? c.storage.PiggyCoin(c.user.userId) : 0;
}

std::int64_t ServerDay(std::int64_t now) {
    return now >= 0 ? now / 86400 : (now - 86399) / 86400;
}

// A placement's count of today's server day (counts start again from 0 each UTC day).
int TodaysAdCount(const Context& c, const AdRow& ad) {
    return ad.countDay == ServerDay(c.now) ? ad.count : 0;
}

void AddPrices(const Context& c, json& body) {
    body["price_data"] = c.prices;
    body["ruby_price_data"] = RubyPacks();
    body["pkg_price_data"] = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    body["price_time"] = Fixture(c, "price_time", json::object());
}

json MailJson(const MailRow& mail) {
    return {{"mail_id", "m" + std::to_string(mail.id)},
            {"mail_type", mail.type},
            {"sub_type", mail.subType},
            {"title", mail.title},
            {"message", mail.message},
            {"sender_id", mail.fromUser},
            {"mail_time", mail.time},
            {"end_time", mail.endTime},
            {"rewards", mail.rewards},
            {"options", mail.options}};
}

// The player's mails after the expired ones are dropped.
json LiveMailList(Context& c) {
    c.storage.DropExpiredMails(c.user.userId, c.now);
    json mails = json::array();
    for (const auto& mail : c.storage.Mailbox(c.user.userId))
        mails.push_back(MailJson(mail));
    return mails;
}

// A mail of the configuration ("mails") or of "/dev/mail": {"mail_type" (LIFE, REQ_LIFE, ITEM,
// MESSAGE or AD), "sub_type", "title", "message", "sender_id", "rewards" {code: amount},
// "options" {key: text}, "end_time" (server seconds) or "expires_in" (seconds from now)}.
// Nothing, with the reason, for a record that does not fit.
std::optional<MailRow> MailFromRecord(const json& record, const std::string& toUser, std::int64_t now,
                                      std::string& error) {
    static const std::set<std::string> kKinds = {"LIFE", "REQ_LIFE", "ITEM", "MESSAGE", "AD"};
    if (!record.is_object()) {
        error = "a mail must be an object";
        return std::nullopt;
    }
    MailRow mail;
    mail.toUser = toUser;
    mail.type = Text(record, "mail_type");
    if (!kKinds.contains(mail.type)) {
        error = "unknown mail_type \"" + mail.type + "\"";
        return std::nullopt;
    }
    mail.subType = Text(record, "sub_type");
    mail.title = Text(record, "title");
    mail.message = Text(record, "message");
    mail.fromUser = Text(record, "sender_id");
    mail.time = now;
    mail.fromServer = true;
    if (const auto it = record.find("rewards"); it != record.end() && it->is_object()) {
        for (const auto& [code, amount] : it->items()) {
            if (!amount.is_number_integer() || amount.get<std::int64_t>() <= 0 ||
                amount.get<std::int64_t>() > 1000000) {
                error = "reward \"" + code + "\" needs a whole amount from 1 to 1000000";
                return std::nullopt;
            }
            mail.rewards[code] = amount.get<int>();
        }
    }
    mail.options = TextMap(record, "options");
    const std::int64_t endTime = Number(record, "end_time");
    const std::int64_t expiresIn = Number(record, "expires_in");
    if (endTime < 0 || expiresIn < 0) {
        error = "end_time and expires_in cannot be negative";
        return std::nullopt;
    }
    mail.endTime = expiresIn > 0 ? now + expiresIn : endTime;
    return mail;
}

// The configuration's "mails" for a new player; records that do not fit are logged and skipped.
void GiveStarterMails(Context& c, const std::string& userId) {
    const json mails = Fixture(c, "mails", json::array());
    if (!mails.is_array()) return;
    for (const auto& record : mails) {
        std::string error;
        if (const auto mail = MailFromRecord(record, userId, c.now, error)) {
            c.storage.AddMail(*mail);
        } else {
            engine::Log::Warning("devserver: configuration mail skipped: ", error);
        }
    }
}

json FriendJson(Context& c, const UserRow& other) {
    const std::int64_t last = c.storage.LastMailTime(c.user.userId, other.userId, "REQ_LIFE");
    const std::int64_t cool =
        last > 0 ? std::max<std::int64_t>(0, last + kHeartRequestCoolSeconds - c.now) : 0;
    const auto heads = champions::RunningHeadStages(c.storage, c.now);
    const auto head = heads.find(other.userId);
    return {{"head_stage", other.headStage},
            {"league_head_stage", head == heads.end() ? 0 : head->second},
            {"star_sum", other.starSum},
            {"req_heart_cooltime", cool},
            {"last_conn", other.lastSeen}};
}

// Takes a price from the player: oranges, or rubies with the free ones first. False, with nothing
// taken, when the balance does not cover it.
bool Spend(UserRow& user, bool inOranges, int price) {
    if (price < 0) return false;
    if (inOranges) {
        if (user.orange < price) return false;
        user.orange -= price;
        return true;
    }
    if (user.freeRuby + user.ruby < price) return false;
    const int fromFree = std::min(price, user.freeRuby);
    user.freeRuby -= fromFree;
    user.ruby -= price - fromFree;
    return true;
}

// Adds `amount` of an item code to the player: lives, rubies, oranges, decorations or items.
void Grant(Context& c, const std::string& itemCode, int amount) {
    constexpr std::string_view kLifeFree = "LIFE_FREE_";
    if (itemCode.rfind(kLifeFree, 0) == 0) {
        // "LIFE_FREE_n": starts an unlimited-lives period of n minutes, or lengthens the running one.
        const std::int64_t minutes = std::atoll(itemCode.c_str() + kLifeFree.size());
        if (minutes <= 0) return;
        const std::int64_t from = std::max(c.now, c.storage.LifeFreeUntil(c.user.userId));
        c.storage.SetLifeFreeUntil(c.user.userId, from + minutes * 60 * std::max(1, amount));
    } else if (itemCode == "LIFE_01_FULL") {
        GiveLives(c.user, kMaxLives, c.now);
    } else if (itemCode == "LIFE" || itemCode.rfind("LIFE_", 0) == 0) {
        GiveLives(c.user, amount, c.now);
    } else if (itemCode == "RUBY" || itemCode == "FREE_RUBY") {
        c.user.freeRuby += amount;
    } else if (itemCode == "ORANGE") {
        c.user.orange += amount;
    } else if (c.config.decorations.Find(itemCode) ||
               (c.prices.contains("DECO") && c.prices["DECO"].contains(itemCode))) {
        c.storage.AddDecoration(c.user.userId, itemCode);
    } else {
        const auto items = c.storage.Items(c.user.userId);
        const auto it = items.find(itemCode);
        c.storage.SetItem(c.user.userId, itemCode, (it == items.end() ? 0 : it->second) + amount);
    }
}

// ----- account requests -----

Reply OnGetUrl(Context& c) {
    return {"ToC_GETURL", {{"server_url", c.config.baseUrl}, {"server_time", c.now}}};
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

// A new player holds and wears the first decoration of layers 0 (the bus) and 1 on plate 0.
void GiveStarterDecorations(Storage& storage, const DecorationCatalogue& decorations,
                            const std::string& userId) {
    for (const int layer : {0, 1}) {
        const DecorationTableData* row = decorations.FirstOfLayer(layer);
        if (!row) continue;
        storage.AddDecoration(userId, row->decoId);
        storage.Equip(userId, 0, layer, row->decoId);
    }
}

void GiveStarterDecorations(Context& c, const std::string& userId) {
    GiveStarterDecorations(c.storage, c.config.decorations, userId);
}

Reply OnRegist(Context& c) {
    UserRow user;
    user.userId = "G" + RandomHex(8);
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
    c.storage.CreateSession(token, userId, c.now);
    json body = {{"session_token", token}, {"user_id", userId}};
    AddWallet(c, body);
    return {"ToC_AUTH", body};
}

// Server popup records (P_PopupInfo) of the configuration: "popups" go with every login,
// "transfer_popups" with a guest's move to Facebook. An add_info address that starts with
// "/content/" (a picture, a page) is made absolute on this server's address.
json ConfiguredPopups(const Context& c, const char* key) {
    json popups = json::array();
    const json configured = Fixture(c, key, json::array());
    if (!configured.is_array()) return popups;
    for (const auto& record : configured) {
        if (record.is_object() && record.contains("type") && record["type"].is_string()) {
            json popup = record;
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

// ----- game requests (session checked) -----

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

// The friend pairs a login names are kept (at most this many a login); a friend is every id
// paired with the player, by this login or an earlier one or a test control.
constexpr size_t kMaxFriendIdsPerLogin = 5000;

void AddStarLeague(Context& c, json& body);

// The champions league's fields of a login or a finish: the player's place, league head stage
// (`head_stage` after a league play) and next layout, and a result still to come of an ended
// league with its place reward, granted now.
void AddChampionsLeague(Context& c, json& body, bool leaguePlay) {
    const champions::Standing standing =
        champions::StandingOf(c.storage, c.user.userId, c.config.lastStage, c.now);
    body["league_grade"] = standing.grade;
    body[leaguePlay ? "head_stage" : "league_head_stage"] = standing.headStage;
    body["league_stage_num"] = standing.layout;
    auto result =
        champions::TakeResult(c.storage, c.user.userId, c.now,
                              [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    if (!result) return;
    body["league_info"] = std::move(result->rows);
    if (result->rewards.empty()) return;
    if (!body.contains("reward_info")) body["reward_info"] = json::array();
    for (json& reward : result->rewards)
        body["reward_info"].push_back(std::move(reward));
}

// The last chapter open to the player: the head stage's, but never past the last normal stage's
// chapter (a player who cleared every stage stands at the first stage of a chapter that does not
// exist).
int MaxArea(const Context& c) {
    const int area = std::max(1, c.user.headStage / 100);
    return c.config.lastStage > 0 ? std::min(area, std::max(1, c.config.lastStage / 100)) : area;
}

Reply OnInit(Context& c) {
    const auto named = TextList(c.packet, "friend_id_list");
    for (size_t i = 0; i < named.size() && i < kMaxFriendIdsPerLogin; ++i)
        if (!named[i].empty()) c.storage.AddFriendPair(c.user.userId, named[i]);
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

Reply OnEventInfo(Context& c) {
    // Every counted placement is sent, counted from 0 each server day, so the client knows how
    // many are left before the first one; its next time likewise (0: free now).
    json counts = json::object();
    json nextTimes = json::object();
    const auto ads = c.storage.Ads(c.user.userId);
    for (const AdPlacement& placement : AdConfig::All()) {
        if (placement.countKey.empty()) continue;
        const auto found = ads.find(std::string(placement.id));
        const AdRow ad = found == ads.end() ? AdRow{} : found->second;
        counts[std::string(placement.countKey)] = TodaysAdCount(c, ad);
        nextTimes[std::string(placement.countKey)] = ad.nextTime;
    }
    json body = {{"ad_counts", counts},
                 {"ad_next_time", nextTimes},
                 {"deco_tuto", c.storage.DecoTutorialDone(c.user.userId) ? 1 : 0},
                 {"init_options", Fixture(c, "init_options", json::object())},
                 {"piggy_coin", ReportedPiggyCoin(c)},
                 {"star_box_num", c.user.starBox},
                 {"three_support", CrownLevel(c)},
                 {"event_info", Events(c)}};
    AddStarLeague(c, body);
    AddWallet(c, body);
    return {"ToC_EVENT_INFO", body};
}

// Plate "g0" always goes as one entry per layer, an empty text for an empty layer; other plates
// the player wears something on likewise.
Reply OnGetDeco(Context& c) {
    auto worn = c.storage.Equipped(c.user.userId);
    worn.try_emplace(0);
    json equip = json::object();
    for (const auto& [group, layers] : worn) {
        json entries = json::array();
        for (int layer = 0; layer < DecorationCatalogue::kLayers; ++layer) {
            const auto found = layers.find(layer);
            entries.push_back(found == layers.end() ? "" : found->second);
        }
        equip["g" + std::to_string(group)] = std::move(entries);
    }
    // The lobby's own request (init 0) starts the tutorial, so it is done from then on.
    if (c.packet.contains("init") && Number(c.packet, "init") == 0)
        c.storage.SetDecoTutorialDone(c.user.userId, true);
    json body = {
        {"equip", equip}, {"hold", c.storage.Decorations(c.user.userId)}, {"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_GET_DECO", body};
}

Reply OnCheckVer(Context& c) {
    json body = {{"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_CHECK_VER", body};
}

// Event stages are numbered above this.
constexpr int kLastNormalStage = 99999;

// The event run ("EVENT_STAGE") open now: its stages ("STAGE1" to "STAGE5", in slot order), its
// reward lines ("REWARD", "CODE:amount,...") and the name its attempts are kept under (its period
// and stages, so a new run starts afresh).
struct EventRunInfo {
    std::string name;
    std::vector<int> stages;
    std::vector<std::pair<std::string, int>> rewards;
};

std::optional<EventRunInfo> OpenEventRun(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "EVENT_STAGE") continue;
        const json info = event.value("add_info", json::object());
        EventRunInfo run;
        run.name = info.value("PREIOD", "");
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string key = "STAGE" + std::to_string(slot);
            const std::string text =
                info.contains(key) && info[key].is_string() ? info[key].get<std::string>() : "";
            if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
                continue;
            run.stages.push_back(std::stoi(text));
            run.name += "|" + text;
        }
        std::stringstream lines(info.value("REWARD", json()).is_string() ? info["REWARD"].get<std::string>()
                                                                         : "");
        for (std::string line; std::getline(lines, line, ',');) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) continue;
            run.rewards.emplace_back(line.substr(0, colon), std::atoi(line.c_str() + colon + 1));
        }
        return run;
    }
    return std::nullopt;
}

bool Lists(const EventRunInfo& run, int stage) {
    return std::find(run.stages.begin(), run.stages.end(), stage) != run.stages.end();
}

int StageIndex(int stage);
bool StarBoxCounts(const Context& c);

// The crown event's "MIN_STAGE": the 1-based place in the stage list from which the crown is
// shown (1 when absent or not a whole number).
int CrownMinStage(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "THREE_SUPPORT") continue;
        const json info = event.value("add_info", json::object());
        const std::string text =
            info.is_object() && info.contains("MIN_STAGE") && info["MIN_STAGE"].is_string()
                ? info["MIN_STAGE"].get<std::string>()
                : "";
        if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
            return 1;
        return std::max(1, std::stoi(text));
    }
    return 1;
}

// While the crown event runs and the head stage has reached its "MIN_STAGE", each clear of the
// head stage raises the crown one level (to 3) and a failed head stage takes it back to 0.
void RecordCrownFinish(Context& c, int stage, int star) {
    if (c.session.playMode != "N" || stage != c.user.headStage || !EventRuns(c, "THREE_SUPPORT")) return;
    if (StageIndex(c.user.headStage) < CrownMinStage(c) - 1) return;
    c.storage.SetCrownLevel(c.user.userId, star > 0 ? std::min(3, CrownLevel(c) + 1) : 0);
}

// An event stage's finish: a clear joins the attempt's clears, a failure empties them; the fifth
// distinct clear grants the run's reward, once per run. True when it was granted now.
bool RecordEventFinish(Context& c, int stage, int star) {
    const auto run = OpenEventRun(c);
    if (!run || !Lists(*run, stage)) return false;
    Storage::EventRun state = c.storage.FindEventRun(c.user.userId, run->name);
    if (star <= 0) {
        state.clears.clear();
    } else if (std::find(state.clears.begin(), state.clears.end(), stage) == state.clears.end()) {
        state.clears.push_back(stage);
    }
    bool granted = false;
    if (!state.rewarded && state.clears.size() >= 5) {
        for (const auto& [itemCode, amount] : run->rewards)
            Grant(c, itemCode, amount);
        state.rewarded = granted = true;
        engine::Log::Info("devserver: ", c.user.userId, " finished the event run");
    }
    c.storage.SaveEventRun(c.user.userId, run->name, state);
    return granted;
}

Reply OnPlayGame(Context& c) {
    const std::string mode = Text(c.packet, "mode");
    const int stage = static_cast<int>(Number(c.packet, "stage_number"));
    if (stage <= 0) return Error(c, code::kRequestErr, "no stage");
    if (mode != "N" && mode != "L" && mode != "E")
        return Error(c, code::kRequestErr, "the play mode must be N, L or E");
    // "E" is the event run's mode: its stages are played in it and no other stage is.
    if ((stage > kLastNormalStage) != (mode == "E"))
        return Error(c, code::kRequestErr,
                     mode == "E" ? "mode E names no event stage" : "an event stage needs mode E");
    if (stage > kLastNormalStage) {
        const auto run = OpenEventRun(c);
        if (!run || !Lists(*run, stage))
            return Error(c, code::kStageError, "no open event run lists the stage");
    }
    if (mode == "L" && !champions::MayPlay(c.storage, c.user.userId, c.config.lastStage, c.now))
        return Error(c, code::kStageError, "no champions league of the player runs");
    RefillLives(c.user, c.now);
    // No life is taken during an unlimited-lives period.
    const bool lifeFree = LifeFreeLeft(c) > 0;
    if (!lifeFree && c.user.lives <= 0) return Error(c, code::kStartLifeError, "no lives");
    // Start items must be held; a missing one refuses the start and takes nothing.
    auto items = c.storage.Items(c.user.userId);
    const auto startItems = TextList(c.packet, "start_items");
    for (const auto& item : startItems) {
        if (items[item] <= 0) return Error(c, code::kRequestErr, "start item not held");
        --items[item];
    }
    for (const auto& item : std::set<std::string>(startItems.begin(), startItems.end())) {
        c.storage.SetItem(c.user.userId, item, items[item]);
    }
    if (!lifeFree) {
        if (c.user.lives >= kMaxLives) c.user.lifeBase = c.now;
        --c.user.lives;
    }
    c.session.playSession = RandomHex(12);
    c.session.playMode = mode;
    c.session.playStage = stage;
    json body = {{"play_session", c.session.playSession}, {"score_boundary", json::array()}};
    AddWallet(c, body);
    return {"ToC_PLAY_GAME", body};
}

Reply OnFinishGame(Context& c) {
    const std::string playSession = Text(c.packet, "play_session");
    if (playSession.empty() || playSession != c.session.playSession) {
        return Error(c, code::kStageSessionError, "no such play");
    }
    const int score = static_cast<int>(std::clamp<std::int64_t>(Number(c.packet, "score"), 0, INT32_MAX));
    const int star = static_cast<int>(std::clamp<std::int64_t>(Number(c.packet, "star"), 0, 3));
    const int stage = c.session.playStage;
    const std::string key = StagePrefix(c.session.playMode) + std::to_string(stage);
    StageRow best = c.storage.FindStage(c.user.userId, key).value_or(StageRow{key, 0, 0});
    const int newStars = std::max(0, star - best.star);
    // A stage's first clear earns oranges (a league play's come from its league's milestones);
    // at or past the head stage it also fills the piggy bank while its event runs (a league
    // stage always does).
    const bool firstClear = star > 0 && best.star == 0;
    if (firstClear && c.session.playMode != "L")
        c.user.orange += std::max(0, FixtureInt(c, "clear_oranges", kClearOranges));
    const bool fillsPiggy =
        star > 0 &&
        (c.session.playMode == "L" || (c.session.playMode != "E" && firstClear && stage >= c.user.headStage));
    if (const auto maximum = RunningPiggyMaximum(c); maximum && fillsPiggy) {
        const int coin = c.storage.PiggyCoin(c.user.userId);
        const int add = std::max(0, FixtureInt(c, "piggy_per_clear", kPiggyPerClear));
        c.storage.SetPiggyCoin(c.user.userId, std::max(coin, std::min(*maximum, coin + add)));
    }
    if (c.session.playMode == "N" && stage <= kLastNormalStage)
        seasons::CountStars(c.storage, c.user.userId, stage, newStars, c.now);
    const bool leaguePlay = c.session.playMode == "L";
    if (leaguePlay)
        champions::FinishPlay(c.storage, c.user.userId, stage, star, c.config.lastStage, c.now,
                              [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    best.score = std::max(best.score, score);
    best.star = std::max(best.star, star);
    c.storage.SaveStage(c.user.userId, best);
    const bool eventRewarded = stage > kLastNormalStage && RecordEventFinish(c, stage, star);
    RecordCrownFinish(c, stage, star);
    // The star box fills from the stages of the map and the league plays, not from event stages.
    if (c.session.playMode != "E" && StarBoxCounts(c)) c.user.starBox += newStars;
    c.user.starSum = c.storage.NormalStarSum(c.user.userId);
    if (star > 0) {
        GiveLives(c.user, 1, c.now);
        if (c.session.playMode != "E" && c.session.playMode != "L" && stage == c.user.headStage) {
            c.user.headStage = NextStage(stage);
        }
    }
    c.session.playSession.clear();
    json body = {{"ad_counts", json::object()},
                 {"head_stage", c.user.headStage},
                 {"options", eventRewarded ? json{{"event_reward", "1"}} : json::object()},
                 {"piggy_coin", ReportedPiggyCoin(c)},
                 {"score", best.score},
                 {"star", best.star},
                 {"star_num", c.user.starBox},
                 {"three_support", CrownLevel(c)},
                 {"tournament_grade", seasons::StarRankingOf(c.storage, c.user.userId, c.now).grade},
                 {"tournament_info", json::array()},
                 {"updated_friend_info", json::object()}};
    AddChampionsLeague(c, body, leaguePlay);
    body.erase("league_head_stage");
    AddWallet(c, body);
    return {"ToC_FINISH_GAME", body};
}

Reply OnStageScore(Context& c) {
    const std::string key =
        StagePrefix(Text(c.packet, "mode")) + std::to_string(Number(c.packet, "stage_number"));
    json scores = json::array();
    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::string> players = c.storage.Friends(c.user.userId);
    players.insert(players.begin(), c.user.userId);
    for (const auto& id : players) {
        if (const auto stage = c.storage.FindStage(id, key); stage && stage->score > 0)
            rows.emplace_back(stage->score, id);
    }
    // Best first; equal scores in id order, the player's own first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, id] : rows)
        scores.push_back({{"friend_id", id}, {"score", score}});
    json body = {
        {"options", json::object()}, {"score_list", scores}, {"stage_num", Number(c.packet, "stage_number")}};
    AddWallet(c, body);
    return {"ToC_STAGE_SCORE", body};
}

Reply OnUseItem(Context& c) {
    const std::string itemCode = Text(c.packet, "item_code");
    const int amount = static_cast<int>(std::max<std::int64_t>(1, Number(c.packet, "amount")));
    const auto items = c.storage.Items(c.user.userId);
    const auto it = items.find(itemCode);
    const bool inPlay =
        !c.session.playSession.empty() && Text(c.packet, "play_session") == c.session.playSession;
    int flag = 2;
    if (inPlay && it != items.end() && it->second >= amount) {
        c.storage.SetItem(c.user.userId, itemCode, it->second - amount);
        flag = 1;
    }
    json body = {{"options", json::object()}, {"use_flag", flag}};
    AddWallet(c, body);
    return {"ToC_USE_ITEM", body};
}

// A package sold for rubies: its own price from the configuration, once per player, while on sale
// and in its period; buy_flag 2 otherwise (also for a store package or too few rubies).
Reply BuyRubyPackage(Context& c, const std::string& product, const json& package) {
    int flag = 2;
    const int price = std::atoi(package.value("price", "0").c_str());
    const bool onSale = package.value("available", "") == "1" && package.value("price_type", "") == "RUBY" &&
                        InPeriod(package.value("period", ""), c.now);
    if (onSale && price >= 0 && c.user.freeRuby + c.user.ruby >= price) {
        const int fromFree = std::min(price, c.user.freeRuby);
        c.user.freeRuby -= fromFree;
        c.user.ruby -= price - fromFree;
        if (const auto rewards = package.find("rewards"); rewards != package.end() && rewards->is_object())
            for (const auto& [item, amount] : rewards->items())
                if (amount.is_number_integer()) Grant(c, item, amount.get<int>());
        c.storage.AddOrder({"RUBY:" + c.user.userId + ":" + product, c.user.userId, product, "", c.now});
        flag = 1;
    }
    json body = {
        {"buy_flag", flag},
        {"options", json::object()},
        {"pkg_price_data", PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId))}};
    AddWallet(c, body);
    return {"ToC_BUY_ITEM", body};
}

Reply OnBuyItem(Context& c) {
    const std::string product = Text(c.packet, "product_code");
    if (Text(c.packet, "price_type") == "RUBY") {
        const json packages = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
        if (const auto package = packages.find(product); package != packages.end() && package->is_object())
            return BuyRubyPackage(c, product, *package);
    }
    const int amount = static_cast<int>(std::max<std::int64_t>(1, Number(c.packet, "amount")));
    const json* step = nullptr;
    std::string stepCategory;
    for (const auto& [category, products] : c.prices.items()) {
        const auto found = products.find(product);
        if (found == products.end()) continue;
        for (const auto& candidate : *found) {
            if (candidate.value("amount", 0) != amount) continue;
            step = &candidate;
            stepCategory = category;
        }
    }
    int flag = 2;
    if (step) {
        const int price = step->value("price", 0);
        const std::string currency = step->value("price_type", "RUBY");
        RefillLives(c.user, c.now);
        if ((currency == "ORANGE" || currency == "RUBY") && Spend(c.user, currency == "ORANGE", price))
            flag = 1;
        // A continue is the moves the client adds: it is charged, and nothing is added.
        if (flag == 1 && stepCategory != kContinueCategory) Grant(c, product, amount);
    }
    json body = {{"buy_flag", flag}, {"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_BUY_ITEM", body};
}

// Grants a store product from the server's own catalogue (never the client's price); false when
// it cannot be sold to this player now (a package bought before, sold out or out of its period).
// A bought piggy bank: its rubies (paid rubies) and, when full, its "ADD_REWARD" ("CODE:n");
// only while its period runs, not bought yet and filled to its "BUY_STACK_COIN". It is empty
// afterwards.
bool GrantPiggyBank(Context& c) {
    const std::optional<int> maximum = RunningPiggyMaximum(c);
    if (!maximum) return false;
    const json settings = PiggyBankSettings(c.config.config);
    const int coin = c.storage.PiggyCoin(c.user.userId);
    const int buy = std::atoi(settings.value("BUY_STACK_COIN", json("0")).is_string()
                                  ? settings["BUY_STACK_COIN"].get<std::string>().c_str()
                                  : "0");
    if (coin <= 0 || coin < buy) return false;
    c.user.ruby += coin;
    const json extra = settings.value("ADD_REWARD", json(""));
    const std::string reward = extra.is_string() ? extra.get<std::string>() : std::string();
    if (const size_t colon = reward.find(':'); coin >= *maximum && colon != std::string::npos && colon > 0) {
        const int amount = std::atoi(reward.c_str() + colon + 1);
        if (amount > 0) Grant(c, reward.substr(0, colon), amount);
    }
    c.storage.SetPiggyCoin(c.user.userId, 0);
    return true;
}

bool GrantStoreProduct(Context& c, const std::string& product) {
    if (product == "PIGGY_BANK") return GrantPiggyBank(c);
    const json& packs = RubyPacks();
    if (const auto pack = packs.find(product); pack != packs.end()) {
        c.user.ruby += pack->value("amount", 0);
        return true;
    }
    const json packages = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    const auto package = packages.find(product);
    if (package == packages.end() || !package->is_object()) return false;
    if (package->value("available", "") != "1" || !InPeriod(package->value("period", ""), c.now))
        return false;
    if (const auto rewards = package->find("rewards"); rewards != package->end() && rewards->is_object())
        for (const auto& [item, amount] : rewards->items())
            if (amount.is_number_integer()) Grant(c, item, amount.get<int>());
    return true;
}

Reply OnPayment(Context& c) {
    const json configured = Fixture(c, "store_secret", json(""));
    const std::string secret = configured.is_string() ? configured.get<std::string>() : std::string();
    if (secret.empty()) return Error(c, code::kRequestErr, "no store secret configured");
    const std::string product = Text(c.packet, "product_code");
    const std::string storeId = StoreIdOf(c.config.config, product);
    if (storeId.empty()) return Error(c, code::kProductCodeError, "unknown product");
    const Receipt receipt = CheckReceipt(secret, Text(c.packet, "signed_data"), Text(c.packet, "signature"));
    std::string result = "FAIL";
    std::string paymentId;
    if (receipt.valid && receipt.productId == storeId) {
        if (const std::optional<OrderRow> order = c.storage.FindOrder(receipt.orderId)) {
            // The same order again (a lost reply, a restart): settled before, nothing granted.
            if (order->userId == c.user.userId && order->productCode == product) {
                result = "SUCCESS";
                paymentId = order->paymentId;
            }
        } else if (GrantStoreProduct(c, product)) {
            paymentId = "p" + RandomHex(6);
            c.storage.AddOrder({receipt.orderId, c.user.userId, product, paymentId, c.now});
            result = "SUCCESS";
        }
    }
    engine::Log::Info("devserver: payment of ", product, " -> ", result);
    json body = {{"options", json::object()},
                 {"payment_id", paymentId},
                 {"product_code", product},
                 {"result", result}};
    if (product != "PIGGY_BANK" && !RubyPacks().contains(product))
        body["pkg_price_data"] = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    AddWallet(c, body);
    return {"ToC_PAYMENT", body};
}

Reply OnGetPrice(Context& c) {
    json body = {{"options", json::object()}};
    AddPrices(c, body);
    AddWallet(c, body);
    return {"ToC_GET_PRICE", body};
}

Reply OnLifeTick(Context& c) {
    json body = {{"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_LIFE_TICK", body};
}

// A heart or a heart request goes only to the sender's friends: the players paired with it (by a
// login's friend list, a sample account or a test control) who have an account. A list that names
// anyone else is refused whole (MailError), so no mail reaches a player who is no friend; a friend
// named twice gets one mail.
Reply OnSendMail(Context& c) {
    const std::string type = Text(c.packet, "mail_type");
    if (type != "REQ_LIFE" && type != "LIFE") return Error(c, code::kRequestErr, "unknown mail type");
    const std::vector<std::string> paired = c.storage.Friends(c.user.userId);
    const std::set<std::string> friendIds(paired.begin(), paired.end());
    std::set<std::string> named;
    std::vector<UserRow> friends;
    for (const auto& id : TextList(c.packet, "friend_id")) {
        if (!named.insert(id).second) continue;
        auto other = friendIds.contains(id) ? c.storage.FindUser(id) : std::nullopt;
        if (!other) return Error(c, code::kMailError, "not a friend of the sender");
        const std::int64_t last = c.storage.LastMailTime(c.user.userId, id, type);
        if (type == "REQ_LIFE" && last > 0 && c.now - last < kHeartRequestCoolSeconds) {
            return Error(c, code::kFriendMailCoolTimeError, "friend mail cool time");
        }
        friends.push_back(*other);
    }
    json infos = json::object();
    for (const auto& other : friends) {
        c.storage.AddMail({0, other.userId, c.user.userId, type, "", "", {}, c.now, "", 0, {}, false});
        infos[other.userId] = FriendJson(c, other);
    }
    json body = {{"friends_info", infos}, {"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_SEND_MAIL", body};
}

Reply OnLoadMail(Context& c) {
    json body = {{"mail_list", LiveMailList(c)}};
    AddWallet(c, body);
    return {"ToC_LOAD_MAIL", body};
}

// Whether the player is paired with this id as a friend and the friend has an account.
bool IsFriendWithAccount(Context& c, const std::string& friendId) {
    const std::vector<std::string> paired = c.storage.Friends(c.user.userId);
    return std::find(paired.begin(), paired.end(), friendId) != paired.end() &&
           c.storage.FindUser(friendId).has_value();
}

Reply OnAcceptMail(Context& c) {
    const std::string id = Text(c.packet, "mail_id");
    std::optional<MailRow> mail;
    if (id.size() > 1 && id[0] == 'm' && id.find_first_not_of("0123456789", 1) == std::string::npos &&
        id.size() < 19) {
        mail = c.storage.FindMail(std::stoll(id.substr(1)));
    }
    // 1: granted and removed; 2: no such mail of this player, or expired (then dropped); 0: an ad
    // mail without the ad network that showed its video (kept).
    int result = 2;
    if (mail && mail->toUser == c.user.userId) {
        const bool expired = mail->endTime != 0 && mail->endTime <= c.now;
        // A player's heart request is answered with a heart only to a friend with an account, as
        // hearts are sent (OnSendMail); the request is refused and stays. A request the server put
        // in (a configuration or test-control mail) is answered to its sender as it names it.
        if (!expired && mail->type == "REQ_LIFE" && !mail->fromServer &&
            !IsFriendWithAccount(c, mail->fromUser))
            return Error(c, code::kMailError, "the heart request is not from a friend");
        if (expired) {
            c.storage.RemoveMail(mail->id);
        } else if (mail->type == "AD" && Text(c.packet, "ad_network").empty()) {
            result = 0;
        } else {
            if (mail->type == "LIFE" && !mail->rewards.contains("LIFE")) {
                GiveLives(c.user, 1, c.now);
            } else if (mail->type == "REQ_LIFE") {
                // Answering a request sends the friend a life.
                c.storage.AddMail(
                    {0, mail->fromUser, c.user.userId, "LIFE", "", "", {}, c.now, "", 0, {}, false});
            }
            for (const auto& [item, amount] : mail->rewards)
                Grant(c, item, amount);
            c.storage.RemoveMail(mail->id);
            result = 1;
        }
    }
    json body = {{"result", result}};
    AddWallet(c, body);
    return {"ToC_ACCEPT_MAIL", body};
}

Reply OnNoticeBoard(Context& c) {
    json body = {{"options", json::object()}, {"event_info", Events(c)}};
    AddWallet(c, body);
    return {"ToC_NOTICE_BOARD", body};
}

Reply OnSetting(Context& c) {
    for (const auto& [key, value] : TextMap(c.packet, "options"))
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

// The star league's fields of a reply: the player's place, the ranking, the season's state, and the
// place rewards of ended seasons granted now (once each).
void AddStarLeague(Context& c, json& body) {
    const seasons::StarRanking ranking = seasons::StarRankingOf(c.storage, c.user.userId, c.now);
    body["tournament_grade"] = ranking.grade;
    body["tournament_info"] = ranking.rows;
    json rewards =
        seasons::GrantStarRewards(c.storage, c.user.userId, c.now,
                                  [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    if (!rewards.empty()) body["reward_info"] = std::move(rewards);
}

Reply OnGetRank(Context& c) {
    const std::string mode = Text(c.packet, "mode");
    json rows = json::array();
    {
        std::vector<UserRow> users;
        std::map<std::string, int> wins;
        if (mode == "F") {
            // The player and every friend, by head stage (then stars, then id). The friends are
            // the server's: an id of the request's list that is no friend is left out.
            std::set<std::string> wanted;
            for (const auto& id : c.storage.Friends(c.user.userId))
                wanted.insert(id);
            wanted.insert(c.user.userId);
            for (const auto& id : wanted)
                if (auto user = c.storage.FindUser(id)) users.push_back(std::move(*user));
            std::stable_sort(users.begin(), users.end(), [](const UserRow& a, const UserRow& b) {
                return a.headStage != b.headStage ? a.headStage > b.headStage : a.starSum > b.starSum;
            });
        } else if (mode == "H") {
            // By champions seasons won, then head stage; players who never won are not listed.
            champions::Settle(c.storage, c.now);
            std::vector<std::pair<int, UserRow>> winners;
            for (auto& user : c.storage.TopUsers(1000000))
                if (const int won = c.storage.SeasonsWon(user.userId, "champions"); won > 0)
                    winners.emplace_back(won, std::move(user));
            std::stable_sort(winners.begin(), winners.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t k = 0; k < winners.size() && k < 100; ++k) {
                wins[winners[k].second.userId] = winners[k].first;
                users.push_back(std::move(winners[k].second));
            }
        } else {
            users = c.storage.TopUsers(100);
        }
        const auto heads = champions::RunningHeadStages(c.storage, c.now);
        for (const auto& user : users) {
            const auto won = wins.find(user.userId);
            const auto head = heads.find(user.userId);
            rows.push_back({{"user_id", user.userId},
                            {"nickname", user.nickname},
                            {"playform", user.kind == "facebook" ? "F" : "G"},
                            {"head_stage", user.headStage},
                            {"league_stage", head == heads.end() ? 0 : head->second},
                            {"league_order", won == wins.end() ? "" : std::to_string(won->second)},
                            {"time", user.lastSeen}});
        }
    }
    return {"ToC_GET_RANK", {{"options", json::object()}, {"rank_info", rows}}};
}

Reply OnGetTournament(Context& c) {
    json body = {{"options", json::object()},
                 {"result", seasons::StarRankingOf(c.storage, c.user.userId, c.now).result}};
    AddStarLeague(c, body);
    AddWallet(c, body);
    return {"ToC_GET_TOURNAMENT", body};
}

Reply OnGetLeague(Context& c) {
    champions::League league =
        champions::LeagueOf(c.storage, c.user.userId, c.config.lastStage, c.now,
                            [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    json body = {{"league_grade", league.grade},
                 {"league_info", std::move(league.rows)},
                 {"options", json::object()},
                 {"result", league.result}};
    if (!league.rewards.empty()) body["reward_info"] = std::move(league.rewards);
    AddWallet(c, body);
    return {"ToC_GET_LEAGUE", body};
}

Reply OnStartAd(Context& c) {
    // The server's own configuration gates the session: the placement's switch, its daily
    // maximum and its next time. The client's ad_onoff and ad_max_count are not trusted.
    const AdPlacement* placement = AdConfig::Find(Text(c.packet, "ad_type"));
    const AdConfig config(Events(c));
    AdRow ad;
    int result = 0;
    std::string key;
    if (placement) {
        auto ads = c.storage.Ads(c.user.userId);
        ad = ads[std::string(placement->id)];
        const std::optional<int> maximum = config.Maximum(*placement);
        if (config.IsOn(*placement) && (!maximum || TodaysAdCount(c, ad) < *maximum) &&
            c.now >= ad.nextTime) {
            key = RandomHex(12);
            ad.sessionKey = key;
            c.storage.SaveAd(c.user.userId, std::string(placement->id), ad);
            result = 1;
        }
    }
    json body = {
        {"next_time", ad.nextTime}, {"options", json::object()}, {"result", result}, {"session_key", key}};
    AddWallet(c, body);
    return {"ToC_START_AD", body};
}

Reply OnEndAd(Context& c) {
    const AdPlacement* placement = AdConfig::Find(Text(c.packet, "ad_type"));
    const std::string key = Text(c.packet, "session_key");
    AdRow ad;
    int result = 0;
    json rewards = json::array();
    if (placement) {
        auto ads = c.storage.Ads(c.user.userId);
        ad = ads[std::string(placement->id)];
    }
    // Only the key this placement's last start issued ends it, and only once.
    if (placement && !key.empty() && key == ad.sessionKey) {
        ad.count = TodaysAdCount(c, ad) + 1;
        ad.countDay = ServerDay(c.now);
        ad.nextTime = c.now + std::max(0, FixtureInt(c, "ad_cool_seconds", static_cast<int>(kAdCoolSeconds)));
        ad.sessionKey.clear();
        c.storage.SaveAd(c.user.userId, std::string(placement->id), ad);
        // The heart popup's ad gives a life; the lobby and shop videos their configured rewards;
        // the interstitials, the continue ad (whose reward is the continue) and the ad mail
        // (accepted on its own) nothing.
        json reward = json::object();
        if (placement->id == "heart") {
            GiveLives(c.user, 1, c.now);
            reward["LIFE"] = "1";
        }
        std::map<std::string, int> granted;
        for (const auto& [item, amount] : AdConfig(Events(c)).Rewards(*placement)) {
            Grant(c, item, amount);
            granted[item] += amount;
        }
        for (const auto& [item, amount] : granted)
            reward[item] = std::to_string(amount);
        if (!reward.empty())
            rewards.push_back({{"type", "ad"},
                               {"rewards", reward},
                               {"reward_id", ""},
                               {"reward_time", c.now},
                               {"item_msg", ""},
                               {"add_info", json::object()}});
        result = 1;
    }
    json body = {{"count", ad.count},
                 {"next_time", ad.nextTime},
                 {"options", json::object()},
                 {"result", result},
                 {"reward_info", rewards}};
    AddWallet(c, body);
    return {"ToC_END_AD", body};
}

// Equip results: "1" worn (and bought when it was not held); anything else changes nothing.
namespace equip {
constexpr const char* kDone = "1";
constexpr const char* kUnknown = "0";     // no such decoration, or a plate other than 0
constexpr const char* kNotForSale = "2";  // not held, and not sold for rubies or oranges
constexpr const char* kLocked = "3";      // not held, and its stage lock is ahead of the head stage
constexpr const char* kShort = "4";       // not held, and the balance does not cover its price
}  // namespace equip

// The 0-based order of a stage in the stage list (15 stages a chapter from 101).
int StageIndex(int stage) {
    return (stage / 100 - 1) * 15 + stage % 100 - 1;
}

const char* EquipDecoration(Context& c, const std::string& decoId, std::int64_t group) {
    const DecorationTableData* row = c.config.decorations.Find(decoId);
    if (!row || group != 0 || row->layer < 0 || row->layer >= DecorationCatalogue::kLayers)
        return equip::kUnknown;
    const auto held = c.storage.Decorations(c.user.userId);
    if (std::find(held.begin(), held.end(), decoId) == held.end()) {
        // Bought first: price, currency and lock are the catalogue's, never the request's.
        if (row->purchaseType != 0 && row->purchaseType != 1) return equip::kNotForSale;
        if (row->openStage > 0 && StageIndex(c.user.headStage) + 1 < row->openStage) return equip::kLocked;
        if (!Spend(c.user, row->purchaseType == 1, row->purchaseCount)) return equip::kShort;
        c.storage.AddDecoration(c.user.userId, decoId);
        engine::Log::Info("devserver: ", c.user.userId, " bought decoration ", decoId);
    }
    c.storage.Equip(c.user.userId, 0, row->layer, decoId);
    return equip::kDone;
}

// The purchase, the holding and the wearing are one transaction (the request's), and the new
// balance is saved with the player after the reply is made.
Reply OnEquipDeco(Context& c) {
    const char* result = EquipDecoration(c, Text(c.packet, "deco_id"), Number(c.packet, "group_id"));
    json body = {{"options", json::object()}, {"result", result}};
    AddWallet(c, body);
    return {"ToC_EQUIP_DECO", body};
}

// The configured star-box event ("STAR_REWARDS"): the stars it asks for, the head-stage index
// from which it runs, and its boxes (those of weight above 0, in key order, as the client keeps
// them). Absent without such an event.
struct StarBoxEvent {
    int required = kStarBoxStars;
    int startIndex = 0;
    struct Box {
        int weight = 0;
        std::vector<std::pair<std::string, int>> rewards;
    };
    std::vector<Box> boxes;
};

int WholeNumber(const json& value) {
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), -1000000, 1000000));
    if (!value.is_string()) return 0;
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end != '\0' ? 0 : static_cast<int>(std::clamp<long>(number, -1000000, 1000000));
}

std::optional<StarBoxEvent> FindStarBoxEvent(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "STAR_REWARDS") continue;
        const json info = event.value("add_info", json::object());
        if (!info.is_object()) continue;
        StarBoxEvent found;
        if (const auto it = info.find("REQ_STAR"); it != info.end()) found.required = WholeNumber(*it);
        if (const auto it = info.find("START_STAGE"); it != info.end())
            found.startIndex = WholeNumber(*it) - 1;
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            const auto weight = info.find("PROB_ON_" + n);
            const int w = weight == info.end() ? 0 : WholeNumber(*weight);
            if (w <= 0) continue;
            StarBoxEvent::Box box{w, {}};
            const auto rewards = info.find("REWARD_ON_" + n);
            const std::string list =
                rewards != info.end() && rewards->is_string() ? rewards->get<std::string>() : "";
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                const std::string pair = list.substr(at, comma - at);
                const size_t colon = pair.find(':');
                if (colon != std::string::npos && colon > 0 && colon + 1 < pair.size())
                    box.rewards.emplace_back(pair.substr(0, colon),
                                             WholeNumber(json(pair.substr(colon + 1))));
                at = comma + 1;
            }
            found.boxes.push_back(std::move(box));
        }
        return found;
    }
    return std::nullopt;
}

// Whether new stars go into the star box: while a configured "STAR_REWARDS" runs; always when
// the configuration has no such event.
bool StarBoxCounts(const Context& c) {
    if (FindStarBoxEvent(c)) return true;
    const auto& config = c.config.config;
    const json& events = config.is_object() && config.contains("events") ? config["events"] : config;
    if (!events.is_array()) return true;
    for (const json& event : events)
        if (event.is_object() && event.value("event_code", json()) == "STAR_REWARDS") return false;
    return true;
}

// A random whole number in [0, bound).
int RandomBelow(int bound) {
    unsigned int value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw StorageError("no random bytes");
    return static_cast<int>(value % static_cast<unsigned int>(bound));
}

Reply OnRewardStarBox(Context& c) {
    int result = 0;
    const std::optional<StarBoxEvent> event = FindStarBoxEvent(c);
    if (!event) {
        // Without a configured event: three boxes of 5, 10 and 15 free rubies in turn.
        if (c.user.starBox >= kStarBoxStars) {
            c.user.starBox -= kStarBoxStars;
            result = c.user.starBoxPicks % 3 + 1;
            ++c.user.starBoxPicks;
            c.user.freeRuby += 5 * result;
        }
    } else if (event->required > 0 && !event->boxes.empty() && c.user.starBox >= event->required &&
               StageIndex(c.user.headStage) >= event->startIndex) {
        // One box by its weight; its rewards are granted and the stars it asked for are used up.
        int total = 0;
        for (const StarBoxEvent::Box& box : event->boxes)
            total += box.weight;
        int roll = RandomBelow(total);
        size_t picked = 0;
        while (roll >= event->boxes[picked].weight) {
            roll -= event->boxes[picked].weight;
            ++picked;
        }
        for (const auto& [itemCode, amount] : event->boxes[picked].rewards)
            Grant(c, itemCode, amount);
        c.user.starBox -= event->required;
        ++c.user.starBoxPicks;
        result = static_cast<int>(picked) + 1;
    }
    json body = {{"result", result}, {"star_num", c.user.starBox}};
    AddWallet(c, body);
    return {"ToC_REWARD_STARBOX", body};
}

struct Route {
    const char* path;
    bool needsSession;
    Reply (*handler)(Context&);
};

const std::map<std::string, Route>& Routes() {
    static const std::map<std::string, Route> routes = {
        {"ToS_GETURL", {"/get_url", false, OnGetUrl}},
        {"ToS_CONNECT", {"/connect", false, OnConnect}},
        {"ToS_REGIST", {"/regist", false, OnRegist}},
        {"ToS_AUTH", {"/auth", false, OnAuth}},
        {"ToS_EXIST_USER", {"/exist_user", false, OnExistUser}},
        {"ToS_TRANSFER", {"/transfer", false, OnTransfer}},
        {"ToS_USER_QNA", {"/qna", true, OnUserQna}},
        {"ToS_INIT", {"/game", true, OnInit}},
        {"ToS_EVENT_INFO", {"/game", true, OnEventInfo}},
        {"ToS_GET_DECO", {"/game", true, OnGetDeco}},
        {"ToS_CHECK_VER", {"/game", true, OnCheckVer}},
        {"ToS_PLAY_GAME", {"/game", true, OnPlayGame}},
        {"ToS_FINISH_GAME", {"/game", true, OnFinishGame}},
        {"ToS_STAGE_SCORE", {"/game", true, OnStageScore}},
        {"ToS_USE_ITEM", {"/game", true, OnUseItem}},
        {"ToS_BUY_ITEM", {"/game", true, OnBuyItem}},
        {"ToS_PAYMENT", {"/game", true, OnPayment}},
        {"ToS_GET_PRICE", {"/game", true, OnGetPrice}},
        {"ToS_LIFE_TICK", {"/game", true, OnLifeTick}},
        {"ToS_SEND_MAIL", {"/game", true, OnSendMail}},
        {"ToS_LOAD_MAIL", {"/game", true, OnLoadMail}},
        {"ToS_ACCEPT_MAIL", {"/game", true, OnAcceptMail}},
        {"ToS_NOTICE_BOARD", {"/game", true, OnNoticeBoard}},
        {"ToS_SETTING", {"/game", true, OnSetting}},
        {"ToS_GET_RANK", {"/game", true, OnGetRank}},
        {"ToS_GET_TOURNAMENT", {"/game", true, OnGetTournament}},
        {"ToS_GET_LEAGUE", {"/game", true, OnGetLeague}},
        {"ToS_START_AD", {"/game", true, OnStartAd}},
        {"ToS_END_AD", {"/game", true, OnEndAd}},
        {"ToS_EQUIP_DECO", {"/game", true, OnEquipDeco}},
        {"ToS_REWARD_STARBOX", {"/game", true, OnRewardStarBox}},
    };
    return routes;
}

}  // namespace

std::string FacebookTestToken(const std::string& facebookId) {
    return "fb-test-" + facebookId;
}

Reply ErrorReply(const std::string& cmd, int errorCode, const std::string& message, std::int64_t now) {
    return {"ToC_ERROR",
            {{"action", 0},
             {"cmd", cmd},
             {"code", std::to_string(errorCode)},
             {"etc", ""},
             {"message", message},
             {"title", ""},
             {"server_time", now}}};
}

GameRules::GameRules(Storage& storage, RulesConfig config) : storage_(storage), config_(std::move(config)) {
    prices_ = DefaultPrices();
    if (config_.lastStage <= 0) config_.lastStage = config_.decorations.LastStage();
    if (config_.config.is_object() && config_.config.contains("last_stage")) {
        const json& last = config_.config["last_stage"];
        if (last.is_number_integer() && last.get<int>() > 100 && last.get<int>() <= kLastNormalStage)
            config_.lastStage = last.get<int>();
        else
            engine::Log::Warning("devserver: \"last_stage\" is not a normal stage number; it is left out");
    }
    if (config_.config.is_object() && config_.config.contains("prices") &&
        config_.config["prices"].is_object()) {
        prices_.update(config_.config["prices"]);
    }
    // The configuration's league seasons join the store (relative times count from now).
    if (config_.config.is_object() && config_.config.contains("seasons")) {
        const json& configured = config_.config["seasons"];
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        for (const json& record : configured.is_array() ? configured : json::array()) {
            std::string error;
            if (!seasons::SaveSeasonRecord(storage_, record, now, error, config_.lastStage))
                engine::Log::Warning("devserver: configuration season skipped: ", error);
        }
    }
}

std::vector<std::string> GameRules::AddSampleAccounts(const std::vector<SampleAccount>& accounts,
                                                      std::int64_t now) {
    std::vector<std::string> made;
    storage_.Begin();
    try {
        for (const SampleAccount& account : accounts) {
            if (storage_.FindUser(account.user.userId)) continue;
            UserRow user = account.user;
            user.lastSeen = now;
            // Its token is never told: the account logs in with the social account's test token.
            storage_.CreateUser(user, RandomHex(24));
            GiveStarterDecorations(storage_, config_.decorations, user.userId);
            for (const StageRow& stage : account.stages)
                storage_.SaveStage(user.userId, stage);
            for (const std::string& id : account.friends)
                storage_.AddFriendPair(user.userId, id);
            for (const SampleAccount::Mail& mail : account.mails)
                storage_.AddMail({0, mail.to, user.userId, mail.type, "", "", {}, now, "", 0, {}, false});
            made.push_back(user.userId);
        }
        storage_.Commit();
    } catch (const StorageError&) {
        storage_.Rollback();
        throw;
    }
    return made;
}

bool GameRules::SetSeason(const json& body, std::int64_t now, std::string& error) {
    return seasons::SaveSeasonRecord(storage_, body, now, error, config_.lastStage);
}

PlayerEdit GameRules::EditPlayer(const json& body, std::int64_t now) {
    if (!body.is_object()) return {"", "expected a JSON object"};
    const auto count = [](const json& value) {
        return value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
               value.get<std::int64_t>() <= INT32_MAX;
    };
    for (const char* key : {"free_ruby", "ruby", "orange", "piggy_coin"}) {
        if (body.contains(key) && !count(body[key])) return {"", std::string(key) + " must be a count"};
    }
    if (body.contains("life") && (!body["life"].is_number_integer() || body["life"].get<std::int64_t>() < 0 ||
                                  body["life"].get<std::int64_t>() > kMaxLives))
        return {"", "life must be a count of at most " + std::to_string(kMaxLives)};
    if (body.contains("user_id") && !body["user_id"].is_string()) return {"", "user_id must be text"};
    if (body.contains("crown") &&
        (!body["crown"].is_number_integer() || body["crown"].get<std::int64_t>() < 0 ||
         body["crown"].get<std::int64_t>() > 3))
        return {"", "crown must be a level of 0 to 3"};
    if (body.contains("deco_tuto") && (!body["deco_tuto"].is_number_integer() ||
                                       body["deco_tuto"].get<int>() < 0 || body["deco_tuto"].get<int>() > 1))
        return {"", "deco_tuto must be 0 or 1"};
    std::vector<std::string> hold;
    if (body.contains("hold")) {
        if (!body["hold"].is_array()) return {"", "hold must list decoration ids"};
        for (const json& id : body["hold"]) {
            if (!id.is_string() || id.get<std::string>().empty())
                return {"", "hold must list decoration ids"};
            hold.push_back(id.get<std::string>());
        }
    }
    if (body.contains("items")) {
        if (!body["items"].is_object()) return {"", "items must map codes to counts"};
        for (const auto& [code, value] : body["items"].items()) {
            if (code.empty() || !count(value)) return {"", "items must map codes to counts"};
        }
    }
    std::map<int, int> stages;
    if (body.contains("stages")) {
        if (!body["stages"].is_object()) return {"", "stages must map stage numbers to stars"};
        for (const auto& [key, value] : body["stages"].items()) {
            const bool digits =
                !key.empty() && key.size() < 7 && key.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || !value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 3)
                return {"", "stages must map stage numbers to stars"};
            stages[std::stoi(key)] = value.get<int>();
        }
    }
    std::map<int, int> scores;
    if (body.contains("scores")) {
        if (!body["scores"].is_object()) return {"", "scores must map stage numbers to scores"};
        for (const auto& [key, value] : body["scores"].items()) {
            const bool digits =
                !key.empty() && key.size() < 7 && key.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || !count(value)) return {"", "scores must map stage numbers to scores"};
            scores[std::stoi(key)] = value.get<int>();
        }
    }
    std::vector<std::string> friendIds;
    if (body.contains("friends")) {
        if (!body["friends"].is_array()) return {"", "friends must list user ids"};
        for (const auto& id : body["friends"]) {
            if (!id.is_string() || id.get<std::string>().empty()) return {"", "friends must list user ids"};
            friendIds.push_back(id.get<std::string>());
        }
    }
    if (body.contains("head_stage") &&
        (!body["head_stage"].is_number_integer() || body["head_stage"].get<std::int64_t>() < 101 ||
         body["head_stage"].get<std::int64_t>() > 99999))
        return {"", "head_stage must be a stage number"};
    storage_.Begin();
    try {
        std::optional<UserRow> user = body.contains("user_id")
                                          ? storage_.FindUser(body["user_id"].get<std::string>())
                                          : storage_.LastSeenUser();
        if (!user && body.contains("user_id") && !body["user_id"].get<std::string>().empty() &&
            body.value("create", json(false)) == json(true)) {
            // A seeded player that no device can log in as: its token is never told.
            UserRow seeded;
            seeded.userId = body["user_id"].get<std::string>();
            seeded.kind = seeded.userId.starts_with("G") ? "guest" : "facebook";
            seeded.nickname = body.value("nickname", json("")).is_string() ? body.value("nickname", "") : "";
            seeded.lastSeen = now;
            std::random_device entropy;
            storage_.CreateUser(seeded, std::to_string(entropy()) + "-" + std::to_string(entropy()));
            user = storage_.FindUser(seeded.userId);
        }
        if (!user) {
            storage_.Rollback();
            return {"", "no such player"};
        }
        if (body.contains("free_ruby")) user->freeRuby = body["free_ruby"].get<int>();
        if (body.contains("ruby")) user->ruby = body["ruby"].get<int>();
        if (body.contains("orange")) user->orange = body["orange"].get<int>();
        if (body.contains("life")) {
            // Below the maximum the refill period starts now.
            user->lives = body["life"].get<int>();
            user->lifeBase = user->lives < kMaxLives ? now : 0;
        }
        if (body.contains("piggy_coin")) storage_.SetPiggyCoin(user->userId, body["piggy_coin"].get<int>());
        if (body.contains("crown")) storage_.SetCrownLevel(user->userId, body["crown"].get<int>());
        if (body.contains("hold")) storage_.SetDecorations(user->userId, hold);
        if (body.contains("deco_tuto"))
            storage_.SetDecoTutorialDone(user->userId, body["deco_tuto"].get<int>() == 1);
        if (body.contains("items")) {
            for (const auto& [code, value] : body["items"].items())
                storage_.SetItem(user->userId, code, value.get<int>());
        }
        int cleared = 0;
        for (const auto& [stage, stars] : stages) {
            const std::string key = "s" + std::to_string(stage);
            const auto before = storage_.FindStage(user->userId, key);
            const auto score = scores.find(stage);
            storage_.SaveStage(
                user->userId,
                {key, score != scores.end() ? score->second : (before ? before->score : 0), stars});
            if (stars > 0) cleared = stage;
        }
        for (const auto& [stage, score] : scores) {
            if (stages.contains(stage)) continue;
            const std::string key = "s" + std::to_string(stage);
            const auto before = storage_.FindStage(user->userId, key);
            storage_.SaveStage(user->userId, {key, score, before ? before->star : 0});
        }
        if (cleared > 0) user->headStage = NextStage(cleared);
        // The star total follows the stages now stored.
        user->starSum = storage_.NormalStarSum(user->userId);
        if (body.contains("head_stage")) user->headStage = body["head_stage"].get<int>();
        for (const auto& id : friendIds) {
            if (!storage_.FindUser(id)) {
                storage_.Rollback();
                return {"", "no player \"" + id + "\" to pair as a friend"};
            }
            storage_.AddFriendPair(user->userId, id);
        }
        storage_.SaveUser(*user);
        storage_.Commit();
        engine::Log::Info("devserver: test control set player ", user->userId);
        return {user->userId, ""};
    } catch (const StorageError& e) {
        storage_.Rollback();
        return {"", std::string("storage failure: ") + e.what()};
    }
}

bool GameRules::SetEvent(const json& body, std::string& error) {
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string() ||
        body["code"].get<std::string>().empty() || !body.contains("add_info") ||
        !body["add_info"].is_object()) {
        error = "expected {\"code\": text, \"add_info\": {key: text}}";
        return false;
    }
    for (const auto& [key, value] : body["add_info"].items()) {
        if (!value.is_string()) {
            error = "add_info values must be text";
            return false;
        }
    }
    json& config = config_.config;
    if (!config.is_array() && !config.is_object()) config = json::object();
    if (config.is_object() && (!config.contains("events") || !config["events"].is_array()))
        config["events"] = json::array();
    json& events = config.is_array() ? config : config["events"];
    const std::string code = body["code"].get<std::string>();
    for (json& event : events) {
        if (event.is_object() && event.value("event_code", "") == code) {
            event["add_info"] = body["add_info"];
            return true;
        }
    }
    events.push_back({{"event_code", code}, {"add_info", body["add_info"]}});
    return true;
}

std::optional<int> GameRules::AddTestMail(const json& record, std::int64_t now, std::string& error) {
    std::vector<std::string> players;
    if (record.is_object() && record.contains("user_id")) {
        const std::string userId = Text(record, "user_id");
        if (!storage_.FindUser(userId)) {
            error = "no player \"" + userId + "\"";
            return std::nullopt;
        }
        players.push_back(userId);
    } else {
        players = storage_.UserIds();
    }
    std::vector<MailRow> mails;
    for (const auto& userId : players) {
        auto mail = MailFromRecord(record, userId, now, error);
        if (!mail) return std::nullopt;
        mails.push_back(std::move(*mail));
    }
    storage_.Begin();
    try {
        for (const auto& mail : mails)
            storage_.AddMail(mail);
        storage_.Commit();
    } catch (const StorageError& e) {
        storage_.Rollback();
        error = e.what();
        return std::nullopt;
    }
    return static_cast<int>(mails.size());
}

Reply GameRules::Handle(const std::string& path, const std::string& cmd, const json& packet,
                        std::int64_t now) {
    const auto& routes = Routes();
    const auto route = routes.find(cmd);
    if (route == routes.end() || route->second.path != path) {
        return ErrorReply(cmd, code::kRequestErr, "unknown request", now);
    }
    if (!packet.is_object()) return ErrorReply(cmd, code::kParseError, "bad packet", now);
    storage_.Begin();
    try {
        Reply reply = Dispatch(cmd, packet, now);
        if (reply.name == "ToC_ERROR") {
            storage_.Rollback();
        } else {
            storage_.Commit();
        }
        return reply;
    } catch (const StorageError& e) {
        storage_.Rollback();
        engine::Log::Error("devserver: ", cmd, ": ", e.what());
        return ErrorReply(cmd, code::kNoSQLError, "storage failure", now);
    } catch (const json::exception& e) {
        // A value of the wrong kind in the configuration or the request: this request fails,
        // nothing of it is kept, and the server goes on.
        storage_.Rollback();
        engine::Log::Error("devserver: ", cmd, ": a value of the wrong kind (", e.what(), ")");
        return ErrorReply(cmd, code::kRequestErr, "malformed value", now);
    }
}

Reply GameRules::Dispatch(const std::string& cmd, const json& packet, std::int64_t now) {
    const Route& route = Routes().at(cmd);
    Context c{storage_, config_, prices_, cmd, packet, now, {}, {}, {}};
    if (!route.needsSession) return route.handler(c);

    c.token = Text(packet, "session_token");
    const std::string userId = Text(packet, "user_id");
    const auto session = c.token.empty() ? std::nullopt : storage_.FindSession(c.token);
    if (!session || session->userId != userId || now - session->created > kSessionSeconds) {
        return ErrorReply(cmd, code::kSessionError, "no session", now);
    }
    auto user = storage_.FindUser(userId);
    if (!user) return ErrorReply(cmd, code::kSessionError, "no account", now);
    c.session = *session;
    c.user = *user;
    // The sequence number is taken leniently: it is kept, and a step back is only logged.
    const auto pseq = static_cast<int>(Number(packet, "pseq"));
    if (pseq < c.session.lastPseq) engine::Log::Debug("devserver: ", cmd, " pseq went back to ", pseq);
    c.session.lastPseq = pseq;
    // Playing restarts the session age, as the client counts it.
    RefillLives(c.user, now);
    Reply reply = route.handler(c);
    if (reply.name == "ToC_PLAY_GAME") c.session.created = now;
    if (reply.name != "ToC_ERROR") {
        c.user.lastSeen = now;
        storage_.SaveUser(c.user);
        storage_.SaveSession(c.token, c.session);
    }
    return reply;
}

}  // namespace devserver
