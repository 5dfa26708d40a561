/*
 * Steps a navigation agent through fixed frames on a small walled mesh and checks where it goes,
 * how fast, and when it stops. Setting a destination only requests a path; the next Update plans
 * it and starts the walk, so the tests always update before they look at the path. Several tests
 * rebuild the mesh under a living agent, which keeps working on the same NavMesh object. Expected
 * values follow from rate times frame time, with tolerances for the mesh's cells.
 */
#include "engine/navigation/NavAgent.h"

#include "TestRoom.h"

#include <gtest/gtest.h>

namespace NavigationTest {
namespace {

// A fixed step makes the runs repeatable and lets the expected values be worked out per update.
constexpr float Dt = 1.0f / 60.0f;

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(WalledRoom(), settings)); }

    // Updates until the agent has no path left or the time runs out; returns the seconds taken.
    float Walk(NavAgent& agent, float maxSeconds, bool* crossedWall = nullptr,
               float* maxSpeed = nullptr) {
        float t = 0.0f;
        while (t < maxSeconds) {
            Vec3 before = agent.Position();
            agent.Update(Dt);
            t += Dt;
            // Tests the step from the old position to the new one rather than the end point, so a
            // jump across the wall within one frame counts too.
            if (crossedWall && Crosses(before, agent.Position(), 7.5f)) {
                *crossedWall = true;
            }
            if (maxSpeed) {
                *maxSpeed = std::max(*maxSpeed, agent.Velocity().Magnitude());
            }
            // Needs all three: a path just asked for is pending and not there yet, and an agent
            // whose path was dropped may still be braking. A stopped agent keeps its path, so for
            // it the loop runs the full time.
            if (!agent.PathPending() && !agent.HasPath() && agent.Velocity() == Vec3::Zero()) {
                break;
            }
        }
        return t;
    }

    NavMeshBuildSettings settings;
    NavMesh mesh;
};

TEST_F(NavAgentTest, ReachesAPointBehindTheObstacleByWalkingAroundIt) {
    NavAgent agent(mesh);
    agent.speed = 4.0f;
    ASSERT_TRUE(agent.Warp({0, 0, -8}));
    agent.SetDestination({0, 0, 8});
    bool crossed = false;
    float topSpeed = 0.0f;
    float seconds = Walk(agent, 20.0f, &crossed, &topSpeed);
    EXPECT_LT(Vec3::Distance(agent.Position(), {0, 0, 8}), 0.05f);
    EXPECT_FALSE(crossed);
    EXPECT_LE(topSpeed, 4.0f + 1e-4f);
    // Around the wall is over 19 m; straight through would be 16.
    EXPECT_GT(seconds, 19.0f / 4.0f);
    EXPECT_LT(seconds, 12.0f);
}

TEST_F(NavAgentTest, PathIsPendingUntilTheNextUpdateThenFollowedToTheEnd) {
    NavAgent agent(mesh);
    agent.Warp({-5, 0, -5});
    EXPECT_FALSE(agent.PathPending());
    agent.SetDestination({-5, 0, -10});
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    agent.Update(Dt);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    // The way is 5 m long. The tolerance covers the step that the planning update may already have
    // taken.
    EXPECT_NEAR(agent.RemainingDistance(), 5.0f, 0.1f);
    Walk(agent, 10.0f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), Vec3::Zero());
}

TEST_F(NavAgentTest, AcceleratesBrakesAndTurnsAtItsRates) {
    NavAgent agent(mesh);
    agent.speed = 5.0f;
    agent.acceleration = 10.0f;
    agent.angularSpeed = 90.0f;
    // Along the gap beside the wall, 26 m straight.
    agent.Warp({8.75f, 0, -13});
    agent.SetRotation(Quat::LookRotation({0, 0, -1}));  // facing away from where it goes
    agent.SetDestination({8.75f, 0, 13});
    agent.Update(Dt);
    // One update adds 10 / 60, about 0.17 m/s, and turns the agent 90 / 60 = 1.5 degrees.
    EXPECT_NEAR(agent.Velocity().Magnitude(), 10.0f * Dt, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::LookRotation({0, 0, -1}), agent.Rotation()), 90.0f * Dt, 0.01f);
    for (int i = 0; i < 60; ++i) {
        agent.Update(Dt);
    }
    // Top speed takes 5 / 10 = 0.5 s, or 30 updates, so after 61 it has been reached and held. The
    // turn stands at 61 * 1.5 = 91.5 degrees.
    EXPECT_NEAR(agent.Velocity().Magnitude(), 5.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::LookRotation({0, 0, -1}), agent.Rotation()), 90.0f * 61 * Dt,
                0.1f);
    // This makes 131 updates, enough for 196.5 degrees. The half turn needs 120, so the agent must
    // have stopped turning at 180.
    for (int i = 0; i < 70; ++i) {
        agent.Update(Dt);
    }
    EXPECT_NEAR(agent.Rotation().Forward().z, 1.0f, 1e-3f);  // turned round after two seconds
    // Braking: close to the end it is slower than its top speed and stops without overshooting.
    float maxZ = -100.0f;
    // Ten seconds, well over the six or so that 26 m need, so the final checks see the agent at
    // rest.
    for (int i = 0; i < 600; ++i) {
        agent.Update(Dt);
        maxZ = std::max(maxZ, agent.Position().z);
        // The distance reads 0 once the path has ended, so the first condition keeps the check to
        // the last half metre of the walk.
        if (agent.RemainingDistance() > 0.0f && agent.RemainingDistance() < 0.5f) {
            EXPECT_LT(agent.Velocity().Magnitude(), 5.0f);
        }
    }
    EXPECT_LE(maxZ, 13.0f + 1e-3f);
    EXPECT_NEAR(agent.Position().z, 13.0f, 0.02f);
    EXPECT_EQ(agent.Velocity(), Vec3::Zero());
}

