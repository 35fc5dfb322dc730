#pragma once

// Mail and friends: the mailbox, hearts and heart requests between friends, accepting a mail,
// and what a player is told of a friend.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/RuleContext.h"

namespace devserver::rules {

// A mail of the configuration ("mails") or of "/dev/mail": {"mail_type" (LIFE, REQ_LIFE, ITEM,
// MESSAGE or AD), "sub_type", "title", "message", "sender_id", "rewards" {code: amount},
// "options" {key: text}, "end_time" (server seconds) or "expires_in" (seconds from now)}.
// Nothing, with the reason, for a record that does not fit.
std::optional<MailRow> MailFromRecord(const nlohmann::json& record, const std::string& toUser,
                                      std::int64_t now, std::string& error);
// The configuration's "mails" for a new player; records that do not fit are logged and skipped.
void GiveStarterMails(Context& c, const std::string& userId);
// The player's mails after the expired ones are dropped.
nlohmann::json LiveMailList(Context& c);
// What the player is told of a friend (P_FriendInfo).
nlohmann::json FriendJson(Context& c, const UserRow& other);

Reply OnSendMail(Context& c);
Reply OnLoadMail(Context& c);
Reply OnAcceptMail(Context& c);

}  // namespace devserver::rules
