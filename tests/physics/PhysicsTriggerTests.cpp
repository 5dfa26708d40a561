/*
 * Checks when trigger contacts are reported as entered, as exited or not at all. A world's enter
 * and exit lists cover only its latest step, so Collect copies them after every step and the tests
 * count the sum. TriggerContacts, by contrast, lists what is touching now. Reports are pairs of
 * body pointers, which is why destroying, disabling or changing a body between steps gets tests of
 * its own.
 */
#include "PhysicsTestWorld.h"

#include <vector>

namespace PhysicsTest {
namespace {

using PhysicsTriggerTest = PhysicsWorldTest;

struct Reports {
    std::vector<BodyPair> enters, exits;
};

// Runs steps, collecting every enter and exit report.
Reports Collect(PhysicsWorld& world, int steps, const std::function<void(int)>& beforeStep = {}) {
    Reports r;
    for (int i = 0; i < steps; ++i) {
        // The callback is optional. It runs before the step, so the world's lists still hold the
        // previous step's reports when it looks at them.
        if (beforeStep) {
            beforeStep(i);
        }
        world.Step(0.02f);
        // Copying has to happen here, because the next Step replaces both lists.
        r.enters.insert(r.enters.end(), world.TriggerEnters().begin(), world.TriggerEnters().end());
        r.exits.insert(r.exits.end(), world.TriggerExits().begin(), world.TriggerExits().end());
    }
    return r;
}

TEST_F(PhysicsTriggerTest, BodyPassingThroughATriggerEntersOnceAndExitsOnce) {
    PhysicsBody* zone = world.CreateBody(Trigger(CollisionShape::Box({2, 2, 2}), Vec3::Zero()));
    PhysicsBody* hero = world.CreateBody(Dynamic(CollisionShape::Capsule(0.5f, 2), {-4, 0, 0}));
    int enteredAt = -1, exitedAt = -1;
    Reports r = Collect(world, 100, [&](int step) {
        hero->SetVelocity({4, 0, 0});  // 0.08 m per step: 8 m in 100 steps
        // The report seen here was made by the step before, so the recorded index is one later
        // than the step that caused it.
        if (!world.TriggerEnters().empty()) {
            enteredAt = step;
        }
        if (!world.TriggerExits().empty()) {
            exitedAt = step;
        }
    });
    ASSERT_EQ(r.enters.size(), 1u);
    ASSERT_EQ(r.exits.size(), 1u);
    // The zone was created before the hero, so it comes first in the pair.
    EXPECT_EQ(r.enters[0], (BodyPair{zone, hero}));
    EXPECT_EQ(r.exits[0], (BodyPair{zone, hero}));
    // Touching from x = -1.5 to 1.5: steps 31..68 of the walk.
    EXPECT_NEAR(enteredAt, 32, 2);
    // The hero leaves after 5.5 m, which at 0.08 m a step is during the 69th step. The tolerance
    // of 2 covers the late reading and small differences at the surfaces.
    EXPECT_NEAR(exitedAt, 70, 2);
    EXPECT_GT(hero->Position().x, 3.0f);  // a trigger does not block
}

TEST_F(PhysicsTriggerTest, StayingInsideReportsNothingMore) {
    world.CreateBody(Trigger(CollisionShape::Sphere(3), Vec3::Zero()));
    world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), Vec3::Zero()));
    Reports r = Collect(world, 30);
    EXPECT_EQ(r.enters.size(), 1u);
    EXPECT_TRUE(r.exits.empty());
    // The contact is still listed after 30 steps although only the first of them reported an
    // enter.
    EXPECT_EQ(world.TriggerContacts().size(), 1u);
}

TEST_F(PhysicsTriggerTest, KinematicAndStaticPairsReportButStaticPairsDoNot) {
    // The trigger is itself static, so a report needs the other body to be able to move. Both
    // others overlap it by the same amount and differ only in type.
    world.CreateBody(Trigger(CollisionShape::Sphere(1), Vec3::Zero()));
    world.CreateBody(Static(CollisionShape::Sphere(0.5f), {0.5f, 0, 0}));  // static: no report
    BodyDesc k = Static(CollisionShape::Sphere(0.5f), {-0.5f, 0, 0});
    k.type = BodyType::Kinematic;
    PhysicsBody* carried = world.CreateBody(k);  // a collider carried by a moving object
    Reports r = Collect(world, 3);
    ASSERT_EQ(r.enters.size(), 1u);
    EXPECT_EQ(r.enters[0].b, carried);
}

