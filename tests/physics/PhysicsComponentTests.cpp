/*
 * Runs colliders, rigid bodies, triggers and queries through real scene objects and the Physics
 * singleton. The fixture sets a step of 0.02 s, the game's collision matrix and no gravity, so a
 * body keeps its place or its speed until a test changes it and distances can be worked out by
 * hand. Tests place objects, then query at once or run frames first; which of the two they do
 * matters, because some changes count immediately and others only after a step.
 */
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include "tests/support/Content.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Records the trigger callbacks its object receives.
class TriggerProbe : public Component {
public:
    // Not owned. It may stay null, and then nothing is recorded. Probes on several objects can
    // share one list, which then also shows the order of their callbacks.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        if (log) {
            log->push_back(GetSceneObject().Name() + " " + what + " " +
                           other.GetSceneObject().Name());
        }
    }
};

class PhysicsComponentTest : public ::testing::Test {
protected:
    PhysicsComponentTest() : runtime(std::make_unique<FixedStepPlatform>(0.02)) {
        // This also makes the layer names known, which Object relies on when it looks one up. Both
        // settings go to a singleton, so they are set again for each test.
        Physics::Instance().SetCollisionMatrix(Testing::GameCollisionMatrix());
        Physics::Instance().SetGravity(Vec3::Zero());
    }

    SceneObject& Object(const std::string& name, Vec3 position, const char* layer = "Default") {
        SceneObject& o = runtime.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(Layers::NameToLayer(layer));
        return o;
    }

    // The colliders found are written to the shared results array, which has room for 16, so the
    // next query overwrites them; a test has to look at them before it asks again.
    int Overlaps(Vec3 center, float radius, LayerMask mask = AllLayers) {
        return Physics::Instance().OverlapSphere(center, radius, results, mask);
    }

    Runtime runtime;
    std::array<Collider*, 16> results{};
};

TEST_F(PhysicsComponentTest, QueriesFindEnabledCollidersOfLiveObjects) {
    SceneObject& a = Object("A", {1, 0, 0});
    auto& sphere = a.AddComponent<SphereCollider>();
    ASSERT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
    EXPECT_EQ(results[0], &sphere);

    // An inactive object and a disabled collider both drop out of queries at once, with no frame
    // in between, and come back the same way.
    a.SetActive(false);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    a.SetActive(true);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
    sphere.SetEnabled(false);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    sphere.SetEnabled(true);

    // Destroyed objects stay until the end of the frame, but no query reports them any more.
    runtime.Destroy(a);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    runtime.Frame();
    EXPECT_TRUE(Physics::Instance().Colliders().empty());
}

// The query reaches 1 m and the pick-up 0.25 m, so they meet up to a distance of 1.25: 1.1 is
// found and 1.5 is not. Scaled by 3 the radius is 0.75, the limit 1.75, and the same 1.5 is found.
// Moves and scaling count without a frame, unlike the layer change at the end.
TEST_F(PhysicsComponentTest, ObjectsMovedScaledOrRelayeredByTheGameAreFoundWhereTheyAre) {
    SceneObject& pickUp = Object("PickUp", {10, 0, 0}, "PickUp");
    pickUp.AddComponent<SphereCollider>().SetRadius(0.25f);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    pickUp.GetTransform().SetPosition({1.1f, 0, 0});
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
    pickUp.GetTransform().SetPosition({1.5f, 0, 0});
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 0);
    pickUp.GetTransform().SetLocalScale({3, 3, 3});  // radius 0.75
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f), 1);
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f, Layers::Mask({"Wall"})), 0);
    pickUp.SetLayer(Layers::NameToLayer("Wall"));
    runtime.Frame();  // a new layer counts from the next physics step
    EXPECT_EQ(Overlaps(Vec3::Zero(), 1.0f, Layers::Mask({"Wall"})), 1);
}

