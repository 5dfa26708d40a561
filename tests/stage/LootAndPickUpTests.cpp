#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/stage/CurrencyPickUpCommand.h"
#include "src/gameplay/stage/CurrencyPickUpData.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/LootTableData.h"
#include "src/gameplay/stage/PickUpController.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/StageData.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Rollshot::Stage::LootTableData;

// A table of the given weights; items with a negative "weight" here drop nothing.
struct Table {
    explicit Table(std::vector<int> weights) {
        for (size_t i = 0; i < weights.size(); ++i) {
            Rollshot::Stage::LootTableItemData item;
            item.weight = weights[i];
            item.lootData.lootType = &assets[i % 2];
            item.lootData.quantity = static_cast<int>(i);
            table.items.push_back(item);
        }
    }
    int IndexOf(const Rollshot::Stage::LootData* loot) const {
        for (size_t i = 0; i < table.items.size(); ++i) {
            if (&table.items[i].lootData == loot) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    Engine::DataAsset assets[2];
    LootTableData table;
};

TEST(LootTableTest, DrawsFollowTheWeightsWithinAChiSquareBound) {
    // Critical values at p = 0.001 for 1, 2 and 3 degrees of freedom.
    const double critical[] = {0, 10.83, 13.82, 16.27};
    const std::vector<std::vector<int>> cases = {{30, 70}, {1, 1}, {3, 1}, {5, 0, 2, 3}};
    constexpr int Draws = 100000;
    for (const auto& weights : cases) {
        Table t(weights);
        Engine::Random random(12345);
        std::vector<int> counts(weights.size(), 0);
        for (int i = 0; i < Draws; ++i) {
            int index = t.IndexOf(LootTableData::Drop(t.table, false, random));
            ASSERT_GE(index, 0);
            ++counts[static_cast<size_t>(index)];
        }
        double total = 0;
        for (int w : weights) {
            total += w;
        }
        double chi = 0;
        int freedom = -1;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] == 0) {
                EXPECT_EQ(counts[i], 0) << "an item of weight 0 was drawn";
                continue;
            }
            double expected = Draws * weights[i] / total;
            chi += (counts[i] - expected) * (counts[i] - expected) / expected;
            ++freedom;
        }
        EXPECT_LT(chi, critical[freedom]) << "weights " << ::testing::PrintToString(weights)
                                          << " drew " << ::testing::PrintToString(counts);
    }
}

TEST(LootTableTest, EdgeTables) {
    Engine::Random random(7);
    // A single item of weight 0, and a table that weighs nothing at all: the first candidate.
    Table single({0});
    EXPECT_EQ(single.IndexOf(LootTableData::Drop(single.table, false, random)), 0);
    Table nothing({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(nothing.IndexOf(LootTableData::Drop(nothing.table, false, random)), 0);
    }
    // No items: nothing.
    LootTableData empty;
    EXPECT_EQ(LootTableData::Drop(empty, false, random), nullptr);
    EXPECT_EQ(LootTableData::Drop(empty, true, random), nullptr);

    // Guaranteed skips what drops nothing: coin 30 against nothing 70 always gives the coin.
    Table coin({30, 70});
    coin.table.items[1].lootData.lootType = nullptr;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(coin.IndexOf(LootTableData::Drop(coin.table, true, random)), 0);
    }
    Table none({5});
    none.table.items[0].lootData.lootType = nullptr;
    EXPECT_EQ(LootTableData::Drop(none.table, true, random), nullptr);
}

