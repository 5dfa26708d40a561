/*
 * Places bodies at hand-computed distances and checks what overlap and ray queries report about
 * them. No test here steps a world, so every answer must come from the poses, shapes and flags as
 * they stand at the time of the call. Overlap queries fill a buffer supplied by the caller and
 * return how many entries they wrote, so results are read only up to that count. Tests that loop
 * over cases build a new PhysicsWorld for each one, so bodies from one case cannot be counted in
 * the next.
 */
#include "PhysicsTestWorld.h"

#include <algorithm>
#include <array>
#include <vector>

namespace PhysicsTest {
namespace {

using PhysicsQueryTest = PhysicsWorldTest;

// A body placed at x = p has its nearest surface at p - reach. For the offset sphere, the centre
// lies 1 towards the query and the radius adds 0.5, which gives 1.5.
struct ShapeCase {
    const char* name;
    CollisionShape shape;
    float reach;  // how far the body's origin lies beyond its surface nearest the query
};

// A unit sphere query at the origin against a body placed so that its surface lies just inside or
// just outside the sphere.
TEST_F(PhysicsQueryTest, OverlapSphereFindsEachShapeUpToItsSurface) {
    // The first three reaches are a radius or half a side. Changing a shape's size means changing
    // its reach too, or the gap below no longer measures the distance to the query's surface.
    const ShapeCase cases[] = {
        {"sphere", CollisionShape::Sphere(0.5f), 0.5f},
        {"capsule", CollisionShape::Capsule(0.4f, 2.0f), 0.4f},
        {"box", CollisionShape::Box({1.0f, 1.0f, 1.0f}), 0.5f},
        {"offset sphere", CollisionShape::Sphere(0.5f, {-1.0f, 0, 0}), 1.5f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (float gap : {-0.05f, 0.05f}) {
            PhysicsWorld w;
            // Adding reach cancels the shape's own size, so each surface ends up at x = 1 + gap.
            // The box with gap -0.05 sits at 1.45 and its face at 0.95, inside the unit sphere;
            // with gap 0.05 the face is at 1.05, outside.
            PhysicsBody* body = w.CreateBody(Static(c.shape, {1.0f + c.reach + gap, 0, 0}));
            std::array<PhysicsBody*, 4> results{};
            int n = w.OverlapSphere(Vec3::Zero(), 1.0f, results);
            if (gap < 0) {
                ASSERT_EQ(n, 1) << "gap " << gap;
                EXPECT_EQ(results[0], body);
            } else {
                EXPECT_EQ(n, 0) << "gap " << gap;
            }
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsBodiesEntirelyInsideAndListsEachOnce) {
    // This body spans x from 0.4 to 0.6, so it never crosses the surface of the query sphere of
    // radius 2. A query that tested surfaces alone would miss it.
    PhysicsBody* small = world.CreateBody(Static(CollisionShape::Sphere(0.1f), {0.5f, 0, 0}));
    // A box touching the query on a face gives several contact points; it is still listed once.
    PhysicsBody* box = world.CreateBody(Static(CollisionShape::Box({2, 2, 2}), {0, 0, 2.9f}));
    // The box's near face is at 2.9 - 1 = 1.9, which is 0.1 inside the query. The buffer has room
    // to spare, so a body listed twice would show up as a count above 2.
    std::array<PhysicsBody*, 8> results{};
    int n = world.OverlapSphere(Vec3::Zero(), 2.0f, results);
    ASSERT_EQ(n, 2);
    // The order of results is not part of what is tested, so each body is searched for among the
    // first n entries.
    EXPECT_NE(std::find(results.begin(), results.begin() + n, small), results.begin() + n);
    EXPECT_NE(std::find(results.begin(), results.begin() + n, box), results.begin() + n);
}

TEST_F(PhysicsQueryTest, LayerMaskSelectsWhatTheQueryReports) {
    // All three bodies come within 0.5 of the origin on different sides, well inside the query
    // radius of 1. Only the mask can therefore change the counts below.
    PhysicsBody* target =
        world.CreateBody(Static(CollisionShape::Sphere(0.5f), {1, 0, 0}, "HitTarget"));
    PhysicsBody* wall =
        world.CreateBody(Static(CollisionShape::Box({1, 3, 1}), {-1, 0, 0}, "Wall"));
    world.CreateBody(Static(CollisionShape::Sphere(0.5f), {0, 0, 1}, "PickUp"));
    std::array<PhysicsBody*, 8> results{};

    // The same buffer serves every query and is not cleared between them, so an entry means
    // something only together with the count just returned.
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, Layers::Mask({"HitTarget"})), 1);
    EXPECT_EQ(results[0], target);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, Layers::Mask({"Wall"})), 1);
    EXPECT_EQ(results[0], wall);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, Layers::Mask({"HitTarget", "Wall"})),
              2);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, AllLayers), 3);
    // No body is on this layer, so a valid mask that matches nothing gives a count of 0.
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, Layers::Mask({"Projectile"})), 0);
}

