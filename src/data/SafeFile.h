#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/data/FileSystem.h"

namespace Rollshot::Data {

// Which stored copy of a record: the one last written, or the one before it.
enum class StoredCopy { Current, Backup };

// A file that is replaced whole and never torn. A write goes to "<name>.tmp", is flushed to the
// disk and renamed over the file; the copy it replaces is kept as "<name>.bak". A process killed at
// any moment leaves the old content or the new one under the file's name.
class SafeFile {
public:
    using Path = FileSystem::Path;

    SafeFile(FileSystem& fileSystem, Path path);

    const Path& CurrentPath() const { return _path; }
    Path BackupPath() const;
    Path TemporaryPath() const;
    Path PathOf(StoredCopy copy) const;

    // Creates the directory when needed. Throws FileError; the stored copies are then unchanged.
    void Write(std::string_view content);
    // The copy's whole content, or nothing when it does not exist. Throws FileError when it
    // exists but cannot be read.
    std::optional<std::string> Read(StoredCopy copy);
    // Renames a copy that cannot be used to "<its name>.damaged-<UTC time>" so that no later write
    // replaces it, and returns the new path.
    Path SetAside(StoredCopy copy);
    // ".damaged-<UTC time>", the mark of a copy set aside.
    static std::string DamagedSuffix();
    // Deletes every copy. The current one goes last, so an interrupted removal leaves it loadable.
    void Remove();

private:
    void WriteWhole(const Path& path, std::string_view content);

    FileSystem& _fileSystem;
    Path _path;
};

}  // namespace Rollshot::Data
