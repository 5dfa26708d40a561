#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/CurrencyPickUpData.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomController.h"
#include "src/gameplay/stage/RoomManager.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Rollshot::Stage::EnemyController;

constexpr double Frame = FrameDelta;

// The wave room of the tests (waves of 4 and 2 still enemies, each releasing the next at half its
// size) with a charge of 1 s, a quarter second between spawn points and half-second delays.
StageSettings Timed() {
    StageSettings s;
    s.roomManager = {{"spawnDelay", 0.5},
                     {"spawnTime", 1},
                     {"spawnOffsetDelay", 0.25},
                     {"delayBeforeAutoPickup", 0.5},
                     {"delayBeforeRoomComplete", 0.5}};
    // Every death drops nothing unless a test says otherwise.
    s.lootItems = nlohmann::json::parse(R"([{"weight": 1, "lootData": {"lootType": null}}])");
    return s;
}

// Records when things happen in a room.
struct Timeline {
    explicit Timeline(StageWorld& world) {
        subs.push_back(world.rooms->OnWaveStart.Subscribe([this](int wave) {
            waves.push_back({wave, StageWorld::Now()});
        }));
        subs.push_back(world.enemies->OnCreated.Subscribe(
            [this](EnemyController& e, const Rollshot::Stage::EnemyData&) {
                created.push_back(StageWorld::Now());
                positions.push_back(e.GetTransform().Position());
            }));
        subs.push_back(world.rooms->OnRoomComplete.Subscribe(
            [this] { completed.push_back(StageWorld::Now()); }));
    }
    double WaveStart(int wave) const {
        for (const auto& [w, t] : waves) {
            if (w == wave) {
                return t;
            }
        }
        return -1;
    }
    std::vector<std::pair<int, double>> waves;
    std::vector<double> created;
    std::vector<Engine::Vec3> positions;
    std::vector<double> completed;
    std::vector<Engine::Subscription> subs;
};

void KillAll(StageWorld& world, int keep = 0) {
    while (world.enemies->EnemyCount() > keep) {
        StageWorld::Hit(*world.enemies->ActiveEnemies().front(), 1000);
    }
}

TEST(RoomWaveTest, OneWaveFollowsTheChargeTimingsAndKillsDuringTheChargeDoNotReleaseTheNext) {
    StageWorld world;
    world.Start(Timed());
    Timeline timeline(world);
    double loaded = StageWorld::Now();
    world.rooms->LoadRoom(0);
    // Killed as soon as they appear: the count is always low, yet the wave routine runs out.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            KillAll(world);
            return timeline.WaveStart(1) >= 0;
        },
        10));

    double start = timeline.WaveStart(0);
    EXPECT_NEAR(start - loaded, 0.5, Frame);
    ASSERT_GE(timeline.created.size(), 4u);
    const double expected[] = {1.0, 1.25, 1.5, 1.75};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(timeline.created[i] - start, expected[i], 1e-9) << "enemy " << i;
    }
    // Spawn points in hierarchy order, the inactive one left out.
    const float xs[] = {-6, -2, 2, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(timeline.positions[i].x, xs[i]);
    }
    // The wave's routine ends 4 × 0.25 + 1.75 s after it began; the count is read from then on.
    double next = timeline.WaveStart(1) - start;
    EXPECT_GE(next, 2.75 - 1e-9);
    EXPECT_LE(next, 2.75 + 2 * Frame);
}

TEST(RoomWaveTest, TheNextWaveComesWhenAtMostTheThresholdIsAliveAndTheLastWaitsForNone) {
    StageWorld world;
    world.Start(Timed());
    Timeline timeline(world);
    world.rooms->LoadRoom(0);
    world.Seconds(0.5 + 3.0);  // wave 0 is out and its routine has ended
    ASSERT_EQ(world.enemies->EnemyCount(), 4);
    EXPECT_LT(timeline.WaveStart(1), 0);

    // 4 points at 0.5: released at 2 alive, not at 3.
    StageWorld::Hit(*world.enemies->ActiveEnemies()[0], 1000);
    world.Seconds(1);
    EXPECT_LT(timeline.WaveStart(1), 0) << "released with 3 alive";
    StageWorld::Hit(*world.enemies->ActiveEnemies()[0], 1000);
    double killed = StageWorld::Now();
    world.Frames(2);
    ASSERT_GE(timeline.WaveStart(1), 0) << "not released with 2 alive";
    EXPECT_LE(timeline.WaveStart(1) - killed, 2 * Frame);

    // The last wave ignores its own fraction: 2 left from wave 0 and 2 of wave 1.
    world.Seconds(3);
    ASSERT_EQ(world.enemies->EnemyCount(), 4);
    KillAll(world, 1);
    world.Seconds(3);
    EXPECT_TRUE(timeline.completed.empty()) << "completed with an enemy alive";
    KillAll(world);
    ASSERT_TRUE(world.RunUntil([&] { return !timeline.completed.empty(); }, 3));
}

