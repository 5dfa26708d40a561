/*
 * Tests navigation as the game uses it: a surface component gathers colliders from the scene and
 * builds the mesh, which the tests then read through the Navigation singleton. Agents and agent
 * characters walk on that mesh while the runtime advances in fixed frames of 1/60 s. Scene objects
 * must therefore exist before BuildNavMesh is called, and the mesh before a destination is set.
 * The second fixture extends the first with a physical enemy that has already settled on the
 * floor.
 */
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/AgentCharacter.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class NavigationComponentTest : public ::testing::Test {
protected:
    NavigationComponentTest() : runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0)) {
        // The layers have to be registered before Room looks up "Wall" by name.
        CollisionMatrix::RegisterBuiltInLayers();
        surface = &runtime.CreateObject("Navigation").AddComponent<NavMeshSurface>();
    }

    // A 20 x 30 m floor with a wall across it that leaves a 2.5 m gap at each end.
    SceneObject& Room(const std::string& name, Vec3 at, float wallLength = 15.0f) {
        // Floor and wall are children with local positions, so the whole room moves with its root:
        // a room at x = 40 has its floor from x = 30 to 50. The floor's top comes out at -0.1 +
        // 0.1 = 0 and the wall stands on it, from y = 0 to 2.
        SceneObject& room = runtime.CreateObject(name);
        room.GetTransform().SetPosition(at);
        SceneObject& floor = room.CreateChild("Floor");
        floor.GetTransform().SetLocalPosition({0, -0.1f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 0.2f, 30});
        SceneObject& wall = room.CreateChild("Wall");
        wall.SetLayer(Layers::NameToLayer("Wall"));
        wall.GetTransform().SetLocalPosition({0, 1, 0});
        wall.AddComponent<BoxCollider>().SetSize({wallLength, 2, 1});
        return room;
    }

    // Fetched from the singleton at every use, so the tests see whatever the surface last put
    // there rather than a mesh kept by the surface.
    NavMesh& Mesh() { return Navigation::Instance().Mesh(); }

    Runtime runtime;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationComponentTest, SurfaceBuildsFromTheRoomsColliders) {
    Room("Room", Vec3::Zero());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(Mesh().IsOnMesh({0, 0, 5}));
    EXPECT_FALSE(Mesh().IsOnMesh({0, 0, 0}));     // under the wall
    EXPECT_FALSE(Mesh().IsOnMesh({0, 2.0f, 0}));  // on the wall: an obstacle, never floor
    // The point is inside the wall but nearer its +Z face at 0.5, so the answer has to come out on
    // that side, about an agent's radius in front of it.
    std::optional<Vec3> nearest = Navigation::Instance().FindNearestPoint({0, 0.5f, 0.2f});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->z, 1.0f, 0.2f);
}

// The three objects stand at z = 8 with x = 0, -5 and 5, clear of each other, so each check on the
// floor beneath one of them tests one reason for leaving a collider out: it is a trigger, it has a
// rigid body, or its layer is not listed.
TEST_F(NavigationComponentTest, SurfaceLeavesOutTriggersMovingBodiesAndOtherLayers) {
    Room("Room", Vec3::Zero());
    // A cover spot, an enemy standing on the floor, and a prop on a layer the surface skips.
    SceneObject& cover = runtime.CreateObject("Cover");
    cover.GetTransform().SetPosition({0, 1, 8});
    auto& zone = cover.AddComponent<BoxCollider>();
    zone.SetSize({4, 2, 4});
    zone.SetTrigger(true);
    SceneObject& enemy = runtime.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({-5, 1, 8});
    enemy.AddComponent<CapsuleCollider>().SetRadius(1.0f);
    enemy.AddComponent<Rigidbody>();
    SceneObject& prop = runtime.CreateObject("Prop");
    prop.SetLayer(Layers::NameToLayer("PickUp"));
    prop.GetTransform().SetPosition({5, 1, 8});
    prop.AddComponent<SphereCollider>().SetRadius(1.0f);
    surface->layers = {"Default", "Wall"};
    // The trigger and the enemy are on listed or default layers, so the layer list alone would not
    // keep them out; only the prop depends on it.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(Mesh().IsOnMesh({0, 0, 8}));
    EXPECT_TRUE(Mesh().IsOnMesh({-5, 0, 8}));
    EXPECT_TRUE(Mesh().IsOnMesh({5, 0, 8}));

    surface->layers.clear();  // every layer: the prop now stands in the way
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(Mesh().IsOnMesh({5, 0, 8}));
}

