/*
 * Turns the parameters of a Mesh into triangles and hands them out, shared, at several levels of
 * detail. buildMesh checks the numbers and picks a shape builder, which appends to one MeshData
 * through Builder; cylinders and rims are built about +y and then turned by orient, and the bounds
 * come last. Mesh::rebuild gets there through sharedMesh, a cache keyed by the parameters as text
 * that holds weak pointers, so the meshes themselves keep the triangles alive. data, lod and
 * lodCount build on first use; a field changed later shows only after another rebuild.
 */
#include "platform/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Appends vertices and triangles; every triangle is wound so that it faces the side its vertex normals
/// point to, which keeps each shape builder free of winding bookkeeping.
struct Builder {
    // Refers to the caller's MeshData, which must outlive the builder. Positions, normals and uvs
    // grow in step, so one index serves all three.
    MeshData& m;
    float uvScale;

    // The index comes from the position count after the append: with 4 vertices present, 12 floats
    // become 15, and 15 / 3 - 1 gives 4. uvScale is applied here alone, so callers pass u and v
    // unscaled.
    std::uint32_t vert(const Vec3& p, const Vec3& n, float u, float v) {
        m.positions.insert(m.positions.end(), {p.x, p.y, p.z});
        m.normals.insert(m.normals.end(), {n.x, n.y, n.z});
        m.uvs.insert(m.uvs.end(), {u * uvScale, v * uvScale});
        return static_cast<std::uint32_t>(m.positions.size() / 3 - 1);
    }
    Vec3 pos(std::uint32_t i) const { return {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]}; }
    Vec3 nrm(std::uint32_t i) const { return {m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]}; }

    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // g is the normal that the order a, b, c gives; when it opposes the sum of the vertex
        // normals, swapping b and c reverses the winding. The sum is used because corners of a
        // round side have different normals. All three vertices must already be appended.
        const Vec3 g = cross(pos(b) - pos(a), pos(c) - pos(a));
        if (dot(g, nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    /// A flat quad a-b-c-d (in order around its edge) facing `n`; uv from the face's own axes.
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
        // u runs along edge a-b and v at right angles to it within the face, so both are distances
        // in mesh units and a texture keeps its scale on faces of different sizes.
        Vec3 uAxis = normalize(b - a);
        // A length well under 1 means a-b gave no direction because the two corners coincide; the
        // next edge is used instead.
        if (length(uAxis) < 0.5f) uAxis = normalize(c - b);
        const Vec3 vAxis = normalize(cross(n, uAxis));
        auto v = [&](const Vec3& p) { return vert(p, n, dot(p, uAxis), dot(p, vAxis)); };
        const std::uint32_t ia = v(a), ib = v(b), ic = v(c), id = v(d);
        tri(ia, ib, ic);
        tri(ia, ic, id);
    }
    /// A box of half extents (hx, hy, hz) along the unit axes ax, ay, az about `c`.
    void box(const Vec3& c, const Vec3& ax, const Vec3& ay, const Vec3& az, float hx, float hy, float hz) {
        // Each face gets four vertices of its own, 24 for the box, because faces meeting at a
        // corner need different normals there.
        const Vec3 X = ax * hx, Y = ay * hy, Z = az * hz;
        quad(c + X - Y - Z, c + X + Y - Z, c + X + Y + Z, c + X - Y + Z, ax);
        quad(c - X - Y - Z, c - X - Y + Z, c - X + Y + Z, c - X + Y - Z, -ax);
        quad(c - X + Y - Z, c - X + Y + Z, c + X + Y + Z, c + X + Y - Z, ay);
        quad(c - X - Y - Z, c + X - Y - Z, c + X - Y + Z, c - X - Y + Z, -ay);
        quad(c - X - Y + Z, c + X - Y + Z, c + X + Y + Z, c - X + Y + Z, az);
        quad(c - X - Y - Z, c - X + Y - Z, c + X + Y - Z, c + X - Y - Z, -az);
    }
    /// The side of a cylinder about +y (smooth normals), from y0 to y1; `inward` turns the normals inside.
    void tube(float r, float y0, float y1, int segs, bool inward) {
        const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size() / 3);
        // The step i == segs repeats the place of the first pair, but with u = 2πr instead of 0;
        // without it the texture would run backwards across the closing side. 24 sides therefore
        // take 25 pairs, 50 vertices.
        for (int i = 0; i <= segs; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segs);
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            const Vec3 nn = inward ? -n : n;
            const float u = a * r;
            vert({n.x * r, y0, n.z * r}, nn, u, y0);
            vert({n.x * r, y1, n.z * r}, nn, u, y1);
        }
        for (int i = 0; i < segs; ++i) {
            // Pairs lie one after the other: lower at b, upper at b + 1, the next step at b + 2
            // and b + 3. tri settles the winding for outward and inward normals alike.
            const std::uint32_t b = first + static_cast<std::uint32_t>(i) * 2;
            tri(b, b + 1, b + 3);
            tri(b, b + 3, b + 2);
        }
    }
    /// A flat ring (annulus) at height y between radii r0 < r1, facing ±y; r0 = 0 gives a disc.
    void ring(float r0, float r1, float y, int segs, bool up) {
        const Vec3 n{0, up ? 1.0f : -1.0f, 0};
        const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size() / 3);
        for (int i = 0; i <= segs; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segs);
            const float c = std::cos(a), s = std::sin(a);
            vert({c * r0, y, s * r0}, n, c * r0, s * r0);
            vert({c * r1, y, s * r1}, n, c * r1, s * r1);
        }
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t b = first + static_cast<std::uint32_t>(i) * 2;
            // With r0 = 0 the vertices b and b + 2 both sit at the centre and this triangle would
            // have no area. A disc of 24 sides thus has 24 triangles, a ring 48.
            if (r0 > 0) tri(b, b + 2, b + 3);
            tri(b, b + 3, b + 1);
        }
    }
};