TEST(RoomWaveTest, ARoomWithoutWavesSpawnsAllItsPointsAtOnceAndCompletesWhenTheyAreDead) {
    StageWorld world;
    world.Start(Timed());
    Timeline timeline(world);
    world.rooms->LoadRoom(1);
    world.Seconds(0.5 + 0.5 + 1.6);
    EXPECT_EQ(timeline.waves.size(), 1u);
    EXPECT_EQ(world.enemies->EnemyCount(), 3);
    EXPECT_EQ(timeline.created.size(), 3u);
    KillAll(world, 1);
    world.Seconds(2);
    EXPECT_TRUE(timeline.completed.empty());
    KillAll(world);
    double last = StageWorld::Now();
    ASSERT_TRUE(world.RunUntil([&] { return !timeline.completed.empty(); }, 3));
    // No pick-ups: the two delays only.
    EXPECT_NEAR(timeline.completed[0] - last, 1.0, 2 * Frame);
}

TEST(RoomCompleteTest, PickUpsArePulledAfterTheDelayAndTheRoomCompletesOnlyOnceAllAreCollected) {
    StageWorld world;
    StageSettings settings = Timed();
    settings.lootItems = nlohmann::json::parse(
        R"([{"weight": 1, "lootData": {"lootType": "@data/pickups/coin", "quantity": 1}}])");
    world.Start(settings);
    Timeline timeline(world);
    double collected = -1;
    auto onCollected = world.pickUps->OnCollected.Subscribe(
        [&](Rollshot::Stage::PickUpController&) { collected = StageWorld::Now(); });
    world.rooms->LoadRoom(1);
    world.Seconds(0.5 + 2.25 + 0.25);  // the wave's routine has ended
    KillAll(world);
    double lastKill = StageWorld::Now();
    ASSERT_EQ(world.pickUps->ActivePickUps().size(), 3u);  // far from the hero: they lie still

    world.Seconds(0.5 - 2 * Frame);
    EXPECT_TRUE(world.pickUps->MovingPickUps().empty()) << "pulled before the delay";
    ASSERT_TRUE(world.RunUntil([&] { return !world.pickUps->MovingPickUps().empty(); }, 0.1));
    EXPECT_NEAR(StageWorld::Now() - lastKill, 0.5, 2 * Frame);
    EXPECT_EQ(world.pickUps->MovingPickUps().size(), 3u);

    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!timeline.completed.empty()) {
                EXPECT_TRUE(world.pickUps->ActivePickUps().empty());
                return true;
            }
            return false;
        },
        10));
    EXPECT_NEAR(timeline.completed[0] - collected, 0.5, 2 * Frame);
    // Three coins at stage index 0, in the run's purse.
    const auto& coin = Engine::AssetDatabase::Instance().Load<Rollshot::Stage::CurrencyPickUpData>(
        "data/pickups/coin");
    EXPECT_FLOAT_EQ(world.heroInfo->CurrencyModel().GetValue("coin"), 3 * coin.Value().BaseValue);
}

TEST(RoomCompleteTest, ForceCompleteDuringAChargeRemovesTheEffectsSpawnsNothingMoreAndCompletes) {
    StageWorld world;
    world.Start(Timed());
    Timeline timeline(world);
    world.rooms->LoadRoom(0);
    world.Seconds(0.5 + 1.1);  // the first enemy is out, three points charge
    ASSERT_EQ(world.enemies->EnemyCount(), 1);
    ASSERT_EQ(world.rooms->SpawnVfxList().size(), 3u);

    world.rooms->ForceComplete();
    EXPECT_TRUE(world.rooms->SpawnVfxList().empty());
    for (const auto& weak : world.vfx->ActiveVfx()) {
        if (auto* effect = weak.Get()) {
            EXPECT_NE(effect->GetSceneObject().Name(), "SpawnCharge");
        }
    }
    ASSERT_TRUE(world.RunUntil([&] { return !timeline.completed.empty(); }, 5));
    world.Seconds(2);
    EXPECT_EQ(timeline.created.size(), 1u);
    EXPECT_EQ(world.enemies->EnemyCount(), 1) << "the living enemy is left alone";
    EXPECT_EQ(timeline.completed.size(), 1u);
}

TEST(RoomStageTest, EnemyHealthGrowsWithTheStageIndex) {
    // BaseHp 10; increments BaseValue 2 × 1.5^(k − 1) for k below the stage index.
    auto expected = [](int stage) {
        double hp = 10;
        for (int k = 0; k < stage; ++k) {
            hp += 2 * std::pow(1.5, k - 1);
        }
        return hp;
    };
    for (int stage : {0, 1, 7}) {
        StageWorld world;
        StageSettings settings = Timed();
        settings.stageIndex = stage;
        world.Start(settings);
        world.rooms->LoadRoom(1);
        world.Seconds(0.5 + 0.5 + 1.6);
        ASSERT_EQ(world.enemies->EnemyCount(), 3) << "stage " << stage;
        for (EnemyController* enemy : world.enemies->ActiveEnemies()) {
            EXPECT_NEAR(enemy->MaxHp(), expected(stage), 1e-4) << "stage " << stage;
            EXPECT_FLOAT_EQ(enemy->Hp(), enemy->MaxHp());
        }
    }
    EXPECT_DOUBLE_EQ(expected(0), 10);
    EXPECT_NEAR(expected(1), 10 + 2 / 1.5, 1e-12);
}

