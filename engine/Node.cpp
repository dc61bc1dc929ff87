/*
 * Links nodes into a tree and works out world values from it. A parent holds shared pointers to
 * its children while a child points back with a raw pointer, so SetParent and RemoveFromParent
 * change both sides together. World matrix, colour and visibility are not cached but recomputed by
 * walking up the parents on each call. Setters that take world values convert them into the
 * parent's space and store only the local result.
 */
#include "engine/Node.h"

#include <algorithm>

namespace mahjong {

namespace {
// Rotation part of a matrix with its scale divided out.
Mat4 RotationOnly(const Mat4& m) {
    Vec3 s = m.LossyScale();
    Mat4 r;
    float div[3] = {s.x, s.y, s.z};
    // Columns are the basis axes, so each is divided by its own length. An axis scaled to zero
    // gives a zero column instead of a division by zero.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r.m[row][c] = div[c] != 0 ? m.m[row][c] / div[c] : 0;
    return r;
}
}  // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // A child that someone else still holds outlives this node, and must become a root rather than
    // keep a dangling parent pointer.
    for (auto& child : _children)
        child->_parent = nullptr;
}

void Node::AddChild(const Ptr& child) {
    if (!child || child.get() == this || child->IsAncestorOf(this)) return;
    child->SetParent(this, false);
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    if (parent == _parent || parent == this || (parent && IsAncestorOf(parent))) return;
    Ptr self = weak_from_this().lock();  // keeps us alive between the two parents
    if (!self) return;                   // only nodes made by make_shared join a tree
    // Taken before detaching, because WorldMatrix depends on the old parent.
    Mat4 world = WorldMatrix();
    RemoveFromParent();
    if (parent) {
        parent->_children.push_back(self);
        _parent = parent;
    }
    if (keepWorldTransform) {
        Mat4 local = (parent ? parent->WorldMatrix().Inverse() : Mat4{}) * world;
        _position = local.Translation();
        _scale = local.LossyScale();
        _rotation = RotationOnly(local).EulerDegrees();
    }
}

void Node::RemoveFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const Ptr& p) { return p.get() == this; });
    _parent = nullptr;
    if (it != siblings.end()) siblings.erase(it);  // may destroy this node; nothing after
}

Node* Node::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& child : _children) {
        // Names need not be unique: when the first "a" has no "b" below it, "a/b" goes on to the
        // next sibling called "a".
        if (child->_name != head) continue;
        if (slash == std::string::npos) return child.get();
        if (Node* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    int current = SiblingIndex();
    Ptr self = s[static_cast<size_t>(current)];
    // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C.
    // Indices past the end put the node last.
    s.erase(s.begin() + current);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, self);
}

bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

Mat4 Node::WorldMatrix() const {
    Mat4 m = LocalMatrix();
    for (const Node* p = _parent; p; p = p->_parent)
        m = p->LocalMatrix() * m;
    return m;
}

void Node::SetPosition(Vec3 world) {
    _position = _parent ? _parent->WorldMatrix().Inverse().TransformPoint(world) : world;
}

Vec3 Node::Rotation() const {
    return RotationOnly(WorldMatrix()).EulerDegrees();
}

void Node::SetRotation(Vec3 worldEuler) {
    if (!_parent) {
        _rotation = worldEuler;
        return;
    }
    Mat4 parentRotation = RotationOnly(_parent->WorldMatrix());
    // Solves parent * local = wanted for the local rotation, with the parent's scale left out.
    Mat4 inverse = parentRotation.Inverse();
    _rotation = (inverse * Mat4::RotationEuler(worldEuler)).EulerDegrees();
}

bool Node::VisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

Color Node::WorldColor() const {
    Color c = _color;
    c.a *= _alpha;
    for (const Node* p = _parent; p; p = p->_parent) {
        Color pc = p->_color;
        pc.a *= p->_alpha;
        c = c * pc;
    }
    return c;
}

PointerHandler& Node::Pointer() {
    if (!_pointer) _pointer = std::make_unique<PointerHandler>();
    return *_pointer;
}

void Node::Draw(DrawContext&, const Mat4&, const Color&) const {}

}  // namespace mahjong
