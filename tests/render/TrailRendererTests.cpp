/*
 * Moves an object frame by frame and checks which trail points exist, how old they are and how
 * width and colour run along them. A point is added during a frame, when the object is far enough
 * from the last one, and lasts 0.5 s, which is 8 frames here. Most expected values follow from
 * counting the frames since a point was added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/TrailRenderer.h"

using namespace Engine;

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    // The body runs after all the member initialisers, so the runtime is ready and the null
    // pointers below do not overwrite what is set here.
    TrailRendererTest() {
        object = &runtime.CreateObject("Projectile");
        trail = &object->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
    }
    void MoveTo(Vec3 p) { object->GetTransform().SetPosition(p); }

    // Frames of 1/16 s.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.0625)};
    SceneObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAreAddedAsTheObjectMovesAndExpireAfterTheirTime) {
    // The first frame places a point at the origin without any movement.
    runtime.Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    MoveTo({0.25f, 0, 0});  // nearer than minVertexDistance
    runtime.Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    // Steps of at least 0.75, above the minimum of 0.5, so each frame adds a point: 1 + 4 = 5.
    for (int i = 1; i <= 4; ++i) {
        MoveTo({static_cast<float>(i), 0, 0});
        runtime.Frame();
    }
    ASSERT_EQ(trail->PositionCount(), 5);
    EXPECT_EQ(trail->GetPosition(0), Vec3(0, 0, 0));
    EXPECT_EQ(trail->GetPosition(4), Vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(trail->NormalizedAge(trail->Points()[4]), 0.0f);
    EXPECT_FLOAT_EQ(trail->NormalizedAge(trail->Points()[0]), 0.625f);  // 5 frames of 8

    // Standing still: the old points run out, the newest stays as the anchor of the ribbon.
    runtime.RunFrames(3);
    EXPECT_EQ(trail->PositionCount(), 4);
    // The last point is now 11 frames old, past its 8, and yet stays.
    runtime.RunFrames(8);
    ASSERT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), Vec3(4, 0, 0));
}

TEST_F(TrailRendererTest, ClearDropsEveryPointSoNoStreakJoinsTheOldPlace) {
    for (int i = 0; i < 4; ++i) {
        MoveTo({static_cast<float>(i), 0, 0});
        runtime.Frame();
    }
    ASSERT_EQ(trail->PositionCount(), 4);
    // A pooled projectile switched off, moved far away and switched on again.
    object->SetActive(false);
    EXPECT_EQ(trail->PositionCount(), 4) << "switching off keeps the points";
    // Without this the point at x = 3 would still be there, and the ribbon would stretch from it
    // to x = 100.
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    MoveTo({100, 0, 0});
    object->SetActive(true);
    runtime.Frame();
    ASSERT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), Vec3(100, 0, 0));
}

TEST_F(TrailRendererTest, AddedPositionsAndEmittingOff) {
    trail->emitting = false;
    MoveTo({1, 0, 0});
    runtime.Frame();
    EXPECT_EQ(trail->PositionCount(), 0);
    // Points added by hand need neither `emitting` nor the minimum distance.
    trail->AddPosition({1, 0, 0});
    trail->AddPosition({1, 0, 0.01f});  // however near
    EXPECT_EQ(trail->PositionCount(), 2);
    // 8 frames are the full 0.5 s. With `emitting` off no newest point is kept, so the trail
    // empties.
    runtime.RunFrames(8);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromTheHeadToTheTail) {
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {0, 0, 1, 0};
    EXPECT_FLOAT_EQ(trail->WidthAt(0), 1.0f);
    // A quarter of the way from 1 to 0 is 0.75.
    EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 0.75f);
    EXPECT_EQ(trail->ColorAt(1), Color(0, 0, 1, 0));
}

}  // namespace
