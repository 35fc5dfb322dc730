/*
 * Keeps the game server's lasting state in one SQLite database and turns its rows into the row
 * structs the rule code works with. The constructor opens the file, creates or extends the tables
 * and works out the star totals, so the other methods can count on the full schema. A method
 * prepares a Statement on the shared connection, binds its values, steps it and lets it go before
 * returning; a failing database call surfaces as a StorageError. Lookups report a missing row as
 * an empty optional, a zero, false or a default row. No method opens a transaction for itself: a
 * caller that needs several writes to stand or fall together puts them between Begin and Commit,
 * with Rollback for the failure path.
 */
#include "devserver/Storage.h"

#include "engine/codec/Sha256.h"

#include <sqlite3.h>

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

namespace devserver {

// Access tokens and session tokens are stored and looked up only as this digest, so the same
// function has to serve the writing and the reading side. Changing its result would make the
// stored digests match no token any more, and existing players and sessions would no longer be
// found.
std::string Sha256Hex(const std::string& text) {
    return engine::codec::Sha256Hex(text);
}

// One prepared statement; parameters are bound by position (from 1), columns read from 0.
class Storage::Statement {
public:
    // A failed prepare throws out of the constructor, so the destructor does not run; nothing is
    // left behind, because SQLite leaves the statement pointer null on an error. The length of -1
    // makes SQLite read the SQL up to its terminating zero.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
    }
    // Finalizing also ends a query that was not read to its last row, as in the lookups that step
    // once and return. Finalizing a null pointer does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    // The object owns its statement handle; a copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returning the object lets calls be chained, even on a temporary Statement that lives until
    // the end of its full expression. Binding has to come before the first Step, as SQLite refuses
    // to bind on a statement that is running.
    Statement& Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy. It is needed where the text dies before
        // the statement runs, as with the digest that CreateUser binds in one line and runs two
        // lines later. An empty string is bound as empty text and not as NULL, so it satisfies the
        // NOT NULL columns.
        Check(
            sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }

    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Busy, constraint and disk errors all end here. Fail does not return, which is why no
        // value follows it.
        Fail("step");
    }
    // Steps until SQLite reports the end, since a statement has its full effect only when run to
    // completion; rows it might return are dropped.
    void Run() {
        while (Step()) {
        }
    }

    // The text has to be fetched before its byte count is asked for, because fetching may convert
    // the value and change its length. Taking the count from SQLite keeps zero bytes inside the
    // text. A NULL column reads as an empty string.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::int64_t Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    // SQLite hands back the low 32 bits of a larger value without an error, so times and mail ids
    // are read with Int64 instead.
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }

