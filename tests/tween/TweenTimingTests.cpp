/*
 * Tests when tweens start, advance, loop and end, and when their callbacks run. Time is counted in
 * whole frames, so 30 of them are half a second and the expected values can be worked out by hand.
 * Several tests stop one frame before the end and then step once more, to pin the exact frame of
 * completion. End values are mostly compared exactly, as a finished tween must land on its target
 * and not just near it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

// Frames of 1/60 s (the headless default).
class TweenTiming : public ::testing::Test {
protected:
    Runtime runtime;
    TweenManager& tweens = TweenManager::Instance();
    Transform& transform = runtime.CreateObject("Box").GetTransform();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame();
        }
    }
};

struct EaseCase {
    Ease ease;
    float atHalf;  // the eased fraction at half the duration, worked out by hand
};

TEST_F(TweenTiming, EndsOnTimeFollowingItsEase) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},       {Ease::OutQuad, 0.75f},  // 1 - (1 - t)^2
        {Ease::InCubic, 0.125f},                             // t^3
        {Ease::InOutSine, 0.5f},                             // (1 - cos(pi t)) / 2
        {Ease::OutCirc, 0.866025f},                          // sqrt(1 - (t - 1)^2)
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The previous pass left the scale at 3, and a tween from 3 to 3 would show nothing of its
        // ease.
        transform.SetLocalScale(Vec3::One());
        int completions = 0;
        Tween tween =
            tweens.Scale(transform, 3.0f, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Frames(30);
        // The scale goes from 1 to 3, so OutQuad at half time gives 1 + 2 * 0.75 = 2.5.
        EXPECT_NEAR(transform.LocalScale().x, 1.0f + 2.0f * c.atHalf, 1e-3f);
        // Frame 59 must still be running and frame 60 must end it, so an error of one frame either
        // way is caught.
        Frames(29);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(transform.LocalScale(), Vec3(3, 3, 3));
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 1);
        // Steps past the end to show that a finished tween neither calls back again nor moves its
        // target.
        Frames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(transform.LocalScale(), Vec3(3, 3, 3));
    }
}

TEST_F(TweenTiming, TheDefaultEaseIsQuadraticOut) {
    tweens.Scale(transform, 2.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(transform.LocalScale().y, 1.75f, 1e-3f);
}

TEST_F(TweenTiming, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesRunOn) {
    Transform& other = runtime.CreateObject("Other").GetTransform();
    int scaledDone = 0;
    int unscaledDone = 0;
    tweens.LocalMove(transform, Vec3(10, 0, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++scaledDone;
    });
    tweens.LocalMove(other, Vec3(10, 0, 0), 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f)
        .SetUnscaledTime()
        .OnComplete([&] { ++unscaledDone; });
    Time::SetTimeScale(0);
    // 12 frames are 0.2 s, inside the 0.25 s delay. The delay follows the same clock as the tween,
    // so it too runs down while game time stands still.
    Frames(12);
    EXPECT_EQ(transform.LocalPosition(), Vec3::Zero());
    EXPECT_EQ(other.LocalPosition(), Vec3::Zero());  // still in its delay
    // Makes 45 frames, 0.75 s: the delay of 0.25 s plus the duration of 0.5 s.
    Frames(33);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(other.LocalPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(transform.LocalPosition(), Vec3::Zero());
    EXPECT_EQ(scaledDone, 0);

    Time::SetTimeScale(0.5f);  // half speed: 0.5 s of game time takes 1 s
    Frames(30);
    // 30 frames at half speed are 0.25 s of game time, half the duration, so x is 5 of 10. Nothing
    // from the frozen frames was caught up.
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenTiming, DelayedTweenStartsFromTheValueAtItsStart) {
    tweens.Scale(transform, 4.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(transform.LocalScale(), Vec3::One());
    transform.SetLocalScale(Vec3(2, 2, 2));  // moved by someone else during the delay
    Frames(15 + 15);
    // Half of the way from 2 to 4 is 3. A start value taken when the tween was created would give
    // 2.5, half of the way from 1 to 4.
    EXPECT_NEAR(transform.LocalScale().x, 3.0f, 1e-3f);
}

TEST_F(TweenTiming, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        float atThreeQuarters;  // after 0.75 s of a 0.5 s linear tween from 0 to 8
        float atEnd;
    };
    // At 0.75 s both types are halfway through their second loop and at 4, one going up and the
    // other coming back. Only the end tells them apart: 8 for Restart and 0 for Yoyo.
    for (const Case& c : {Case{LoopType::Restart, 4.0f, 8.0f}, Case{LoopType::Yoyo, 4.0f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        transform.SetLocalPosition(Vec3::Zero());
        int completions = 0;
        Tween tween = tweens.LocalMove(transform, Vec3(8, 0, 0), 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(2, c.type)
                          .OnComplete([&] { ++completions; });
        Frames(45);
        EXPECT_NEAR(transform.LocalPosition().x, c.atThreeQuarters, 1e-3f);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        Frames(14);
        // The end of the first loop makes no completion call; it comes once, after the last loop.
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(transform.LocalPosition().x, c.atEnd);
    }
}

TEST_F(TweenTiming, EndlessLoopsRunUntilKilled) {
    int completions = 0;
    Tween tween = tweens.Scale(transform, 2.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    Frames(300);
    EXPECT_TRUE(tween.IsActive());
    // 300 frames are 5 s, or about 50 loops of 0.1 s. The lower limit leaves room for rounding at
    // the turns.
    EXPECT_GT(tween.CompletedLoops(), 40);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTiming, CallbacksRunOnceEachAndMayStartTheNextTween) {
    std::vector<std::string> calls;
    int updates = 0;
    tweens.Scale(transform, 2.0f, 0.1f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        calls.push_back("first");
        // Started while the manager is still working through its tweens, so adding one from a
        // callback must not disturb that pass.
        tweens.Scale(transform, 5.0f, 0.1f).OnComplete([&] { calls.push_back("second"); });
    });
    Frames(6);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // 0.1 s is 6 frames, and the frame that ends the tween counts as an update as well.
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(transform.LocalScale().x, 2.0f);  // the chained tween starts next frame
    Frames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(transform.LocalScale().x, 5.0f);
}

TEST_F(TweenTiming, AFailingCallbackIsLoggedAndTheOtherTweensGoOn) {
    Transform& other = runtime.CreateObject("Other").GetTransform();
    int done = 0;
    // Created before the other tween and ending in the same frame, so an exception that escaped
    // could keep the second completion from running.
    tweens.Scale(transform, 2.0f, 0.1f).OnComplete([] {
        throw std::runtime_error("bad callback");
    });
    tweens.Scale(other, 2.0f, 0.1f).OnComplete([&] { ++done; });
    LogCapture log;
    Frames(6);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad callback"));
    EXPECT_EQ(done, 1);
    // The tween whose callback threw must be removed like any other, or it could call back again
    // in later frames.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTiming, ZeroDurationEndsAtTheFirstStep) {
    int done = 0;
    tweens.Scale(transform, 3.0f, 0.0f).OnComplete([&] { ++done; });
    // Even with no duration the end value and the callback come with a step of the manager, and a
    // single frame is enough for both.
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(transform.LocalScale().z, 3.0f);
}

}  // namespace
