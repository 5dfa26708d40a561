#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroDetectionController.h"
#include "src/gameplay/combat/RangeController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "tests/combat/CombatTestUnits.h"
#include "tests/combat/CombatWorld.h"

namespace {

using namespace Engine;
using Rollshot::Combat::HeroAimController;
using Rollshot::Combat::HeroDetectionController;

// A player unit with a detection and, on a child, the aim holding a gun.
class TargetingTest : public ::testing::Test {
protected:
    TargetingTest() {
        world.Write("templates/bullet", R"({"name": "Bullet", "layer": "Projectile",
            "components": [{"type": "ProjectileController", "speed": 10, "lifetime": 0.1},
                           {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]})");
        world.Write("templates/gun", R"({"name": "Gun", "components": [
            {"type": "WeaponController", "directions": ["#Muzzle"], "fireRate": 5,
             "projectile": "@templates/bullet", "MagazineSize": 100, "ReloadTime": 1},
            {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
            "children": [{"name": "Muzzle", "position": [0, 0, 0.5]}]})");
        world.Write("weapons/gun", R"({"type": "WeaponData", "WeaponPrefab": "@templates/gun"})");
    }

    // detection: Radius and detectionAngle; aim: the aim controller's fields.
    void MakeHero(const std::string& detectionFields, const std::string& aimFields = "",
                  const std::string& name = "hero") {
        world.Write("templates/" + name, R"({"name": "Hero", "components": [
            {"type": "TestTeam", "team": "Player"},
            {"type": "HeroDetectionController", )" +
                                             detectionFields + R"(}],
            "children": [{"name": "Reference"},
                         {"name": "Aim", "components": [{"type": "HeroAimController",
                          "detectionController": "#", "aimCenter": "#", "aimReference": "#Reference")" +
                                             (aimFields.empty() ? "" : ", " + aimFields) + "}]}]}");
        hero = &world.Spawn("templates/" + name);
        detection = hero->GetComponent<HeroDetectionController>();
        aim = hero->Find("Aim")->GetComponent<HeroAimController>();
        aim->ChangeWeapon(world.assets->Load<Rollshot::Combat::WeaponData>("weapons/gun"));
    }

    SceneObject& Enemy(const std::string& name, Vec3 position,
                       Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Enemy) {
        SceneObject& o = world.runtime.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<CombatTest::TestTeam>().team = team;
        SceneObject& hit = o.CreateChild("HitTarget");
        hit.SetLayer(Layers::NameToLayer("HitTarget"));
        hit.AddComponent<SphereCollider>().SetRadius(0.3f);
        return o;
    }

    static Vec3 At(float degrees, float distance) {
        float r = degrees * Mathf::Deg2Rad;
        return {distance * std::sin(r), 0, distance * std::cos(r)};
    }

    CombatTest::CombatWorld world;
    SceneObject* hero = nullptr;
    HeroDetectionController* detection = nullptr;
    HeroAimController* aim = nullptr;
};

TEST_F(TargetingTest, TheViewingConeIsTheFullAngleAroundTheForward) {
    struct Case {
        float enemyAngle;
        bool detected;
    };
    MakeHero(R"("Radius": 10, "detectionAngle": 90)");
    SceneObject& enemy = Enemy("Enemy", {});
    for (Case c : {Case{44, true}, Case{46, false}, Case{-44, true}, Case{-46, false},
                   Case{0, true}, Case{180, false}}) {
        enemy.GetTransform().SetPosition(At(c.enemyAngle, 5));
        world.Frames(1);
        EXPECT_EQ(detection->DetectCount(), c.detected ? 1 : 0) << c.enemyAngle;
    }
    // The cone turns with the unit.
    hero->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    enemy.GetTransform().SetPosition(At(120, 5));
    world.Frames(1);
    EXPECT_EQ(detection->DetectCount(), 1);

    MakeHero(R"("Radius": 10, "detectionAngle": 360)", "", "allround");
    for (float angle : {180.0f, -100.0f, 45.0f}) {
        enemy.GetTransform().SetPosition(At(angle, 5));
        world.Frames(1);
        EXPECT_EQ(detection->DetectCount(), 1) << angle;
    }
}

TEST_F(TargetingTest, OnlyOpponentsWithinTheRadiusAreDetected) {
    MakeHero(R"("Radius": 6, "detectionAngle": 360)");
    Enemy("Near", {0, 0, 5});
    Enemy("Far", {0, 0, 7});
    Enemy("Ally", {0, 0, -3}, Rollshot::Combat::TeamData::Player);
    world.Frames(1);
    ASSERT_EQ(detection->DetectCount(), 1);
    EXPECT_EQ(detection->Results()[0].Get()->Name(), "Near");
    EXPECT_TRUE(detection->IsInRange(detection->Results()[0].Get()));
    detection->Clear();
    EXPECT_EQ(detection->DetectCount(), 0);
}

TEST_F(TargetingTest, TheNearestIsChosenAndKeptWhileItStaysDetected) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)", R"("instantAiming": true)");
    SceneObject& first = Enemy("First", {5, 0, 0});
    SceneObject& second = Enemy("Second", {0, 0, 7});
    world.Frames(2);
    ASSERT_TRUE(aim->HasTarget());
    EXPECT_EQ(aim->Target(), &first);
    EXPECT_TRUE(aim->WeaponController()->ShootEnabled());
    // The aim faces it on the ground plane.
    EXPECT_NEAR(Vec3::Angle(aim->GetTransform().Forward(), Vec3::Right()), 0, 0.01f);

    // Locked: a nearer enemy does not take over while the first stays in range.
    second.GetTransform().SetPosition({0, 0, 3});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &first);

