#include "src/app/Game.h"
#include "src/app/DebugViews.h"
#include "src/app/Replay.h"
#include "src/app/Window.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/ui/SpriteAtlas.h"
#include "src/app/GameTypes.h"
#include "src/bot/Bot.h"
#include "src/composition/Composition.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/data/PersistentData.h"
#include "src/data/SaveManager.h"
#include "src/debug/DebugOptions.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/StateHash.h"

namespace Rollshot::App {
namespace {

// The boot scene: its context brings up the project context and goes on to the home scene.
constexpr const char* kFirstScene = "Boot";
// Where a stage is played (--stage goes straight there).
constexpr const char* kGameScene = "GameScene";
// A bot run that has not ended after this many frames (a quarter of an hour of play) is stuck.
constexpr int kBotFrameLimit = 60 * 60 * 15;
// Rooms between two samples of the resident memory in bot runs.
constexpr int kMemorySampleRooms = 100;
// Runs in a row that clear no room before --bot-rooms gives up.
constexpr int kIdleRunsLimit = 20;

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

// A folder of its own for one run's saved data, gone with the run.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rollshot-bot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error(pattern + ": cannot make a folder for the run's data");
        }
        _path = pattern;
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Resident memory of this process in KiB (0 where it cannot be read).
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a bot run hands back to whoever asked for it.
struct BotRunHooks {
    Rollshot::Bot::RunReport report;
    // Called as each room is cleared; true stops the run there.
    std::function<bool()> onRoomCleared;
};

int RunOnce(const Options& options, BotRunHooks* hooks);

// --bot-runs / --bot-rooms: run after run, each with the next seed and a fresh data folder,
// then the table of how they went.
int RunBotRuns(const Options& options) {
    int runs = options.botRuns.value_or(options.botRooms ? INT_MAX : 1);
    uint64_t seed = options.seed.value_or(1);
    // The runs' own lines would drown the table: warnings and errors only.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    std::vector<Rollshot::Bot::RunReport> reports;
    std::vector<uint64_t> seeds;
    int rooms = 0;
    int failed = 0;
    int idle = 0;  // runs in a row that cleared no room
    bool enough = false;
    std::printf("memory: 0 rooms, resident %ld KiB\n", ResidentKiB());
    std::fflush(stdout);
    for (int i = 0; i < runs && !enough; ++i) {
        Options one = options;
        one.seed = seed + static_cast<uint64_t>(i);
        one.botRuns.reset();
        one.botRooms.reset();
        BotRunHooks hooks;
        hooks.onRoomCleared = [&] {
            ++rooms;
            if (rooms % kMemorySampleRooms == 0) {
                std::printf("memory: %d rooms, resident %ld KiB\n", rooms, ResidentKiB());
                std::fflush(stdout);
            }
            enough = options.botRooms && rooms >= *options.botRooms;
            return enough;
        };
        bool ok = RunOnce(one, &hooks) == 0;
        failed += ok ? 0 : 1;
        reports.push_back(hooks.report);
        seeds.push_back(*one.seed);
        // Playing on for a room count makes no sense once runs fail, or clear nothing at all.
        idle = hooks.report.roomsCleared > 0 ? 0 : idle + 1;
        if (options.botRooms && !options.botRuns && (!ok || idle >= kIdleRunsLimit)) {
            std::fprintf(stderr, "rollshot: stopped after run %d: %s\n", i + 1,
                         ok ? "the last runs cleared no room" : "the run failed");
            break;
        }
    }
    std::printf("%4s %12s %6s %6s %8s %7s %5s %8s  %s\n", "run", "seed", "stage", "rooms", "coins",
                "deaths", "hits", "frames", "result");
    int cleared = 0;
    long frames = 0;
    double coins = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Rollshot::Bot::RunReport& r = reports[i];
        std::printf("%4zu %12llu %6d %6d %8.0f %7d %5d %8d  %s\n", i + 1,
                    static_cast<unsigned long long>(seeds[i]), r.stageIndex, r.roomsCleared,
                    r.coins, r.deaths, r.hits, r.frames, r.result.c_str());
        cleared += r.result == "cleared" ? 1 : 0;
        frames += r.frames;
        coins += r.coins;
    }
    std::printf("runs %zu, cleared %d, rooms %d, coins %.0f, frames %ld, failed %d\n",
                reports.size(), cleared, rooms, coins, frames, failed);
    return failed > 0 ? 1 : 0;
}

}  // namespace