/// Signed area of a (z, y) outline: positive when counter-clockwise with z to the right and y up.
float signedArea(const std::vector<std::pair<float, float>>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& [z0, y0] = p[i];
        const auto& [z1, y1] = p[(i + 1) % p.size()];
        // Shoelace sum over the edges, the last point joined to the first. The square (0,0),
        // (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and returns 1; in reverse order it returns -1.
        a += z0 * y1 - z1 * y0;
    }
    return a * 0.5f;
}

/// Ear clipping of a simple counter-clockwise polygon; indices into `p`. Falls back to a fan when the
/// outline is not simple (self-crossing input still draws something rather than nothing).
std::vector<std::uint32_t> triangulate(const std::vector<std::pair<float, float>>& p) {
    std::vector<std::uint32_t> out;
    // idx holds the corners not yet cut off, in outline order. The values stay positions in `p`,
    // so the result remains valid while idx shrinks.
    std::vector<std::uint32_t> idx(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<std::uint32_t>(i);
    auto crossAt = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return (p[b].first - p[a].first) * (p[c].second - p[a].second) -
               (p[b].second - p[a].second) * (p[c].first - p[a].first);
    };
    // A point on an ear's edge blocks it too: an outline vertex touching the diagonal would let the ear cover
    // a notch. Points that coincide with a corner do not.
    auto same = [&](std::uint32_t a, std::uint32_t q) {
        return p[a].first == p[q].first && p[a].second == p[q].second;
    };
    auto inside = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t q) {
        if (same(a, q) || same(b, q) || same(c, q)) return false;
        return crossAt(a, b, q) >= 0 && crossAt(b, c, q) >= 0 && crossAt(c, a, q) >= 0;
    };
    std::size_t guard = 0;
    // A pass either removes one corner or leaves the loop. A simple outline of n points ends as n
    // - 2 triangles: 6 points take 3 cuts plus the last triangle.
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // An ear needs a left turn. Reflex corners give a negative value and corners on a
            // straight line about zero; they wait until cutting a neighbour changes their turn.
            if (crossAt(a, b, c) <= 1e-9f) continue;
            bool ear = true;
            for (std::uint32_t q : idx)
                if (q != a && q != b && q != c && inside(a, b, c, q)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // Serves both endings: after full clipping the three corners left make one triangle, while a
    // longer remainder becomes a fan around idx[0].
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

/// Turns a shape built about +y onto the wanted axis (a rotation, so windings stay valid).
void orient(MeshData& m, MeshAxis axis) {
    // All three values are read before any is written, since each result needs another's old
    // value. X takes (0, 1, 0) to (1, 0, 0), Z takes it to (0, 0, 1); Y and Default leave the mesh
    // as built.
    auto remap = [axis](float* v) {
        const float x = v[0], y = v[1], z = v[2];
        if (axis == MeshAxis::X) {
            v[0] = y, v[1] = -x, v[2] = z;
        } else if (axis == MeshAxis::Z) {
            v[0] = x, v[1] = -z, v[2] = y;
        }
    };
    for (std::size_t i = 0; i < m.positions.size(); i += 3) {
        remap(&m.positions[i]);
        remap(&m.normals[i]);
    }
}

void buildBox(Builder& b, const Vec3& s) {
    b.box({}, Vec3::right(), Vec3::up(), Vec3::forward(), s.x * 0.5f, s.y * 0.5f, s.z * 0.5f);
}

void buildWedge(Builder& b, const Vec3& s) {
    const float hx = s.x * 0.5f, hy = s.y * 0.5f, hz = s.z * 0.5f;
    b.quad({-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, -hy, hz}, {-hx, -hy, hz}, {0, -1, 0});
    b.quad({-hx, -hy, hz}, {hx, -hy, hz}, {hx, hy, hz}, {-hx, hy, hz}, {0, 0, 1});
    // The normal is at right angles to the slope: with size.y = 1 and size.z = 2 the ramp rises
    // along (0, 1, 2) and the normal is (0, 2, -1) before scaling, dot product 2 - 2 = 0. Corner a
    // to b runs up the slope, so u measures the true ramp length.
    b.quad({-hx, -hy, -hz}, {-hx, hy, hz}, {hx, hy, hz}, {hx, -hy, -hz}, normalize(Vec3{0, s.z, -s.y}));
    // The sides are triangles and there is no face at -z, because the ramp has no height there.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{side, 0, 0};
        const std::uint32_t i0 = b.vert({side * hx, -hy, -hz}, n, -hz, -hy);
        const std::uint32_t i1 = b.vert({side * hx, -hy, hz}, n, hz, -hy);
        const std::uint32_t i2 = b.vert({side * hx, hy, hz}, n, hz, hy);
        b.tri(i0, i1, i2);
    }
}

