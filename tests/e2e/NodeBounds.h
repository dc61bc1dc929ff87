#pragma once
// Screen rectangles of what a node tree shows, for layout tests.
#include <algorithm>
#include <functional>

#include "engine/Node.h"
#include "engine/SpriteNode.h"

namespace mahjong::testing {

// The rectangle (UI units) that a node and everything visible under it cover with sprites.
inline Rect ShownBounds(const Node& root) {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    std::function<void(const Node&)> visit = [&](const Node& node) {
        if (!node.Visible()) return;
        if (const auto* sprite = dynamic_cast<const SpriteNode*>(&node)) {
            const Rect local = sprite->LocalBounds();
            for (const Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.Right(), local.Bottom()}}) {
                const Vec3 at = node.TransformPoint({corner.x, corner.y, 0});
                left = std::min(left, at.x);
                right = std::max(right, at.x);
                bottom = std::min(bottom, at.y);
                top = std::max(top, at.y);
            }
        }
        for (const Node::Ptr& child : node.Children())
            visit(*child);
    };
    visit(root);
    return {left, bottom, right - left, top - bottom};
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

inline bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y &&
           inner.Bottom() <= outer.Bottom();
}

}  // namespace mahjong::testing
