#pragma once

// Sample accounts the server puts into its store at start (`devserver --accounts FILE`): players
// that stand for a social account's friends, so a client logged in through the desktop social
// account sees them in its friend list, its rankings, its mailbox and on the world map.
//
// The file: {"accounts": [{
//     "user_id": the social id (digits; the server's id of a social account is that id),
//     "nickname": the name (the social account's name for that id),
//     "head_stage"?: the furthest stage (by default the one after the highest stage with stars),
//     "stages"?: {stage number: {"score": best score, "star": best stars 0-3}},
//     "friends"?: [social ids paired with this account both ways],
//     "mails"?: [{"to": a user id, "mail_type": "LIFE" | "REQ_LIFE"}] (sent by this account)
// }, ...]}
// The whole file is checked before anything is stored; a record that does not fit (an unknown
// key, a value of the wrong kind, an id twice) refuses the file with the reason.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Storage.h"

namespace devserver {

struct SampleAccount {
    UserRow user;  // kind "facebook"; star sum of its stages
    std::vector<StageRow> stages;
    std::vector<std::string> friends;
    struct Mail {
        std::string to;
        std::string type;
    };
    std::vector<Mail> mails;
};

// The accounts of a sample file, in file order; nothing, with the reason, for a file that does not
// fit.
std::optional<std::vector<SampleAccount>> ReadSampleAccounts(const nlohmann::json& file, std::string& error);

}  // namespace devserver
