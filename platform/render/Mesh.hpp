#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

/// The kinds of mesh a scene can build.
enum class MeshShape {
    Box,       ///< size.x × size.y × size.z, centred.
    Cylinder,  ///< radius, height along `axis` (default y), `segments` around, centred, capped.
    Wedge,     ///< A ramp: size.x wide, size.z long, rising from 0 at −z to size.y at +z; centred on its box.
    Plane,     ///< size.x × size.z at y = 0, facing +y.
    Profile,   ///< A side outline (z, y pairs, m) extruded size.x wide along x (car bodies).
    Rim,       ///< A spoked wheel rim about `axis` (default x): ring radius..innerRadius, height wide, `spokes`.
    Vertices,  ///< Plain lists: `vertices` (x, y, z triples, m) and `triangles` (indices, 3 a triangle).
};

/// Axis of a cylinder or rim in the mesh's own frame.
enum class MeshAxis { Default, X, Y, Z };

/// Triangles in the mesh's own frame, ready for upload: per vertex a position (m), a unit normal and a
/// texture coordinate (texture repeats: metres × uvScale). Front faces wind counter-clockwise seen from
/// outside in the raw coordinates.
struct MeshData {
    std::vector<float> positions;  ///< x, y, z per vertex.
    std::vector<float> normals;    ///< x, y, z per vertex.
    std::vector<float> uvs;        ///< u, v per vertex.
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin, boundsMax;  ///< Axis-aligned box of the positions, m.
    bool doubleSided = false;
    int roundSegments = 0;  ///< Cylinder and rim: sides around the axis; 0 for other shapes.
    float roundRadius = 0;  ///< Cylinder and rim: radius of the round outline, m.

    std::size_t vertexCount() const { return positions.size() / 3; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Radius of the sphere about the box's centre that holds every vertex, m.
    float boundingRadius() const { return length(boundsMax - boundsMin) * 0.5f; }
    Vec3 boundsCentre() const { return (boundsMin + boundsMax) * 0.5f; }
};

/// The shape drawn by the Renderer on the same object, built from scene data. The triangles are built once
/// (at load, or at the first draw for a mesh made in code) and shared between every mesh with the same
/// parameters; call rebuild() after changing a field at run time.
class Mesh final : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::one();   ///< Box, wedge, plane extents; profile: x is the width, m.
    float radius = 0.5f;       ///< Cylinder radius; rim outer radius (where the tyre sits), m, > 0.
    float innerRadius = 0.3f;  ///< Rim: inner edge of the ring, m, 0 < innerRadius < radius.
    float height = 1.0f;       ///< Cylinder length; rim width along its axis, m, > 0.
    int segments = 24;         ///< Cylinder and rim: sides around the axis, 3..256.
    int spokes = 5;            ///< Rim: number of spokes, 0..32.
    MeshAxis axis = MeshAxis::Default;
    std::vector<float> profile;   ///< Profile: outline in the (z, y) plane as z, y pairs, m; ≥ 3 points.
    std::vector<float> vertices;  ///< Vertices: x, y, z triples, m.
    std::vector<int> triangles;   ///< Vertices: indices into `vertices`, 3 a triangle; empty = in order.
    float uvScale = 1.0f;         ///< Texture repeats per metre.
    bool doubleSided = false;     ///< Draw both faces (thin panels, vertex lists of unknown winding).

    /// The triangles (built on first use). Never null: a mesh whose data is invalid is empty and logged once.
    const std::shared_ptr<const MeshData>& data();
    /// Builds the triangles again from the current fields.
    void rebuild();
    /// Level of detail `level` (0 = data(); each further level halves the sides of a cylinder or rim, down to
    /// kMinLodSegments). Levels past the last return the coarsest.
    const std::shared_ptr<const MeshData>& lod(int level);
    int lodCount();
    static constexpr int kMinLodSegments = 8;
    static constexpr int kMaxLods = 3;

    void onLoaded() override { rebuild(); }
    static void describe(Describer<Mesh>& d);

private:
    std::shared_ptr<const MeshData> m_data;
    std::shared_ptr<const MeshData> m_lods[kMaxLods - 1];  ///< Coarser levels; null past the last.
};

/// Builds the triangles for a mesh's parameters. Returns an empty mesh and sets `error` for invalid data.
std::shared_ptr<const MeshData> buildMesh(const Mesh& params, std::string& error);

template <>
struct FieldTraits<MeshShape> {
    static const char* typeName() { return "mesh shape (box, cylinder, wedge, plane, profile, rim, vertices)"; }
    static bool read(MeshShape& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(MeshShape v);
};

template <>
struct FieldTraits<MeshAxis> {
    static const char* typeName() { return "axis (x, y, z)"; }
    static bool read(MeshAxis& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(MeshAxis v);
};

}  // namespace platform
