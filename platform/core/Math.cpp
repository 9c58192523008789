/*
 * Rotation and transform arithmetic in floats. Quaternions are built from an axis, from Euler
 * angles or from a viewing direction, and are turned back into angles, blended and compared. Mat4
 * stores its elements as m[column][row], so the translation sits in m[3]. Near-degenerate input,
 * such as a tiny length or almost equal rotations, takes a separate branch instead of a division
 * by a value near zero.
 */
#include "platform/core/Math.hpp"

#include <algorithm>

namespace platform {

namespace {

// Brings an angle into 0 up to but not including 360: -725 leaves -5 after fmod and becomes 355.
float wrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// Takes a rotation matrix, arguments row by row. Each branch first derives a component that is
// large for that matrix, since the others are divided by s, four times that component. A half turn
// about y has trace -1 and r11 = 1, so the third branch gets s = 4, y = 1 and w = 0.
Quat fromMatrix(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21, float r22) {
    Quat q;
    const float trace = r00 + r11 + r22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s, 0.25f * s};
    } else if (r00 > r11 && r00 > r22) {
        const float s = std::sqrt(1.0f + r00 - r11 - r22) * 2.0f;
        q = {0.25f * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s};
    } else if (r11 > r22) {
        const float s = std::sqrt(1.0f + r11 - r00 - r22) * 2.0f;
        q = {(r01 + r10) / s, 0.25f * s, (r12 + r21) / s, (r02 - r20) / s};
    } else {
        const float s = std::sqrt(1.0f + r22 - r00 - r11) * 2.0f;
        q = {(r02 + r20) / s, (r12 + r21) / s, 0.25f * s, (r10 - r01) / s};
    }
    return q.normalized();
}

}  // namespace

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    const Vec3 a = normalize(axis);
    // A quaternion holds half the angle: 90 degrees gives w = cos(45°), about 0.707.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(const Vec3& d) {
    // The rightmost factor turns a vector first: z, then x, then y. eulerAngles reads its angles
    // back for this same order, so the two must change together.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

// Builds just the matrix elements it needs. Pitch comes out within 90 degrees of level and is then
// wrapped, so -30 is returned as 330.
Vec3 Quat::eulerAngles() const {
    const Quat q = normalized();
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float r02 = 2 * (q.x * q.z + q.w * q.y);
    const float r10 = 2 * (q.x * q.y + q.w * q.z);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float r12 = 2 * (q.y * q.z - q.w * q.x);
    const float r20 = 2 * (q.x * q.z - q.w * q.y);
    const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // atan2 with cos(x) from the other row keeps the pitch accurate near the poles, where asin is not.
    const float cx = std::sqrt(r10 * r10 + r11 * r11);
    const float ex = std::atan2(-r12, cx);
    float ey = 0.0f;
    float ez = 0.0f;
    if (cx > 1e-5f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all into y.
        ey = std::atan2(-r20, r00);
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

// Rotates v with two cross products instead of a full matrix. It holds for unit quaternions only,
// and nothing is normalized here.
Vec3 Quat::operator*(const Vec3& v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalize(forward);
    // A normalized vector has length 1, so anything under one half means there was no usable
    // direction.
    if (length(f) < 0.5f) return identity();
    Vec3 r = cross(up, f);
    // With up parallel to the view the cross product vanishes, so another axis that is not
    // parallel to f stands in.
    if (length(r) < 1e-6f) r = cross(std::abs(f.y) < 0.9f ? Vec3::up() : Vec3::forward(), f);
    r = normalize(r);
    // Made anew from f and r, because the given up need not be perpendicular to the view.
    const Vec3 u = cross(f, r);
    return fromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    Quat b = bIn;
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (c < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // Here the rotations are under about 4 degrees apart and sin(theta) nears zero, so a straight
    // blend, normalized again, replaces the division.
    if (c > 0.9995f) {
        return Quat{lerpf(a.x, b.x, t), lerpf(a.y, b.y, t), lerpf(a.z, b.z, t), lerpf(a.w, b.w, t)}.normalized();
    }
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float angleBetween(const Quat& a, const Quat& b) {
    // From the relative rotation's vector part: acos of a dot product near 1 loses all precision in floats.
    const Quat d = a.inverse() * b;
    const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The absolute value treats d and -d alike, which keeps the result within 0 to 180 degrees.
    return 2.0f * std::atan2(v, std::abs(d.w)) * kRadToDeg;
}

// Scales first, then rotates, then moves: each of the first three columns is a scaled axis after
// rotation, the last is the position.
Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 out;
    const Vec3 cx = r * Vec3{s.x, 0, 0};
    const Vec3 cy = r * Vec3{0, s.y, 0};
    const Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0][0] = cx.x;
    out.m[0][1] = cx.y;
    out.m[0][2] = cx.z;
    out.m[0][3] = 0;
    out.m[1][0] = cy.x;
    out.m[1][1] = cy.y;
    out.m[1][2] = cy.z;
    out.m[1][3] = 0;
    out.m[2][0] = cz.x;
    out.m[2][1] = cz.y;
    out.m[2][2] = cz.z;
    out.m[2][3] = 0;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    out.m[3][3] = 1;
    return out;
}

// The product applies o first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k][r] * o.m[c][k];
            out.m[c][r] = v;
        }
    return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, but scale still acts, so a unit direction may come back with
// another length.
Vec3 Mat4::transformDirection(const Vec3& d) const {
    return {m[0][0] * d.x + m[1][0] * d.y + m[2][0] * d.z, m[0][1] * d.x + m[1][1] * d.y + m[2][1] * d.z,
            m[0][2] * d.x + m[1][2] * d.y + m[2][2] * d.z};
}

}  // namespace platform