TEST_F(NavigationComponentTest, RoomDestroyedInTheSameFrameNoLongerContributes) {
    SceneObject& old = Room("Old", Vec3::Zero());
    ASSERT_TRUE(surface->BuildNavMesh());
    runtime.Frame();
    // Next room: the old one is destroyed (it goes only at the frame's end) and the mesh rebuilt.
    runtime.Destroy(old);
    Room("New", {40, 0, 0}, 25.0f);
    // No frame runs between Destroy and this build, so the old room's colliders are still in the
    // scene and the surface has to skip them by itself.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(Mesh().IsOnMesh({0, 0, 5}));
    EXPECT_TRUE(Mesh().IsOnMesh({40, 0, 5}));
    NavMeshPath path;
    ASSERT_TRUE(Mesh().CalculatePath({40, 0, -8}, {40, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);  // the new wall spans the floor
}

// Two kinds of failure are told apart: a layer name that does not exist is a setup mistake and
// throws, while a scene with nothing to build from only logs a warning and makes the build return
// false.
TEST_F(NavigationComponentTest, BadSurfaceSettingsAndEmptyRoomsAreReported) {
    surface->layers = {"Floors"};
    try {
        surface->BuildNavMesh();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "NavMeshSurface on \"Navigation\": unknown layer \"Floors\"");
    }
    surface->layers.clear();
    LogCapture log;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Navigation mesh of \"Navigation\" not built: no geometry"));
    EXPECT_FALSE(Mesh().IsBuilt());
}

// The refusal comes from the estimated number of cells. A side of 3000 m at a sixth of a metre
// gives 18000 cells plus one, and 18001 squared is the 3.24036e+08 of the second message. In the
// third case the 20 x 30 m room sets the area, 121 x 181 = 21901 cells, and only the height is
// over the limit.
TEST_F(NavigationComponentTest, SurfacesTooLargeToBuildAreRefusedWithOneErrorAndPlayGoesOn) {
    Room("Room", Vec3::Zero());
    ASSERT_TRUE(surface->BuildNavMesh());
    SceneObject& floor = runtime.CreateObject("Floor");
    auto& box = floor.AddComponent<BoxCollider>();
    struct Case {
        Vec3 size;
        const char* error;
    };
    const Case cases[] = {
        {{1e30f, 1, 1e30f},
         "Navigation mesh of \"Navigation\" not built: its surface of 1e+30 x 2.5 x 1e+30 m "
         "would take 3.6e+61 x 46 cells of 0.167 x 0.1 m, more than 4194304 x 8191"},
        {{3000, 1, 3000},
         "Navigation mesh of \"Navigation\" not built: its surface of 3000 x 2.5 x 3000 m would "
         "take 3.24036e+08 x 46 cells of 0.167 x 0.1 m, more than 4194304 x 8191"},
        {{20, 1e30f, 20},
         "Navigation mesh of \"Navigation\" not built: its surface of 20 x 1e+30 x 30 m would "
         "take 21901 x 1e+31 cells of 0.167 x 0.1 m, more than 4194304 x 8191"},
    };
    for (const Case& c : cases) {
        box.SetSize(c.size);
        LogCapture log;
        EXPECT_FALSE(surface->BuildNavMesh());
        // Comparing the whole list proves that there is exactly one error and no further message
        // of that level.
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_FALSE(Mesh().IsBuilt()) << "no half-built or stale mesh is left";
    }
    // The game goes on: frames run, and a sane floor builds again.
    runtime.RunFrames(3);
    // The last oversized box is still in the scene while the frames above run. It goes at the end
    // of the next frame, and the build after that sees only the room.
    runtime.Destroy(floor);
    runtime.Frame();
    EXPECT_TRUE(surface->BuildNavMesh());
}

TEST_F(NavigationComponentTest, SurfaceTakesItsMeshAlongWhenItGoes) {
    Room("Room", Vec3::Zero());
    ASSERT_TRUE(surface->BuildNavMesh());
    surface->SetEnabled(false);
    EXPECT_FALSE(Mesh().IsBuilt());
}

// The walker has no collider or rigid body, so the agent moves the transform directly. It starts
// facing -Z, away from its target, so that the final check on its forward direction proves a turn.
TEST_F(NavigationComponentTest, AgentWalksItsObjectAroundTheObstacle) {
    Room("Room", Vec3::Zero());
    ASSERT_TRUE(surface->BuildNavMesh());
    SceneObject& walker = runtime.CreateObject("Walker");
    walker.GetTransform().SetPosition({0, 0, -8});
    walker.GetTransform().SetForward({0, 0, -1});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    agent.SetSpeed(5.0f);
    ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
    EXPECT_TRUE(agent.PathPending());
    bool crossed = false;
    // A pending path counts as being under way; without that the loop could end before the path is
    // there. The limit of 600 frames is 10 s, enough for 50 m at this speed, and keeps a stuck
    // agent from hanging the test.
    for (int i = 0; i < 60 * 10 && (agent.PathPending() || agent.HasPath()); ++i) {
        Vec3 before = walker.GetTransform().Position();
        runtime.Frame();
        Vec3 after = walker.GetTransform().Position();
        // A crossing is a change of the sign of z within one frame while x is inside the wall's
        // half length of 7.5. Passing z = 0 through a gap is allowed.
        crossed = crossed || ((before.z < 0) != (after.z < 0) && std::fabs(after.x) < 7.5f);
    }
    EXPECT_FALSE(crossed);
    EXPECT_LT(Vec3::Distance(walker.GetTransform().Position(), {0, 0, 8}), 0.05f);
    EXPECT_GT(walker.GetTransform().Forward().z, 0.5f);  // turned from facing back to where it went
}

