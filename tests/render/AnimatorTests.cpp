/*
 * Steps an Animator through small clips and controllers and checks the poses, state changes and
 * events that come out. The fixture writes the assets as JSON into a temporary directory, installs
 * an AssetDatabase over it, and builds a "Screen" object whose child "Panel" is moved by the clips
 * and whose Receiver records the events. Parameters only set the stage: the state machine looks at
 * them in the next Advance, which is why a tiny step of 0.01 s often follows a Set call. The step
 * that switches state leaves the new state at its time 0, and the expected numbers count from
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Sits on the same object as the Animator and keeps the function names in order of arrival,
// repeats included, so a test can tell one firing from two.
class Receiver : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& e) override { heard.push_back(e.function); }
};

// A panel that fades in when "Open" is set and out when it is cleared, with a "Shown" event at
// the end of the fade-in and a one-shot "Pulse" reached by a trigger from any state.
class AnimatorTest : public ::testing::Test {
protected:
    // The types are registered before the first Load. The files only have to exist when they are
    // loaded, so a test may still write more after the database is installed.
    AnimatorTest() {
        Render::RegisterTypes();
        // The event sits exactly at the clip's length, so it also covers the last instant of a
        // clip that does not loop.
        Write("anim/show.json", R"({"type": "AnimationClip", "length": 0.5,
            "curves": [{"path": "Panel", "property": "localScale.x", "curve": [[0, 0], [0.5, 1]]}],
            "events": [{"time": 0.5, "function": "Shown"}]})");
        Write("anim/hide.json", R"({"type": "AnimationClip", "length": 0.5,
            "curves": [{"path": "Panel", "property": "localScale.x", "curve": [[0, 1], [0.5, 0]]}]})");
        // Starts at 10 and not at 0, so a panel posed by the first frame can be told from one that
        // was never touched. Half way, at 0.1 s, y is 20.
        Write("anim/pulse.json", R"({"type": "AnimationClip", "length": 0.2,
            "curves": [{"path": "Panel", "property": "localPosition.y", "curve": [[0, 10], [0.2, 30]]}]})");
        // The curve has no path, so it turns the Animator's own object. No controller here names
        // this clip; it is played directly.
        Write("anim/spin.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
            "curves": [{"property": "localEulerAngles.z", "curve": [[0, 0], [1, 90]]}],
            "events": [{"time": 0.25, "function": "Tick"}]})");
        // "Pulse" is both a trigger and a state, and "Shown" both a state and an event name. Exit
        // time counts in clip lengths: 1 on the 0.2 s pulse clip means after 0.2 s. "Max" and
        // "Fast" have no clip and can be reached from any state.
        Write("anim/panel.json", R"({"type": "AnimatorController", "defaultState": "Hidden",
            "parameters": [{"name": "Open", "kind": "Bool"}, {"name": "Pulse", "kind": "Trigger"},
                           {"name": "Level", "kind": "Int"}, {"name": "Speed", "kind": "Float"}],
            "states": [{"name": "Hidden", "clip": "@anim/hide"}, {"name": "Shown", "clip": "@anim/show"},
                       {"name": "Pulse", "clip": "@anim/pulse"}, {"name": "Max"}, {"name": "Fast"}],
            "transitions": [
              {"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Open", "mode": "If"}]},
              {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Open", "mode": "IfNot"}]},
              {"from": "Any", "to": "Pulse", "conditions": [{"parameter": "Pulse", "mode": "If"}]},
              {"from": "Pulse", "to": "Shown", "hasExitTime": true, "exitTime": 1},
              {"from": "Any", "to": "Max", "conditions": [{"parameter": "Level", "mode": "Equals", "threshold": 3}]},
              {"from": "Any", "to": "Fast", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2.5}]}]})");
        // The fade's duration is in seconds, not in clip lengths: 0.2 s, while both clips run for
        // 0.5 s.
        Write("anim/fade.json", R"({"type": "AnimatorController", "defaultState": "Hidden",
            "parameters": [{"name": "Open", "kind": "Bool"}],
            "states": [{"name": "Hidden", "clip": "@anim/hide"}, {"name": "Shown", "clip": "@anim/show"}],
            "transitions": [{"from": "Hidden", "to": "Shown", "duration": 0.2,
                             "conditions": [{"parameter": "Open", "mode": "If"}]}]})");
        db = &AssetDatabase::Install(runtime, dir / "assets");
        SceneObject& root = runtime.CreateObject("Screen");
        panel = &root.CreateChild("Panel");
        receiver = &root.AddComponent<Receiver>();
        animator = &root.AddComponent<Animator>();
        animator->controller = &db->Load<AnimatorController>("anim/panel");
        animator->OnEnable();  // take the controller set after the component was added
    }

    // The directories are made first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed before a Load can follow.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = dir / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    float ScaleX() const { return panel->GetTransform().LocalScale().x; }

    // Declared first and so destroyed last: the files outlive the runtime. The runtime in turn
    // exists before the constructor body creates objects in it.
    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* db = nullptr;
    SceneObject* panel = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesItsFirstFrame) {
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);  // the hide clip starts fully shown
    // Half of the 0.5 s clip, so the scale is half way from 1 to 0.
    animator->Advance(0.25f);
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4f);
    animator->Advance(1.0f);
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);  // holds the last pose
    // The pose stops at the end of the clip but the state's time runs on, here to 1.25 s.
    EXPECT_GT(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsBothWaysAndEventsFireOnce) {
    animator->SetBool("Open", true);
    EXPECT_TRUE(animator->GetBool("Open"));
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    // The step that switches gives none of its time to the new state, so the show clip is at
    // exactly 0.
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
    animator->Advance(0.3f);
    EXPECT_TRUE(receiver->heard.empty());
    // The state goes from 0.3 s to 0.6 s and passes the event at 0.5 s.
    animator->Advance(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"Shown"});
    animator->Advance(0.3f);
    EXPECT_EQ(receiver->heard.size(), 1u);  // a clip that does not loop passes its event once
    animator->SetBool("Open", false);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumedThenExitTimeReturns) {
    animator->SetBool("Open", true);
    // This step only enters "Shown". Open stays set, so the way from there to "Hidden" is closed
    // when the pulse returns.
    animator->Advance(0.6f);
    animator->SetTrigger("Pulse");
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");
    // GetBool reads triggers too. Were it still set, the transition from any state would match
    // again.
    EXPECT_FALSE(animator->GetBool("Pulse"));  // used up by the transition
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().y, 10.0f);
    // 0.1 s of 0.2 s is below the exit time; the next step makes it 0.25 s and the state is left.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");
    animator->Advance(0.15f);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, NumericConditions) {
    animator->SetInteger("Level", 2);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    animator->SetInteger("Level", 3);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Max");
    // Level no longer matches, so only Speed can move the state now. Having no clip, "Max" simply
    // stays current.
    animator->SetInteger("Level", 0);
    // Greater is strict: exactly 2.5 does not pass the threshold of 2.5.
    animator->SetFloat("Speed", 2.5f);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Max");
    animator->SetFloat("Speed", 2.6f);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Fast");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.6f);
}

TEST_F(AnimatorTest, TransitionWithADurationCrossFades) {
    animator->controller = &db->Load<AnimatorController>("anim/fade");
    animator->OnEnable();
    animator->Advance(0.5f);  // hidden: scale 0
    animator->SetBool("Open", true);
    animator->Advance(0.001f);  // the new state starts at its time 0
    // The target of a fade is the current state from its start, not from its end.
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    animator->Advance(0.1f);  // half way: the old pose (0) and the new one (0.2) half each
    // 0.5 * 0 + 0.5 * 0.2 = 0.1. The tolerance is tight enough to show that the 0.001 s of the
    // switching step does not count.
    EXPECT_NEAR(ScaleX(), 0.5f * (0.1f / 0.5f), 1e-4f);
    animator->Advance(0.1f);  // faded in: the new state alone
    EXPECT_NEAR(ScaleX(), 0.2f / 0.5f, 1e-4f);
    animator->Advance(0.1f);
    EXPECT_NEAR(ScaleX(), 0.3f / 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParameterIsWarnedOnceAndIgnored) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](const LogEntry& e) { lines.push_back(e.message); });
    animator->SetBool("Nope", true);
    animator->SetBool("Nope", true);
    EXPECT_FALSE(animator->GetBool("Nope"));
    // The sink refers to the local vector, so it is removed before the ASSERT, which may leave the
    // test early. The read above is still heard and adds no second warning.
    Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Nope\""), std::string::npos);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventEveryLoop) {
    SceneObject& spinner = runtime.CreateObject("Spinner");
    auto& r = spinner.AddComponent<Receiver>();
    auto& a = spinner.AddComponent<Animator>();
    // This Animator has no controller; a clip played directly needs none.
    auto clip = a.PlayClipDirect(db->Load<AnimationClip>("anim/spin"));
    a.Advance(0.5f);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 45.0f, 1e-2f);
    // One step crosses the end of the loop: it goes from 0.5 s to 1.5 s and passes the event at
    // 1.25 s.
    a.Advance(1.0f);  // 1.5 s: half way through the second loop
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 45.0f, 1e-2f);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"Tick", "Tick"}));
}

TEST_F(AnimatorTest, PlaybackBypassesTheStateMachineUntilDestroyed) {
    auto playback = animator->PlayClipDirect(db->Load<AnimationClip>("anim/pulse"));
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().y, 10.0f);  // first pose at once
    animator->SetBool("Open", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_NEAR(panel->GetTransform().LocalPosition().y, 20.0f, 1e-4f);
    EXPECT_NEAR(playback->Time(), 0.1f, 1e-6f);
    // The handle may still be asked after this. Open was kept while the state machine stood still,
    // so the next step acts on it.
    playback->Destroy();
    EXPECT_FALSE(playback->IsAlive());
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, UnscaledModeKeepsPlayingAtTimeScaleZero) {
    animator->SetBool("Open", true);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);
    runtime.RunFrames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    // The frames together must cover the 0.5 s of the clip. On scaled time they would add nothing
    // at scale 0.
    runtime.RunFrames(60);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(AnimatorTest, ControllerNamingAMissingStateIsRefusedWithItsPath) {
    Write("anim/broken.json", R"({"type": "AnimatorController",
        "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})");
    SceneObject& o = runtime.CreateObject("Broken");
    auto& a = o.AddComponent<Animator>();
    // Loading sits outside the try block: the bad state name is reported when the controller is
    // first used, not when it is read.
    a.controller = &db->Load<AnimatorController>("anim/broken");
    try {
        a.Play("A");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "anim/broken: transitions[0].to: no state \"B\"");
    }
}

}  // namespace
