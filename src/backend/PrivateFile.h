#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Rollshot::Backend {

// A small file only its owner may read: created with mode 0600 in a directory of mode 0700,
// replaced whole through a temporary file, flushed and renamed, so it is never torn. Failures
// throw std::runtime_error naming the path.
class PrivateFile {
public:
    explicit PrivateFile(std::filesystem::path path) : _path(std::move(path)) {}

    const std::filesystem::path& Path() const { return _path; }
    std::optional<std::string> Read() const;
    void Write(std::string_view content) const;
    // False when there was nothing to remove.
    bool Remove() const;

private:
    std::filesystem::path _path;
};

}  // namespace Rollshot::Backend
