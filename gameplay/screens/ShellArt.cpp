/*
 * Draws a few white shapes in code and assembles panels, badges, buttons, toggles and labels from
 * them by tinting and stretching. The ShellArt constructor makes the sprites, and the Make
 * functions size them, scaling the border so that one corner texture serves many radii. Parts are
 * found again by child name ("body", "shadow", "lip", "track", "knob"), so renaming one silently
 * stops its later resizing or recolouring. Label colours not given by the caller are chosen by
 * contrast with the background.
 */
#include "gameplay/screens/ShellArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mahjong {

namespace {

// Pixels from a coverage function of the pixel's centre (0 transparent, 1 opaque), as
// white with that alpha. Four samples per axis smooth the edges.
std::shared_ptr<Texture> Generate(int w, int h, const std::string& name,
                                  const std::function<float(float x, float y)>& coverage) {
    Image pixels(w, h);
    // A null texture is passed on to WholeSprite, which then gives the sprite an empty rectangle.
    if (pixels.Empty()) return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    sum += coverage(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                    static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
            // The clamp comes after averaging, so samples may lie outside 0 to 1. Eight samples of
            // 1 and eight of 0 average 0.5, which rounds to alpha 128.
            const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(sum / 16, 0.0f, 1.0f) * 255));
            pixels.SetPixel(x, y, {255, 255, 255, alpha});
        }
    }
    return std::make_shared<Texture>(pixels, name);
}

