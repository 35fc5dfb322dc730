/*
 * Runs each named request as one storage transaction: Handle matches command and path against the
 * route table, Dispatch loads the session and player into a context, the handler works on that
 * context, and the reply's name decides between commit and rollback. The test controls and the
 * sample accounts bypass that path and change the same store, or the same in-memory configuration,
 * directly. Before any request, the constructor settles prices, the last stage and the configured
 * seasons. Rolling periods are rewritten at the start of each dispatched request, so handlers read
 * plain "start~end" texts, even in an event that a test control has just set.
 */
#include "devserver/GameRules.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <optional>
#include <random>

#include "devserver/EventRules.h"
#include "devserver/LeagueRules.h"
#include "devserver/LoginRules.h"
#include "devserver/MailRules.h"
#include "devserver/RuleContext.h"
#include "devserver/Seasons.h"
#include "devserver/ShopRules.h"
#include "devserver/StageRules.h"
#include "engine/io/Log.h"

// Each request family's rules sit in their own file (LoginRules, StageRules, ShopRules,
// MailRules, LeagueRules, EventRules); this one routes a request to its handler in one
// transaction, checks the session of a game request, and carries the test controls.

namespace devserver {

using nlohmann::json;

namespace {

// A request has to arrive on `path` as well as carry the right name. `needsSession` decides
// whether Dispatch checks the token and loads the player before calling the handler, or hands it a
// context without either.
struct Route {
    const char* path;
    bool needsSession;
    Reply (*handler)(rules::Context&);
};

// Built on the first call and unchanged afterwards, so the references Handle and Dispatch take
// into it stay valid. A new request needs its row here, or Handle answers it as unknown.
const std::map<std::string, Route>& Routes() {
    static const std::map<std::string, Route> routes = {
        {"ToS_GETURL", {"/get_url", false, rules::OnGetUrl}},
        {"ToS_CONNECT", {"/connect", false, rules::OnConnect}},
        {"ToS_REGIST", {"/regist", false, rules::OnRegist}},
        {"ToS_AUTH", {"/auth", false, rules::OnAuth}},
        {"ToS_EXIST_USER", {"/exist_user", false, rules::OnExistUser}},
        {"ToS_TRANSFER", {"/transfer", false, rules::OnTransfer}},
        {"ToS_USER_QNA", {"/qna", true, rules::OnUserQna}},
        {"ToS_INIT", {"/game", true, rules::OnInit}},
        {"ToS_EVENT_INFO", {"/game", true, rules::OnEventInfo}},
        {"ToS_GET_DECO", {"/game", true, rules::OnGetDeco}},
        {"ToS_CHECK_VER", {"/game", true, rules::OnCheckVer}},
        {"ToS_PLAY_GAME", {"/game", true, rules::OnPlayGame}},
        {"ToS_FINISH_GAME", {"/game", true, rules::OnFinishGame}},
        {"ToS_STAGE_SCORE", {"/game", true, rules::OnStageScore}},
        {"ToS_USE_ITEM", {"/game", true, rules::OnUseItem}},
        {"ToS_BUY_ITEM", {"/game", true, rules::OnBuyItem}},
        {"ToS_PAYMENT", {"/game", true, rules::OnPayment}},
        {"ToS_GET_PRICE", {"/game", true, rules::OnGetPrice}},
        {"ToS_LIFE_TICK", {"/game", true, rules::OnLifeTick}},
        {"ToS_SEND_MAIL", {"/game", true, rules::OnSendMail}},
        {"ToS_LOAD_MAIL", {"/game", true, rules::OnLoadMail}},
        {"ToS_ACCEPT_MAIL", {"/game", true, rules::OnAcceptMail}},
        {"ToS_NOTICE_BOARD", {"/game", true, rules::OnNoticeBoard}},
        {"ToS_SETTING", {"/game", true, rules::OnSetting}},
        {"ToS_GET_RANK", {"/game", true, rules::OnGetRank}},
        {"ToS_GET_TOURNAMENT", {"/game", true, rules::OnGetTournament}},
        {"ToS_GET_LEAGUE", {"/game", true, rules::OnGetLeague}},
        {"ToS_START_AD", {"/game", true, rules::OnStartAd}},
        {"ToS_END_AD", {"/game", true, rules::OnEndAd}},
        {"ToS_EQUIP_DECO", {"/game", true, rules::OnEquipDeco}},
        {"ToS_REWARD_STARBOX", {"/game", true, rules::OnRewardStarBox}},
    };
    return routes;
}

}  // namespace

// The token is derived from the id alone, so nothing has to be stored to check it: id "42" gives
// "fb-test-42".
std::string FacebookTestToken(const std::string& facebookId) {
    return "fb-test-" + facebookId;
}

// The code travels as text, so 100017 is sent as "100017". The reply's name matters on the server
// too: Handle rolls the transaction back when it sees "ToC_ERROR", so a handler can refuse a
// request after it has already written something.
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

namespace {

// The configuration's texts "rolling Nd" under `node`, with their places.
void FindRollingPeriods(const json& node, const json::json_pointer& at,
                        std::vector<std::pair<json::json_pointer, int>>& found) {
    // Only collects the places and day counts. The caller writes the windows afterwards, so the
    // tree is not changed while it is being walked. Numbers, booleans and nulls match no branch
    // and end the recursion.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            FindRollingPeriods(value, at / key, found);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            FindRollingPeriods(node[i], at / i, found);
    } else if (node.is_string()) {
        const std::string text = node.get<std::string>();
        constexpr std::string_view kRolling = "rolling ";
        if (!text.starts_with(kRolling) || !text.ends_with("d")) return;
        // The prefix has 8 characters and the closing "d" one: "rolling 7d" has 10, which leaves
        // 10 - 8 - 1 = 1 character, "7". The two checks above guarantee at least 9 characters, so
        // the subtraction cannot wrap; "rolling d" gives an empty count and is skipped.
        const std::string count = text.substr(kRolling.size(), text.size() - kRolling.size() - 1);
        // At most four digits keeps std::stoi in range (9999 days at most). A text that fails
        // here, or a count of 0, stays in the configuration as it was written.
        if (count.empty() || count.size() > 4 || !std::all_of(count.begin(), count.end(), ::isdigit)) return;
        if (const int days = std::stoi(count); days > 0) found.emplace_back(at, days);
    }
}

}  // namespace

