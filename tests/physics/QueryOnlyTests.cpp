/*
 * Checks bodies that queries can find but the simulation leaves alone. The first tests set the
 * flag on bodies in a PhysicsWorld and compare them with simulated ones. The later tests go
 * through colliders on scene objects, with Physics::Instance() and a Runtime, where transforms,
 * activation, layers and a Rigidbody also act on the body behind the collider.
 */
#include "PhysicsTestWorld.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace PhysicsTest {
namespace {

// Kinematic, as a moved shot would be: simulated, it would meet a static wall.
BodyDesc Moving(CollisionShape shape, Vec3 position, std::string_view layer = "Default") {
    BodyDesc d = Trigger(shape, position, layer);
    d.type = BodyType::Kinematic;
    return d;
}

BodyDesc QueryOnly(CollisionShape shape, Vec3 position, std::string_view layer = "Projectile") {
    // This differs from Moving only in the flag and the default layer, so a contact that one makes
    // and the other does not comes down to the flag.
    BodyDesc d = Moving(shape, position, layer);
    d.queryOnly = true;
    return d;
}

bool Lists(std::span<PhysicsBody* const> results, int n, const PhysicsBody* body) {
    // Only the first n entries were filled by the query, and n must not exceed the size of
    // results.
    return std::find(results.begin(), results.begin() + n, body) != results.begin() + n;
}

using QueryOnlyTest = PhysicsWorldTest;

// Query-only bodies stand outside the simulation but every query still finds them, by layer,
// where they are now.
TEST_F(QueryOnlyTest, EveryQueryFindsThemOnTheirLayerWhereTheyAre) {
    PhysicsBody* shot = world.CreateBody(QueryOnly(CollisionShape::Sphere(0.2f), {1, 0, 0}));
    PhysicsBody* wall =
        world.CreateBody(Static(CollisionShape::Box({1, 1, 1}), {-2, 0, 0}, "Wall"));
    // The mask is made up of the layers that enabled query-only bodies are on. The wall is
    // simulated, so its layer is absent, and the mask drops to 0 further down when the shot is
    // disabled.
    EXPECT_EQ(world.QueryOnlyLayers(), LayerBit(Layer("Projectile")));

    std::array<PhysicsBody*, 4> results{};
    // The wall's near face is at x = -1.5, beyond the radius of 1, so the shot is the only match.
    int n = world.OverlapSphere(Vec3::Zero(), 1.0f, results);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(results[0], shot);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, LayerBit(Layer("Wall"))), 0);
    // The capsule's axis passes about 1.35 from the shot's centre, within the combined radii of
    // 1.5 + 0.2.
    n = world.OverlapCapsule({0, -1, 0.9f}, {0, 1, 0.9f}, 1.5f, results);
    EXPECT_TRUE(Lists(results, n, shot));

    // The nearer of a query-only body and a simulated one along a ray.
    BodyHit hit;
    // The ray meets the shot's surface at x = 1.2, after 3.8, and would reach the wall only at
    // -1.5. Both kinds of body have to be compared by distance to pick the right one.
    ASSERT_TRUE(world.Raycast({5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.body, shot);
    EXPECT_NEAR(hit.distance, 3.8f, 1e-3f);
    // Starting from the origin, the shot lies behind the ray and the wall is the first thing in
    // its way.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.body, wall);

    // No step follows this move, and the next two queries must already miss the old place and find
    // the new one.
    shot->SetPose({0, 0, 3}, Quat::Identity());
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.1f, results), 1);

    shot->SetEnabled(false);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.1f, results), 0);
    EXPECT_EQ(world.QueryOnlyLayers(), 0u);
    shot->SetEnabled(true);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.1f, results), 1);
    world.DestroyBody(shot);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.1f, results), 0);
}

TEST_F(QueryOnlyTest, TheyMakeNoTriggerContactsUntilTheyAreSimulatedAgain) {
    world.CreateBody(Static(CollisionShape::Box({2, 2, 2}), Vec3::Zero(), "Wall"));
    PhysicsBody* shot = world.CreateBody(QueryOnly(CollisionShape::Sphere(0.3f), {0.5f, 0, 0}));
    // The shot and this trigger are 1 apart with radii of 0.3, so they do not touch each other.
    // Each can only make a contact with the wall, which surrounds both.
    PhysicsBody* trigger = world.CreateBody(Moving(CollisionShape::Sphere(0.3f), {-0.5f, 0, 0}));
    Steps(1);
    ASSERT_EQ(world.TriggerEnters().size(), 1u);
    EXPECT_TRUE(world.TriggerEnters()[0].a == trigger || world.TriggerEnters()[0].b == trigger);
    EXPECT_EQ(world.TriggerContacts().size(), 1u);

    // The flag can be changed on a living body, and the contacts follow at the next step: two
    // while the shot is simulated, one again after it is taken out.
    shot->SetQueryOnly(false);
    Steps(1);
    EXPECT_EQ(world.TriggerContacts().size(), 2u);
    shot->SetQueryOnly(true);
    Steps(1);
    EXPECT_EQ(world.TriggerContacts().size(), 1u);
    std::array<PhysicsBody*, 4> results{};
    // The mask leaves out the wall, which also covers this point, so the count of 1 is the shot
    // alone.
    EXPECT_EQ(world.OverlapSphere({0.5f, 0, 0}, 0.1f, results, LayerBit(Layer("Projectile"))), 1);
}

