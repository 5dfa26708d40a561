#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Rollshot::Data {

// The platform's persistent, per-application data directory, without a trailing separator.
std::string PersistentDataPath();

// Why progress cannot be kept in `directory` (it is a file, it cannot be created, nothing can be
// written in it), or none when it can. Creates the directory when it is missing.
std::optional<std::string> CheckDataDirectory(const std::filesystem::path& directory);

}  // namespace Rollshot::Data