// The scale makes the size 2 x 2 x 4 and the quarter turn about Y swaps x and z, which gives 4 x 2
// x 2 and extents of 2, 1, 1. The centre's offset lies on the axis of rotation, so it only lifts
// the bounds to y = 1.
TEST_F(PhysicsComponentTest, BoundsFollowCentreScaleAndRotation) {
    SceneObject& o = Object("Crate", {2, 0, 0});
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({1, 2, 4});
    box.SetCenter({0, 1, 0});
    o.GetTransform().SetLocalScale({2, 1, 1});
    o.GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
    Bounds b = box.Bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);

    auto& capsule = Object("Unit", {0, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    // The height includes the round ends: 3 m gives 1.5 m each way, with no radius added.
    EXPECT_NEAR(capsule.Bounds().extents.y, 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.Bounds().extents.x, 0.5f, 1e-5f);
}

// The damage pass asks a capsule query from end-sphere centres half the height above and below
// the centre: it reaches a radius beyond the collider's own ends.
TEST_F(PhysicsComponentTest, CapsuleQueryOfAColliderReachesBeyondItsEnds) {
    auto& unit = Object("Unit", {0, 0, 0}).AddComponent<CapsuleCollider>();
    unit.SetRadius(0.5f);
    unit.SetHeight(2.0f);
    unit.SetCenter({0, 1, 0});
    Object("Above", {0, 2.0f + 0.3f, 0}).AddComponent<SphereCollider>().SetRadius(0.1f);
    // The collider spans y = 0 to 2. The query puts its end-sphere centres at those two heights,
    // so with a radius of 0.5 it reaches 2.5 and takes in the small sphere, whose lowest point is
    // at 2.2.
    Vec3 p = unit.GetTransform().Position() + unit.Center();
    Vec3 half{0, unit.Height() / 2, 0};
    int n = Physics::Instance().OverlapCapsule(p + half, p - half, unit.Radius(), results);
    ASSERT_EQ(n, 2);  // itself and the sphere 0.3 above its top
}

TEST_F(PhysicsComponentTest, RigidBodyMovedByVelocityStopsAtAWallAndMovesItsTransform) {
    Object("Wall", {5, 0, 0}, "Wall").AddComponent<BoxCollider>().SetSize({0.2f, 3, 10});
    SceneObject& hero = Object("Hero", {0, 0, 0});
    hero.AddComponent<CapsuleCollider>();
    auto& body = hero.AddComponent<Rigidbody>();
    body.SetUpright(true);
    struct Mover : Component {
        Rigidbody* body = nullptr;
        void FixedUpdate() override {
            // The force is the difference from the wanted velocity, so the body is brought to 6
            // m/s in a step and held there instead of gaining speed with each call. VelocityChange
            // leaves the mass out of it.
            body->AddForce(Vec3{6, 0, 0} - body->Velocity(), ForceMode::VelocityChange);
        }
    };
    hero.AddComponent<Mover>().body = &body;
    runtime.RunFrames(10);
    // A step covers 0.12 m, so the tolerance allows for one step more or less than the nine
    // assumed.
    EXPECT_NEAR(hero.GetTransform().Position().x, 6.0f * 0.02f * 9, 0.13f);
    runtime.RunFrames(100);
    // The wall's near face is at 5 - 0.1 = 4.9, and the capsule's radius of 0.5 stops its centre
    // at 4.4. Without the wall these 100 frames would carry it 12 m further.
    EXPECT_NEAR(hero.GetTransform().Position().x, 4.4f, 0.1f);
    EXPECT_NEAR((hero.GetTransform().Rotation() * Vec3::Up()).y, 1.0f, 1e-4f);
}

TEST_F(PhysicsComponentTest, TeleportsAndMovesOfARigidBody) {
    SceneObject& o = Object("Enemy", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    // SetPosition takes effect at once, for the transform and for queries. MovePosition and
    // MoveRotation below are targets for the next step, which is why a frame runs before they are
    // checked.
    body.SetPosition({3, 0, 0});
    EXPECT_EQ(o.GetTransform().Position(), Vec3(3, 0, 0));
    EXPECT_EQ(Overlaps({3, 0, 0}, 0.1f), 1);

    body.MovePosition({4, 0, 0});
    body.MoveRotation(Quat::AngleAxis(90, Vec3::Up()));
    runtime.Frame();
    EXPECT_NEAR(o.GetTransform().Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().Forward().x, 1.0f, 1e-4f);

    // The game moving the transform of a rigid body puts the body there too.
    o.GetTransform().SetPosition({-2, 0, 0});
    runtime.Frame();
    EXPECT_NEAR(body.Position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().Position().x, -2.0f, 1e-4f);
}

TEST_F(PhysicsComponentTest, KinematicBodyPushesAndIsNotPushed) {
    SceneObject& pusher = Object("Pusher", {0, 0, 0});
    pusher.AddComponent<BoxCollider>();
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    SceneObject& ball = Object("Ball", {1.5f, 0, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    for (int i = 1; i <= 25; ++i) {
        // Each target is 0.1 m further on, so the pusher ends at 2.5. Its tight tolerance shows
        // that contact with the ball does not hold it back, while the ball has to be driven from
        // 1.5 to beyond 2.9.
        kinematic.MovePosition({0.1f * i, 0, 0});
        runtime.Frame();
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2.5f, 1e-3f);
    EXPECT_GT(ball.GetTransform().Position().x, 2.9f);
}

// The hero moves 0.06 m a frame: after 30 frames it is at x = -1.2, inside the zone, and after 60
// more at 2.4, past the far contact point at 1.5. Comparing the whole list proves one call per
// object for each event, and none while it stays inside or once it has left.
TEST_F(PhysicsComponentTest, TriggerCallbacksReachBothObjectsOnceOnEnterAndOnExit) {
    std::vector<std::string> log;
    SceneObject& cover = Object("Cover", {0, 0, 0});
    auto& zone = cover.AddComponent<BoxCollider>();
    zone.SetSize({2, 2, 2});
    zone.SetTrigger(true);
    cover.AddComponent<TriggerProbe>().log = &log;

    SceneObject& hero = Object("Hero", {-3, 0, 0});
    hero.AddComponent<SphereCollider>();
    auto& body = hero.AddComponent<Rigidbody>();
    hero.AddComponent<TriggerProbe>().log = &log;
    body.SetVelocity({3, 0, 0});
    runtime.RunFrames(30);  // 1.8 m: touching from x = -1.5
    EXPECT_EQ(log, (std::vector<std::string>{"Cover enter Hero", "Hero enter Cover"}));
    log.clear();
    runtime.RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"Cover exit Hero", "Hero exit Cover"}));
    log.clear();
    runtime.RunFrames(20);
    EXPECT_TRUE(log.empty());
}

// The pick-up range: a trigger on a child of the hero, carried by the hero's rigid body, meets
// pick-ups that lie still (colliders without a rigid body).
TEST_F(PhysicsComponentTest, TriggerCarriedByARigidBodyMeetsStillColliders) {
    std::vector<std::string> log;
    SceneObject& hero = Object("Hero", {0, 0, 0});
    hero.AddComponent<CapsuleCollider>();
    auto& body = hero.AddComponent<Rigidbody>();
    SceneObject& range = hero.CreateChild("Range");
    range.SetLayer(Layers::NameToLayer("PickUp"));
    auto& rangeTrigger = range.AddComponent<SphereCollider>();
    rangeTrigger.SetRadius(1.0f);
    rangeTrigger.SetTrigger(true);
    range.AddComponent<TriggerProbe>().log = &log;
    // The range object has no rigid body of its own; its collider belongs to the one on its
    // parent.
    EXPECT_EQ(rangeTrigger.AttachedRigidbody(), &body);

    SceneObject& coin = Object("Coin", {0, 0, 3}, "PickUp");
    coin.AddComponent<SphereCollider>().SetRadius(0.2f);
    runtime.RunFrames(3);
    EXPECT_TRUE(log.empty());
    body.SetVelocity({0, 0, 2});
    // The trigger and the coin meet at a distance of 1 + 0.2 = 1.2, so when the hero reaches z =
    // 1.8. Fifty frames at 2 m/s take it to about 2.
    runtime.RunFrames(50);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Range enter Coin");

    // Scaling the range object (the range multiplier) grows the trigger.
    log.clear();
    // The hero is stopped first, so that FarCoin stays 2.5 m away and only the scale can bring it
    // into range: the reach grows from 1.2 to 3.2. The first coin is still inside and must not be
    // reported a second time.
    body.SetVelocity(Vec3::Zero());
    SceneObject& far =
        Object("FarCoin", hero.GetTransform().Position() + Vec3{0, 0, -2.5f}, "PickUp");
    far.AddComponent<SphereCollider>().SetRadius(0.2f);
    runtime.RunFrames(3);
    EXPECT_TRUE(log.empty());
    range.GetTransform().SetLocalScale({3, 3, 3});
    runtime.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Range enter FarCoin"}));
}

// The handler switches off a collider of the very contact being reported. The coins still waiting
// for their callback must be reported all the same, each once and in the order they were created.
// They lie 0.5 m apart with a radius of 0.2, so they do not push each other about.
TEST_F(PhysicsComponentTest, DisablingAColliderInsideATriggerHandlerIsSafe) {
    std::vector<std::string> log;
    struct Collector : Component {
        std::vector<std::string>* log = nullptr;
        void OnTriggerEnter(Collider& other) override {
            log->push_back("collect " + other.GetSceneObject().Name());
            other.SetEnabled(false);  // as the pick-up manager does when a pick-up starts flying
        }
    };
    SceneObject& range = Object("Range", {0, 0, 0});
    auto& trigger = range.AddComponent<SphereCollider>();
    trigger.SetRadius(2.0f);
    trigger.SetTrigger(true);
    range.AddComponent<Collector>().log = &log;
    for (int i = 0; i < 3; ++i) {
        SceneObject& coin = Object("Coin" + std::to_string(i), {0.5f * i, 0, 0});
        coin.AddComponent<SphereCollider>().SetRadius(0.2f);
        coin.AddComponent<Rigidbody>();
    }
    runtime.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"collect Coin0", "collect Coin1", "collect Coin2"}));
}

