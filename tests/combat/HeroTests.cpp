#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/input/SingleJoystick.h"
#include "tests/combat/CombatTestUnits.h"
#include "tests/combat/CombatWorld.h"

namespace {

using namespace Engine;
using Rollshot::Combat::HeroController;

// The hero on a flat world in frames of 0.02 s (one physics step each), driven through a real
// on-screen stick: dead zones 20 and 120 px, so an offset of 20 + 100 × m px reads m.
//
// Its roll: 0.5 s; input locked for the first 0.2 s; ground contact at 0.3 s; 0.3 s of
// invincibility after it. A hit: 0.5 s of cooldown, 0.3 s without aiming.
class HeroTest : public ::testing::Test {
protected:
    HeroTest() : world(0.02) {
        SceneObject& stickObject = world.runtime.CreateObject("Joystick");
        joystick = &stickObject.AddComponent<Rollshot::Input::SingleJoystick>();
        joystick->Stick().Configure(20, 120, 150);
        world.Injector().Bind(joystick);

        world.Write("templates/bullet", R"({"name": "Bullet", "layer": "Projectile",
            "components": [{"type": "ProjectileController", "speed": 30, "lifetime": 1},
                           {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]})");
        world.Write("templates/gun", R"({"name": "Gun", "components": [
            {"type": "WeaponController", "directions": ["#Muzzle"], "fireRate": 10,
             "projectile": "@templates/bullet", "MagazineSize": 1, "ReloadTime": 2},
            {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
            "children": [{"name": "Muzzle", "position": [0, 1, 0.5]}]})");
        world.Write("weapons/gun", R"({"type": "WeaponData", "WeaponPrefab": "@templates/gun",
            "StartPerfectReload": 0.2, "EndPerfectReload": 0.5})");
        world.Write("heroes/ranger", R"({"type": "HeroData", "Uid": "ranger", "BaseHp": 5,
            "BaseAttackPower": 2, "DefaultWeapon": "@weapons/gun"})");
    }

    void MakeHero(const std::string& extra = "", const std::string& hitCooldown = "0.5") {
        world.Write("templates/hero", R"({"name": "Hero", "components": [
            {"type": "HeroController", "body": "#", "walkSpeed": 5,
             "walkSpeedCurve": [[0, 0], [0.5, 0.4], [1, 1]], "RollTime": 0.5, "rollSpeed": 10,
             "rollDeceleration": [[0, 1], [1, 0]], "normalizedDecelerationTime": 0.6,
             "normalizedRollInputEnabledTime": 0.4, "invincibilityTimeAfterRoll": 0.3,
             "HitCooldownTime": )" + hitCooldown +
                                          R"(, "ActionDisabledTime": 0.3,
             "heroAimController": "#Aim", "hitCollider": "#HitCollider")" +
                                          extra + R"(},
            {"type": "Rigidbody", "upright": true, "useGravity": false},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "HeroDetectionController", "Radius": 8, "detectionAngle": 360},
            {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
            "children": [
                {"name": "HitCollider", "layer": "HitTarget", "components": [{"type": "CapsuleCollider",
                 "isTrigger": true, "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]}]},
                {"name": "AimReference"},
                {"name": "Aim", "components": [{"type": "HeroAimController", "heroController": "#",
                 "aimReference": "#AimReference", "detectionController": "#", "aimCenter": "#",
                 "instantAiming": true}]}]})");
        const auto& data = world.assets->Load<Rollshot::Combat::HeroData>("heroes/ranger");
        info.Initialize(data, 1);
        hero = world.Spawn("templates/hero").GetComponent<HeroController>();
        hero->Initialize(info, *data.DefaultWeapon);
        hero->SpawnAt({0, 0, 0});
        Watch();
        world.Frames(1);  // Start: the stick and the hit collider are hooked up
    }

    // Writes the hero's events, with the game time, to `events`.
    void Watch() {
        auto on = [&](Event<>& e, const char* name) {
            subscriptions.push_back(e.Subscribe([this, name] { events.push_back(name); }));
        };
        on(hero->OnIdle, "idle");
        on(hero->OnWalk, "walk");
        on(hero->OnRollStart, "rollStart");
        on(hero->OnRollGroundContact, "groundContact");
        on(hero->OnRollEnd, "rollEnd");
        on(hero->OnPerfectRoll, "perfect");
        on(hero->OnHitCooldownStart, "cooldownStart");
        on(hero->OnHitCooldownEnd, "cooldownEnd");
        on(hero->OnDamaged, "damaged");
        on(hero->OnHpChanged(), "hpChanged");
        on(hero->OnDead, "dead");
        on(hero->OnRevived, "revived");
    }
    bool Saw(const std::string& name) const {
        return std::find(events.begin(), events.end(), name) != events.end();
    }

    // The stick held at `magnitude` of its range, `degrees` from +x toward +y (world +z).
    void Hold(float magnitude, float degrees = 0) {
        const Vec2 centre{400, 300};
        float length = 20 + 100 * magnitude;
        float r = degrees * Mathf::Deg2Rad;
        if (!joystick->ActivePointer()) {
            joystick->Press(0, centre);
        }
        joystick->Drag(0, centre + Vec2{std::cos(r), std::sin(r)} * length);
    }
    void Release() { joystick->Release(0); }
    void Flick(float degrees = 0) {
        Hold(1, degrees);
        Release();
    }

    void Hit(float damage) {
        Rollshot::Combat::DamageInfo damageInfo{nullptr, damage};
        hero->ApplyDamage(std::any(damageInfo));
    }

    // Runs frames while `check` holds, up to `limit`; returns how many ran.
    template <typename F>
    int FramesWhile(F&& check, int limit = 500) {
        int n = 0;
        while (check() && n < limit) {
            world.Frames(1);
            ++n;
        }
        return n;
    }

    Vec3 Velocity() const { return hero->Body()->Velocity(); }

    CombatTest::CombatWorld world;
    Rollshot::Input::SingleJoystick* joystick = nullptr;
    Rollshot::Combat::HeroInfo info;
    HeroController* hero = nullptr;
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
};

