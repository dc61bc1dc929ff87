#include "engine/SpriteNode.h"

#include <algorithm>

#include "engine/DrawContext.h"

namespace mahjong {

SpriteNode::Ptr SpriteNode::Create(std::string name, std::optional<Sprite> sprite) {
    auto node = std::make_shared<SpriteNode>(std::move(name));
    node->SetSprite(std::move(sprite));
    return node;
}

Vec2 SpriteNode::Size() const {
    if (_size.x != 0 || _size.y != 0) return _size;
    return _sprite ? _sprite->PixelSize() : Vec2{};
}

Rect SpriteNode::LocalBounds() const {
    Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

namespace {
Quad Corners(const Mat4& world, float x0, float y0, float x1, float y1) {
    return {world.TransformPoint({x0, y0, 0}), world.TransformPoint({x1, y0, 0}),
            world.TransformPoint({x1, y1, 0}), world.TransformPoint({x0, y1, 0})};
}

// Splits [0, size] into three spans whose ends keep their border lengths, shrinking both
// borders evenly when the size is smaller than their sum.
void Spans(float size, float a, float b, float out[4]) {
    if (a + b > size && a + b > 0) {
        float k = size / (a + b);
        a *= k;
        b *= k;
    }
    out[0] = 0;
    out[1] = a;
    out[2] = size - b;
    out[3] = size;
}

void DrawSprite(DrawContext& context, const Sprite& sprite, const Mat4& world, const Rect& bounds,
                float borderScale, const Color& color, bool mirrorX) {
    const SpriteRect& r = sprite.rect;
    if (!sprite.rect.border.Any()) {
        Rect src{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                 static_cast<float>(r.h)};
        context.DrawQuad(*sprite.texture, src,
                         Corners(world, bounds.x, bounds.y, bounds.Right(), bounds.Bottom()), color, mirrorX);
        return;
    }
    const SpriteBorder& b = r.border;
    float xs[4], ys[4];  // local spans, y from the bottom
    // Seen from the back the image's right border lies at the local left.
    Spans(bounds.w, (mirrorX ? b.right : b.left) * borderScale, (mirrorX ? b.left : b.right) * borderScale,
          xs);
    Spans(bounds.h, b.bottom * borderScale, b.top * borderScale, ys);
    // Source spans: x left to right, y top to bottom in the texture.
    float sx[4] = {static_cast<float>(r.x), static_cast<float>(r.x + b.left),
                   static_cast<float>(r.x + r.w - b.right), static_cast<float>(r.x + r.w)};
    float sy[4] = {static_cast<float>(r.y + r.h), static_cast<float>(r.y + r.h - b.bottom),
                   static_cast<float>(r.y + b.top), static_cast<float>(r.y)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            float srcTop = sy[j + 1], srcBottom = sy[j];
            int column = mirrorX ? 2 - i : i;
            Rect src{sx[column], srcTop, sx[column + 1] - sx[column], srcBottom - srcTop};
            // Borders that meet leave no middle in the source: stretch the pixel where they meet.
            if (src.w <= 0) src = {src.x - 0.5f, src.y, 1, src.h};
            if (src.h <= 0) src = {src.x, src.y - 0.5f, src.w, 1};
            context.DrawQuad(*sprite.texture, src,
                             Corners(world, bounds.x + xs[i], bounds.y + ys[j], bounds.x + xs[i + 1],
                                     bounds.y + ys[j + 1]),
                             color, mirrorX);
        }
}
}  // namespace

void SpriteNode::Draw(DrawContext& context, const Mat4& world, const Color& color) const {
    if (!_sprite || !_sprite->Valid() || color.a <= 0) return;
    Rect bounds = LocalBounds();
    if (bounds.w == 0 || bounds.h == 0) return;
    Quad outline = Corners(world, bounds.x, bounds.y, bounds.Right(), bounds.Bottom());
    if (FacesCamera(outline)) {
        DrawSprite(context, *_sprite, world, bounds, _borderScale, color, false);
    } else if (_back && _back->Valid()) {
        DrawSprite(context, *_back, world, bounds, _borderScale, color, true);
    } else if (!_hideBack) {
        DrawSprite(context, *_sprite, world, bounds, _borderScale, color, false);
    }
}

}  // namespace mahjong
