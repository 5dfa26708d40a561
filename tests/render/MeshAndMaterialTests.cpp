/*
 * Checks the built-in meshes, the named values of materials, and the renderer that brings the two
 * together. The primitives run through one parameterised test that compares counts and bounds with
 * a table and then walks the triangles for winding and volume. The material tests show that a
 * shader name and the matching field are one value, and that renderers made from a template do not
 * share their material. World bounds are checked last, through a transform that is moved, scaled
 * and turned.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace Engine;

namespace {

// Volume enclosed by the triangles, by the divergence theorem: positive only when every face
// points outwards, and close to the solid's volume only when the surface is closed.
double SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    double volume = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // The signed volume of the tetrahedron between the triangle and the origin. For the unit
        // box each of the 12 triangles adds 1/12, which makes 1; a face turned inwards would
        // subtract its share.
        volume += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    return volume;
}

// A row of expected values. Extents are half sizes, and vertex counts include the copies needed
// where normals or texture seams part. The name becomes part of the test's name.
struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    size_t vertices;
    size_t triangles;
    Vec3 extents;
    double volume;  // 0 for the flat ones
};

constexpr double Pi = 3.14159265358979;

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, HasItsSizeAndAClosedOutwardSurface) {
    const PrimitiveCase& c = GetParam();
    const Mesh& mesh = Mesh::Primitive(c.type);
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    const Bounds& bounds = mesh.GetBounds();
    EXPECT_NEAR(bounds.center.Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, c.extents.z, 1e-5f);

    const auto& vertices = mesh.Vertices();
    // Checked before the loop below uses the indices to reach into the vertices; the ASSERT stops
    // the test at the first bad one.
    for (uint32_t i : mesh.Indices()) {
        ASSERT_LT(i, vertices.size());
    }
    for (const auto& v : vertices) {
        ASSERT_NEAR(v.normal.Magnitude(), 1.0f, 1e-5f);
    }
    // Every face turns its front the way its vertex normals point.
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const auto &a = vertices[idx[i]], &b = vertices[idx[i + 1]], &cc = vertices[idx[i + 2]];
        // The order of the corners sets the sign: swapping two of them turns this vector round and
        // fails the check against the normals.
        Vec3 face = Vec3::Cross(b.position - a.position, cc.position - a.position);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "no degenerate triangles";
        ASSERT_GT(Vec3::Dot(face, a.normal + b.normal + cc.normal), 0.0f) << "triangle " << i / 3;
    }
    // Flat meshes enclose nothing, so the volume says nothing about them.
    if (c.volume > 0) {
        // Tessellated curves fall a little short of the true solid.
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * 0.03);
    }
}

// The box has 4 vertices on each of 6 faces. Round shapes have 24 segments and repeat the first
// column at the seam, hence 25. The sphere keeps 768 - 48 = 720 triangles; the capsule has one
// more row, for its straight part. The cylinder has two side rings of 25 and two caps of 26
// vertices. The plane is a grid of 10 x 10 squares, so 11 x 11 vertices and 200 triangles. The
// capsule's volume is a cylinder of height 1 plus one whole sphere of radius 0.5.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, "Box", 24, 12, {0.5f, 0.5f, 0.5f}, 1.0},
                      // 25 x 17 vertices, less the slivers at both poles.
                      PrimitiveCase{PrimitiveType::Sphere,
                                    "Sphere",
                                    25 * 17,
                                    24 * 16 * 2 - 2 * 24,
                                    {0.5f, 0.5f, 0.5f},
                                    4.0 / 3.0 * Pi * 0.125},
                      PrimitiveCase{PrimitiveType::Capsule,
                                    "Capsule",
                                    25 * 18,
                                    24 * 17 * 2 - 2 * 24,
                                    {0.5f, 1.0f, 0.5f},
                                    Pi * 0.25 * 1.0 + 4.0 / 3.0 * Pi * 0.125},
                      PrimitiveCase{PrimitiveType::Cylinder,
                                    "Cylinder",
                                    2 * 25 + 2 * 26,
                                    24 * 2 + 2 * 24,
                                    {0.5f, 1.0f, 0.5f},
                                    Pi * 0.25 * 2.0},
                      PrimitiveCase{PrimitiveType::Plane, "Plane", 121, 200, {5.0f, 0.0f, 5.0f}, 0},
                      PrimitiveCase{PrimitiveType::Quad, "Quad", 4, 2, {0.5f, 0.5f, 0.0f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, FlatPrimitivesFaceTheirNormal) {
    for (const auto& v : Mesh::Primitive(PrimitiveType::Plane).Vertices()) {
        ASSERT_EQ(v.normal, Vec3::Up());
    }
    for (const auto& v : Mesh::Primitive(PrimitiveType::Quad).Vertices()) {
        // The quad faces -Z, while the plane lies flat and faces up.
        ASSERT_EQ(v.normal, Vec3::Back());
    }
}

TEST(MeshTest, SphereVerticesLieOnTheSurface) {
    Mesh sphere = Mesh::Sphere(2.0f, 12, 8);
    // 12 segments and 8 rings need one more each way, for the seam and for the second pole: 13 * 9
    // = 117.
    EXPECT_EQ(sphere.VertexCount(), 13u * 9u);
    for (const auto& v : sphere.Vertices()) {
        ASSERT_NEAR(v.position.Magnitude(), 2.0f, 1e-5f);
        // The sphere is centred on the origin, so a vertex and its normal point the same way.
        ASSERT_NEAR(Vec3::Dot(v.position.Normalized(), v.normal), 1.0f, 1e-5f);
    }
}

TEST(MeshTest, SetDataMovesTheBoundsAndTheVersion) {
    Mesh mesh = Mesh::Box({2, 4, 6});
    // Box takes full sizes, bounds hold half of them.
    EXPECT_EQ(mesh.GetBounds().extents, Vec3(1, 2, 3));
    uint64_t version = mesh.Version();
    // Two vertices and no indices: the bounds come from the vertices, used by a triangle or not.
    // From x = 5 to x = 7 the centre is 6.
    mesh.SetData({{{5, 5, 5}, Vec3::Up(), {}}, {{7, 5, 5}, Vec3::Up(), {}}}, {});
    EXPECT_NE(mesh.Version(), version);
    EXPECT_EQ(mesh.GetBounds().center, Vec3(6, 5, 5));
    Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id()) << "a copy is another mesh to upload";
}

TEST(MaterialTest, EmissionAndBaseColourAreAddressedByTheirShaderNames) {
    Material m;
    m.SetColor("_EmissionColor", {0.001f, 0.001f, 0.001f, 1});
    EXPECT_EQ(m.emissionColor, Color(0.001f, 0.001f, 0.001f, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), m.emissionColor);
    // The other way round: a write to the field shows under the name, so there is no second copy
    // to fall out of step.
    m.emissionColor = {1, 0, 0, 1};
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0, 0, 1));

    m.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(m.color, Color(0, 1, 0, 1));
    // "_Color" and "_BaseColor" are two names for the same field.
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(0, 1, 0, 1));

    EXPECT_FALSE(m.HasColor("_RimColor"));
    // A name never set reads as clear, or as 0 for a float, and does not fail. HasColor tells such
    // a default from a colour that was set.
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Clear());
    m.SetColor("_RimColor", {0, 0, 1, 1});
    EXPECT_TRUE(m.HasColor("_RimColor"));
    EXPECT_EQ(m.GetColor("_RimColor"), Color(0, 0, 1, 1));

    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    m.SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
}

TEST(MaterialTest, EveryRendererOwnsItsMaterial) {
    Runtime runtime;
    MaterialAsset shared;
    shared.color = {0.2f, 0.4f, 0.6f, 1};
    auto tmpl = SceneObject::CreateTemplate("Enemy");
    auto& renderer = tmpl->AddComponent<MeshRenderer>();
    renderer.sharedMaterial = &shared;
    renderer.mesh = PrimitiveType::Capsule;

    // Given a component of the template, Instantiate returns the same component on the new object.
    auto& a = runtime.Instantiate(renderer);
    auto& b = runtime.Instantiate(renderer);
    EXPECT_EQ(a.GetMaterial().color, shared.color) << "starts as a copy of the shared one";
    // The same address: built-in meshes are shared, unlike the materials.
    EXPECT_EQ(&a.GetMesh(), &Mesh::Primitive(PrimitiveType::Capsule));
    a.GetMaterial().SetColor("_EmissionColor", {1, 0, 0, 1});
    // The write to a's material reaches neither b's copy nor the shared asset.
    EXPECT_EQ(b.GetMaterial().GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(shared.emissionColor, Color::Black());
}

TEST(MeshRendererTest, WorldBoundsFollowTheTransform) {
    Runtime runtime;
    auto& object = runtime.CreateObject("Crate");
    auto& r = object.AddComponent<MeshRenderer>();
    object.GetTransform().SetPosition({1, 2, 3});
    object.GetTransform().SetLocalScale({2, 1, 1});
    object.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.z, 3, 1e-5f);
    // The scale acts in local space, before the turn: extents of (1, 0.5, 0.5) turned by 90
    // degrees about Y become (0.5, 0.5, 1).
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);  // the long side turned onto Z
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

}  // namespace
