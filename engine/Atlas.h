#pragma once
// Sprite atlases: one RGBA texture and named pixel rectangles in it, some with 9-slice
// borders. On disk: art/<address>.json next to its PNG:
//   { "texture": "name.png", "sprites": { "dot_01": { "x": 0, "y": 0, "w": 128, "h": 168,
//     "border": [16, 16, 16, 16] } } }     (border = left, top, right, bottom; optional)
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace mahjong {

struct SpriteBorder {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct SpriteRect {
    int x = 0, y = 0, w = 0, h = 0;
    SpriteBorder border;
    bool operator==(const SpriteRect&) const = default;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    SpriteRect rect;
    std::string name;
    bool Valid() const { return texture != nullptr && rect.w > 0 && rect.h > 0; }
    Vec2 PixelSize() const { return {static_cast<float>(rect.w), static_cast<float>(rect.h)}; }
};

// The parsed JSON of an atlas, before its texture is loaded.
struct AtlasData {
    std::string texture;
    std::map<std::string, SpriteRect> sprites;
};

// Never throws; on malformed text returns nullopt and says why in *error.
std::optional<AtlasData> ParseAtlasJson(std::string_view text, std::string* error = nullptr);

class Atlas {
public:
    Atlas() = default;
    // Sprites whose rectangle leaves the texture are dropped (and logged).
    Atlas(std::shared_ptr<Texture> texture, const std::map<std::string, SpriteRect>& sprites);

    std::optional<Sprite> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return _sprites.count(std::string(name)) > 0; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    const std::map<std::string, SpriteRect>& Sprites() const { return _sprites; }

private:
    std::shared_ptr<Texture> _texture;
    std::map<std::string, SpriteRect> _sprites;
};

}  // namespace mahjong
