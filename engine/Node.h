#pragma once
// Scene nodes: a tree of local transforms (position, Euler rotation in degrees, scale),
// visibility, alpha and colour that multiply down the tree, sorting layer and order, an
// optional box collider on a named layer and an optional pointer handler.
//
// Nodes are shared: a parent owns its children; tweens and tasks hold weak references, so a
// node dropped from the tree while something animates it is simply no longer animated.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace mahjong {

class DrawContext;

// A box in the node's local xy plane; hit by rays into the screen.
struct Collider {
    std::string layer = "Default";
    Vec2 size{1, 1};
    Vec2 center{0, 0};
    bool enabled = true;
};

struct PointerEvent {
    int pointerId = 0;
    Vec2 screen;       // pixels, origin top-left
    Vec3 world;        // on the plane z = 0 of the camera that saw the press
    Vec2 pressScreen;  // where the press started
    double time = 0;
    bool cancelled = false;  // released because input was blocked or a drag was taken over
};

// Pointer callbacks of a node. Press goes to the nearest hit node (or its nearest ancestor)
// that has a handler. Drag is called once per frame while the pointer is held. Release goes
// to the pressed node wherever the pointer is; click follows a release over the same node.
struct PointerHandler {
    std::function<void(const PointerEvent&)> onPress;
    std::function<void(const PointerEvent&)> onDrag;
    std::function<void(const PointerEvent&)> onRelease;
    std::function<void(const PointerEvent&)> onClick;
    std::function<void(const PointerEvent&)> onLongPress;
    float longPressSeconds = 0;  // 0: no long press
    bool enabled = true;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;

    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Ptr Create(std::string name = {}) { return std::make_shared<Node>(std::move(name)); }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Hierarchy. AddChild keeps the child's local transform; SetParent can keep its world one.
    Node* Parent() const { return _parent; }
    void AddChild(const Ptr& child);
    void SetParent(Node* parent, bool keepWorldTransform = false);
    void RemoveFromParent();
    const std::vector<Ptr>& Children() const { return _children; }
    // Direct child by name, or a path "a/b/c" of names.
    Node* Find(const std::string& path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsAncestorOf(const Node* other) const;

    // Local transform.
    Vec3 LocalPosition() const { return _position; }
    void SetLocalPosition(Vec3 p) { _position = p; }
    Vec3 LocalRotation() const { return _rotation; }
    void SetLocalRotation(Vec3 eulerDegrees) { _rotation = eulerDegrees; }
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 s) { _scale = s; }
    void SetLocalScale(float s) { _scale = {s, s, s}; }

    Mat4 LocalMatrix() const { return Mat4::Trs(_position, _rotation, _scale); }
    Mat4 WorldMatrix() const;

    // World transform.
    Vec3 Position() const { return WorldMatrix().Translation(); }
    void SetPosition(Vec3 world);
    Vec3 Rotation() const;  // world Euler degrees (ignores scale)
    void SetRotation(Vec3 worldEulerDegrees);
    Vec3 LossyScale() const { return WorldMatrix().LossyScale(); }
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().TransformPoint(world); }

    // Appearance. A hidden node hides its subtree and disables its colliders.
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    bool VisibleInHierarchy() const;
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Colour times alpha of this node and all its ancestors.
    Color WorldColor() const;

    // Sorting. Within a root, drawing goes by sorting layer (the scene's layer order), then
    // sorting order, then farther z first, then tree order. A sorting group sorts its whole
    // subtree as one unit at the group's layer and order.
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer) { _sortingLayer = std::move(layer); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool SortingGroup() const { return _sortingGroup; }
    void SetSortingGroup(bool group) { _sortingGroup = group; }

    // Clipping of the subtree to a local rectangle (axis-aligned on screen).
    void SetClipRect(std::optional<Rect> localRect) { _clip = localRect; }
    const std::optional<Rect>& ClipRect() const { return _clip; }

    Collider* GetCollider() { return _collider ? &*_collider : nullptr; }
    const Collider* GetCollider() const { return _collider ? &*_collider : nullptr; }
    void SetCollider(Collider collider) { _collider = std::move(collider); }
    void ClearCollider() { _collider.reset(); }

    PointerHandler* GetPointerHandler() { return _pointer.get(); }
    PointerHandler& Pointer();  // creates the handler on first use
    void ClearPointerHandler() { _pointer.reset(); }

    // Drawing; nodes that draw override both.
    virtual bool IsDrawable() const { return false; }
    virtual void Draw(DrawContext& context, const Mat4& world, const Color& color) const;

private:
    std::string _name;
    Node* _parent = nullptr;
    std::vector<Ptr> _children;
    Vec3 _position;
    Vec3 _rotation;
    Vec3 _scale = Vec3::One();
    bool _visible = true;
    float _alpha = 1;
    Color _color;
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
    bool _sortingGroup = false;
    std::optional<Rect> _clip;
    std::optional<Collider> _collider;
    std::unique_ptr<PointerHandler> _pointer;
};

}  // namespace mahjong
