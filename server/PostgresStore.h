#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

struct pg_conn;

namespace Rollshot::Server {

// The store on a PostgreSQL server, through a small pool of connections that each prepare their
// statements once. Appends take a table lock so that arrival order is commit order, and a reader
// paging by seq never skips an event that committed late.
class PostgresStore final : public Store {
public:
    // uri: a libpq connection address such as postgresql://user@host:port/db.
    explicit PostgresStore(std::string uri, int maxConnections = 4);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    void CreatePlayer(const PlayerRecord& player) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playerId) override;
    std::optional<PlayerRecord> FindPlayerByTokenHash(const std::string& tokenHash) override;
    bool SetTermsVersion(const std::string& playerId, int64_t version) override;
    AppendResult AppendEvents(const std::string& playerId, const std::vector<EventRecord>& events,
                              int64_t receivedAt) override;
    std::vector<StoredEvent> ReadEvents(const EventQuery& query) override;
    std::string Describe() const override;

private:
    class Lease;

    pg_conn* Connect();
    pg_conn* Acquire();
    void Release(pg_conn* connection);
    std::optional<PlayerRecord> FindPlayerBy(const char* statement, const std::string& key);

    std::string _uri;
    std::string _description;
    int _maxConnections;
    int _open = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<pg_conn*> _idle;
};

}  // namespace Rollshot::Server
