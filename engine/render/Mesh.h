#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// The built-in shapes, sized like the usual engine primitives so that colliders of the same
// nominal size fit them: box 1 x 1 x 1, sphere of diameter 1, capsule and cylinder 2 high with
// radius 0.5 along Y, plane 10 x 10 on XZ facing up, quad 1 x 1 on XY facing -Z. All centred on
// the origin.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangles with positions, normals and texture coordinates. A triangle's front is the side from
// which its corners (a, b, c) run clockwise; its face normal Cross(b - a, c - a) points out of
// the front, the same way as the vertex normals.
class Mesh {
public:
    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    size_t VertexCount() const { return _vertices.size(); }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& GetBounds() const { return _bounds; }

    // Replaces the data; the bounds follow and the version changes (renderers upload again).
    void SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    // A process-wide unique id, and a counter that changes with every SetData.
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    // Generated shapes. Segments run around the Y axis, rings from pole to pole.
    static Mesh Box(Vec3 size = Vec3::One());
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Height includes both caps; radius is clamped to half the height.
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                        int rings = 16);
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static Mesh Plane(float size = 10.0f, int subdivisions = 10);
    static Mesh Quad(float size = 1.0f);

    // The shared mesh of a primitive, built on first use.
    static const Mesh& Primitive(PrimitiveType type);

private:
    void RecalculateBounds();

    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    uint64_t _id;
    uint64_t _version = 1;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::PrimitiveType> {
    static constexpr std::array<std::pair<std::string_view, Engine::PrimitiveType>, 7> values{{
        {"Box", Engine::PrimitiveType::Box},
        {"Cube", Engine::PrimitiveType::Box},
        {"Sphere", Engine::PrimitiveType::Sphere},
        {"Capsule", Engine::PrimitiveType::Capsule},
        {"Cylinder", Engine::PrimitiveType::Cylinder},
        {"Plane", Engine::PrimitiveType::Plane},
        {"Quad", Engine::PrimitiveType::Quad},
    }};
};
