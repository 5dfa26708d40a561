/*
 * Checks how a navigation mesh built from plain boxes answers questions about points, nearest
 * points and paths. The fixture builds the walled room of TestRoom.h with default settings before
 * a test body runs; tests that need other geometry build it into the same mesh object, so they
 * also show that a new build replaces the old one. The floor's top is at y = 0, and the expected
 * positions follow from the sizes of the boxes.
 */
#include "TestRoom.h"

#include <gtest/gtest.h>

#include <chrono>

namespace NavigationTest {
namespace {

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test queries a mesh
        // that was not built, and the builder's own message lands in the report.
        ASSERT_TRUE(mesh.Build(WalledRoom(), settings, &error)) << error;
    }
    NavMeshBuildSettings settings;
    NavMesh mesh;
};

// The floor ends at x = 10 and the wall's face is at z = 0.5. So z = 0.8 is 0.3 m from the wall
// and x = 9.8 is 0.2 m from the edge, while x = 9 keeps 1.5 m to the wall's end at 7.5 and 1 m to
// the edge.
TEST_F(NavMeshTest, BuildsTheFloorAroundTheObstacle) {
    EXPECT_TRUE(mesh.IsBuilt());
    EXPECT_GT(mesh.PolygonCount(), 0);
    EXPECT_TRUE(mesh.IsOnMesh({0, 0, 5}));
    EXPECT_TRUE(mesh.IsOnMesh({9.0f, 0, 0}));   // the gap beside the wall
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));     // under the wall
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0.8f}));  // too close to the wall for the agent's radius
    EXPECT_FALSE(mesh.IsOnMesh({0, 2.0f, 0}));  // the wall's top is not walked on
    EXPECT_FALSE(mesh.IsOnMesh({9.8f, 0, 5}));  // too close to the floor's edge
}

// The nearest point of points off the mesh lies on the mesh, as near as the mesh allows.
TEST_F(NavMeshTest, NearestPointOfAnyPointLiesOnTheMesh) {
    // Near edges the expected point is the edge less about half a metre: 10 - 0.5 = 9.5, 15 - 0.5
    // = 14.5, and 0.5 + 0.5 = 1.0 in front of the wall. These cases get wider tolerances than
    // those straight above or below open floor.
    struct Case {
        const char* name;
        Vec3 point;
        Vec3 expected;
        float tolerance;
    } cases[] = {
        {"above the floor", {3, 5, 3}, {3, 0, 3}, 0.05f},
        {"below the floor", {-4, -3, 7}, {-4, 0, 7}, 0.05f},
        {"inside the wall", {2, 0.5f, 0.2f}, {2, 0, 1.0f}, 0.2f},
        {"far outside", {100, 0, 100}, {9.5f, 0, 14.5f}, 0.25f},
        {"very far below", {0, -500, -3}, {0, 0, -3}, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Vec3> nearest = mesh.FindNearestPoint(c.point);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_TRUE(mesh.IsOnMesh(*nearest, 0.01f));
        EXPECT_NEAR(nearest->x, c.expected.x, c.tolerance);
        EXPECT_NEAR(nearest->y, c.expected.y, 0.1f);
        EXPECT_NEAR(nearest->z, c.expected.z, c.tolerance);
    }
}

// The point hangs 1 m above the floor, so a search of 1.5 m reaches the mesh and one of 0.5 m does
// not.
TEST_F(NavMeshTest, SamplePositionHonoursItsDistance) {
    EXPECT_TRUE(mesh.SamplePosition({3, 1, 3}, 1.5f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({3, 1, 3}, 0.5f).has_value());
}

TEST_F(NavMeshTest, PathGoesAroundTheObstacle) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -8.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().z, 8.0f, 0.05f);
    EXPECT_GT(path.Length(), 16.0f + 1.0f);
    // Each leg is tested, because two corners can both be on the mesh while the line between them
    // cuts through the wall.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(Crosses(path.corners[i - 1], path.corners[i], 7.5f));
    }
}

TEST_F(NavMeshTest, PathToAnUnreachablePointEndsAsNearAsItCan) {
    NavMeshGeometry g = WalledRoom(25.0f);  // the wall now spans the floor: two halves
    ASSERT_TRUE(mesh.Build(g, settings));
    NavMeshPath path;
    // A path that falls short still counts as found: the call succeeds and only the status tells
    // it from a complete one. Its last corner has to stay on the starting side, z < 0.
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, 0.0f);
}

TEST_F(NavMeshTest, RebuildingReplacesTheMeshAndItsVersion) {
    std::uint32_t before = mesh.Version();
    NavMeshGeometry open;
    open.AddBox({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    ASSERT_TRUE(mesh.Build(open, settings));
    EXPECT_NE(mesh.Version(), before);
    EXPECT_TRUE(mesh.IsOnMesh({0, 0, 0}));
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    // With the wall gone the straight line is free, so start and end are the only corners.
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, GeometryWithoutFloorBuildsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        NavMeshGeometry geometry;
        const char* error;
    };
    NavMeshGeometry empty;
    NavMeshGeometry onlyObstacles;
    onlyObstacles.AddBox({0, 0, 0}, Quat::Identity(), {10, 1, 10}, false);
    NavMeshGeometry steep;
    steep.AddBox({0, 0, 0}, Quat::AngleAxis(70, Vec3::Right()), {10, 0.2f, 10}, true);
    Case cases[] = {
        {"empty", empty, "no geometry"},
        {"only obstacles", onlyObstacles, "no walkable surface"},
        {"too steep", steep, "no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The fixture's mesh is still there when the first case runs, so the checks below also
        // prove that a failed build discards the previous mesh.
        EXPECT_FALSE(mesh.Build(c.geometry, settings, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(mesh.IsBuilt());
        EXPECT_FALSE(mesh.FindNearestPoint({0, 0, 0}).has_value());
        NavMeshPath path;
        EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    }
}

TEST_F(NavMeshTest, LowStepsAreClimbedAndHighOnesBlock) {
    NavMeshGeometry g;
    g.AddBox({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    g.AddBox({0, 0.15f, 5}, Quat::Identity(), {4, 0.3f, 4}, true);  // a low platform
    g.AddBox({0, 1.0f, -5}, Quat::Identity(), {4, 2.0f, 4}, true);  // a high one
    ASSERT_TRUE(mesh.Build(g, settings));
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, 10}, {0, 0.3f, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 0.3f, 0.15f);
    // The high platform's top at y = 2 is walkable too, so the target itself is good; what is
    // missing is a way up from the floor.
    ASSERT_TRUE(mesh.CalculatePath({0, 0, 10}, {0, 2.0f, -5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

}  // namespace
}  // namespace NavigationTest
