/*
 * Tests how enemies shoot, take turns, move and chase by running small prefabs in a simulated
 * world with a fixed time step. Each fixture writes its prefabs as JSON under test names, spawns
 * them, runs frames and then reads the recorded shots, angles or positions. Because the steps are
 * fixed, expected times and angles can be worked out by hand and often compared exactly. Angles
 * are measured on the ground, with 0 along +X and 90 along +Z, and the agent tests drive their
 * enemy through a behaviour graph.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTreeOwner.h"
#include "engine/core/Time.h"
#include "engine/navigation/AgentCharacter.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/sandbox/SandboxDummy.h"
#include "src/gameplay/stage/behaviours/ClockShootBehavior.h"
#include "src/gameplay/stage/behaviours/EnemyAgentCharacter.h"
#include "src/gameplay/stage/behaviours/EnemyTasks.h"
#include "src/gameplay/stage/behaviours/EnemyTurnManager.h"
#include "src/gameplay/stage/behaviours/FollowTargetBehavior.h"
#include "tests/behaviour/EnemyWorld.h"

namespace {

using namespace BehaviourTest;
using Engine::SceneObject;
using Engine::Vec3;
using Engine::Behaviour::BehaviourTreeOwner;
using Rollshot::Stage::EnemyAgentCharacter;

// Shared by the ring and clock prefabs, which refer to it as @test/slow, so it has to be written
// before either of them is spawned.
const char* SlowShot = R"({"name": "Slow", "layer": "Projectile", "components": [
    {"type": "ProjectileController", "speed": 1, "lifetime": 0, "VelocityDamping": 0},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})";

// Takes the first shot of each ring and gives its time relative to the very first shot. With 4 per
// ring and 12 shots it reads indexes 0, 4 and 8. It relies on whole rings in firing order; an
// empty list gives an empty result, as shots[0] is read only inside the loop.
std::vector<double> RingTimes(const std::vector<Shot>& shots, size_t perRing) {
    std::vector<double> times;
    for (size_t i = 0; i < shots.size(); i += perRing) {
        times.push_back(shots[i].time - shots[0].time);
    }
    return times;
}

// ---- rings

class WaveTest : public ::testing::Test {
protected:
    // Builds the prefab around the given numbers. The enemy is turned by 200 degrees and placed
    // away from the origin, so a ring that followed its facing, or left from the wrong point,
    // would fail the checks. The "#Muzzle" reference is met by the child object of that name.
    SceneObject& Shooter(int bulletCount, float spreadCount, float fireRate = 0.5f,
                         float cooldown = 1.0f) {
        world.Write("test/slow", SlowShot);
        world.Write("test/waves",
                    R"({"name": "Waves", "rotation": [0, 200, 0], "components": [
            {"type": "SandboxDummy", "team": "Enemy"},
            {"type": "BulletWaveBehavior", "projectilePrefab": "@test/slow", "bulletCount": )" +
                        std::to_string(bulletCount) + R"(, "spreadCount": )" +
                        std::to_string(spreadCount) + R"(, "fireRate": )" +
                        std::to_string(fireRate) + R"(, "cooldown": )" + std::to_string(cooldown) +
                        R"(, "origin": "#Muzzle"},
            {"type": "AutoInjector", "injectedBehaviors": ["#:BulletWaveBehavior"]}],
          "children": [{"name": "Muzzle", "position": [0, 1, 0.5]}]})");
        return world.Spawn("test/waves", {2, 0, 3});
    }
    // A step of 0.125 is exact in binary, so a fireRate of 0.5 is four whole frames and the sums
    // of times carry no rounding error. The exact comparisons of times below depend on this.
    EnemyWorld world{0.125};
};

TEST_F(WaveTest, ARingOfEightLeavesEvery45DegreesFromWorldXWhateverTheEnemyFaces) {
    SceneObject& shooter = Shooter(8, 1);
    world.Run(1);
    std::vector<Shot> ring = world.ShotsOf(&shooter);
    ASSERT_EQ(ring.size(), 8u);
    Vec3 muzzle = shooter.Find("Muzzle")->GetTransform().Position();
    for (size_t i = 0; i < ring.size(); ++i) {
        // Shot i is expected at 45 * i degrees, so shot 2 leaves at 90, along +Z.
        EXPECT_NEAR(AngleBetween(AngleOf(ring[i].direction), 45.0f * static_cast<float>(i)), 0,
                    1e-3)
            << "shot " << i;
        EXPECT_NEAR(ring[i].direction.y, 0, 1e-6);
        EXPECT_NEAR(Vec3::Distance(ring[i].position, muzzle), 0, 1e-4);
        EXPECT_EQ(ring[i].team, Rollshot::Combat::TeamData::Enemy);
    }
    EXPECT_NEAR(ring[0].direction.x, 1, 1e-6);  // the enemy faces elsewhere
}

// One row of the burst table. A fractional spreadCount is allowed and only its whole part gives
// rings, so 2.5 fires two and 0.5 fires none.
struct BurstCase {
    const char* name;
    float spreadCount;
    std::vector<double> ringTimes;  // seconds after the first ring, over 5 s
};

class Bursts : public WaveTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, HoldTheWholeRingsOfTheSpreadThenPauseForTheCooldown) {
    const BurstCase& c = GetParam();
    SceneObject& shooter = Shooter(4, c.spreadCount, 0.5f, 1.0f);
    // Slightly more than 5 seconds, so that the ring due at exactly 5.0 is part of the run.
    world.RunSeconds(5.01);
    std::vector<Shot> shots = world.ShotsOf(&shooter);
    // A partial ring would shift the later indexes in RingTimes and make its times meaningless, so
    // the test stops here if there is one.
    ASSERT_EQ(shots.size() % 4, 0u);
    EXPECT_EQ(RingTimes(shots, 4), c.ringTimes);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, Bursts,
    ::testing::Values(
        // Rings 0.5 s apart; the next burst fireRate + cooldown after the last ring.
        BurstCase{"Three", 3.0f, {0.0, 0.5, 1.0, 2.5, 3.0, 3.5, 5.0}},
        BurstCase{"TwoAndAHalf", 2.5f, {0.0, 0.5, 2.0, 2.5, 4.0, 4.5}},
        BurstCase{"Half", 0.5f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveTest, NoBulletsMeansNoRing) {
    // The spread allows three rings, so the bullet count of zero is what keeps this enemy silent.
    SceneObject& shooter = Shooter(0, 3);
    world.RunSeconds(3);
    EXPECT_TRUE(world.ShotsOf(&shooter).empty());
}

// ---- the clock hand

class ClockTest : public ::testing::Test {
protected:
    // With the default values a shot is due on every frame of a window, as fireRate equals the
    // world's step of 0.125. Windows of 1 second alternate with pauses of 1 second, which gives a
    // period of 2 seconds.
    SceneObject& Clock(float rotationSpeed, float startAngle, float fireRate = 0.125f,
                       float shootDuration = 1.0f, float cooldown = 1.0f) {
        world.Write("test/slow", SlowShot);
        world.Write("test/clock",
                    R"({"name": "Clock", "components": [
            {"type": "SandboxDummy", "team": "Enemy"},
            {"type": "ClockShootBehavior", "projectilePrefab": "@test/slow", "fireRate": )" +
                        std::to_string(fireRate) + R"(, "rotationSpeed": )" +
                        std::to_string(rotationSpeed) + R"(, "shootDuration": )" +
                        std::to_string(shootDuration) + R"(, "cooldown": )" +
                        std::to_string(cooldown) + R"(, "startAngle": )" +
                        std::to_string(startAngle) + R"(},
            {"type": "AutoInjector", "injectedBehaviors": ["#:ClockShootBehavior"]}]})");
        return world.Spawn("test/clock");
    }
    EnemyWorld world{0.125};
};

TEST_F(ClockTest, TheHandMovesItsStepEveryFrameAndWrapsAtAFullTurn) {
    SceneObject& clock = Clock(10, 0);
    auto* hand = clock.GetComponent<Rollshot::Stage::ClockShootBehavior>();
    world.Run(1);
    // The step is per frame and not per second: one frame of 0.125 seconds moves the hand by the
    // full 10 degrees. After 35 frames it stands at 350, and the 36th brings it to 0, not 360.
    EXPECT_FLOAT_EQ(hand->Angle(), 10);
    world.Run(34);
    EXPECT_FLOAT_EQ(hand->Angle(), 350);
    world.Run(1);
    EXPECT_FLOAT_EQ(hand->Angle(), 0);
    world.Run(4);
    EXPECT_FLOAT_EQ(hand->Angle(), 40);
}

TEST_F(ClockTest, AnAngleBeyondAFullTurnComesBackOnTheNextFrame) {
    // A rotation speed of 0 leaves the wrap as the only change to the angle: 370 - 360 = 10.
    SceneObject& clock = Clock(0, 370);
    world.Run(1);
    EXPECT_FLOAT_EQ(clock.GetComponent<Rollshot::Stage::ClockShootBehavior>()->Angle(), 10);
}

TEST_F(ClockTest, ShotsFollowTheHandInsideTheirWindowsOnly) {
    SceneObject& clock = Clock(10, 0);
    auto* hand = clock.GetComponent<Rollshot::Stage::ClockShootBehavior>();
    std::vector<float> handAtShot;
    double start = -1;
    // Runs one frame at a time, so that each shot can be paired with the hand's angle at the end
    // of the frame that fired it.
    for (int frame = 0; frame < 40; ++frame) {  // 5 s
        size_t before = world.shots.size();
        world.Run(1);
        if (start < 0) {
            // Time is counted from the end of the first frame, which the window checks below treat
            // as the moment the behaviour started.
            start = Engine::Time::GameTime();
        }
        if (world.shots.size() > before) {
            // At most one shot per frame, otherwise the two lists would no longer match index for
            // index.
            ASSERT_EQ(world.shots.size(), before + 1);
            handAtShot.push_back(hand->Angle());
        }
    }
    std::vector<Shot> shots = world.ShotsOf(&clock);
    ASSERT_EQ(shots.size(), handAtShot.size());
    ASSERT_FALSE(shots.empty());
    EXPECT_DOUBLE_EQ(shots[0].time - start, 0.125);  // one fireRate after start
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NEAR(AngleBetween(AngleOf(shots[i].direction), handAtShot[i]), 0, 1e-2);
        double t = shots[i].time - start;
        // Each window leaves out its start and includes its end: the first shot comes one fireRate
        // after the window opens, and the last falls on its final moment.
        bool inWindow = (t > 0 && t <= 1.0) || (t > 2.0 && t <= 3.0) || (t > 4.0 && t <= 5.0);
        EXPECT_TRUE(inWindow) << "a shot at " << t << " s";
    }
    // A full window holds shots at 0.125, 0.25 and so on up to 1.0, which makes 8. Counting from
    // the first of the 40 frames, the run ends at 39 * 0.125 = 4.875, so the third window gets
    // only 7.
    EXPECT_EQ(shots.size(), 8u + 8u + 7u);  // the last window is cut off by the end of the run
}

// ---- attack turns

class TurnTest : public ::testing::Test {
protected:
    // Equal minimum and maximum times take the chance out of the interval, so turns come exactly 2
    // seconds apart.
    TurnTest() {
        world.Write("test/unit", R"({"name": "Unit", "components": [
            {"type": "SandboxDummy", "team": "Enemy"}]})");
        world.Write("test/turns", R"({"name": "Turns", "components": [
            {"type": "EnemyTurnManager", "minTime": 2, "maxTime": 2}]})");
    }
    // Spawns a new manager on each call, so a test calls it once and keeps the reference. The
    // prefab has no AutoInjector, hence the injection by hand.
    Rollshot::Stage::EnemyTurnManager& Manager() {
        SceneObject& object = world.Spawn("test/turns");
        auto* manager = object.GetComponent<Rollshot::Stage::EnemyTurnManager>();
        world.Injector().Inject(manager);
        return *manager;
    }
    // The unit needs a component that implements IUnitAttack. In these prefabs SandboxDummy is the
    // only component, so it fills that role.
    static bool Gate(SceneObject& unit) {
        return unit.GetComponent<Rollshot::Combat::IUnitAttack>()->CanAttack();
    }
    EnemyWorld world{0.125};
};

TEST_F(TurnTest, GatesOpenOneAtATimeAfterEachInterval) {
    std::vector<SceneObject*> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(&world.Spawn("test/unit"));
    }
    SceneObject& free = world.Spawn("test/unit");
    auto& manager = Manager();
    double began = Engine::Time::GameTime();
    for (SceneObject* u : units) {
        // Passing true puts the enemy in the queue and closes its gate at once. With false, as for
        // the fourth unit below, the gate stays open and the queue does not grow.
        manager.OnEnemyCreated(*u, true);
        EXPECT_FALSE(Gate(*u));
    }
    manager.OnEnemyCreated(free, false);
    EXPECT_TRUE(Gate(free));
    EXPECT_EQ(manager.QueueLength(), 3u);

    // The -1 marks a gate not seen open yet, so only the first opening of each is recorded.
    std::vector<double> opened(3, -1);
    // Seven seconds leave one to spare after the third turn at 6.0.
    while (Engine::Time::GameTime() - began < 7.0) {
        world.Run(1);
        for (size_t i = 0; i < 3; ++i) {
            if (opened[i] < 0 && Gate(*units[i])) {
                opened[i] = Engine::Time::GameTime() - began;
            }
        }
    }
    EXPECT_EQ(opened, (std::vector<double>{2.0, 4.0, 6.0}));
    EXPECT_EQ(manager.QueueLength(), 0u);
}

TEST_F(TurnTest, AnEnemyThatDiedKeepsItsPlaceAndItsTurnPasses) {
    SceneObject& first = world.Spawn("test/unit");
    SceneObject& second = world.Spawn("test/unit");
    SceneObject& third = world.Spawn("test/unit");
    auto& manager = Manager();
    double began = Engine::Time::GameTime();
    for (SceneObject* u : {&first, &second, &third}) {
        manager.OnEnemyCreated(*u, true);
    }
    // Destroyed while it still waits in the queue. The test does not touch this reference again,
    // and the manager has to cope with an entry whose object is gone.
    world.runtime.Destroy(second);
    double thirdOpened = -1;
    while (Engine::Time::GameTime() - began < 7.0) {
        world.Run(1);
        if (thirdOpened < 0 && Gate(third)) {
            thirdOpened = Engine::Time::GameTime() - began;
        }
    }
    EXPECT_TRUE(Gate(first));
    // The turn at 4.0 belongs to the destroyed enemy and passes without opening a gate. Had its
    // entry been removed, the third would have opened at 4.0.
    EXPECT_DOUBLE_EQ(thirdOpened, 6.0);
}

// ---- the agent and its tasks

class AgentTest : public ::testing::Test {
protected:
    // The tests below rely on these numbers: the walker turns at 90 degrees a second, and its
    // weapon fires 4 times a second from a magazine of 5, with a reload of 3 seconds.
    AgentTest() {
        world.Write("test/gun", R"({"name": "Gun", "layer": "Projectile", "components": [
            {"type": "ProjectileController", "speed": 5, "lifetime": 1},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})");
        world.Write("test/walker", R"({"name": "Walker", "components": [
            {"type": "SandboxDummy", "team": "Enemy"},
            {"type": "NavMeshAgent", "speed": 4, "acceleration": 20, "stoppingDistance": 0.1},
            {"type": "AgentCharacter", "rotationRate": 90},
            {"type": "EnemyAgentCharacter", "weaponController": "#Weapon", "agentCharacter": "#",
             "navMeshAgent": "#"},
            {"type": "WeaponHolderController", "weaponController": "#Weapon"},
            {"type": "AutoInjector", "injectedBehaviors": ["#Weapon"]}],
          "children": [{"name": "Weapon", "components": [
            {"type": "WeaponController", "directions": ["#Weapon/Muzzle"], "fireRate": 4,
             "projectile": "@test/gun", "MagazineSize": 5, "ReloadTime": 3}],
            "children": [{"name": "Muzzle", "position": [0, 1, 0.5]}]}]})");
    }
    // `graph` is only the root node. It is wrapped in a graph asset whose blackboard holds a
    // radius of 6, and the tree's owner is added to the walker after spawning, so the prefab
    // itself carries no behaviour.
    SceneObject& Walker(Vec3 at, const std::string& graph) {
        world.Write(
            "behaviours/test",
            R"({"type": "BehaviourGraph", "blackboard": {"radius": 6}, "root": )" + graph + "}");
        SceneObject& w = world.Spawn("test/walker", at);
        w.AddComponent<BehaviourTreeOwner>().SetGraph(
            &world.assets->Load<Engine::Behaviour::BehaviourGraph>("behaviours/test"));
        return w;
    }
    EnemyWorld world{1.0 / 50.0};
};

TEST_F(AgentTest, TheTasksSwitchTheWeaponAndTurnTheEnemyTowardItsTarget) {
    world.Floor(20);
    SceneObject& hero = world.Hero({5, 0, 0});
    // The weapon is stopped at 0 seconds, the turn starts at about 1.0 and Attack follows at about
    // 2.5. The checks come at 0.5, 1.5, 2.5 and 3.0, one for each stage. The last wait keeps the
    // sequence from ending during the test.
    SceneObject& walker = Walker({0, 0, 0}, R"({"node": "sequence", "children": [
        {"node": "task", "task": "StopAttack"}, {"node": "wait", "seconds": 1},
        {"node": "task", "task": "LookAtTarget"}, {"node": "wait", "seconds": 1.5},
        {"node": "task", "task": "Attack"}, {"node": "wait", "seconds": 100}]})");
    walker.GetComponent<Rollshot::Sandbox::SandboxDummy>()->SetTarget(&hero);
    auto* agent = walker.GetComponent<EnemyAgentCharacter>();
    auto* weapon = agent->Weapon();

    world.RunSeconds(0.5);
    EXPECT_FALSE(weapon->ShootEnabled());
    EXPECT_TRUE(world.ShotsOf(&walker).empty());
    EXPECT_NEAR(AngleBetween(AngleOf(walker.GetTransform().Forward()), 90), 0, 1);  // still +Z

    world.RunSeconds(1.0);  // turning at 90 degrees a second toward +X
    EXPECT_EQ(agent->LootAtTarget(), &hero.GetTransform());
    // Half a second of turning gives about 45 degrees. The wide bounds allow for the frames that
    // the tree needs to move from one node to the next.
    float turned = AngleBetween(AngleOf(walker.GetTransform().Forward()), 90);
    EXPECT_GT(turned, 30);
    EXPECT_LT(turned, 60);
    world.RunSeconds(1.0);
    EXPECT_NEAR(AngleBetween(AngleOf(walker.GetTransform().Forward()), 0), 0, 1);
    // No shot at all in the first 2.5 seconds, so StopAttack holds while the enemy turns.
    EXPECT_TRUE(world.ShotsOf(&walker).empty());

    world.RunSeconds(0.5);  // Attack: a full magazine, firing at once
    EXPECT_TRUE(weapon->ShootEnabled());
    std::vector<Shot> shots = world.ShotsOf(&walker);
    ASSERT_FALSE(shots.empty());
    EXPECT_NEAR(AngleOf(shots[0].direction), 359,
                1.5);  // straight ahead, the weapon's 1 degree off
}

TEST_F(AgentTest, AttackRefillsAPartlyEmptyMagazine) {
    world.Floor(20);
    SceneObject& walker = Walker({0, 0, 0}, R"({"node": "sequence", "children": [
        {"node": "wait", "seconds": 0.6}, {"node": "task", "task": "Attack"},
        {"node": "wait", "seconds": 100}]})");
    auto* weapon = walker.GetComponent<EnemyAgentCharacter>()->Weapon();
    world.RunSeconds(0.55);  // firing by default, 4 a second
    // At one shot every 0.25 seconds, 0.55 seconds is long enough for some of the five bullets to
    // be gone, while Attack is not due until 0.6.
    EXPECT_LT(weapon->CurrentBulletCount(), 5);
    world.RunSeconds(0.1);
    // Without the refill at least two bullets would be missing by now, leaving 3 or fewer, so a
    // count of 4 can only follow a refill.
    EXPECT_GE(weapon->CurrentBulletCount(), 4);  // refilled, and perhaps one shot since
}

// `floor` is the side length of a square floor around the origin, and `radius` is the MaxRadius
// given to the task.
struct WanderCase {
    const char* name;
    float floor;
    float radius;
};

class Wandering : public AgentTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(Wandering, DestinationsAreTheMeshPointsNearestTheCircleAroundTheOrigin) {
    const WanderCase& c = GetParam();
    world.Floor(c.floor);
    // The walker starts about 1.4 units from the origin, more than the tolerance below, so a
    // circle drawn around the walker instead of the origin would be noticed.
    SceneObject& walker =
        Walker({1, 0, -1}, R"({"node": "task", "task": "Wander", "params": {"MaxRadius": )" +
                               std::to_string(c.radius) + "}}");
    auto* owner = walker.GetComponent<BehaviourTreeOwner>();
    // The cast holds because the graph's root is a single Wander task, which makes it the task at
    // index 0.
    auto* wander = static_cast<Rollshot::Stage::Wander*>(owner->Tree()->TaskAt(0));
    float edge = c.floor / 2 - 0.5f;  // the mesh keeps an agent radius from the floor's edge
    for (int i = 0; i < 25; ++i) {
        // Stopping and ticking the tree starts the task afresh, so each round picks a new
        // destination while the world itself stands still.
        owner->Tree()->Stop();
        owner->Tree()->Tick();
        Vec3 d = wander->Destination();
        // A point already on the mesh is its own nearest point, so the distance checked below has
        // to be about zero.
        Vec3 onMesh = *Engine::Navigation::Instance().FindNearestPoint(d);
        EXPECT_NEAR(Vec3::Distance(d, onMesh), 0, 1e-3);
        EXPECT_NEAR(d.y, 0, 0.25);
        float fromOrigin = std::hypot(d.x, d.z);
        if (c.radius < edge) {
            EXPECT_NEAR(fromOrigin, c.radius, 0.2) << d.x << ", " << d.z;
        } else {
            // Outside the mesh: the nearest point lies on its edge, in the same direction.
            EXPECT_NEAR(std::max(std::fabs(d.x), std::fabs(d.z)), edge, 0.25) << d.x << ", " << d.z;
        }
    }
    // And it walks there: the task succeeds once the walk is over.
    Vec3 goal = wander->Destination();
    double began = Engine::Time::GameTime();
    // The limit is 10 seconds of game time. The loop ends earlier once the tree's trace reports
    // success, and the distance check then shows that success meant arriving.
    while (Engine::Time::GameTime() - began < 10 &&
           owner->Trace().find("Success") == std::string::npos) {
        world.Run(1);
    }
    EXPECT_LT(Vec3::Distance(walker.GetTransform().Position(), goal), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Behaviours, Wandering,
                         ::testing::Values(WanderCase{"InsideTheFloor", 30, 6},
                                           WanderCase{"BeyondTheFloor", 10, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the chaser

TEST(FollowTarget, TurnsAtItsRateAndSpeedsUpToItsTopSpeed) {
    EnemyWorld world(0.1);
    // Gravity is off, so the body's speed comes from the chase alone and can be compared with the
    // requested one.
    world.Write("test/chaser", R"({"name": "Chaser", "components": [
        {"type": "SandboxDummy", "team": "Enemy"},
        {"type": "Rigidbody", "mass": 1, "useGravity": false, "upright": true},
        {"type": "SphereCollider", "radius": 0.4, "center": [0, 0.5, 0]},
        {"type": "FollowTargetBehavior", "acceleration": 2, "rotationSpeed": 90, "speed": 3,
         "body": "#"}]})");
    // The hero stands along +X while the chaser starts out facing +Z, which leaves a quarter turn
    // of 90 degrees to make.
    SceneObject& hero = world.Hero({20, 0, 0});
    SceneObject& chaser = world.Spawn("test/chaser", {0, 0, 0});
    chaser.GetComponent<Rollshot::Sandbox::SandboxDummy>()->SetTarget(&hero);
    auto* follow = chaser.GetComponent<Rollshot::Stage::FollowTargetBehavior>();
    auto* body = chaser.GetComponent<Engine::Rigidbody>();

    world.Run(1);  // 0.1 s: 9 degrees toward +X, 0.2 units per second
    EXPECT_NEAR(AngleOf(chaser.GetTransform().Forward()), 81, 0.05);
    EXPECT_FLOAT_EQ(follow->CurrentSpeed(), 0.2f);
    world.Run(1);  // the physics step hands the body the requested velocity
    EXPECT_NEAR(AngleOf(chaser.GetTransform().Forward()), 72, 0.05);
    EXPECT_FLOAT_EQ(follow->CurrentSpeed(), 0.4f);
    // The body runs one frame behind: after the second frame it has the speed of 0.2 and the
    // heading of 81 degrees requested in the first, while the behaviour is already at 0.4 and 72.
    Vec3 v = body->Velocity();
    EXPECT_NEAR(v.Magnitude(), 0.2f, 1e-3);
    EXPECT_NEAR(AngleOf(v), 81, 0.1);

    // After 32 frames both limits have been passed: the speed reaches 3.0 at frame 15, with 0.2
    // gained per frame, and the quarter turn needs about 10 frames at 9 degrees each.
    world.Run(30);
    EXPECT_FLOAT_EQ(follow->CurrentSpeed(), 3.0f);  // clamped at the top speed
    // Facing the hero, a little south of +X by now, since it came round to the north of it.
    Vec3 toHero = hero.GetTransform().Position() - chaser.GetTransform().Position();
    EXPECT_NEAR(AngleBetween(AngleOf(chaser.GetTransform().Forward()), AngleOf(toHero)), 0, 1);
    EXPECT_NEAR(body->Velocity().Magnitude(), 3.0f, 1e-3);
}

TEST(FollowTarget, RotateTowardsKeepsTheLengthAndStopsAtTheTarget) {
    using Rollshot::Stage::FollowTargetBehavior;
    // The limit is in radians. An eighth of a turn from +Z, at 90 degrees, toward +X ends at 45,
    // and the result keeps the length 2 of the first vector, not the length 1 of the target.
    Vec3 turned = FollowTargetBehavior::RotateTowards({0, 0, 2}, {1, 0, 0}, Engine::Mathf::Pi / 4);
    EXPECT_NEAR(turned.Magnitude(), 2, 1e-5);
    EXPECT_NEAR(AngleOf(turned), 45, 1e-3);
    // A limit of 3 radians is more than the quarter turn of about 1.57 that is needed, so the
    // result stops on the target's direction instead of swinging past it.
    Vec3 reached = FollowTargetBehavior::RotateTowards({0, 0, 2}, {1, 0, 0}, 3);
    EXPECT_NEAR(reached.x, 2, 1e-5);
    EXPECT_NEAR(reached.z, 0, 1e-5);
    // Opposite vectors do not define a plane to turn in, so the axis has to be chosen. A
    // horizontal one would lift the chaser's direction off the ground.
    Vec3 opposite =
        FollowTargetBehavior::RotateTowards({0, 0, 1}, {0, 0, -1}, Engine::Mathf::Pi / 2);
    EXPECT_NEAR(opposite.y, 0, 1e-5);  // turns about the vertical, staying on the ground
    EXPECT_NEAR(opposite.Magnitude(), 1, 1e-5);
}

}  // namespace

namespace {

TEST(EnemyTasks, AreListedUnderAiWithTheirDescriptions) {
    // Called directly because this test creates no world, and the lookups below need the tasks to
    // be registered.
    Rollshot::Stage::RegisterBehaviourTypes();
    struct Expected {
        const char* name;
        const char* description;
    };
    for (const Expected& e :
         {Expected{"Attack", "Proceed with Attack"}, Expected{"LookAtTarget", "Look At Target"},
          Expected{"StopAttack", "Stop Attacking"},
          Expected{"Wander",
                   "Makes the agent wander randomly within the navigation "
                   "map"}}) {
        const auto* info = Engine::Behaviour::TaskRegistry::Find(e.name);
        // Ends the test when a task is missing, before the pointer is used in the checks that
        // follow.
        ASSERT_NE(info, nullptr) << e.name;
        EXPECT_EQ(info->description, e.description);
        EXPECT_EQ(info->category, "AI");
        EXPECT_EQ(info->agentName, "EnemyAgentCharacter");
    }
    // The loop above has already shown that Wander is registered, so only the parameter can be
    // missing here. It has to be found before its type is read.
    ASSERT_NE(Engine::Behaviour::TaskRegistry::Find("Wander")->FindParam("MaxRadius"), nullptr);
    EXPECT_EQ(Engine::Behaviour::TaskRegistry::Find("Wander")->FindParam("MaxRadius")->type,
              Engine::Behaviour::VarType::Float);
}

}  // namespace
