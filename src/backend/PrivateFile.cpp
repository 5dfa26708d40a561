/*
 * Reads, replaces and deletes one file through raw POSIX calls, turning failures into exceptions
 * that carry the path and the system's error text. A write goes to a sibling ".tmp" file, is
 * flushed and then renamed over the target, so a reader sees the old content or the new. A file
 * that does not exist is an ordinary result for reading and removing, not an error.
 */
#include "src/backend/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Rollshot::Backend {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(std::string("Cannot ") + what + " " + path.string() + ": " +
                             std::strerror(error));
}

void MakePrivateDirectory(const std::filesystem::path& dir) {
    if (dir.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Fail("create the directory", dir, ec.value());
    }
    // Applied to a directory that already existed as well, because creation alone leaves the mode
    // to the umask.
    if (::chmod(dir.c_str(), 0700) != 0) {
        Fail("restrict the permissions of", dir, errno);
    }
}

}  // namespace

std::optional<std::string> PrivateFile::Read() const {
    int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("open", _path, errno);
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved before closing, which may overwrite errno.
            int error = errno;
            ::close(fd);
            Fail("read", _path, error);
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

void PrivateFile::Write(std::string_view content) const {
    std::filesystem::path dir = _path.parent_path();
    MakePrivateDirectory(dir);
    std::filesystem::path temporary = _path;
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    // The leftover of an interrupted write was unlinked above, so O_EXCL creates a new file and
    // mode 0600 takes effect; an existing file would keep its old mode.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail("create", temporary, errno);
    }
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            int error = errno;
            ::close(fd);
            Fail("write", temporary, error);
        }
        // A write may take only part: of 10 bytes with 4 taken, the next round sends the remaining
        // 6.
        content.remove_prefix(static_cast<size_t>(n));
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        Fail("flush", temporary, error);
    }
    if (::close(fd) != 0) {
        Fail("close", temporary, errno);
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        Fail("replace", _path, errno);
    }
    if (!dir.empty()) {
        // Flushing the directory makes the rename itself durable. It is best effort: the new
        // content is already in place, so a failure here is ignored.
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
}

bool PrivateFile::Remove() const {
    if (::unlink(_path.c_str()) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        Fail("delete", _path, errno);
    }
    return true;
}

}  // namespace Rollshot::Backend
