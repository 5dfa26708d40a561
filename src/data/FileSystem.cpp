/*
 * Implements the file operations on POSIX calls and std::filesystem, turning failures into
 * FileError through one helper or a direct throw. Interrupted reads and writes are retried. A
 * durable replacement takes several calls in order: write, Sync and Close the new file, Rename it
 * over the old one, then SyncDirectory.
 */
#include "src/data/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace Rollshot::Data {
namespace {

[[noreturn]] void Fail(std::string_view what, const FileSystem::Path& path, int error) {
    throw FileError(fmt::format("Cannot {} {}: {}", what, path.string(),
                                std::generic_category().message(error)));
}

class NativeWritableFile final : public WritableFile {
public:
    NativeWritableFile(int fd, FileSystem::Path path) : _fd(fd), _path(std::move(path)) {}
    // Closes the descriptor when Close was not called, for instance during an exception; a failure
    // here goes unreported, so callers who need to know must call Close.
    ~NativeWritableFile() override {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }

    void Write(std::string_view data) override {
        // write may accept only part of the data: if 4096 of 10000 bytes go out, the loop
        // continues with the remaining 5904.
        while (!data.empty()) {
            ssize_t written = ::write(_fd, data.data(), data.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("write", _path, errno);
            }
            data.remove_prefix(static_cast<size_t>(written));
        }
    }

    void Sync() override {
        if (::fsync(_fd) != 0) {
            Fail("flush", _path, errno);
        }
    }

    void Close() override {
        int fd = _fd;
        // Cleared before closing, so the destructor does not close the same number again even if
        // this close fails; the number could by then belong to another file.
        _fd = -1;
        if (::close(fd) != 0) {
            Fail("close", _path, errno);
        }
    }

private:
    int _fd;
    FileSystem::Path _path;
};

class NativeFileSystem final : public FileSystem {
public:
    bool IsFile(const Path& path) override {
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts as a file. A failing
        // stat, such as for a missing path, gives false rather than an exception.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    bool IsDirectory(const Path& path) override {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    std::string ReadFile(const Path& path) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Fail("open", path, errno);
        }
        std::string text;
        char buffer[16384];
        for (;;) {
            ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                // Saved first because close may overwrite errno.
                int error = errno;
                ::close(fd);
                Fail("read", path, error);
            }
            // A count of zero marks the end of the file; a short read does not, so the loop goes
            // on.
            if (count == 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(count));
        }
        ::close(fd);
        return text;
    }

    std::unique_ptr<WritableFile> OpenForWrite(const Path& path) override {
        // An existing file loses its contents here, before anything new is written. The mode
        // applies only to a new file and is narrowed by the process umask.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            Fail("create", path, errno);
        }
        return std::make_unique<NativeWritableFile>(fd, path);
    }

    void CreateDirectories(const Path& path) override {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        // A directory that already exists is not an error.
        if (error) {
            Fail("create the directory", path, error.value());
        }
    }

    void Rename(const Path& from, const Path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            int error = errno;
            // Thrown directly because the message names two paths and Fail takes one.
            throw FileError(fmt::format("Cannot move {} to {}: {}", from.string(), to.string(),
                                        std::generic_category().message(error)));
        }
    }

    void SyncDirectory(const Path& path) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            Fail("open the directory", path, errno);
        }
        int result = ::fsync(fd);
        // Captured before close can change it; it has meaning only when result is not 0.
        int error = errno;
        ::close(fd);
        // Some file systems cannot flush a directory; their renames are then as durable as they
        // get.
        if (result != 0 && error != EINVAL && error != ENOTSUP) {
            Fail("flush the directory", path, error);
        }
    }

    bool Remove(const Path& path) override {
        std::error_code error;
        // A missing path yields false with no error set, so deleting twice is harmless.
        bool removed = std::filesystem::remove(path, error);
        if (error) {
            Fail("delete", path, error.value());
        }
        return removed;
    }

    std::vector<Entry> List(const Path& path) override {
        std::vector<Entry> entries;
        std::error_code error;
        std::filesystem::directory_iterator it(path, error);
        if (error) {
            Fail("list", path, error.value());
        }
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error) {
                Fail("list", path, error.value());
            }
            std::error_code typeError;
            // A link to a directory is listed as a non-directory, so a caller descending into
            // directories does not follow it out of the tree.
            bool isDirectory = it->is_directory(typeError) && !it->is_symlink(typeError);
            entries.push_back({it->path(), isDirectory});
        }
        // A failing increment turns the iterator into the end iterator, which ends the loop, so
        // the error has to be checked here as well.
        if (error) {
            Fail("list", path, error.value());
        }
        // Files "b" and "a" with a directory "0" come out as a, b, 0.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.isDirectory != b.isDirectory) {
                return !a.isDirectory;
            }
            return a.path.filename() < b.path.filename();
        });
        return entries;
    }

    void MakeWritable(const Path& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            Fail("inspect", path, errno);
        }
        // chmod follows links and would change the target instead; deleting a link does not depend
        // on its own mode.
        if (S_ISLNK(info.st_mode)) {
            return;
        }
        // Directories also need the execute bit, without which their entries cannot be reached. A
        // file at 0444 becomes 0644, a directory at 0555 becomes 0755.
        mode_t wanted = info.st_mode | S_IWUSR | S_IRUSR | (S_ISDIR(info.st_mode) ? S_IXUSR : 0);
        // The mask strips the file-type bits that stat keeps in the same field; chmod is skipped
        // when nothing changes.
        if (wanted != info.st_mode && ::chmod(path.c_str(), wanted & 07777) != 0) {
            Fail("change the permissions of", path, errno);
        }
    }
};

}  // namespace

FileSystem& FileSystem::Native() {
    static NativeFileSystem fileSystem;
    return fileSystem;
}

}  // namespace Rollshot::Data