TEST_F(NavAgentTest, StoppingDistanceEndsThePathShortOfTheDestination) {
    NavAgent agent(mesh);
    agent.stoppingDistance = 1.5f;
    agent.Warp({5, 0, -12});
    agent.SetDestination({5, 0, -4});
    Walk(agent, 10.0f);
    EXPECT_FALSE(agent.HasPath());
    // 1.5 m before the destination at z = -4 is z = -5.5.
    EXPECT_NEAR(agent.Position().z, -5.5f, 0.1f);
}

TEST_F(NavAgentTest, StopHoldsThePathAndResetPathDropsIt) {
    NavAgent agent(mesh);
    agent.Warp({5, 0, -12});
    agent.SetDestination({5, 0, -4});
    for (int i = 0; i < 30; ++i) {
        agent.Update(Dt);
    }
    agent.SetStopped(true);
    // The path is still there, so this runs all 3 seconds; the agent has long braked to a halt by
    // then.
    Walk(agent, 3.0f);
    Vec3 held = agent.Position();
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), Vec3::Zero());
    agent.SetStopped(false);
    // No new destination is set: the agent has to go on along the path it kept.
    for (int i = 0; i < 10; ++i) {
        agent.Update(Dt);
    }
    EXPECT_GT(agent.Position().z, held.z);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    Walk(agent, 3.0f);
    EXPECT_EQ(agent.Velocity(), Vec3::Zero());
    // It halted on the way, short of the destination at z = -4, instead of finishing the walk.
    EXPECT_LT(agent.Position().z, -4.5f);
}

TEST_F(NavAgentTest, DestinationOffTheMeshGoesToItsNearestPoint) {
    NavAgent agent(mesh);
    agent.Warp({0, 0, -8});
    agent.SetDestination({50, 3, -8});
    Walk(agent, 10.0f);
    // The floor's edge is a drop: the mesh keeps the agent's radius and a cell more off it.
    EXPECT_NEAR(agent.Position().x, 9.4f, 0.15f);
    EXPECT_NEAR(agent.Position().z, -8.0f, 0.1f);
}

TEST_F(NavAgentTest, AgentMovedByABodyFollowsItsDesiredVelocity) {
    NavAgent agent(mesh);
    // The agent still plans and steers but leaves the moving to the body below.
    agent.updatePosition = false;
    agent.Warp({0, 0, -8});
    agent.SetDestination({0, 0, 8});
    Vec3 body = agent.Position();
    bool crossed = false;
    // The pending check lets the loop start, since there is no path before the first Update. The
    // limit is 15 seconds.
    for (int i = 0; i < 60 * 15 && (agent.HasPath() || agent.PathPending()); ++i) {
        agent.Update(Dt);
        Vec3 next = body + agent.DesiredVelocity() * Dt;  // a rigid body driven at that velocity
        crossed = crossed || Crosses(body, next, 7.5f);
        body = next;
        // Reports where the body really went, so the next update steers from there.
        agent.SetNextPosition(body);
    }
    EXPECT_FALSE(crossed);
    EXPECT_LT(Vec3::Distance(body, {0, 0, 8}), 0.2f);
}

TEST_F(NavAgentTest, WaitsForAMeshAndReplansWhenItIsRebuilt) {
    NavMesh later;
    NavAgent agent(later);
    // Warp fails without a mesh, yet the agent keeps the position, as the check below shows.
    EXPECT_FALSE(agent.Warp({0, 0, -8}));
    agent.SetDestination({0, 0, 8});
    agent.Update(Dt);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.Position(), Vec3(0, 0, -8));

    // Builds the same object the agent was given, so no new destination is needed for it to start.
    ASSERT_TRUE(later.Build(WalledRoom(), settings));
    for (int i = 0; i < 60; ++i) {
        agent.Update(Dt);
    }
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    // Halfway round the wall the room changes: the wall is gone, the agent walks on to the end.
    NavMeshGeometry open;
    // The box is 0.2 thick and centred at -0.1, which puts its top at y = 0, where the agent
    // walks.
    open.AddBox({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    ASSERT_TRUE(later.Build(open, settings));
    Walk(agent, 20.0f);
    EXPECT_LT(Vec3::Distance(agent.Position(), {0, 0, 8}), 0.05f);
}

TEST_F(NavAgentTest, AgentFarFromARebuiltMeshWaitsInsteadOfJumping) {
    NavAgent agent(mesh);
    ASSERT_TRUE(agent.Warp({0, 0, -8}));
    agent.SetDestination({0, 0, 8});
    agent.Update(Dt);
    NavMeshGeometry elsewhere;
    // This floor spans x from 30 to 50, some 30 m from the agent near x = 0.
    elsewhere.AddBox({40, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    ASSERT_TRUE(mesh.Build(elsewhere, settings));
    for (int i = 0; i < 30; ++i) {
        agent.Update(Dt);
    }
    EXPECT_FALSE(agent.IsOnNavMesh());
    // The tolerance allows for the one update walked before the rebuild.
    EXPECT_NEAR(agent.Position().x, 0.0f, 0.5f);
    EXPECT_EQ(agent.Velocity(), Vec3::Zero());
    // Warped onto the new mesh, it walks to where it was sent, as near as the mesh allows.
    ASSERT_TRUE(agent.Warp({35, 0, -8}));
    agent.SetDestination({0, 0, 8});
    Walk(agent, 20.0f);
    // The nearest floor edge to x = 0 is at 30, and the mesh begins about half a metre inside it.
    EXPECT_NEAR(agent.Position().x, 30.5f, 0.2f);
}

}  // namespace
}  // namespace NavigationTest
