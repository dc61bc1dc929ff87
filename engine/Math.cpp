/*
 * Converts hex colours and builds, combines, inverts and takes apart affine transforms. Matrices
 * are indexed row first and act on column vectors, with the translation in the fourth column. The
 * builders fill in only the entries they need and count on a default Mat4 being the identity.
 */
#include "engine/Math.h"

#include <cctype>

namespace mahjong {

namespace {
// Gives -1 for anything that is not a hex digit, which FromHex takes as a sign to give up.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha staying at 1 because only three pairs
// are read. A wrong length or a bad digit gives white.
Color Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return White();
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[2 * i]);
        int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return White();
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Takes degrees and equals Ry * Rx * Rz: a vector turns about z first, then x, then y.
// EulerDegrees depends on this exact order.
Mat4 Mat4::RotationEuler(Vec3 d) {
    float a = d.x * kDegToRad, b = d.y * kDegToRad, c = d.z * kDegToRad;
    float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
          sc = std::sin(c);
    Mat4 r;
    r.m[0][0] = cb * cc + sb * sa * sc;
    r.m[0][1] = -cb * sc + sb * sa * cc;
    r.m[0][2] = sb * ca;
    r.m[1][0] = ca * sc;
    r.m[1][1] = ca * cc;
    r.m[1][2] = -sa;
    r.m[2][0] = -sb * cc + cb * sa * sc;
    r.m[2][1] = sb * sc + cb * sa * cc;
    r.m[2][2] = cb * ca;
    return r;
}

// Same result as Translation * RotationEuler * Scaling without the full products. Scale is applied
// first, so it multiplies the columns.
Mat4 Mat4::Trs(Vec3 t, Vec3 euler, Vec3 s) {
    Mat4 r = euler == Vec3{} ? Mat4{} : RotationEuler(euler);  // most nodes are not rotated
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= s.x;
        r.m[row][1] *= s.y;
        r.m[row][2] *= s.z;
    }
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Mat4 Mat4::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3{}) return {};
    Vec3 right = Cross(up, f).Normalized();
    // An up parallel to forward gives no cross product, so -z stands in for it. Forward and up
    // both (0, 1, 0) then give right = (1, 0, 0). If forward lies along z as well, a fixed right
    // is used.
    if (right == Vec3{}) right = Cross(Vec3{0, 0, -1}, f).Normalized();
    if (right == Vec3{}) right = Vec3::Right();
    Vec3 u = Cross(f, right);
    Mat4 r;
    Vec3 cols[3] = {right, u, f};
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = cols[c].x;
        r.m[1][c] = cols[c].y;
        r.m[2][c] = cols[c].z;
    }
    return r;
}

// In a * b, b acts on a point first, so a parent's matrix belongs on the left.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// The bottom row is ignored and there is no perspective divide.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Column lengths carry no sign, so a mirrored axis with scale -1 reads as 1.
Vec3 Mat4::LossyScale() const {
    return {Vec3{m[0][0], m[1][0], m[2][0]}.Length(), Vec3{m[0][1], m[1][1], m[2][1]}.Length(),
            Vec3{m[0][2], m[1][2], m[2][2]}.Length()};
}

Mat4 Mat4::Inverse() const {
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // A flattened transform cannot be inverted and gives the identity. Very small scales count
    // too: a uniform 0.00001 has a determinant of 1e-15.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Mat4 r;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // Undoing q = A * p + t gives p = A⁻¹ * q - A⁻¹ * t, so the offset must pass through the
    // inverted 3x3 part. This assumes a bottom row of 0, 0, 0, 1.
    Vec3 t = r.TransformVector(Translation());
    r.m[0][3] = -t.x;
    r.m[1][3] = -t.y;
    r.m[2][3] = -t.z;
    return r;
}

Vec3 Mat4::EulerDegrees() const {
    // Rounding can push the entry slightly past 1, where asin would return NaN. The matrix should
    // hold rotation only, as scale would distort the angles.
    float sa = std::clamp(-m[1][2], -1.0f, 1.0f);
    float a = std::asin(sa);
    float b, c;
    if (std::fabs(std::cos(a)) > 1e-5f) {
        b = std::atan2(m[0][2], m[2][2]);
        c = std::atan2(m[1][0], m[1][1]);
    } else {
        // With x at ±90 degrees, y and z turn about the same axis and only their combination can
        // be recovered. Angles (90, 30, 10) read back as (90, 20, 0), which is the same rotation.
        b = std::atan2(-m[2][0], m[0][0]);
        c = 0;
    }
    return {a * kRadToDeg, b * kRadToDeg, c * kRadToDeg};
}

}  // namespace mahjong
