#pragma once

// The development server's game rules: what each request does to the stored player and which
// reply it gets. A test peer for the client, so the rules are few and plain:
//  - lives: at most 5; one is taken when a stage starts and given back when it is cleared; a
//    missing life comes back every 1800 s of server time;
//  - a guest registers for an id ("G" + hex) and an access token; a Facebook id logs in with the
//    test token "fb-test-" + id; a session lasts 86,400 s; an id's exist flag is 0 without an
//    account, 1 for one that cleared a stage, 2 for one that never did; a guest moves to a Facebook
//    id with its own session and the id's token: on 0 or 2 its record takes the id (a never-played
//    account there is set aside), on 1 it is retired and the saved game kept, and the reply carries
//    the configuration's "transfer_popups";
//  - a stage starts in one of the play modes "N" (a stage of the map), "L" (a league play) or
//    "E" (an event stage); any other mode, an empty one too, is refused (100017);
//  - a stage keeps its best score and its best stars; clearing the head stage moves it on; new
//    stars of the map's stages and league plays (not of event stages) fill the star box, which
//    opens at 20 stars (5, 10, 15 free rubies in turn); with a
//    "STAR_REWARDS" event it opens at its "REQ_STAR" once the head stage has reached its
//    "START_STAGE", picks one of its boxes by weight ("PROB_ON_n") and grants that box's
//    "REWARD_ON_n" ("CODE:amount,..."); a first clear earns oranges (a league play's oranges
//    are its league's milestones), and while a "PIGGY_BANK" event runs a first clear at or past
//    the head stage (any league clear) adds to the piggy bank up to its MAX_STACK_COIN;
//  - an unlimited-lives period ("LIFE_FREE_n" grants n minutes, or lengthens the running one) is
//    sent as life -1 with its seconds left; a stage started during it takes no life;
//  - items are priced from the table below (RUBY spends free rubies first, ORANGE spends oranges),
//    under the client's codes ("S_01_LADYBUG"... "START", "B_01_HAMMER"... "BOOSTER", "LIFE_01_FULL");
//  - ads follow the configuration's own "AD_CONFIG" event: a placement opens a session only
//    while its switch ("LOBBY_AD_USE"...) is "1", its count of the UTC day is below its maximum
//    ("LOBBY_COUNT"...) and its next time has come; only the key a start issued for that
//    placement ends it, once, counting it and setting its next time to the end plus
//    "ad_cool_seconds" (300); counts and next times go with ToC_EVENT_INFO under "heart",
//    "lobby", "continue" and "shop"; a watched heart-popup ad gives a life, the lobby and shop
//    videos their "LOBBY_AD_REWARD1" and "SHOP_AD_REWARD" lists, the interstitials and the
//    continue ad nothing (its reward is the continue); a continue ("C_01_MOVE5" under
//    "CONTINUE") is charged and adds nothing;
//  - a store receipt is good when its signature is the test store's RSA SHA-256 signature of its
//    signed data (checked with the public key of --store-key only), it names the paying player as
//    its buyer ("developerPayload" "USERID:" + id) and its "productId" pays for the product code;
//    each order id grants once, to its buyer only, from the server's catalogue (ruby packs "RUBY01"..., the
//    configuration's packages, each sold once per player, the piggy bank while it runs and holds its
//    "BUY_STACK_COIN": its rubies and, when full, its "ADD_REWARD", then emptied and listed to
//    that player with its period ended); the same player's order again answers "SUCCESS" with
//    its payment id and `options` {"settled": "before"} and grants nothing;
//  - a "RUBY" package of the configuration sells for its own price in rubies, once per player,
//    while on sale and in its period (else buy_flag 2);
//  - friends: the players paired with the player, both ways, by a login's friend list, a sample
//    account (SampleAccounts.h) or a test control; hearts and heart requests (ToS_SEND_MAIL) go
//    only to friends with an account, else the request is refused whole (200004); a player's
//    heart request is answered (ToS_ACCEPT_MAIL, a heart back) only while its sender is such a
//    friend, else refused (200004) and kept; one the server put in ("mails", /dev/mail) is answered;
//  - a player's star total (star_sum) is the best stars of the map's stages, without event stages
//    and league plays; ToC_INIT's stage_info lists those stages only;
//  - rankings: "F" the player and the server's friends by head stage, "G" the first 100 by head stage, "H"
//    the players who won champions seasons, most wins first (league_order the count); star league
//    seasons rank by the stars won in them and grant each place reward once (Seasons.h); the
//    champions league's groups, plays, milestones and results are the champions seasons'
//    (Champions.h), and every ranking row's league_stage is the player's league head stage in the
//    running champions season (0 outside one);
//  - mails keep their kind, sub kind, end time, rewards and options; the configuration's "mails"
//    go to each new player; expired mails leave the list; accepting answers 1 (granted, removed),
//    2 (gone or expired) or 0 (an ad mail without its ad network: kept);
//  - decorations: the rows of the served stage data file; a new player holds and wears the first
//    rows of layers 0 and 1 on plate 0; equipping (plate 0 only) wears a held row on its layer,
//    or first buys one sold for rubies (free first, type 0) or oranges (type 1) whose stage lock
//    the head stage has reached, at the row's price, all in one transaction; the decoration
//    tutorial counts as done once the lobby's own decoration request (init 0) is answered;
//  - events: "EVENT_STAGE", "STAR_REWARDS", "THREE_SUPPORT" and "EVT_SKIN" are sent only while
//    their "PREIOD" runs on the server clock; a stage above 99999 starts only in mode "E" (and
//    mode "E" names no other stage) and only while the open event run lists it (else 200000); an event stage
//    cleared joins the attempt's clears, one failed empties them, and the fifth distinct clear grants the
//    run's "REWARD" once per run in that reply (its options carry "event_reward" "1"); while "THREE_SUPPORT"
//    runs, a clear of the head stage raises the player's crown one level (to 3), a failed head stage returns
//    it to 0, and the level goes as three_support (0 while the event does not run);
//  - attendance: the first login of each server UTC day moves the player's seven-day run on one
//    day (a new run after day 7), grants that day's reward and sends the "ATTENDANCE" popup.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DecorationCatalogue.h"
#include "devserver/SampleAccounts.h"
#include "devserver/Storage.h"