TEST_F(HeroTest, WalkingSpeedIsTheStickTimesItsCurveTimesTheWalkSpeed) {
    MakeHero();
    struct Case {
        float magnitude;
        float speed;  // m × curve(m) × 5
    };
    for (Case c : {Case{0.5f, 0.5f * 0.4f * 5}, Case{1, 5}, Case{0.25f, 0.25f * 0.2f * 5}}) {
        Hold(c.magnitude);
        world.Frames(1);
        EXPECT_NEAR(Velocity().x, c.speed, 1e-3) << c.magnitude;
        EXPECT_NEAR(Velocity().z, 0, 1e-4);
        EXPECT_NEAR(hero->WalkSpeedScale(), c.speed / 5 / c.magnitude, 1e-4);
    }
    // It faces where it walks.
    EXPECT_NEAR(Vec3::Angle(hero->GetTransform().Forward(), Vec3::Right()), 0, 0.5f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "walk"), 1);

    // A small release is no roll: the hero stops.
    Hold(0.5f, 90);
    Release();
    world.Frames(1);
    EXPECT_EQ(Velocity(), Vec3::Zero());
    EXPECT_FALSE(hero->IsRolling());
    EXPECT_EQ(events.back(), "idle");
}

TEST_F(HeroTest, CardinalSnapTurnsTheStickToTheNearestOfEightDirections) {
    MakeHero(R"(, "CardinalSnap": true)");
    struct Case {
        float stickDegrees;
        float walkDegrees;
    };
    for (Case c : {Case{22, 0}, Case{23, 45}, Case{350, 360}, Case{100, 90}, Case{-160, 180},
                   Case{202, 180}, Case{203, 225}}) {
        Hold(0.5f, c.stickDegrees);
        Vec3 d = hero->CurrentDirection();
        float degrees = std::atan2(d.z, d.x) * Mathf::Rad2Deg;
        EXPECT_NEAR(Mathf::DeltaAngle(degrees, c.walkDegrees), 0, 1e-3) << c.stickDegrees;
        EXPECT_NEAR(d.Magnitude(), 0.5f, 1e-4) << "the magnitude stays";
    }
}