TEST(AuthoringErrorTest, BrokenStageContentNamesTheFileAndTheField) {
    StageWorld world;
    world.Write("tests/not_a_room", R"({"name": "NotARoom", "components": []})");
    world.Write("tests/no_spawn", R"({"name": "R", "components": [{"type": "RoomController"}]})");
    world.Write("tests/no_enemy", R"({"name": "R", "components": [
        {"type": "RoomController", "HeroSpawnPoint": "#Spawn"}], "children": [
        {"name": "Spawn"},
        {"name": "Wave", "children": [{"name": "P", "components": [
          {"type": "WaveController"}, {"type": "EnemySpawnPoint"}]}]}]})");
    world.Write("tests/enemy_without_prefab", R"({"type": "EnemyData", "BaseHp": 3})");
    world.Write("tests/prefabless", R"({"name": "R", "components": [
        {"type": "RoomController", "HeroSpawnPoint": "#"}], "children": [
        {"name": "P", "components": [
          {"type": "EnemySpawnPoint", "EnemyData": "@tests/enemy_without_prefab"}]}]})");
    world.Write("tests/bad_loot", R"({"name": "M", "components": [
        {"type": "EnemyManager", "enemyLootTable": {"items": [
          {"weight": 1, "lootData": {"lootType": null}},
          {"weight": -2, "lootData": {"lootType": null}}]}}]})");
    struct Case {
        const char* room;
        std::string message;
    } cases[] = {
        {"not_a_room",
         "assets/tests/stage_not_a_room.json: rooms[0]: \"@tests/not_a_room\" has "
         "no RoomController"},
        {"no_spawn",
         "assets/tests/no_spawn.json: components[0].HeroSpawnPoint: a room needs the "
         "point where the hero starts"},
        {"no_enemy",
         "assets/tests/no_enemy.json: children[1].children[0].components[1].EnemyData: "
         "a spawn point needs the EnemyData it creates"},
        {"prefabless",
         "assets/tests/enemy_without_prefab.json: Prefab: an enemy needs a template "
         "with an EnemyController"},
    };
    auto& assets = Engine::AssetDatabase::Instance();
    for (const Case& c : cases) {
        std::string stage = std::string("tests/stage_") + c.room;
        world.Write(stage,
                    R"({"type": "StageData", "rooms": ["@tests/)" + std::string(c.room) + "\"]}");
        try {
            assets.Load<Rollshot::Stage::StageData>(stage);
            ADD_FAILURE() << c.room << " was accepted";
        } catch (const Engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    try {
        assets.LoadTemplate("tests/bad_loot");
        ADD_FAILURE() << "a negative weight was accepted";
    } catch (const Engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "assets/tests/bad_loot.json: components[0].enemyLootTable.items[1].weight: a "
                  "weight must not be negative");
    }
}

TEST(StageConfigTest, IndexZeroIsTheTutorialAndLaterIndicesCycleThroughTheStages) {
    StageWorld world;
    world.Write("tests/s1", R"({"type": "StageData", "rooms": ["@tests/open_room"]})");
    world.Write("tests/s2", R"({"type": "StageData", "rooms": ["@tests/wave_room"]})");
    world.Write("tests/s3", R"({"type": "StageData", "rooms": []})");
    world.Write("tests/cycle", R"({"type": "StageConfigData",
        "stages": ["@tests/s1", "@tests/s2", "@tests/s3"], "tutorialStage": "@tests/stage",
        "enemyHealthMultiplier": {"BaseValue": 2, "Coeff": 1.5}})");
    auto& config =
        Engine::AssetDatabase::Instance().Load<Rollshot::Stage::StageConfigData>("tests/cycle");
    EXPECT_EQ(config.GetStage(0).AssetPath(), "tests/stage");
    for (int index : {1, 4, 7}) {
        EXPECT_EQ(config.GetStage(index).AssetPath(), "tests/s1") << index;
    }
    EXPECT_EQ(config.GetStage(3).AssetPath(), "tests/s3");
    EXPECT_FLOAT_EQ(config.GetEnemyHealthIncrement(0), 2 / 1.5f);
    EXPECT_FLOAT_EQ(config.GetEnemyHealthIncrement(1), 2);
}

// ---- pick-ups -------------------------------------------------------------------------------

const Rollshot::Stage::CurrencyPickUpData& Coin() {
    return Engine::AssetDatabase::Instance().Load<Rollshot::Stage::CurrencyPickUpData>(
        "data/pickups/coin");
}

// What one authored coin is worth at stage index 0.
float CoinWorth() {
    return Coin().Value().BaseValue;
}

TEST(PickUpTest, CoinsAreWorthTheirValueGrownByTheStageIndex) {
    StageWorld world;
    world.Write("tests/coin2",
                R"({"type": "CurrencyPickUpData", "Prefab": "@templates/pickups/coin",
        "CurrencyData": "@data/currencies/coin", "Value": {"BaseValue": 2, "Coeff": 1.5}})");
    world.Start({});
    auto& data =
        Engine::AssetDatabase::Instance().Load<Rollshot::Stage::CurrencyPickUpData>("tests/coin2");
    auto* command = world.runtime.ActiveScene()
                        .FindRoot("Stage")
                        ->GetComponent<Rollshot::Stage::CurrencyPickUpCommand>();
    auto& purse = world.heroInfo->CurrencyModel();
    world.gameInfo->SetSelectedStageIndex(0);
    command->PickUp(data);
    EXPECT_FLOAT_EQ(purse.GetValue("coin"), 2);
    world.gameInfo->SetSelectedStageIndex(2);
    command->PickUp(data);
    EXPECT_FLOAT_EQ(purse.GetValue("coin"), 2 + 4.5f);
}

