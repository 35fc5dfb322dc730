#pragma once

// The development server's store: players, sessions, stage results, mail, items, decorations,
// ad counters, settings and payments in one SQLite file. Every statement is prepared with bound
// parameters. Tokens are kept only as SHA-256 digests. Not thread-safe: the server serialises
// calls.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UserRow {
    std::string userId;
    std::string kind;  // "guest" or "facebook"
    std::string nickname;
    int lives = 5;
    std::int64_t lifeBase = 0;  // when the running refill period began; 0 with full lives
    int ruby = 0;               // paid rubies
    int freeRuby = 0;
    int orange = 0;
    int headStage = 101;
    int starBox = 0;       // stars collected toward the star box
    int starSum = 0;       // the best stars of the normal stages together (Storage::NormalStarSum)
    int starBoxPicks = 0;  // boxes claimed so far
    std::int64_t lastSeen = 0;
};

struct SessionRow {
    std::string userId;
    std::int64_t created = 0;
    std::string playSession;
    std::string playMode;
    int playStage = 0;
    int lastPseq = -1;
};

struct StageRow {
    std::string key;  // prefix character and stage number, e.g. "s101"
    int score = 0;
    int star = 0;
};

struct MailRow {
    std::int64_t id = 0;
    std::string toUser;
    std::string fromUser;
    std::string type;
    std::string title;
    std::string message;
    std::map<std::string, int> rewards;
    std::int64_t time = 0;
    std::string subType;
    // When the mail expires, server seconds; 0 for never.
    std::int64_t endTime = 0;
    std::map<std::string, std::string> options;
    // Put in by the server (a configuration mail or one of "/dev/mail"), not sent by a player.
    // Rows of stores from before this was kept read as a player's.
    bool fromServer = false;
};

// A player's seven-day attendance run: the day of the run reached (1 to 7, 0 before the first),
// the server day (UTC days since 1970) it began on and the last server day counted.
struct AttendanceRow {
    int day = 0;
    std::int64_t startDay = 0;
    std::int64_t lastDay = -1;
};

// A player's ad placement: watched count on the server day `countDay` (UTC days since 1970), the
// next time it may be watched and the key of the session it issued last (empty once ended).
struct AdRow {
    int count = 0;
    std::int64_t nextTime = 0;
    std::string sessionKey;
    std::int64_t countDay = 0;
};

// One store order granted: the store's order id, the player it was granted to, the product code and
// the payment id of the grant.
struct OrderRow {
    std::string orderId;
    std::string userId;
    std::string productCode;
    std::string paymentId;
    std::int64_t time = 0;
};

// A league season: "star" (sent as the event "TOURNAMENT") or "champions" ("LEAGUE"), its period in
// server seconds and the event's other settings.
struct SeasonRow {
    std::string id;
    std::string kind;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::map<std::string, std::string> settings;
};

// A player's stars in a star season and when the last of them was won.
struct SeasonStarRow {
    std::string userId;
    int star = 0;
    std::int64_t time = 0;
};

// A player's final place in a season and whether its reward was granted.
struct SeasonPlaceRow {
    int place = 0;
    bool rewarded = false;
};

// A player's place in a champions season: the group joined (groups are numbered from 1), the league
// head stage (1 on joining), when it was reached, and the layout of the next league play (a normal
// stage's ordinal number: stage 101 is 1).
struct ChampionsMemberRow {
    std::string userId;
    int group = 0;
    int headStage = 1;
    std::int64_t time = 0;
    int layout = 1;
};

// Lower-case hex SHA-256 of `text`.
std::string Sha256Hex(const std::string& text);

class Storage {
public:
    // Opens (creating when absent) the database file and its tables. Throws StorageError.
    explicit Storage(const std::filesystem::path& file);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // All-or-nothing groups of writes.
    void Begin();
    void Commit();
    void Rollback();

    // Players. The access token is kept as a digest.
    void CreateUser(const UserRow& user, const std::string& accessToken);
    std::optional<UserRow> FindUser(const std::string& userId);
    bool CheckAccessToken(const std::string& userId, const std::string& accessToken);
    void SaveUser(const UserRow& user);
    // Every player, best head stage first (at most `limit`).
    std::vector<UserRow> TopUsers(int limit);
    // The player whose last request came last; none without players.
    std::optional<UserRow> LastSeenUser();
    // Renames a player everywhere (guest to Facebook account move) and drops its sessions.
    void RenameUser(const std::string& from, const std::string& to, const std::string& kind);

    // Sessions, keyed by the digest of their token.
    // Starts a session of `device` (the login's device text); the device's earlier session of the
    // player ends, and a player never has more than kMaxSessionsPerPlayer.
    static constexpr int kMaxSessionsPerPlayer = 8;
    void CreateSession(const std::string& token, const std::string& userId, std::int64_t now,
                       const std::string& device = {});
    std::optional<SessionRow> FindSession(const std::string& token);
    void SaveSession(const std::string& token, const SessionRow& session);

    // Friend pairs, kept both ways; a pair of a player with itself is not kept.
    void AddFriendPair(const std::string& userId, const std::string& friendId);
    // The player's friends' user ids, in id order.
    std::vector<std::string> Friends(const std::string& userId);

    // Best results per stage key.
    std::vector<StageRow> Stages(const std::string& userId);
    std::optional<StageRow> FindStage(const std::string& userId, const std::string& key);
    void SaveStage(const std::string& userId, const StageRow& stage);
    // The player's star total: the best stars of the normal stages ("s" keys of stage numbers up
    // to 99999), without event ("e") and league ("l") results.
    int NormalStarSum(const std::string& userId);

