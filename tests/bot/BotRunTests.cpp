#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "tests/support/RunRollshot.h"
#include "tests/support/TempDir.h"

namespace {

using Testing::RunResult;
using Testing::RunRollshot;

std::vector<std::string> HashLines(const std::string& output) {
    std::vector<std::string> lines;
    std::regex line(R"(state hash [0-9a-f]{16} \([^)]*\))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        lines.push_back(it->str());
    }
    return lines;
}

// The room test scene's two rooms, fought by the bot: well inside this many frames when it
// plays as it should (it clears them in about half of it).
constexpr int kTwoRoomBudget = 4800;

TEST(BotRunTest, ClearsTheTwoTestRoomsWithinItsFrameBudget) {
    // At once, and with a player's reaction time (the thumb follows a quarter second late).
    for (const char* reaction : {"0", "250"}) {
        RunResult r = RunRollshot("--headless --bot --scene RoomTest --seed 3 --frames " +
                                  std::to_string(kTwoRoomBudget) + " --bot-reaction " + reaction);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("Room 1 complete"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Room 2 complete"), std::string::npos) << r.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            r.output, m,
            std::regex(R"(bot: stage 1, (\d+) rooms cleared, (\d+) coins, (\d+) deaths, )"
                       R"((\d+) hits, (\d+) frames: (\w+))")))
            << r.output;
        EXPECT_EQ(m[1], "2") << reaction;
        EXPECT_EQ(m[6], "cleared") << reaction << "\n" << r.output;
        EXPECT_LT(std::stoi(m[5]), kTwoRoomBudget) << reaction;
    }
}

TEST(BotRunTest, ARecordedBotRunReplaysToTheSameHashesAndOneChangedFrameShows) {
    Testing::TempDir dir;
    std::string file = (dir / "bot.rsir").string();
    RunResult played = RunRollshot("--headless --bot --scene RoomTest --seed 11 --record " + file);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ASSERT_NE(played.output.find(": cleared"), std::string::npos) << played.output;
    std::vector<std::string> hashes = HashLines(played.output);
    // Each room as it starts and completes, and the end.
    ASSERT_EQ(hashes.size(), 5u) << played.output;

    RunResult replayed = RunRollshot("--headless --replay " + file);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("matched the recorded end"), std::string::npos)
        << replayed.output;
    EXPECT_EQ(HashLines(replayed.output), hashes);

    // One move of the thumb, early in the first room, goes elsewhere.
    Engine::InputRecording recording = Engine::InputRecording::Read(file);
    bool changed = false;
    int pointerFrames = 0;
    for (Engine::RecordedFrame& frame : recording.frames) {
        for (Engine::InputChange& c : frame.changes) {
            if (c.kind == Engine::InputChange::Kind::Pointer &&
                c.phase == Engine::PointerPhase::Move && c.pointerId == 0 && ++pointerFrames == 3) {
                c.position.x += 200;
                changed = true;
            }
        }
        if (changed) {
            break;
        }
    }
    ASSERT_TRUE(changed) << "the bot never moved its thumb";
    std::string other = (dir / "changed.rsir").string();
    recording.Write(other);
    RunResult differs = RunRollshot("--headless --replay " + other);
    EXPECT_NE(differs.exitCode, 0) << differs.output;
    EXPECT_NE(differs.output.find("ended with state hash"), std::string::npos) << differs.output;
    EXPECT_NE(HashLines(differs.output), hashes);
}

TEST(BotRunTest, ABotRunOfTheGameSceneFromHomesSaveReplaysRoomByRoom) {
    // The stage the fresh save is at, with the real screens: the bot taps room complete and
    // stage complete, and the run ends back home.
    Testing::TempDir dir;
    std::string file = (dir / "stage.rsir").string();
    RunResult played = RunRollshot("--headless --bot --scene GameScene --seed 4 --record " + file);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("rooms cleared"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find(": cleared"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("Back home with the run's coins"), std::string::npos)
        << played.output;
    std::vector<std::string> hashes = HashLines(played.output);
    ASSERT_GE(hashes.size(), 4u) << played.output;

    RunResult replayed = RunRollshot("--headless --replay " + file);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("matched"), std::string::npos) << replayed.output;
    EXPECT_EQ(HashLines(replayed.output), hashes);
}

}  // namespace