void buildPlane(Builder& b, const Vec3& s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f;
    b.quad({-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}, Vec3::up());
}

// Side and caps keep separate vertices along the shared circle, which leaves the rim edge sharp
// while the side is shaded round.
void buildCylinder(Builder& b, float r, float h, int segs) {
    b.tube(r, -h * 0.5f, h * 0.5f, segs, false);
    b.ring(0, r, h * 0.5f, segs, true);
    b.ring(0, r, -h * 0.5f, segs, false);
}

void buildRim(Builder& b, float r, float inner, float w, int segs, int spokes) {
    const float hw = w * 0.5f;
    // Ring: outer face (under the tyre), inner face, both side faces.
    b.tube(r, -hw, hw, segs, false);
    b.tube(inner, -hw, hw, segs, true);
    b.ring(inner, r, hw, segs, true);
    b.ring(inner, r, -hw, segs, false);
    // Hub, standing a little proud of the spokes.
    const float hub = std::max(inner * 0.28f, 0.01f);
    // The hub is small, so half the sides are enough, but not fewer than 8. Both caps must use the
    // same count as this side, or their edges would not meet.
    b.tube(hub, -hw * 0.9f, hw * 0.9f, std::max(8, segs / 2), false);
    b.ring(0, hub, hw * 0.9f, std::max(8, segs / 2), true);
    b.ring(0, hub, -hw * 0.9f, std::max(8, segs / 2), false);
    for (int i = 0; i < spokes; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(spokes);
        const Vec3 radial{std::cos(a), 0, std::sin(a)};
        const Vec3 tangent{-std::sin(a), 0, std::cos(a)};
        // Spokes start inside the hub and end inside the ring, so no gap shows at the joints. For
        // radius 0.5 and inner 0.3 the hub is 0.084, and a spoke runs from 0.0672 to 0.36.
        const float from = hub * 0.8f, to = inner + (r - inner) * 0.3f;
        // Thickness is 30% of the spacing at the inner edge, capped at 30% of the inner radius.
        // With inner 0.3, 5 spokes would give 0.113 and are capped to 0.09; from 7 spokes on the
        // spacing decides. Zero spokes never reach this division.
        const float thick = std::min(2 * kPi * inner / static_cast<float>(spokes) * 0.3f, inner * 0.3f);
        b.box(radial * ((from + to) * 0.5f), radial, Vec3::up(), tangent, (to - from) * 0.5f, hw * 0.45f, thick * 0.5f);
    }
}

