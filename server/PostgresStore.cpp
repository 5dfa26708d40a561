/*
 * Keeps players and events in PostgreSQL through a bounded pool of libpq connections. An operation
 * takes a Lease, which acquires a connection, runs prepared statements on it through Execute,
 * copies the rows into records and gives the connection back on the way out, also when an
 * exception passes. The mutex guards the idle list and the count of open connections, and the
 * condition variable wakes callers waiting for either an idle connection or a free slot. Failed
 * statements become StoreError with the server's message.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace Rollshot::Server {

namespace {

// The unique pair of player and event id is what makes sending a batch again harmless. The id is
// unique within a player, so two players may use the same one. The seq values rise but can have
// gaps, since a skipped duplicate or a rollback still uses up numbers.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    player_id     TEXT PRIMARY KEY,
    token_hash    TEXT NOT NULL UNIQUE,
    device_id     TEXT NOT NULL,
    app_version   TEXT NOT NULL,
    channel       TEXT NOT NULL,
    created_at    BIGINT NOT NULL,
    terms_version BIGINT
);
CREATE TABLE IF NOT EXISTS events (
    seq         BIGSERIAL PRIMARY KEY,
    player_id   TEXT NOT NULL REFERENCES players(player_id),
    event_id    TEXT NOT NULL,
    name        TEXT NOT NULL,
    params      TEXT NOT NULL,
    time        BIGINT NOT NULL,
    received_at BIGINT NOT NULL,
    UNIQUE (player_id, event_id)
);
)sql";

// The order of these lists is a contract: PlayerFrom and ReadEvents fetch columns by position, so
// a change here must be matched there.
#define PLAYER_COLUMNS \
    "player_id, token_hash, device_id, app_version, channel, created_at, terms_version"
#define EVENT_COLUMNS "seq, player_id, event_id, name, params, time, received_at"

struct Prepared {
    const char* name;
    const char* sql;
    int parameters;
};

// Values are sent as text and their types are left to the server, so the bigint casts state how
// numbers are to be read. In read_player the optional player is $3, after the two parameters it
// shares with read_all, which lets ReadEvents simply append it.
constexpr std::array kStatements = {
    Prepared{"insert_player",
             "INSERT INTO players (" PLAYER_COLUMNS
             ") VALUES ($1, $2, $3, $4, $5, $6::bigint, $7::bigint)",
             7},
    Prepared{"find_player", "SELECT " PLAYER_COLUMNS " FROM players WHERE player_id = $1", 1},
    Prepared{"find_player_by_token", "SELECT " PLAYER_COLUMNS " FROM players WHERE token_hash = $1",
             1},
    Prepared{"set_terms", "UPDATE players SET terms_version = $2::bigint WHERE player_id = $1", 2},
    Prepared{"insert_event",
             "INSERT INTO events (player_id, event_id, name, params, time, received_at) "
             "VALUES ($1, $2, $3, $4, $5::bigint, $6::bigint) "
             "ON CONFLICT (player_id, event_id) DO NOTHING",
             6},
    Prepared{"read_all",
             "SELECT " EVENT_COLUMNS " FROM events WHERE seq > $1::bigint ORDER BY seq "
             "LIMIT $2::bigint",
             2},
    Prepared{"read_player",
             "SELECT " EVENT_COLUMNS " FROM events WHERE seq > $1::bigint AND player_id = $3 "
             "ORDER BY seq LIMIT $2::bigint",
             3},
};

// Owns one libpq result.
class Result {
public:
    explicit Result(PGresult* result) : _result(result) {}
    ~Result() { PQclear(_result); }
    // The source is left with null, which PQclear accepts, so the result is freed once.
    Result(Result&& other) noexcept : _result(std::exchange(other._result, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    PGresult* get() const { return _result; }
    ExecStatusType Status() const { return PQresultStatus(_result); }
    int Rows() const { return PQntuples(_result); }
    bool IsNull(int row, int column) const { return PQgetisnull(_result, row, column) != 0; }
    // A NULL column comes back as an empty string here, and Int would throw on it, so a nullable
    // column needs IsNull first.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(_result, row, column),
                           static_cast<std::size_t>(PQgetlength(_result, row, column)));
    }
    int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

private:
    PGresult* _result;
};

using Values = std::vector<std::optional<std::string>>;

// Runs a prepared statement with its values bound (an empty optional is SQL NULL).
Result Execute(pg_conn* connection, const char* statement, const Values& values,
               ExecStatusType expected, const char* what) {
    // These pointers borrow from values, which outlives the call; a null pointer is how libpq is
    // told of SQL NULL.
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::optional<std::string>& value : values) {
        pointers.push_back(value ? value->c_str() : nullptr);
    }
    Result result(PQexecPrepared(connection, statement, static_cast<int>(pointers.size()),
                                 pointers.data(), nullptr, nullptr, 0));
    // Writes expect PGRES_COMMAND_OK and selects PGRES_TUPLES_OK. A select without matches still
    // has the latter, so finding nothing is not an error.
    if (result.Status() != expected) {
        std::string message = PQresultErrorMessage(result.get());
        throw StoreError(std::string("PostgreSQL ") + what + " failed: " + message);
    }
    return result;
}

// Transaction control and the lock are fixed text, so they go through PQexec; everything that
// carries a value goes through the prepared statements above.
void Command(pg_conn* connection, const char* sql) {
    Result result(PQexec(connection, sql));
    if (result.Status() != PGRES_COMMAND_OK) {
        std::string message = PQresultErrorMessage(result.get());
        throw StoreError(std::string("PostgreSQL '") + sql + "' failed: " + message);
    }
}

PlayerRecord PlayerFrom(const Result& result, int row) {
    PlayerRecord player;
    player.playerId = result.Text(row, 0);
    player.tokenHash = result.Text(row, 1);
    player.deviceId = result.Text(row, 2);
    player.appVersion = result.Text(row, 3);
    player.channel = result.Text(row, 4);
    player.createdAt = result.Int(row, 5);
    if (!result.IsNull(row, 6)) {
        player.termsVersion = result.Int(row, 6);
    }
    return player;
}

}  // namespace

// A connection taken from the pool for one operation, given back when it ends.
class PostgresStore::Lease {
public:
    // If Acquire throws, no Lease comes into being and its destructor does not run, so nothing is
    // released that was not taken.
    explicit Lease(PostgresStore& store) : _store(store), _connection(store.Acquire()) {}
    ~Lease() { _store.Release(_connection); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    pg_conn* get() const { return _connection; }

private:
    PostgresStore& _store;
    pg_conn* _connection;
};

// Connecting at once makes a bad address fail in the constructor and supplies the description. The
// limit is raised to at least 1, since with 0 Acquire would wait forever once the first connection
// had been closed.
PostgresStore::PostgresStore(std::string uri, int maxConnections)
    : _uri(std::move(uri)), _maxConnections(maxConnections < 1 ? 1 : maxConnections) {
    pg_conn* first = Connect();
    _description = std::string("PostgreSQL ") + PQuser(first) + "@" + PQhost(first) + ":" +
                   PQport(first) + "/" + PQdb(first);
    _open = 1;
    _idle.push_back(first);
}

// Closes idle connections; a leased one is not in this list, so operations must have ended before
// the store is destroyed.
PostgresStore::~PostgresStore() {
    for (pg_conn* connection : _idle) {
        PQfinish(connection);
    }
}

pg_conn* PostgresStore::Connect() {
    // libpq returns null just when memory runs out. A failed attempt otherwise still yields an
    // object that has to be finished, after its message has been copied.
    pg_conn* connection = PQconnectdb(_uri.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        std::string message = connection ? PQerrorMessage(connection) : "out of memory";
        PQfinish(connection);
        // libpq's message names the host and port but never the password.
        throw StoreError("cannot connect to PostgreSQL: " + message);
    }
    // On tables that already exist the schema below raises notices, which libpq prints to stderr
    // by default; this level keeps them out.
    Result quiet(PQexec(connection, "SET client_min_messages = warning"));
    // Statements can only be prepared once their tables exist; creating them is idempotent.
    Result schema(PQexec(connection, kSchema));
    if (schema.Status() != PGRES_COMMAND_OK) {
        std::string message = PQresultErrorMessage(schema.get());
        PQfinish(connection);
        throw StoreError("cannot prepare the PostgreSQL database: " + message);
    }
    // Prepared statements belong to one session, so a replacement connection needs the whole set
    // again before it joins the pool.
    for (const Prepared& statement : kStatements) {
        Result prepared(
            PQprepare(connection, statement.name, statement.sql, statement.parameters, nullptr));
        if (prepared.Status() != PGRES_COMMAND_OK) {
            std::string message = PQresultErrorMessage(prepared.get());
            PQfinish(connection);
            throw StoreError(std::string("cannot prepare ") + statement.name + ": " + message);
        }
    }
    return connection;
}

pg_conn* PostgresStore::Acquire() {
    std::unique_lock lock(_mutex);
    // Waits while the pool is fully lent out. With a limit of 4, a fifth concurrent caller sleeps
    // here until a Release returns a connection or frees a slot.
    _released.wait(lock, [this] { return !_idle.empty() || _open < _maxConnections; });
    if (!_idle.empty()) {
        pg_conn* connection = _idle.back();
        _idle.pop_back();
        if (PQstatus(connection) == CONNECTION_OK) {
            return connection;
        }
        // A connection the server dropped: open a fresh one in its place.
        PQfinish(connection);
        --_open;
    }
    // The slot is counted before the lock is dropped, so two callers cannot both take the last
    // one. Connecting is slow and happens unlocked, which lets others take and return connections
    // meanwhile.
    ++_open;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        lock.lock();
        // Gives the reserved slot back and wakes a waiter who can try it; otherwise each failed
        // connect would shrink the pool for good.
        --_open;
        _released.notify_one();
        throw;
    }
}

void PostgresStore::Release(pg_conn* connection) {
    {
        std::lock_guard lock(_mutex);
        // A broken connection reports an unknown status, not idle, so it is closed here too.
        // Closing lowers the count, so a waiter may open a new one in its place.
        if (PQtransactionStatus(connection) != PQTRANS_IDLE) {
            // Left inside a failed transaction (or mid-way): never hand that on.
            PQfinish(connection);
            --_open;
        } else {
            _idle.push_back(connection);
        }
    }
    _released.notify_one();
}

std::string PostgresStore::Describe() const {
    return _description;
}

void PostgresStore::CreatePlayer(const PlayerRecord& player) {
    Lease lease(*this);
    Execute(
        lease.get(), "insert_player",
        {player.playerId, player.tokenHash, player.deviceId, player.appVersion, player.channel,
         std::to_string(player.createdAt),
         player.termsVersion ? std::optional(std::to_string(*player.termsVersion)) : std::nullopt},
        PGRES_COMMAND_OK, "insert of a player");
}

// The statement must take exactly one parameter and select the player columns. Both look-up
// columns are unique, so at most one row can come back.
std::optional<PlayerRecord> PostgresStore::FindPlayerBy(const char* statement,
                                                        const std::string& key) {
    Lease lease(*this);
    Result result = Execute(lease.get(), statement, {key}, PGRES_TUPLES_OK, "player look-up");
    if (result.Rows() == 0) {
        return std::nullopt;
    }
    return PlayerFrom(result, 0);
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& playerId) {
    return FindPlayerBy("find_player", playerId);
}

std::optional<PlayerRecord> PostgresStore::FindPlayerByTokenHash(const std::string& tokenHash) {
    return FindPlayerBy("find_player_by_token", tokenHash);
}

bool PostgresStore::SetTermsVersion(const std::string& playerId, int64_t version) {
    Lease lease(*this);
    Result result = Execute(lease.get(), "set_terms", {playerId, std::to_string(version)},
                            PGRES_COMMAND_OK, "update of the terms");
    // PQcmdTuples gives the number of updated rows as text; "0" means that no player has this id,
    // and the result is false.
    return std::strcmp(PQcmdTuples(result.get()), "0") != 0;
}

AppendResult PostgresStore::AppendEvents(const std::string& playerId,
                                         const std::vector<EventRecord>& events,
                                         int64_t receivedAt) {
    Lease lease(*this);
    pg_conn* connection = lease.get();
    Command(connection, "BEGIN");
    AppendResult appended;
    try {
        // This mode conflicts with itself but not with plain reads, so appenders queue up while
        // readers carry on. Without it one batch could draw seq 5, another draw 6 and commit
        // first, and a reader continuing after 6 would miss 5.
        Command(connection, "LOCK TABLE events IN SHARE ROW EXCLUSIVE MODE");
        std::string received = std::to_string(receivedAt);
        for (const EventRecord& event : events) {
            Result result = Execute(connection, "insert_event",
                                    {playerId, event.id, event.name, event.params,
                                     std::to_string(event.time), received},
                                    PGRES_COMMAND_OK, "insert of an event");
            // An insert skipped by ON CONFLICT reports "0" rows. If a batch of three holds one id
            // that is already stored, the result is accepted 2 and duplicates 1.
            if (std::strcmp(PQcmdTuples(result.get()), "1") == 0) {
                ++appended.accepted;
            } else {
                ++appended.duplicates;
            }
        }
        // The batch becomes visible as a whole here. A failure before this point rolls back the
        // earlier inserts and passes the exception on, so the counts are returned just for
        // committed work.
        Command(connection, "COMMIT");
    } catch (...) {
        Result rollback(PQexec(connection, "ROLLBACK"));
        throw;
    }
    return appended;
}

std::vector<StoredEvent> PostgresStore::ReadEvents(const EventQuery& query) {
    Lease lease(*this);
    // The lower bound is exclusive: after 10 with limit 2 yields the next two rows above 10, and
    // the last seq received serves as the next after.
    Values values = {std::to_string(query.after), std::to_string(query.limit)};
    if (query.playerId) {
        values.push_back(*query.playerId);
    }
    Result result = Execute(lease.get(), query.playerId ? "read_player" : "read_all", values,
                            PGRES_TUPLES_OK, "read of events");
    std::vector<StoredEvent> out;
    out.reserve(static_cast<std::size_t>(result.Rows()));
    for (int row = 0; row < result.Rows(); ++row) {
        StoredEvent stored;
        stored.seq = result.Int(row, 0);
        stored.playerId = result.Text(row, 1);
        stored.event.id = result.Text(row, 2);
        stored.event.name = result.Text(row, 3);
        stored.event.params = result.Text(row, 4);
        stored.event.time = result.Int(row, 5);
        stored.receivedAt = result.Int(row, 6);
        out.push_back(std::move(stored));
    }
    return out;
}

}  // namespace Rollshot::Server