private:
    void Check(int rc) const {
        // Reached as well when an index has no matching parameter in the SQL, so a miscounted Bind
        // throws at once and does not leave a NULL behind.
        if (rc != SQLITE_OK) Fail("bind");
    }
    [[noreturn]] void Fail(const char* what) const {
        // The message belongs to the connection and is replaced by later calls on it, so it is
        // copied into the exception right here.
        throw StorageError(std::string("database ") + what + " failed: " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// The stage rows that count toward a player's star total: the normal stages ("s" and a stage
// number up to 99999). Event ("e") and league ("l") results do not count.
constexpr const char* kNormalStageRows =
    "substr(stage_key, 1, 1) = 's' AND CAST(substr(stage_key, 2) AS INTEGER) BETWEEN 1 AND 99999";

// The order is a contract with ReadUser, which reads by position, and from nickname on with
// BindUserState. A new column has to be added at the same place in each of them and in the SQL of
// CreateUser and SaveUser.
constexpr const char* kUserColumns =
    "user_id, kind, nickname, lives, life_base, ruby, free_ruby, orange, head_stage, star_box, "
    "star_sum, star_box_picks, last_seen";

// Expects a statement that stands on a row and selected kUserColumns from column 0 on. The token
// digest is not among those columns, so it does not reach a UserRow.
UserRow ReadUser(const auto& stmt) {
    UserRow user;
    user.userId = stmt.Text(0);
    user.kind = stmt.Text(1);
    user.nickname = stmt.Text(2);
    user.lives = stmt.Int(3);
    user.lifeBase = stmt.Int64(4);
    user.ruby = stmt.Int(5);
    user.freeRuby = stmt.Int(6);
    user.orange = stmt.Int(7);
    user.headStage = stmt.Int(8);
    user.starBox = stmt.Int(9);
    user.starSum = stmt.Int(10);
    user.starBoxPicks = stmt.Int(11);
    user.lastSeen = stmt.Int64(12);
    return user;
}

// Binds the columns of a user that change over its life (nickname to last_seen, in the order of
// kUserColumns) to the parameters from `first` on.
void BindUserState(auto& stmt, int first, const UserRow& user) {
    // Fills eleven parameters in a row. CreateUser passes 4 and fills ?4 to ?14 after id, kind and
    // digest; SaveUser passes 2 and fills ?2 to ?12 after the id. A shifted start would put values
    // into the wrong columns without an error wherever the types happen to fit.
    stmt.Bind(first, user.nickname)
        .Bind(first + 1, user.lives)
        .Bind(first + 2, user.lifeBase)
        .Bind(first + 3, user.ruby)
        .Bind(first + 4, user.freeRuby)
        .Bind(first + 5, user.orange)
        .Bind(first + 6, user.headStage)
        .Bind(first + 7, user.starBox)
        .Bind(first + 8, user.starSum)
        .Bind(first + 9, user.starBoxPicks)
        .Bind(first + 10, user.lastSeen);
}

}  // namespace

Storage::Storage(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and the reason can be read only
        // from it; the handle is null when there was no memory for one. The text is copied before
        // the close below invalidates it.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A constructor that throws gets no destructor call, so the half-opened handle is closed
        // here. Closing a null handle is harmless.
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open database " + file.string() + ": " + reason);
    }
    Exec("PRAGMA journal_mode=WAL");
    // A commit is written to the log without waiting for the disk to flush it: a stopped or killed
    // server loses nothing and the database stays whole; only a machine that loses power may lose
    // the last commits. Waiting for each flush made every request as slow as the busiest disk
    // (seconds on a machine that builds beside the server), late past the game's time-outs.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    // IF NOT EXISTS leaves a table that is already there as it is, whatever its columns. A column
    // added to one of these definitions therefore does not reach an existing database; it needs an
    // AddColumnIfMissing call further down, after its table has been created.
    Exec(
        "CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, kind TEXT NOT NULL, "
        "token_digest TEXT NOT NULL, nickname TEXT NOT NULL, lives INTEGER NOT NULL, "
        "life_base INTEGER NOT NULL, ruby INTEGER NOT NULL, free_ruby INTEGER NOT NULL, "
        "orange INTEGER NOT NULL, head_stage INTEGER NOT NULL, star_box INTEGER NOT NULL, "
        "star_sum INTEGER NOT NULL, star_box_picks INTEGER NOT NULL, last_seen INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS sessions (token_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
        "created INTEGER NOT NULL, play_session TEXT NOT NULL DEFAULT '', play_mode TEXT NOT NULL "
        "DEFAULT '', play_stage INTEGER NOT NULL DEFAULT 0, last_pseq INTEGER NOT NULL DEFAULT -1);"
        "CREATE TABLE IF NOT EXISTS stages (user_id TEXT NOT NULL, stage_key TEXT NOT NULL, "
        "score INTEGER NOT NULL, star INTEGER NOT NULL, PRIMARY KEY (user_id, stage_key));"
        "CREATE TABLE IF NOT EXISTS mails (mail_id INTEGER PRIMARY KEY AUTOINCREMENT, to_user TEXT "
        "NOT NULL, from_user TEXT NOT NULL, type TEXT NOT NULL, title TEXT NOT NULL, message TEXT "
        "NOT NULL, rewards TEXT NOT NULL, time INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS mail_log (from_user TEXT NOT NULL, to_user TEXT NOT NULL, "
        "type TEXT NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (from_user, to_user, type));"
        "CREATE TABLE IF NOT EXISTS items (user_id TEXT NOT NULL, code TEXT NOT NULL, count INTEGER "
        "NOT NULL, PRIMARY KEY (user_id, code));"
        "CREATE TABLE IF NOT EXISTS decorations (user_id TEXT NOT NULL, deco_id TEXT NOT NULL, "
        "PRIMARY KEY (user_id, deco_id));"
        "CREATE TABLE IF NOT EXISTS deco_equip (user_id TEXT NOT NULL, group_id INTEGER NOT NULL, "
        "layer INTEGER NOT NULL, deco_id TEXT NOT NULL, PRIMARY KEY (user_id, group_id, layer));"
        "CREATE TABLE IF NOT EXISTS deco_tutorial (user_id TEXT PRIMARY KEY, done INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS crowns (user_id TEXT PRIMARY KEY, level INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS event_runs (user_id TEXT NOT NULL, run TEXT NOT NULL, clears TEXT NOT "
        "NULL, rewarded INTEGER NOT NULL, PRIMARY KEY (user_id, run));"
        "CREATE TABLE IF NOT EXISTS ads (user_id TEXT NOT NULL, ad_type TEXT NOT NULL, count INTEGER "
        "NOT NULL, next_time INTEGER NOT NULL, session_key TEXT NOT NULL, PRIMARY KEY (user_id, "
        "ad_type));"
        "CREATE TABLE IF NOT EXISTS piggy (user_id TEXT PRIMARY KEY, coin INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS settings (user_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT "
        "NOT NULL, PRIMARY KEY (user_id, key));"
        "CREATE TABLE IF NOT EXISTS store_orders (order_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
        "product_code TEXT NOT NULL, payment_id TEXT NOT NULL, time INTEGER NOT NULL);");
    Exec("CREATE TABLE IF NOT EXISTS life_free (user_id TEXT PRIMARY KEY, until INTEGER NOT NULL);");
    Exec(
        "CREATE TABLE IF NOT EXISTS attendance (user_id TEXT PRIMARY KEY, day INTEGER NOT NULL, "
        "start_day INTEGER NOT NULL, last_day INTEGER NOT NULL);");
    Exec(
        "CREATE TABLE IF NOT EXISTS friends (user_id TEXT NOT NULL, friend_id TEXT NOT NULL, "
        "PRIMARY KEY (user_id, friend_id));");
    Exec(
        "CREATE TABLE IF NOT EXISTS seasons (season_id TEXT PRIMARY KEY, kind TEXT NOT NULL, start INTEGER "
        "NOT NULL, end_time INTEGER NOT NULL, settings TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS season_stars (season_id TEXT NOT NULL, user_id TEXT NOT NULL, star "
        "INTEGER NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (season_id, user_id));"
        "CREATE TABLE IF NOT EXISTS season_places (season_id TEXT NOT NULL, user_id TEXT NOT NULL, place "
        "INTEGER NOT NULL, rewarded INTEGER NOT NULL, PRIMARY KEY (season_id, user_id));"
        "CREATE TABLE IF NOT EXISTS season_seen (season_id TEXT NOT NULL, user_id TEXT NOT NULL, "
        "PRIMARY KEY (season_id, user_id));");
    Exec(
        "CREATE TABLE IF NOT EXISTS champions_members (season_id TEXT NOT NULL, user_id TEXT NOT NULL, "
        "group_no INTEGER NOT NULL, head_stage INTEGER NOT NULL, time INTEGER NOT NULL, layout INTEGER NOT "
        "NULL, PRIMARY KEY (season_id, user_id));"
        "CREATE TABLE IF NOT EXISTS champions_milestones (season_id TEXT NOT NULL, user_id TEXT NOT NULL, "
        "stage INTEGER NOT NULL, PRIMARY KEY (season_id, user_id, stage));");
    // The defaults decide what rows written before the column existed mean. An old mail gets
    // end_time 0, which DropExpiredMails treats as no end, and options of '{}', which ReadMail
    // turns into an empty map. SQLite also demands a default other than NULL when a NOT NULL
    // column is added.
    AddColumnIfMissing("mails", "sub_type", "TEXT NOT NULL DEFAULT ''");
    AddColumnIfMissing("mails", "end_time", "INTEGER NOT NULL DEFAULT 0");
    AddColumnIfMissing("mails", "options", "TEXT NOT NULL DEFAULT '{}'");
    AddColumnIfMissing("mails", "from_server", "INTEGER NOT NULL DEFAULT 0");
    AddColumnIfMissing("ads", "count_day", "INTEGER NOT NULL DEFAULT 0");
    AddColumnIfMissing("sessions", "device", "TEXT NOT NULL DEFAULT ''");
    // A store of an earlier version may hold totals that counted event and league stars, or missed
    // stages set by the test control: every total is worked out again from the stored stages.
    Exec((std::string("UPDATE users SET star_sum = (SELECT COALESCE(SUM(star), 0) FROM stages WHERE "
                      "stages.user_id = users.user_id AND ") +
          kNormalStageRows + ")")
             .c_str());
}

// Table and column names cannot be bound as parameters, so they are pasted into the SQL text. Pass
// only literals from the code, as the constructor does, and no text from outside.
void Storage::AddColumnIfMissing(const char* table, const char* column, const char* definition) {
    {
        Statement stmt(db_, (std::string("PRAGMA table_info(") + table + ")").c_str());
        while (stmt.Step())
            if (stmt.Text(1) == column) return;
    }
    Exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + definition).c_str());
}