TEST(RoomLoadTest, TheMeshDescribesOnlyTheNewRoomInTheFrameItIsLoaded) {
    StageWorld world;
    StageSettings settings = Timed();
    settings.roomManager["spawnDelay"] = 100;
    world.Start(settings);
    world.rooms->LoadRoom(0);
    const Engine::Vec3 corner{12, 0, 12};  // floor of the wave room only
    auto nearest = Engine::Navigation::Instance().FindNearestPoint(corner);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_LT(Engine::Vec3::Distance(*nearest, corner), 0.5f);
    EXPECT_NEAR(world.hero->GetTransform().Position().z, -10, 1e-4);

    world.rooms->LoadRoom(1);  // same frame: the wave room is only flagged for destruction
    nearest = Engine::Navigation::Instance().FindNearestPoint(corner);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_GT(Engine::Vec3::Distance(*nearest, corner), 8.0f);
    EXPECT_LT(Engine::Vec3::Distance(world.rooms->GetSampledPosition(corner), *nearest), 1e-4f);
    EXPECT_NEAR(world.hero->GetTransform().Position().z, -4, 1e-4);
    world.Frames(1);
    EXPECT_EQ(world.runtime.ActiveScene().FindRoot("WaveRoom"), nullptr);
    EXPECT_NE(world.rooms->Room(), nullptr);
}

TEST(RoomLoadTest, LoadingARoomEndsWhatTheOldRoomWasStillSpawning) {
    StageWorld world;
    world.Start(Timed());
    Timeline timeline(world);
    world.rooms->LoadRoom(0);
    world.Seconds(0.5 + 1.1);  // one enemy out, three points of the wave room charging
    ASSERT_EQ(world.rooms->SpawnVfxList().size(), 3u);
    world.rooms->LoadRoom(1);
    EXPECT_TRUE(world.rooms->SpawnVfxList().empty());
    world.Seconds(4);
    // The wave room's points stand at z 8 and beyond; the open room's below 6.
    ASSERT_EQ(timeline.created.size(), 1u + 3u);
    for (size_t i = 1; i < timeline.positions.size(); ++i) {
        EXPECT_LT(timeline.positions[i].z, 6) << "an enemy of the old room appeared";
    }
}

TEST(RoomLoadTest, AChaserWalksRoundTheDividerOfTheTestRoomToTheHero) {
    StageWorld world;
    StageSettings settings = Timed();
    settings.roomManager["spawnDelay"] = 100;  // no waves: one chaser, placed by hand
    world.Start(settings);
    auto& assets = Engine::AssetDatabase::Instance();
    world.gameInfo->Rooms()[0] = assets.LoadTemplate("templates/rooms/test_waves")
                                     .GetComponent<Rollshot::Stage::RoomController>();
    world.rooms->LoadRoom(0);
    world.Frames(2);
    Engine::Vec3 hero = world.hero->GetTransform().Position();

    // The divider stands from x −5 to 5 at z 2: the way round is longer than the straight line.
    Engine::NavMeshPath path;
    ASSERT_TRUE(Engine::Navigation::Instance().Mesh().CalculatePath({0, 0, 7}, hero, path));
    EXPECT_GT(path.Length(), Engine::Vec3::Distance({0, 0, 7}, hero) + 2);

    Rollshot::Stage::EnemyCreateInfo info;
    info.EnemyData = &assets.Load<Rollshot::Stage::EnemyData>("data/enemies/chaser");
    info.Origin = {0, 0, 7};
    info.Target = &world.hero->GetSceneObject();
    info.Hp = 100;
    EnemyController& chaser = world.enemies->Create(info);
    float widestCrossing = 0;
    bool arrived = world.RunUntil(
        [&] {
            Engine::Vec3 p = chaser.GetTransform().Position();
            if (std::abs(p.z - 2) < 0.4f) {
                widestCrossing = std::max(widestCrossing, std::abs(p.x));
            }
            return Engine::Vec3::Distance(p, hero) < 2.2f;
        },
        20);
    EXPECT_TRUE(arrived);
    EXPECT_GT(widestCrossing, 5.0f) << "walked through the divider";
}

TEST(CoverSpotTest, TheHeroCannotRollInsideACoverSpotAndCanAgainOutside) {
    StageWorld world;
    StageSettings settings = Timed();
    settings.roomManager["spawnDelay"] = 100;
    world.Start(settings);
    world.rooms->LoadRoom(0);
    world.Frames(3);
    ASSERT_TRUE(world.hero->RollEnabled());
    world.hero->SpawnAt({8, 0, -10});
    world.Frames(3);
    EXPECT_FALSE(world.hero->RollEnabled());
    world.hero->SpawnAt({5, 0, -10});  // its pick-up range still overlaps: that does not count
    world.Frames(3);
    EXPECT_TRUE(world.hero->RollEnabled());
}

}  // namespace
