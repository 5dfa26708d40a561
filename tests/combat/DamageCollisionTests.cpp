#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "tests/combat/CombatTestUnits.h"

namespace {

using namespace Engine;
using namespace CombatTest;
using Rollshot::Combat::CollisionMode;
using Rollshot::Combat::DamageCollisionManager;
using Rollshot::Combat::TeamData;

class DamageCollisionTest : public ::testing::Test {
protected:
    DamageCollisionTest() : runtime(std::make_unique<FixedStepPlatform>(0.02)) {
        Physics::Instance().SetGravity(Vec3::Zero());
        manager = &runtime.CreateObject("Damage").AddComponent<DamageCollisionManager>();
        manager->SetLayerMasks(Layers::Mask({"HitTarget", "Wall", "Projectile"}));
    }

    // A unit of `team` with hit points and a sphere on "HitTarget".
    TestHp& Target(const std::string& name, Vec3 position, TeamData team = TeamData::Enemy) {
        SceneObject& o = runtime.CreateObject(name);
        o.SetLayer(Layers::NameToLayer("HitTarget"));
        o.GetTransform().SetPosition(position);
        o.AddComponent<TestTeam>().team = team;
        auto& hp = o.AddComponent<TestHp>();
        hp.log = &log;
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        return hp;
    }

    // A registered attacker of `team` with a small sphere.
    TestAttack& Attacker(const std::string& name, Vec3 position, TeamData team = TeamData::Player) {
        SceneObject& o = runtime.CreateObject(name);
        o.SetLayer(Layers::NameToLayer("Projectile"));
        o.GetTransform().SetPosition(position);
        o.AddComponent<TestTeam>().team = team;
        auto& attack = o.AddComponent<TestAttack>();
        attack.log = &log;
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(0.1f);
        manager->Register(sphere);
        return attack;
    }

    static Collider& ColliderOf(Component& c) {
        return *c.GetSceneObject().GetComponent<Collider>();
    }
    static void MoveTo(Component& c, Vec3 p) { c.GetTransform().SetPosition(p); }

    Runtime runtime;
    DamageCollisionManager* manager = nullptr;
    CombatTest::Log log;
};

TEST_F(DamageCollisionTest, AnEnterContactHitsOnceWhileItLastsAndAgainAfterAFrameApart) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    shot.power = 3;

    runtime.RunFrames(3);
    EXPECT_EQ(log, (CombatTest::Log{"damage Enemy 3 from Shot", "hit Shot -> Enemy"}));
    EXPECT_FLOAT_EQ(enemy.hp, 7);

    // One frame without the overlap forgets the pair.
    MoveTo(shot, {5, 0, 0});
    runtime.Frame();
    MoveTo(shot, {0, 0, 0});
    runtime.Frame();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FLOAT_EQ(enemy.hp, 4);
}

TEST_F(DamageCollisionTest, AMoveContactHitsEveryFrame) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    TestAttack& beam = Attacker("Beam", {0, 0, 0});
    beam.mode = CollisionMode::Move;
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(enemy.hp, 7);
}

TEST_F(DamageCollisionTest, OwnUnitAndAlliesAreNotHitAndNoTeamMeansAnOpponentWithoutHp) {
    TestHp& ally = Target("Ally", {0, 0, 0}, TeamData::Player);
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    // The attacker's own body is on a masked layer too; it never hits itself.
    runtime.Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(ally.hp, 10);

    // A wall: a masked collider whose root has no team.
    SceneObject& wall = runtime.CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({0, 0, 0.2f});
    wall.AddComponent<BoxCollider>().SetSize({4, 2, 0.2f});
    runtime.Frame();
    EXPECT_EQ(log, (CombatTest::Log{"hit Shot -> Wall"}));
    ASSERT_EQ(manager->CollisionInfos().size(), 1u);
    EXPECT_EQ(manager->CollisionInfos()[0].DestinationUnitHp, nullptr);
    (void)shot;
}

