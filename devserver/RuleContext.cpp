/*
 * Holds the helpers that the request rules share: lenient readers of packet and configuration
 * JSON, the refill clock of lives, the spending and granting of goods, and the wallet fields of a
 * reply. A handler changes the player's row in the context, and AddWallet then reports that row
 * together with what storage holds, so it belongs after the changes. Lives, rubies and oranges
 * change only the row in memory, while items, decorations and unlimited-lives periods go straight
 * to storage. Nothing here saves the row.
 */
#include "devserver/RuleContext.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "devserver/DecorationCatalogue.h"

namespace devserver::rules {

using nlohmann::json;

// Two lowercase digits come from each byte, so 8 bytes give 16 characters. A failed generator
// throws, because the zero-filled buffer would otherwise become an id or token.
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

// A missing key and a value of another type both read as empty, so callers test only for
// emptiness.
std::string Text(const json& packet, const char* key) {
    const auto it = packet.find(key);
    return it != packet.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Text such as "5" and fractions read as 0, the same as a missing key.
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
    // Full lives have no running refill, which a base of 0 marks.
    if (user.lives >= kMaxLives) {
        user.lifeBase = 0;
        return;
    }
    // An unset base, or one ahead of the clock, restarts at now, so the elapsed time is never
    // negative.
    if (user.lifeBase <= 0 || user.lifeBase > now) user.lifeBase = now;
    const std::int64_t gained = (now - user.lifeBase) / kLifeRefillSeconds;
    if (gained > 0) {
        user.lives = static_cast<int>(std::min<std::int64_t>(kMaxLives, user.lives + gained));
        // The base moves by whole periods only: after two and a half periods two lives are added
        // and the half period still counts toward the next.
        user.lifeBase += gained * kLifeRefillSeconds;
    }
    if (user.lives >= kMaxLives) user.lifeBase = 0;
}

void GiveLives(UserRow& user, int count, std::int64_t now) {
    // The refill comes first, so lives already earned are counted before the cap applies.
    RefillLives(user, now);
    user.lives = std::min(kMaxLives, user.lives + count);
    if (user.lives >= kMaxLives) user.lifeBase = 0;
}

json LifeMap(const UserRow& user, std::int64_t now) {
    // Below the maximum this needs a base that RefillLives has set for the same time; otherwise
    // the seconds left are meaningless.
    const std::int64_t next = user.lives >= kMaxLives ? 0 : kLifeRefillSeconds - (now - user.lifeBase);
    return {{"life", user.lives}, {"next_time", next}};
}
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
    // With no unexpired mail the field is left out instead of being sent as 0.
    if (mails > 0) body["new_mail_count"] = mails;
}
json Fixture(const Context& c, const char* key, json fallback) {
    const auto& config = c.config.config;
    if (!config.is_object()) return fallback;
    const auto it = config.find(key);
    // A key that is present is returned whatever its type, even null, so callers check the type
    // themselves.
    return it != config.end() ? *it : fallback;
}

int FixtureInt(const Context& c, const char* key, int fallback) {
    const json value = Fixture(c, key, fallback);
    return value.is_number_integer() ? value.get<int>() : fallback;
}
std::int64_t ServerDay(std::int64_t now) {
    // Rounds down before 1970 too: -1 gives day -1, where plain division would give 0.
    return now >= 0 ? now / 86400 : (now - 86399) / 86400;
}
// Takes a price from the player: oranges, or rubies with the free ones first. False, with nothing
// taken, when the balance does not cover it.
bool Spend(UserRow& user, bool inOranges, int price) {
    // A negative price would add to the balance.
    if (price < 0) return false;
    if (inOranges) {
        if (user.orange < price) return false;
        user.orange -= price;
        return true;
    }
    if (user.freeRuby + user.ruby < price) return false;
    // With 20 free and 50 bought rubies, a price of 30 leaves 0 free and 40 bought.
    const int fromFree = std::min(price, user.freeRuby);
    user.freeRuby -= fromFree;
    user.ruby -= price - fromFree;
    return true;
}

// Adds `amount` of an item code to the player: lives, rubies, oranges, decorations or items.
void Grant(Context& c, const std::string& itemCode, int amount) {
    constexpr std::string_view kLifeFree = "LIFE_FREE_";
    // This test must precede the general "LIFE_" one, which would also match these codes and grant
    // plain lives.
    if (itemCode.rfind(kLifeFree, 0) == 0) {
        // "LIFE_FREE_n": starts an unlimited-lives period of n minutes, or lengthens the running one.
        const std::int64_t minutes = std::atoll(itemCode.c_str() + kLifeFree.size());
        if (minutes <= 0) return;
        const std::int64_t from = std::max(c.now, c.storage.LifeFreeUntil(c.user.userId));
        // "LIFE_FREE_30" with amount 2 and no period running ends 3600 seconds from now.
        c.storage.SetLifeFreeUntil(c.user.userId, from + minutes * 60 * std::max(1, amount));
    } else if (itemCode == "LIFE_01_FULL") {
        // Asking for the maximum fills up any count, since GiveLives caps the sum; the amount
        // plays no part.
        GiveLives(c.user, kMaxLives, c.now);
    } else if (itemCode == "LIFE" || itemCode.rfind("LIFE_", 0) == 0) {
        GiveLives(c.user, amount, c.now);
    } else if (itemCode == "RUBY" || itemCode == "FREE_RUBY") {
        c.user.freeRuby += amount;
    } else if (itemCode == "ORANGE") {
        c.user.orange += amount;
    } else if (c.config.decorations.Find(itemCode) ||
               (c.prices.contains("DECO") && c.prices["DECO"].contains(itemCode))) {
        // A decoration is recorded by its code alone, without the amount.
        c.storage.AddDecoration(c.user.userId, itemCode);
    } else {
        const auto items = c.storage.Items(c.user.userId);
        const auto it = items.find(itemCode);
        c.storage.SetItem(c.user.userId, itemCode, (it == items.end() ? 0 : it->second) + amount);
    }
}
// A random whole number in [0, bound).
int RandomBelow(int bound) {
    // The bound must be above 0, as it is the divisor below.
    unsigned int value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw StorageError("no random bytes");
    return static_cast<int>(value % static_cast<unsigned int>(bound));
}

}  // namespace devserver::rules
