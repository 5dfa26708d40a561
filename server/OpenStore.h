#pragma once

#include <memory>

#include "server/Settings.h"
#include "server/Store.h"

namespace Rollshot::Server {

// The file of the embedded store inside the data directory.
inline constexpr const char* kSqliteFileName = "rollshot.sqlite3";

// PostgreSQL when the settings give a database address, otherwise SQLite in the data directory
// (created, readable by its owner only, when missing). Throws StoreError.
std::unique_ptr<Store> OpenStore(const ServerSettings& settings);

}  // namespace Rollshot::Server
