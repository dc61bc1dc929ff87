#pragma once
// Orthographic camera looking along +z. The orthographic size is half the view height in
// world units; screen pixels have their origin at the top-left and grow downwards.
#include "engine/Math.h"

namespace mahjong {

class Camera {
public:
    Vec3 Position() const { return _position; }
    void SetPosition(Vec3 position) { _position = position; }
    float OrthographicSize() const { return _size; }
    void SetOrthographicSize(float size) { _size = size > 1e-6f ? size : 1e-6f; }

    void SetViewport(int widthPx, int heightPx);
    int ViewportWidth() const { return _width; }
    int ViewportHeight() const { return _height; }

    float PixelsPerUnit() const { return static_cast<float>(_height) / (2 * _size); }
    Vec2 WorldToScreen(Vec3 world) const;
    // The world point under a pixel at depth z.
    Vec3 ScreenToWorld(Vec2 screen, float z = 0) const;
    // The visible part of the world plane, in world units (x, y is the bottom-left corner).
    Rect VisibleWorldRect() const;

private:
    Vec3 _position{0, 0, -1000};
    float _size = 5;
    int _width = 540;
    int _height = 960;
};

}  // namespace mahjong
