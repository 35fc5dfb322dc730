#include "devserver/MailRules.h"

#include <algorithm>
#include <set>
#include <vector>

#include "devserver/Champions.h"
#include "engine/io/Log.h"

namespace devserver::rules {

using nlohmann::json;

namespace {

// Whether the player is paired with this id as a friend and the friend has an account.
bool IsFriendWithAccount(Context& c, const std::string& friendId) {
    const std::vector<std::string> paired = c.storage.Friends(c.user.userId);
    return std::find(paired.begin(), paired.end(), friendId) != paired.end() &&
           c.storage.FindUser(friendId).has_value();
}

}  // namespace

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

}  // namespace devserver::rules