    // Mail. Accepted mail leaves the mailbox.
    std::int64_t AddMail(const MailRow& mail);
    std::vector<MailRow> Mailbox(const std::string& userId);
    std::optional<MailRow> FindMail(std::int64_t id);
    void RemoveMail(std::int64_t id);
    // Removes the player's mails whose end time is set and not after `now`.
    void DropExpiredMails(const std::string& userId, std::int64_t now);
    // Every player's id.
    std::vector<std::string> UserIds();
    // Time of the last mail of `type` from `from` to `to`, or 0.
    std::int64_t LastMailTime(const std::string& from, const std::string& to, const std::string& type);

    // Item counts.
    std::map<std::string, int> Items(const std::string& userId);
    void SetItem(const std::string& userId, const std::string& code, int count);

    // Decorations held, and the one worn on each layer of each plate group.
    std::vector<std::string> Decorations(const std::string& userId);
    void AddDecoration(const std::string& userId, const std::string& decoId);
    // Replaces the held set; worn decorations that are no longer held come off.
    void SetDecorations(const std::string& userId, const std::vector<std::string>& decoIds);
    // Group to layer to the decoration worn there.
    std::map<int, std::map<int, std::string>> Equipped(const std::string& userId);
    void Equip(const std::string& userId, int group, int layer, const std::string& decoId);
    // The player's attempt at an event run (named by the server): the distinct event stages
    // cleared in it, in order, and whether the run's reward was granted.
    struct EventRun {
        std::vector<int> clears;
        bool rewarded = false;
    };
    EventRun FindEventRun(const std::string& userId, const std::string& run);
    void SaveEventRun(const std::string& userId, const std::string& run, const EventRun& state);
    // The player's lady-bug crown level, 0 to 3 (0 without a row).
    int CrownLevel(const std::string& userId);
    void SetCrownLevel(const std::string& userId, int level);
    // Whether the player has been through the decoration tutorial (false without a row).
    bool DecoTutorialDone(const std::string& userId);
    void SetDecoTutorialDone(const std::string& userId, bool done);

    // Ad counters per placement.
    // The rubies in the player's piggy bank (0 without a row).
    int PiggyCoin(const std::string& userId);
    void SetPiggyCoin(const std::string& userId, int coin);

    std::map<std::string, AdRow> Ads(const std::string& userId);
    void SaveAd(const std::string& userId, const std::string& adType, const AdRow& ad);

    // The end of the player's unlimited-lives period in server seconds (0: none was granted).
    std::int64_t LifeFreeUntil(const std::string& userId);
    void SetLifeFreeUntil(const std::string& userId, std::int64_t until);

    // The attendance run (a fresh row when none is stored).
    AttendanceRow Attendance(const std::string& userId);
    void SaveAttendance(const std::string& userId, const AttendanceRow& row);

    // User settings.
    std::map<std::string, std::string> Settings(const std::string& userId);
    void SetSetting(const std::string& userId, const std::string& key, const std::string& value);

    // Store orders granted, by the store's order id.
    std::optional<OrderRow> FindOrder(const std::string& orderId);
    void AddOrder(const OrderRow& order);
    // The product codes the player was granted through the store.
    std::vector<std::string> OrderedProducts(const std::string& userId);

    // League seasons, by id (a saved id replaces the season).
    void SaveSeason(const SeasonRow& season);
    // The seasons of a kind, earliest start first.
    std::vector<SeasonRow> Seasons(const std::string& kind);
    // Adds stars to the player's count in a season.
    void AddSeasonStars(const std::string& seasonId, const std::string& userId, int stars, std::int64_t time);
    // The players with stars in a season: most first, equal counts by who reached them first.
    std::vector<SeasonStarRow> SeasonStars(const std::string& seasonId);
    std::optional<SeasonPlaceRow> FindSeasonPlace(const std::string& seasonId, const std::string& userId);
    void SaveSeasonPlace(const std::string& seasonId, const std::string& userId, const SeasonPlaceRow& place);
    // How many seasons of a kind the player finished first in.
    int SeasonsWon(const std::string& userId, const std::string& kind);
    // Marks the season as announced to the player; true the first time.
    bool MarkSeasonSeen(const std::string& seasonId, const std::string& userId);
    // Writes a final place unless the player has one in that season.
    void AddSeasonPlaceIfMissing(const std::string& seasonId, const std::string& userId, int place);

    // Champions season groups (a saved member replaces the player's row).
    void SaveChampionsMember(const std::string& seasonId, const ChampionsMemberRow& member);
    std::optional<ChampionsMemberRow> FindChampionsMember(const std::string& seasonId,
                                                          const std::string& userId);
    // The members of one group (every group for 0), by group, then in ranking order: league head
    // stage, highest first, equal ones by who reached it first.
    std::vector<ChampionsMemberRow> ChampionsMembers(const std::string& seasonId, int group);
    // Group number to its member count.
    std::map<int, int> ChampionsGroupSizes(const std::string& seasonId);
    // The players with a star on the stage (key as "s415") who are not in the season, oldest account
    // first.
    std::vector<std::string> ClearedOutsideSeason(const std::string& seasonId, const std::string& stageKey);
    // Whether a member of the season has no final place yet.
    bool HasUnplacedChampions(const std::string& seasonId);
    // Marks an orange milestone as granted to the player; true the first time.
    bool MarkChampionsMilestone(const std::string& seasonId, const std::string& userId, int stage);

private:
    class Statement;
    void Exec(const char* sql);
    // Adds a column to a table made by an older server, unless it is there.
    void AddColumnIfMissing(const char* table, const char* column, const char* definition);

    sqlite3* db_ = nullptr;
};

}  // namespace devserver
