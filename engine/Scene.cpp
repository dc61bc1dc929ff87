/*
 * Turns a node tree into an ordered draw list and answers ray casts against the same tree. Both
 * jobs share one recursive walk, Visit, which hands a callback each visible node with its
 * inherited matrix, colour, clip and sort level. CollectDrawList stores the drawable nodes and
 * merge-sorts them; Raycast tests colliders and orders the hits by distance. Both rank nodes with
 * DrawsBefore, so draw order and hit order agree. Clips are computed in pixels through the root's
 * camera, so a screen size change has to reach the cameras before a walk.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

// The first level that differs decides. When one key is a prefix of the other, the shorter draws
// first: a sorting group's own key is the start of its members' keys, so the group node lies below
// everything inside it.
bool DrawsBefore(const SortLevel* a, std::size_t aCount, const SortLevel* b, std::size_t bCount) {
    const std::size_t n = std::min(aCount, bCount);
    for (std::size_t i = 0; i < n; ++i) {
        const SortLevel& x = a[i];
        const SortLevel& y = b[i];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        // A node at z 5 is drawn before one at z 3. Differences up to 1e-4 count as equal and
        // leave the choice to the tree index.
        if (std::fabs(x.z - y.z) > 1e-4f) return x.z > y.z;  // farther first
        // Indexes are unique within a walk, so equal ones mean the same enclosing group, and the
        // next level has to decide.
        if (x.index != y.index) return x.index < y.index;
    }
    return aCount < bCount;
}

bool DrawsBefore(const SortKey& a, const SortKey& b) {
    return DrawsBefore(a.levels.data(), a.levels.size(), b.levels.data(), b.levels.size());
}

SortKey DrawList::Key(const Item& item) const {
    SortKey key;
    key.levels.assign(_levels.begin() + item.keyStart, _levels.begin() + item.keyStart + item.keyCount);
    return key;
}

// Clearing keeps the vectors' capacity for the next frame. The group stack is reset by
// CollectDrawList instead.
void DrawList::Clear() {
    _items.clear();
    _levels.clear();
    _order.clear();
}

// Every key ends with the node's own level, so keyCount is at least 1 and the address of the first
// level is valid.
bool DrawList::Before(uint32_t a, uint32_t b) const {
    const Item& x = _items[a];
    const Item& y = _items[b];
    return DrawsBefore(&_levels[x.keyStart], x.keyCount, &_levels[y.keyStart], y.keyCount);
}

// A stable bottom-up merge sort of the order, as std::stable_sort would give, without its
// temporary buffer: the scratch buffer stays with the list.
void DrawList::Sort() {
    const std::size_t n = _items.size();
    _order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        _order[i] = static_cast<uint32_t>(i);
    _scratch.resize(n);
    std::vector<uint32_t>* from = &_order;
    std::vector<uint32_t>* to = &_scratch;
    // Each pass merges neighbouring sorted runs of this width. Five items take three passes, with
    // widths 1, 2 and 4.
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            // Clamping to n handles short tails: with n = 5, width = 2 and lo = 4, mid and hi are
            // both 5 and the lone item is just copied.
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            // The right run's item goes first only when it is strictly before the left's, so ties
            // keep tree order.
            while (i < mid && j < hi)
                (*to)[k++] = Before((*from)[j], (*from)[i]) ? (*from)[j++] : (*from)[i++];
            while (i < mid)
                (*to)[k++] = (*from)[i++];
            while (j < hi)
                (*to)[k++] = (*from)[j++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result sits in the scratch buffer, so the two are swapped.
    if (from != &_order) _order.swap(_scratch);
}

Scene::Scene() : _world(Node::Create("World")), _ui(Node::Create("UI")) {
    // Set back along z so that UI nodes near z = 0 lie in front of the camera; RaycastScreen
    // starts at the camera's z and drops hits behind it.
    _uiCamera.SetPosition({0, 0, -1000});
    SetScreenSize(_width, _height);
}

void Scene::SetScreenSize(int widthPx, int heightPx) {
    // At least one pixel each way, since UpdateUiCamera takes logarithms of these sizes.
    _width = std::max(1, widthPx);
    _height = std::max(1, heightPx);
    _safeArea = {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    _worldCamera.SetViewport(_width, _height);
    _uiCamera.SetViewport(_width, _height);
    UpdateUiCamera();
}

void Scene::SetUiReferenceResolution(Vec2 reference, float match) {
    _uiReference = reference;
    _uiMatch = Clamp01(match);
    UpdateUiCamera();
}

void Scene::UpdateUiCamera() {
    float scale = 1;  // pixels per UI unit
    if (_uiReference.x > 0 && _uiReference.y > 0) {
        // Blending the logarithms gives a weighted geometric mean. A 1080x960 screen with a
        // 540x960 reference has ratios 2 and 1; match 0.5 gives 2^0.5, about 1.41 pixels per unit.
        float logW = std::log2(static_cast<float>(_width) / _uiReference.x);
        float logH = std::log2(static_cast<float>(_height) / _uiReference.y);
        scale = std::exp2(Lerp(logW, logH, _uiMatch));
    }
    // The camera takes half the visible height in UI units: 960 pixels at scale 2 gives 240, so
    // 480 units are visible.
    _uiCamera.SetOrthographicSize(static_cast<float>(_height) / 2 / scale);
}

Vec2 Scene::UiSize() const {
    Rect r = _uiCamera.VisibleWorldRect();
    return {r.w, r.h};
}

// Screen y grows downwards and UI y upwards, so the bottom edge supplies the rectangle's y and the
// height is top minus bottom.
Rect Scene::SafeAreaInUi() const {
    Vec3 topLeft = _uiCamera.ScreenToWorld({_safeArea.x, _safeArea.y});
    Vec3 bottomRight = _uiCamera.ScreenToWorld({_safeArea.Right(), _safeArea.Bottom()});
    return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

void Scene::SetSortingLayers(std::vector<std::string> names) {
    // SortingLayerIndex falls back to "Default" by calling itself, and would recurse without end
    // if the name were absent.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    _layers = std::move(names);
}

int Scene::SortingLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i] == name) return static_cast<int>(i);
    return SortingLayerIndex("Default");
}

namespace {

// What a node passes down to its children. Each call of Visit builds its own, so a clip set in one
// branch does not reach the siblings.
struct VisitState {
    Mat4 world;
    Color color;
    bool clipped = false;
    Rect clip;
};

// Projects the four corners and returns the upright box around them. A rotated clip rectangle
// therefore grows: a 100-pixel square turned by 45 degrees clips to about 141 by 141.
Rect ScreenBounds(const Camera& camera, const Mat4& world, const Rect& local) {
    Vec2 p[4] = {camera.WorldToScreen(world.TransformPoint({local.x, local.y, 0})),
                 camera.WorldToScreen(world.TransformPoint({local.Right(), local.y, 0})),
                 camera.WorldToScreen(world.TransformPoint({local.Right(), local.Bottom(), 0})),
                 camera.WorldToScreen(world.TransformPoint({local.x, local.Bottom(), 0}))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    // Disjoint rectangles give a zero size instead of a negative one: spans 0..10 and 20..30 yield
    // x = 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Walks the visible tree in order, giving each node its world matrix, colour, sort key and clip.
// groups: the sort levels of the enclosing sorting groups, used as a stack.
template <typename F>
void Visit(const Scene& scene, const Camera& camera, const Node& node, const VisitState& parent,
           std::vector<SortLevel>& groups, int& index, F&& f) {
    // A hidden node drops its whole subtree, and none of it uses up a tree index.
    if (!node.Visible()) return;
    VisitState state;
    state.world = parent.world * node.LocalMatrix();
    Color own = node.GetColor();
    own.a *= node.Alpha();
    state.color = parent.color * own;
    state.clipped = parent.clipped;
    state.clip = parent.clip;
    int myIndex = index++;
    // The layer lookup compares strings, so it is skipped for nodes that need no level. Those
    // reach the callback with a default level, which both callbacks leave unused.
    bool wanted = node.IsDrawable() || node.GetCollider() || node.SortingGroup();
    SortLevel level;
    if (wanted)
        level = {scene.SortingLayerIndex(node.SortingLayer()), node.SortingOrder(),
                 state.world.Translation().z, myIndex};
    // Called before the node's own group and clip take effect: its key holds only the enclosing
    // groups, and its clip rectangle limits its descendants, not itself.
    f(node, state, static_cast<const std::vector<SortLevel>&>(groups), static_cast<const SortLevel&>(level));
    if (node.SortingGroup()) groups.push_back(level);
    if (node.ClipRect()) {
        Rect r = ScreenBounds(camera, state.world, *node.ClipRect());
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (const auto& child : node.Children())
        Visit(scene, camera, *child, state, groups, index, f);
    if (node.SortingGroup()) groups.pop_back();
}

}  // namespace

void Scene::CollectDrawList(SceneRoot root, DrawList& list) const {
    list.Clear();
    int index = 0;
    VisitState start;
    list._groups.clear();
    Visit(*this, GetCamera(root), Root(root), start, list._groups, index,
          [&](const Node& node, const VisitState& s, const std::vector<SortLevel>& groups,
              const SortLevel& level) {
              // Alpha is multiplied down the tree, so a fully transparent parent also keeps its
              // descendants out of the list.
              if (!node.IsDrawable() || s.color.a <= 0) return;
              // An offset, not a pointer, because the level store may reallocate as it grows.
              const auto keyStart = static_cast<uint32_t>(list._levels.size());
              list._levels.insert(list._levels.end(), groups.begin(), groups.end());
              list._levels.push_back(level);
              list._items.push_back(DrawList::Item{{&node, s.world, s.color, s.clipped, s.clip},
                                                   keyStart,
                                                   static_cast<uint32_t>(groups.size() + 1)});
          });
    list.Sort();
}

// Gives each item its own copy of its key, since the temporary list and its level store end with
// this call.
std::vector<DrawItem> Scene::CollectDrawList(SceneRoot root) const {
    DrawList list;
    CollectDrawList(root, list);
    std::vector<DrawItem> items;
    items.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DrawList::Item& item = list[i];
        items.push_back(DrawItem{item, list.Key(item)});
    }
    return items;
}

std::vector<RaycastHit> Scene::Raycast(SceneRoot root, Vec3 origin, Vec3 direction, float maxDistance,
                                       const std::vector<std::string>& layers) const {
    struct Candidate {
        RaycastHit hit;
        SortKey key;
    };
    std::vector<Candidate> found;
    // With a unit direction, t and maxDistance are world distances.
    Vec3 dir = direction.Normalized();
    if (dir == Vec3{}) return {};
    int index = 0;
    VisitState start;
    std::vector<SortLevel> groups;
    Visit(*this, GetCamera(root), Root(root), start, groups, index,
          [&](const Node& node, const VisitState& s, const std::vector<SortLevel>& groupLevels,
              const SortLevel& level) {
              // Copies the group levels, so it is called only once a hit is certain.
              auto key = [&] {
                  SortKey k{groupLevels};
                  k.levels.push_back(level);
                  return k;
              };
              const Collider* c = node.GetCollider();
              if (!c || !c->enabled) return;
              if (!layers.empty() && std::find(layers.begin(), layers.end(), c->layer) == layers.end())
                  return;
              Vec3 scale = s.world.LossyScale();
              // A node squashed flat in x or y has no area to hit, and leaving here avoids
              // inverting a nearly singular matrix.
              if (scale.x < 1e-8f || scale.y < 1e-8f) return;
              // Into the collider's local space, where its box lies in the plane z = 0.
              Mat4 inverse = s.world.Inverse();
              Vec3 o = inverse.TransformPoint(origin);
              // Not normalized again, so t means the same in local and world space. With origin z
              // -10, direction z 1 and node scale 2, o.z is -5, d.z is 0.5 and t is still 10.
              Vec3 d = inverse.TransformVector(dir);
              if (std::fabs(d.z) < 1e-6f * d.Length()) return;  // edge-on
              float t = -o.z / d.z;
              if (t < 0 || t > maxDistance) return;
              Vec3 p = o + d * t;
              Vec2 half = c->size * 0.5f;
              if (std::fabs(p.x - c->center.x) > half.x || std::fabs(p.y - c->center.y) > half.y) return;
              // A collider scrolled out of a clipping parent's rectangle cannot be hit there.
              if (s.clipped && !s.clip.Contains(GetCamera(root).WorldToScreen(origin + dir * t))) return;
              found.push_back({RaycastHit{const_cast<Node*>(&node), origin + dir * t, t}, key()});
          });
    // Distances within 1e-3 count as equal. The keys are then compared with the arguments swapped,
    // which puts the node drawn later first.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.hit.distance - b.hit.distance) > 1e-3f) return a.hit.distance < b.hit.distance;
        return DrawsBefore(b.key, a.key);
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (auto& c : found)
        hits.push_back(c.hit);
    return hits;
}

std::vector<RaycastHit> Scene::RaycastScreen(SceneRoot root, Vec2 screen,
                                             const std::vector<std::string>& layers) const {
    const Camera& camera = GetCamera(root);
    Vec3 origin = camera.ScreenToWorld(screen, camera.Position().z);
    return Raycast(root, origin, Vec3::Forward(), 1e9f, layers);
}

}  // namespace mahjong
