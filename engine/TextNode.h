#pragma once
// A node that draws one block of text with the renderer's fonts, in the node's colour.
#include <string>

#include "engine/DrawContext.h"
#include "engine/Node.h"

namespace mahjong {

class TextNode : public Node {
public:
    using Ptr = std::shared_ptr<TextNode>;
    explicit TextNode(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name = {}, std::string text = {}, TextStyle style = {});

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const TextStyle& Style() const { return _style; }
    void SetStyle(TextStyle style) { _style = std::move(style); }
    void SetFontSize(float size) { _style.size = size; }

    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context, const Mat4& world, const Color& color) const override;

private:
    std::string _text;
    TextStyle _style;
};

}  // namespace mahjong