TEST_F(HeroTest, OnlyAReleaseFromTheEdgeOfTheStickRolls) {
    MakeHero();
    Hold(0.97f);
    Release();
    EXPECT_FALSE(hero->IsRolling());

    Hold(0.98f);
    EXPECT_NEAR(joystick->Joystick().NormalizedAdjustedPosition().Magnitude(), 0.98f, 1e-6);
    Release();
    EXPECT_TRUE(hero->IsRolling());
    FramesWhile([&] { return hero->IsRolling(); });

    // With rolling switched off, not even a full flick rolls.
    world.Frames(20);
    hero->SetRollEnabled(false);
    Flick();
    EXPECT_FALSE(hero->IsRolling());
}

TEST_F(HeroTest, TheRollFollowsItsTimeline) {
    MakeHero();
    const double t0 = Time::GameTime();
    std::vector<std::pair<std::string, double>> timeline;
    for (auto* e : {&hero->OnRollStart, &hero->OnRollGroundContact, &hero->OnRollEnd}) {
        subscriptions.push_back(e->Subscribe([&, e] {
            const char* name = e == &hero->OnRollStart           ? "start"
                               : e == &hero->OnRollGroundContact ? "ground"
                                                                 : "end";
            timeline.emplace_back(name, Time::GameTime() - t0);
        }));
    }
    Flick(90);  // toward +z
    EXPECT_TRUE(hero->IsRolling());
    EXPECT_TRUE(hero->IsInvincible());
    EXPECT_FALSE(hero->CanGetHit());
    EXPECT_FALSE(hero->AimController()->AimEnabled());

    // The first phase runs at the roll speed along the stick's last direction.
    world.Frames(1);
    EXPECT_NEAR(Velocity().z, 10, 1e-3);
    EXPECT_NEAR(Velocity().x, 0, 1e-3);

    std::vector<bool> inputEnabled, invincible;
    while (Time::GameTime() - t0 < 1.0) {
        world.Frames(1);
        invincible.push_back(hero->IsInvincible());
    }
    ASSERT_EQ(timeline.size(), 3u);
    EXPECT_EQ(timeline[0].first, "start");
    EXPECT_NEAR(timeline[0].second, 0, 1e-6);
    EXPECT_EQ(timeline[1].first, "ground");
    EXPECT_NEAR(timeline[1].second, 0.3, 0.021);
    EXPECT_EQ(timeline[2].first, "end");
    EXPECT_NEAR(timeline[2].second, 0.5, 0.021);

    // Invincible until 0.3 s after the roll's end, then not.
    int invincibleFrames = static_cast<int>(std::count(invincible.begin(), invincible.end(), true));
    EXPECT_NEAR(invincibleFrames * 0.02, 0.8 - 0.02, 0.03);
    EXPECT_FALSE(hero->IsInvincible());
    // After the roll the hero stands until the stick says otherwise.
    EXPECT_EQ(Velocity(), Vec3::Zero());
    EXPECT_TRUE(hero->AimController()->AimEnabled());
}

TEST_F(HeroTest, TheRollSlowsDownAlongItsCurveAfterTouchingGround) {
    MakeHero();
    Flick();
    std::vector<float> speeds;
    while (hero->IsRolling()) {
        world.Frames(1);
        speeds.push_back(Velocity().Magnitude());
    }
    // 10 until 0.3 s, then falling toward 0 at 0.5 s.
    ASSERT_GT(speeds.size(), 20u);
    EXPECT_NEAR(speeds[5], 10, 1e-3);
    for (size_t i = 16; i + 2 < speeds.size(); ++i) {
        EXPECT_LT(speeds[i + 1], speeds[i]) << i;
    }
    EXPECT_LT(speeds[speeds.size() - 2], 2.0f);
}

TEST_F(HeroTest, AFlickDuringTheInputLockIsIgnoredAndOneAfterItStartsANewRoll) {
    MakeHero();
    Flick(0);
    world.Frames(3);  // 0.06 s: input still locked
    events.clear();
    Flick(90);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(hero->CurrentDirection().x, 1, 1e-4) << "the first roll goes on";

    world.Frames(10);  // 0.26 s: accepted again
    Flick(90);
    EXPECT_EQ(events, (std::vector<std::string>{"rollEnd", "rollStart"}));
    EXPECT_TRUE(hero->IsRolling());
    EXPECT_NEAR(hero->CurrentDirection().z, 1, 1e-4);
}

