#include <gtest/gtest.h>

#include "src/debug/DebugOptions.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "tests/stage/StageWorld.h"

using Rollshot::Debug::DebugOptions;
using StageTest::StageSettings;
using StageTest::StageWorld;

namespace {

// The console's room actions in a live room of the real gameplay content.
class DebugRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        StageSettings settings;
        settings.roomManager = {{"spawnDelay", 0.5}, {"spawnTime", 1}, {"spawnOffsetDelay", 0}};
        world.Start(settings);
        DebugOptions::OnStartup();
        world.rooms->LoadRoom(0);
        ASSERT_TRUE(world.RunUntil([&] { return world.enemies->EnemyCount() >= 2; }, 5));
    }
    void TearDown() override { DebugOptions::Reset(); }

    StageWorld world;
};

TEST_F(DebugRoomTest, KillAllEnemiesKillsEachThroughTheNormalDeath) {
    int deaths = 0;
    Engine::Subscription counting =
        world.enemies->OnDestroyed.Subscribe([&](auto&&...) { ++deaths; });
    int alive = world.enemies->EnemyCount();
    DebugOptions::Current()->KillAllEnemies();
    EXPECT_EQ(deaths, alive);
    EXPECT_TRUE(world.enemies->ActiveEnemies().empty());  // until the wave sends more
    world.Frames(2);
}

TEST_F(DebugRoomTest, CompleteRoomEndsTheRoomWhateverIsLeftToSpawn) {
    bool completed = false;
    Engine::Subscription done = world.rooms->OnRoomComplete.Subscribe([&] { completed = true; });
    DebugOptions::Current()->CompleteRoom();
    EXPECT_TRUE(world.enemies->ActiveEnemies().empty());
    EXPECT_TRUE(world.RunUntil([&] { return completed; }, 10));
}

}  // namespace
