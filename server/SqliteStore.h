#pragma once

#include <filesystem>
#include <mutex>

#include "server/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Rollshot::Server {

// The embedded store: one SQLite file in the data directory, in WAL mode with full syncs, so an
// answered request survives a crash of the process or the machine.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void CreatePlayer(const PlayerRecord& player) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playerId) override;
    std::optional<PlayerRecord> FindPlayerByTokenHash(const std::string& tokenHash) override;
    bool SetTermsVersion(const std::string& playerId, int64_t version) override;
    AppendResult AppendEvents(const std::string& playerId, const std::vector<EventRecord>& events,
                              int64_t receivedAt) override;
    std::vector<StoredEvent> ReadEvents(const EventQuery& query) override;
    std::string Describe() const override;

private:
    std::optional<PlayerRecord> FindPlayerBy(sqlite3_stmt* statement, const std::string& key);
    [[noreturn]] void Fail(const char* what) const;
    void Close();

    std::filesystem::path _file;
    std::mutex _mutex;  // one connection, one user at a time
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insertPlayer = nullptr;
    sqlite3_stmt* _findPlayer = nullptr;
    sqlite3_stmt* _findPlayerByToken = nullptr;
    sqlite3_stmt* _setTerms = nullptr;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _readAll = nullptr;
    sqlite3_stmt* _readPlayer = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
};

}  // namespace Rollshot::Server