void InstallStartupHooks(Engine::Runtime& runtime) {
    Rollshot::Composition::Install(runtime);
    InstallDebugViews();
}

int RunGame(const Options& options) {
    if (options.bot && (options.botRuns || options.botRooms)) {
        return RunBotRuns(options);
    }
    return RunOnce(options, nullptr);
}

namespace {

int RunOnce(const Options& options, BotRunHooks* hooks) {
    int exceptionsBefore = Engine::Log::ExceptionCount();
    // A bot plays on saves of its own unless told where.
    std::optional<TempDataDir> botData;
    Options chosen = options;
    if (options.bot && !options.dataDir && !std::getenv("ROLLSHOT_DATA_DIR")) {
        try {
            botData.emplace();
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
        chosen.dataDir = botData->Path().string();
    }
    if (options.stage && !options.scene) {
        chosen.scene = kGameScene;
    }
    std::optional<RunReplay> replay;
    try {
        replay.emplace(chosen, FindAssets(options), kFirstScene);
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
        runtime.SetPersistentDataPath(replay->DataDir(FindDataDir(chosen, window != nullptr)));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (auto problem = Rollshot::Data::CheckDataDirectory(runtime.PersistentDataPath())) {
        std::string where = runtime.PersistentDataPath().string();
        if (chosen.dataDir || std::getenv("ROLLSHOT_DATA_DIR")) {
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

    std::string scene = replay->Replaying() ? replay->Scene() : chosen.scene.value_or(kFirstScene);
    std::unique_ptr<Rollshot::Bot::Bot> bot;
    Engine::Subscription botRooms;
    bool stopBot = false;
    if (options.bot) {
        Rollshot::Bot::Bot::Settings settings;
        settings.maxFrames = options.frames.value_or(kBotFrameLimit);
        // In frames of the game's 60 a second.
        settings.reactionFrames = (options.botReactionMs.value_or(0) * 60 + 500) / 1000;
        bot = std::make_unique<Rollshot::Bot::Bot>(runtime, settings);
        if (hooks && hooks->onRoomCleared) {
            botRooms = bot->OnRoomCleared.Subscribe([&] { stopBot = hooks->onRoomCleared(); });
        }
    }
    if (!assets.HasScene(scene)) {
        return Fail("no scene \"" + scene + "\" in " + (assets.Root() / "scenes").string());
    }
    try {
        LoadCollisionMatrix(assets);
        // Read before any scene: a broken project template stops the start here, with its file
        // and field, instead of inside a context's callback where the game would run on.
        assets.FindResource(Rollshot::Composition::ProjectInitializer::ProjectFilename);
        if (options.stage) {
            // The stage the game scene plays, chosen before it loads (as home does).
            Rollshot::Composition::ProjectInitializer::Instance().Initialize([&] {
                auto* info = Rollshot::Composition::InjectionContainer::Instance()
                                 .Injector()
                                 .Get<Rollshot::Stage::GameInfo>();
                if (!info) {
                    throw std::runtime_error("--stage: the project context has no GameInfo");
                }
                info->SetSelectedStageIndex(*options.stage);
                info->Rooms().clear();
            });
        }
        Engine::Log::Info("Start-up: loading scene {}", scene);
        runtime.LoadSceneNow(scene);
        Rollshot::Debug::DebugOptions::OnStartup();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (bot) {
        while (!runtime.QuitRequested() && !bot->Finished() && !stopBot) {
            runtime.Frame();
        }
    } else if (options.frames) {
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
    if (bot) {
        Rollshot::Bot::RunReport report = bot->Report();
        if (stopBot && !bot->Finished()) {
            report.result = "stopped";
        }
        if (hooks) {
            hooks->report = report;
        } else {
            std::printf(
                "bot: stage %d, %d rooms cleared, %.0f coins, %d deaths, %d hits, %d frames: %s\n",
                report.stageIndex, report.roomsCleared, report.coins, report.deaths, report.hits,
                report.frames, report.result.c_str());
            std::fflush(stdout);
        }
        bot.reset();
    }
    runtime.Quit();
    if (int errors = Engine::Log::ExceptionCount() - exceptionsBefore; errors > 0) {
        return Fail(std::to_string(errors) + " exception(s) were logged during the run");
    }
    return 0;
}

}  // namespace

}  // namespace Rollshot::App
