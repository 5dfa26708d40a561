#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponInfo.h"
#include "tests/combat/CombatTestUnits.h"
#include "tests/combat/CombatWorld.h"

namespace {

using namespace Engine;
using Rollshot::Combat::WeaponController;

// Frames of 0.1 s, so that the firing intervals are easy to count.
class WeaponTest : public ::testing::Test {
protected:
    WeaponTest() : world(0.1) {
        world.Write("templates/bullet", R"({"name": "Bullet", "layer": "Projectile",
            "components": [{"type": "ProjectileController", "speed": 10},
                           {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]})");
        SceneObject& shooter = world.runtime.CreateObject("Shooter");
        shooter.AddComponent<CombatTest::TestTeam>().team = Rollshot::Combat::TeamData::Enemy;
        attack = &shooter.AddComponent<CombatTest::TestAttack>();
        attack->power = 2;
    }

    // A weapon with `muzzles` (each a child "Muzzle<i>" turned by its yaw in degrees).
    WeaponController& Gun(float fireRate, int magazine, float reloadTime,
                          const std::vector<float>& muzzleYaws = {0},
                          const std::string& extraFields = "") {
        std::string directions, children;
        for (size_t i = 0; i < muzzleYaws.size(); ++i) {
            std::string name = "Muzzle" + std::to_string(i);
            if (i > 0) {
                directions += ", ";
                children += ", ";
            }
            directions += "\"#" + name + "\"";
            children += R"({"name": ")" + name + R"(", "position": [0, 0, 0.5], "rotation": [0, )" +
                        std::to_string(muzzleYaws[i]) + ", 0]}";
        }
        world.Write("templates/gun", R"({"name": "Gun", "components": [
            {"type": "WeaponController", "directions": [)" +
                                         directions + R"(],
             "fireRate": )" + std::to_string(fireRate) +
                                         R"(, "projectile": "@templates/bullet",
             "MagazineSize": )" + std::to_string(magazine) +
                                         R"(, "ReloadTime": )" + std::to_string(reloadTime) +
                                         extraFields + R"(},
            {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
            "children": [)" + children + "]}");
        auto& gun = *world.Spawn("templates/gun").GetComponent<WeaponController>();
        gun.Initialize(Rollshot::Combat::WeaponInfo{&attack->GetSceneObject(),
                                                    Rollshot::Combat::TeamData::Enemy, attack});
        volleys.clear();
        _attack = gun.OnAttack.Subscribe([this] { volleys.push_back(Time::FrameCount() - start); });
        start = Time::FrameCount();
        return gun;
    }

    const std::vector<Rollshot::Combat::ProjectileController*>& Shots() const {
        return world.projectiles->ActiveProjectiles();
    }

    CombatTest::CombatWorld world;
    CombatTest::TestAttack* attack = nullptr;
    std::vector<int> volleys;  // frames after Initialize on which a volley came
    int start = 0;

private:
    Subscription _attack;
};

TEST_F(WeaponTest, VolleysComeOnTheFramesThatPassEachInterval) {
    // 4 a second at 0.1 s frames: 0.25 s is passed on the third frame, and the timer restarts.
    Gun(4, 100, 1);
    world.Frames(10);
    EXPECT_EQ(volleys, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(Shots().size(), 3u);
}

TEST_F(WeaponTest, EachMuzzleTakesABulletAndAnEmptyMagazineReloads) {
    WeaponController& gun = Gun(10, 10, 0.45f, {0, 10, -10});
    int reloadsStarted = 0, reloaded = 0;
    Subscription a = gun.OnStartReload.Subscribe([&] { ++reloadsStarted; });
    Subscription b = gun.OnReloaded.Subscribe([&] { ++reloaded; });

    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        world.Frames(1);
        counts.push_back(gun.CurrentBulletCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{7, 4, 1, -2}));
    EXPECT_EQ(reloadsStarted, 1);
    EXPECT_FLOAT_EQ(gun.CurrentReloadTime(), 0.45f);
    EXPECT_EQ(Shots().size(), 12u);

    // Reloading fires nothing, shooting enabled or not; the first frame after it fires.
    world.Frames(5);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(gun.CurrentBulletCount(), 10);
    EXPECT_EQ(gun.CurrentReloadTime(), 0);
    EXPECT_EQ(volleys.size(), 4u);
    world.Frames(1);
    EXPECT_EQ(volleys.size(), 5u);
    EXPECT_EQ(gun.CurrentBulletCount(), 7);
}