bool buildProfile(Builder& b, const Mesh& p, std::string& error) {
    if (p.profile.size() < 6 || p.profile.size() % 2 != 0) {
        error = "profile needs at least 3 points as z, y pairs (" + std::to_string(p.profile.size()) + " numbers)";
        return false;
    }
    std::vector<std::pair<float, float>> pts;
    for (std::size_t i = 0; i < p.profile.size(); i += 2) pts.emplace_back(p.profile[i], p.profile[i + 1]);
    const float area = signedArea(pts);
    // Also refuses a crossing outline whose loops cancel out, such as (0,0), (1,1), (1,0), (0,1).
    if (std::abs(area) < 1e-8f) {
        error = "profile outline encloses no area";
        return false;
    }
    // Either drawing direction is accepted, but triangulate's turn test and the edge normals below
    // both rely on counter-clockwise order.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    const float hx = p.size.x * 0.5f;
    const std::vector<std::uint32_t> caps = triangulate(pts);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{side, 0, 0};
        const std::uint32_t first = static_cast<std::uint32_t>(b.m.positions.size() / 3);
        // The caps carry their own copy of the outline with a sideways normal. The same index list
        // serves both sides, because tri flips the winding where the normal points the other way.
        for (const auto& [z, y] : pts) b.vert({side * hx, y, z}, n, z, y);
        for (std::size_t i = 0; i < caps.size(); i += 3)
            b.tri(first + caps[i], first + caps[i + 1], first + caps[i + 2]);
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& [z0, y0] = pts[i];
        const auto& [z1, y1] = pts[(i + 1) % pts.size()];
        const float dz = z1 - z0, dy = y1 - y0;
        // Skips the edge between repeated points, for instance when the outline lists its first
        // point again at the end; it has no direction to take a normal from.
        if (dz * dz + dy * dy < 1e-12f) continue;
        // Counter-clockwise outline: the outside is to the right of each edge.
        const Vec3 n = normalize(Vec3{0, -dz, dy});
        // Each edge has its own quad and flat normal, so the outline's corners stay sharp. A
        // bottom edge running toward +z (dz = 1, dy = 0) faces (0, -1, 0).
        b.quad({-hx, y0, z0}, {hx, y0, z0}, {hx, y1, z1}, {-hx, y1, z1}, n);
    }
    return true;
}

bool buildVertices(Builder& b, const Mesh& p, std::string& error) {
    if (p.vertices.size() % 3 != 0) {
        error = "vertices must be x, y, z triples (" + std::to_string(p.vertices.size()) + " numbers)";
        return false;
    }
    const std::size_t count = p.vertices.size() / 3;
    std::vector<int> order = p.triangles;
    // No index list means that each three vertices in a row form a triangle. The count check below
    // then covers this case too.
    if (order.empty())
        for (std::size_t i = 0; i < count; ++i) order.push_back(static_cast<int>(i));
    if (order.size() % 3 != 0) {
        error = "triangles must list 3 indices a triangle (" + std::to_string(order.size()) + " indices)";
        return false;
    }
    // Every index is checked before the first vertex is appended, so `at` below cannot read past
    // the list.
    for (int i : order)
        if (i < 0 || static_cast<std::size_t>(i) >= count) {
            error = "triangle index " + std::to_string(i) + " outside the " + std::to_string(count) + " vertices";
            return false;
        }
    auto at = [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        return Vec3{p.vertices[k], p.vertices[k + 1], p.vertices[k + 2]};
    };
    // Corners are copied for each triangle rather than shared, giving flat shading: 4 points used
    // by 2 triangles become 6 vertices.
    for (std::size_t t = 0; t < order.size(); t += 3) {
        const Vec3 a = at(order[t]), c1 = at(order[t + 1]), c2 = at(order[t + 2]);
        const Vec3 n = normalize(cross(c1 - a, c2 - a));
        // Project texture coordinates along the face's strongest axis.
        auto uv = [&](const Vec3& q, float& u, float& v) {
            // Dropping the axis the face looks along stretches the texture least. A normal of (0,
            // 1, 0) takes u, v from x, z; (1, 0, 0) takes z, y; (0, 0, 1) takes x, y. Ties go to
            // y, then x.
            const float ax = std::abs(n.x), ay = std::abs(n.y);
            if (ay >= ax && ay >= std::abs(n.z)) u = q.x, v = q.z;
            else if (ax >= std::abs(n.z)) u = q.z, v = q.y;
            else u = q.x, v = q.y;
        };
        std::uint32_t ids[3];
        const Vec3 corners[3] = {a, c1, c2};
        for (int k = 0; k < 3; ++k) {
            float u = 0, v = 0;
            uv(corners[k], u, v);
            ids[k] = b.vert(corners[k], n, u, v);
        }
        // The list's own winding decides the front face.
        b.m.indices.insert(b.m.indices.end(), {ids[0], ids[1], ids[2]});
    }
    return true;
}