Storage::~Storage() {
    // SQLite refuses to close a connection that still has unfinalized statements. The statements
    // here are locals of the methods, so none is left by the time the object is destroyed.
    sqlite3_close(db_);
}

// Runs SQL that has no parameters and no result to read; one string may hold several statements
// separated by semicolons, as the table definitions do. If one fails, those before it keep their
// effect unless a transaction is open.
void Storage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is allocated by SQLite, so it is copied first and then given back with
        // sqlite3_free before the throw.
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("database statement failed: " + reason);
    }
}

void Storage::Begin() {
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // where a transaction that has already read could still be turned away because of another
    // writer. Transactions do not nest: a second Begin before Commit or Rollback throws.
    Exec("BEGIN IMMEDIATE");
}
void Storage::Commit() {
    Exec("COMMIT");
}
void Storage::Rollback() {
    // SQLite ends a transaction by itself after some errors, such as a full disk, and a ROLLBACK
    // would then fail. Autocommit is off only while a transaction is open, so the check lets an
    // error handler call this in either state without raising a second error.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

// A plain INSERT: an id that is already taken breaks the primary key and throws, so an existing
// player is not overwritten.
void Storage::CreateUser(const UserRow& user, const std::string& accessToken) {
    Statement stmt(db_,
                   "INSERT INTO users (user_id, kind, token_digest, nickname, lives, life_base, ruby, "
                   "free_ruby, orange, head_stage, star_box, star_sum, star_box_picks, last_seen) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    stmt.Bind(1, user.userId).Bind(2, user.kind).Bind(3, Sha256Hex(accessToken));
    BindUserState(stmt, 4, user);
    stmt.Run();
}

std::optional<UserRow> Storage::FindUser(const std::string& userId) {
    Statement stmt(db_, (std::string("SELECT ") + kUserColumns + " FROM users WHERE user_id = ?1").c_str());
    stmt.Bind(1, userId);
    if (!stmt.Step()) return std::nullopt;
    return ReadUser(stmt);
}

// Compares digests inside the query. An unknown user and a wrong token give the same answer,
// false.
bool Storage::CheckAccessToken(const std::string& userId, const std::string& accessToken) {
    Statement stmt(db_, "SELECT 1 FROM users WHERE user_id = ?1 AND token_digest = ?2");
    stmt.Bind(1, userId).Bind(2, Sha256Hex(accessToken));
    return stmt.Step();
}

// Writes the changing columns only; kind and the token digest stay as they are. It overwrites with
// the values in the row, so a UserRow read earlier undoes changes saved in between. For an id that
// does not exist it updates nothing and reports no error.
void Storage::SaveUser(const UserRow& user) {
    Statement stmt(db_,
                   "UPDATE users SET nickname = ?2, lives = ?3, life_base = ?4, ruby = ?5, free_ruby = ?6, "
                   "orange = ?7, head_stage = ?8, star_box = ?9, star_sum = ?10, star_box_picks = ?11, "
                   "last_seen = ?12 WHERE user_id = ?1");
    stmt.Bind(1, user.userId);
    BindUserState(stmt, 2, user);
    stmt.Run();
}

// Ranks by the furthest stage, then by stars, with the id as the last key so that equal players
// keep one fixed order between calls. SQLite takes a negative limit as no limit.
std::vector<UserRow> Storage::TopUsers(int limit) {
    Statement stmt(db_, (std::string("SELECT ") + kUserColumns +
                         " FROM users ORDER BY head_stage DESC, star_sum DESC, user_id LIMIT ?1")
                            .c_str());
    stmt.Bind(1, limit);
    std::vector<UserRow> users;
    while (stmt.Step())
        users.push_back(ReadUser(stmt));
    return users;
}

int Storage::PiggyCoin(const std::string& userId) {
    Statement stmt(db_, "SELECT coin FROM piggy WHERE user_id = ?1");
    stmt.Bind(1, userId);
    return stmt.Step() ? stmt.Int(0) : 0;
}

// Sets the amount and does not add to it: OnFinishGame reads the old coin, adds to it, caps it and
// hands in the result. Parameter ?2 occurs twice in the SQL but is bound once.
void Storage::SetPiggyCoin(const std::string& userId, int coin) {
    Statement(
        db_, "INSERT INTO piggy (user_id, coin) VALUES (?1, ?2) ON CONFLICT(user_id) DO UPDATE SET coin = ?2")
        .Bind(1, userId)
        .Bind(2, coin)
        .Run();
}

std::optional<UserRow> Storage::LastSeenUser() {
    // Among players last seen in the same second or tick the higher rowid wins, which is normally
    // the player added later. With an empty table there is no row and the result is empty.
    Statement stmt(db_, (std::string("SELECT ") + kUserColumns +
                         " FROM users ORDER BY last_seen DESC, rowid DESC LIMIT 1")
                            .c_str());
    if (!stmt.Step()) return std::nullopt;
    return ReadUser(stmt);
}

// The access token digest stays on the row, so the player's token goes on working under the new
// id. The method runs many statements, so a failure in the middle leaves the id changed in some
// tables and not in others unless the caller has opened a transaction.
void Storage::RenameUser(const std::string& from, const std::string& to, const std::string& kind) {
    // Comes first: if the new id already belongs to a user, the primary key refuses it and the
    // throw happens before the other tables are touched.
    Statement(db_, "UPDATE users SET user_id = ?2, kind = ?3 WHERE user_id = ?1")
        .Bind(1, from)
        .Bind(2, to)
        .Bind(3, kind)
        .Run();
    // The schema declares no foreign keys, so nothing follows the renamed id by itself. The plain
    // updates throw if the new id already has a row with the same key. Those with OR IGNORE skip
    // such a row: it stays under the old id, and the new id keeps its own.
    static constexpr const char* kMoves[] = {
        "UPDATE stages SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE mails SET to_user = ?2 WHERE to_user = ?1",
        "UPDATE mails SET from_user = ?2 WHERE from_user = ?1",
        "UPDATE mail_log SET from_user = ?2 WHERE from_user = ?1",
        "UPDATE mail_log SET to_user = ?2 WHERE to_user = ?1",
        "UPDATE items SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE decorations SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE deco_equip SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE deco_tutorial SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE event_runs SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE crowns SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE ads SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE settings SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE store_orders SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE attendance SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE friends SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE friends SET friend_id = ?2 WHERE friend_id = ?1",
        "UPDATE OR IGNORE season_stars SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE season_places SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE season_seen SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE champions_members SET user_id = ?2 WHERE user_id = ?1",
        "UPDATE OR IGNORE champions_milestones SET user_id = ?2 WHERE user_id = ?1",
    };
    for (const char* sql : kMoves)
        Statement(db_, sql).Bind(1, from).Bind(2, to).Run();
    // The sessions are still stored under the old id and are ended, not moved; the player has to
    // log in again to get one under the new id.
    Statement(db_, "DELETE FROM sessions WHERE user_id = ?1").Bind(1, from).Run();
}

// The order of the three statements matters. The new session is inserted before the surplus is
// removed, so it is counted within the limit. The play fields and last_pseq are left to their
// column defaults: no play, stage 0 and a sequence of -1.
void Storage::CreateSession(const std::string& token, const std::string& userId, std::int64_t now,
                            const std::string& device) {
    // One live session per device: a new login ends the device's earlier one; and a player keeps
    // at most kMaxSessionsPerPlayer, the newest.
    Statement(db_, "DELETE FROM sessions WHERE user_id = ?1 AND device = ?2")
        .Bind(1, userId)
        .Bind(2, device)
        .Run();
    Statement(db_, "INSERT INTO sessions (token_digest, user_id, created, device) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, userId)
        .Bind(3, now)
        .Bind(4, device)
        .Run();
    Statement(db_,
              "DELETE FROM sessions WHERE user_id = ?1 AND token_digest NOT IN (SELECT token_digest FROM "
              "sessions WHERE user_id = ?1 ORDER BY created DESC, rowid DESC LIMIT ?2)")
        .Bind(1, userId)
        .Bind(2, static_cast<std::int64_t>(kMaxSessionsPerPlayer))
        .Run();
}

// The token itself is not stored, so it is hashed again to find its row. An empty result covers
// both a token that never existed and a session that CreateSession or RenameUser has ended.
std::optional<SessionRow> Storage::FindSession(const std::string& token) {
    Statement stmt(db_,
                   "SELECT user_id, created, play_session, play_mode, play_stage, last_pseq FROM "
                   "sessions WHERE token_digest = ?1");
    stmt.Bind(1, Sha256Hex(token));
    if (!stmt.Step()) return std::nullopt;
    SessionRow session;
    session.userId = stmt.Text(0);
    session.created = stmt.Int64(1);
    session.playSession = stmt.Text(2);
    session.playMode = stmt.Text(3);
    session.playStage = stmt.Int(4);
    session.lastPseq = stmt.Int(5);
    return session;
}

// Updates an existing session and does not bring back one that has been deleted: without a
// matching row nothing is written and no error is raised. User id and device are not changed here.
void Storage::SaveSession(const std::string& token, const SessionRow& session) {
    Statement(db_,
              "UPDATE sessions SET created = ?2, play_session = ?3, play_mode = ?4, play_stage = ?5, "
              "last_pseq = ?6 WHERE token_digest = ?1")
        .Bind(1, Sha256Hex(token))
        .Bind(2, session.created)
        .Bind(3, session.playSession)
        .Bind(4, session.playMode)
        .Bind(5, session.playStage)
        .Bind(6, session.lastPseq)
        .Run();
}

std::vector<StageRow> Storage::Stages(const std::string& userId) {
    // The keys sort as text and not by number, so "s1000" comes before "s101", and keys beginning
    // with "e" or "l" come before those with "s".
    Statement stmt(db_, "SELECT stage_key, score, star FROM stages WHERE user_id = ?1 ORDER BY stage_key");
    stmt.Bind(1, userId);
    std::vector<StageRow> stages;
    while (stmt.Step())
        stages.push_back({stmt.Text(0), stmt.Int(1), stmt.Int(2)});
    return stages;
}

std::optional<StageRow> Storage::FindStage(const std::string& userId, const std::string& key) {
    Statement stmt(db_, "SELECT stage_key, score, star FROM stages WHERE user_id = ?1 AND stage_key = ?2");
    stmt.Bind(1, userId).Bind(2, key);
    if (!stmt.Step()) return std::nullopt;
    return StageRow{stmt.Text(0), stmt.Int(1), stmt.Int(2)};
}

// Replaces score and star with the given values, even when they are lower. Keeping a player's best
// is up to the caller: OnFinishGame loads the row, takes the maximum of each field and saves that.
void Storage::SaveStage(const std::string& userId, const StageRow& stage) {
    Statement(db_,
              "INSERT INTO stages (user_id, stage_key, score, star) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (user_id, stage_key) DO UPDATE SET score = excluded.score, star = excluded.star")
        .Bind(1, userId)
        .Bind(2, stage.key)
        .Bind(3, stage.score)
        .Bind(4, stage.star)
        .Run();
}

int Storage::NormalStarSum(const std::string& userId) {
    // The sum over no rows is NULL, hence the COALESCE to 0. With s101 at 3 stars, s102 at 2 and a
    // league row l101 at 3, the result is 5. The stars of a finished play are included only after
    // SaveStage, so OnFinishGame saves first and then asks for the total.
    Statement stmt(db_, (std::string("SELECT COALESCE(SUM(star), 0) FROM stages WHERE user_id = ?1 AND ") +
                         kNormalStageRows)
                            .c_str());
    stmt.Bind(1, userId);
    return stmt.Step() ? stmt.Int(0) : 0;
}

std::int64_t Storage::AddMail(const MailRow& mail) {
    // Rewards and options are maps kept as JSON text in one column each, which ReadMail takes
    // apart again. The dump throws on text that is not valid UTF-8, and it does so before the row
    // is written.
    Statement(db_,
              "INSERT INTO mails (to_user, from_user, type, title, message, rewards, time, sub_type, "
              "end_time, options, from_server) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
        .Bind(1, mail.toUser)
        .Bind(2, mail.fromUser)
        .Bind(3, mail.type)
        .Bind(4, mail.title)
        .Bind(5, mail.message)
        .Bind(6, nlohmann::json(mail.rewards).dump())
        .Bind(7, mail.time)
        .Bind(8, mail.subType)
        .Bind(9, mail.endTime)
        .Bind(10, nlohmann::json(mail.options).dump())
        .Bind(11, mail.fromServer ? 1 : 0)
        .Run();
    // Keeps one row for a sender, a receiver and a mail type, with the time of the latest such
    // mail. It is separate from the mail itself, so LastMailTime still answers after the mail has
    // been taken or has expired.
    Statement(db_,
              "INSERT INTO mail_log (from_user, to_user, type, time) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (from_user, to_user, type) DO UPDATE SET time = excluded.time")
        .Bind(1, mail.fromUser)
        .Bind(2, mail.toUser)
        .Bind(3, mail.type)
        .Bind(4, mail.time)
        .Run();
    return sqlite3_last_insert_rowid(db_);
}

namespace {

// ReadMail reads these by position, so the order here and the column numbers there have to change
// together.
constexpr const char* kMailColumns =
    "mail_id, to_user, from_user, type, title, message, rewards, time, sub_type, end_time, options, "
    "from_server";

MailRow ReadMail(const auto& stmt) {
    MailRow mail;
    mail.id = stmt.Int64(0);
    mail.toUser = stmt.Text(1);
    mail.fromUser = stmt.Text(2);
    mail.type = stmt.Text(3);
    mail.title = stmt.Text(4);
    mail.message = stmt.Text(5);
    // With exceptions switched off, broken text gives a discarded value that is not an object.
    // Such a mail is still delivered, just without rewards, and does not make the whole mailbox
    // fail.
    const auto rewards = nlohmann::json::parse(stmt.Text(6), nullptr, false);
    if (rewards.is_object()) {
        for (const auto& [code, amount] : rewards.items()) {
            // Entries whose amount is not a whole number are dropped one by one: a text of
            // {"a":5,"b":"x"} gives a reward of 5 for a and nothing for b.
            if (amount.is_number_integer()) mail.rewards[code] = amount.template get<int>();
        }
    }
    mail.time = stmt.Int64(7);
    mail.subType = stmt.Text(8);
    mail.endTime = stmt.Int64(9);
    const auto options = nlohmann::json::parse(stmt.Text(10), nullptr, false);
    if (options.is_object()) {
        for (const auto& [key, value] : options.items()) {
            // Options are string to string; values of other JSON types are left out. The word
            // template is needed because the type of value depends on the type of stmt.
            if (value.is_string()) mail.options[key] = value.template get<std::string>();
        }
    }
    mail.fromServer = stmt.Int(11) != 0;
    return mail;
}

}  // namespace

// Returns the mails oldest first, since AUTOINCREMENT ids only grow and are not reused after a
// removal. Expired mails are not filtered out, so DropExpiredMails has to run first where they
// should not appear.
std::vector<MailRow> Storage::Mailbox(const std::string& userId) {
    Statement stmt(
        db_,
        (std::string("SELECT ") + kMailColumns + " FROM mails WHERE to_user = ?1 ORDER BY mail_id").c_str());
    stmt.Bind(1, userId);
    std::vector<MailRow> mails;
    while (stmt.Step())
        mails.push_back(ReadMail(stmt));
    return mails;
}

std::optional<MailRow> Storage::FindMail(std::int64_t id) {
    Statement stmt(db_, (std::string("SELECT ") + kMailColumns + " FROM mails WHERE mail_id = ?1").c_str());
    stmt.Bind(1, id);
    if (!stmt.Step()) return std::nullopt;
    return ReadMail(stmt);
}

void Storage::RemoveMail(std::int64_t id) {
    Statement(db_, "DELETE FROM mails WHERE mail_id = ?1").Bind(1, id).Run();
}

void Storage::DropExpiredMails(const std::string& userId, std::int64_t now) {
    // An end_time of 0 means the mail does not expire. Otherwise the end itself is already too
    // late: a mail with end_time 1000 is kept at 999 and deleted at 1000.
    Statement(db_, "DELETE FROM mails WHERE to_user = ?1 AND end_time != 0 AND end_time <= ?2")
        .Bind(1, userId)
        .Bind(2, now)
        .Run();
}

std::vector<std::string> Storage::UserIds() {
    Statement stmt(db_, "SELECT user_id FROM users ORDER BY user_id");
    std::vector<std::string> ids;
    while (stmt.Step())
        ids.push_back(stmt.Text(0));
    return ids;
}

AttendanceRow Storage::Attendance(const std::string& userId) {
    Statement stmt(db_, "SELECT day, start_day, last_day FROM attendance WHERE user_id = ?1");
    stmt.Bind(1, userId);
    // A player without a row gets the struct's default values, and no row is created by asking.
    AttendanceRow row;
    if (stmt.Step()) {
        row.day = stmt.Int(0);
        row.startDay = stmt.Int64(1);
        row.lastDay = stmt.Int64(2);
    }
    return row;
}

void Storage::SaveAttendance(const std::string& userId, const AttendanceRow& row) {
    Statement(db_,
              "INSERT INTO attendance (user_id, day, start_day, last_day) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (user_id) DO UPDATE SET day = excluded.day, start_day = excluded.start_day, "
              "last_day = excluded.last_day")
        .Bind(1, userId)
        .Bind(2, row.day)
        .Bind(3, row.startDay)
        .Bind(4, row.lastDay)
        .Run();
}

std::int64_t Storage::LastMailTime(const std::string& from, const std::string& to, const std::string& type) {
    Statement stmt(db_, "SELECT time FROM mail_log WHERE from_user = ?1 AND to_user = ?2 AND type = ?3");
    stmt.Bind(1, from).Bind(2, to).Bind(3, type);
    // 0 stands for "no such mail was sent", so a caller that measures the time since the last mail
    // sees a very long wait.
    return stmt.Step() ? stmt.Int64(0) : 0;
}

// A friendship is two rows, one in each direction, so Friends can look up either player by user_id
// alone. Nobody becomes their own friend, and adding an existing pair again changes nothing.
void Storage::AddFriendPair(const std::string& userId, const std::string& friendId) {
    if (userId == friendId) return;
    for (const auto& [one, other] : {std::pair{userId, friendId}, std::pair{friendId, userId}})
        Statement(db_, "INSERT OR IGNORE INTO friends (user_id, friend_id) VALUES (?1, ?2)")
            .Bind(1, one)
            .Bind(2, other)
            .Run();
}

std::vector<std::string> Storage::Friends(const std::string& userId) {
    // OnStageScore relies on this id order: it sorts the scores with a stable sort, so friends
    // with equal scores stay in the order given here.
    Statement stmt(db_, "SELECT friend_id FROM friends WHERE user_id = ?1 ORDER BY friend_id");
    stmt.Bind(1, userId);
    std::vector<std::string> friends;
    while (stmt.Step())
        friends.push_back(stmt.Text(0));
    return friends;
}

// SetItem keeps a row when its count falls to 0, so a code being present in the map does not mean
// the item is held. Compare the count, as OnPlayGame and OnUseItem do.
std::map<std::string, int> Storage::Items(const std::string& userId) {
    Statement stmt(db_, "SELECT code, count FROM items WHERE user_id = ?1");
    stmt.Bind(1, userId);
    std::map<std::string, int> items;
    while (stmt.Step())
        items[stmt.Text(0)] = stmt.Int(1);
    return items;
}

// Stores the new total, not a difference. A player who holds 5 and uses 2 is saved with 3, worked
// out by the caller from an earlier Items call.
void Storage::SetItem(const std::string& userId, const std::string& code, int count) {
    Statement(db_,
              "INSERT INTO items (user_id, code, count) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id, code) DO UPDATE SET count = excluded.count")
        .Bind(1, userId)
        .Bind(2, code)
        .Bind(3, count)
        .Run();
}

std::vector<std::string> Storage::Decorations(const std::string& userId) {
    Statement stmt(db_, "SELECT deco_id FROM decorations WHERE user_id = ?1 ORDER BY deco_id");
    stmt.Bind(1, userId);
    std::vector<std::string> decos;
    while (stmt.Step())
        decos.push_back(stmt.Text(0));
    return decos;
}

void Storage::AddDecoration(const std::string& userId, const std::string& decoId) {
    Statement(db_, "INSERT OR IGNORE INTO decorations (user_id, deco_id) VALUES (?1, ?2)")
        .Bind(1, userId)
        .Bind(2, decoId)
        .Run();
}

// Makes the given list the player's whole collection. Duplicates in the list are harmless because
// AddDecoration ignores a row that exists, and an empty list takes everything away. The worn
// decorations are cleaned up last: before the inserts the table would be empty for this player,
// and even those still held would be taken off.
void Storage::SetDecorations(const std::string& userId, const std::vector<std::string>& decoIds) {
    Statement(db_, "DELETE FROM decorations WHERE user_id = ?1").Bind(1, userId).Run();
    for (const std::string& decoId : decoIds)
        AddDecoration(userId, decoId);
    // What is no longer held is no longer worn.
    Statement(db_,
              "DELETE FROM deco_equip WHERE user_id = ?1 AND deco_id NOT IN "
              "(SELECT deco_id FROM decorations WHERE user_id = ?1)")
        .Bind(1, userId)
        .Run();
}

// The outer key is the group and the inner key the layer. Groups and layers with nothing worn are
// absent from the maps.
std::map<int, std::map<int, std::string>> Storage::Equipped(const std::string& userId) {
    Statement stmt(db_, "SELECT group_id, layer, deco_id FROM deco_equip WHERE user_id = ?1");
    stmt.Bind(1, userId);
    std::map<int, std::map<int, std::string>> equipped;
    while (stmt.Step())
        equipped[stmt.Int(0)][stmt.Int(1)] = stmt.Text(2);
    return equipped;
}

// A group and layer hold one decoration, so equipping another replaces it. Whether the player
// holds the decoration is not checked here.
void Storage::Equip(const std::string& userId, int group, int layer, const std::string& decoId) {
    Statement(db_,
              "INSERT INTO deco_equip (user_id, group_id, layer, deco_id) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (user_id, group_id, layer) DO UPDATE SET deco_id = excluded.deco_id")
        .Bind(1, userId)
        .Bind(2, group)
        .Bind(3, layer)
        .Bind(4, decoId)
        .Run();
}

Storage::EventRun Storage::FindEventRun(const std::string& userId, const std::string& run) {
    Statement stmt(db_, "SELECT clears, rewarded FROM event_runs WHERE user_id = ?1 AND run = ?2");
    stmt.Bind(1, userId).Bind(2, run);
    EventRun state;
    // A player who has not played this run yet gets the default state; the row first appears with
    // SaveEventRun.
    if (!stmt.Step()) return state;
    // Stage numbers joined by ",".
    std::stringstream clears(stmt.Text(0));
    // Splits at the commas and skips empty parts, so a text of 7,,9 gives 7 and 9, and an empty
    // text gives no clears.
    for (std::string stage; std::getline(clears, stage, ',');)
        if (!stage.empty()) state.clears.push_back(std::atoi(stage.c_str()));
    state.rewarded = stmt.Int(1) != 0;
    return state;
}

void Storage::SaveEventRun(const std::string& userId, const std::string& run, const EventRun& state) {
    std::string clears;
    // A comma goes in front of a number only when something is already there: 7 and 9 become
    // "7,9", without a comma at either end. The order of the list is kept, so FindEventRun returns
    // it as it was saved.
    for (const int stage : state.clears)
        clears += (clears.empty() ? "" : ",") + std::to_string(stage);
    Statement(
        db_,
        "INSERT INTO event_runs (user_id, run, clears, rewarded) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (user_id, run) DO UPDATE SET clears = excluded.clears, rewarded = excluded.rewarded")
        .Bind(1, userId)
        .Bind(2, run)
        .Bind(3, clears)
        .Bind(4, state.rewarded ? 1 : 0)
        .Run();
}

int Storage::CrownLevel(const std::string& userId) {
    Statement stmt(db_, "SELECT level FROM crowns WHERE user_id = ?1");
    stmt.Bind(1, userId);
    return stmt.Step() ? stmt.Int(0) : 0;
}

void Storage::SetCrownLevel(const std::string& userId, int level) {
    Statement(db_,
              "INSERT INTO crowns (user_id, level) VALUES (?1, ?2) "
              "ON CONFLICT (user_id) DO UPDATE SET level = excluded.level")
        .Bind(1, userId)
        .Bind(2, level)
        .Run();
}

bool Storage::DecoTutorialDone(const std::string& userId) {
    Statement stmt(db_, "SELECT done FROM deco_tutorial WHERE user_id = ?1");
    stmt.Bind(1, userId);
    // The column is read only if there is a row; a player without one counts as not done.
    return stmt.Step() && stmt.Int(0) != 0;
}

void Storage::SetDecoTutorialDone(const std::string& userId, bool done) {
    Statement(db_,
              "INSERT INTO deco_tutorial (user_id, done) VALUES (?1, ?2) "
              "ON CONFLICT (user_id) DO UPDATE SET done = excluded.done")
        .Bind(1, userId)
        .Bind(2, done ? 1 : 0)
        .Run();
}

// The braces fill AdRow by the order of its fields, so reordering the struct or the selected
// columns would swap values without a compile error where the types agree.
std::map<std::string, AdRow> Storage::Ads(const std::string& userId) {
    Statement stmt(db_,
                   "SELECT ad_type, count, next_time, session_key, count_day FROM ads WHERE user_id = ?1");
    stmt.Bind(1, userId);
    std::map<std::string, AdRow> ads;
    while (stmt.Step())
        ads[stmt.Text(0)] = AdRow{stmt.Int(1), stmt.Int64(2), stmt.Text(3), stmt.Int64(4)};
    return ads;
}

void Storage::SaveAd(const std::string& userId, const std::string& adType, const AdRow& ad) {
    Statement(db_,
              "INSERT INTO ads (user_id, ad_type, count, next_time, session_key, count_day) VALUES (?1, "
              "?2, ?3, ?4, ?5, ?6) ON CONFLICT (user_id, ad_type) DO UPDATE SET count = excluded.count, "
              "next_time = excluded.next_time, session_key = excluded.session_key, count_day = "
              "excluded.count_day")
        .Bind(1, userId)
        .Bind(2, adType)
        .Bind(3, ad.count)
        .Bind(4, ad.nextTime)
        .Bind(5, ad.sessionKey)
        .Bind(6, ad.countDay)
        .Run();
}

std::int64_t Storage::LifeFreeUntil(const std::string& userId) {
    Statement stmt(db_, "SELECT until FROM life_free WHERE user_id = ?1");
    stmt.Bind(1, userId);
    // 0 is a time in the past, so a player without a row has no free period running.
    return stmt.Step() ? stmt.Int64(0) : 0;
}

void Storage::SetLifeFreeUntil(const std::string& userId, std::int64_t until) {
    Statement(db_,
              "INSERT INTO life_free (user_id, until) VALUES (?1, ?2) ON CONFLICT (user_id) DO UPDATE SET "
              "until = excluded.until")
        .Bind(1, userId)
        .Bind(2, until)
        .Run();
}

std::map<std::string, std::string> Storage::Settings(const std::string& userId) {
    Statement stmt(db_, "SELECT key, value FROM settings WHERE user_id = ?1");
    stmt.Bind(1, userId);
    std::map<std::string, std::string> settings;
    while (stmt.Step())
        settings[stmt.Text(0)] = stmt.Text(1);
    return settings;
}

void Storage::SetSetting(const std::string& userId, const std::string& key, const std::string& value) {
    Statement(db_,
              "INSERT INTO settings (user_id, key, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value")
        .Bind(1, userId)
        .Bind(2, key)
        .Bind(3, value)
        .Run();
}

std::optional<OrderRow> Storage::FindOrder(const std::string& orderId) {
    Statement stmt(db_,
                   "SELECT user_id, product_code, payment_id, time FROM store_orders WHERE order_id = ?1");
    stmt.Bind(1, orderId);
    if (!stmt.Step()) return std::nullopt;
    return OrderRow{orderId, stmt.Text(0), stmt.Text(1), stmt.Text(2), stmt.Int64(3)};
}

// Unlike most of the other writers this has no conflict clause. The order id is the primary key,
// so recording the same order a second time throws and cannot overwrite whom or what it was first
// settled for.
void Storage::AddOrder(const OrderRow& order) {
    Statement(db_,
              "INSERT INTO store_orders (order_id, user_id, product_code, payment_id, time) VALUES "
              "(?1, ?2, ?3, ?4, ?5)")
        .Bind(1, order.orderId)
        .Bind(2, order.userId)
        .Bind(3, order.productCode)
        .Bind(4, order.paymentId)
        .Bind(5, order.time)
        .Run();
}

std::vector<std::string> Storage::OrderedProducts(const std::string& userId) {
    // DISTINCT lists a product once however often it was ordered.
    Statement stmt(db_,
                   "SELECT DISTINCT product_code FROM store_orders WHERE user_id = ?1 ORDER BY product_code");
    stmt.Bind(1, userId);
    std::vector<std::string> codes;
    while (stmt.Step())
        codes.push_back(stmt.Text(0));
    return codes;
}

// ----- league seasons -----

void Storage::SaveSeason(const SeasonRow& season) {
    // Starting from an explicit object stores empty settings as {}; a default json value would be
    // written as null.
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : season.settings)
        settings[key] = value;
    Statement(
        db_,
        "INSERT OR REPLACE INTO seasons (season_id, kind, start, end_time, settings) VALUES (?1, ?2, ?3, "
        "?4, ?5)")
        .Bind(1, season.id)
        .Bind(2, season.kind)
        .Bind(3, season.start)
        .Bind(4, season.end)
        .Bind(5, settings.dump())
        .Run();
}

// Returns the seasons of one kind from the earliest start to the latest, with the id deciding
// between equal starts. Settings that cannot be parsed give an empty map, and values that are not
// strings are left out.
std::vector<SeasonRow> Storage::Seasons(const std::string& kind) {
    Statement stmt(db_,
                   "SELECT season_id, kind, start, end_time, settings FROM seasons WHERE kind = ?1 ORDER BY "
                   "start, season_id");
    stmt.Bind(1, kind);
    std::vector<SeasonRow> seasons;
    while (stmt.Step()) {
        SeasonRow season{stmt.Text(0), stmt.Text(1), stmt.Int64(2), stmt.Int64(3), {}};
        const auto settings = nlohmann::json::parse(stmt.Text(4), nullptr, false);
        if (settings.is_object())
            for (const auto& [key, value] : settings.items())
                if (value.is_string()) season.settings[key] = value.get<std::string>();
        seasons.push_back(std::move(season));
    }
    return seasons;
}

void Storage::AddSeasonStars(const std::string& seasonId, const std::string& userId, int stars,
                             std::int64_t time) {
    // In the update, star is the stored total and excluded.star the amount just passed in. 3 stars
    // at time 100 followed by 2 at time 200 leave 5 stars at 200. Adding 0 still moves the time,
    // which puts the player behind others with the same total.
    Statement(db_,
              "INSERT INTO season_stars (season_id, user_id, star, time) VALUES (?1, ?2, ?3, ?4) ON CONFLICT "
              "(season_id, user_id) DO UPDATE SET star = star + excluded.star, time = excluded.time")
        .Bind(1, seasonId)
        .Bind(2, userId)
        .Bind(3, stars)
        .Bind(4, time)
        .Run();
}

std::vector<SeasonStarRow> Storage::SeasonStars(const std::string& seasonId) {
    // Among equal totals the earlier time ranks higher, so whoever reached the total first leads:
    // 5 stars at time 150 come before 5 at time 200. Players with no stars are not in the ranking.
    Statement stmt(db_,
                   "SELECT user_id, star, time FROM season_stars WHERE season_id = ?1 AND star > 0 ORDER BY "
                   "star DESC, time, user_id");
    stmt.Bind(1, seasonId);
    std::vector<SeasonStarRow> rows;
    while (stmt.Step())
        rows.push_back({stmt.Text(0), stmt.Int(1), stmt.Int64(2)});
    return rows;
}

std::optional<SeasonPlaceRow> Storage::FindSeasonPlace(const std::string& seasonId,
                                                       const std::string& userId) {
    Statement stmt(db_, "SELECT place, rewarded FROM season_places WHERE season_id = ?1 AND user_id = ?2");
    stmt.Bind(1, seasonId).Bind(2, userId);
    // An empty result means no place has been settled for this player, which differs from a stored
    // place that is not rewarded yet.
    if (!stmt.Step()) return std::nullopt;
    return SeasonPlaceRow{stmt.Int(0), stmt.Int(1) != 0};
}

// Overwrites place and rewarded flag together, so a caller that only wants to set the flag has to
// pass the existing place along. AddSeasonPlaceIfMissing is the one that leaves an existing row
// alone.
void Storage::SaveSeasonPlace(const std::string& seasonId, const std::string& userId,
                              const SeasonPlaceRow& place) {
    Statement(
        db_,
        "INSERT OR REPLACE INTO season_places (season_id, user_id, place, rewarded) VALUES (?1, ?2, ?3, "
        "?4)")
        .Bind(1, seasonId)
        .Bind(2, userId)
        .Bind(3, place.place)
        .Bind(4, place.rewarded ? 1 : 0)
        .Run();
}

int Storage::SeasonsWon(const std::string& userId, const std::string& kind) {
    // The kind is stored only with the season, hence the join; a first place whose season has no
    // row in seasons is not counted.
    Statement stmt(db_,
                   "SELECT COUNT(*) FROM season_places p JOIN seasons s ON s.season_id = p.season_id WHERE "
                   "p.user_id = ?1 AND s.kind = ?2 AND p.place = 1");
    stmt.Bind(1, userId).Bind(2, kind);
    return stmt.Step() ? stmt.Int(0) : 0;
}

// Tests and marks in one step: the answer is true only for the call that adds the row, so
// something tied to it happens once for a season and player.
bool Storage::MarkSeasonSeen(const std::string& seasonId, const std::string& userId) {
    Statement(db_, "INSERT OR IGNORE INTO season_seen (season_id, user_id) VALUES (?1, ?2)")
        .Bind(1, seasonId)
        .Bind(2, userId)
        .Run();
    // Counts the rows changed by the insert just finished. An insert skipped by OR IGNORE counts
    // 0. Another write on this connection placed in between would replace the count.
    return sqlite3_changes(db_) > 0;
}

// ----- champions league groups -----

void Storage::SaveChampionsMember(const std::string& seasonId, const ChampionsMemberRow& member) {
    // Replaces the member's whole row, time and layout included, so fields that should stay have
    // to be passed in with their old values.
    Statement(db_,
              "INSERT OR REPLACE INTO champions_members (season_id, user_id, group_no, head_stage, time, "
              "layout) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, seasonId)
        .Bind(2, member.userId)
        .Bind(3, member.group)
        .Bind(4, member.headStage)
        .Bind(5, member.time)
        .Bind(6, member.layout)
        .Run();
}

std::optional<ChampionsMemberRow> Storage::FindChampionsMember(const std::string& seasonId,
                                                               const std::string& userId) {
    Statement stmt(
        db_,
        "SELECT user_id, group_no, head_stage, time, layout FROM champions_members WHERE season_id "
        "= ?1 AND user_id = ?2");
    stmt.Bind(1, seasonId).Bind(2, userId);
    if (!stmt.Step()) return std::nullopt;
    return ChampionsMemberRow{stmt.Text(0), stmt.Int(1), stmt.Int(2), stmt.Int64(3), stmt.Int(4)};
}

std::vector<ChampionsMemberRow> Storage::ChampionsMembers(const std::string& seasonId, int group) {
    // Group 0 stands for the whole season: the first half of the OR is then true for every row.
    // Within a group the further head stage comes first, and at the same stage the earlier time.
    Statement stmt(
        db_,
        "SELECT user_id, group_no, head_stage, time, layout FROM champions_members WHERE season_id "
        "= ?1 AND (?2 = 0 OR group_no = ?2) ORDER BY group_no, head_stage DESC, time, user_id");
    stmt.Bind(1, seasonId).Bind(2, group);
    std::vector<ChampionsMemberRow> rows;
    while (stmt.Step())
        rows.push_back({stmt.Text(0), stmt.Int(1), stmt.Int(2), stmt.Int64(3), stmt.Int(4)});
    return rows;
}

// Groups without members do not appear in the map, so a missing number means a size of 0.
std::map<int, int> Storage::ChampionsGroupSizes(const std::string& seasonId) {
    Statement stmt(db_,
                   "SELECT group_no, COUNT(*) FROM champions_members WHERE season_id = ?1 GROUP BY group_no");
    stmt.Bind(1, seasonId);
    std::map<int, int> sizes;
    while (stmt.Step())
        sizes[stmt.Int(0)] = stmt.Int(1);
    return sizes;
}

std::vector<std::string> Storage::ClearedOutsideSeason(const std::string& seasonId,
                                                       const std::string& stageKey) {
    // Lists the players with at least one star on the stage who are not members of the season.
    // Ordering by the rowid of users follows the order in which they were added, which a rename
    // does not disturb. The numbered parameters let ?2 stand before ?1 in the text.
    Statement stmt(
        db_,
        "SELECT s.user_id FROM stages s JOIN users u ON u.user_id = s.user_id WHERE s.stage_key = ?2 "
        "AND s.star >= 1 AND NOT EXISTS (SELECT 1 FROM champions_members m WHERE m.season_id = ?1 "
        "AND m.user_id = s.user_id) ORDER BY u.rowid");
    stmt.Bind(1, seasonId).Bind(2, stageKey);
    std::vector<std::string> ids;
    while (stmt.Step())
        ids.push_back(stmt.Text(0));
    return ids;
}

// Stays true while at least one member has no row in season_places and turns false once each of
// them has one. A season without members gives false.
bool Storage::HasUnplacedChampions(const std::string& seasonId) {
    Statement stmt(db_,
                   "SELECT 1 FROM champions_members m WHERE m.season_id = ?1 AND NOT EXISTS (SELECT 1 FROM "
                   "season_places p WHERE p.season_id = m.season_id AND p.user_id = m.user_id) LIMIT 1");
    stmt.Bind(1, seasonId);
    return stmt.Step();
}

void Storage::AddSeasonPlaceIfMissing(const std::string& seasonId, const std::string& userId, int place) {
    // Starts a place as not rewarded. Because an existing row is kept, repeating the call cannot
    // reset a rewarded flag that is already set.
    Statement(
        db_,
        "INSERT OR IGNORE INTO season_places (season_id, user_id, place, rewarded) VALUES (?1, ?2, ?3, 0)")
        .Bind(1, seasonId)
        .Bind(2, userId)
        .Bind(3, place)
        .Run();
}

// Works like MarkSeasonSeen, with the stage as part of the key: true the first time a player
// reaches this milestone in the season and false on a repeat, so a reward can be tied to the
// answer.
bool Storage::MarkChampionsMilestone(const std::string& seasonId, const std::string& userId, int stage) {
    Statement(db_,
              "INSERT OR IGNORE INTO champions_milestones (season_id, user_id, stage) VALUES (?1, ?2, ?3)")
        .Bind(1, seasonId)
        .Bind(2, userId)
        .Bind(3, stage)
        .Run();
    return sqlite3_changes(db_) > 0;
}

}  // namespace devserver