TEST_F(PhysicsComponentTest, RaycastSeesPastTheCastersOwnCollider) {
    SceneObject& hero = Object("Hero", {0, 0, 0}, "HitTarget");
    hero.AddComponent<CapsuleCollider>();
    Object("Wall", {4, 0, 0}, "Wall").AddComponent<BoxCollider>().SetSize({0.5f, 3, 3});
    auto& enemy = Object("Enemy", {8, 0, 0}, "HitTarget").AddComponent<CapsuleCollider>();
    RaycastHit hit;
    LayerMask sight = Layers::Mask({"HitTarget", "Wall"});
    // The ray starts inside the hero's capsule, whose layer is in the mask, yet the first hit has
    // to be the wall, at 4 - 0.25 = 3.75. The second cast leaves the wall's layer out and must go
    // on to the enemy, again without reporting the hero.
    ASSERT_TRUE(Physics::Instance().Raycast({0, 0, 0}, {1, 0, 0}, hit,
                                            std::numeric_limits<float>::infinity(), sight));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 3.75f, 0.05f);
    ASSERT_TRUE(Physics::Instance().Raycast({0, 0, 0}, {1, 0, 0}, hit,
                                            std::numeric_limits<float>::infinity(),
                                            Layers::Mask({"HitTarget"})));
    EXPECT_EQ(hit.collider, &enemy);
}

TEST_F(PhysicsComponentTest, InstantiatedTemplatesCarryTheirAuthoredShapes) {
    // The component types are registered before a template is copied, so that the copy can carry
    // over their authored values.
    RegisterPhysicsComponents();
    auto tmpl = SceneObject::CreateTemplate("Coin");
    auto& authored = tmpl->AddComponent<SphereCollider>();
    authored.SetRadius(0.7f);
    authored.SetTrigger(true);
    SceneObject& copy = runtime.Instantiate(*tmpl, {0, 0, 0.6f}, Quat::Identity());
    auto* sphere = copy.GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.7f);
    EXPECT_TRUE(sphere->IsTrigger());
    ASSERT_NE(sphere->Body(), nullptr);
    // The copy's sphere reaches from z = 0.6 back to -0.1, so it covers the origin. A count of one
    // also shows that the template's own collider takes no part in queries. Triggers are found by
    // default and drop out only when the query asks for it, as the next check does.
    EXPECT_EQ(Overlaps(Vec3::Zero(), 0.1f), 1);
    EXPECT_EQ(Physics::Instance().OverlapSphere(Vec3::Zero(), 0.1f, results, AllLayers,
                                                QueryTriggers::Ignore),
              0);
}

}  // namespace