TEST_F(PhysicsQueryTest, ResultsStopAtTheCallersCapacity) {
    // The centres run from x = 0 to 1.9, so all 20 bodies lie well inside the query radius of 5.
    // Only the size of the buffer can lower the count.
    for (int i = 0; i < 20; ++i) {
        world.CreateBody(Static(CollisionShape::Sphere(0.2f), {0.1f * i, 0, 0}));
    }
    std::array<PhysicsBody*, 5> few{};
    // The return value is the number written, not the number that matched: 5 here, although 20
    // bodies overlap. A caller that gets back its full capacity cannot tell whether there were
    // more.
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 5.0f, few), 5);
    std::vector<PhysicsBody*> many(512);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 5.0f, many), 20);
    // An empty buffer is allowed and gives 0 even though bodies overlap.
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 5.0f, std::span<PhysicsBody*>{}), 0);
}

TEST_F(PhysicsQueryTest, TriggersFollowTheWorldSettingUnlessTheQueryChooses) {
    world.CreateBody(Trigger(CollisionShape::Sphere(0.5f), {0.5f, 0, 0}));
    std::array<PhysicsBody*, 4> results{};
    // With neither an argument nor a changed setting, triggers are reported.
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 1);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, AllLayers, QueryTriggers::Ignore),
              0);
    // From here the default is reversed. A query without an argument now skips the trigger, while
    // one that asks for Collide still finds it, so the argument wins in both directions.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 0);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results, AllLayers, QueryTriggers::Collide),
              1);
}

TEST_F(PhysicsQueryTest, DisabledAndDestroyedBodiesAreNotFound) {
    PhysicsBody* a = world.CreateBody(Static(CollisionShape::Sphere(0.5f), {0.5f, 0, 0}));
    PhysicsBody* b = world.CreateBody(Static(CollisionShape::Sphere(0.5f), {-0.5f, 0, 0}));
    std::array<PhysicsBody*, 4> results{};
    // Both bodies overlap the query, and each is removed in its own way. The pointer b must not be
    // used after DestroyBody, whereas a stays valid while disabled.
    a->SetEnabled(false);
    world.DestroyBody(b);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 0);
    // Enabling brings back the same body in its old place, with no new pose or step needed.
    a->SetEnabled(true);
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 1);
}

TEST_F(PhysicsQueryTest, MovedBodiesAreFoundWhereTheyAreNowWithoutAStep) {
    PhysicsBody* body = world.CreateBody(Static(CollisionShape::Sphere(0.5f), {10, 0, 0}));
    std::array<PhysicsBody*, 4> results{};
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 0);
    // The nearest surface jumps from x = 9.5 to x = 0. The first query has already run at the old
    // pose, so an answer kept from it would fail the next check.
    body->SetPose({0.5f, 0, 0}, Quat::Identity());
    EXPECT_EQ(world.OverlapSphere(Vec3::Zero(), 1.0f, results), 1);
}