TEST_F(HeroTest, AReleaseWithoutAFlickEndsTheRollAndItsGraceEndsLikeAnyRolls) {
    MakeHero();
    Flick(0);
    world.Frames(12);  // 0.24 s: input accepted again
    Hold(0.3f);
    Release();
    EXPECT_FALSE(hero->IsRolling());
    EXPECT_EQ(events.back(), "idle");
    world.Frames(1);
    EXPECT_EQ(Velocity(), Vec3::Zero());

    // Still invincible for the after-roll time, then open to hits again.
    EXPECT_TRUE(hero->IsInvincible());
    int frames = FramesWhile([&] { return hero->IsInvincible(); });
    EXPECT_NEAR(frames * 0.02, 0.3, 0.03);
    Hit(1);
    EXPECT_FLOAT_EQ(info.Hp(), 4);
}

TEST_F(HeroTest, HitsDuringTheAfterRollGraceAreIgnoredByTheDamagePass) {
    MakeHero();
    Flick();
    FramesWhile([&] { return hero->IsRolling(); });
    ASSERT_TRUE(hero->IsInvincible());

    // An enemy shot sitting on the hero does nothing while the grace lasts, then hits once.
    Rollshot::Combat::ProjectileInfo shot;
    shot.Prefab = world.assets->LoadTemplate("templates/bullet")
                      .GetComponent<Rollshot::Combat::ProjectileController>();
    shot.Origin = hero->GetTransform().Position() + Vec3{0, 1, 0};
    shot.Direction = Vec3::Forward() * 0.001f;
    shot.AttackPower = 1;
    shot.TeamData = Rollshot::Combat::TeamData::Enemy;
    world.projectiles->Create(shot);
    FramesWhile([&] { return hero->IsInvincible(); });
    EXPECT_FLOAT_EQ(info.Hp(), 5);
    world.Frames(2);
    EXPECT_FLOAT_EQ(info.Hp(), 4);
}

TEST_F(HeroTest, APerfectRollInsideTheReloadWindowRefillsOncePerReload) {
    MakeHero();
    // An enemy in range makes the gun fire its one bullet and start a 2 s reload.
    // Rolls go back and forth so that it stays in range.
    SceneObject& enemy = world.runtime.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 0, 2});
    enemy.AddComponent<CombatTest::TestTeam>();
    enemy.AddComponent<CombatTest::TestHp>().hp = 1000;
    SceneObject& hit = enemy.CreateChild("Hit");
    hit.SetLayer(Layers::NameToLayer("HitTarget"));
    hit.AddComponent<SphereCollider>();

    Rollshot::Combat::WeaponController* gun = hero->WeaponController();
    FramesWhile([&] { return gun->CurrentReloadTime() <= 0; });
    ASSERT_GT(gun->CurrentReloadTime(), 0);

    // 0.6 s into the reload, 70 % remains: outside the window (20 % to 50 %). The roll uses up
    // this reload's chance.
    world.Frames(30);
    Flick(270);
    EXPECT_FALSE(Saw("perfect"));
    EXPECT_GT(gun->CurrentReloadTime(), 0);
    FramesWhile([&] { return hero->IsRolling(); });
    world.Frames(30);  // 1.2 s in: inside the window, but the chance is gone
    Flick(90);
    EXPECT_FALSE(Saw("perfect"));
    FramesWhile([&] { return gun->CurrentReloadTime() > 0; });

    // The next reload: a roll 1.2 s in (40 % remaining) is perfect and refills at once.
    FramesWhile([&] { return gun->CurrentReloadTime() <= 0; });
    world.Frames(60);
    EXPECT_NEAR(gun->CurrentReloadTime() / gun->ReloadTime(), 0.4f, 0.02f);
    Flick(270);
    EXPECT_TRUE(Saw("perfect"));
    EXPECT_EQ(gun->CurrentReloadTime(), 0);
    EXPECT_EQ(gun->CurrentBulletCount(), 1);

    // Switched off, no roll is perfect.
    FramesWhile([&] { return hero->IsRolling(); });
    events.clear();
    hero->SetPerfectRollEnabled(false);
    FramesWhile([&] { return gun->CurrentReloadTime() <= 0; });
    world.Frames(60);
    Flick(90);
    EXPECT_TRUE(Saw("rollStart"));
    EXPECT_FALSE(Saw("perfect"));
}

