#include "src/data/PersistentData.h"

#include "engine/core/Runtime.h"
#include "src/data/FileSystem.h"

namespace Rollshot::Data {

std::string PersistentDataPath() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    if (!runtime || runtime->PersistentDataPath().empty()) {
        // Never fall back to the working directory: saves would land wherever the game started.
        throw FileError("The persistent data directory is not set");
    }
    std::string path = runtime->PersistentDataPath().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::optional<std::string> CheckDataDirectory(const std::filesystem::path& directory) {
    FileSystem& fs = FileSystem::Native();
    try {
        if (fs.IsFile(directory)) {
            return std::string("it is a file");
        }
        fs.CreateDirectories(directory);
        // Writing is the only sure test: permissions, read-only mounts and full disks all differ.
        std::filesystem::path probe = directory / ".rollshot-write-check";
        auto file = fs.OpenForWrite(probe);
        file->Write("ok");
        file->Close();
        fs.Remove(probe);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace Rollshot::Data
