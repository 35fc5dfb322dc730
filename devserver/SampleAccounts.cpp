/*
 * Turns the parsed sample accounts JSON into SampleAccount values without writing to storage.
 * ReadSampleAccounts checks the outer shape and walks the list, ReadAccount builds one account per
 * record, and small helpers judge ids, stage numbers and keys. The first problem stops the
 * reading: its reason goes into the shared error string and nullopt travels up, so a caller gets
 * the whole list or nothing. The error has to be empty when reading starts, because ReadAccount
 * tests it to learn whether a helper has already given a reason.
 */
#include "devserver/SampleAccounts.h"

#include <algorithm>
#include <climits>
#include <set>

namespace devserver {

using nlohmann::json;

namespace {

// A social id: digits only, as the desktop social account's ids are.
bool IsSocialId(const json& value) {
    // The type test comes first because get_ref throws on a value of another type. Callers pass a
    // null json for a missing key, which is refused here too.
    if (!value.is_string()) return false;
    const std::string& id = value.get_ref<const std::string&>();
    return !id.empty() && id.size() <= 32 && id.find_first_not_of("0123456789") == std::string::npos;
}

// A normal stage: chapter × 100 + 1 to 15.
bool IsNormalStage(long long stage) {
    // The last two digits are the place within the chapter: 115 passes, while 116 and 200 do not.
    return stage >= 101 && stage <= 99915 && stage % 100 >= 1 && stage % 100 <= 15;
}

// Numbers jump between chapters, so adding one is not enough: 114 gives 115, but 115 gives (1 + 1)
// * 100 + 1 = 201.
int StageAfter(int stage) {
    return stage % 100 >= 15 ? (stage / 100 + 1) * 100 + 1 : stage + 1;
}

// Refuses keys of `record` outside `known`: a misspelt key would otherwise be dropped unseen.
bool OnlyKnownKeys(const json& record, const std::set<std::string>& known, const std::string& where,
                   std::string& error) {
    // Callers make sure that the record is an object, since items() would also walk an array, with
    // its indexes as keys. The error is written only on a refusal and names the first unknown key
    // met.
    for (const auto& [key, value] : record.items()) {
        (void)value;
        if (!known.contains(key)) {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// The object test has to precede the value() calls, which throw on anything else. Until the id is
// known, messages name the record by its index, from then on by its id.
std::optional<SampleAccount> ReadAccount(const json& record, std::size_t index, std::string& error) {
    std::string where = "accounts[" + std::to_string(index) + "]";
    if (!record.is_object()) {
        error = where + " must be an object";
        return std::nullopt;
    }
    if (!IsSocialId(record.value("user_id", json()))) {
        error = where + ": user_id must be a social id (digits)";
        return std::nullopt;
    }
    SampleAccount account;
    account.user.userId = record["user_id"].get<std::string>();
    account.user.kind = "facebook";
    where = "account " + account.user.userId;
    if (!OnlyKnownKeys(record, {"user_id", "nickname", "head_stage", "stages", "friends", "mails"}, where,
                       error))
        return std::nullopt;
    const json nickname = record.value("nickname", json());
    if (!nickname.is_string() || nickname.get<std::string>().empty()) {
        error = where + ": nickname must be a name";
        return std::nullopt;
    }
    account.user.nickname = nickname.get<std::string>();

    int highestCleared = 0;
    if (record.contains("stages")) {
        if (!record["stages"].is_object()) {
            error = where + ": stages must map stage numbers to {\"score\", \"star\"}";
            return std::nullopt;
        }
        for (const auto& [key, value] : record["stages"].items()) {
            // Five digits at most keep stoll here and stoi further down within range, and testing
            // digits first keeps stoll away from text it would throw on.
            const bool digits =
                !key.empty() && key.size() < 6 && key.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || !IsNormalStage(std::stoll(key))) {
                error = where + ": \"" + key + "\" is not a normal stage number";
                return std::nullopt;
            }
            const std::string stageWhere = where + " stage " + key;
            if (!value.is_object() || !OnlyKnownKeys(value, {"score", "star"}, stageWhere, error)) {
                // An empty error means the value was not an object, so OnlyKnownKeys never ran;
                // otherwise its more exact message is kept.
                if (error.empty()) error = stageWhere + " must be {\"score\", \"star\"}";
                return std::nullopt;
            }
            const json score = value.value("score", json(0));
            const json star = value.value("star", json(0));
            // The score is compared as long long, because get<int> would already have narrowed a
            // larger number before the test.
            if (!score.is_number_integer() || score.get<long long>() < 0 ||
                score.get<long long>() > INT_MAX) {
                error = stageWhere + ": score must be a count";
                return std::nullopt;
            }
            if (!star.is_number_integer() || star.get<int>() < 0 || star.get<int>() > 3) {
                error = stageWhere + ": star must be 0 to 3";
                return std::nullopt;
            }
            const int stage = std::stoi(key);
            account.stages.push_back({"s" + key, score.get<int>(), star.get<int>()});
            account.user.starSum += star.get<int>();
            // A stage with 0 stars is still stored but does not count as cleared. With 103 at 2
            // stars and 105 at none, the highest cleared is 103.
            if (star.get<int>() > 0) highestCleared = std::max(highestCleared, stage);
        }
    }
    // The default is worked out first so that an explicit head_stage can replace it: 103 cleared
    // gives 104, and no starred stage gives 101.
    account.user.headStage = highestCleared > 0 ? StageAfter(highestCleared) : 101;
    if (record.contains("head_stage")) {
        const json& head = record["head_stage"];
        if (!head.is_number_integer() || !IsNormalStage(head.get<long long>())) {
            error = where + ": head_stage must be a normal stage number";
            return std::nullopt;
        }
        account.user.headStage = head.get<int>();
    }

    if (record.contains("friends")) {
        if (!record["friends"].is_array()) {
            error = where + ": friends must list social ids";
            return std::nullopt;
        }
        for (const json& id : record["friends"]) {
            if (!IsSocialId(id)) {
                error = where + ": friends must list social ids";
                return std::nullopt;
            }
            // The account's own id is dropped without an error, unlike a mail to itself, which
            // refuses the file.
            if (id.get<std::string>() != account.user.userId)
                account.friends.push_back(id.get<std::string>());
        }
    }
    if (record.contains("mails")) {
        if (!record["mails"].is_array()) {
            error = where + ": mails must list {\"to\", \"mail_type\"}";
            return std::nullopt;
        }
        for (const json& mail : record["mails"]) {
            if (!mail.is_object() || !OnlyKnownKeys(mail, {"to", "mail_type"}, where + " mail", error)) {
                if (error.empty()) error = where + ": mails must list {\"to\", \"mail_type\"}";
                return std::nullopt;
            }
            // value() with a text default throws when the key holds another type, so the type is
            // tested through a json default first; a non-text becomes "" and fails the check that
            // follows.
            const std::string type =
                mail.value("mail_type", json("")).is_string() ? mail.value("mail_type", "") : "";
            if (!IsSocialId(mail.value("to", json())) || (type != "LIFE" && type != "REQ_LIFE")) {
                error = where + ": a mail goes to a social id and is \"LIFE\" or \"REQ_LIFE\"";
                return std::nullopt;
            }
            if (mail["to"].get<std::string>() == account.user.userId) {
                error = where + ": a mail to the account itself";
                return std::nullopt;
            }
            account.mails.push_back({mail["to"].get<std::string>(), type});
        }
    }
    return account;
}

}  // namespace

// Clears the error before anything else, which the emptiness tests in ReadAccount depend on. An
// empty accounts array is valid and gives an empty vector, which is distinct from nullopt.
std::optional<std::vector<SampleAccount>> ReadSampleAccounts(const json& file, std::string& error) {
    error.clear();
    if (!file.is_object() || !file.contains("accounts") || !file["accounts"].is_array()) {
        error = "expected {\"accounts\": [...]}";
        return std::nullopt;
    }
    if (!OnlyKnownKeys(file, {"accounts"}, "the sample accounts file", error)) return std::nullopt;
    std::vector<SampleAccount> accounts;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < file["accounts"].size(); ++i) {
        auto account = ReadAccount(file["accounts"][i], i, error);
        if (!account) return std::nullopt;
        // insert() reports false in second when the id is already in the set, so the later of two
        // equal records is the one refused.
        if (!ids.insert(account->user.userId).second) {
            error = "account " + account->user.userId + " is listed twice";
            return std::nullopt;
        }
        accounts.push_back(std::move(*account));
    }
    return accounts;
}

}  // namespace devserver
