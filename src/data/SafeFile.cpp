#include "src/data/SafeFile.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace Rollshot::Data {
namespace {

SafeFile::Path WithSuffix(const SafeFile::Path& path, std::string_view suffix) {
    SafeFile::Path result = path;
    result += suffix;
    return result;
}

}  // namespace

std::string SafeFile::DamagedSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(".damaged-") + text;
}

SafeFile::SafeFile(FileSystem& fileSystem, Path path)
    : _fileSystem(fileSystem), _path(std::move(path)) {}

SafeFile::Path SafeFile::BackupPath() const {
    return WithSuffix(_path, ".bak");
}

SafeFile::Path SafeFile::TemporaryPath() const {
    return WithSuffix(_path, ".tmp");
}

SafeFile::Path SafeFile::PathOf(StoredCopy copy) const {
    return copy == StoredCopy::Current ? _path : BackupPath();
}

void SafeFile::WriteWhole(const Path& path, std::string_view content) {
    std::unique_ptr<WritableFile> file = _fileSystem.OpenForWrite(path);
    file->Write(content);
    file->Sync();
    file->Close();
}

void SafeFile::Write(std::string_view content) {
    Path directory = _path.parent_path();
    if (!directory.empty()) {
        _fileSystem.CreateDirectories(directory);
    }
    // The backup is made first and replaced atomically too: until the final rename the current
    // file is untouched, and a current file that cannot be read stops the write instead of being
    // replaced.
    if (_fileSystem.IsFile(_path)) {
        std::string previous = _fileSystem.ReadFile(_path);
        Path backupTemporary = WithSuffix(BackupPath(), ".tmp");
        WriteWhole(backupTemporary, previous);
        _fileSystem.Rename(backupTemporary, BackupPath());
    }
    WriteWhole(TemporaryPath(), content);
    _fileSystem.Rename(TemporaryPath(), _path);
    if (!directory.empty()) {
        _fileSystem.SyncDirectory(directory);
    }
}

std::optional<std::string> SafeFile::Read(StoredCopy copy) {
    Path path = PathOf(copy);
    if (!_fileSystem.IsFile(path)) {
        return std::nullopt;
    }
    return _fileSystem.ReadFile(path);
}

SafeFile::Path SafeFile::SetAside(StoredCopy copy) {
    Path path = PathOf(copy);
    Path base = WithSuffix(path, DamagedSuffix());
    Path target = base;
    for (int n = 2; _fileSystem.IsFile(target) || _fileSystem.IsDirectory(target); ++n) {
        target = WithSuffix(base, fmt::format("-{}", n));
    }
    _fileSystem.Rename(path, target);
    Path directory = path.parent_path();
    try {
        if (!directory.empty()) {
            _fileSystem.SyncDirectory(directory);
        }
    } catch (const FileError&) {
        // The copy is out of the way already; at worst it is back under its name after a power
        // cut, and is set aside again at the next start.
    }
    return target;
}

void SafeFile::Remove() {
    _fileSystem.Remove(TemporaryPath());
    _fileSystem.Remove(WithSuffix(BackupPath(), ".tmp"));
    _fileSystem.Remove(BackupPath());
    _fileSystem.Remove(_path);
}

}  // namespace Rollshot::Data
