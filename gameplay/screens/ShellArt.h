#pragma once
// The look of the app shell's screens: a palette, a few generated sprites (a 9-sliced
// rounded rectangle, its soft shadow, a disc, a vertical shade) and the widgets made from
// them. Sizes are in UI units of the 1080-wide reference screen.
#include <memory>
#include <optional>
#include <string>

#include "engine/SpriteNode.h"
#include "engine/TextNode.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {

namespace ShellColors {
// Deep enough that white text on them reads at 4.5:1 or better; gold and cream carry ink.
inline constexpr Color Ink = Color::Rgb8(44, 62, 74);
inline constexpr Color Muted = Color::Rgb8(100, 110, 118);
inline constexpr Color Cream = Color::Rgb8(255, 250, 240);
inline constexpr Color CreamDark = Color::Rgb8(238, 226, 206);
inline constexpr Color Green = Color::Rgb8(40, 128, 72);
inline constexpr Color Red = Color::Rgb8(196, 62, 50);
inline constexpr Color Gold = Color::Rgb8(246, 196, 88);
inline constexpr Color Teal = Color::Rgb8(30, 112, 124);
inline constexpr Color Sky = Color::Rgb8(34, 114, 164);
// The plate behind messages over the board.
inline constexpr Color MessagePlate = Color::Rgb8(36, 46, 56);
inline constexpr Color White = Color::White();
// Darker variant of a colour, for a button's lip and pressed look.
constexpr Color Darker(Color c, float f = 0.78f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
}  // namespace ShellColors

// Contrast ratio of two opaque colours (1 to 21), from their relative luminance.
float ContrastRatio(Color a, Color b);
// White or ink, whichever reads better on that background.
Color ReadableTextOn(Color background);

namespace ShellFonts {
inline constexpr const char* Regular = "DejaVuSans.ttf";
inline constexpr const char* Bold = "DejaVuSans-Bold.ttf";
}  // namespace ShellFonts

class ShellArt {
public:
    // Corner radius, in pixels, of the rounded sprite; the shadow adds its blur around it.
    static constexpr int Radius = 48;
    static constexpr int ShadowBlur = 28;

    ShellArt();

    const Sprite& Rounded() const { return _rounded; }
    const Sprite& Shadow() const { return _shadow; }
    const Sprite& Disc() const { return _disc; }
    // Transparent at the top, opaque at the bottom.
    const Sprite& Shade() const { return _shade; }

private:
    Sprite _rounded;
    Sprite _shadow;
    Sprite _disc;
    Sprite _shade;
};

// A rounded rectangle of that size and corner radius (clamped to half the shorter side).
SpriteNode::Ptr MakeRounded(const ShellArt& art, std::string name, Vec2 size, Color color, float radius);
// A rounded plate with a label on it. Colours multiply down the tree, so the label is the
// plate's sibling, not its child.
Node::Ptr MakeBadge(const ShellArt& art, std::string name, Vec2 size, Color color, float radius,
                    UILabel::Ptr label);
// A rounded card with a soft shadow under it; children go on the returned node.
Node::Ptr MakePanel(const ShellArt& art, std::string name, Vec2 size, Color color, float radius = 56);
void ResizePanel(Node& panel, Vec2 size, float radius = 56);
UILabel::Ptr MakeLabel(std::string name, std::string text, float size, Color color, bool bold = false,
                       TextAlign align = TextAlign::Center, float maxWidth = 0);
// A rounded button with a darker lip under it and a bold label.
// Without a text colour the label takes the readable one for the button's colour.
UIButton::Ptr MakeButton(const ShellArt& art, std::string name, Vec2 size, Color color, std::string text = {},
                         float fontSize = 56, std::optional<Color> textColor = std::nullopt);
// A round button showing one glyph (a DejaVu symbol).
UIButton::Ptr MakeRoundButton(const ShellArt& art, std::string name, float diameter, Color color,
                              std::string glyph, std::optional<Color> glyphColor = std::nullopt);
// A switch with a rounded track and a round knob.
UIToggle::Ptr MakeToggle(const ShellArt& art, std::string name, Vec2 size);
// Recolours a button made by MakeButton (background, pressed look and lip).
void SetButtonColor(UIButton& button, Color color);

// A text with a soft drop shadow, for titles over pictures.
class ShadowedText {
public:
    ShadowedText(std::string name, float size, Color color, Color shadow = Color(0, 0, 0, 0.35f),
                 Vec2 shadowOffset = {0, -8});
    const Node::Ptr& Root() const { return _root; }
    void SetText(const std::string& text);
    // A text wider than this shrinks to fit on its one line.
    void SetMaxWidth(float maxWidth);

private:
    Node::Ptr _root;
    TextNode::Ptr _shadow;
    TextNode::Ptr _text;
};

}  // namespace mahjong