// Meshes with equal keys share triangles, so a new field that affects the result must be added
// here. std::to_string writes six decimals, which is how finely two values are told apart.
std::string keyOf(const Mesh& p) {
    std::string k = std::to_string(static_cast<int>(p.shape));
    auto add = [&k](float v) { k += ',' + std::to_string(v); };
    add(p.size.x), add(p.size.y), add(p.size.z), add(p.radius), add(p.innerRadius), add(p.height), add(p.uvScale);
    k += ',' + std::to_string(p.segments) + ',' + std::to_string(p.spokes) + ',' +
         std::to_string(static_cast<int>(p.axis)) + (p.doubleSided ? ",d" : ",s");
    // The lists count only for the shapes that read them; a box with a leftover profile still
    // shares with other boxes.
    if (p.shape == MeshShape::Profile)
        for (float v : p.profile) add(v);
    if (p.shape == MeshShape::Vertices) {
        for (float v : p.vertices) add(v);
        k += ';';
        for (int i : p.triangles) k += std::to_string(i) + ',';
    }
    return k;
}

}  // namespace

std::shared_ptr<const MeshData> buildMesh(const Mesh& p, std::string& error) {
    auto m = std::make_shared<MeshData>();
    m->doubleSided = p.doubleSided;
    Builder b{*m, p.uvScale};
    // Fewer than 3 sides enclose nothing. roundSegments later records this clamped number, not the
    // field.
    const int segs = std::clamp(p.segments, 3, 256);
    bool ok = true;
    auto positive = [&](float v, const char* what) {
        // NaN fails the comparison and infinity the second test. Chained with &&, the checks stop
        // at the first bad value, which is the one the message names.
        if (v > 0 && std::isfinite(v)) return true;
        error = std::string(what) + " must be above 0";
        return false;
    };
    switch (p.shape) {
        case MeshShape::Box:
            ok = positive(p.size.x, "size.x") && positive(p.size.y, "size.y") && positive(p.size.z, "size.z");
            if (ok) buildBox(b, p.size);
            break;
        case MeshShape::Wedge:
            ok = positive(p.size.x, "size.x") && positive(p.size.y, "size.y") && positive(p.size.z, "size.z");
            if (ok) buildWedge(b, p.size);
            break;
        case MeshShape::Plane:
            ok = positive(p.size.x, "size.x") && positive(p.size.z, "size.z");
            if (ok) buildPlane(b, p.size);
            break;
        case MeshShape::Cylinder:
            ok = positive(p.radius, "radius") && positive(p.height, "height");
            if (ok) {
                buildCylinder(b, p.radius, p.height, segs);
                // Only round shapes set this; it is what lets rebuild make coarser levels.
                m->roundSegments = segs;
                m->roundRadius = p.radius;
                orient(*m, p.axis == MeshAxis::Default ? MeshAxis::Y : p.axis);
            }
            break;
        case MeshShape::Rim:
            ok = positive(p.radius, "radius") && positive(p.innerRadius, "innerRadius") && positive(p.height, "height");
            // Tested once both radii are known to be positive; equal radii are refused too, as the
            // ring would have no width.
            if (ok && p.innerRadius >= p.radius) {
                error = "innerRadius must be below radius";
                ok = false;
            }
            if (ok) {
                buildRim(b, p.radius, p.innerRadius, p.height, segs, std::clamp(p.spokes, 0, 32));
                m->roundSegments = segs;
                m->roundRadius = p.radius;
                orient(*m, p.axis == MeshAxis::Default ? MeshAxis::X : p.axis);
            }
            break;
        case MeshShape::Profile: ok = positive(p.size.x, "size.x") && buildProfile(b, p, error); break;
        case MeshShape::Vertices: ok = buildVertices(b, p, error); break;
    }
    // A failure returns a fresh mesh with no vertices and roundSegments 0, never null, so callers
    // need no null test and no coarser levels follow.
    if (!ok) m = std::make_shared<MeshData>();
    if (!m->positions.empty()) {
        // Starts from the first vertex, not from zero; otherwise a vertex list lying between x = 2
        // and 3 would get a box reaching back to the origin.
        m->boundsMin = m->boundsMax = {m->positions[0], m->positions[1], m->positions[2]};
        for (std::size_t i = 0; i < m->positions.size(); i += 3) {
            m->boundsMin = {std::min(m->boundsMin.x, m->positions[i]), std::min(m->boundsMin.y, m->positions[i + 1]),
                            std::min(m->boundsMin.z, m->positions[i + 2])};
            m->boundsMax = {std::max(m->boundsMax.x, m->positions[i]), std::max(m->boundsMax.y, m->positions[i + 1]),
                            std::max(m->boundsMax.z, m->positions[i + 2])};
        }
    }
    return m;
}