// An upright capsule query between two end-sphere centres reaches one radius beyond each.
TEST_F(PhysicsQueryTest, OverlapCapsuleReachesARadiusBeyondEachEndSphereCentre) {
    const float radius = 0.5f;
    const Vec3 top{0, 1.0f, 0}, bottom{0, -1.0f, 0};
    // The target's radius is 0.1, so contact is lost at 1 + 0.5 + 0.1 = 1.6 from the middle along
    // Y and at 0.5 + 0.1 = 0.6 along X. Each pair of cases sits 0.05 to either side of such a
    // limit, for example y = 1.55 found and 1.65 not.
    struct Case {
        Vec3 at;
        bool found;
    } cases[] = {
        {{0, 1.0f + radius + 0.1f - 0.05f, 0}, true},  // above the top end
        {{0, 1.0f + radius + 0.1f + 0.05f, 0}, false},
        {{0, -1.0f - radius - 0.1f + 0.05f, 0}, true},  // below the bottom end
        {{0, -1.0f - radius - 0.1f - 0.05f, 0}, false},
        {{radius + 0.1f - 0.05f, 0, 0}, true},  // beside the middle
        {{radius + 0.1f + 0.05f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.CreateBody(Static(CollisionShape::Sphere(0.1f), c.at));
        std::array<PhysicsBody*, 2> results{};
        EXPECT_EQ(w.OverlapCapsule(top, bottom, radius, results), c.found ? 1 : 0)
            << "target at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(PhysicsQueryTest, OverlapCapsuleLiesAlongAnyAxis) {
    // The target spans x from 2.8 to 3.2. The capsule along X ends in it, while the one along Y
    // passes 3 away. The sphere query at 2.6 reaches 2.9, so it overlaps by 0.1.
    world.CreateBody(Static(CollisionShape::Sphere(0.2f), {3.0f, 0, 0}));
    std::array<PhysicsBody*, 2> results{};
    EXPECT_EQ(world.OverlapCapsule({-3, 0, 0}, {3, 0, 0}, 0.3f, results), 1);
    EXPECT_EQ(world.OverlapCapsule({0, -3, 0}, {0, 3, 0}, 0.3f, results), 0);
    // Both ends at one point: a sphere.
    EXPECT_EQ(world.OverlapCapsule({2.6f, 0, 0}, {2.6f, 0, 0}, 0.3f, results), 1);
}

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHitWithinReach) {
    // The near face is at 5 - 0.5 = 4.5, which is the distance expected below. The normal points
    // back against the ray, hence -1 along X.
    PhysicsBody* near = world.CreateBody(Static(CollisionShape::Box({1, 1, 1}), {5, 0, 0}));
    world.CreateBody(Static(CollisionShape::Box({1, 1, 1}), {10, 0, 0}));
    BodyHit hit;
    ASSERT_TRUE(world.Raycast(Vec3::Zero(), {1, 0, 0}, hit));
    EXPECT_EQ(hit.body, near);
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // The optional last argument limits the ray's length: 4.0 ends short of the face at 4.5, and
    // 4.6 just passes it.
    EXPECT_FALSE(world.Raycast(Vec3::Zero(), {1, 0, 0}, hit, 4.0f));
    EXPECT_TRUE(world.Raycast(Vec3::Zero(), {1, 0, 0}, hit, 4.6f));
    EXPECT_FALSE(world.Raycast(Vec3::Zero(), {-1, 0, 0}, hit));
    // A zero direction cannot be normalized, so it has to come back as a miss.
    EXPECT_FALSE(world.Raycast(Vec3::Zero(), Vec3::Zero(), hit));
}

TEST_F(PhysicsQueryTest, RaycastSkipsMaskedOutLayersAndBodiesHoldingTheOrigin) {
    // Two bodies stand before the expected one. This capsule encloses the ray's origin and is
    // skipped although its layer is in the mask; the box, with its face at 2.9, is skipped by its
    // layer.
    world.CreateBody(Static(CollisionShape::Capsule(0.5f, 2.0f), Vec3::Zero(), "HitTarget"));
    world.CreateBody(Static(CollisionShape::Box({0.2f, 3, 3}), {3, 0, 0}, "PickUp"));
    PhysicsBody* enemy =
        world.CreateBody(Static(CollisionShape::Capsule(0.5f, 2.0f), {20, 0, 0}, "HitTarget"));
    BodyHit hit;
    // The reach comes before the mask in the argument list, so it has to be given as infinity to
    // set a mask on an unlimited ray.
    ASSERT_TRUE(world.Raycast(Vec3::Zero(), {1, 0, 0}, hit, std::numeric_limits<float>::infinity(),
                              Layers::Mask({"HitTarget", "Wall"})));
    EXPECT_EQ(hit.body, enemy);
    EXPECT_NEAR(hit.distance, 19.5f, 0.05f);
}

TEST_F(PhysicsQueryTest, UnlimitedRaycastReachesFarBodies) {
    PhysicsBody* far = world.CreateBody(Static(CollisionShape::Sphere(1.0f), {0, 0, 400}));
    BodyHit hit;
    ASSERT_TRUE(world.Raycast(Vec3::Zero(), {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, far);
    EXPECT_NEAR(hit.distance, 399.0f, 0.05f);
}

TEST_F(PhysicsQueryTest, WorldBoundsFollowShapeScaleAndPose) {
    // Scaling makes the box 2 x 2 x 4, and the quarter turn about Y swaps its X and Z sides,
    // giving extents of 2, 1 and 1. The shape's offset lies on the turning axis, so the centre
    // stays 1 above the body's origin.
    BodyDesc d = Static(CollisionShape::Box({1, 2, 4}, {0, 1, 0}), {3, 0, 0});
    d.scale = {2, 1, 1};
    d.rotation = Quat::AngleAxis(90, Vec3::Up());
    PhysicsBody* body = world.CreateBody(d);
    Bounds b = body->WorldBounds();
    EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);  // the 4 m side now lies along X
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);  // the doubled 1 m side along Z
    EXPECT_NEAR(body->Position().x, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace PhysicsTest