TEST_F(HeroTest, AHitStartsItsCooldownAndAShortTimeWithoutAiming) {
    MakeHero();
    events.clear();
    Hit(2);
    EXPECT_EQ(events, (std::vector<std::string>{"cooldownStart", "damaged", "hpChanged"}));
    EXPECT_FLOAT_EQ(info.Hp(), 3);
    EXPECT_FALSE(hero->CanGetHit());
    EXPECT_FALSE(hero->AimController()->AimEnabled());

    int noAim = FramesWhile([&] { return !hero->AimController()->AimEnabled(); });
    EXPECT_NEAR(noAim * 0.02, 0.3, 0.03);
    EXPECT_LT(hero->CurrentActionDisableTime(), 0) << "ends just below zero";
    int cooldown = FramesWhile([&] { return !hero->CanGetHit(); });
    EXPECT_NEAR((noAim + cooldown) * 0.02, 0.5, 0.03);
    world.Frames(1);  // the routine settles the cooldown at 0 and says so
    EXPECT_EQ(hero->CurrentHitCooldown(), 0);
    EXPECT_EQ(events.back(), "cooldownEnd");

    // Anything but a DamageInfo is refused and changes nothing.
    EXPECT_THROW(hero->ApplyDamage(std::any(3.0f)), std::bad_any_cast);
    EXPECT_FLOAT_EQ(info.Hp(), 3);
}

TEST_F(HeroTest, EnemyShotsReachingTheHeroTogetherHitOnlyOnce) {
    MakeHero();
    const auto& prefab = *world.assets->LoadTemplate("templates/bullet")
                              .GetComponent<Rollshot::Combat::ProjectileController>();
    for (float x : {-0.1f, 0.1f}) {
        Rollshot::Combat::ProjectileInfo shot;
        shot.Prefab = const_cast<Rollshot::Combat::ProjectileController*>(&prefab);
        shot.Origin = {x, 1, 0};
        shot.Direction = Vec3::Forward() * 0.001f;
        shot.AttackPower = 1;
        shot.TeamData = Rollshot::Combat::TeamData::Enemy;
        world.projectiles->Create(shot);
    }
    world.Frames(1);
    EXPECT_FLOAT_EQ(info.Hp(), 4);
    EXPECT_EQ(world.projectiles->ActiveProjectiles().size(), 1u) << "the second flies on";
    // Its contact is registered: it does not hit while it keeps overlapping, cooldown or not.
    world.Frames(40);
    EXPECT_FLOAT_EQ(info.Hp(), 4);
}

TEST_F(HeroTest, WithoutAPositiveHitCooldownTwoShotsInOneFrameBothHit) {
    MakeHero("", "0");
    const auto& prefab = *world.assets->LoadTemplate("templates/bullet")
                              .GetComponent<Rollshot::Combat::ProjectileController>();
    for (float x : {-0.1f, 0.1f}) {
        Rollshot::Combat::ProjectileInfo shot;
        shot.Prefab = const_cast<Rollshot::Combat::ProjectileController*>(&prefab);
        shot.Origin = {x, 1, 0};
        shot.Direction = Vec3::Forward() * 0.001f;
        shot.AttackPower = 1;
        shot.TeamData = Rollshot::Combat::TeamData::Enemy;
        world.projectiles->Create(shot);
    }
    events.clear();
    world.Frames(1);
    EXPECT_FLOAT_EQ(info.Hp(), 3) << "both landed in the same frame";
    EXPECT_EQ(std::count(events.begin(), events.end(), "damaged"), 2);
    EXPECT_TRUE(world.projectiles->ActiveProjectiles().empty()) << "both were told they hit";
}

