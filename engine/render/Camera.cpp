/*
 * Turns a transform, a field of view and two clip planes into view and projection matrices, and
 * maps points between world, viewport and screen space. The screen conversions go through the
 * viewport ones, which rest on the combined view-projection matrix or its inverse. Enabling a
 * camera stamps it and adds it to the RenderWorld list, disabling removes it, and Main() searches
 * that list by depth.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace Engine {

void Camera::DeclareFields(FieldTable<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) {
        return nullptr;
    }
    RenderWorld* world = runtime->FindService<RenderWorld>();
    if (!world) {
        return nullptr;
    }
    Camera* best = nullptr;
    for (Camera* c : world->Cameras()) {
        if (c->IsDestroyed()) {
            continue;
        }
        // The strict comparison keeps the earlier list entry on a tie: depths 0, 2, 2 yield the
        // second camera.
        if (!best || c->depth > best->depth) {
            best = c;
        }
    }
    return best;
}

void Camera::OnEnable() {
    auto& world = RenderWorld::Instance();
    // The stamp is set before Add, so the world receives the camera with its new place in the
    // enabling order.
    _stamp = world.NextStamp();
    world.Add(*this);
}

void Camera::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    // A height of 0 counts as 1 to avoid dividing by zero.
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale replaces the object's own, so scaling the object does not distort the view.
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.Position(), t.Rotation(), Vec3::One());
    // The inverse puts a point 5 units ahead at z = 5; the flip makes that -5, the side a -Z eye
    // looks at.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // The planes are kept apart and in front of the eye: near 0.3 with far 0.1 gives a far plane
    // of 0.3003.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f);
    return Matrix4x4::Perspective(fov, Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
    // Behind the eye w is negative: the point comes out mirrored, with a negative depth.
    float w = clip.w;
    if (std::fabs(w) < 1e-7f) {
        w = w < 0 ? -1e-7f : 1e-7f;
    }
    const Transform& t = GetTransform();
    // The returned z is the distance along the forward axis, not the clip depth, so
    // ViewportToWorldPoint can take it back.
    float depthAlong = Vec3::Dot(world - t.Position(), t.Forward());
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depthAlong};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()),
            viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()),
            screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Matrix4x4 inverse = ViewProjectionMatrix().Inverse();
    float nx = viewport.x * 2.0f - 1.0f;
    float ny = viewport.y * 2.0f - 1.0f;
    // In clip space z = -1 is the near plane and z = 1 the far one, so the two points span the
    // pixel's line of sight.
    Vec3 nearPoint = inverse.MultiplyPoint({nx, ny, -1.0f});
    Vec3 farPoint = inverse.MultiplyPoint({nx, ny, 1.0f});
    Vec3 direction = (farPoint - nearPoint).Normalized();
    if (direction.IsApproximatelyZero()) {
        direction = GetTransform().Forward();
    }
    return {nearPoint, direction};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(PixelWidth()),
                               screen.y / static_cast<float>(PixelHeight())});
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    const Transform& t = GetTransform();
    Vec3 forward = t.Forward();
    // The depth is measured along forward but the ray may slant: depth 10 with a cosine of 0.8
    // needs 12.5 units of ray.
    float along = Vec3::Dot(ray.direction, forward);
    if (along < 1e-6f) {
        return t.Position() + forward * viewport.z;
    }
    // The ray starts on the near plane; measure the depth from the eye.
    return t.Position() + ray.direction * (viewport.z / along);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace Engine