TEST(PickUpTest, APickUpFliesOnceAndIsCollectedWithinTheRadius) {
    StageWorld world;
    world.Start({});
    world.hero->SpawnAt({0, 0, -10});
    world.Frames(2);
    Engine::Vec3 hero = world.hero->GetTransform().Position();
    auto& far = world.pickUps->Create(Coin(), hero + Engine::Vec3{0, 0, 10});
    world.pickUps->MoveToTarget(far);
    world.pickUps->MoveToTarget(far);
    EXPECT_EQ(world.pickUps->MovingPickUps().size(), 1u);

    // Frozen time: nothing flies.
    Engine::Vec3 before = far.GetTransform().Position();
    Engine::Time::SetTimeScale(0);
    world.Frames(10);
    EXPECT_EQ(far.GetTransform().Position().z, before.z);
    Engine::Time::SetTimeScale(1);
    world.Frames(1);
    EXPECT_LT(far.GetTransform().Position().z, before.z);

    // Already within the collect radius when pulled: collected the next frame where it lay.
    auto& near = world.pickUps->Create(
        Coin(), world.hero->GetTransform().Position() + Engine::Vec3{0.3f, 0.2f, 0});
    Engine::Vec3 lay = near.GetTransform().Position();
    Engine::Vec3 collectedAt;
    auto collected =
        world.pickUps->OnCollected.Subscribe([&](Rollshot::Stage::PickUpController& p) {
            if (&p == &near) {
                collectedAt = p.GetTransform().Position();
            }
        });
    world.pickUps->MoveToTarget(near);
    float purse = world.heroInfo->CurrencyModel().GetValue("coin");
    world.Frames(1);
    EXPECT_EQ(collectedAt.x, lay.x);
    EXPECT_FLOAT_EQ(world.heroInfo->CurrencyModel().GetValue("coin"), purse + CoinWorth());
    ASSERT_TRUE(world.RunUntil([&] { return world.pickUps->ActivePickUps().empty(); }, 3));
}

TEST(PickUpTest, TheHerosRangeDrawsInAPickUpItTouches) {
    StageWorld world;
    world.Start({});
    world.hero->SpawnAt({0, 0, -10});
    world.Frames(2);
    Engine::Vec3 hero = world.hero->GetTransform().Position();
    world.pickUps->Create(Coin(), hero + Engine::Vec3{0, 0, 6});
    auto& touched = world.pickUps->Create(Coin(), hero + Engine::Vec3{1.8f, 0, 0});
    world.Frames(3);
    ASSERT_EQ(world.pickUps->MovingPickUps().size(), 1u);
    EXPECT_EQ(world.pickUps->MovingPickUps()[0], &touched);
    ASSERT_TRUE(world.RunUntil([&] { return world.pickUps->ActivePickUps().size() == 1; }, 2));
    EXPECT_FLOAT_EQ(world.heroInfo->CurrencyModel().GetValue("coin"), CoinWorth());
}

TEST(PickUpTest, APickUpWithoutACommandIsReportedAndStillLeavesTheRoom) {
    StageWorld world;
    world.Write("tests/gem", R"({"type": "CurrencyPickUpData", "Prefab": "@templates/pickups/coin",
        "CurrencyData": "@data/currencies/coin", "Value": {"BaseValue": 1, "Coeff": 1}})");
    world.Start({});
    world.hero->SpawnAt({0, 0, -10});
    world.Frames(2);
    auto& gem =
        Engine::AssetDatabase::Instance().Load<Rollshot::Stage::CurrencyPickUpData>("tests/gem");
    auto& pickUp = world.pickUps->Create(gem, world.hero->GetTransform().Position());
    Engine::LogCapture log;
    world.pickUps->MoveToTarget(pickUp);
    world.Frames(2);
    EXPECT_TRUE(world.pickUps->ActivePickUps().empty());
    ASSERT_EQ(log.Count(Engine::LogLevel::Exception), 1);
    std::string message = log.Messages(Engine::LogLevel::Exception)[0];
    EXPECT_NE(message.find("no pickUpCommands entry for tests/gem"), std::string::npos) << message;
    EXPECT_FLOAT_EQ(world.heroInfo->CurrencyModel().GetValue("coin"), 0);
}

}  // namespace