TEST_F(HeroTest, StopDuringARollLetsTheRollFinishAndItsGraceEndTheProtection) {
    MakeHero();
    Flick(0);
    world.Frames(5);  // 0.1 s into the roll
    events.clear();
    hero->Stop();
    EXPECT_EQ(events, (std::vector<std::string>{"rollEnd"}));
    EXPECT_TRUE(hero->IsRolling()) << "the roll's routines go on";
    world.Frames(1);
    EXPECT_EQ(Velocity(), Vec3::Zero()) << "no direction left to roll along";

    // The roll's own end comes at 0.5 s and starts the after-roll grace...
    int rolling = FramesWhile([&] { return hero->IsRolling(); });
    EXPECT_NEAR((6 + rolling) * 0.02, 0.5, 0.03);
    EXPECT_EQ(std::count(events.begin(), events.end(), "rollEnd"), 2);
    EXPECT_TRUE(hero->IsInvincible());
    // ...whose end also ends the protection that Stop gave.
    int grace = FramesWhile([&] { return hero->IsInvincible(); });
    EXPECT_NEAR(grace * 0.02, 0.3, 0.03);
    EXPECT_TRUE(hero->CanGetHit());
}

TEST_F(HeroTest, TheRollAndTheTimeWithoutAimingShareOneAimFlag) {
    MakeHero();
    auto aim = [&] { return hero->AimController()->AimEnabled(); };

    // A hit early in a roll: its 0.3 s without aiming end first and turn aiming back on,
    // though the roll goes on.
    Flick(0);
    world.Frames(5);  // 0.1 s
    Hit(1);
    EXPECT_FALSE(aim());
    int off = FramesWhile([&] { return !aim(); });
    EXPECT_NEAR(off * 0.02, 0.3, 0.03);
    EXPECT_TRUE(hero->IsRolling());
    FramesWhile([&] { return hero->IsRolling(); });
    FramesWhile([&] { return hero->IsInvincible() || !hero->CanGetHit(); });

    // A hit late in a roll: the roll's end comes first and turns aiming back on, though the
    // time without aiming has not run out.
    Flick(0);
    world.Frames(20);  // 0.4 s
    Hit(1);
    int untilOn = FramesWhile([&] { return !aim(); });
    EXPECT_NEAR(untilOn * 0.02, 0.1, 0.03);
    EXPECT_FALSE(hero->IsRolling());
    EXPECT_GT(hero->CurrentActionDisableTime(), 0) << "the time without aiming still runs";
}

TEST_F(HeroTest, ARollStartedInTheAfterRollGraceReplacesItsEnd) {
    MakeHero();
    Flick(0);
    FramesWhile([&] { return hero->IsRolling(); });  // 0.5 s; the grace lasts to 0.8 s
    world.Frames(5);                                 // 0.6 s
    ASSERT_TRUE(hero->IsInvincible());
    Flick(90);
    ASSERT_TRUE(hero->IsRolling());
    // The first grace would have ended at 0.8 s; the new roll keeps the hero invincible
    // through its own 0.5 s and its own grace of 0.3 s.
    int invincible = FramesWhile([&] { return hero->IsInvincible(); });
    EXPECT_NEAR(invincible * 0.02, 0.8, 0.05);  // two waits, each rounded up to a frame
}

TEST_F(HeroTest, DeathStopsTheHeroAndReviveRestoresItsHealth) {
    MakeHero();
    Hold(1);
    world.Frames(1);
    events.clear();
    Hit(10);
    EXPECT_EQ(events, (std::vector<std::string>{"cooldownStart", "damaged", "hpChanged", "dead"}));
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(hero->CurrentDirection(), Vec3::Zero());
    EXPECT_FALSE(hero->WeaponController()->ShootEnabled());
    world.Frames(1);
    EXPECT_EQ(Velocity(), Vec3::Zero());

    hero->Revive();
    EXPECT_FLOAT_EQ(hero->Hp(), 5);
    EXPECT_FLOAT_EQ(hero->MaxHp(), 5);
    EXPECT_FALSE(hero->IsDead());
    EXPECT_EQ(events.back(), "revived");
}

TEST_F(HeroTest, StopHaltsAndProtectsTheHeroUntilItIsPlacedAgain) {
    MakeHero();
    Hold(1);
    world.Frames(1);
    hero->Stop();
    EXPECT_EQ(events.back(), "rollEnd");
    world.Frames(1);
    EXPECT_EQ(Velocity(), Vec3::Zero());
    EXPECT_FALSE(hero->CanGetHit());
    hero->SpawnAt({3, 0, 3});
    EXPECT_TRUE(hero->CanGetHit());
    EXPECT_NEAR(Vec3::Distance(hero->GetTransform().Position(), {3, 0, 3}), 0, 1e-4);
}

}  // namespace
