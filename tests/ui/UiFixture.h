/*
 * Gives each test its own engine runtime with a 1080 x 1920 screen, plus shortcuts for building UI
 * objects, sending pointer events and comparing geometry. A test makes a canvas first and hangs
 * Box or Panel objects under that canvas's scene object. It can then drive input through Down,
 * Move and Up, or check results with ExpectNear and ExpectRect.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace Testing {

// A headless engine with a phone-sized screen and helpers to build canvases.
class UiTest : public ::testing::Test {
protected:
    UiTest() { SetScreen(1080, 1920); }

    void SetScreen(int width, int height) { Engine::Screen::SetSize(width, height); }

    Engine::UI::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Engine::UI::RectTransform& rect = Engine::UI::CreateUiObject(name);
        auto& canvas = rect.GetSceneObject().AddComponent<Engine::UI::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A rectangle under `parent`.
    static Engine::UI::RectTransform& Box(Engine::SceneObject& parent, const std::string& name,
                                          Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                                          Engine::Vec2 position, Engine::Vec2 size,
                                          Engine::Vec2 pivot = {0.5f, 0.5f}) {
        Engine::UI::RectTransform& rect = Engine::UI::CreateUiObject(name, &parent);
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        rect.pivot = pivot;
        return rect;
    }

    // An image whose lower-left corner is at `lowerLeft` of a full-screen parent.
    static Engine::UI::Image& Panel(Engine::SceneObject& parent, const std::string& name,
                                    Engine::Vec2 lowerLeft, Engine::Vec2 size) {
        // With anchors and pivot all at {0, 0}, the anchored position is the lower-left corner
        // itself: {10, 20} with size {100, 50} covers x 10 to 110 and y 20 to 70. Box's default
        // centred pivot would put the middle of the image there instead.
        Engine::UI::RectTransform& rect =
            Box(parent, name, {0, 0}, {0, 0}, lowerLeft, size, {0, 0});
        return rect.GetSceneObject().AddComponent<Engine::UI::Image>();
    }

    Engine::UI::EventSystem& Events() { return Engine::UI::EventSystem::Instance(); }
    // Each helper sends a single phase, so a test spells out the whole gesture, and the event
    // system's result is returned unchanged.
    bool Down(int id, Engine::Vec2 p) {
        return Events().Pointer(id, p, Engine::PointerPhase::Down);
    }
    bool Move(int id, Engine::Vec2 p) {
        return Events().Pointer(id, p, Engine::PointerPhase::Move);
    }
    bool Up(int id, Engine::Vec2 p, bool canceled = false) {
        return Events().Pointer(id, p, Engine::PointerPhase::Up, canceled);
    }

    // Constructed before the constructor body runs, so it exists when SetScreen is called, and
    // destroyed after the members of derived fixtures.
    Engine::Runtime runtime;
};

inline void ExpectNear(Engine::Vec2 actual, Engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectRect(const Engine::UI::Rect& actual, const Engine::UI::Rect& expected,
                       float tolerance = 1e-3f) {
    // The tolerance applies to corner and size separately, so the far edges may differ by up to
    // twice as much.
    ExpectNear(actual.Min(), expected.Min(), tolerance);
    ExpectNear(actual.Size(), expected.Size(), tolerance);
}

}  // namespace Testing
