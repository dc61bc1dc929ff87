/*
 * Converts between world units and screen pixels for an orthographic view, with one shared scale
 * for both directions.
 */
#include "engine/Camera.h"

namespace mahjong {

void Camera::SetViewport(int widthPx, int heightPx) {
    // At least 1, as the height and the scale made from it are divisors.
    _width = widthPx > 0 ? widthPx : 1;
    _height = heightPx > 0 ? heightPx : 1;
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerUnit();
    // At 540 x 960 and size 5 the scale is 96, so one unit above the centre lands at (270, 384).
    return {(world.x - _position.x) * ppu + _width * 0.5f, _height * 0.5f - (world.y - _position.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float z) const {
    float ppu = PixelsPerUnit();
    return {(screen.x - _width * 0.5f) / ppu + _position.x, (_height * 0.5f - screen.y) / ppu + _position.y,
            z};
}

Rect Camera::VisibleWorldRect() const {
    float halfH = _size, halfW = _size * static_cast<float>(_width) / static_cast<float>(_height);
    return {_position.x - halfW, _position.y - halfH, 2 * halfW, 2 * halfH};
}

}  // namespace mahjong