TEST_F(QueryOnlyTest, ResultsStopAtTheCallersCapacityAcrossBothKinds) {
    for (int i = 0; i < 3; ++i) {
        world.CreateBody(Static(CollisionShape::Sphere(0.2f), {0.1f * i, 0, 0}));
        world.CreateBody(QueryOnly(CollisionShape::Sphere(0.2f), {0, 0.1f * i, 0}));
    }
    // Three bodies of each kind overlap the query. A buffer of 4 holds either kind whole but not
    // both, so the space used by the first kind must be taken off what is left for the second.
    std::array<PhysicsBody*, 4> results{};
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 4);
    std::array<PhysicsBody*, 8> more{};
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, more), 6);
}

// The collider form, as the game's projectiles use it.
class QueryOnlyColliderTest : public ::testing::Test {
protected:
    QueryOnlyColliderTest() : runtime(std::make_unique<FixedStepPlatform>(0.02)) {
        Physics::Instance().SetGravity(Vec3::Zero());
        // This is called for its side effect of loading the game's layers, so that the name lookup
        // in Shot finds them.
        Layer("Projectile");
    }

    SphereCollider& Shot(Vec3 position) {
        SceneObject& o = runtime.CreateObject("Shot");
        o.SetLayer(Layers::NameToLayer("Projectile"));
        o.GetTransform().SetPosition(position);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(0.2f);
        sphere.SetQueryOnly(true);
        return sphere;
    }

    int Overlaps(Vec3 center, float radius) {
        // Each call writes into the shared results array, so entries must be read before the next
        // call.
        return Physics::Instance().OverlapSphere(center, radius, results);
    }

    Runtime runtime;
    std::array<Collider*, 8> results{};
};

TEST_F(QueryOnlyColliderTest, FollowsItsTransformAndItsPoolingWithoutAStep) {
    SphereCollider& shot = Shot({5, 0, 0});
    ASSERT_NE(shot.Body(), nullptr);
    EXPECT_TRUE(shot.Body()->IsQueryOnly());
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    // No frame runs between this and the query, so the new position must reach the body without
    // one.
    shot.GetTransform().SetPosition({0.5f, 0, 0});
    ASSERT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
    EXPECT_EQ(results[0], &shot);
    // The radius of 0.2 times 10 carries the surface to x = 2.5, and the small query spans 2.3 to
    // 2.5. At the old scale the shot ended at 0.7.
    shot.GetTransform().SetLocalScale({10, 10, 10});  // radius 2
    EXPECT_EQ(Overlaps({2.4f, 0, 0}, 0.1f), 1);

    // Pooled: off and on again, it keeps its body and its kind.
    PhysicsBody* body = shot.Body();
    shot.GetSceneObject().SetActive(false);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    shot.GetSceneObject().SetActive(true);
    // Switching an object off and on must not replace its body, so a pointer to it stays good and
    // the query-only flag is kept.
    EXPECT_EQ(shot.Body(), body);
    EXPECT_TRUE(body->IsQueryOnly());
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);

    shot.SetQueryOnly(false);
    EXPECT_FALSE(shot.Body()->IsQueryOnly());
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
}

TEST_F(QueryOnlyColliderTest, ANewLayerCountsFromTheNextStep) {
    SphereCollider& shot = Shot(Vec3::Zero());
    LayerMask wall = LayerBit(Layer("Wall"));
    shot.GetSceneObject().SetLayer(Layer("Wall"));
    // A frame is run before the query because a changed layer reaches the body with the next step,
    // unlike a changed position or scale.
    runtime.Frame();
    EXPECT_EQ(Physics::Instance().OverlapSphere(Vec3::Zero(), 0.5f, results, wall), 1);
}

TEST_F(QueryOnlyColliderTest, ARigidBodyKeepsWhatItCarriesSimulated) {
    SceneObject& ball = runtime.CreateObject("Ball");
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetQueryOnly(true);
    // The flag is set first and the Rigidbody added afterwards, so adding it has to bring the
    // collider back into the simulation.
    ball.AddComponent<Rigidbody>();
    EXPECT_FALSE(sphere.Body()->IsQueryOnly());
    SceneObject& floor = runtime.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.6f, 0});
    floor.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
    Physics::Instance().SetGravity({0, -9.81f, 0});
    // Thirty frames of 0.02 s make 0.6 s, in which a free fall would take the ball to about y =
    // -1.8. Staying above the floor's centre at -0.6 shows that something holds it up.
    runtime.RunFrames(30);
    // It rests on the floor rather than falling through it.
    EXPECT_GT(ball.GetTransform().Position().y, -0.6f);
}

}  // namespace
}  // namespace PhysicsTest
