/*
 * Pins down how a UI box is mapped to screen pixels and how it is resized. A test builds a canvas
 * with one box on it and steps a single frame before comparing. On an overlay canvas the world
 * position already is the answer, while a camera canvas has to go through its camera's projection.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "src/toolbox/RectTransformExtensions.h"
#include "tests/ui/UiFixture.h"

namespace {

using Rollshot::Toolbox::RectTransformExtensions;

class RectTransformExtensionTest : public Testing::UiTest {};

TEST_F(RectTransformExtensionTest, OverlayElementsAreAlreadyInScreenPixels) {
    Engine::UI::Canvas& canvas = MakeCanvas("Overlay");
    Engine::UI::RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {0, 0}, {0, 0}, {200, 300}, {50, 50});
    runtime.Frame();
    Engine::Vec3 world = box.GetTransform().Position();
    Engine::Vec2 screen = RectTransformExtensions::GetScreenPosition(box);
    Testing::ExpectNear(screen, {world.x, world.y});
    Testing::ExpectNear(screen, {200, 300});
}

TEST_F(RectTransformExtensionTest, CameraCanvasesProjectThroughTheirCamera) {
    Engine::SceneObject& eye = runtime.CreateObject("Eye");
    auto& camera = eye.AddComponent<Engine::Camera>();
    Engine::UI::Canvas& canvas = MakeCanvas("World");
    canvas.renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    Engine::UI::RectTransform& box =
        Box(canvas.GetSceneObject(), "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, -80}, {50, 50});
    runtime.Frame();
    Engine::Vec3 expected = camera.WorldToScreenPoint(box.GetTransform().Position());
    Testing::ExpectNear(RectTransformExtensions::GetScreenPosition(box), {expected.x, expected.y},
                        0.5f);
    // Worked out without the camera, so a wrong projection cannot agree with itself: centred
    // anchors put the box at (540, 960) plus its offset, which is (660, 880).
    Testing::ExpectNear(RectTransformExtensions::GetScreenPosition(box), {540 + 120, 960 - 80},
                        1.0f);
}

TEST_F(RectTransformExtensionTest, SetSizeKeepsTheAnchors) {
    Engine::UI::Canvas& canvas = MakeCanvas("Overlay");
    Engine::UI::RectTransform& bar =
        Box(canvas.GetSceneObject(), "Bar", {0.25f, 0}, {0.75f, 0}, {0, 100}, {0, 40});
    // The anchors are apart in x, so part of the width comes from the parent. The 600 must be the
    // final width, not an amount added to the anchored span.
    RectTransformExtensions::SetSize(bar, Engine::UI::Rect{7, 9, 600, 80});
    runtime.Frame();
    EXPECT_EQ(bar.anchorMin, Engine::Vec2(0.25f, 0));
    EXPECT_EQ(bar.anchorMax, Engine::Vec2(0.75f, 0));
    Testing::ExpectNear(bar.Size(), {600, 80});
}

}  // namespace
