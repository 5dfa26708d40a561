#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunRollshot.h"
#include "tests/support/TempDir.h"

namespace {

using Testing::RunResult;
using Testing::RunRollshot;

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

TEST_F(RollshotRunTest, TheShippedBootstrapSceneWiresItsContextAndBinderWithoutAnError) {
    RunResult r =
        RunRollshot("--headless --scene Bootstrap --frames 120 --assets " +
                    std::string(ROLLSHOT_ASSETS_DIR) + " --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[exception]"), std::string::npos) << r.output;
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

std::vector<std::string> HashLines(const std::string& output) {
    std::vector<std::string> lines;
    for (size_t at = output.find("state hash "); at != std::string::npos;
         at = output.find("state hash ", at + 1)) {
        lines.push_back(output.substr(at, output.find('\n', at) - at));
    }
    return lines;
}

TEST_F(RollshotRunTest, ARecordedRoomTestReplaysToTheSameStateHashes) {
    std::string shipped = "--assets " + std::string(ROLLSHOT_ASSETS_DIR);
    std::string file = (data.Path() / "run.rsir").string();
    RunResult recorded =
        RunRollshot("--headless --scene RoomTest --frames 2400 --seed 11 " + shipped +
                    " --data-dir " + (data.Path() / "a").string() + " --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::vector<std::string> hashes = HashLines(recorded.output);
    // Each room as it starts and completes, and the end of the run.
    ASSERT_EQ(hashes.size(), 5u) << recorded.output;
    EXPECT_NE(hashes.back().find("(end of run)"), std::string::npos);

    RunResult replayed = RunRollshot("--headless " + shipped + " --replay " + file);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(HashLines(replayed.output), hashes);
    EXPECT_NE(replayed.output.find("replay of 2400 frames matched"), std::string::npos);
}

TEST_F(RollshotRunTest, AReplayCarriesTheSavedProgressButNoBackendSecret) {
    Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    auto put = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((data.Path() / path).parent_path());
        std::ofstream(data.Path() / path) << text;
    };
    put("Save/player.sav", R"({"Level": 7})");
    put("backend.json", R"({"client_id": "rollshot-desktop", "client_secret": "s3cr3t-value"})");
    put("Backend/session.token", "token-that-must-stay");
    std::string file = (data.Path() / "run.rsir").string();
    ASSERT_EQ(RunRollshot(Common() + " --scene Empty --frames 5 --record " + file).exitCode, 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(R"({"Level": 7})"), std::string::npos);
    EXPECT_EQ(bytes.find("s3cr3t-value"), std::string::npos);
    EXPECT_EQ(bytes.find("token-that-must-stay"), std::string::npos);
}

TEST_F(RollshotRunTest, AReplayOfOtherContentOrADamagedOneIsRefusedWithOneLine) {
    Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    std::string file = (data.Path() / "run.rsir").string();
    ASSERT_EQ(RunRollshot(Common() + " --scene Empty --frames 20 --record " + file).exitCode, 0);
    std::string replay = "--headless --assets " + assets.Path().string() + " --replay " + file;
    ASSERT_EQ(RunRollshot(replay).exitCode, 0);

    // The content moves on: a changed file.
    Write("scenes/Empty.json", R"({"objects": [{"name": "Something"}]})");
    RunResult foreign = RunRollshot(replay);
    EXPECT_NE(foreign.exitCode, 0);
    EXPECT_TRUE(foreign.output.starts_with("rollshot: " + file + ": recorded with other content"))
        << foreign.output;
    EXPECT_EQ(std::count(foreign.output.begin(), foreign.output.end(), '\n'), 1) << foreign.output;

    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(10);
        f.put('\x55');
    }
    RunResult damaged = RunRollshot(replay);
    EXPECT_NE(damaged.exitCode, 0);
    EXPECT_EQ(damaged.output,
              "rollshot: " + file +
                  ": damaged or cut short replay (its checksum does not match its content)\n");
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

// The lines the game writes of its own accord (not the log's "[info] ..." lines).
std::vector<std::string> OwnLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        std::string line = output.substr(start, end - start);
        if (line.starts_with("rollshot: ")) {
            lines.push_back(line);
        }
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

TEST_F(RollshotRunTest, AnUnusableDataDirectoryIsSaidInOneLineAtStart) {
    Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    std::filesystem::path file = data.Path() / "taken";
    std::ofstream(file) << "not a folder";
    std::string scene = "--headless --assets " + assets.Path().string() + " --scene Empty";

    // Chosen on the command line or in the environment: the start stops.
    RunResult r = RunRollshot(scene + " --frames 3 --data-dir " + file.string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.output, "rollshot: cannot keep progress in " + file.string() + ": it is a file\n");
    r = RunRollshot(scene + " --frames 3", "ROLLSHOT_DATA_DIR=" + (file / "inner").string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(
        r.output.rfind("rollshot: cannot keep progress in " + (file / "inner").string() + ": ", 0),
        0u)
        << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;

    // The platform's own place: the game plays on and says once that nothing is kept.
    r = RunRollshot(scene + " --frames 30", "XDG_DATA_HOME=" + file.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = OwnLines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0].rfind("rollshot: progress will not be saved: cannot write to " +
                                 (file / "Rollshot").string() + ": ",
                             0),
              0u)
        << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    // A usable place says nothing.
    r = RunRollshot(scene + " --frames 3 --data-dir " + (data.Path() / "fresh").string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(OwnLines(r.output).empty()) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "fresh"));
}

TEST_F(RollshotRunTest, BrokenProjectTemplateOrCollisionFileStopsTheStartWithOneLine) {
    Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    std::string folder = assets.Path().filename().string();

    Write("resources/ProjectContext.json",
          R"({"name": "ProjectContext", "components": [{"type": "Nope"}]})");
    RunResult r = RunRollshot(Common() + " --scene Empty --frames 5");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.output, "rollshot: " + folder +
                            "/resources/ProjectContext.json: components[0].type: unknown "
                            "component type \"Nope\"\n");
    std::filesystem::remove(assets.Path() / "resources" / "ProjectContext.json");

    // A number too large for a double is the JSON library's error; it still names the file.
    Write("physics.json", R"({"layers": ["Enemy"], "ignore": [["Enemy", 1e309]]})");
    r = RunRollshot(Common() + " --scene Empty --frames 5");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.output.rfind("rollshot: " + folder + "/physics.json: not valid JSON: ", 0), 0u)
        << r.output;
    EXPECT_NE(r.output.find("1e309"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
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