TEST_F(DamageCollisionTest, UnitsWithoutHpLeftOrThatCannotBeHitAreSkippedAndNotRemembered) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    enemy.canGetHit = false;  // rolling, say
    Attacker("Shot", {0, 0, 0});
    runtime.RunFrames(2);
    EXPECT_TRUE(log.empty());

    // Still overlapping when it becomes hittable: the pair was never registered, so it hits.
    enemy.canGetHit = true;
    runtime.Frame();
    EXPECT_EQ(log.size(), 2u);

    TestHp& dead = Target("Dead", {3, 0, 0});
    dead.hp = 0;
    Attacker("Shot2", {3, 0, 0});
    runtime.Frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DamageCollisionTest, TwoHitsInOneFrameAgainstAHitCooldown) {
    TestHp& hero = Target("Hero", {0, 0, 0}, TeamData::Player);
    hero.cooldownOnHit = true;
    Attacker("First", {0, 0, 0.1f}, TeamData::Enemy);
    Attacker("Second", {0, 0, -0.1f}, TeamData::Enemy);

    runtime.Frame();
    // Most recently registered first; the second entry finds the cooldown running and is skipped
    // without a notification.
    EXPECT_EQ(log, (CombatTest::Log{"damage Hero 1 from Second", "hit Second -> Hero"}));
    ASSERT_EQ(manager->CollisionInfos().size(), 2u);

    // Both pairs are registered: neither hits again while they keep overlapping.
    hero.canGetHit = true;
    runtime.RunFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FLOAT_EQ(hero.hp, 9);
}

TEST_F(DamageCollisionTest, OneAttackerHitsEveryEnemyItOverlapsInTheSameFrame) {
    TestHp& a = Target("A", {0, 0, 0.3f});
    TestHp& b = Target("B", {0, 0, -0.3f});
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    shot.stopOnHit = true;  // the first notification stops it; the second hit still lands
    runtime.Frame();
    EXPECT_FLOAT_EQ(a.hp, 9);
    EXPECT_FLOAT_EQ(b.hp, 9);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(DamageCollisionTest, HitsFollowTheBodiesFromTheLastRegisteredThenTheQueryOrder) {
    Target("Enemy", {0, 0, 0});
    Attacker("One", {0, 0, 0}).mode = CollisionMode::Move;
    Attacker("Two", {0, 0, 0}).mode = CollisionMode::Move;
    Attacker("Three", {0, 0, 0}).mode = CollisionMode::Move;
    runtime.Frame();
    EXPECT_EQ(log, (CombatTest::Log{"damage Enemy 1 from Three", "hit Three -> Enemy",
                                    "damage Enemy 1 from Two", "hit Two -> Enemy",
                                    "damage Enemy 1 from One", "hit One -> Enemy"}));
}

TEST_F(DamageCollisionTest, TwoProjectilesOfDifferentTeamsHitEachOther) {
    TestAttack& mine = Attacker("Mine", {0, 0, 0}, TeamData::Player);
    TestAttack& theirs = Attacker("Theirs", {0, 0, 0.1f}, TeamData::Enemy);
    runtime.Frame();
    EXPECT_EQ(log, (CombatTest::Log{"hit Theirs -> Mine", "hit Mine -> Theirs"}));
    (void)mine;
    (void)theirs;
}

TEST_F(DamageCollisionTest, ABodyUnregisteredAndRegisteredAgainSitsOutOnePass) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    shot.mode = CollisionMode::Move;
    Collider& body = ColliderOf(shot);

    manager->Unregister(body);
    manager->Register(body);  // a pooled projectile reused at once
    EXPECT_EQ(manager->BodyCount(), 2);
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 10);
    EXPECT_EQ(manager->BodyCount(), 1);

    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 9);

    // Unregistered for good: skipped at once, gone after the pass.
    manager->Unregister(body);
    manager->Unregister(body);
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 9);
    EXPECT_EQ(manager->BodyCount(), 0);
}

TEST_F(DamageCollisionTest, AColliderRegisteredTwiceSharesItsContactsBetweenItsEntries) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 9);

    // Registered again while the contact lasts: the contact is already known to it.
    manager->Register(ColliderOf(shot));
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(enemy.hp, 9);
    // Unregistered once: both entries sit the pass out and one goes, so the contact is new to
    // the other in the pass after.
    manager->Unregister(ColliderOf(shot));
    runtime.Frame();
    EXPECT_EQ(manager->BodyCount(), 1);
    EXPECT_FLOAT_EQ(enemy.hp, 9);
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 8);

    // A new overlap of a collider with two entries hits once per entry.
    manager->Register(ColliderOf(shot));
    MoveTo(shot, {5, 0, 0});
    runtime.Frame();
    MoveTo(shot, {0, 0, 0});
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 6);
}

