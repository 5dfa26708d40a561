/*
 * Fires projectiles in a small combat world and checks how they fly, stop, hit and return to the
 * pool. A test writes a JSON template, loads it as a prefab, launches it through the projectile
 * manager and then steps the world frame by frame. Stopping and collecting are separate: a shot
 * turns inactive at once, but leaves the manager's active list during a later frame or when the
 * list is cleared. GoogleTest builds a new fixture, and so a new world, for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxManager.h"
#include "tests/combat/CombatTestUnits.h"
#include "tests/combat/CombatWorld.h"

namespace {

using namespace Engine;
using Rollshot::Combat::ProjectileController;
using Rollshot::Combat::ProjectileInfo;
using Rollshot::Combat::TeamData;

// Frames of exactly one physics step each.
class ProjectileTest : public ::testing::Test {
protected:
    ProjectileTest() : world(0.02) {
        // The effect ends by itself: one burst at time 0, a duration of 0.05 s and particles that
        // live 0.1 s, so it is over after about 0.15 s, or 8 frames.
        world.Write("templates/spark", R"({"name": "Spark", "components": [
            {"type": "ParticleSystem", "looping": false, "duration": 0.05, "rateOverTime": 0,
             "startLifetime": 0.1, "bursts": [{"time": 0, "count": 3}]},
            {"type": "VfxController", "particles": ["#"]}]})");
    }

    // Templates are cached by path: give each kind of shot its own name.
    ProjectileController& Template(const std::string& fields, const std::string& name = "shot") {
        // The fields are spliced in after a comma and before the closing brace, so they must be a
        // non-empty list of JSON members without a trailing comma.
        world.Write("templates/" + name, R"({"name": "Shot", "layer": "Projectile", "components": [
            {"type": "ProjectileController", "trail": "#", )" +
                                             fields + R"(},
            {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
            {"type": "TrailRenderer"}]})");
        // The result is the template's own component, not a flying shot; Fire passes its address
        // on as the prefab.
        return *world.assets->LoadTemplate("templates/" + name)
                    .GetComponent<ProjectileController>();
    }

    // Launches through the manager, as a shot needs to be in its list to be stepped and collected.
    // By default it flies along +x from the world origin for the player's team.
    ProjectileController& Fire(ProjectileController& prefab, Vec3 origin = {},
                               Vec3 direction = Vec3::Right(), int passThrough = 0,
                               TeamData team = TeamData::Player) {
        ProjectileInfo info;
        info.Prefab = &prefab;
        info.Origin = origin;
        info.Direction = direction;
        info.AttackPower = 3;
        info.PassThroughCount = passThrough;
        info.TeamData = team;
        return world.projectiles->Create(info);
    }

    // The HitTarget layer, the team, the hit points and the collider together make a target. The
    // collider has a radius of 0.5, so a shot touches it before reaching the given position.
    CombatTest::TestHp& Enemy(Vec3 position) {
        SceneObject& o = world.runtime.CreateObject("Enemy");
        o.SetLayer(Layers::NameToLayer("HitTarget"));
        o.GetTransform().SetPosition(position);
        o.AddComponent<CombatTest::TestTeam>();
        auto& hp = o.AddComponent<CombatTest::TestHp>();
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        return hp;
    }

    // Counts what the manager still holds, which can include a shot that has stopped but has not
    // been collected yet.
    size_t Active() const { return world.projectiles->ActiveProjectiles().size(); }

    CombatTest::CombatWorld world;
};

TEST_F(ProjectileTest, FliesStraightInThePhysicsStepsAndLosesItsDampingEveryStep) {
    ProjectileController& prefab = Template(R"("speed": 10, "VelocityDamping": 0.5)");
    ProjectileController& shot = Fire(prefab, {1, 0, 0}, Vec3::Right());
    EXPECT_TRUE(shot.IsActive());
    EXPECT_TRUE(shot.CanAttack());
    EXPECT_NEAR(Vec3::Angle(shot.GetTransform().Forward(), Vec3::Right()), 0, 1e-3);

    // The expected values follow the order within a step: move at the current speed, then damp.
    // The first step gives x = 1.2 and speed 9.9, the second x = 1.398 and speed 9.801. Damping
    // first would give x = 1.198 after one step.
    float expectedX = 1, speed = 10;
    for (int step = 0; step < 5; ++step) {
        world.Frames(1);
        expectedX += speed * 0.02f;
        speed *= 0.99f;  // 0.5 a second over a step of 0.02 s: 1 %
        EXPECT_NEAR(shot.GetTransform().Position().x, expectedX, 1e-4) << step;
        EXPECT_NEAR(shot.Velocity().Magnitude(), speed, 1e-4) << step;
    }
    EXPECT_GT(shot.Trail()->PositionCount(), 0);
}

TEST_F(ProjectileTest, ItFacesItsFlightAgainAfterADampingThatTurnsItAround) {
    // 60 a second over a step of 0.02 s takes 120 % of the velocity: it flies back, slower.
    ProjectileController& prefab = Template(R"("speed": 10, "VelocityDamping": 60)", "reverse");
    ProjectileController& shot = Fire(prefab, {}, Vec3::Forward());
    world.Frames(1);
    // The damping factor is 1 - 60 * 0.02 = -0.2, so 10 becomes -2; the velocity is not clamped at
    // zero.
    EXPECT_NEAR(shot.Velocity().z, -2.0f, 1e-4);
    EXPECT_NEAR(Vec3::Angle(shot.GetTransform().Forward(), Vec3::Back()), 0, 1e-3);
    // Launched again from the pool along another axis, it turns with that flight.
    shot.ForceImpact();
    // The stopped shot is collected in this frame. Only then can the next launch get the same
    // instance.
    world.Frames(1);
    ProjectileController& again = Fire(prefab, {}, Vec3::Right());
    EXPECT_EQ(&again, &shot);
    world.Frames(1);
    // The same reversal applies to the new axis: launched to the right, it ends up facing left. A
    // facing kept from the first flight would still point along z.
    EXPECT_NEAR(Vec3::Angle(again.GetTransform().Forward(), Vec3::Left()), 0, 1e-3);
}

TEST_F(ProjectileTest, ALifetimeEndsTheFlightSilentlyAndZeroNeverDoes) {
    ProjectileController& prefab =
        Template(R"("speed": 1, "lifetime": 0.5, "ImpactVfx": "@templates/spark")");
    ProjectileController& shot = Fire(prefab);
    int impacts = 0;
    Subscription s = shot.OnImpact.Subscribe([&](ProjectileController&) { ++impacts; });
    // 25 steps of 0.02 s make exactly 0.5 s, and the shot must outlive the limit itself; step 26
    // reaches 0.52 s and ends it.
    world.Frames(25);  // 0.5 s: not more than its lifetime yet
    EXPECT_TRUE(shot.IsActive());
    world.Frames(1);
    EXPECT_EQ(Active(), 0u) << "stopped in the first step past 0.5 s and collected";
    EXPECT_FALSE(shot.IsActive());
    EXPECT_FALSE(shot.CanAttack());
    // The template does name an impact effect, so zero here shows that running out of time is not
    // treated as an impact.
    EXPECT_EQ(impacts, 0);
    EXPECT_EQ(world.vfx->ActiveCount(), 0);

    ProjectileController& forever = Template(R"("speed": 1, "lifetime": 0)", "forever");
    ProjectileController& other = Fire(forever);
    // 300 frames are 6 s, twelve times the lifetime that ended the first shot.
    world.Frames(300);
    EXPECT_TRUE(other.IsActive());
}

TEST_F(ProjectileTest, ItStopsWhenItsSpeedIsGone) {
    ProjectileController& prefab = Template(R"("speed": 0)");
    Fire(prefab);
    // One step is enough, with no lifetime set and nothing hit.
    world.Frames(1);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(ProjectileTest, PassThroughCountsHowManyHitsItTakesToStop) {
    struct Case {
        int passThrough;
        int hitsToStop;
    };
    // 0 and 1 both stop at the first hit; from there the count equals the hits needed, so 3 flies
    // on after hits one and two and stops at the third.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        ProjectileController& prefab = Template(R"("speed": 1, "ImpactVfx": "@templates/spark")");
        ProjectileController& shot = Fire(prefab, {}, Vec3::Right(), c.passThrough);
        // Effects from the previous case can still be playing, so the hits are counted from this
        // number and not from zero.
        int vfxBefore = world.vfx->ActiveCount();
        for (int hit = 1; hit <= c.hitsToStop; ++hit) {
            // Hits are reported directly, without a collision, so the count is tested apart from
            // the physics.
            shot.NotifyOpponentHit(nullptr);
            EXPECT_EQ(shot.IsActive(), hit < c.hitsToStop) << c.passThrough << " hit " << hit;
            EXPECT_EQ(world.vfx->ActiveCount(), vfxBefore + hit) << "an impact effect per hit";
        }
        world.Frames(1);
        world.projectiles->ClearProjectiles();
    }
}

TEST_F(ProjectileTest, AWallStopsItAndItIsPooledAndUnregisteredAfterTheFrame) {
    SceneObject& wall = world.runtime.CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({3, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.5f, 2, 4});

    ProjectileController& prefab = Template(R"("speed": 20, "ImpactVfx": "@templates/spark")");
    ProjectileController& shot = Fire(prefab);
    EXPECT_EQ(world.damage->BodyCount(), 1);
    int impacts = 0;
    Subscription s = shot.OnImpact.Subscribe([&](ProjectileController&) { ++impacts; });
    // At 20 a second a step covers 0.4, so 12 frames would carry an unstopped shot to x = 4.8,
    // well beyond the wall at 3.
    world.Frames(12);
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(Active(), 0u);
    EXPECT_FALSE(shot.GetSceneObject().ActiveSelf()) << "back in the pool";
    EXPECT_LT(shot.GetTransform().Position().x, 3.0f);
    world.Frames(1);
    EXPECT_EQ(world.damage->BodyCount(), 0);

    // The impact effect was shown where it hit, and goes back once its particles have died.
    ASSERT_EQ(world.vfx->ActiveCount(), 1);
    EXPECT_NEAR(world.vfx->ActiveVfx()[0]->GetTransform().Position().x, 2.6f, 0.3f);
    // 20 frames are 0.4 s, longer than the burst and its particles last.
    world.Frames(20);
    EXPECT_EQ(world.vfx->ActiveCount(), 0);

    // The next launch reuses the pooled instance, set up afresh.
    ProjectileController& again = Fire(prefab, {0, 0, 5}, Vec3::Forward());
    EXPECT_EQ(&again, &shot);
    EXPECT_TRUE(again.IsActive());
    EXPECT_TRUE(again.GetSceneObject().ActiveSelf());
    // Points kept from the first flight would draw a streak from the wall to the new origin.
    EXPECT_EQ(again.Trail()->PositionCount(), 0);
    EXPECT_EQ(world.damage->BodyCount(), 1);
}

TEST_F(ProjectileTest, EnemiesTakeItsAttackPowerAndAPassThroughShotFliesOn) {
    CombatTest::TestHp& first = Enemy({2, 0, 0});
    CombatTest::TestHp& second = Enemy({5, 0, 0});
    ProjectileController& prefab = Template(R"("speed": 20)");
    // Two passes allow two hits: the first enemy leaves the shot flying and the second stops it.
    ProjectileController& shot = Fire(prefab, {}, Vec3::Right(), 2);
    // 30 frames allow a flight of 12, enough to reach the farther enemy at x = 5.
    world.Frames(30);
    EXPECT_FLOAT_EQ(first.hp, 7);
    EXPECT_FLOAT_EQ(second.hp, 7);
    EXPECT_FALSE(shot.IsActive());
}

TEST_F(ProjectileTest, ForceImpactStopsItWithItsEffectEvenWithPassesLeft) {
    ProjectileController& prefab = Template(R"("speed": 1, "ImpactVfx": "@templates/spark")");
    ProjectileController& shot = Fire(prefab, {}, Vec3::Right(), 5);
    shot.ForceImpact();
    // No frame has run since the call, so the stop, the dropped passes and the effect are all
    // immediate.
    EXPECT_FALSE(shot.IsActive());
    EXPECT_FALSE(shot.CanAttack());
    EXPECT_EQ(shot.PassThroughCount(), 0);
    EXPECT_EQ(world.vfx->ActiveCount(), 1);
}

TEST_F(ProjectileTest, ClearingPoolsEveryShotAtOnceAndLateHitsShowNothing) {
    ProjectileController& prefab =
        Template(R"("speed": 1, "ImpactVfx": "@templates/spark", "LaunchVfx": "@templates/spark")");
    ProjectileController& a = Fire(prefab);
    ProjectileController& b = Fire(prefab, {0, 0, 1});
    EXPECT_EQ(world.vfx->ActiveCount(), 2) << "launch effects";
    // Unlike a shot that stops by itself, these are pooled without waiting for a frame.
    world.projectiles->ClearProjectiles();
    EXPECT_EQ(Active(), 0u);
    EXPECT_FALSE(a.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(b.GetSceneObject().ActiveSelf());

    // A notification that reaches a pooled shot (a hit pass still running) has no visible effect.
    b.NotifyOpponentHit(nullptr);
    // Still the two launch effects; a hit shown for the pooled shot would make it three.
    EXPECT_EQ(world.vfx->ActiveCount(), 2);
    // Clearing empties the list at once, but the damage manager's body count is checked only after
    // a frame.
    world.Frames(1);
    EXPECT_EQ(world.damage->BodyCount(), 0);
}

}  // namespace