TEST_F(WeaponTest, ForceReloadFillsTheMagazineAndTheNextFrameFires) {
    WeaponController& gun = Gun(2, 2, 5);
    world.Frames(12);  // two volleys, then a long reload
    ASSERT_GT(gun.CurrentReloadTime(), 0);
    gun.ForceReload();
    EXPECT_EQ(gun.CurrentBulletCount(), 2);
    EXPECT_EQ(gun.CurrentReloadTime(), 0);
    size_t before = volleys.size();
    world.Frames(1);
    EXPECT_EQ(volleys.size(), before + 1);
}

TEST_F(WeaponTest, DisablingShootingFreezesTheTimer) {
    WeaponController& gun = Gun(4, 100, 1);
    world.Frames(2);  // 0.05 s left
    gun.SetShootEnabled(false);
    world.Frames(5);
    EXPECT_TRUE(volleys.empty());
    gun.SetShootEnabled(true);
    world.Frames(1);
    EXPECT_EQ(volleys, (std::vector<int>{8}));
}

TEST_F(WeaponTest, ShotsAimTenUnitsAheadTurnedByOneDegreeAndTheMuzzlesAngle) {
    WeaponController& gun = Gun(10, 100, 1, {0, 15, -30});
    gun.GetTransform().SetPosition({3, 0, -2});
    world.Frames(1);
    ASSERT_EQ(Shots().size(), 3u);
    const float expected[] = {1, 16, -29};
    for (size_t i = 0; i < 3; ++i) {
        Vec3 v = Shots()[i]->Velocity();
        EXPECT_NEAR(v.Magnitude(), 10, 1e-4);
        EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), v, Vec3::Up()), expected[i], 1e-3) << i;
        EXPECT_NEAR(v.y, 0, 1e-5);
    }
    // Launched from the muzzles, for the team and with the owner given at Initialize.
    EXPECT_NEAR(Vec3::Distance(Shots()[0]->GetTransform().Position(), {3, 0, -1.5f}), 0, 0.25f);
    EXPECT_EQ(Shots()[0]->TeamData(), Rollshot::Combat::TeamData::Enemy);
    EXPECT_EQ(Shots()[0]->Owner(), &attack->GetSceneObject());
}

TEST_F(WeaponTest, EachVolleyTakesTheAttackPowerOfItsMoment) {
    Gun(10, 100, 1);
    world.Frames(1);
    attack->power = 7;
    world.Frames(1);
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_FLOAT_EQ(Shots()[0]->AttackPower(), 2);
    EXPECT_FLOAT_EQ(Shots()[1]->AttackPower(), 7);
}

TEST_F(WeaponTest, ItsShotsGoThroughAsManyOpponentsAsItIsAuthoredFor) {
    Gun(10, 100, 1, {0, 20}, R"(, "passThroughCount": 3)");
    world.Frames(1);
    ASSERT_EQ(Shots().size(), 2u);
    for (auto* shot : Shots()) {
        EXPECT_EQ(shot->PassThroughCount(), 3);
    }
    // Two opponents hit, one to go: it flies on; the third stops it.
    auto& shot = *Shots()[0];
    shot.NotifyOpponentHit(nullptr);
    shot.NotifyOpponentHit(nullptr);
    EXPECT_TRUE(shot.IsActive());
    shot.NotifyOpponentHit(nullptr);
    EXPECT_FALSE(shot.IsActive());
}

TEST_F(WeaponTest, WithoutPassThroughItsShotsStopAtTheirFirstHit) {
    Gun(10, 100, 1);
    world.Frames(1);
    ASSERT_EQ(Shots().size(), 1u);
    auto& plain = *Shots()[0];
    EXPECT_EQ(plain.PassThroughCount(), 0);
    plain.NotifyOpponentHit(nullptr);
    EXPECT_FALSE(plain.IsActive());
}

TEST_F(WeaponTest, AWeaponWithoutMuzzlesFailsAtCreationWithItsName) {
    world.Write("templates/empty", R"({"name": "Empty", "components": [
        {"type": "WeaponController", "fireRate": 1, "projectile": "@templates/bullet"}]})");
    LogCapture capture;
    world.Spawn("templates/empty");
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Direction missing for weapon Empty prefab"));
}

}  // namespace