// An enemy: a rigid body on the floor, walked by its agent character.
class AgentCharacterTest : public NavigationComponentTest {
protected:
    // The room and its mesh come first, then the enemy, whose body starts 1 m above the floor so
    // that its capsule stands on it. The settling frames let contact with the floor come to rest
    // before a test measures speed or position.
    void SetUp() override {
        Room("Room", Vec3::Zero());
        ASSERT_TRUE(surface->BuildNavMesh());
        enemy = &runtime.CreateObject("Enemy");
        enemy->GetTransform().SetPosition({0, 1.0f, -8});
        enemy->AddComponent<CapsuleCollider>();
        body = &enemy->AddComponent<Rigidbody>();
        body->SetUpright(true);
        enemy->AddComponent<NavMeshAgent>().SetSpeed(4.0f);
        character = &enemy->AddComponent<AgentCharacter>();
        runtime.RunFrames(10);  // settle on the floor
    }

    SceneObject* enemy = nullptr;
    Rigidbody* body = nullptr;
    AgentCharacter* character = nullptr;
};

TEST_F(AgentCharacterTest, MovesItsBodyAlongThePathUntilItArrives) {
    character->MoveToLocation({0, 0, 8});
    EXPECT_TRUE(character->IsPathFollowing());
    int frames = 0;
    float topSpeed = 0.0f;
    // Only horizontal speed is compared with the agent's 4 m/s, so falling or settling does not
    // count. At that speed 19 m take 4.75 s, or 285 frames; arriving sooner would mean a shortcut
    // through the wall.
    while (character->IsPathFollowing() && frames < 60 * 15) {
        runtime.Frame();
        ++frames;
        Vec3 v = body->Velocity();
        topSpeed = std::max(topSpeed, Vec3{v.x, 0, v.z}.Magnitude());
    }
    EXPECT_FALSE(character->IsPathFollowing());
    Vec3 at = enemy->GetTransform().Position();
    EXPECT_LT(Vec3::Distance({at.x, 0, at.z}, {0, 0, 8}), 0.3f);
    EXPECT_NEAR(at.y, 1.0f, 0.05f);  // standing on the floor
    EXPECT_LE(topSpeed, 4.0f + 1e-3f);
    EXPECT_GT(frames, 60 * 19 / 4);  // the way round is over 19 m
    // Standing still once there.
    runtime.RunFrames(30);
    Vec3 v = body->Velocity();
    EXPECT_LT(Vec3(v.x, 0, v.z).Magnitude(), 0.01f);
}

TEST_F(AgentCharacterTest, StopMovementEndsThePath) {
    character->MoveToLocation({0, 0, 8});
    runtime.RunFrames(30);
    character->StopMovement();
    // Path following has to end at once, without a frame in between, while the body gets a second
    // to come to rest.
    EXPECT_FALSE(character->IsPathFollowing());
    runtime.RunFrames(60);
    Vec3 v = body->Velocity();
    EXPECT_LT(Vec3(v.x, 0, v.z).Magnitude(), 0.01f);
}

// Thirty frames are half a second, so 45 degrees at this rate; the tolerance of 2 is a little more
// than one frame's 1.5 degrees. The next 40 frames allow 60 degrees for the 45 that remain, so the
// turn has to stop at the target instead of passing it.
TEST_F(AgentCharacterTest, RotatesTowardADirectionAtItsRotationRate) {
    character->SetRotationRate(90.0f);
    // Facing +Z; asked every frame to face +X, a quarter turn: one second at 90 degrees a second.
    for (int i = 0; i < 30; ++i) {
        character->RotateTowards({1, 0, 0});
        runtime.Frame();
    }
    float turned = Vec3::SignedAngle(Vec3::Forward(), enemy->GetTransform().Forward(), Vec3::Up());
    EXPECT_NEAR(turned, 45.0f, 2.0f);
    for (int i = 0; i < 40; ++i) {
        character->RotateTowards({1, 0, 0});
        runtime.Frame();
    }
    EXPECT_NEAR(enemy->GetTransform().Forward().x, 1.0f, 1e-3f);
    // Vertical parts of the direction do not tilt it.
    character->RotateTowards({1, 5, 0});
    runtime.Frame();
    EXPECT_NEAR(enemy->GetTransform().Up().y, 1.0f, 1e-4f);
}

}  // namespace
