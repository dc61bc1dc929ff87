#pragma once
// What a drawable node asks of the renderer. Corners are world positions in the order
// bottom-left, bottom-right, top-right, top-left; the source rectangle is in texture pixels.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/Math.h"

namespace mahjong {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font = "DejaVuSans.ttf";  // file name found by the font locator
    float size = 32;                      // line height class in local units
    TextAlign align = TextAlign::Center;
    float maxWidth = 0;  // wrap width in local units; 0 = one line
    // With maxWidth: the block's height limit in local units (0 = none). Text that needs
    // more room, or a word wider than maxWidth, is drawn smaller (engine/TextLayout.h).
    float maxHeight = 0;
    Vec2 pivot{0.5f, 0.5f};  // which point of the text block sits at the node
    // Sprites for inline tags <sprite name="ad"> (one-line texts); null: tags are plain text.
    std::shared_ptr<const Atlas> inlineSprites;
    bool operator==(const TextStyle&) const = default;
};

// A text cut at its inline sprite tags: runs of text and sprite names, in order.
struct TextRun {
    bool sprite = false;
    std::string value;
    bool operator==(const TextRun&) const = default;
};
// Recognises <sprite name="x"> and <sprite name=x>; anything else stays text.
std::vector<TextRun> SplitInlineSprites(const std::string& text);

using Quad = std::array<Vec3, 4>;

// True when the quad shows its front (counter-clockwise on screen with y up).
inline bool FacesCamera(const Quad& c) {
    float cross = (c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x);
    return cross > 0;
}

class DrawContext {
public:
    virtual ~DrawContext() = default;
    // src in texture pixels; mirrorX swaps the left and right edges of the source.
    virtual void DrawQuad(Texture& texture, const Rect& src, const Quad& corners, const Color& color,
                          bool mirrorX = false) = 0;
    virtual void DrawText(const std::string& text, const TextStyle& style, const Mat4& world,
                          const Color& color) = 0;
};

}  // namespace mahjong
