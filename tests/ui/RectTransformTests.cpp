#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Testing::ExpectNear;
using Testing::ExpectRect;

namespace {

class RectTransformTest : public Testing::UiTest {};

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, position, size, pivot;
    Rect expected;  // screen pixels on a 1080 x 1920 canvas at scale 1
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesPlaceTheRectangleOnScreen) {
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {.5f, .5f}, {490, 910, 100, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, {10, 20, 100, 50}},
        {"upper-right corner, inset",
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {1, 1},
         {870, 1810, 200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0, 0},
         {-20, -40},
         {.5f, .5f},
         {10, 20, 1060, 1880}},
        {"bottom bar", {0, 0}, {1, 0}, {0, 30}, {-100, 80}, {.5f, 0}, {50, 30, 980, 80}},
        {"pivot at its upper-left",
         {.5f, .5f},
         {.5f, .5f},
         {5, 5},
         {100, 100},
         {0, 1},
         {545, 865, 100, 100}},
        {"anchors spanning a quarter",
         {.25f, .5f},
         {.75f, .5f},
         {0, 0},
         {0, 10},
         {.5f, .5f},
         {270, 955, 540, 10}},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& rect = Box(canvas.GetSceneObject(), c.what, c.anchorMin, c.anchorMax,
                                  c.position, c.size, c.pivot);
        ExpectRect(rect.ScreenBounds(), c.expected);
        // Screen-space canvases lay out in pixels: the world position is the screen position.
        Vec3 world = rect.GetTransform().Position();
        ExpectNear({world.x, world.y}, rect.ScreenPosition());
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParent) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& parent =
        Box(canvas.GetSceneObject(), "Parent", {0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
    RectTransform& filled =
        Box(parent.GetSceneObject(), "Filled", {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    RectTransform& corner =
        Box(parent.GetSceneObject(), "Corner", {1, 1}, {1, 1}, {0, 0}, {50, 50}, {1, 1});

    ExpectRect(filled.ScreenBounds(), {120, 120, 360, 260});
    ExpectRect(corner.ScreenBounds(), {450, 350, 50, 50});
    ExpectRect(filled.GetRect(), {-180, -130, 360, 260});

    // Growing the parent moves and stretches what is anchored to it.
    parent.sizeDelta = {600, 500};
    ExpectRect(filled.ScreenBounds(), {120, 120, 560, 460});
    ExpectRect(corner.ScreenBounds(), {650, 550, 50, 50});

    // SetSizeWithCurrentAnchors gives the size whatever the anchors span.
    filled.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(filled.Size().x, 100);
    EXPECT_FLOAT_EQ(filled.sizeDelta.x, -500);
}

TEST_F(RectTransformTest, CanvasScalesByReferenceResolution) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
    RectTransform& full = Box(canvas.GetSceneObject(), "Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});

    canvas.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 1920};
    SetScreen(540, 960);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    ExpectNear(canvas.Size(), {1080, 1920});
    ExpectRect(box.ScreenBounds(), {50, 50, 100, 100});
    ExpectRect(full.ScreenBounds(), {0, 0, 540, 960});

    // A wider screen: match the width, the height, or halfway on a log scale.
    SetScreen(2160, 1920);
    canvas.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(2.0f), 1e-5f);
    ExpectRect(full.ScreenBounds(), {0, 0, 2160, 1920});

    canvas.uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    ExpectNear(canvas.Size(), {1080, 960});
    ExpectRect(box.ScreenBounds(), {200, 200, 400, 400});
}

TEST_F(RectTransformTest, ACameraCanvasFillsItsCamerasViewAtThePlaneDistance) {
    SceneObject& eye = runtime.CreateObject("Camera");
    eye.GetTransform().SetPositionAndRotation({0, 5, -10}, Quat::Euler(10, 20, 0));
    auto& camera = eye.AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 2;
    canvas.scaleFactor = 2;
    RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {0, 0}, {0, 0}, {100, 200}, {50, 50}, {0, 0});

    // Laid out in screen pixels as an overlay would be...
    ExpectRect(box.ScreenBounds(), {200, 400, 100, 100});
    // ...and placed in the world where the camera shows it at those pixels.
    Vec3 onScreen = camera.WorldToScreenPoint(box.GetTransform().Position());
    EXPECT_NEAR(onScreen.x, 200, 0.05f);
    EXPECT_NEAR(onScreen.y, 400, 0.05f);
    EXPECT_NEAR(onScreen.z, 2, 1e-3f);
    EXPECT_EQ(canvas.EventCamera(), &camera);

    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    EXPECT_EQ(canvas.EventCamera(), nullptr);
    runtime.Frame();
    Vec3 world = box.GetTransform().Position();
    ExpectNear({world.x, world.y}, {200, 400});
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {0, 0}, {0, 0}, {100, 100}, {50, 50}, {0, 0});
    ExpectRect(box.ScreenBounds(), {100, 100, 50, 50});

    // A tween or script moves the Transform (local space: the parent's pivot is the origin).
    box.GetTransform().SetLocalPosition({-340, -760, 0});
    ExpectRect(box.ScreenBounds(), {200, 200, 50, 50});
    ExpectNear(box.anchoredPosition, {200, 200});

    // Setting the anchored position afterwards wins again; each frame ends laid out, so the
    // Transform is current for code that reads only it.
    box.anchoredPosition = {10, 10};
    runtime.Frame();
    Vec3 world = box.GetTransform().Position();
    ExpectNear({world.x, world.y}, {10, 10});
    ExpectRect(box.ScreenBounds(), {10, 10, 50, 50});

    box.SetLocalPoint({0, 0});  // the parent's pivot: the screen centre
    ExpectNear(box.ScreenPosition(), {540, 960});
}

TEST_F(RectTransformTest, ScreenPointsConvertIntoScaledAndTurnedRectangles) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40});
    box.GetTransform().SetLocalScale({2, 2, 1});
    box.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));  // local +x points up the screen

    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {540, 980}, nullptr, local));
    ExpectNear(local, {10, 0});
    // Outside the rectangle still converts.
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {340, 960}, nullptr, local));
    ExpectNear(local, {0, 100});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {540, 1050}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {640, 960}));

    // Squashed flat: no point of the screen maps into it.
    box.GetTransform().SetLocalScale({0, 2, 1});
    local = {7, 7};
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {540, 980}, nullptr, local));
    ExpectNear(local, {7, 7});
}

}  // namespace