TEST_F(PhysicsTriggerTest, ShapesThatMerelyApproachDoNotEnter) {
    world.CreateBody(Trigger(CollisionShape::Sphere(1), Vec3::Zero()));
    // The radii add up to 1.5, which leaves a gap of 0.05. Contacts predicted for shapes that are
    // merely near must not count as touching.
    world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), {1.55f, 0, 0}));
    EXPECT_TRUE(Collect(world, 5).enters.empty());
}

TEST_F(PhysicsTriggerTest, LayersThatDoNotCollideNeverTrigger) {
    CollisionMatrix matrix;
    // The matrix governs triggers as well as solid contacts. The two spheres below share a centre,
    // so only this setting can keep them from reporting.
    matrix.SetCollision(Layer("PickUp"), Layer("Wall"), false);
    PhysicsWorld w(matrix);
    w.SetGravity(Vec3::Zero());
    w.CreateBody(Trigger(CollisionShape::Sphere(1), Vec3::Zero(), "PickUp"));
    w.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), Vec3::Zero(), "Wall"));
    EXPECT_TRUE(Collect(w, 3).enters.empty());
}

TEST_F(PhysicsTriggerTest, DisablingEndsTheContactWithoutAnExitAndEnablingEntersAgain) {
    world.CreateBody(Trigger(CollisionShape::Sphere(2), Vec3::Zero()));
    PhysicsBody* pickUp = world.CreateBody(Dynamic(CollisionShape::Sphere(0.3f), Vec3::Zero()));
    EXPECT_EQ(Collect(world, 2).enters.size(), 1u);
    // Code that matches each enter with an exit gets no exit for a body that is disabled, and must
    // end its own record of the contact.
    pickUp->SetEnabled(false);
    Reports r = Collect(world, 3);
    EXPECT_TRUE(r.enters.empty());
    EXPECT_TRUE(r.exits.empty());
    // The old contact was forgotten, so the body counts as new although it has not moved.
    pickUp->SetEnabled(true);
    EXPECT_EQ(Collect(world, 2).enters.size(), 1u);
}

TEST_F(PhysicsTriggerTest, DestroyingABodyClearsItsPendingReports) {
    PhysicsBody* zone = world.CreateBody(Trigger(CollisionShape::Sphere(2), Vec3::Zero()));
    PhysicsBody* a = world.CreateBody(Dynamic(CollisionShape::Sphere(0.3f), {0.5f, 0, 0}));
    PhysicsBody* b = world.CreateBody(Dynamic(CollisionShape::Sphere(0.3f), {-0.5f, 0, 0}));
    world.Step(0.02f);
    // The assertion guards the indexing below, which would read past the end if a report were
    // absent.
    ASSERT_EQ(world.TriggerEnters().size(), 2u);
    // As a handler of the first report would: the second report must not dangle.
    world.DestroyBody(b);
    EXPECT_EQ(world.TriggerEnters()[0], (BodyPair{zone, a}));
    // The entry is blanked in place rather than removed, so a loop over the list keeps its indices
    // and length but must skip empty pairs.
    EXPECT_EQ(world.TriggerEnters()[1], BodyPair{});
    Reports r = Collect(world, 2);
    EXPECT_TRUE(r.enters.empty());
    EXPECT_TRUE(r.exits.empty());
}

TEST_F(PhysicsTriggerTest, TurningTheTriggerFlagOffEndsTheContact) {
    PhysicsBody* zone = world.CreateBody(Trigger(CollisionShape::Sphere(2), Vec3::Zero()));
    world.CreateBody(Dynamic(CollisionShape::Sphere(0.3f), Vec3::Zero()));
    EXPECT_EQ(Collect(world, 2).enters.size(), 1u);
    // Unlike disabling, this does produce an exit, and it arrives with a later step rather than
    // during the call.
    zone->SetTrigger(false);
    EXPECT_EQ(Collect(world, 2).exits.size(), 1u);
}

TEST_F(PhysicsTriggerTest, ReportsComeOrderedByBodyAge) {
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(world.CreateBody(Dynamic(CollisionShape::Sphere(0.2f), {0.3f * i, 0, 0})));
    }
    // The zone is made last, so it is the second member of each pair, and the pairs follow the
    // order in which the balls were made. Creating it first would swap the members.
    PhysicsBody* zone = world.CreateBody(Trigger(CollisionShape::Sphere(3), Vec3::Zero()));
    world.Step(0.02f);
    ASSERT_EQ(world.TriggerEnters().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(world.TriggerEnters()[i], (BodyPair{bodies[i], zone}));
    }
}

}  // namespace
}  // namespace PhysicsTest
