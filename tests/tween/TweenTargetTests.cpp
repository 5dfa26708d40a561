/*
 * Tests how tweens are tied to a target: finding, killing and completing them by target, and what
 * happens when the target is destroyed or its setter throws. Targets can be scene objects,
 * transforms, components, or plain objects and variables known by address. Kill and Complete
 * return how many tweens they ended, which the tests use to show that the right ones were found.
 * Kill leaves values where they are and makes no completion call, while Complete moves to the end
 * and does make it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

class TweenTargets : public ::testing::Test {
protected:
    Runtime runtime;
    TweenManager& tweens = TweenManager::Instance();
    SceneObject& a = runtime.CreateObject("A");
    SceneObject& b = runtime.CreateObject("B");

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame();
        }
    }
};

// A UI-like component whose colour is reached through a getter and a setter.
class Tint : public Component {
public:
    Color color = Color::White();
};

// A material-like object outside the scene: colours by property name.
struct FakeMaterial {
    std::map<std::string, Color> colors;
    // An unknown name throws here, whereas SetColor adds it, so a test must put the starting
    // colour in the map before the tween reads it.
    Color GetColor(const std::string& name) const { return colors.at(name); }
    void SetColor(const std::string& name, Color c) { colors[name] = c; }
};

TEST_F(TweenTargets, KillStopsOnlyThatTargetsTweensWhereTheyAre) {
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.Scale(a.GetTransform(), 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    tweens.LocalMove(a.GetTransform(), Vec3(6, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete(count);
    tweens.Scale(b.GetTransform(), 3.0f, 1.0f).OnComplete(count);
    Frames(30);
    EXPECT_TRUE(tweens.IsTweening(a));
    // Killed halfway through 1 s: the scale is at 2 on its way from 1 to 3 and x is at 3 of 6. The
    // checks after 40 more frames show that both stayed there.
    EXPECT_EQ(tweens.Kill(a.GetTransform()), 2);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_TRUE(tweens.IsTweening(b.GetTransform()));
    // Brings the total to 70 frames, so b's 1 s tween finishes and supplies the single completion.
    Frames(40);
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(a.GetTransform().LocalPosition().x, 3.0f, 1e-3f);
    EXPECT_EQ(completions, 1);  // b's only
    EXPECT_EQ(tweens.Kill(a), 0);

    // An object, its transform and pointers to either name the same target.
    tweens.Scale(a.GetTransform(), 1.0f, 1.0f);
    EXPECT_EQ(tweens.Kill(&a), 1);
    tweens.Scale(a.GetTransform(), 1.0f, 1.0f);
    EXPECT_EQ(tweens.Kill(&a.GetTransform()), 1);
    tweens.Scale(a.GetTransform(), 1.0f, 1.0f);
    EXPECT_EQ(tweens.Kill(a), 1);
}

TEST_F(TweenTargets, CompleteJumpsToTheEndAndCallsBackOnce) {
    int completions = 0;
    Tween tween = tweens.Scale(a.GetTransform(), 3.0f, 1.0f).OnComplete([&] { ++completions; });
    // The delay is far longer than the test, so this tween has not started when it is completed.
    // It is still counted and still reaches its end.
    tweens.LocalRotate(a.GetTransform(), Vec3(0, 90, 0), 1.0f).SetDelay(5.0f);
    Frames(10);
    EXPECT_EQ(tweens.Complete(a), 2);
    EXPECT_EQ(a.GetTransform().LocalScale(), Vec3(3, 3, 3));
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);  // never started: still ends
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    tween.Complete();  // an inactive handle does nothing
    Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTargets, CompletingFromACallbackLeavesNewTweensRunning) {
    // A completion that restarts an effect on the same target, like a hit flash.
    tweens.Scale(a.GetTransform(), 2.0f, 1.0f).OnComplete([&] {
        tweens.Scale(a.GetTransform(), 5.0f, 1.0f);
    });
    // The tween added by the callback has the same target but is neither counted nor completed by
    // this call. Otherwise an effect that restarts itself would jump to its end, or go on
    // restarting without stopping.
    EXPECT_EQ(tweens.Complete(a), 1);
    EXPECT_TRUE(tweens.IsTweening(a));
    Frames(60);
    EXPECT_EQ(a.GetTransform().LocalScale().x, 5.0f);
}

TEST_F(TweenTargets, TweensOfADestroyedObjectEndSilently) {
    int completions = 0;
    SceneObject& child = a.CreateChild("child");
    Tint& tint = b.AddComponent<Tint>();
    Tween scale = tweens.Scale(child.GetTransform(), 2.0f, 0.5f).OnComplete([&] { ++completions; });
    // The getter and setter hold a reference to the component, so they must not run once it is
    // destroyed. Passing the component as target is what lets the manager end the tween in time.
    Tween color = tweens.ColorTo(
        tint, [&] { return tint.color; }, [&](Color c) { tint.color = c; }, Color::Clear(), 0.5f);
    color.OnComplete([&] { ++completions; });
    Frames(5);
    runtime.Destroy(a);     // the child goes with its parent
    runtime.Destroy(tint);  // a component alone
    Frames(60);             // the memory is gone after the first of these frames
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(color.IsActive());
    // The frames stepped add up to more than the 0.5 s duration, so a tween that had merely run on
    // would have completed and been counted.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTargets, ColourTweensDriveAnyGetterAndSetter) {
    Tint& tint = a.AddComponent<Tint>();
    tint.color = Color(1, 0, 0, 1);
    tweens
        .ColorTo(
            tint, [&] { return tint.color; }, [&](Color c) { tint.color = c; }, Color(1, 0, 0, 0),
            1.0f)
        .SetEase(Ease::Linear);
    Frames(30);
    // Only alpha differs between start and end: halfway it is 0.5, and red must stay at exactly 1.
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-3f);
    EXPECT_EQ(tint.color.r, 1.0f);
    EXPECT_EQ(tweens.Kill(tint), 1);
}

TEST_F(TweenTargets, MaterialColourTweensTargetTheMaterial) {
    FakeMaterial material;
    material.colors["_EmissionColor"] = Color(1, 0, 0, 1);
    int done = 0;
    tweens.MaterialColorTo(material, "_EmissionColor", Color(0.001f, 0.001f, 0.001f, 1), 0.3f)
        .SetEase(Ease::OutQuad)
        .OnComplete([&] { ++done; });
    Frames(6);  // 0.1 s of 0.3: OutQuad(1/3) = 5/9 of the way
    // OutQuad at a third is 1 - (2/3)^2 = 5/9, so red has gone from 1 to about 0.445 on its way to
    // 0.001.
    EXPECT_NEAR(material.colors["_EmissionColor"].r, 1.0f - 0.999f * 5.0f / 9.0f, 1e-3f);
    EXPECT_TRUE(tweens.IsTweening(&material));
    // The material is a local variable outside the scene, so destroying objects does not end its
    // tween. It has to be killed before the material goes out of scope.
    EXPECT_EQ(tweens.Kill(&material), 1);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTargets, ASetterThatThrowsEndsOnlyItsTween) {
    float value = 0;
    tweens.FloatTo(
        &value, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f,
        1.0f);
    // Has the same target as the failing tween, so the failure must end one tween and not
    // everything on that target.
    tweens.FloatTo(
        &value, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    LogCapture log;
    Frames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad setter"));
    EXPECT_EQ(value, 1.0f);
    // The failing tween lasts 1 s and would still be active at 0.5 s if the exception had only
    // been logged.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
