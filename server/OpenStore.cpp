/*
 * Picks the storage backend: a configured database address wins, and otherwise the data directory
 * is made ready for the embedded SQLite file.
 */
#include "server/OpenStore.h"

#include <system_error>

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace Rollshot::Server {

std::unique_ptr<Store> OpenStore(const ServerSettings& settings) {
    if (settings.database) {
        return std::make_unique<PostgresStore>(*settings.database);
    }
    std::error_code error;
    if (!std::filesystem::exists(settings.dataDir, error)) {
        std::filesystem::create_directories(settings.dataDir, error);
        if (error) {
            throw StoreError("cannot create the data directory " + settings.dataDir.string() +
                             ": " + error.message());
        }
        // Narrowing happens just for a directory created here; one that existed before keeps the
        // permissions it has.
        std::filesystem::permissions(settings.dataDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    return std::make_unique<SqliteStore>(settings.dataDir / kSqliteFileName);
}

}  // namespace Rollshot::Server
