#include "src/data/SaveUtils.h"

#include "engine/core/Log.h"
#include "src/data/FileReadWriter.h"
#include "src/data/PersistentData.h"

namespace Rollshot::Data {
namespace {

std::string Join(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/') {
        return directory + name;
    }
    return directory + "/" + name;
}

}  // namespace

void SaveUtils::ClearSaveOnDisk(FileSystem& fileSystem) {
    std::string folder = PersistentDataPath() + "/" + FileReadWriter::Subfolder;
    if (fileSystem.IsDirectory(folder)) {
        DeleteDirectory(folder, fileSystem);
    }
    if (!fileSystem.IsDirectory(folder)) {
        Engine::Log::Info("Save on disk deleted");
    }
}

void SaveUtils::DeleteDirectory(const std::string& targetDir, FileSystem& fileSystem) {
    fileSystem.MakeWritable(targetDir);
    for (const FileSystem::Entry& entry : fileSystem.List(targetDir)) {
        std::string path = Join(targetDir, entry.path.filename().string());
        if (entry.isDirectory) {
            DeleteDirectory(path, fileSystem);
        } else {
            fileSystem.MakeWritable(path);
            fileSystem.Remove(path);
            Engine::Log::Info("{} deleted...", path);
        }
    }
    fileSystem.Remove(targetDir);
    Engine::Log::Info("{} deleted", targetDir);
}

}  // namespace Rollshot::Data
