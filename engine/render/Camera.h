#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Ray.h"

namespace Engine {

// A perspective view of the scene from its object's transform, looking along the transform's
// forward (+Z) with its up (+Y). It covers the whole screen (Screen::Width() x Height()).
//
// Screen points are in pixels with the origin at the bottom-left corner; their z is the distance
// in world units in front of the camera (negative behind it). Viewport points are the same with
// x and y in 0..1.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The main camera is the enabled one with the highest depth (the first enabled among equals).
    float depth = 0.0f;

    static void DeclareFields(FieldTable<Camera>& f);

    // The main camera of the running engine, or null when no camera is enabled.
    static Camera* Main();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to view space (the eye looks down -Z, as OpenGL expects).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The point at screen position (x, y) that lies `screen.z` world units in front.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
    Ray ViewportPointToRay(Vec2 viewport) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabling order, for choosing among equals.
    uint64_t EnableStamp() const { return _stamp; }

private:
    uint64_t _stamp = 0;
};

}  // namespace Engine
