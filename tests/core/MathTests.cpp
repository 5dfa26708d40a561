/*
 * Pins down the conventions of the math types, with angles in degrees and positive yaw turning
 * forward to the right, and how wrapping and curves behave at their limits.
 */
#include <gtest/gtest.h>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

using namespace Engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 135, 300}, {350, 10, 5}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        // Different angles can describe one rotation, 350 and -10 degrees for example, so the
        // rotations are compared, not the numbers.
        EXPECT_NEAR(Quat::Angle(q, back), 0.0f, 0.05f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathTest, YawTurnsForwardClockwiseSeenFromAbove) {
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::LookRotation(Vec3::Right()) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Forward(), {0, 0, -1});
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-3f);
}

TEST(MathTest, RotateTowardsStopsAtTheTarget) {
    Quat from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
    Quat step = Quat::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::Angle(from, step), 30.0f, 0.05f);
    // 200 degrees is more than the 90 available, so the result must be the target and not beyond
    // it.
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, 200), to), 0.0f, 0.05f);
}

TEST(MathTest, ModuloAndDeltaAngle) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    // The length itself wraps to 0, so results lie from 0 up to but not including 360.
    EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // The sign gives the shorter way round: -20 across zero, not +340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
}

TEST(CurveTest, LinearKeysInterpolateAndClampOutside) {
    Curve c({{0, 0}, {1, 10}, {2, 10}});
    // The segments have slopes 10 and 0, so the middle key needs different tangents on its two
    // sides.
    c.MakeLinearTangents();
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_NEAR(c.Evaluate(0.5f), 5, 1e-4);
    EXPECT_NEAR(c.Evaluate(1.5f), 10, 1e-4);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 10);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
}

}  // namespace
