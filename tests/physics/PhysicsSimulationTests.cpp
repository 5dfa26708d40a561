/*
 * Steps worlds by 0.02 s at a time and compares where bodies end up, how fast they move and how
 * they are turned with values worked out by hand. Forces, velocities and move targets are given
 * before a step and their effect is read after it. Tests on the fixture's world start without
 * gravity, while those that build their own PhysicsWorld set gravity themselves.
 */
#include "PhysicsTestWorld.h"

#include <cmath>

namespace PhysicsTest {
namespace {

using PhysicsSimulationTest = PhysicsWorldTest;

// The hero's way of moving: its velocity is set again before every step.
void DriveInto(PhysicsWorld& world, PhysicsBody& body, Vec3 velocity, int steps) {
    for (int i = 0; i < steps; ++i) {
        // VelocityChange adds to the current velocity, so pushing by the difference lands on the
        // target whatever the last contact left. A body stopped by a wall has velocity 0 and gets
        // the full target again.
        body.AddForce(velocity - body.Velocity(), ForceMode::VelocityChange);
        world.Step(0.02f);
    }
}

TEST_F(PhysicsSimulationTest, BodyMovedByVelocityStopsAtAWall) {
    // One step covers 0.1, 0.8 and 4 m at these speeds. The wall is 0.2 thick, so at 200 the body
    // could go from one side to the other within a step unless the motion between poses is checked
    // too.
    for (float speed : {5.0f, 40.0f, 200.0f}) {
        SCOPED_TRACE(speed);
        PhysicsWorld w;
        w.SetGravity(Vec3::Zero());
        w.CreateBody(Static(CollisionShape::Box({0.2f, 3, 10}), {5, 0, 0}, "Wall"));
        BodyDesc d = Dynamic(CollisionShape::Capsule(0.5f, 2.0f), Vec3::Zero());
        // A tipped capsule would stop further back than its radius, and the limits below would not
        // hold.
        d.rotationLock = RotationLock::Upright;
        PhysicsBody* hero = w.CreateBody(d);
        DriveInto(w, *hero, {speed, 0, 0}, 100);
        // The wall's near face is at 4.9; the capsule's radius keeps it 0.5 short of that.
        EXPECT_LT(hero->Position().x, 4.45f);
        // The resting place is 4.9 - 0.5 = 4.4. This lower limit catches a body that stops early
        // or bounces away.
        EXPECT_GT(hero->Position().x, 4.2f);
    }
}

TEST_F(PhysicsSimulationTest, VelocityMovesABodyInOpenSpace) {
    PhysicsBody* body = world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), Vec3::Zero()));
    body->SetVelocity({2, 0, 1});
    Steps(50);  // one second
    EXPECT_NEAR(body->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body->Position().z, 1.0f, 1e-3f);
    // The velocity must come through undiminished, so a dynamic body with the default settings has
    // no noticeable drag.
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsSimulationTest, GravityPullsOnlyBodiesThatUseIt) {
    world.SetGravity({0, -10, 0});
    PhysicsBody* falling = world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), {0, 10, 0}));
    BodyDesc d = Dynamic(CollisionShape::Sphere(0.5f), {5, 10, 0});
    d.useGravity = false;
    PhysicsBody* floating = world.CreateBody(d);
    Steps(10);
    // Ten steps make 0.2 s, so the fall is 0.2 m. Summing step by step, with velocity updated
    // first, gives 0.22 m instead, and the tolerance of 0.05 covers the difference.
    EXPECT_NEAR(falling->Position().y, 10.0f - 0.5f * 10.0f * 0.2f * 0.2f, 0.05f);
    EXPECT_FLOAT_EQ(floating->Position().y, 10.0f);
}

// A ball strikes the top corner of a standing block: a free block tips over, an upright one only
// turns about the vertical.
TEST_F(PhysicsSimulationTest, UprightBodyTurnsOnlyAboutTheVertical) {
    for (RotationLock lock : {RotationLock::None, RotationLock::Upright}) {
        PhysicsWorld w;
        w.SetGravity({0, -10, 0});
        w.CreateBody(Static(CollisionShape::Box({20, 1, 20}), {0, -0.5f, 0}));
        BodyDesc d = Dynamic(CollisionShape::Box({0.5f, 2, 0.5f}), {0, 1.0f, 0});
        d.rotationLock = lock;
        PhysicsBody* block = w.CreateBody(d);
        // The ball hits at y = 1.8 on a block reaching up to 2, and 0.2 to the side of its middle.
        // The height makes the block tip and the sideways offset makes it turn. Without gravity
        // the ball keeps that height on its way.
        BodyDesc b = Dynamic(CollisionShape::Sphere(0.2f), {-2, 1.8f, 0.2f});
        b.useGravity = false;
        b.mass = 3.0f;
        PhysicsBody* ball = w.CreateBody(b);
        ball->SetVelocity({15, 0, 0});
        for (int i = 0; i < 50; ++i) {
            w.Step(0.02f);
        }
        // This is the cosine of the block's tilt: 1 when it stands upright, however far it has
        // turned about the vertical, and below 0.98 once it leans more than about 11 degrees.
        float up = (block->Rotation() * Vec3::Up()).y;
        if (lock == RotationLock::None) {
            EXPECT_LT(up, 0.98f);
        } else {
            EXPECT_NEAR(up, 1.0f, 1e-4f);
        }
    }
}

