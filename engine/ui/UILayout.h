#pragma once
// Anchors nodes of the UI root to the screen's safe area: an anchor of (0, 1) is the safe
// area's top-left corner, (0.5, 0.5) its centre; the offset is added in UI units. Apply it
// after the screen or safe area changes (or every frame from a late-update hook: it is cheap).
#include <memory>
#include <vector>

#include "engine/Scene.h"

namespace mahjong {

struct UIAnchor {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;
};

class UILayout {
public:
    void Add(const Node::Ptr& node, UIAnchor anchor);
    void Remove(const Node* node);
    // Places every live node; forgets destroyed ones.
    void Apply(const Scene& scene);
    // The UI position an anchor stands for.
    static Vec2 Resolve(const Scene& scene, const UIAnchor& anchor);

private:
    struct Entry {
        std::weak_ptr<Node> node;
        UIAnchor anchor;
    };
    std::vector<Entry> _entries;
};

}  // namespace mahjong
