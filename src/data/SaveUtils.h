#pragma once

#include <string>

#include "src/data/FileSystem.h"

namespace Rollshot::Data {

class SaveUtils {
public:
    // Deletes the whole save folder of the persistent data directory, logging each file and
    // directory it deletes, then "Save on disk deleted". A missing folder only logs the last line.
    // Throws FileError when something cannot be deleted.
    static void ClearSaveOnDisk(FileSystem& fileSystem = FileSystem::Native());

private:
    static void DeleteDirectory(const std::string& targetDir, FileSystem& fileSystem);
};

}  // namespace Rollshot::Data
