/*
 * Checks when DebugDraw keeps shapes and how it turns them into line segments. Shapes come in
 * through direct calls or from Collect subscribers, which BeginFrame asks while the view is on,
 * and BuildLines then writes them out as pairs of points. The tests share one DebugDraw through
 * Instance, and each makes its Runtime before asking for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DebugDraw.h"

using namespace Engine;

namespace {

TEST(DebugDrawTest, ShapesAreKeptOnlyWhileTheViewIsOnAndForTheirTime) {
    // Frames of a quarter second: the sphere with one second to live is still there after three
    // frames and gone after the fourth.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.25)};
    DebugDraw& draw = DebugDraw::Instance();
    draw.Line({}, {1, 0, 0}, Color::White());
    EXPECT_EQ(draw.ShapeCount(), 0) << "off: nothing is kept";

    draw.SetEnabled(true);
    draw.Line({}, {1, 0, 0}, Color::White());
    draw.Sphere({}, 1, Color::White(), 1.0f);
    EXPECT_EQ(draw.ShapeCount(), 2);
    runtime.Frame();  // the render step ends the one-frame line
    EXPECT_EQ(draw.ShapeCount(), 1);
    runtime.RunFrames(2);
    EXPECT_EQ(draw.ShapeCount(), 1);
    runtime.Frame();  // a second of real time has gone
    EXPECT_EQ(draw.ShapeCount(), 0);

    draw.Sphere({}, 1, Color::White(), 10.0f);
    // Switching off drops what is kept at once, although this sphere had ten seconds left.
    draw.Toggle();
    EXPECT_FALSE(draw.Enabled());
    EXPECT_EQ(draw.ShapeCount(), 0);
}

TEST(DebugDrawTest, CollectIsRaisedBeforeDrawingWhileOn) {
    Runtime runtime;
    DebugDraw& draw = DebugDraw::Instance();
    int collected = 0;
    auto sub = draw.Collect.Subscribe([&](DebugDraw& d) {
        ++collected;
        d.Box({0, 1, 0}, {1, 1, 1}, Quat::Identity(), Color::White());
    });
    draw.BeginFrame();
    EXPECT_EQ(collected, 0);
    draw.SetEnabled(true);
    draw.BeginFrame();
    EXPECT_EQ(collected, 1);
    std::vector<DebugLine> lines;
    draw.BuildLines(lines);
    ASSERT_EQ(lines.size(), 12u) << "a box is its twelve edges";
    for (const DebugLine& l : lines) {
        // The box is given by half its size: with 1 on each axis the edges are 2 long and the
        // corners lie at y = 0 and y = 2.
        EXPECT_NEAR((l.a - l.b).Magnitude(), 2.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(l.a.y - 1.0f), 1.0f, 1e-5f);
    }
}

TEST(DebugDrawTest, RoundShapesBecomeClosedOutlines) {
    Runtime runtime;
    DebugDraw& draw = DebugDraw::Instance();
    draw.SetEnabled(true);
    draw.Sphere({1, 2, 3}, 2.0f, Color::White());
    draw.Capsule({0, 0, 0}, {0, 3, 0}, 0.5f, Color::White());
    std::vector<DebugLine> lines;
    draw.BuildLines(lines);
    ASSERT_FALSE(lines.empty());
    // The capsule reaches no farther than z = 0.5, at least 2.5 from the sphere's centre at z = 3,
    // so a distance of 2 can only belong to the sphere.
    size_t sphereLines = 0;
    for (const DebugLine& l : lines) {
        float da = (l.a - Vec3(1, 2, 3)).Magnitude();
        if (std::fabs(da - 2.0f) < 1e-4f) {
            ++sphereLines;
            EXPECT_NEAR((l.b - Vec3(1, 2, 3)).Magnitude(), 2.0f, 1e-4f);
        } else {
            // Capsule points are within the radius of its segment.
            float y = std::clamp(l.a.y, 0.0f, 3.0f);
            EXPECT_NEAR((l.a - Vec3(0, y, 0)).Magnitude(), 0.5f, 1e-4f);
        }
    }
    // Three circles of 24 segments.
    EXPECT_EQ(sphereLines, 3u * 24u);
}

}  // namespace
