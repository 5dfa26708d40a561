#include "src/app/Game.h"
#include "src/app/DebugViews.h"
#include "src/app/Replay.h"
#include "src/app/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/ui/SpriteAtlas.h"
#include "src/app/GameTypes.h"
#include "src/composition/Composition.h"
#include "src/composition/ProjectInitializer.h"
#include "src/data/PersistentData.h"
#include "src/data/SaveManager.h"
#include "src/debug/DebugOptions.h"
#include "src/gameplay/stage/StateHash.h"

namespace Rollshot::App {
namespace {

// The boot scene: its context brings up the project context and goes on to the home scene.
constexpr const char* kFirstScene = "Boot";

int Fail(const std::string& line) {
    std::fprintf(stderr, "rollshot: %s\n", line.c_str());
    return 1;
}

std::filesystem::path FindAssets(const Options& options) {
    if (options.assetsDir) {
        return *options.assetsDir;
    }
    if (const char* env = std::getenv("ROLLSHOT_ASSETS")) {
        return env;
    }
    // Next to the binary once installed; in the source tree when run from build/<preset>/bin.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (std::filesystem::path dir = exe.parent_path(); !ec && !dir.empty();
         dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "assets" / "scenes")) {
            return dir / "assets";
        }
        if (dir == dir.root_path()) {
            break;
        }
    }
    return "assets";
}

std::filesystem::path FindDataDir(const Options& options, bool windowed) {
    if (options.dataDir) {
        return *options.dataDir;
    }
    if (const char* env = std::getenv("ROLLSHOT_DATA_DIR")) {
        return env;
    }
    if (windowed) {
        return WindowDataDir();
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        return std::filesystem::path(xdg) / "Rollshot";
    }
    if (const char* home = std::getenv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "Rollshot";
    }
    return "Rollshot-data";
}

// The game's collision layers, and which of them pass through each other, come from content:
// read once, before the first scene names a layer.
void LoadCollisionMatrix(const Engine::AssetDatabase& assets) {
    std::filesystem::path file = assets.Root() / "physics.json";
    if (!std::filesystem::exists(file)) {
        return;
    }
    std::string display = (assets.Root().filename() / "physics.json").string();
    Engine::Physics::Instance().SetCollisionMatrix(Engine::CollisionMatrix::Load(file, display));
}

}  // namespace

void InstallStartupHooks(Engine::Runtime& runtime) {
    Rollshot::Composition::Install(runtime);
    InstallDebugViews();
}

int RunGame(const Options& options) {
    std::optional<RunReplay> replay;
    try {
        replay.emplace(options, FindAssets(options), kFirstScene);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    std::unique_ptr<Engine::Platform> platform;
    Engine::Platform* window = nullptr;
    if (!options.headless) {
        try {
            platform = OpenWindow(options.window);
            window = platform.get();
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    try {
        platform = replay->Wrap(std::move(platform));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    Engine::Runtime runtime(std::move(platform));
    try {
        runtime.SetPersistentDataPath(replay->DataDir(FindDataDir(options, window != nullptr)));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (auto problem = Rollshot::Data::CheckDataDirectory(runtime.PersistentDataPath())) {
        std::string where = runtime.PersistentDataPath().string();
        if (options.dataDir || std::getenv("ROLLSHOT_DATA_DIR")) {
            // The player chose the place: a wrong choice is theirs to fix before playing.
            return Fail("cannot keep progress in " + where + ": " + *problem);
        }
        // The platform's own place is unusable: play on, said once, that nothing is kept.
        std::fprintf(stderr, "rollshot: progress will not be saved: cannot write to %s: %s\n",
                     where.c_str(), problem->c_str());
        Rollshot::Data::SaveManager::SetWritingDisabled(true);
    }
    if (replay->Recording() || replay->Replaying()) {
        runtime.Rng().Seed(replay->Seed());
    } else if (options.seed) {
        runtime.Rng().Seed(*options.seed);
    }
    RegisterGameTypes();
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Install(runtime, FindAssets(options));
    try {
        Engine::UI::SpriteAtlas::Instance().LoadFolder(assets.Root() / "ui" / "sprites");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (window) {
        InstallWindowDevices(*window);
    }
    InstallStartupHooks(runtime);
    try {
        replay->Prepare(runtime);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::string scene = replay->Replaying() ? replay->Scene() : options.scene.value_or(kFirstScene);
    if (!assets.HasScene(scene)) {
        return Fail("no scene \"" + scene + "\" in " + (assets.Root() / "scenes").string());
    }
    try {
        LoadCollisionMatrix(assets);
        // Read before any scene: a broken project template stops the start here, with its file
        // and field, instead of inside a context's callback where the game would run on.
        assets.FindResource(Rollshot::Composition::ProjectInitializer::ProjectFilename);
        Engine::Log::Info("Start-up: loading scene {}", scene);
        runtime.LoadSceneNow(scene);
        Rollshot::Debug::DebugOptions::OnStartup();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (options.frames) {
        runtime.RunFrames(*options.frames);
    } else {
        while (!runtime.QuitRequested()) {
            runtime.Frame();
        }
    }
    std::optional<uint64_t> endHash;
    if (Rollshot::Stage::RunStateHash* hash = Rollshot::Stage::RunStateHash::Find()) {
        endHash = hash->Log("end of run");
    }
    std::string replayFault;
    try {
        replayFault = replay->Finish(endHash);
    } catch (const std::exception& e) {
        replayFault = e.what();
    }
    if (!replayFault.empty()) {
        runtime.Quit();
        return Fail(replayFault);
    }
    if (options.screenshot) {
        try {
            SaveScreenshot(*window, *options.screenshot);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    runtime.Quit();
    if (int errors = Engine::Log::ExceptionCount(); errors > 0) {
        return Fail(std::to_string(errors) + " exception(s) were logged during the run");
    }
    return 0;
}

}  // namespace Rollshot::App
