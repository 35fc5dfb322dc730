#pragma once

// What every request family of the game rules works with (GameRules.h tells the rules): the
// request being answered and the helpers the families share, reading a packet's fields, lives,
// the wallet every game reply carries, spending and granting.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/GameRules.h"
#include "devserver/Storage.h"

namespace devserver::rules {

// Event stages are numbered above this.
inline constexpr int kLastNormalStage = 99999;

// Everything one request handler works with.
struct Context {
    Storage& storage;
    const RulesConfig& config;
    const nlohmann::json& prices;
    const std::string& cmd;
    const nlohmann::json& packet;
    std::int64_t now;
    UserRow user;
    std::string token;
    SessionRow session;
};

// `bytes` random bytes as lower-case hex. Throws StorageError without a random source.
std::string RandomHex(std::size_t bytes);
// A random whole number in [0, bound).
int RandomBelow(int bound);

// A packet's field of that kind; empty (0) when absent or of another kind.
std::string Text(const nlohmann::json& packet, const char* key);
std::int64_t Number(const nlohmann::json& packet, const char* key);
std::vector<std::string> TextList(const nlohmann::json& packet, const char* key);
std::map<std::string, std::string> TextMap(const nlohmann::json& packet, const char* key);

// Lives: catch up the refill, then report.
void RefillLives(UserRow& user, std::int64_t now);
void GiveLives(UserRow& user, int count, std::int64_t now);
nlohmann::json LifeMap(const UserRow& user, std::int64_t now);

Reply Error(const Context& c, int errorCode, const std::string& message);

// The shared reply fields every game reply carries.
// Seconds left of the player's unlimited-lives period; 0 when none runs.
std::int64_t LifeFreeLeft(Context& c);
void AddWallet(Context& c, nlohmann::json& body);

// A value of the configuration file, or `fallback` when it has none.
nlohmann::json Fixture(const Context& c, const char* key, nlohmann::json fallback);
int FixtureInt(const Context& c, const char* key, int fallback);

// The server day of a time (UTC days since 1970).
std::int64_t ServerDay(std::int64_t now);

// Takes a price from the player: oranges, or rubies with the free ones first. False, with nothing
// taken, when the balance does not cover it.
bool Spend(UserRow& user, bool inOranges, int price);
// Adds `amount` of an item code to the player: lives, rubies, oranges, decorations or items.
void Grant(Context& c, const std::string& itemCode, int amount);

}  // namespace devserver::rules
