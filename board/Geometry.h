#pragma once
// Small value types of the board model: integer grid positions and plain float vectors
// that the tile notifications hand to views. The engine has its own vector types; the
// gameplay layer converts between the two.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>

namespace mahjong {

// A position on the board grid in half-tile units. A tile at (X, Y) covers X..X+1 and
// Y..Y+1 of its layer; layers grow upward.
struct GridPos {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Layer = 0;

    friend bool operator==(const GridPos& a, const GridPos& b) {
        return a.X == b.X && a.Y == b.Y && a.Layer == b.Layer;
    }
    friend bool operator!=(const GridPos& a, const GridPos& b) { return !(a == b); }
    // Layer first, then row, then column: maps keyed by position iterate bottom up.
    friend bool operator<(const GridPos& a, const GridPos& b) {
        return std::tie(a.Layer, a.Y, a.X) < std::tie(b.Layer, b.Y, b.X);
    }
};

struct GridPosHash {
    std::size_t operator()(const GridPos& p) const noexcept {
        uint64_t h = static_cast<uint32_t>(p.X);
        h = h * 1000003u ^ static_cast<uint32_t>(p.Y);
        h = h * 1000003u ^ static_cast<uint32_t>(p.Layer);
        return std::hash<uint64_t>{}(h);
    }
};

struct Float2 {
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const Float2& a, const Float2& b) { return a.X == b.X && a.Y == b.Y; }
    friend bool operator!=(const Float2& a, const Float2& b) { return !(a == b); }
};

struct Float3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    friend bool operator==(const Float3& a, const Float3& b) {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
    }
    friend bool operator!=(const Float3& a, const Float3& b) { return !(a == b); }
    friend constexpr Float3 operator*(const Float3& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
};

}  // namespace mahjong
