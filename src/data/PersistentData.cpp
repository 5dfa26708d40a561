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

}  // namespace Rollshot::Data
