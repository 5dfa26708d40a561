/*
 * Generates the primitive shapes and tracks the identity of mesh data. The generators add vertices
 * to a Builder, join them by index, and let Build hand both lists to a Mesh, which derives its
 * bounds. Construction takes a new id from a shared counter, while assignment and SetData keep the
 * id and raise the version, so the pair tells a user of the mesh when its data was replaced.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace Engine {
namespace {

// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> s_nextMeshId{1};

// Collects vertices and triangles; each triangle is wound so that its face normal agrees with
// its vertex normals, and slivers of no area (at the poles) are left out.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        Vec3 face = Vec3::Cross(pb - pa, pc - pa);
        // The cross product is twice the triangle's area, so this drops areas below 5e-9.
        if (face.SqrMagnitude() < 1e-16f) {
            return;
        }
        Vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // Swapping two corners reverses the face normal, so callers may list corners in either
        // direction around the face.
        if (Vec3::Dot(face, n) < 0) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Both triangles share the diagonal a to c, which is why the corners must run around the
        // quad and not zigzag.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Quads between consecutive rows of equal length.
    void Strip(uint32_t row0, uint32_t row1, int count) {
        // Count is the number of vertices in a row, so a row of 25 gives 24 quads.
        for (int s = 0; s + 1 < count; ++s) {
            uint32_t k = static_cast<uint32_t>(s);
            Quad(row0 + k, row0 + k + 1, row1 + k + 1, row1 + k);
        }
    }
    Mesh Build() { return Mesh(std::move(vertices), std::move(indices)); }
};

// Starts at +Z and turns towards +X: with 4 segments, s = 1 gives (1, 0, 0). At s = segments it is
// back at the start, apart from rounding.
Vec3 RingDirection(int s, int segments) {
    float theta = 2.0f * Mathf::Pi * static_cast<float>(s) / static_cast<float>(segments);
    return {std::sin(theta), 0.0f, std::cos(theta)};
}

}  // namespace

Mesh::Mesh() : _id(s_nextMeshId++) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _id(s_nextMeshId++) {
    RecalculateBounds();
}

// Declaring this constructor leaves the class without a move constructor, so a Mesh passed through
// std::move is copied too and takes a new id.
Mesh::Mesh(const Mesh& other)
    : _vertices(other._vertices),
      _indices(other._indices),
      _bounds(other._bounds),
      _id(s_nextMeshId++) {}

// The target keeps its id and raises its own version, even if the new data equals the old.
// Self-assignment changes nothing.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        _vertices = other._vertices;
        _indices = other._indices;
        _bounds = other._bounds;
        ++_version;
    }
    return *this;
}

void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    RecalculateBounds();
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the bounds of a mesh
    // that lies away from it.
    Vec3 lo = _vertices[0].position, hi = lo;
    for (const auto& v : _vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Mesh Mesh::Box(Vec3 size) {
    Builder b;
    Vec3 half = size * 0.5f;
    const Vec3 normals[6] = {Vec3::Right(), Vec3::Left(),    Vec3::Up(),
                             Vec3::Down(),  Vec3::Forward(), Vec3::Back()};
    // Faces share no vertices, 24 in total, because a corner needs a different normal on each of
    // its three faces.
    for (Vec3 n : normals) {
        // Two axes across the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3::Right() : Vec3::Up();
        Vec3 v = Vec3::Cross(n, u);
        Vec3 center = Vec3::Scale(n, half);
        Vec3 hu = Vec3::Scale(u, half), hv = Vec3::Scale(v, half);
        uint32_t a = b.Add(center - hu - hv, n, {0, 0});
        uint32_t c1 = b.Add(center + hu - hv, n, {1, 0});
        uint32_t c2 = b.Add(center + hu + hv, n, {1, 1});
        uint32_t c3 = b.Add(center - hu + hv, n, {0, 1});
        b.Quad(a, c1, c2, c3);
    }
    return b.Build();
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    // Three segments are the fewest that enclose a volume, and two rings the fewest that leave a
    // row between the poles.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::Pi * static_cast<float>(r) / static_cast<float>(rings);
        // The loop includes s = segments: the seam has two vertices at one place, with u = 0 and u
        // = 1, so the texture does not run backwards across the last quad.
        for (int s = 0; s <= segments; ++s) {
            Vec3 ring = RingDirection(s, segments);
            Vec3 n{ring.x * std::sin(phi), std::cos(phi), ring.z * std::sin(phi)};
            b.Add(n * radius, n,
                  {static_cast<float>(s) / static_cast<float>(segments),
                   1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        b.Strip(row * static_cast<uint32_t>(r), row * static_cast<uint32_t>(r + 1), segments + 1);
    }
    return b.Build();
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // An odd count is raised by one, 5 to 6, so that row rings / 2 falls exactly on the equator.
    rings += rings % 2;  // an equator ring for each half
    radius = std::min(radius, height * 0.5f);
    // Half the length of the straight wall. The defaults give 1 - 0.5 = 0.5; when the radius is
    // half the height it is 0 and the shape is a sphere.
    float shift = height * 0.5f - radius;
    Builder b;
    int rows = 0;
    auto addRow = [&](int r, float yOffset) {
        float phi = Mathf::Pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            Vec3 ring = RingDirection(s, segments);
            Vec3 n{ring.x * std::sin(phi), std::cos(phi), ring.z * std::sin(phi)};
            Vec3 p = n * radius + Vec3(0, yOffset, 0);
            // The v coordinate follows height and not ring number, so the texture is not squeezed
            // into the caps.
            b.Add(p, n,
                  {static_cast<float>(s) / static_cast<float>(segments),
                   height > 0 ? 0.5f + p.y / height : 0.5f});
        }
        ++rows;
    };
    for (int r = 0; r <= rings / 2; ++r) {
        addRow(r, shift);
    }
    // The equator row is added a second time at the lower offset, and the strip between the two
    // copies is the wall. With 16 rings that makes 18 rows. If the shift is 0 the copies coincide
    // and Triangle drops the wall.
    for (int r = rings / 2; r <= rings; ++r) {
        addRow(r, -shift);
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        b.Strip(row * static_cast<uint32_t>(r), row * static_cast<uint32_t>(r + 1), segments + 1);
    }
    return b.Build();
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    uint32_t row = static_cast<uint32_t>(segments + 1);
    // The top row must come first: the Strip call below expects it at index 0 and the bottom one
    // at index row.
    for (float y : {h, -h}) {
        for (int s = 0; s <= segments; ++s) {
            Vec3 n = RingDirection(s, segments);
            b.Add(n * radius + Vec3(0, y, 0), n,
                  {static_cast<float>(s) / static_cast<float>(segments), y > 0 ? 1.0f : 0.0f});
        }
    }
    b.Strip(0, row, segments + 1);
    // The caps get their own rim vertices, since their normals point along Y while those of the
    // wall point outwards.
    for (float y : {h, -h}) {
        Vec3 n = y > 0 ? Vec3::Up() : Vec3::Down();
        uint32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            Vec3 d = RingDirection(s, segments);
            b.Add(d * radius + Vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t k = static_cast<uint32_t>(s);
            // The rim begins right after the center, so segment k uses center + 1 + k and its
            // neighbour. The repeated last rim vertex closes the fan without a wrap.
            b.Triangle(center, center + 1 + k, center + 2 + k);
        }
    }
    return b.Build();
}

Mesh Mesh::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    float step = size / static_cast<float>(subdivisions);
    float start = -size * 0.5f;
    // A grid of (subdivisions + 1) squared vertices: the default 10 gives 121 vertices and 200
    // triangles.
    for (int zi = 0; zi <= subdivisions; ++zi) {
        for (int xi = 0; xi <= subdivisions; ++xi) {
            float u = static_cast<float>(xi) / static_cast<float>(subdivisions);
            float v = static_cast<float>(zi) / static_cast<float>(subdivisions);
            b.Add({start + step * static_cast<float>(xi), 0, start + step * static_cast<float>(zi)},
                  Vec3::Up(), {u, v});
        }
    }
    uint32_t row = static_cast<uint32_t>(subdivisions + 1);
    for (int zi = 0; zi < subdivisions; ++zi) {
        b.Strip(row * static_cast<uint32_t>(zi), row * static_cast<uint32_t>(zi + 1),
                subdivisions + 1);
    }
    return b.Build();
}

Mesh Mesh::Quad(float size) {
    Builder b;
    float h = size * 0.5f;
    uint32_t a = b.Add({-h, -h, 0}, Vec3::Back(), {0, 0});
    uint32_t c1 = b.Add({h, -h, 0}, Vec3::Back(), {1, 0});
    uint32_t c2 = b.Add({h, h, 0}, Vec3::Back(), {1, 1});
    uint32_t c3 = b.Add({-h, h, 0}, Vec3::Back(), {0, 1});
    b.Quad(a, c1, c2, c3);
    return b.Build();
}

const Mesh& Mesh::Primitive(PrimitiveType type) {
    // The order must match PrimitiveType, whose value is the index. The language runs this
    // initialization once, even with several threads calling.
    static const std::array<Mesh, 6> meshes{Box(),      Sphere(), Capsule(),
                                            Cylinder(), Plane(),  Quad()};
    auto index = static_cast<size_t>(type);
    // A value outside the enum falls back to the box.
    return meshes[index < meshes.size() ? index : 0];
}

}  // namespace Engine
