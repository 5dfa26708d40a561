#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Affine2.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
// ConstantPixelSize: the canvas unit is `scaleFactor` pixels. ScaleWithScreenSize: the canvas
// scales so that `referenceResolution` fills the screen, matching its width (0), its height (1)
// or a blend in between (on a logarithmic scale, so that doubling and halving weigh the same).
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a user-interface tree drawn over the screen. A canvas on an object with no canvas
// above it is a root canvas: it covers the whole screen, and its tree lays out, takes hits and
// draws in screen pixels. An overlay sits in the world over the screen pixels (the world position
// of anything inside is its screen position); a camera canvas sits on the plane `planeDistance`
// in front of its camera, filling the view (project a world position through the camera to get
// the screen position). A canvas below another one is drawn as part of it; disabling it hides
// its part.
//
// Root canvases draw in order of render mode (camera canvases under overlays), then
// `sortingOrder`, then the order in which they were first enabled.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a ScreenSpaceCamera canvas (the scene's UI camera).
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;

    static void DeclareFields(FieldTable<Canvas>& f);

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The canvas's size in its own units.
    Vec2 Size() const;
    bool IsRootCanvas() const;
    // The root canvas above (or this one).
    Canvas* RootCanvas();
    // The camera that conversions of this canvas's points take: none for an overlay (or when the
    // camera is gone).
    const Camera* EventCamera() const;

    // Enabled, active root canvases in draw order (back to front), of the running engine.
    static void RootCanvases(std::vector<Canvas*>& out);

    // Runs the layout pass (groups, fitters) and lays out every root canvas now, as the end of
    // the frame does, so that sizes and places are current before the frame ends.
    static void ForceUpdateCanvases();

    // Sets the canvas's rectangle and Transform from the screen; returns canvas units to screen
    // pixels.
    Affine2 Drive();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _order = 0;           // first enabling
    mutable Weak<Camera> _camera;  // `worldCamera`, told apart from a destroyed one
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::RenderMode> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::RenderMode>, 2> values{
        {{"ScreenSpaceOverlay", Engine::UI::RenderMode::ScreenSpaceOverlay},
         {"ScreenSpaceCamera", Engine::UI::RenderMode::ScreenSpaceCamera}}};
};
template <>
struct Engine::EnumNames<Engine::UI::ScaleMode> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::ScaleMode>, 2> values{
        {{"ConstantPixelSize", Engine::UI::ScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", Engine::UI::ScaleMode::ScaleWithScreenSize}}};
};
