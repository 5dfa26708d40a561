#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <string>

namespace Rollshot::Server {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    player_id     TEXT PRIMARY KEY,
    token_hash    TEXT NOT NULL UNIQUE,
    device_id     TEXT NOT NULL,
    app_version   TEXT NOT NULL,
    channel       TEXT NOT NULL,
    created_at    INTEGER NOT NULL,
    terms_version INTEGER
);
CREATE TABLE IF NOT EXISTS events (
    seq         INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id   TEXT NOT NULL REFERENCES players(player_id),
    event_id    TEXT NOT NULL,
    name        TEXT NOT NULL,
    params      TEXT NOT NULL,
    time        INTEGER NOT NULL,
    received_at INTEGER NOT NULL,
    UNIQUE (player_id, event_id)
);
)sql";

constexpr const char* kPlayerColumns =
    "player_id, token_hash, device_id, app_version, channel, created_at, terms_version";

// Leaves a statement ready for its next use, whatever happens while it runs.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* _statement;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) : _file(file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 5000);
    // Fixed text only: nothing from a request ever reaches sqlite3_exec.
    const char* setup =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(_db);
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("cannot prepare the database " + file.string() + ": " + message);
    }

    auto prepare = [this](sqlite3_stmt*& statement, const std::string& sql) {
        if (sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            Fail("prepare");
        }
    };
    try {
        prepare(_insertPlayer, std::string("INSERT INTO players (") + kPlayerColumns +
                                   ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        prepare(_findPlayer,
                std::string("SELECT ") + kPlayerColumns + " FROM players WHERE player_id = ?1");
        prepare(_findPlayerByToken,
                std::string("SELECT ") + kPlayerColumns + " FROM players WHERE token_hash = ?1");
        prepare(_setTerms, "UPDATE players SET terms_version = ?2 WHERE player_id = ?1");
        prepare(_insertEvent,
                "INSERT INTO events (player_id, event_id, name, params, time, received_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (player_id, event_id) DO NOTHING");
        prepare(_readAll,
                "SELECT seq, player_id, event_id, name, params, time, received_at FROM events "
                "WHERE seq > ?1 ORDER BY seq LIMIT ?2");
        prepare(_readPlayer,
                "SELECT seq, player_id, event_id, name, params, time, received_at FROM events "
                "WHERE seq > ?1 AND player_id = ?3 ORDER BY seq LIMIT ?2");
        prepare(_begin, "BEGIN IMMEDIATE");
        prepare(_commit, "COMMIT");
        prepare(_rollback, "ROLLBACK");
    } catch (...) {
        Close();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    Close();
}

void SqliteStore::Close() {
    for (sqlite3_stmt** statement :
         {&_insertPlayer, &_findPlayer, &_findPlayerByToken, &_setTerms, &_insertEvent, &_readAll,
          &_readPlayer, &_begin, &_commit, &_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

void SqliteStore::Fail(const char* what) const {
    throw StoreError(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(_db));
}

std::string SqliteStore::Describe() const {
    return "SQLite " + _file.string();
}

void SqliteStore::CreatePlayer(const PlayerRecord& player) {
    std::lock_guard lock(_mutex);
    ResetOnExit reset(_insertPlayer);
    sqlite3_bind_text(_insertPlayer, 1, player.playerId.data(),
                      static_cast<int>(player.playerId.size()), SQLITE_STATIC);
    sqlite3_bind_text(_insertPlayer, 2, player.tokenHash.data(),
                      static_cast<int>(player.tokenHash.size()), SQLITE_STATIC);
    sqlite3_bind_text(_insertPlayer, 3, player.deviceId.data(),
                      static_cast<int>(player.deviceId.size()), SQLITE_STATIC);
    sqlite3_bind_text(_insertPlayer, 4, player.appVersion.data(),
                      static_cast<int>(player.appVersion.size()), SQLITE_STATIC);
    sqlite3_bind_text(_insertPlayer, 5, player.channel.data(),
                      static_cast<int>(player.channel.size()), SQLITE_STATIC);
    sqlite3_bind_int64(_insertPlayer, 6, player.createdAt);
    if (player.termsVersion) {
        sqlite3_bind_int64(_insertPlayer, 7, *player.termsVersion);
    } else {
        sqlite3_bind_null(_insertPlayer, 7);
    }
    if (sqlite3_step(_insertPlayer) != SQLITE_DONE) {
        Fail("insert of a player");
    }
}

std::optional<PlayerRecord> SqliteStore::FindPlayerBy(sqlite3_stmt* statement,
                                                      const std::string& key) {
    std::lock_guard lock(_mutex);
    ResetOnExit reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) {
        return std::nullopt;
    }
    if (step != SQLITE_ROW) {
        Fail("player look-up");
    }
    PlayerRecord player;
    player.playerId = ColumnText(statement, 0);
    player.tokenHash = ColumnText(statement, 1);
    player.deviceId = ColumnText(statement, 2);
    player.appVersion = ColumnText(statement, 3);
    player.channel = ColumnText(statement, 4);
    player.createdAt = sqlite3_column_int64(statement, 5);
    if (sqlite3_column_type(statement, 6) != SQLITE_NULL) {
        player.termsVersion = sqlite3_column_int64(statement, 6);
    }
    return player;
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& playerId) {
    return FindPlayerBy(_findPlayer, playerId);
}

std::optional<PlayerRecord> SqliteStore::FindPlayerByTokenHash(const std::string& tokenHash) {
    return FindPlayerBy(_findPlayerByToken, tokenHash);
}

bool SqliteStore::SetTermsVersion(const std::string& playerId, int64_t version) {
    std::lock_guard lock(_mutex);
    ResetOnExit reset(_setTerms);
    sqlite3_bind_text(_setTerms, 1, playerId.data(), static_cast<int>(playerId.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(_setTerms, 2, version);
    if (sqlite3_step(_setTerms) != SQLITE_DONE) {
        Fail("update of the terms");
    }
    return sqlite3_changes(_db) > 0;
}

AppendResult SqliteStore::AppendEvents(const std::string& playerId,
                                       const std::vector<EventRecord>& events, int64_t receivedAt) {
    std::lock_guard lock(_mutex);
    auto run = [this](sqlite3_stmt* statement, const char* what) {
        ResetOnExit reset(statement);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Fail(what);
        }
    };
    run(_begin, "begin");
    AppendResult result;
    try {
        for (const EventRecord& event : events) {
            ResetOnExit reset(_insertEvent);
            sqlite3_bind_text(_insertEvent, 1, playerId.data(), static_cast<int>(playerId.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(_insertEvent, 2, event.id.data(), static_cast<int>(event.id.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(_insertEvent, 3, event.name.data(),
                              static_cast<int>(event.name.size()), SQLITE_STATIC);
            sqlite3_bind_text(_insertEvent, 4, event.params.data(),
                              static_cast<int>(event.params.size()), SQLITE_STATIC);
            sqlite3_bind_int64(_insertEvent, 5, event.time);
            sqlite3_bind_int64(_insertEvent, 6, receivedAt);
            if (sqlite3_step(_insertEvent) != SQLITE_DONE) {
                Fail("insert of an event");
            }
            if (sqlite3_changes(_db) > 0) {
                ++result.accepted;
            } else {
                ++result.duplicates;
            }
        }
        run(_commit, "commit");
    } catch (...) {
        ResetOnExit reset(_rollback);
        sqlite3_step(_rollback);
        throw;
    }
    return result;
}

std::vector<StoredEvent> SqliteStore::ReadEvents(const EventQuery& query) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* statement = query.playerId ? _readPlayer : _readAll;
    ResetOnExit reset(statement);
    sqlite3_bind_int64(statement, 1, query.after);
    sqlite3_bind_int(statement, 2, query.limit);
    if (query.playerId) {
        sqlite3_bind_text(statement, 3, query.playerId->data(),
                          static_cast<int>(query.playerId->size()), SQLITE_STATIC);
    }
    std::vector<StoredEvent> out;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        StoredEvent stored;
        stored.seq = sqlite3_column_int64(statement, 0);
        stored.playerId = ColumnText(statement, 1);
        stored.event.id = ColumnText(statement, 2);
        stored.event.name = ColumnText(statement, 3);
        stored.event.params = ColumnText(statement, 4);
        stored.event.time = sqlite3_column_int64(statement, 5);
        stored.receivedAt = sqlite3_column_int64(statement, 6);
        out.push_back(std::move(stored));
    }
    if (step != SQLITE_DONE) {
        Fail("read of events");
    }
    return out;
}

}  // namespace Rollshot::Server
