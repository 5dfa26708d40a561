#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;

// The rectangle of a user-interface object, laid out inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right); the
// rectangle's size is the anchors' span of the parent plus `sizeDelta`; its pivot (a fraction of
// its own rectangle) sits at the anchors' reference point plus `anchoredPosition`. Units are the
// canvas's: screen pixels divided by the canvas's scale factor.
//
// The layout drives the object's Transform: its local position is the pivot relative to the
// parent's pivot. Moving the Transform directly (a tween, a script) is taken back into
// `anchoredPosition` at the next layout, so either may be used; when both changed, the anchored
// position wins. Scale and rotation stay the Transform's and apply about the pivot.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    static void DeclareFields(FieldTable<RectTransform>& f);

    enum class Axis { Horizontal, Vertical };

    // The rectangle in its own space: the pivot is the origin.
    Rect GetRect();
    Vec2 Size() { return GetRect().Size(); }
    // Keeps the anchors and sets the size along one axis (a change of sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Moves the pivot to `localPoint` of the parent's space (its pivot is the origin), keeping
    // the anchors.
    void SetLocalPoint(Vec2 localPoint);

    // Own space to screen pixels.
    Affine2 LocalToScreen();
    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> ScreenCorners();
    // The pivot in screen pixels.
    Vec2 ScreenPosition();
    // The smallest screen rectangle that holds the corners.
    Rect ScreenBounds();

    // The root canvas above (or on) this object, or null.
    Canvas* RootCanvas() const;

    // ---- used by the layout
    struct Frame {
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
    };
    // Lays this rectangle out inside `parent` and writes the Transform's local position.
    void ApplyLayout(const Frame& parent);
    // Laid out by a canvas: a rectangle of `size` centred on its own pivot.
    void Drive(Vec2 size);
    Frame OwnFrame() const { return {_rectSize, pivot}; }
    // The rectangle as the last layout left it (GetRect() lays out first).
    Rect LaidOutRect() const {
        return {-pivot.x * _rectSize.x, -pivot.y * _rectSize.y, _rectSize.x, _rectSize.y};
    }

private:
    Vec2 _rectSize{100, 100};
    bool _synced = false;
    Vec2 _syncedAnchored;
    Vec2 _syncedLocal;
    Vec2 _syncedReference;
};

// Conversions between screen points and rectangles.
class RectTransformUtility {
public:
    // The point of `rect`'s own space under `screenPoint`. A camera canvas fills its camera's
    // view, so its points map onto the screen exactly as an overlay's do: `camera` (the root
    // canvas's camera, as callers pass it) gives the same answer as none. False when the
    // rectangle is squashed flat (zero scale or turned edge-on); `localPoint` is then left
    // alone. A point outside the rectangle still converts.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace Engine::UI
