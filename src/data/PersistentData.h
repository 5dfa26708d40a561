#pragma once

#include <string>

namespace Rollshot::Data {

// The platform's persistent, per-application data directory, without a trailing separator.
std::string PersistentDataPath();

}  // namespace Rollshot::Data