// The reference is to the member, so it shows new triangles after a rebuild, while a copied
// pointer keeps the old ones alive.
const std::shared_ptr<const MeshData>& Mesh::data() {
    if (!m_data) rebuild();
    return m_data;
}

namespace {

/// Identical parameters share one set of triangles (and so one GPU buffer and one instanced draw).
std::shared_ptr<const MeshData> sharedMesh(const Mesh& params, std::string& error) {
    // Weak pointers keep the cache from holding triangles no mesh uses any more. The map has no
    // lock, so calls must not overlap between threads.
    static std::map<std::string, std::weak_ptr<const MeshData>> cache;
    const std::string key = keyOf(params);
    // A hit leaves `error` untouched, so identical invalid meshes alive together are reported
    // once. An expired entry falls through and is overwritten below.
    if (auto it = cache.find(key); it != cache.end())
        if (auto shared = it->second.lock()) return shared;
    std::shared_ptr<const MeshData> data = buildMesh(params, error);
    // Entries of vanished meshes keep their key until this sweep, which runs only when a build
    // finds more than 4096 entries; live ones stay.
    if (cache.size() > 4096) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    cache[key] = data;
    return data;
}

}  // namespace

void Mesh::rebuild() {
    std::string error;
    m_data = sharedMesh(*this, error);
    if (!error.empty()) logLine("render", "mesh on " + object().path() + ": " + error + "; it draws nothing");
    // Cleared first because the loop below may stop early, and levels of the previous shape would
    // otherwise remain.
    for (auto& l : m_lods) l.reset();
    int segs = m_data->roundSegments;
    for (auto& l : m_lods) {
        // Each level halves the one before, but not below 8: 24 sides give 12, then 8 rather than
        // 6. A mesh of 8 sides or fewer stops at once, as does one with 0.
        const int coarser = std::max(kMinLodSegments, segs / 2);
        if (!segs || coarser >= segs) break;
        // Serves only to carry parameters. The profile and vertex lists are not copied, since
        // those shapes have no roundSegments and never get here.
        Mesh variant;
        variant.shape = shape, variant.size = size, variant.radius = radius, variant.innerRadius = innerRadius;
        variant.height = height, variant.segments = coarser, variant.spokes = spokes, variant.axis = axis;
        variant.uvScale = uvScale, variant.doubleSided = doubleSided;
        std::string ignored;  // the same fields as level 0, which built without error
        l = sharedMesh(variant, ignored);
        segs = coarser;
    }
}

const std::shared_ptr<const MeshData>& Mesh::lod(int level) {
    if (!m_data) rebuild();
    // Walks from the wanted level toward finer ones until one exists. On a 24-sided cylinder level
    // 5 is cut to 2 and gives the 8-sided mesh; on a box it ends at the full mesh, as do levels of
    // 0 and below.
    for (int i = std::min(level, kMaxLods - 1); i > 0; --i)
        if (m_lods[i - 1]) return m_lods[i - 1];
    return m_data;
}

int Mesh::lodCount() {
    if (!m_data) rebuild();
    // rebuild fills the levels from the front without gaps, so the first null ends the count: 3
    // for 24 sides, 1 for a box.
    int n = 1;
    while (n < kMaxLods && m_lods[n - 1]) ++n;
    return n;
}

}  // namespace platform
