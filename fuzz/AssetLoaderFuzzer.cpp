// Feeds arbitrary bytes to the content loader as a data asset, a template or a scene. The file
// sits in a content folder beside the game's own content (linked in), so its references can reach
// real assets. A load either succeeds or fails with an AssetError; it never crashes, hangs or
// throws anything else.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/app/Game.h"

namespace {

std::filesystem::path g_root;

[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// A content folder of links to the game's content folders and one folder for the input.
void MakeRoot() {
    std::error_code ec;
    g_root = std::filesystem::temp_directory_path() /
             ("rollshot-asset-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(g_root, ec);
    std::filesystem::create_directories(g_root / "fuzz");
    std::filesystem::create_directories(g_root / "scenes");
    const std::filesystem::path content = ROLLSHOT_CONTENT_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(content)) {
        if (entry.is_directory() && entry.path().filename() != "scenes") {
            std::filesystem::create_directory_symlink(entry.path(),
                                                      g_root / entry.path().filename());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
        std::filesystem::create_symlink(entry.path(), g_root / "scenes" / entry.path().filename());
    }
}

void WriteInput(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    Rollshot::App::RegisterGameTypes();
    MakeRoot();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    return 0;
}

// First byte: the kind of file (data asset, template, scene). The rest: the file's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    int kind = data[0] % 3;
    Engine::Runtime runtime;
    // A fuzzed scene may start the project's services, which save: keep that in the temp root.
    runtime.SetPersistentDataPath(g_root / "fuzz" / "saved");
    Engine::AssetDatabase& db = Engine::AssetDatabase::Install(runtime, g_root);
    try {
        switch (kind) {
            case 0:
                WriteInput(g_root / "fuzz" / "input.json", text);
                db.LoadAsset("fuzz/input");
                break;
            case 1:
                WriteInput(g_root / "fuzz" / "input.json", text);
                db.LoadTemplate("fuzz/input");
                break;
            default:
                WriteInput(g_root / "scenes" / "FuzzInput.json", text);
                runtime.LoadSceneNow("FuzzInput");
                break;
        }
    } catch (const Engine::AssetError&) {
        // Broken content, reported as such.
    } catch (const std::exception& e) {
        Fail(std::string("the loader threw something other than an AssetError: ") + e.what());
    }
    return 0;
}
