/*
 * Checks the triangles that buildMesh makes from shape parameters: their facing, normals, volume
 * and extents, and the message and empty mesh that bad parameters give. These tests fill a bare
 * Mesh and need no engine. expectConsistent judges each triangle by itself, while volume sums over
 * the whole mesh, so the closed shapes go through both. The last two tests need a running scene
 * from TestScene, because they look at Mesh components that share data or are read from YAML.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Log.hpp"
#include "platform/render/Mesh.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;

namespace {

// Positions and normals are flat lists of x, y, z, so `i` counts vertices, not floats: vertex 2 is
// read from elements 6, 7 and 8. The caller keeps `i` below a third of the list's size.
Vec3 at(const std::vector<float>& v, std::size_t i) { return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; }

/// Every triangle faces the way its vertex normals point, and every normal is of unit length.
void expectConsistent(const MeshData& m, const char* what) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check. An
    // empty mesh has to fail here, since both loops below would pass without looking at anything.
    ASSERT_GT(m.triangleCount(), 0u) << what;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = at(m.positions, m.indices[t]), b = at(m.positions, m.indices[t + 1]),
                   c = at(m.positions, m.indices[t + 2]);
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area.
        const Vec3 g = cross(b - a, c - a);
        if (length(g) < 1e-9f) continue;  // degenerate slivers at cylinder seams carry no facing
        // The sum of the three normals is enough, as only the sign of the dot product counts. On a
        // round side the corner normals differ from the flat facing but still lean the same way.
        const Vec3 n = at(m.normals, m.indices[t]) + at(m.normals, m.indices[t + 1]) + at(m.normals, m.indices[t + 2]);
        ASSERT_GT(dot(g, n), 0.0f) << what << ": triangle " << t / 3 << " faces inwards";
    }
    for (std::size_t i = 0; i < m.vertexCount(); ++i) ASSERT_NEAR(length(at(m.normals, i)), 1.0f, 1e-4f) << what;
}

/// Volume by the divergence theorem: positive and equal to the solid's for a closed, outward-facing mesh.
float volume(const MeshData& m) {
    float v = 0;
    // Each triangle adds six times the signed volume of the tetrahedron it forms with the origin.
    // Parts outside the solid cancel out only when the mesh is closed. For the 2x3x4 box the sum
    // is 144, and 144 / 6 = 24; with every triangle turned round it would be -24.
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        v += dot(at(m.positions, m.indices[t]),
                 cross(at(m.positions, m.indices[t + 1]), at(m.positions, m.indices[t + 2])));
    return v / 6.0f;
}

TEST(MeshShapes, ClosedShapesFaceOutwardsAndHoldTheirVolume) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> set;
        float expectedVolume;
        float tolerance;
    } cases[] = {
        {"box 2x3x4",
         [](Mesh& m) {
             m.shape = MeshShape::Box, m.size = {2, 3, 4};
         },
         24.0f, 1e-3f},
        // Half of the 2x1x4 box.
        {"wedge",
         [](Mesh& m) {
             m.shape = MeshShape::Wedge, m.size = {2, 1, 4};
         },
         4.0f, 1e-3f},
        // With many sides the polygon's area approaches pi r^2.
        {"cylinder", [](Mesh& m) { m.shape = MeshShape::Cylinder, m.radius = 1, m.height = 2, m.segments = 256; },
         2 * 3.14159265f, 0.01f},
        // An L-shaped (concave) side outline, 1 m wide: a 2x2 square missing a 1x1 corner.
        {"concave profile",
         [](Mesh& m) { m.shape = MeshShape::Profile, m.profile = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}; }, 3.0f, 1e-3f},
        // The same outline written clockwise is turned round, not drawn inside out.
        {"clockwise profile",
         [](Mesh& m) { m.shape = MeshShape::Profile, m.profile = {0, 2, 1, 2, 1, 1, 2, 1, 2, 0, 0, 0}; }, 3.0f, 1e-3f},
    };
    // Facing is checked before volume, so a turned triangle is reported by its number and not just
    // as a wrong total. With 256 sides the cylinder falls about 0.0006 short of 2 pi, well within
    // its 0.01.
    for (const Case& c : cases) {
        Mesh mesh;
        c.set(mesh);
        std::string err;
        auto data = buildMesh(mesh, err);
        EXPECT_EQ(err, "") << c.what;
        expectConsistent(*data, c.what);
        EXPECT_NEAR(volume(*data), c.expectedVolume, c.tolerance) << c.what;
    }
}

TEST(MeshShapes, AxisTurnsCylindersAndRims) {
    Mesh cyl;
    cyl.shape = MeshShape::Cylinder;
    cyl.radius = 0.5f;
    cyl.height = 3;
    std::string err;
    // Shapes are centred on the origin, so a height of 3 reaches 1.5 along the axis.
    EXPECT_NEAR(buildMesh(cyl, err)->boundsMax.y, 1.5f, 1e-5f) << "a cylinder stands on y by default";
    cyl.axis = MeshAxis::Z;
    auto z = buildMesh(cyl, err);
    EXPECT_NEAR(z->boundsMax.z, 1.5f, 1e-5f);
    // The radius now shows on y, which proves that the cylinder was turned and not merely
    // stretched along z. A many-sided ring reaches its full radius only where a vertex lies on the
    // measured axis, which the wider tolerance allows for.
    EXPECT_NEAR(z->boundsMax.y, 0.5f, 1e-3f);
    expectConsistent(*z, "cylinder along z");

    Mesh rim;
    rim.shape = MeshShape::Rim;
    rim.radius = 0.3f;
    rim.innerRadius = 0.24f;
    rim.height = 0.18f;
    auto r = buildMesh(rim, err);
    // Half of the 0.18 height lies on each side of the centre, now along x.
    EXPECT_NEAR(r->boundsMax.x, 0.09f, 1e-5f) << "a rim turns about x (the axle) by default";
    EXPECT_NEAR(r->boundsMax.y, 0.3f, 1e-3f);
    expectConsistent(*r, "rim");
}

TEST(MeshShapes, EachSpokeAddsOneBox) {
    Mesh rim;
    rim.shape = MeshShape::Rim;
    std::string err;
    rim.spokes = 0;
    // The rim without spokes is the baseline; nothing but the spoke count changes afterwards. A
    // box has 6 faces of 2 triangles, so 5 spokes add 60.
    const std::size_t bare = buildMesh(rim, err)->triangleCount();
    for (int spokes : {3, 5, 8}) {
        rim.spokes = spokes;
        EXPECT_EQ(buildMesh(rim, err)->triangleCount(), bare + static_cast<std::size_t>(spokes) * 12) << spokes;
    }
}

TEST(MeshShapes, VertexListsKeepTheirWindingAndIndices) {
    Mesh m;
    m.shape = MeshShape::Vertices;
    m.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // Both triangles run counter-clockwise seen from +z and share the edge between vertices 1 and
    // 2, forming a unit square.
    m.triangles = {0, 1, 2, 1, 3, 2};
    std::string err;
    auto d = buildMesh(m, err);
    ASSERT_EQ(err, "");
    EXPECT_EQ(d->triangleCount(), 2u);
    // (1,0,0)-(0,0,0) × (0,1,0)-(0,0,0) points along +z: the face looks along +z.
    EXPECT_NEAR(d->normals[2], 1.0f, 1e-6f);
}

TEST(MeshShapes, InvalidDataIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        MeshShape shape;
        std::vector<float> values;
        std::vector<int> indices;
        const char* message;
    } cases[] = {
        {"two profile points", MeshShape::Profile, {0, 0, 1, 1}, {}, "at least 3 points"},
        {"odd profile numbers", MeshShape::Profile, {0, 0, 1, 0, 1}, {}, "at least 3 points"},
        {"flat profile", MeshShape::Profile, {0, 0, 1, 0, 2, 0}, {}, "no area"},
        {"vertices not triples", MeshShape::Vertices, {0, 0, 0, 1}, {}, "triples"},
        {"index out of range", MeshShape::Vertices, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}, "outside"},
        {"indices not triples", MeshShape::Vertices, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1}, "3 indices"},
    };
    // A refused shape still yields a mesh object, with no triangles, so the result can be
    // dereferenced after an error. Messages are matched by a fragment, which leaves the rest of
    // the wording free to change.
    for (const Case& c : cases) {
        Mesh m;
        m.shape = c.shape;
        (c.shape == MeshShape::Profile ? m.profile : m.vertices) = c.values;
        m.triangles = c.indices;
        std::string err;
        auto d = buildMesh(m, err);
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(d->triangleCount(), 0u) << c.what;
    }
    Mesh box;
    box.size = {1, 0, 1};
    std::string err;
    EXPECT_EQ(buildMesh(box, err)->triangleCount(), 0u);
    EXPECT_NE(err.find("size.y"), std::string::npos);
    Mesh rim;
    rim.shape = MeshShape::Rim;
    // Equal radii are the boundary case: the ring would have no thickness.
    rim.innerRadius = rim.radius;
    EXPECT_EQ(buildMesh(rim, err)->triangleCount(), 0u);
    EXPECT_NE(err.find("innerRadius"), std::string::npos);
}

TEST(MeshShapes, MeshesWithEqualParametersShareTheirTriangles) {
    rendertest::TestScene s;
    ASSERT_EQ(s.startError(), "");
    Mesh& a = s.add("A").addComponent<Mesh>();
    Mesh& b = s.add("B").addComponent<Mesh>();
    Mesh& c = s.add("C").addComponent<Mesh>();
    c.size = {2, 1, 1};
    // Pointers are compared, not contents: equal parameters must give the very same mesh data, not
    // just an equal copy.
    EXPECT_EQ(a.data().get(), b.data().get());
    EXPECT_NE(a.data().get(), c.data().get());
    b.size = {2, 1, 1};
    // `b` has already handed out data for its old size, so it is rebuilt before being compared
    // with `c`.
    b.rebuild();
    EXPECT_EQ(b.data().get(), c.data().get());
}

TEST(MeshShapes, SceneFilesNameShapesAndAxesAndRefuseUnknownOnes) {
    rendertest::TestScene s;
    ASSERT_EQ(s.startError(), "");
    {
        std::ofstream(s.dir() + "/shapes.yaml") << R"(scene: shapes
objects:
  - name: Wheel
    components:
      - type: Mesh
        shape: rim
        radius: 0.33
        innerRadius: 0.25
        height: 0.2
        spokes: 7
        axis: x
      - type: Renderer
        material: grey
  - name: Body
    components:
      - type: Mesh
        shape: profile
        size: [1.6, 1, 1]
        profile: [-2, 0, 2, 0, 2, 0.7, 0.8, 0.8, 0.3, 1.3, -1.0, 1.3, -1.6, 0.8, -2, 0.7]
)";
        // This engine reads the folder of `s`, whose materials.yaml supplies "grey", and relies on
        // the component types that the constructor of `s` registered. The scene file is already
        // closed, as its temporary stream ended with the statement above.
        platform::Engine e({s.dir(), {"shapes"}, 1});
        ASSERT_EQ(e.start(), "");
        Mesh* rim = e.scene()->find("Wheel")->getComponent<Mesh>();
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(rim->shape, MeshShape::Rim);
        EXPECT_EQ(rim->spokes, 7);
        EXPECT_EQ(rim->axis, MeshAxis::X);
        EXPECT_GT(rim->data()->triangleCount(), 0u);
        Mesh* body = e.scene()->find("Body")->getComponent<Mesh>();
        // Eight outline points of two numbers each.
        EXPECT_EQ(body->profile.size(), 16u);
        expectConsistent(*body->data(), "car profile");
    }
    std::ofstream(s.dir() + "/bad.yaml") << "scene: bad\nobjects:\n  - name: X\n    components:\n"
                                            "      - type: Mesh\n        shape: sphere\n";
    // The unknown shape stands on the sixth line of bad.yaml, which is the number looked for in
    // the error below.
    platform::Engine bad({s.dir(), {"bad"}, 1});
    const std::string err = bad.start();
    EXPECT_NE(err.find("unknown mesh shape \"sphere\""), std::string::npos) << err;
    EXPECT_NE(err.find("6"), std::string::npos) << "names the line: " << err;
}

}  // namespace
