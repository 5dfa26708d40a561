/*
 * Tests the tween effects whose path matters as much as their end: punches, shakes, short-way
 * rotation and world-space moves under a parent. The tests start a tween on one transform, step
 * frames of 1/60 s, and look at the values on the way and at rest. Punches and shakes are held to
 * both a lower and an upper bound, since an effect that did nothing would also end at its start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

class TweenEffects : public ::testing::Test {
protected:
    // Comes first because members are initialised in order: the runtime exists before the manager
    // is fetched and the object is created.
    Runtime runtime;
    TweenManager& tweens = TweenManager::Instance();
    Transform& transform = runtime.CreateObject("Weapon").GetTransform();
};

// Runs the tween to its end, returning the largest distance from `start` seen on the way.
float RunAndMeasure(Runtime& runtime, const Tween& tween, Vec3 (Transform::*get)() const,
                    Transform& t, Vec3 start) {
    float largest = 0;
    // The limit of 600 frames, 10 s, keeps a tween that does not end from hanging the test;
    // callers then see it still active or the target away from its start.
    for (int i = 0; i < 600 && tween.IsActive(); ++i) {
        runtime.Frame();
        largest = std::max(largest, Vec3::Distance((t.*get)(), start));
    }
    return largest;
}

TEST_F(TweenEffects, PunchesSwingAndReturnExactlyToTheStart) {
    struct Case {
        const char* name;
        Vec3 start;
    };
    for (auto [name, start] : {Case{"scale", Vec3(1, 1, 1)}, Case{"position", Vec3(2, 0, -1)}}) {
        SCOPED_TRACE(name);
        bool scale = std::string(name) == "scale";
        if (scale) {
            transform.SetLocalScale(start);
        } else {
            transform.SetLocalPosition(start);
        }
        Vec3 punch = Vec3(1, 1, 1) * 0.3f;
        Tween tween = scale ? tweens.PunchScale(transform, punch, 0.25f, 2, 1.0f)
                            : tweens.PunchPosition(transform, punch, 0.25f, 2, 1.0f);
        tween.SetEase(Ease::OutCirc);
        // Both getters have the same signature, so one pointer to member lets the scale and
        // position cases share the measuring and the final check.
        auto get = scale ? &Transform::LocalScale : &Transform::LocalPosition;
        float largest = RunAndMeasure(runtime, tween, get, transform, start);
        EXPECT_GT(largest, 0.1f);
        // The punch is 0.3 on each axis, about 0.52 long. No swing may go further than that, apart
        // from rounding.
        EXPECT_LE(largest, punch.Magnitude() + 1e-4f);
        EXPECT_FALSE(tween.IsActive());
        // Compared exactly, not within a tolerance: repeated punches would otherwise let the
        // target drift away from its start.
        EXPECT_EQ((transform.*get)(), start);
    }
}

TEST_F(TweenEffects, ElasticityZeroNeverSwingsPastTheStart) {
    transform.SetLocalPosition(Vec3::Zero());
    Tween tween = tweens.PunchPosition(transform, Vec3(1, 0, 0), 0.5f, 4, 0.0f);
    tween.SetEase(Ease::Linear);
    // Starts at the rest position, so only a swing to the negative side can change it.
    float lowest = 0;
    while (tween.IsActive()) {
        runtime.Frame();
        lowest = std::min(lowest, transform.LocalPosition().x);
    }
    EXPECT_GE(lowest, 0.0f);
}

TEST_F(TweenEffects, ShakesStayWithinTheirStrengthAndReturnToTheStart) {
    transform.SetLocalScale(Vec3(2, 2, 2));
    // The enemy hit feedback: 0.25 s, strength 0.5, 3 vibrations, randomness 90, no fade-out.
    Tween tween = tweens.ShakeScale(transform, 0.25f, 0.5f, 3, 90.0f, false);
    float largest = RunAndMeasure(runtime, tween, &Transform::LocalScale, transform, Vec3(2, 2, 2));
    EXPECT_GT(largest, 0.05f);
    // The limit is on the length of the whole offset, not on each axis by itself.
    EXPECT_LE(largest, 0.5f + 1e-4f);
    EXPECT_EQ(transform.LocalScale(), Vec3(2, 2, 2));

    transform.SetLocalPosition(Vec3(0, 1, 0));
    Tween position = tweens.ShakePosition(transform, 0.5f, Vec3(1, 0, 1), 10);
    RunAndMeasure(runtime, position, &Transform::LocalPosition, transform, Vec3(0, 1, 0));
    EXPECT_EQ(transform.LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenEffects, CompletingAShakeLeavesTheTargetAtRest) {
    transform.SetLocalScale(Vec3::One());
    tweens.ShakeScale(transform, 1.0f, 0.5f, 10);
    for (int i = 0; i < 7; ++i) {
        runtime.Frame();
    }
    // After 7 of 60 frames the scale must be away from rest, or the check after Complete would
    // prove nothing.
    EXPECT_NE(transform.LocalScale(), Vec3::One());
    // The end of a shake is its starting value, so completing it has to put that back instead of
    // leaving the last offset.
    tweens.Complete(transform);
    EXPECT_EQ(transform.LocalScale(), Vec3::One());
}

TEST_F(TweenEffects, RotationsTurnTheShortWay) {
    transform.SetLocalEulerAngles(Vec3(0, 350, 0));
    tweens.LocalRotate(transform, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i) {
        runtime.Frame();
    }
    float yaw = transform.LocalEulerAngles().y;
    // From 350 to 10 the short way is 20 degrees, so halfway is at 0. Rounding may give 359.999
    // instead of 0.001, and taking the smaller distance to a full turn accepts both.
    EXPECT_LT(std::min(yaw, 360.0f - yaw), 1e-2f);  // through 0, not through 180
    for (int i = 0; i < 30; ++i) {
        runtime.Frame();
    }
    EXPECT_NEAR(transform.LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenEffects, WorldTweensFollowTheParent) {
    SceneObject& parent = runtime.CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    transform.SetParent(&parent.GetTransform(), false);
    tweens.Move(transform, Vec3(0, 0, 4), 0.5f);
    for (int i = 0; i < 30; ++i) {
        runtime.Frame();
    }
    EXPECT_NEAR(Vec3::Distance(transform.Position(), Vec3(0, 0, 4)), 0.0f, 1e-4f);
    // The target is a world position, so the local x has to cancel the parent's 10. Treating it as
    // local would have ended at world x 10.
    EXPECT_NEAR(transform.LocalPosition().x, -10.0f, 1e-4f);
}

}  // namespace
