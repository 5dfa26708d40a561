/*
 * Plays particle systems in a runtime whose frames last exactly 1/16 s and checks, frame by frame,
 * how many particles exist and when a system stops being alive. Since times are whole numbers of
 * frames, the expected values are exact counts that can be worked out by hand. A helper builds
 * stopped one-shot systems that do nothing until Play, and another steps the shared runtime until
 * a system dies. In a one-shot the burst comes in frame 1, so its particles are gone in frame 1 +
 * lifetime * 16, while emission ends in frame duration * 16; the later of the two ends its life.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

namespace {

// Frames of 1/16 s: exact in binary, so that times map onto whole frames.
class ParticleSystemTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so no objects or elapsed frames carry over
    // from one test to the next.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.0625)};

    // A one-shot system: a burst at the start, nothing continuous.
    static ParticleSystem& OneShot(SceneObject& object, float duration, float lifetime,
                                   int count = 5) {
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = false;
        ps.duration = duration;
        ps.startLifetime = lifetime;
        ps.rateOverTime = 0;
        // Time, count, repeats and interval: `count` particles once, at time 0, which falls in the
        // first frame after Play.
        ps.bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
        // Added to a live object it played on awake before the settings above; authored
        // content gets its fields first.
        ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        // The caller gets a stopped, empty system and may still change fields before calling Play.
        return ps;
    }
    // Frames until the system is dead (at most `limit`).
    int FramesUntilDead(const ParticleSystem& ps, bool withChildren, int limit = 400) {
        // Steps the fixture's own runtime, so `ps` must belong to it. The check comes after the
        // frame, so the result counts from the call and is 1 even for a system that was already
        // dead.
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Frame();
            if (!ps.IsAlive(withChildren)) {
                return frame;
            }
        }
        // No frame count equals -1, so a system that never dies fails the comparison instead of
        // hanging the test.
        return -1;
    }
};

TEST_F(ParticleSystemTest, NotAliveUntilPlayed) {
    auto& ps = OneShot(runtime.CreateObject("Fx"), 1.0f, 0.5f);
    // Three frames would be enough to show a burst from a system that had started by itself, since
    // the burst comes in the first.
    runtime.RunFrames(3);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotLivesUntilTheEndOfEmissionOrOfItsLastParticle) {
    struct Case {
        float duration, lifetime;
        int framesAlive;  // frames until IsAlive turns false
    };
    // Emission lasts `duration` (16 frames a second); the burst's particles, emitted in the first
    // frame, die `lifetime` later.
    for (Case c : {Case{1.0f, 0.5f, 16}, Case{0.5f, 1.0f, 17}, Case{0.25f, 0.25f, 5}}) {
        // Expected frames are max(duration * 16, 1 + lifetime * 16): max(16, 9) = 16, max(8, 17) =
        // 17 and max(4, 5) = 5.
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " lifetime " << c.lifetime);
        // A runtime of its own for each case, so that its frames start from zero.
        Runtime local{std::make_unique<FixedStepPlatform>(0.0625)};
        auto& ps = OneShot(local.CreateObject("Fx"), c.duration, c.lifetime);
        ps.Play();
        EXPECT_TRUE(ps.IsAlive()) << "alive from Play on, before the first simulation";
        local.Frame();
        EXPECT_EQ(ps.ParticleCount(), 5);
        int frames = 1;
        // The limit of 400 is far above the longest case, 17 frames, and ends the loop if the
        // system stays alive.
        while (ps.IsAlive() && frames < 400) {
            local.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesAlive);
        EXPECT_EQ(ps.ParticleCount(), 0);
        EXPECT_FALSE(ps.IsEmitting());
    }
}

TEST_F(ParticleSystemTest, ChildrenKeepTheParentAliveAndFollowPlayAndStop) {
    auto& root = runtime.CreateObject("Fx");
    // Alone, the parent ends in frame 4 (emission 4, particles 3), the child in frame 17 (1 + 16)
    // and the grandchild in frame 9 (1 + 8).
    auto& parent = OneShot(root, 0.25f, 0.125f);
    auto& child = OneShot(root.CreateChild("Sparks"), 0.25f, 1.0f);
    auto& grandchild = OneShot(root.Find("Sparks")->CreateChild("Smoke"), 0.25f, 0.5f);

    parent.Play();
    // Nobody called Play on the child or the grandchild: the parent's call has to reach through
    // both levels.
    EXPECT_TRUE(child.IsEmitting());
    EXPECT_TRUE(grandchild.IsEmitting());
    runtime.RunFrames(6);  // the parent's own emission and particles are over
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));
    // Six frames have run already, so the child's end in frame 17 is 11 frames away.
    EXPECT_EQ(FramesUntilDead(parent, true), 11);  // the child's particles die in frame 17
    EXPECT_FALSE(grandchild.IsAlive());

    // Play without children leaves them alone.
    parent.Play(false);
    EXPECT_TRUE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearingEndsLife) {
    auto& root = runtime.CreateObject("Fx");
    auto& parent = root.AddComponent<ParticleSystem>();
    parent.startLifetime = 1.0f;
    // 16 a second at 16 frames a second is one particle a frame for each system.
    parent.rateOverTime = 16;
    auto& child = root.CreateChild("Child").AddComponent<ParticleSystem>();
    child.startLifetime = 1.0f;
    child.rateOverTime = 16;

    runtime.RunFrames(10);  // both play on awake
    ASSERT_EQ(child.ParticleCount(), 10);

    parent.Stop();  // particles live on
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
    EXPECT_TRUE(parent.IsAlive());
    // The oldest particle, from frame 1, lives 16 more frames, so a higher count in the next frame
    // could come from new emission alone.
    int count = child.ParticleCount();
    runtime.Frame();
    EXPECT_LE(child.ParticleCount(), count) << "no new particles after Stop";
    // The last particle was emitted in frame 10 and dies in frame 26. Frame 11 ran just above,
    // which leaves 15.
    EXPECT_EQ(FramesUntilDead(parent, true), 15) << "the last particle lives its second";

    parent.Play();
    runtime.RunFrames(5);
    // The sum of both counts must be zero, so the clearing has to reach the child as well as the
    // parent.
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.ParticleCount() + child.ParticleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleSystemTest, PlayWhileEmittingGoesOnAndPlayAfterStopRestartsTheCycle) {
    // A lifetime of 5 s is 80 frames, so no particle dies during the test and every change in the
    // count comes from a burst.
    auto& ps = OneShot(runtime.CreateObject("Fx"), 1.0f, 5.0f, 3);
    ps.Play();
    runtime.RunFrames(4);
    EXPECT_EQ(ps.ParticleCount(), 3);
    ps.Play();  // already emitting: the burst does not repeat
    runtime.Frame();
    EXPECT_EQ(ps.ParticleCount(), 3);
    // Five frames of 0.0625 s: the second Play did not set the clock back.
    EXPECT_FLOAT_EQ(ps.Time(), 0.3125f);

    ps.Stop();
    // Stop without clearing keeps the three old particles, so the repeated burst brings the count
    // to 6, and the clock restarts at one frame.
    ps.Play();  // a new cycle: the burst fires again
    runtime.Frame();
    EXPECT_EQ(ps.ParticleCount(), 6);
    EXPECT_FLOAT_EQ(ps.Time(), 0.0625f);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwake) {
    auto& object = runtime.CreateObject("Fx");
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.startLifetime = 2.0f;
    ps.rateOverTime = 16;
    runtime.RunFrames(5);
    EXPECT_TRUE(ps.IsEmitting()) << "plays on awake";
    EXPECT_GT(ps.ParticleCount(), 0);

    object.SetActive(false);
    // Checked without running a frame, so the clearing has to happen within SetActive itself.
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();  // while inactive: nothing runs, so it cannot count as alive
    EXPECT_FALSE(ps.IsAlive());

    object.SetActive(true);
    EXPECT_TRUE(ps.IsEmitting());
    runtime.Frame();
    // One frame at 16 a second gives one particle; more would mean that some had survived the
    // inactive time.
    EXPECT_EQ(ps.ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, InactiveChildrenAreLeftOut) {
    auto& root = runtime.CreateObject("Fx");
    auto& parent = OneShot(root, 0.125f, 0.125f);
    auto& childObject = root.CreateChild("Child");
    auto& child = OneShot(childObject, 0.125f, 5.0f);
    // Must come before Play: the test is about a child that is already inactive when the parent
    // starts.
    childObject.SetActive(false);
    parent.Play();
    EXPECT_FALSE(child.IsEmitting());
    // Parent alone: emission 2 frames, particles gone in frame 1 + 2 = 3. Had the child counted,
    // its 5 s particles would have kept the parent alive for 81 frames.
    EXPECT_EQ(FramesUntilDead(parent, true), 3);
}

TEST_F(ParticleSystemTest, ContinuousEmissionFollowsTheRateAndLoops) {
    auto& ps = runtime.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 1.0f;
    ps.looping = true;
    ps.startLifetime = 10.0f;
    ps.rateOverTime = 20.0f;  // 1.25 a frame
    ps.Play();
    runtime.RunFrames(16);
    // 16 * 1.25 = 20, which needs the fraction left over in one frame to be carried into the next;
    // dropping it would give 16.
    EXPECT_EQ(ps.ParticleCount(), 20);
    runtime.RunFrames(32);  // two more cycles
    EXPECT_EQ(ps.ParticleCount(), 60);
    EXPECT_TRUE(ps.IsEmitting());

    // Set while running, with 60 particles alive. Another cycle would bring 80, and none expire,
    // as 64 frames are only 4 s of their 10.
    ps.maxParticles = 65;
    runtime.RunFrames(16);
    EXPECT_EQ(ps.ParticleCount(), 65) << "the cap holds";
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleWithTheirRepeats) {
    auto& ps = runtime.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 1.0f;
    ps.looping = true;
    ps.startLifetime = 100.0f;
    ps.rateOverTime = 0;
    ps.bursts = {ParticleBurst{0.5f, 4, 3, 0.125f}};  // at 0.5, 0.625 and 0.75 s
    ps.Play();
    runtime.RunFrames(8);  // up to 0.5 s, exclusive
    EXPECT_EQ(ps.ParticleCount(), 0);
    // The ninth frame covers 0.5 to 0.5625 s and so holds the first burst.
    runtime.Frame();
    EXPECT_EQ(ps.ParticleCount(), 4);
    runtime.RunFrames(7);  // the end of the first cycle
    EXPECT_EQ(ps.ParticleCount(), 12);
    // The second cycle adds its own 3 * 4 particles to the 12 that are still alive.
    runtime.RunFrames(16);
    EXPECT_EQ(ps.ParticleCount(), 24);
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstEmission) {
    auto& ps = OneShot(runtime.CreateObject("Fx"), 1.0f, 1.0f);
    ps.startDelay = 0.25f;
    ps.Play();
    // The delay of 0.25 s takes 4 frames. The system has no particles yet but must count as alive,
    // or code waiting for its end would take it for finished.
    runtime.RunFrames(4);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());
    runtime.Frame();
    EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, FrozenTimeFreezesParticlesUnlessUnscaled) {
    auto& scaled = OneShot(runtime.CreateObject("A"), 1.0f, 0.5f);
    auto& unscaled = OneShot(runtime.CreateObject("B"), 1.0f, 0.5f);
    unscaled.useUnscaledTime = true;
    scaled.Play();
    unscaled.Play();
    // One frame at normal speed lets both systems fire their burst before time stops.
    runtime.Frame();
    Time::SetTimeScale(0);
    // Unscaled, emission ends after 16 frames and the particles after 9, so 40 are more than
    // enough. The scaled system stays at the end of its first frame.
    runtime.RunFrames(40);
    EXPECT_EQ(scaled.ParticleCount(), 5);
    EXPECT_TRUE(scaled.IsAlive());
    EXPECT_FALSE(unscaled.IsAlive());
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesMoveWithTheEmitter) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        Runtime local{std::make_unique<FixedStepPlatform>(0.0625)};
        auto& object = local.CreateObject("Fx");
        auto& ps = OneShot(object, 1.0f, 5.0f, 1);
        ps.simulationSpace = space;
        // No speed and a point shape put the particle exactly at the emitter, so that the
        // emitter's move alone decides the x that is checked.
        ps.startSpeed = 0.0f;
        ps.shape = ParticleShape::Point;
        ps.Play();
        // The particle must exist before the emitter moves; emitted afterwards, it would be at x =
        // 10 in both spaces.
        local.Frame();
        object.GetTransform().SetPosition({10, 0, 0});
        local.Frame();
        Vec3 p = ps.WorldPosition(ps.Particles()[0]);
        EXPECT_FLOAT_EQ(p.x, space == ParticleSimulationSpace::Local ? 10.0f : 0.0f);
    }
}

TEST_F(ParticleSystemTest, ParticlesFlyAtTheirSpeedAndFallWithGravity) {
    auto& ps = OneShot(runtime.CreateObject("Fx"), 1.0f, 5.0f, 20);
    ps.shape = ParticleShape::Cone;
    ps.shapeRadius = 0;
    ps.shapeAngle = 0;  // straight along +Z
    ps.startSpeed = 2.0f;
    ps.startSize = FloatRange(0.5f, 1.5f);
    ps.Play();
    runtime.Frame();
    // The frame before emitted the particles without moving them, so these 8 give 2.0 * 0.5 = 1
    // unit along Z.
    runtime.RunFrames(8);  // 0.5 s of flight
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
        EXPECT_GE(p.startSize, 0.5f);
        EXPECT_LE(p.startSize, 1.5f);
    }

    ps.Clear();
    ps.gravityModifier = 1.0f;
    ps.startSpeed = 0.0f;
    // After Clear this is the one particle left, so index 0 below is sure to be it.
    ps.Emit(1);
    runtime.RunFrames(8);
    // Half a second of free fall at 9.81 is about 1.2 units, so the bound leaves room for the way
    // steps are summed up.
    EXPECT_LT(ps.Particles()[0].position.y, -0.5f);
}

}  // namespace
