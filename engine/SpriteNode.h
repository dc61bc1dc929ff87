#pragma once
// A node that draws a sprite stretched to its size (local units; the sprite's pixel size when
// unset). A sprite with a border is drawn 9-sliced: corners keep their size, edges and centre
// stretch. Rotations about x or y project the quad, so a turning sprite narrows and, past
// 90 degrees, shows its back: the back sprite if one is set, nothing if the back face is
// hidden, else the sprite itself mirrored.
#include <optional>

#include "engine/Atlas.h"
#include "engine/Node.h"

namespace mahjong {

class SpriteNode : public Node {
public:
    using Ptr = std::shared_ptr<SpriteNode>;
    explicit SpriteNode(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name = {}, std::optional<Sprite> sprite = std::nullopt);

    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::optional<Sprite> sprite) { _sprite = std::move(sprite); }
    const std::optional<Sprite>& BackSprite() const { return _back; }
    void SetBackSprite(std::optional<Sprite> sprite) { _back = std::move(sprite); }
    bool HideBackFace() const { return _hideBack; }
    void SetHideBackFace(bool hide) { _hideBack = hide; }

    // Local size; zero means the sprite's pixel size.
    Vec2 Size() const;
    void SetSize(Vec2 size) { _size = size; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    // Local units per border pixel of a 9-sliced sprite.
    void SetBorderScale(float scale) { _borderScale = scale; }
    // Local rectangle the sprite covers.
    Rect LocalBounds() const;

    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context, const Mat4& world, const Color& color) const override;

private:
    std::optional<Sprite> _sprite;
    std::optional<Sprite> _back;
    bool _hideBack = false;
    Vec2 _size;
    Vec2 _pivot{0.5f, 0.5f};
    float _borderScale = 1;
};

}  // namespace mahjong
