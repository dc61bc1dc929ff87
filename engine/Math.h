#pragma once
// Small vector, colour and matrix types for the scene. World space is y-up; the camera looks
// along +z, so a smaller z is nearer to the viewer. Euler angles are degrees, applied z first,
// then x, then y (R = Ry * Rx * Rz).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace mahjong {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr Vec2 XY() const { return {x, y}; }
    // Unit vector, or zero when shorter than 0.00001.
    Vec3 Normalized() const {
        float l = Length();
        return l < 0.00001f ? Vec3{} : *this / l;
    }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Linear RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgb8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); white on malformed text.
    static Color FromHex(std::string_view hex);
};
constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Axis-aligned rectangle; x, y is its minimum corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Affine 4x4 matrix acting on column vectors: p' = M * p.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scaling(Vec3 s);
    static Mat4 RotationEuler(Vec3 degrees);
    // Translation * rotation * scale.
    static Mat4 Trs(Vec3 t, Vec3 eulerDegrees, Vec3 s);
    // Rotation whose +z axis is forward and whose +y axis leans towards up.
    static Mat4 LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Length of each basis column (the scale part; signs are lost).
    Vec3 LossyScale() const;
    // Inverse of an affine matrix; identity when singular.
    Mat4 Inverse() const;
    // Euler degrees (z, x, y order) of the rotation part of a pure rotation matrix.
    Vec3 EulerDegrees() const;
};

}  // namespace mahjong
