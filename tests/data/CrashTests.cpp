#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "src/data/CurrencyModel.h"
#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;

// Runs the saving game and kills it with SIGKILL at a random moment of the save pass that follows
// its `passes`-th completed one; returns everything it printed. The moment is taken as a random
// part of how long the last pass took, so that it falls anywhere in a write however slow the
// disk is.
std::string RunAndKill(const std::filesystem::path& dataDir, int passes, std::mt19937& random) {
    int output[2];
    if (::pipe(output) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        // A cross build's child runs under its emulator, like the test itself.
        if (const char* emulator = ROLLSHOT_EMULATOR; *emulator) {
            ::execl(emulator, emulator, ROLLSHOT_SAVE_CRASH_CHILD, dataDir.c_str(),
                    static_cast<char*>(nullptr));
        } else {
            ::execl(ROLLSHOT_SAVE_CRASH_CHILD, ROLLSHOT_SAVE_CRASH_CHILD, dataDir.c_str(),
                    static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ::close(output[1]);

    using Clock = std::chrono::steady_clock;
    std::string printed;
    char buffer[4096];
    Clock::time_point previousLine = Clock::now();
    Clock::duration lastPass{};
    auto lines = [&] { return std::count(printed.begin(), printed.end(), '\n'); };
    pollfd ready{output[0], POLLIN, 0};
    while (lines() < passes + 1 && ::poll(&ready, 1, 10000) > 0) {
        ssize_t count = ::read(output[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        long before = lines();
        printed.append(buffer, static_cast<size_t>(count));
        if (lines() > before) {
            Clock::time_point now = Clock::now();
            lastPass = (now - previousLine) / (lines() - before);
            previousLine = now;
        }
    }
    auto span = std::chrono::duration_cast<std::chrono::microseconds>(lastPass).count();
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, std::max<long long>(span, 1))(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ssize_t count;
    while ((count = ::read(output[0], buffer, sizeof buffer)) > 0) {
        printed.append(buffer, static_cast<size_t>(count));
    }
    ::close(output[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended by itself; it printed:\n"
        << printed;
    return printed;
}

struct Printed {
    std::optional<int> loaded;
    std::optional<int> lastSaved;
};

Printed Parse(const std::string& printed) {
    Printed result;
    std::istringstream lines(printed);
    std::string word;
    int value = 0;
    while (lines >> word >> value) {
        (word == "loaded" ? result.loaded : result.lastSaved) = value;
    }
    return result;
}

using CrashTest = SaveManagerTest;

// A phone kills apps at any moment. Killed 200 times at random moments while it saves every
// frame, the game must each time leave records that load without complaint and hold either the
// last values it saved or the ones it was saving.
TEST_F(CrashTest, RecordsSurviveSigkillAtRandomMoments) {
    unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> passes(1, 3);

    int storedStage = 0;  // what the last check found on disk
    for (int kill = 0; kill < 200; ++kill) {
        Printed printed = Parse(RunAndKill(DataDir(), passes(random), random));
        SCOPED_TRACE("kill " + std::to_string(kill));
        if (printed.loaded) {
            ASSERT_EQ(*printed.loaded, storedStage);
        }
        ASSERT_TRUE(printed.lastSaved.has_value()) << "the game did not get to save";
        // The pass under way when the game died was writing the stage after the last one saved;
        // it writes the player file, then the currency file, each on its own.
        int saved = *printed.lastSaved;
        int writing = saved + 1;

        LogCapture log;
        auto& manager = NewSaveManager(false);
        Rollshot::Data::PlayerModel player;
        bool found = LoadPlayer(manager, player);
        Rollshot::Data::CurrencyModel wallet;
        manager.TryLoad(wallet, nullptr,
                        std::make_unique<Rollshot::Data::FileReadWriter>("currencies"));
        ASSERT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
        ASSERT_TRUE(SetAside("player.sav").empty());
        ASSERT_TRUE(SetAside("currencies.sav").empty());

        int stage = found ? player.PlayerSave().TopStageIndex() : 0;
        ASSERT_TRUE(stage == saved || stage == writing) << stage << ", saved " << saved;
        if (found) {
            ASSERT_NE(player.GetHero("ranger"), nullptr);
            ASSERT_EQ(player.GetHero("ranger")->Level(), stage);
        }
        float coins = wallet.GetValue("coin");
        ASSERT_TRUE(coins == saved || coins == writing) << coins << ", saved " << saved;
        storedStage = stage;
    }
    EXPECT_GE(storedStage, 200);
}

}  // namespace
}  // namespace RollshotTests
