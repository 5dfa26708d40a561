/*
 * Checks how a CameraBrain picks one VirtualCamera and carries its state over to the real Camera,
 * and how that Camera converts between world and screen. A virtual camera works out its position
 * and rotation from its transform, its follow and look-at targets and its noise; in the runtime's
 * frame the brain takes the state of the live one, or a blend towards it, and writes it to the
 * Camera. The rig tests step frames of exactly 1/16 s, so times turn into whole frame counts. The
 * projection tests need no brain and place the Camera by hand on an 800 x 600 screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"

using namespace Engine;

namespace {

// Compares component by component. A tolerance of 0 demands equal values and is used where nothing
// at all may have moved.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A brain with a linear blend of one second, which is 16 frames: each frame covers 1/16 of the
// way, so the expected positions can be worked out by hand.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        auto& object = runtime.CreateObject("Main Camera");
        camera = &object.AddComponent<Camera>();
        brain = &object.AddComponent<CameraBrain>();
        brain->blendTime = 1.0f;
        brain->blendStyle = CameraBlendStyle::Linear;
    }

    // The camera is enabled as it is added, so the order of these calls decides between equal
    // priorities. The runtime owns the object; the reference is good until it is destroyed.
    VirtualCamera& Virtual(const char* name, int priority, Vec3 position) {
        auto& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& v = object.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    // The real camera's position, which is what the brain has written, not that of a virtual
    // camera.
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    // Frames of 1/16 s.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.0625)};
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheEnabledCameraWithTheHighestPriorityIsLive) {
    auto& low = Virtual("Low", 5, {1, 0, 0});
    auto& high = Virtual("High", 20, {2, 0, 0});
    auto& mid = Virtual("Mid", 10, {3, 0, 0});
    // Without a blend a switch shows in full after one frame.
    brain->blendTime = 0;
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    ExpectNear(CameraPosition(), {2, 0, 0});

    // An inactive object takes its camera out of the choice just as a disabled component does
    // below.
    high.GetSceneObject().SetActive(false);
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &mid);

    mid.SetEnabled(false);
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);

    // Among equals, the one enabled last wins.
    mid.priority = 5;
    // Both have priority 5 now. Enabling again counts as new, so mid comes before low although low
    // was never switched off.
    mid.SetEnabled(true);
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &mid);
    // Moves low ahead of its equals without switching it off and on.
    low.Prioritize();
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);

    // With none enabled the camera stays where it was.
    low.SetEnabled(false);
    mid.SetEnabled(false);
    runtime.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // This is low's position, the last one the brain wrote.
    ExpectNear(CameraPosition(), {1, 0, 0});
}

TEST_F(CameraRigTest, SwitchingBlendsOverTheBlendTime) {
    auto& a = Virtual("A", 10, {0, 0, 0});
    auto& b = Virtual("B", 5, {8, 0, 0});
    b.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    b.fieldOfView = 40;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
    auto sub = brain->CameraActivated.Subscribe(
        [&](VirtualCamera* to, VirtualCamera* from) { activations.emplace_back(to, from); });

    runtime.Frame();
    ExpectNear(CameraPosition(), {0, 0, 0});  // the first camera cuts
    EXPECT_FALSE(brain->IsBlending());

    a.GetSceneObject().SetActive(false);  // like the death camera taking over
    // The frame that notices the switch is already the first step of the blend, so 8 frames make
    // exactly 8/16.
    runtime.RunFrames(8);                 // half the blend
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CameraPosition(), {4, 0, 0});
    // Half way between the default of 60 degrees and B's 40: the lens blends along with the
    // position.
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    runtime.RunFrames(8);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {8, 0, 0});
    // Compared by the angle between them, because a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(Quat::Angle(camera->GetTransform().Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    // One call for each switch; the frames of the blend raise nothing. The first camera has no
    // predecessor and reports null.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0], std::make_pair(&a, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(activations[1], std::make_pair(&b, &a));
}

TEST_F(CameraRigTest, ASwitchDuringABlendStartsFromWhereTheCameraIs) {
    auto& a = Virtual("A", 10, {0, 0, 0});
    auto& b = Virtual("B", 5, {8, 0, 0});
    runtime.Frame();
    a.SetEnabled(false);
    runtime.RunFrames(8);
    ExpectNear(CameraPosition(), {4, 0, 0});
    a.SetEnabled(true);  // back to A, from the middle
    runtime.RunFrames(8);
    // A new blend of a full second runs from 4 to 0, so half of it gives 2. Had it started from B
    // at 8, the camera would be at 4 here.
    ExpectNear(CameraPosition(), {2, 0, 0});
    runtime.RunFrames(8);
    ExpectNear(CameraPosition(), {0, 0, 0});
    (void)b;
}

TEST_F(CameraRigTest, ZeroBlendTimeOrCutStyleJumps) {
    // Either setting alone must be enough, so the other one keeps its default. A runtime of its
    // own gives each case a fresh brain.
    for (bool useStyle : {false, true}) {
        Runtime local{std::make_unique<FixedStepPlatform>(0.0625)};
        auto& object = local.CreateObject("Camera");
        object.AddComponent<Camera>();
        auto& localBrain = object.AddComponent<CameraBrain>();
        if (useStyle) {
            localBrain.blendStyle = CameraBlendStyle::Cut;
        } else {
            localBrain.blendTime = 0;
        }
        auto& a = local.CreateObject("A").AddComponent<VirtualCamera>();
        auto& bObject = local.CreateObject("B");
        bObject.GetTransform().SetPosition({5, 0, 0});
        bObject.AddComponent<VirtualCamera>().priority = 1;
        local.Frame();
        a.SetEnabled(false);
        local.Frame();
        ExpectNear(object.GetTransform().Position(), {5, 0, 0});
    }
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetAndLookAtFacesTheTarget) {
    auto& hero = runtime.CreateObject("Hero");
    auto& v = Virtual("Follow", 10, {});
    v.follow = &hero.GetTransform();
    v.lookAt = &hero.GetTransform();
    v.followOffset = {0, 10, -10};
    // The hero stands at the origin, so the camera is at the offset itself. No damping is set and
    // the target is reached within the frame.
    runtime.Frame();
    ExpectNear(CameraPosition(), {0, 10, -10});
    hero.GetTransform().SetPosition({3, 0, 4});
    runtime.Frame();
    ExpectNear(CameraPosition(), {3, 10, -6});
    // Following moves the virtual camera's own transform, unlike noise, which stays out of it.
    ExpectNear(v.GetTransform().Position(), {3, 10, -6});
    Vec3 forward = camera->GetTransform().Forward();
    // From the camera to the hero is (0, -10, 10), whatever the hero's position, because the
    // offset is kept.
    ExpectNear(forward, Vec3(0, -1, 1).Normalized());

    // A destroyed target is let go of; the camera stays.
    runtime.Destroy(hero);
    runtime.RunFrames(2);
    // The reference is cleared, so later frames do not reach for a transform that is gone.
    EXPECT_EQ(v.follow, nullptr);
    ExpectNear(CameraPosition(), {3, 10, -6});
}

TEST_F(CameraRigTest, DampedFollowClosesMostOfTheGapInTheDampingTime) {
    auto& hero = runtime.CreateObject("Hero");
    auto& v = Virtual("Follow", 10, {});
    v.follow = &hero.GetTransform();
    v.followOffset = {};
    v.followDamping = 0.5f;
    runtime.Frame();  // going live snaps
    hero.GetTransform().SetPosition({10, 0, 0});
    runtime.Frame();
    float x = CameraPosition().x;
    // Wide bounds: the camera has to move at once but must not snap. Without damping x would be 10
    // after this frame.
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 9.0f);
    runtime.RunFrames(7);  // 0.5 s in all
    // After 8 frames at most 1.5% of the gap of 10 may be left.
    EXPECT_NEAR(CameraPosition().x, 10.0f, 0.15f);
}

// Two identical rigs stepped side by side: the noise must scale with the amplitude gain.
TEST(CameraNoiseTest, AmplitudeGainScalesTheShakeAndZeroStillsIt) {
    // No Camera or brain here: UpdateState is called directly, so both rigs get the same time
    // steps and the raw state can be read.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.0625)};
    // Both rigs get the same settings. Doubling can only hold if their noise also runs in step, so
    // it must not differ from one object to the next.
    auto makeRig = [&](const char* name) {
        auto& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition({0, 5, 0});
        auto& v = object.AddComponent<VirtualCamera>();
        auto& noise = object.AddComponent<CameraNoise>();
        noise.positionAmplitude = {1, 1, 1};
        noise.rotationAmplitude = {2, 2, 2};
        return std::make_pair(&v, &noise);
    };
    auto [v1, n1] = makeRig("One");
    auto [v2, n2] = makeRig("Two");
    n1->SetAmplitudeGain(0);
    n2->SetAmplitudeGain(0);
    // Equal steps at gain 0 keep the two rigs level with each other before the gains part.
    for (int frame = 0; frame < 10; ++frame) {
        v1->UpdateState(0.0625f, false);
        v2->UpdateState(0.0625f, false);
        ExpectNear(v1->State().position, {0, 5, 0}, 0);
        EXPECT_EQ(v1->State().rotation, Quat::Identity());
    }

    n1->SetAmplitudeGain(1);
    n2->SetAmplitudeGain(2);
    float largest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        v1->UpdateState(0.0625f, false);
        v2->UpdateState(0.0625f, false);
        Vec3 d1 = v1->State().position - Vec3(0, 5, 0);
        Vec3 d2 = v2->State().position - Vec3(0, 5, 0);
        ExpectNear(d2, d1 * 2.0f);
        // An amplitude of 1 on three axes allows a distance of at most the square root of 3, about
        // 1.73.
        EXPECT_LE(d1.Magnitude(), std::sqrt(3.0f) + 1e-4f) << "within the amplitude";
        // Noise that was always zero would pass the doubling check, so the largest shake is kept
        // and tested after the loop.
        largest = std::max(largest, d1.Magnitude());
        // For small turns the vector part of the rotation grows with the angle.
        Quat q1 = v1->State().rotation, q2 = v2->State().rotation;
        ExpectNear(Vec3(q2.x, q2.y, q2.z), Vec3(q1.x, q1.y, q1.z) * 2.0f, 2e-3f);
    }
    EXPECT_GT(largest, 0.2f) << "it does shake";
    // The transform itself never shakes.
    ExpectNear(v1->GetTransform().Position(), {0, 5, 0}, 0);

    // Frequency gain 0 holds the noise still.
    n1->SetFrequencyGain(0);
    // The value to hold is read after a step at gain 0; one more step must then give exactly the
    // same.
    v1->UpdateState(0.0625f, false);
    Vec3 held = v1->State().position;
    v1->UpdateState(0.0625f, false);
    ExpectNear(v1->State().position, held, 0);
}

TEST_F(CameraRigTest, TheBrainOutputCarriesTheNoise) {
    auto& v = Virtual("Main", 10, {0, 5, -5});
    auto& noise = v.GetSceneObject().AddComponent<CameraNoise>();
    noise.SetAmplitudeGain(0);
    runtime.RunFrames(5);
    ExpectNear(CameraPosition(), {0, 5, -5}, 0);
    noise.SetAmplitudeGain(3);
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
        runtime.Frame();
        moved = std::max(moved, (CameraPosition() - Vec3(0, 5, -5)).Magnitude());
    }
    EXPECT_GT(moved, 0.05f);
    // The exact return shows that noise is added to the resting pose anew and does not pile up in
    // it from frame to frame.
    noise.SetAmplitudeGain(0);
    runtime.Frame();
    ExpectNear(CameraPosition(), {0, 5, -5}, 0);
}

// A camera 10 up and 10 back, pitched 45 degrees down, looks straight at the world origin from a
// distance of sqrt(200), about 14.14.
class CameraProjectionTest : public ::testing::Test {
protected:
    CameraProjectionTest() {
        // The expected pixels depend on this size: the middle is (400, 300) and the top edge is at
        // y = 600.
        Screen::SetSize(800, 600);
        auto& object = runtime.CreateObject("Camera");
        object.GetTransform().SetPosition({0, 10, -10});
        object.GetTransform().SetRotation(Quat::Euler(45, 0, 0));
        camera = &object.AddComponent<Camera>();
    }
    Runtime runtime;
    Camera* camera = nullptr;
};

TEST_F(CameraProjectionTest, WorldAndScreenPointsRoundTrip) {
    Vec3 center = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(center.x, 400, 1e-2f);
    EXPECT_NEAR(center.y, 300, 1e-2f);
    // z is the depth in world units in front of the camera, not a value between 0 and 1. The way
    // back from screen to world needs it.
    EXPECT_NEAR(center.z, std::sqrt(200.0f), 1e-3f);

    // Right of the look point is right on screen; farther along +Z is higher on screen.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 400);
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, 300);

    for (Vec3 p : {Vec3(3, 0, 2), Vec3(-4, 1, 7), Vec3(0.5f, -2, -1)}) {
        Vec3 s = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f);
        Ray ray = camera->ScreenPointToRay(s);
        // The ray starts on the near plane and not at the camera, so the direction is taken from
        // its own origin.
        Vec3 toPoint = p - ray.origin;
        ExpectNear(toPoint.Normalized(), ray.direction, 1e-4f);
    }
}

// The sign of z is how a caller tells a point behind the camera from one in front before it uses x
// and y.
TEST_F(CameraProjectionTest, PointsBehindTheCameraHaveNegativeDepth) {
    Vec3 behind = camera->GetTransform().Position() - camera->GetTransform().Forward() * 5.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint(behind).z, -5.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 0}).z, 0);
}

TEST_F(CameraProjectionTest, RaysLeaveTheNearPlaneThroughTheirPixel) {
    Ray ray = camera->ScreenPointToRay(Vec2{400, 300});
    ExpectNear(ray.direction, camera->GetTransform().Forward(), 1e-5f);
    ExpectNear(ray.origin,
               camera->GetTransform().Position() +
                   camera->GetTransform().Forward() * camera->nearClipPlane,
               1e-4f);
    // The top edge of the screen is half the field of view above the axis.
    Ray top = camera->ScreenPointToRay(Vec2{400, 600});
    // The field of view is the vertical one: half of the default 60 degrees is 30.
    EXPECT_NEAR(Vec3::Angle(top.direction, ray.direction), 30.0f, 1e-2f);
}

TEST_F(CameraProjectionTest, MainIsTheEnabledCameraWithTheHighestDepth) {
    EXPECT_EQ(Camera::Main(), camera);
    auto& other = runtime.CreateObject("UI Camera").AddComponent<Camera>();
    // The tie goes the other way than between virtual cameras, where the one enabled last wins.
    EXPECT_EQ(Camera::Main(), camera) << "first enabled among equals";
    other.depth = 1;
    EXPECT_EQ(Camera::Main(), &other);
    other.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
    // An inactive object counts as disabled too, and with no camera left the result is null.
    camera->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
