#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"
#include "src/toolbox/AnimatorExtensions.h"

using namespace Engine;
using Rollshot::Toolbox::AnimatorExtensions;

namespace {

class Owner : public Component {};

void Slide(AnimationClip& clip, float length) {
    clip.length = length;
    AnimationCurveBinding b;
    b.property = "localPosition.x";
    b.curve = length > 0 ? Curve::Linear(0, 0, length, 100) : Curve::Constant(7);
    clip.curves.push_back(b);
}

TEST(AnimatorExtensions, PlayClipRunsForTheClipLengthThenReleasesTheAnimator) {
    Runtime runtime;
    Render::RegisterTypes();
    SceneObject& o = runtime.CreateObject("Reward");
    auto& animator = o.AddComponent<Animator>();
    auto& owner = o.AddComponent<Owner>();
    AnimationClip clip;
    Slide(clip, 0.1f);  // a handful of headless frames
    RoutineHandle h = owner.StartRoutine(AnimatorExtensions::PlayClip(animator, clip));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_TRUE(animator.HasPlayback());
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 0.0f);
    int frames = 0;
    while (h.IsRunning() && frames < 100) {
        runtime.Frame();
        ++frames;
    }
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(animator.HasPlayback());
    float dt = Time::DeltaTime();
    EXPECT_EQ(frames, static_cast<int>(std::ceil(0.1f / dt - 1e-4f)));
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 100.0f);  // the last pose stays
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 100.0f);
}

TEST(AnimatorExtensions, PlayClipOfLengthZeroPosesAndEndsInItsFirstStep) {
    Runtime runtime;
    SceneObject& o = runtime.CreateObject("Reward");
    auto& animator = o.AddComponent<Animator>();
    auto& owner = o.AddComponent<Owner>();
    AnimationClip clip;
    Slide(clip, 0);
    RoutineHandle h = owner.StartRoutine(AnimatorExtensions::PlayClip(animator, clip));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(animator.HasPlayback());
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 7.0f);
}

TEST(AnimatorExtensions, PlayClipEndsWhenTheAnimatorIsDestroyed) {
    Runtime runtime;
    SceneObject& target = runtime.CreateObject("Target");
    auto& animator = target.AddComponent<Animator>();
    SceneObject& caller = runtime.CreateObject("Caller");
    auto& owner = caller.AddComponent<Owner>();
    AnimationClip clip;
    Slide(clip, 10);
    RoutineHandle h = owner.StartRoutine(AnimatorExtensions::PlayClip(animator, clip));
    runtime.Destroy(target);
    runtime.RunFrames(3);
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
