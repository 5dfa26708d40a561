#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Rollshot::Stage::EnemyController;

// What each of an enemy's events saw of its health, in order.
struct HealthLog {
    explicit HealthLog(EnemyController& enemy) {
        auto add = [this, &enemy](const char* name) {
            return [this, &enemy, name] { seen.push_back(name + (":" + Format(enemy.Hp()))); };
        };
        subs.push_back(enemy.OnDamaged.Subscribe(add("damaged")));
        subs.push_back(enemy.OnHpChanged().Subscribe(add("changed")));
        subs.push_back(enemy.OnBeforeDead.Subscribe(add("before")));
        subs.push_back(enemy.OnAfterDead.Subscribe(add("after")));
    }
    static std::string Format(float hp) { return std::to_string(static_cast<int>(hp)); }
    std::vector<std::string> seen;
    std::vector<Engine::Subscription> subs;
};

EnemyController& Spawn(StageWorld& world, Engine::Vec3 at, float hp,
                       const char* data = "tests/still") {
    Rollshot::Stage::EnemyCreateInfo info;
    info.EnemyData = &Engine::AssetDatabase::Instance().Load<Rollshot::Stage::EnemyData>(data);
    info.Origin = at;
    info.Target = &world.hero->GetSceneObject();
    info.Hp = hp;
    return world.enemies->Create(info);
}

StageSettings NoDrops() {
    StageSettings s;
    s.lootItems = nlohmann::json::parse(R"([{"weight": 1, "lootData": {"lootType": null}}])");
    return s;
}

TEST(EnemyControllerTest, HitsRaiseTheirEventsInOrderAndDeathSettlesAtZero) {
    StageWorld world;
    world.Start(NoDrops());
    struct Case {
        float hp, damage;
        std::vector<std::string> seen;
    } cases[] = {
        {10, 4, {"damaged:6", "changed:6"}},
        {5, 5, {"damaged:0", "changed:0", "before:0", "after:0"}},
        {3, 10, {"damaged:-7", "changed:-7", "before:-7", "after:0"}},
    };
    for (const Case& c : cases) {
        EnemyController& enemy = Spawn(world, {0, 0, 5}, c.hp);
        HealthLog log(enemy);
        StageWorld::Hit(enemy, c.damage);
        EXPECT_EQ(log.seen, c.seen) << c.hp << " hit by " << c.damage;
        EXPECT_FLOAT_EQ(enemy.MaxHp(), c.hp);
        world.Frames(1);
    }
}

TEST(EnemyControllerTest, IsAnEnemyUnitWithTheDataItWasMadeFrom) {
    StageWorld world;
    world.Start(NoDrops());
    EnemyController& enemy = Spawn(world, {2, 0, 6}, 7, "data/enemies/shooter");
    EXPECT_EQ(enemy.TeamData(), Rollshot::Combat::TeamData::Enemy);
    EXPECT_EQ(enemy.Target(), &world.hero->GetSceneObject());
    EXPECT_FLOAT_EQ(enemy.AttackPower(), 1);
    EXPECT_TRUE(enemy.CanGetHit());
    EXPECT_TRUE(enemy.CanAttack());
    EXPECT_NE(enemy.Weapon(), nullptr);
    EXPECT_EQ(enemy.CollisionMode(), Rollshot::Combat::CollisionMode::Enter);
    EXPECT_NEAR(enemy.GetTransform().Position().x, 2, 1e-4);
    EXPECT_THROW(enemy.ApplyDamage(std::any(3.0f)), std::bad_any_cast);
}

TEST(EnemyManagerTest, ADeathDropsTheLootShowsTheEffectAndLeavesTheCountLowerForListeners) {
    StageWorld world;
    StageSettings settings;
    settings.lootItems = nlohmann::json::parse(
        R"([{"weight": 1, "lootData": {"lootType": "@data/pickups/coin", "quantity": 1}}])");
    world.Start(settings);
    EnemyController& first = Spawn(world, {-3, 0, 6}, 5);
    Spawn(world, {3, 0, 6}, 5);
    ASSERT_EQ(world.enemies->EnemyCount(), 2);
    ASSERT_EQ(world.enemies->ActiveEnemies()[0], &first);

    int countSeen = -1;
    auto destroyed = world.enemies->OnDestroyed.Subscribe([&](EnemyController& e) {
        EXPECT_EQ(&e, &first);
        countSeen = world.enemies->EnemyCount();
    });
    int effectsBefore = world.vfx->ActiveCount();
    Engine::Vec3 fell = first.GetTransform().Position();
    Engine::Weak<Engine::SceneObject> body(&first.GetSceneObject());
    StageWorld::Hit(first, 5);
    EXPECT_EQ(countSeen, 1);
    ASSERT_EQ(world.pickUps->ActivePickUps().size(), 1u);
    Engine::Vec3 coin = world.pickUps->ActivePickUps()[0]->GetTransform().Position();
    EXPECT_LT(Engine::Vec3::Distance(coin, fell), 1e-4f) << "dropped where the enemy fell";
    EXPECT_EQ(world.vfx->ActiveCount(), effectsBefore + 1);
    EXPECT_TRUE(body.Exists() && body.Get() == nullptr) << "flagged, gone at the frame's end";
    world.Frames(1);
    EXPECT_FALSE(body.Exists());
}

TEST(EnemyManagerTest, ALootEntryWithoutATypeDropsNothingButTheDeathStillShows) {
    StageWorld world;
    world.Start(NoDrops());
    EnemyController& enemy = Spawn(world, {0, 0, 6}, 1);
    int effectsBefore = world.vfx->ActiveCount();
    StageWorld::Hit(enemy, 1);
    EXPECT_TRUE(world.pickUps->ActivePickUps().empty());
    EXPECT_EQ(world.vfx->ActiveCount(), effectsBefore + 1);
    EXPECT_EQ(world.enemies->EnemyCount(), 0);
}

TEST(EnemyManagerTest, LootThatIsNotAPickUpIsAnInvalidCast) {
    StageWorld world;
    StageSettings settings;
    settings.lootItems = nlohmann::json::parse(
        R"([{"weight": 1, "lootData": {"lootType": "@data/enemies/chaser", "quantity": 1}}])");
    world.Start(settings);
    EnemyController& enemy = Spawn(world, {0, 0, 6}, 1);
    EXPECT_THROW(StageWorld::Hit(enemy, 1), std::bad_cast);
}

}  // namespace
