#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Rollshot::Data {

// An input-output failure; the message names the operation, the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file opened for writing from its start. Closing is explicit so that a failing close is seen.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual void Write(std::string_view data) = 0;
    // Flushes what was written to the storage device.
    virtual void Sync() = 0;
    virtual void Close() = 0;
};

// The few file-system operations the save code stands on. Every step of a safe write is one call
// here, so that a test can make any of them fail or stop the "process" in the middle of it.
// Failures throw FileError.
class FileSystem {
public:
    using Path = std::filesystem::path;

    struct Entry {
        Path path;
        bool isDirectory = false;
    };

    virtual ~FileSystem() = default;

    // The process-wide file system of the device.
    static FileSystem& Native();

    virtual bool IsFile(const Path& path) = 0;
    virtual bool IsDirectory(const Path& path) = 0;
    virtual std::string ReadFile(const Path& path) = 0;
    // Creates the file or empties an existing one.
    virtual std::unique_ptr<WritableFile> OpenForWrite(const Path& path) = 0;
    virtual void CreateDirectories(const Path& path) = 0;
    // Replaces `to` atomically when it exists.
    virtual void Rename(const Path& from, const Path& to) = 0;
    // Makes renames and creations inside the directory durable.
    virtual void SyncDirectory(const Path& path) = 0;
    // Removes a file or an empty directory; false when there was nothing to remove.
    virtual bool Remove(const Path& path) = 0;
    // The direct entries of a directory, files before directories, each group in name order.
    virtual std::vector<Entry> List(const Path& path) = 0;
    // Clears read-only flags so that the entry can be deleted.
    virtual void MakeWritable(const Path& path) = 0;
};

}  // namespace Rollshot::Data
