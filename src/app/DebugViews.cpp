#include "src/app/DebugViews.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"

namespace Rollshot::App {
namespace {

void DrawColliders(Engine::DebugDraw& draw) {
    for (Engine::Collider* collider : Engine::Physics::Instance().Colliders()) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        Engine::Color color =
            collider->IsTrigger() ? Engine::Color(1, 0.9f, 0.2f) : Engine::Color(0.2f, 1, 0.3f);
        const Engine::Transform& t = collider->GetTransform();
        Engine::CollisionShape shape = collider->WorldShape();
        Engine::Vec3 center = t.Position() + t.Rotation() * shape.center;
        switch (shape.kind) {
            case Engine::CollisionShape::Kind::Sphere:
                draw.Sphere(center, shape.radius, color);
                break;
            case Engine::CollisionShape::Kind::Capsule: {
                float half = std::max(0.0f, shape.height * 0.5f - shape.radius);
                Engine::Vec3 up = t.Rotation() * Engine::Vec3::Up();
                draw.Capsule(center - up * half, center + up * half, shape.radius, color);
                break;
            }
            case Engine::CollisionShape::Kind::Box:
                draw.Box(center, shape.size * 0.5f, t.Rotation(), color);
                break;
        }
    }
}

void DrawNavMesh(Engine::DebugDraw& draw,
                 std::vector<std::pair<Engine::Vec3, Engine::Vec3>>& edges) {
    edges.clear();
    Engine::Navigation::Instance().Mesh().CollectEdges(edges);
    const Engine::Vec3 lift(0, 0.03f, 0);  // just above the floor, so it is not hidden by it
    for (const auto& [a, b] : edges) {
        draw.Line(a + lift, b + lift, Engine::Color(0.3f, 0.6f, 1.0f));
    }
}

}  // namespace

void InstallDebugViews() {
    auto edges = std::make_shared<std::vector<std::pair<Engine::Vec3, Engine::Vec3>>>();
    Engine::DebugDraw::Instance().Collect.SubscribeForever([edges](Engine::DebugDraw& draw) {
        DrawColliders(draw);
        DrawNavMesh(draw, *edges);
    });
}

}  // namespace Rollshot::App