TEST_F(DamageCollisionTest, TheAttackerFollowsItsRootWhenMovedToAnotherUnitOrWhenItsAttackGoes) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    auto unit = [this](const std::string& name, TeamData team) -> SceneObject& {
        SceneObject& root = runtime.CreateObject(name);
        root.AddComponent<TestTeam>().team = team;
        root.AddComponent<TestAttack>().mode = CollisionMode::Move;
        return root;
    };
    SceneObject& hero = unit("Hero", TeamData::Player);
    SceneObject& rival = unit("Rival", TeamData::Enemy);
    SceneObject& blade = hero.CreateChild("Blade");
    blade.SetLayer(Layers::NameToLayer("Projectile"));
    manager->Register(blade.AddComponent<SphereCollider>());
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 9);

    // Under a unit of the enemy's own side it no longer hits the enemy.
    blade.GetTransform().SetParent(&rival.GetTransform());
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 9);

    // Back with the hero, whose attack is then destroyed: nothing attacks.
    blade.GetTransform().SetParent(&hero.GetTransform());
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 8);
    runtime.Destroy(*hero.GetComponent<TestAttack>());
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(enemy.hp, 8);
}

TEST_F(DamageCollisionTest, AnAttackerThatCannotAttackOrIsDestroyedHitsNothing) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    TestAttack& shot = Attacker("Shot", {0, 0, 0});
    shot.canAttack = false;
    runtime.Frame();
    EXPECT_FLOAT_EQ(enemy.hp, 10);

    shot.canAttack = true;
    runtime.Destroy(shot.GetSceneObject());
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(enemy.hp, 10);
    EXPECT_EQ(manager->BodyCount(), 0);
}

TEST_F(DamageCollisionTest, ABodyWithoutATeamIsRefusedOnceAtRegistrationAndDamageGoesOn) {
    TestHp& enemy = Target("Enemy", {0, 0, 0});
    Attacker("Shot", {0, 0, 0});
    SceneObject& loner = runtime.CreateObject("Loner");
    loner.AddComponent<TestAttack>();
    auto& sphere = loner.AddComponent<SphereCollider>();
    try {
        manager->Register(sphere);
        FAIL() << "registration should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a unit needs to be part of a team");
    }
    EXPECT_EQ(manager->BodyCount(), 1) << "the loner is left out";

    // The passes run clean: the other attacker's hit lands, nothing is said again.
    LogCapture capture;
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(enemy.hp, 9);
    EXPECT_EQ(capture.Count(LogLevel::Exception), 0);
}

TEST_F(DamageCollisionTest, ACapsuleQueryReachesItsEndSpheresCentresPlusARadius) {
    // A capsule of height 2 and radius 0.5 centred 1 above its object: the capsule itself ends at
    // 2, the query's end spheres sit at 0 and 2, so the query reaches up to 2.5.
    SceneObject& o = runtime.CreateObject("Capsule");
    o.AddComponent<TestTeam>().team = TeamData::Player;
    o.AddComponent<TestAttack>().log = &log;
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0, 1, 0});
    o.SetLayer(Layers::NameToLayer("Default"));
    manager->Register(capsule);

    TestHp& high = Target("High", {0, 2.9f, 0});  // its sphere's bottom at 2.4
    TestHp& far = Target("Far", {0, 3.1f, 0});    // at 2.6
    runtime.Frame();
    EXPECT_FLOAT_EQ(high.hp, 9);
    EXPECT_FLOAT_EQ(far.hp, 10);
}

TEST_F(DamageCollisionTest, OtherShapesQueryASphereOfHalfTheirBoundsDiagonalAtTheObject) {
    SceneObject& o = runtime.CreateObject("Box");
    o.AddComponent<TestTeam>().team = TeamData::Player;
    o.AddComponent<TestAttack>();
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});  // half diagonal sqrt(3) = 1.73
    manager->Register(box);

    TestHp& inside = Target("Inside", {0, 0, 2.1f});    // surface at 1.6
    TestHp& outside = Target("Outside", {2.4f, 0, 0});  // surface at 1.9
    runtime.Frame();
    EXPECT_FLOAT_EQ(inside.hp, 9);
    EXPECT_FLOAT_EQ(outside.hp, 10);
}

TEST(DamageInfoTest, ParametersMustCarryADamageInfo) {
    Rollshot::Combat::DamageInfo info{nullptr, 4};
    EXPECT_FLOAT_EQ(Rollshot::Combat::DamageInfo::FromParameters(std::any(info)).DamagePoints, 4);
    const Rollshot::Combat::DamageInfo* pointer = &info;
    EXPECT_EQ(&Rollshot::Combat::DamageInfo::FromParameters(std::any(pointer)), &info);
    EXPECT_THROW(Rollshot::Combat::DamageInfo::FromParameters(std::any(4.0f)), std::bad_any_cast);
    EXPECT_THROW(Rollshot::Combat::DamageInfo::FromParameters(std::any()), std::bad_any_cast);
}

}  // namespace