    first.GetTransform().SetPosition({50, 0, 0});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &second);

    // A destroyed target is dropped; with nothing left the weapon stops.
    world.runtime.Destroy(second);
    world.Frames(2);
    EXPECT_FALSE(aim->HasTarget());
    EXPECT_FALSE(aim->WeaponController()->ShootEnabled());
}

TEST_F(TargetingTest, WithoutTheLockTheNearestIsChosenEveryFrame) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)", R"("lockOnTarget": false)");
    SceneObject& first = Enemy("First", {5, 0, 0});
    SceneObject& second = Enemy("Second", {0, 0, 7});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &first);
    second.GetTransform().SetPosition({0, 0, 3});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &second);
}

TEST_F(TargetingTest, TheLineOfSightSkipsEnemiesBehindWalls) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)",
             R"("lineOfSightEnabled": true, "filterLayerMask": ["Wall", "HitTarget"])");
    SceneObject& wall = world.runtime.CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({2.5f, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.5f, 2, 3});

    Enemy("Hidden", {5, 0, 0});
    SceneObject& visible = Enemy("Visible", {0, 0, 7});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &visible);

    // The sight is tested only when choosing: a locked target stays locked behind cover.
    visible.GetTransform().SetPosition({6, 0, 0.2f});
    world.Frames(2);
    EXPECT_EQ(aim->Target(), &visible);

    // Nobody in sight: no target, no shooting.
    world.runtime.Destroy(visible);
    world.Frames(2);
    EXPECT_FALSE(aim->HasTarget());
    EXPECT_FALSE(aim->WeaponController()->ShootEnabled());
}

TEST_F(TargetingTest, TheAimTurnsAtItsMaximumSpeedUnlessItAimsInstantly) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)");  // 180 degrees a second
    EXPECT_FLOAT_EQ(aim->AimMaxSpeed(), 180);
    Enemy("Behind", {0, 0, -5});
    world.Frames(2);
    ASSERT_TRUE(aim->HasTarget());
    Quat previous = aim->LastRotation();
    for (int i = 0; i < 10; ++i) {
        world.Frames(1);
        float turned = Quat::Angle(previous, aim->LastRotation());
        EXPECT_LE(turned, 3.0f + 1e-3f);
        EXPECT_GT(turned, 2.9f);
        previous = aim->LastRotation();
    }

    MakeHero(R"("Radius": 10, "detectionAngle": 360)", R"("instantAiming": true)", "instant");
    world.Frames(2);
    EXPECT_NEAR(Vec3::Angle(aim->LastRotation().Forward(), Vec3::Back()), 0, 0.01f);
}

TEST_F(TargetingTest, WithAimingDisabledThereIsNoTargetAndTheAimFollowsItsReference) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)", R"("instantAiming": true)");
    hero->Find("Reference")->GetTransform().SetRotation(Quat::Euler(0, -90, 0));
    Enemy("Enemy", {5, 0, 0});
    world.Frames(2);
    ASSERT_TRUE(aim->HasTarget());
    aim->SetAimEnabled(false);
    world.Frames(1);
    EXPECT_FALSE(aim->HasTarget());
    EXPECT_FALSE(aim->WeaponController()->ShootEnabled());
    EXPECT_NEAR(Vec3::Angle(aim->GetTransform().Forward(), Vec3::Left()), 0, 0.01f);
}

TEST_F(TargetingTest, ChangingTheWeaponReplacesTheInstanceUnderTheAim) {
    MakeHero(R"("Radius": 10, "detectionAngle": 360)");
    Rollshot::Combat::WeaponController* first = aim->WeaponController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &aim->GetTransform());
    aim->ChangeWeapon(world.assets->Load<Rollshot::Combat::WeaponData>("weapons/gun"));
    EXPECT_NE(aim->WeaponController(), first);
    EXPECT_TRUE(first->GetSceneObject().IsDestroyed());
}

TEST_F(TargetingTest, TheRangeRingSitsUnderItsTargetAtAFixedHeightSizedToTheRange) {
    world.Write("templates/ring", R"({"name": "Ring", "components": [
        {"type": "RectTransform"},
        {"type": "RangeController", "rectTransform": "#", "verticalOffset": 0.2}]})");
    SceneObject& ring = world.Spawn("templates/ring");
    auto* range = ring.GetComponent<Rollshot::Combat::RangeController>();
    SceneObject& target = world.runtime.CreateObject("Hero");
    target.GetTransform().SetPosition({3, 1.5f, 4});

    range->SetTarget(&target.GetTransform());
    EXPECT_NEAR(Vec3::Distance(ring.GetTransform().Position(), {3, 0.2f, 4}), 0, 1e-4);
    target.GetTransform().SetPosition({-2, 0.7f, 1});
    world.Frames(1);
    EXPECT_NEAR(Vec3::Distance(ring.GetTransform().Position(), {-2, 0.2f, 1}), 0, 1e-4);

    range->SetRadius(5);
    Vec2 size = ring.GetComponent<UI::RectTransform>()->Size();
    EXPECT_NEAR(size.x, 10, 1e-4);
    EXPECT_NEAR(size.y, 10, 1e-4);
}

}  // namespace