// Signed distance from a point to a rounded rectangle spanning [0, w] x [0, h].
float RoundedDistance(float x, float y, float w, float h, float r) {
    // Negative inside, zero on the edge, positive outside; r must not exceed half the shorter
    // side. For a 100 by 100 shape with r 20, the centre gives -30 - 20 = -50, and the corner (0,
    // 0) gives hypot(20, 20) - 20, about 8.3.
    const float qx = std::fabs(x - w / 2) - (w / 2 - r);
    const float qy = std::fabs(y - h / 2) - (h / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

Sprite WholeSprite(std::shared_ptr<Texture> texture, const std::string& name, int border) {
    Sprite s;
    // The size must be read before the texture is moved into the sprite below.
    s.rect = {0,
              0,
              texture ? texture->Width() : 0,
              texture ? texture->Height() : 0,
              {border, border, border, border}};
    s.texture = std::move(texture);
    s.name = name;
    return s;
}

TextStyle Style(float size, bool bold, TextAlign align, float maxWidth) {
    TextStyle style;
    style.font = bold ? ShellFonts::Bold : ShellFonts::Regular;
    style.size = size;
    style.align = align;
    style.maxWidth = maxWidth;
    // The pivot follows the alignment, so a left or right aligned label's position marks the edge
    // its text starts or ends at.
    if (align == TextAlign::Left) style.pivot = {0, 0.5f};
    if (align == TextAlign::Right) style.pivot = {1, 0.5f};
    return style;
}

float Luminance(Color c) {
    // Undoes the sRGB curve, since luminance has to be summed from linear light. Alpha is ignored.
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

}  // namespace

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The order of the colours doesn't matter: equal ones give 1, black and white give 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ReadableTextOn(Color background) {
    // A tie goes to white.
    return ContrastRatio(ShellColors::White, background) >= ContrastRatio(ShellColors::Ink, background)
               ? ShellColors::White
               : ShellColors::Ink;
}

ShellArt::ShellArt() {
    constexpr int r = Radius;
    // Two corners of r leave a 4-pixel middle to stretch between the borders.
    constexpr int side = 2 * r + 4;
    // Half minus the distance makes a one-pixel ramp centred on the edge: 1 at half a pixel
    // inside, 0.5 on the edge, 0 at half a pixel outside.
    _rounded =
        WholeSprite(Generate(side, side, "shell_rounded",
                             [](float x, float y) { return 0.5f - RoundedDistance(x, y, side, side, r); }),
                    "shell_rounded", r);

    constexpr int b = ShadowBlur;
    constexpr int shadowSide = side + 2 * b;
    _shadow = WholeSprite(Generate(shadowSide, shadowSide, "shell_shadow",
                                   [](float x, float y) {
                                       const float d = RoundedDistance(x - b, y - b, side, side, r);
                                       // Full strength lasts until a quarter of the blur inside
                                       // the edge and reaches zero one blur outside it, just at
                                       // the texture's margin. On the edge t is 0.8, which the
                                       // smoothing curve below turns into about 0.9.
                                       const float t =
                                           std::clamp(1 - (d + b * 0.25f) / (b * 1.25f), 0.0f, 1.0f);
                                       return t * t * (3 - 2 * t);
                                   }),
                          "shell_shadow", r + b);

    constexpr int disc = 128;
    _disc =
        WholeSprite(Generate(disc, disc, "shell_disc",
                             [](float x, float y) {
                                 return 0.5f - (std::hypot(x - disc / 2.0f, y - disc / 2.0f) - disc / 2.0f);
                             }),
                    "shell_disc", 0);

    // Alpha grows with the row, from nearly 0 to nearly 1; the shade is the same across the width.
    _shade = WholeSprite(Generate(4, 128, "shell_shade", [](float, float y) { return y / 128; }),
                         "shell_shade", 0);
}

SpriteNode::Ptr MakeRounded(const ShellArt& art, std::string name, Vec2 size, Color color, float radius) {
    auto node = SpriteNode::Create(std::move(name), art.Rounded());
    node->SetSize(size);
    node->SetColor(color);
    // Corners can't be larger than half the shorter side: a 200 by 60 shape asked for radius 80
    // gets 30 and becomes a pill.
    radius = std::min({radius, size.x / 2, size.y / 2});
    node->SetBorderScale(radius / ShellArt::Radius);
    return node;
}

Node::Ptr MakeBadge(const ShellArt& art, std::string name, Vec2 size, Color color, float radius,
                    UILabel::Ptr label) {
    auto badge = Node::Create(std::move(name));
    // A square whose radius reaches half its side is a circle and uses the disc: 100 by 100 with
    // radius 50 does, with radius 40 it doesn't.
    badge->AddChild(size.x == size.y && radius >= size.x / 2 ? [&] {
        auto disc = SpriteNode::Create("body", art.Disc());
        disc->SetSize(size);
        disc->SetColor(color);
        return disc;
    }() : MakeRounded(art, "body", size, color, radius));
    if (label) badge->AddChild(label);
    return badge;
}

Node::Ptr MakePanel(const ShellArt& art, std::string name, Vec2 size, Color color, float radius) {
    auto panel = Node::Create(std::move(name));
    auto shadow = SpriteNode::Create("shadow", art.Shadow());
    shadow->SetColor(Color(0.05f, 0.1f, 0.15f, 0.45f));
    shadow->SetLocalPosition({0, -14, 0});
    panel->AddChild(shadow);
    panel->AddChild(MakeRounded(art, "body", size, color, radius));
    // Gives the shadow its first size, so both parts must already be children under their names.
    ResizePanel(*panel, size, radius);
    return panel;
}

void ResizePanel(Node& panel, Vec2 size, float radius) {
    // Clamped as in MakeRounded, so body and shadow keep matching corners after a resize.
    const float scale = std::min({radius, size.x / 2, size.y / 2}) / ShellArt::Radius;
    if (auto* body = dynamic_cast<SpriteNode*>(panel.Find("body"))) {
        body->SetSize(size);
        body->SetBorderScale(scale);
    }
    if (auto* shadow = dynamic_cast<SpriteNode*>(panel.Find("shadow"))) {
        // The shadow texture has a blur margin on each side that scales with its corners. At scale
        // 0.5 the shadow is larger than the body by one ShadowBlur in total, half on each side.
        const float grow = 2 * ShellArt::ShadowBlur * scale;
        shadow->SetSize({size.x + grow, size.y + grow});
        shadow->SetBorderScale(scale);
    }
}

UILabel::Ptr MakeLabel(std::string name, std::string text, float size, Color color, bool bold,
                       TextAlign align, float maxWidth) {
    auto label = UILabel::Create(std::move(name), std::move(text), size, color, align);
    label->SetStyle(Style(size, bold, align, maxWidth));
    return label;
}

// The label keeps its colour, so a caller that changes a button from dark to light has to choose
// the text colour again.
void SetButtonColor(UIButton& button, Color color) {
    button.normalTint = color;
    button.pressedTint = ShellColors::Darker(color, 0.88f);
    // Moves 60% of the way to grey: a channel of 255 becomes 198, and one of 0 becomes 96.
    button.disabledTint = Lerp(color, Color::Rgb8(160, 160, 160), 0.6f);
    if (Node* lip = button.Find("lip")) lip->SetColor(ShellColors::Darker(color));
    button.SetInteractable(button.Interactable());  // repaints the background
}

UIButton::Ptr MakeButton(const ShellArt& art, std::string name, Vec2 size, Color color, std::string text,
                         float fontSize, std::optional<Color> textColor) {
    auto button = UIButton::Create(std::move(name), art.Rounded(), size, std::move(text), fontSize);
    // Ends are fully round up to a height of 160; taller buttons keep a radius of 80.
    const float radius = std::min(size.y / 2, 80.0f);
    button->Background()->SetBorderScale(radius / ShellArt::Radius);
    auto lip = MakeRounded(art, "lip", size, ShellColors::Darker(color), radius);
    lip->SetLocalPosition({0, -10, 0});
    button->AddChild(lip);
    // First among the children, so the lip comes before the label instead of covering it.
    lip->SetSiblingIndex(0);
    // Leaves 20 units free at each side: a button 400 wide gives its text 360.
    TextStyle label = Style(fontSize, true, TextAlign::Center, size.x - 40);
    label.maxHeight = size.y - 20;  // long words and wrapped labels shrink to stay on the button
    button->Label()->SetStyle(label);
    button->Label()->SetColor(textColor.value_or(ReadableTextOn(color)));
    // Comes after the lip is attached, because the lip is looked up by name.
    SetButtonColor(*button, color);
    return button;
}

UIButton::Ptr MakeRoundButton(const ShellArt& art, std::string name, float diameter, Color color,
                              std::string glyph, std::optional<Color> glyphColor) {
    auto button = UIButton::Create(std::move(name), art.Disc(), {diameter, diameter}, std::move(glyph),
                                   diameter * 0.5f);
    auto lip = SpriteNode::Create("lip", art.Disc());
    lip->SetSize({diameter, diameter});
    lip->SetLocalPosition({0, -8, 0});
    button->AddChild(lip);
    lip->SetSiblingIndex(0);
    button->Label()->SetStyle(Style(diameter * 0.5f, true, TextAlign::Center, 0));
    button->Label()->SetColor(glyphColor.value_or(ReadableTextOn(color)));
    SetButtonColor(*button, color);
    return button;
}

UIToggle::Ptr MakeToggle(const ShellArt& art, std::string name, Vec2 size) {
    auto toggle = UIToggle::Create(std::move(name), size);
    if (auto* track = dynamic_cast<SpriteNode*>(toggle->Find("track"))) {
        track->SetSprite(art.Rounded());
        // Half the height as radius makes the track's ends half circles.
        track->SetBorderScale(size.y / 2 / ShellArt::Radius);
    }
    if (auto* knob = dynamic_cast<SpriteNode*>(toggle->Find("knob"))) {
        knob->SetSprite(art.Disc());
        knob->SetColor(ShellColors::White);
    }
    toggle->onColor = ShellColors::Green;
    toggle->offColor = Color::Rgb8(196, 190, 180);
    // Hands the toggle its own state again now that both colours are set, so it stays on or off as
    // it was.
    toggle->SetOn(toggle->IsOn());
    return toggle;
}

ShadowedText::ShadowedText(std::string name, float size, Color color, Color shadow, Vec2 shadowOffset)
    : _root(Node::Create(std::move(name))) {
    _shadow = TextNode::Create("shadow", "", Style(size, true, TextAlign::Center, 0));
    _shadow->SetColor(shadow);
    _shadow->SetLocalPosition({shadowOffset.x, shadowOffset.y, 0});
    _text = TextNode::Create("text", "", Style(size, true, TextAlign::Center, 0));
    _text->SetColor(color);
    // The shadow goes in first so that the text lies over it.
    _root->AddChild(_shadow);
    _root->AddChild(_text);
}

void ShadowedText::SetText(const std::string& text) {
    // Both nodes need the same string, or the shadow would no longer match the letters above it.
    _shadow->SetText(text);
    _text->SetText(text);
}

void ShadowedText::SetMaxWidth(float maxWidth) {
    for (const TextNode::Ptr& node : {_shadow, _text}) {
        // Editing a copy of the node's style keeps its font, size and alignment. Both nodes get
        // the same limits, so text and shadow are fitted alike.
        TextStyle style = node->Style();
        style.maxWidth = maxWidth;
        // At size 60 the limit is 90, too low for two lines.
        style.maxHeight = style.size * 1.5f;  // one line
        node->SetStyle(style);
    }
}

}  // namespace mahjong
