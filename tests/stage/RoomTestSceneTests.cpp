#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& line : lines) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

// The authored room test: the test stage's two rooms, the hero standing where each room puts it
// and shooting whatever it sees, until both rooms are complete.
TEST(RoomTestSceneTest, TheHeroStandingStillClearsBothRoomsOfTheTestStage) {
    StageWorld world;
    StageSettings settings;
    settings.ownStage = false;
    settings.stageIndex = 1;
    Engine::LogCapture log;
    world.Start(settings, /*armed=*/true);
    ASSERT_EQ(world.gameInfo->Rooms().size(), 2u);

    ASSERT_TRUE(world.RunUntil([&] { return world.driver->StageComplete(); }, 120))
        << "the stage did not end";
    EXPECT_GT(world.hero->Hp(), 0);

    std::vector<std::string> lines = log.Messages(Engine::LogLevel::Info);
    for (const char* expected :
         {"Room 1 of 2 started", "Room 1: wave 1 of 2 is coming", "Room 1: wave 2 of 2 is coming",
          "Room 1 complete", "Room 2 of 2 started", "Room 2: wave 1 of 1 is coming",
          "Room 2 complete", "All 2 rooms complete"}) {
        EXPECT_EQ(CountContaining(lines, expected), 1) << expected;
    }
    // Four chasers and two shooters, then three chasers and a shooter: all of them die.
    EXPECT_EQ(CountContaining(lines, "Chaser died"), 7);
    EXPECT_EQ(CountContaining(lines, "Shooter died"), 3);
    int drops = CountContaining(lines, "data/pickups/coin dropped at");
    EXPECT_GT(drops, 0);
    EXPECT_EQ(CountContaining(lines, "Picked up data/pickups/coin"), drops);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
