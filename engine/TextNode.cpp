/*
 * Splits text into plain runs and inline sprite runs, and provides a node that hands its stored
 * text and style to the draw context. Splitting is a single left-to-right scan that keeps no state
 * between calls, and a tag it cannot accept stays in the output as literal text.
 */
#include "engine/TextNode.h"

namespace mahjong {

std::vector<TextRun> SplitInlineSprites(const std::string& text) {
    std::vector<TextRun> runs;
    auto addText = [&](const std::string& t) {
        if (t.empty()) return;
        // Neighbouring text merges into one run, so a rejected tag does not split the words around
        // it.
        if (!runs.empty() && !runs.back().sprite)
            runs.back().value += t;
        else
            runs.push_back({false, t});
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find("<sprite", pos);
        if (open == std::string::npos) break;
        size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        std::string inner = text.substr(open + 7, close - open - 7);  // after "<sprite"
        size_t name = inner.find("name=");
        std::string value;
        if (name != std::string::npos) {
            value = inner.substr(name + 5);
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
        }
        // The value runs to the end of the tag, so a further attribute after the name leaves a
        // space in it and fails here. The leading space check rejects longer words such as
        // "<sprites name=x>".
        bool valid = !value.empty() && value.find_first_of("\" <>") == std::string::npos &&
                     (inner.empty() || inner.front() == ' ');
        if (!valid) {
            addText(text.substr(pos, close + 1 - pos));
            pos = close + 1;
            continue;
        }
        addText(text.substr(pos, open - pos));
        runs.push_back({true, value});
        pos = close + 1;
    }
    addText(text.substr(pos));
    return runs;
}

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
