/*
 * Keeps weak references to nodes with their anchors and turns each anchor into a position whenever
 * Apply runs; entries of destroyed nodes are purged along the way.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>

namespace mahjong {

void UILayout::Add(const Node::Ptr& node, UIAnchor anchor) {
    // Adding a node again replaces its anchor, so a node has at most one entry.
    Remove(node.get());
    _entries.push_back({node, anchor});
}

void UILayout::Remove(const Node* node) {
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(),
                       [node](const Entry& e) { return e.node.expired() || e.node.lock().get() == node; }),
        _entries.end());
}

// With a safe area starting at x = -400 and 800 wide, anchor 1 and offset -20 give x = 380.
Vec2 UILayout::Resolve(const Scene& scene, const UIAnchor& anchor) {
    Rect safe = scene.SafeAreaInUi();
    return {safe.x + safe.w * anchor.anchor.x + anchor.offset.x,
            safe.y + safe.h * anchor.anchor.y + anchor.offset.y};
}

void UILayout::Apply(const Scene& scene) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto node = it->node.lock();
        if (!node) {
            it = _entries.erase(it);
            continue;
        }
        Vec2 p = Resolve(scene, it->anchor);
        node->SetPosition({p.x, p.y, node->Position().z});
        ++it;
    }
}

}  // namespace mahjong