TEST_F(PhysicsSimulationTest, FullyLockedBodyDoesNotTurn) {
    BodyDesc d = Dynamic(CollisionShape::Box({1, 1, 1}), Vec3::Zero());
    d.rotationLock = RotationLock::All;
    PhysicsBody* body = world.CreateBody(d);
    // The spin is about the vertical, the axis that Upright leaves free, so only a full lock can
    // stop it. The push along X shows that locking rotation does not hold the body in place.
    body->SetAngularVelocity({0, 3, 0});
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_LT(Quat::Angle(Quat::Identity(), body->Rotation()), 0.01f);
    EXPECT_GT(body->Position().x, 0.05f);
}

TEST_F(PhysicsSimulationTest, MovePositionOfAKinematicBodyPushesDynamicBodies) {
    BodyDesc k = Static(CollisionShape::Box({1, 1, 1}), Vec3::Zero());
    k.type = BodyType::Kinematic;
    PhysicsBody* pusher = world.CreateBody(k);
    PhysicsBody* ball = world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), {1.5f, 0, 0}));
    // The pusher gets a new target before every step and advances 0.1 m each time. Its front face
    // ends at 2.5 + 0.5 = 3, so a ball that began at 1.5 must have been carried along.
    for (int i = 1; i <= 25; ++i) {
        pusher->MovePosition({0.1f * i, 0, 0});
        world.Step(0.02f);
    }
    EXPECT_NEAR(pusher->Position().x, 2.5f, 1e-4f);
    EXPECT_GT(ball->Position().x, 2.9f);
}

TEST_F(PhysicsSimulationTest, MovePositionAndRotationTakeEffectAtTheNextStep) {
    PhysicsBody* body = world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), Vec3::Zero()));
    body->MovePosition({3, 0, 0});
    body->MoveRotation(Quat::AngleAxis(90, Vec3::Up()));
    // The targets wait for the next step, so code that reads the pose straight after MovePosition
    // still sees the old one. SetPose is the call that takes effect at once.
    EXPECT_FLOAT_EQ(body->Position().x, 0.0f);
    world.Step(0.02f);
    EXPECT_NEAR(body->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR((body->Rotation() * Vec3::Forward()).x, 1.0f, 1e-4f);
}

TEST_F(PhysicsSimulationTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    BodyDesc d = Dynamic(CollisionShape::Sphere(0.5f), Vec3::Zero());
    // A mass other than 1 tells the modes apart: Force gives 0.1 but Acceleration 0.2, and Impulse
    // gives 5 but VelocityChange 10.
    d.mass = 2.0f;
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 0.02 s from a push of 10 along X
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.SetGravity(Vec3::Zero());
        PhysicsBody* body = w.CreateBody(d);
        body->AddForce({10, 0, 0}, c.mode);
        w.Step(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsSimulationTest, LayersThatDoNotCollidePassThrough) {
    CollisionMatrix matrix;
    matrix.SetCollision(Layer("Projectile"), Layer("Wall"), false);
    PhysicsWorld w(matrix);
    w.SetGravity(Vec3::Zero());
    w.CreateBody(Static(CollisionShape::Box({0.2f, 3, 3}), {2, 0, 0}, "Wall"));
    PhysicsBody* shot =
        w.CreateBody(Dynamic(CollisionShape::Sphere(0.2f), Vec3::Zero(), "Projectile"));
    // The ball runs 1 m beside the shot, so the two never touch, and the wall spans both paths,
    // from z = -1.5 to 1.5.
    PhysicsBody* ball = w.CreateBody(Dynamic(CollisionShape::Sphere(0.2f), {0, 0, 1}, "Default"));
    // DriveInto steps the whole world, so the shot coasts on while the ball is driven. Its own 50
    // steps already cover 5 m, past the wall at 2.
    DriveInto(w, *shot, {5, 0, 0}, 50);
    DriveInto(w, *ball, {5, 0, 0}, 50);
    EXPECT_GT(shot->Position().x, 4.0f);
    EXPECT_LT(ball->Position().x, 2.0f);
}

TEST_F(PhysicsSimulationTest, ChangingTheShapeKeepsThePose) {
    PhysicsBody* body = world.CreateBody(Dynamic(CollisionShape::Sphere(0.5f), {1, 2, 3}));
    // The scale applies to the shape's offset as well as its size. The offset of 1 becomes 2,
    // which puts the bounds' centre at 2 + 2 = 4, and the half side of 0.5 becomes 1.
    body->SetShape(CollisionShape::Box({1, 1, 1}, {0, 1, 0}), {2, 2, 2});
    EXPECT_NEAR(body->Position().y, 2.0f, 1e-5f);
    Bounds b = body->WorldBounds();
    EXPECT_NEAR(b.center.y, 4.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace PhysicsTest
