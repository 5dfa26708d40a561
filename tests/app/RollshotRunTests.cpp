#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int exitCode;
    std::string output;  // stderr and stdout together
};

RunResult RunRollshot(const std::string& args) {
    // A cross build's game runs under its emulator, like the test itself.
    std::string emulator = ROLLSHOT_EMULATOR;
    std::string command =
        (emulator.empty() ? "" : emulator + " ") + ROLLSHOT_EXE + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class RollshotRunTest : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& text) {
        auto file = assets.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Common() {
        return "--headless --assets " + assets.Path().string() + " --data-dir " +
               data.Path().string();
    }
    Testing::TempDir assets;
    Testing::TempDir data;
};

TEST_F(RollshotRunTest, RunsASceneForTheAskedFramesAndExitsZero) {
    Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    RunResult r = RunRollshot(Common() + " --scene Empty --frames 30 --seed 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(RollshotRunTest, WithoutASceneTheGameBootsToTheHomeSceneAndSavesTheNewPlayer) {
    // No backend settings in the data directory: the game plays offline.
    RunResult r =
        RunRollshot("--headless --frames 10 --assets " + std::string(ROLLSHOT_ASSETS_DIR) +
                    " --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    size_t at = 0;
    for (const char* line :
         {"Start-up: loading scene Boot", "Start-up: target of 60 frames per second",
          "Start-up: no saved player; a new player starts with the default hero",
          "Start-up: wallet loaded", "Start-up: project services bound",
          "Start-up: tracking authorization and social SDK", "Start-up: loading scene HomeScene"}) {
        size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                            << r.output;
        at = found;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(data.Path() / "Save" / "player.sav")) << r.output;

    // The second start is a returning player: offline, the terms are settled on the device,
    // and without an acceptance stored the game waits at the terms.
    RunResult again =
        RunRollshot("--headless --frames 10 --assets " + std::string(ROLLSHOT_ASSETS_DIR) +
                    " --data-dir " + data.Path().string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("Start-up: player loaded"), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("Start-up: waiting for the backend session and the terms"),
              std::string::npos)
        << again.output;
}

TEST_F(RollshotRunTest, TheShippedUiGalleryRunsWithoutAWarning) {
    RunResult r =
        RunRollshot("--headless --scene UiGallery --frames 60 --assets " +
                    std::string(ROLLSHOT_ASSETS_DIR) + " --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(RollshotRunTest, ABrokenSpriteSheetStopsTheStartWithItsFile) {
    Write("scenes/Empty.json", R"({"objects": []})");
    Write("ui/sprites/ui.json", R"({"image": "ui.png", "sprites": {}})");
    RunResult r = RunRollshot(Common() + " --scene Empty --frames 1");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("ui.png: cannot read the image"), std::string::npos) << r.output;
}

TEST_F(RollshotRunTest, TheRoomTestPlaysBothRoomsOfTheTestStageToTheEnd) {
    RunResult r =
        RunRollshot("--headless --scene RoomTest --frames 2400 --assets " +
                    std::string(ROLLSHOT_ASSETS_DIR) + " --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string previous;
    // In this order: each room starts, its waves come, enemies die and drop coins that are
    // picked up, and it completes.
    size_t at = 0;
    for (const char* line :
         {"Room 1 of 2 started", "Room 1: wave 1 of 2 is coming", "Chaser died",
          "Room 1: wave 2 of 2 is coming", "Shooter died", "Room 1 complete", "Room 2 of 2 started",
          "Room 2: wave 1 of 1 is coming", "Room 2 complete", "All 2 rooms complete"}) {
        size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << previous << "\n" << r.output;
        at = found;
        previous = line;
    }
    EXPECT_NE(r.output.find("data/pickups/coin dropped at"), std::string::npos);
    EXPECT_NE(r.output.find("Picked up data/pickups/coin"), std::string::npos);
}

TEST_F(RollshotRunTest, BadStartsExitNonZeroWithOneClearLine) {
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    struct Case {
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"--headless --bogus", "rollshot: unknown option '--bogus'\n"},
        {Common() + " --scene Missing --frames 1",
         "rollshot: no scene \"Missing\" in " + (assets.Path() / "scenes").string() + "\n"},
        {Common() + " --scene Broken --frames 1",
         "[info] Start-up: loading scene Broken\nrollshot: " + assets.Path().filename().string() +
             "/scenes/Broken.json: objects[0].components[0].type: unknown component type "
             "\"Nope\"\n"},
    };
    for (const Case& c : cases) {
        RunResult r = RunRollshot(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_EQ(r.output, c.line) << c.args;
    }
}

}  // namespace

namespace {

// The enemy room, headless: both waves come with every behaviour-driven kind, and the hero
// standing at its spawn kills some of them, with no error on the way.
TEST(EnemyRoomRun, BothWavesComeWithEveryKindAndTheHeroFightsThem) {
    Testing::TempDir data;
    RunResult r =
        RunRollshot("--headless --scene EnemyRoom --frames 1800 --seed 3 --assets " +
                    std::string(ROLLSHOT_ASSETS_DIR) + " --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"Room 1: wave 1 of 2 is coming", "Room 1: wave 2 of 2 is coming",
                             "Wanderer appeared", "RingShooter appeared", "Charger appeared",
                             "ClockShooter appeared", "Sniper appeared", " died, "}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[exception]"), std::string::npos) << r.output;
}

}  // namespace