namespace devserver {

inline constexpr int kMaxLives = 5;
inline constexpr std::int64_t kLifeRefillSeconds = 1800;
inline constexpr std::int64_t kSessionSeconds = 86400;
inline constexpr std::int64_t kHeartRequestCoolSeconds = 86400;
inline constexpr std::int64_t kAdCoolSeconds = 300;
inline constexpr int kStarBoxStars = 20;
// Oranges of a stage's first clear, and piggy-bank rubies of a clear that fills the bank, unless
// the configuration's "clear_oranges" and "piggy_per_clear" say otherwise.
inline constexpr int kClearOranges = 10;
inline constexpr int kPiggyPerClear = 5;
// The store versions (MIN, MAX) the connect reply carries unless the configuration sets them: the
// packaged build's, so a fresh build is neither forced nor asked to update.
inline constexpr const char* kDefaultStoreVersion = "0.1.0";

// Error codes the server answers (the client's error table).
namespace code {
inline constexpr int kParseError = 100001;
inline constexpr int kSessionError = 100006;
inline constexpr int kFaceBookError = 100007;
inline constexpr int kTransferError = 100014;
inline constexpr int kNoSQLError = 100016;
inline constexpr int kRequestErr = 100017;
inline constexpr int kStageError = 200000;
inline constexpr int kStageSessionError = 200001;
inline constexpr int kProductCodeError = 200003;
inline constexpr int kMailError = 200004;
inline constexpr int kFriendMailCoolTimeError = 200015;
inline constexpr int kStartLifeError = 200016;
}  // namespace code

// The Facebook access token the server accepts for a Facebook id.
std::string FacebookTestToken(const std::string& facebookId);

struct Reply {
    std::string name;  // "ToC_..."
    nlohmann::json body = nlohmann::json::object();
};

// A "ToC_ERROR" reply for request `cmd`.
Reply ErrorReply(const std::string& cmd, int errorCode, const std::string& message, std::int64_t now);

struct RulesConfig {
    std::string baseUrl;  // "https://127.0.0.1:PORT", the game and content server
    // The configuration file: {"events": [P_EventInfo...], "connect": {"MIN", "MAX", "notice",
    // "reward", or ToC_CONNECT fields}, "seasons": [league seasons, see Seasons.h], "mails": [mail records
    // for each new player, as AddTestMail takes them], "popups": [P_PopupInfo sent with each login; add_info
    // addresses starting "/content/" made absolute on this server], "attendance":
    // ["D<day>:<item code>:<amount>", ...] (the seven-day run's rewards),
    // "init_options": {...}, "rank_info": {"F"|"G"|"H": [P_RankInfo...]}, "tournament_info":
    // [...], "tournament_grade": n,
    // "last_stage": the last normal stage (when the content serves no stage data file),
    // "prices": {category: {item: [P_Price...]}}, "pkg_price_data": {key: P_PackageInfo...},
    // "ad_cool_seconds": the wait after an ad,
    // "server_url": the game server the address reply names (default this one)}. A bare array is
    // taken as the event list. Any period ("start~end" text) may be written "rolling Nd": the N-day
    // window (UTC days counted from 1970-01-01) that holds the server's time at each request, so a
    // sample event, league, box or package always runs with at most N days left, as a live game's.
    nlohmann::json config = nlohmann::json::object();
    // The decorations for sale and their locks, from the served stage data file.
    DecorationCatalogue decorations;
    // The last normal stage, which a player clears to join the champions league: the
    // configuration's "last_stage", else the served stage data file's; 0 when neither says.
    int lastStage = 0;
    // A clocked server's (--clock) seed of the new players' ids, so that a fresh server on the same
    // clock gives its players the same ids; 0: random ids. Tokens are random either way.
    std::uint64_t playerIdSeed = 0;
    // The server's time at start (Unix seconds; a clocked server's pinned start), from which the
    // configuration's seasons count their relative times; 0: the wall clock.
    std::int64_t startTime = 0;
    // The social platform's friend graph: the pairs (both ways) of the sample accounts' friend
    // lists. A login's friend list pairs the player only with accounts this graph calls friends.
    std::set<std::pair<std::string, std::string>> socialFriends;
    // Every stage of the map counts as open (devserver --open-stages).
    bool openStages = false;
    // The test store's public key (PEM), which checks store receipts; empty: payments are refused.
    std::string storePublicKey;
};

// What a test-control edit of a player did: the player's id, or why nothing was changed.
struct PlayerEdit {
    std::string userId;
    std::string error;
};

class GameRules {
public:
    GameRules(Storage& storage, RulesConfig config);

