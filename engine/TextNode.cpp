#include "engine/TextNode.h"

namespace mahjong {

TextNode::Ptr TextNode::Create(std::string name, std::string text, TextStyle style) {
    auto node = std::make_shared<TextNode>(std::move(name));
    node->SetText(std::move(text));
    node->SetStyle(std::move(style));
    return node;
}

void TextNode::Draw(DrawContext& context, const Mat4& world, const Color& color) const {
    if (_text.empty() || color.a <= 0) return;
    context.DrawText(_text, _style, world, color);
}

}  // namespace mahjong