// The order matters: lastStage has to be final before the seasons are saved below, because
// SaveSeasonRecord is given it.
GameRules::GameRules(Storage& storage, RulesConfig config) : storage_(storage), config_(std::move(config)) {
    prices_ = rules::DefaultPrices();
    if (config_.lastStage <= 0) config_.lastStage = config_.decorations.LastStage();
    // A bare-array configuration holds events only, so each setting read here is guarded by
    // is_object. A fitting "last_stage" wins over both the value passed in and the catalogue's;
    // one outside 101 to kLastNormalStage leaves the earlier value in place.
    if (config_.config.is_object() && config_.config.contains("last_stage")) {
        const json& last = config_.config["last_stage"];
        if (last.is_number_integer() && last.get<int>() > 100 && last.get<int>() <= rules::kLastNormalStage)
            config_.lastStage = last.get<int>();
        else
            engine::Log::Warning("devserver: \"last_stage\" is not a normal stage number; it is left out");
    }
    if (config_.config.is_object() && config_.config.contains("prices") &&
        config_.config["prices"].is_object()) {
        // The merge is by category, not by item: a category named in the configuration replaces
        // the default one whole, so it has to list each item it still wants to sell.
        prices_.update(config_.config["prices"]);
    }
    // The configuration's league seasons join the store (relative times count from the server's start).
    if (config_.config.is_object() && config_.config.contains("seasons")) {
        const json& configured = config_.config["seasons"];
        const std::int64_t now =
            config_.startTime != 0 ? config_.startTime : static_cast<std::int64_t>(std::time(nullptr));
        // Anything but an array counts as an empty list. A record that does not fit is logged and
        // passed over, so one bad season does not keep the server from starting.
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
    // The friend graph lives only in memory, so it is filled from all accounts, including those
    // already in the store, which the loop below skips. Both directions are entered, so a pair can
    // be looked up from either side; the set absorbs a pair that both accounts list.
    for (const SampleAccount& account : accounts)
        for (const std::string& id : account.friends) {
            config_.socialFriends.emplace(account.user.userId, id);
            config_.socialFriends.emplace(id, account.user.userId);
        }
    storage_.Begin();
    try {
        for (const SampleAccount& account : accounts) {
            // An existing player is passed over with its stages, friends and mails, so a second
            // start on the same store neither resets progress nor sends the sample mails again.
            if (storage_.FindUser(account.user.userId)) continue;
            UserRow user = account.user;
            user.lastSeen = now;
            // Its token is never told: the account logs in with the social account's test token.
            storage_.CreateUser(user, rules::RandomHex(24));
            rules::GiveStarterDecorations(storage_, config_.decorations, user.userId);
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
        // The accounts go in together or not at all: a failure on the third also takes back the
        // first two, and the caller gets the exception instead of a partial list.
        storage_.Rollback();
        throw;
    }
    return made;
}

bool GameRules::SetSeason(const json& body, std::int64_t now, std::string& error) {
    return seasons::SaveSeasonRecord(storage_, body, now, error, config_.lastStage);
}

// Works in two phases. The whole body is checked before the transaction opens, so a value of the
// wrong kind returns without touching the store; what can only be checked against the store, such
// as an unknown friend, is undone by a rollback.
PlayerEdit GameRules::EditPlayer(const json& body, std::int64_t now) {
    if (!body.is_object()) return {"", "expected a JSON object"};
    // The value is compared as 64 bits before anything reads it as int, so 3000000000 is refused
    // here rather than wrapping in the later get<int>().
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
            // Up to six digits keeps std::stoi in range and rules out signs and spaces. Leading
            // zeros pass, so "0101" and "101" both name stage 101; keys are visited in text order,
            // so the value of "101" is the one kept.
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
        // Without "user_id" the edit goes to the player seen last. Dispatch stamps lastSeen on
        // each session request that succeeds, so this is normally the one whose client is in use.
        std::optional<UserRow> user = body.contains("user_id")
                                          ? storage_.FindUser(body["user_id"].get<std::string>())
                                          : storage_.LastSeenUser();
        // Creation needs a literal true and an id no player has; for an existing player "create"
        // has no effect. A nickname that is not text becomes empty instead of failing the edit.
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
            // Read back from the store, so the edits below start from the same kind of row as for
            // an existing player.
            user = storage_.FindUser(seeded.userId);
        }
        if (!user) {
            storage_.Rollback();
            return {"", "no such player"};
        }
        // Changes to the user row gather in memory until SaveUser near the end, while the piggy
        // bank, crown, decorations, items and stages are written at once. Both belong to the same
        // transaction.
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
        // The test is for the key, not for a non-empty list: "hold": [] empties the held set,
        // while leaving "hold" out keeps it.
        if (body.contains("hold")) storage_.SetDecorations(user->userId, hold);
        if (body.contains("deco_tuto"))
            storage_.SetDecoTutorialDone(user->userId, body["deco_tuto"].get<int>() == 1);
        if (body.contains("items")) {
            for (const auto& [code, value] : body["items"].items())
                storage_.SetItem(user->userId, code, value.get<int>());
        }
        int cleared = 0;
        // The map runs in ascending stage order, so `cleared` ends as the highest stage with
        // stars, not the last one written in the body: {"101": 3, "105": 2, "107": 0} ends at 105.
        // Stage 107 is still stored, with 0 stars.
        for (const auto& [stage, stars] : stages) {
            const std::string key = "s" + std::to_string(stage);
            const auto before = storage_.FindStage(user->userId, key);
            const auto score = scores.find(stage);
            // The score comes from "scores" if the stage is listed there, else from the stored
            // row, else it is 0. Setting only the stars therefore keeps a best score.
            storage_.SaveStage(
                user->userId,
                {key, score != scores.end() ? score->second : (before ? before->score : 0), stars});
            if (stars > 0) cleared = stage;
        }
        // Stages named in both maps were written above with their score. The rest keep their
        // stored stars, or get 0 when new, so a score alone neither clears a stage nor moves the
        // head stage.
        for (const auto& [stage, score] : scores) {
            if (stages.contains(stage)) continue;
            const std::string key = "s" + std::to_string(stage);
            const auto before = storage_.FindStage(user->userId, key);
            storage_.SaveStage(user->userId, {key, score, before ? before->star : 0});
        }
        // The head stage is set, not raised: starring only an early stage moves a far-advanced
        // player back to the one after it.
        if (cleared > 0) user->headStage = rules::NextStage(cleared);
        // The star total follows the stages now stored.
        user->starSum = storage_.NormalStarSum(user->userId);
        // Comes after the stages so that an explicit "head_stage" overrides the one derived from
        // them.
        if (body.contains("head_stage")) user->headStage = body["head_stage"].get<int>();
        for (const auto& id : friendIds) {
            if (!storage_.FindUser(id)) {
                // By now stages, items and perhaps a new player have been written; the rollback
                // takes all of it back.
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

// Changes only the configuration in memory, not the store, so the event is gone after a restart.
// `error` is written only when the result is false.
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
    // The configuration may be a bare event list or an object with "events". Anything else is
    // replaced by an empty object, so that there is an array to append to below.
    if (!config.is_array() && !config.is_object()) config = json::object();
    if (config.is_object() && (!config.contains("events") || !config["events"].is_array()))
        config["events"] = json::array();
    json& events = config.is_array() ? config : config["events"];
    const std::string code = body["code"].get<std::string>();
    for (json& event : events) {
        if (event.is_object() && event.value("event_code", "") == code) {
            // The settings are replaced whole, not merged, so a key absent from the new add_info
            // is gone; the event's other fields stay. A "rolling Nd" text in them becomes a window
            // at the next dispatched request.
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
        const std::string userId = rules::Text(record, "user_id");
        if (!storage_.FindUser(userId)) {
            error = "no player \"" + userId + "\"";
            return std::nullopt;
        }
        players.push_back(userId);
    } else {
        players = storage_.UserIds();
    }
    std::vector<MailRow> mails;
    // All mails are built before the transaction opens, so a record that does not fit adds none.
    // The record is read once per player because each mail is made for its own recipient.
    for (const auto& userId : players) {
        auto mail = rules::MailFromRecord(record, userId, now, error);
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
    // With no players in the store this is 0, which is a success; only nullopt means failure and
    // comes with a reason.
    return static_cast<int>(mails.size());
}

Reply GameRules::Handle(const std::string& path, const std::string& cmd, const json& packet,
                        std::int64_t now) {
    const auto& routes = Routes();
    const auto route = routes.find(cmd);
    // A known command on the wrong path gets the same answer as an unknown one, so "ToS_INIT" sent
    // to "/auth" is refused before any transaction opens.
    if (route == routes.end() || route->second.path != path) {
        return ErrorReply(cmd, code::kRequestErr, "unknown request", now);
    }
    if (!packet.is_object()) return ErrorReply(cmd, code::kParseError, "bad packet", now);
    storage_.Begin();
    try {
        Reply reply = Dispatch(cmd, packet, now);
        // An error reply is a normal return, not an exception, so it needs its own rollback.
        // Without it, what a handler wrote before refusing would be kept.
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

void GameRules::RefreshRollingPeriods(std::int64_t now) {
    // Windows are aligned to multiples of their length since 1970, so requests within one window
    // get the same text. With 7 days the span is 604800; for now = 1000000 the remainder is
    // 395200, so the window runs from 604800 to 1209599. The second modulo keeps the remainder
    // from going negative for times before 1970.
    const auto window = [now](int days) {
        const std::int64_t span = static_cast<std::int64_t>(days) * 86400;
        const std::int64_t start = now - ((now % span) + span) % span;
        return seasons::UtcText(start) + "~" + seasons::UtcText(start + span - 1);
    };
    json& config = config_.config;
    // Once written, a window no longer shows that it was rolling, so `rolling_` is the only record
    // of it. An entry whose place has vanished or holds another text is dropped before anything is
    // written; otherwise a setting changed by SetEvent would be overwritten with the old window.
    std::erase_if(rolling_, [&](RollingPeriod& period) {
        if (!config.contains(period.where) || config[period.where] != period.written) return true;
        period.written = window(period.days);
        config[period.where] = period.written;
        return false;
    });
    std::vector<std::pair<json::json_pointer, int>> found;
    // Finds only texts still in the "rolling Nd" form: all of them on the first request, later
    // just those a test control has put in. Windows already written do not match, so no place is
    // listed twice.
    FindRollingPeriods(config, json::json_pointer(), found);
    for (auto& [where, days] : found) {
        RollingPeriod period{where, days, window(days)};
        config[where] = period.written;
        rolling_.push_back(std::move(period));
    }
}

Reply GameRules::Dispatch(const std::string& cmd, const json& packet, std::int64_t now) {
    RefreshRollingPeriods(now);
    // at() cannot fail here, because Handle has already found the command in the same table.
    const Route& route = Routes().at(cmd);
    rules::Context c{storage_, config_, prices_, cmd, packet, now, {}, {}, {}};
    // These handlers get an empty token, session and user. Nothing below runs for them, so
    // Dispatch neither refills lives nor saves a player or session on their behalf.
    if (!route.needsSession) return route.handler(c);

    c.token = rules::Text(packet, "session_token");
    const std::string userId = rules::Text(packet, "user_id");
    const auto session = c.token.empty() ? std::nullopt : storage_.FindSession(c.token);
    // The token has to belong to the user the packet names, not merely exist. The age limit is
    // inclusive: a session created at 1000 is accepted up to 87400 and refused from 87401.
    if (!session || session->userId != userId || now - session->created > kSessionSeconds) {
        return ErrorReply(cmd, code::kSessionError, "no session", now);
    }
    auto user = storage_.FindUser(userId);
    if (!user) return ErrorReply(cmd, code::kSessionError, "no account", now);
    // The handler works on these copies, and they are written back after it returns. Changes to
    // the player's own row therefore belong in c.user; a handler that saved a different version
    // itself would see it replaced by the save below.
    c.session = *session;
    c.user = *user;
    // The sequence number is taken leniently: it is kept, and a step back is only logged.
    const auto pseq = static_cast<int>(rules::Number(packet, "pseq"));
    if (pseq < c.session.lastPseq) engine::Log::Debug("devserver: ", cmd, " pseq went back to ", pseq);
    c.session.lastPseq = pseq;
    // Playing restarts the session age, as the client counts it.
    rules::RefillLives(c.user, now);
    Reply reply = route.handler(c);
    // Goes by the reply, not the request, so a refused start does not extend the session. With
    // creation at 0 and a stage started at 80000, the session is accepted until 166400 instead of
    // 86400. It has to precede SaveSession to be kept.
    if (reply.name == "ToC_PLAY_GAME") c.session.created = now;
    if (reply.name != "ToC_ERROR") {
        c.user.lastSeen = now;
        storage_.SaveUser(c.user);
        storage_.SaveSession(c.token, c.session);
    }
    return reply;
}

}  // namespace devserver