    // Handles one request that arrived on `path` ("/game", "/auth", ...) named `cmd` with the
    // packet JSON; `now` is the server time in UTC seconds. Never throws for bad input: it
    // answers ToC_ERROR.
    Reply Handle(const std::string& path, const std::string& cmd, const nlohmann::json& packet,
                 std::int64_t now);

    // The test control "/dev/player": {"user_id"?, "free_ruby"?, "ruby"?, "orange"?, "piggy_coin"?,
    // "life"? 0-5, "items"? {code: count}, "stages"? {stage number: stars}, "hold"? [decoration ids]
    // (the held set; what is no longer held comes off), "deco_tuto"? 0 or 1, "crown"? the lady-bug
    // crown level 0-3} sets those values of
    // that player, or of the player seen last without "user_id". Below 5 lives the refill period
    // starts at `now`. Stages with stars are cleared: the head stage becomes the one after the
    // highest of them. "scores"? {stage number: best score} sets best scores, "head_stage"? N the
    // head stage itself, "friends"? [user id] pairs the player with those players both ways;
    // "create"? true with a "user_id" no player has makes that player (and "nickname"?) first, one
    // no device can log in as. All or
    // nothing: a value of the wrong kind, or an unknown friend, changes nothing.
    PlayerEdit EditPlayer(const nlohmann::json& body, std::int64_t now = 0);

    void SetBaseUrl(std::string baseUrl) { config_.baseUrl = std::move(baseUrl); }

    // Puts sample accounts into the store (`devserver --accounts FILE`, SampleAccounts.h): each one
    // whose id has no player yet, with its stages, friend pairs, mails and a new player's
    // decorations, all in one transaction; a player already there (the server started again on the
    // same store) is kept as the client left it. The ids made, in file order. Throws StorageError.
    std::vector<std::string> AddSampleAccounts(const std::vector<SampleAccount>& accounts, std::int64_t now);

    // The test control "/dev/mail": adds one mail ({"user_id", "mail_type", "sub_type", "title",
    // "message", "sender_id", "rewards", "options", "end_time" | "expires_in"}) to the player
    // named, or to every player without "user_id". The number of mails added, or nothing with
    // the reason (an unknown player, a record that does not fit).
    std::optional<int> AddTestMail(const nlohmann::json& record, std::int64_t now, std::string& error);

    // The test control "/dev/event": {"code", "add_info": {key: text}} replaces the settings of
    // the configured event of that code, or adds the event. False, with the reason, for a body
    // that does not fit.
    bool SetEvent(const nlohmann::json& body, std::string& error);

    // The test control "/dev/season": adds or replaces a league season (as the configuration's
    // "seasons" list them; see Seasons.h), with "places"? {user id: place} seeding its final
    // places and "members"? {user id: league head stage} a champions season's members; without
    // "kind" it moves a stored season's times. False, with the reason, for a record that does not
    // fit.
    bool SetSeason(const nlohmann::json& body, std::int64_t now, std::string& error);

    // The price table in force (category to item code to price steps).
    const nlohmann::json& Prices() const { return prices_; }

private:
    Reply Dispatch(const std::string& cmd, const nlohmann::json& packet, std::int64_t now);

    // Writes each rolling period of the configuration for `now`.
    void RefreshRollingPeriods(std::int64_t now);

    Storage& storage_;
    RulesConfig config_;
    nlohmann::json prices_;
    // The configuration's rolling periods ("rolling Nd"), once written: where each is, its days and
    // the window written there (a test control that changes the configuration drops the entries
    // whose place no longer holds their window).
    struct RollingPeriod {
        nlohmann::json::json_pointer where;
        int days = 0;
        std::string written;
    };
    std::vector<RollingPeriod> rolling_;
};

}  // namespace devserver
