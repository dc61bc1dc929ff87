#pragma once
// The scene: a world root seen by the world camera and a UI root drawn over it by the UI
// camera, the screen size and safe area, the sorting layers, draw lists and ray casts.
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Node.h"

namespace mahjong {

enum class SceneRoot { World, Ui };

struct RaycastHit {
    Node* node = nullptr;  // valid while the tree is unchanged
    Vec3 point;
    float distance = 0;
};

// Sorting position of one drawn node; levels are the enclosing sorting groups, outermost
// first, then the node itself.
struct SortLevel {
    int layer = 0;
    int order = 0;
    float z = 0;
    int index = 0;  // tree index of the group (or of the node at the last level)
};
struct SortKey {
    std::vector<SortLevel> levels;
};
// True when a is drawn before (below) b.
bool DrawsBefore(const SortKey& a, const SortKey& b);
bool DrawsBefore(const SortLevel* a, std::size_t aCount, const SortLevel* b, std::size_t bCount);

// What a drawn node is drawn with.
struct DrawState {
    const Node* node = nullptr;
    Mat4 world;
    Color color;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

struct DrawItem : DrawState {
    SortKey key;
};

// A draw list that is filled again each frame: its buffers keep their capacity, so a
// frame of an unchanged scene allocates nothing.
class DrawList {
public:
    struct Item : DrawState {
        uint32_t keyStart = 0;  // the item's sort levels in the list's level store
        uint32_t keyCount = 0;
    };

    std::size_t Size() const { return _order.size(); }
    // The i-th item in drawing order.
    const Item& operator[](std::size_t i) const { return _items[_order[i]]; }
    SortKey Key(const Item& item) const;

private:
    friend class Scene;
    void Clear();
    void Sort();
    bool Before(uint32_t a, uint32_t b) const;

    std::vector<Item> _items;        // in tree order
    std::vector<SortLevel> _levels;  // every item's key, one after the other
    std::vector<uint32_t> _order;    // drawing order: indexes into _items
    std::vector<uint32_t> _scratch;  // the merge sort's second buffer
    std::vector<SortLevel> _groups;  // the walk's stack of enclosing sorting groups
};

class Scene {
public:
    Scene();

    Node& World() { return *_world; }
    Node& Ui() { return *_ui; }
    const Node::Ptr& WorldPtr() const { return _world; }
    const Node::Ptr& UiPtr() const { return _ui; }
    Node& Root(SceneRoot root) { return root == SceneRoot::World ? *_world : *_ui; }
    const Node& Root(SceneRoot root) const { return root == SceneRoot::World ? *_world : *_ui; }
    Camera& WorldCamera() { return _worldCamera; }
    Camera& UiCamera() { return _uiCamera; }
    const Camera& GetCamera(SceneRoot root) const {
        return root == SceneRoot::World ? _worldCamera : _uiCamera;
    }

    // Screen in pixels. The safe area (origin top-left) defaults to the whole screen and is
    // reset by a size change.
    void SetScreenSize(int widthPx, int heightPx);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    Rect SafeArea() const { return _safeArea; }
    void SetSafeArea(Rect pixels) { _safeArea = pixels; }
    // The safe area in UI units (x, y is its bottom-left corner).
    Rect SafeAreaInUi() const;
    // UI units: with a reference resolution the UI camera scales it to the screen, matching
    // width (0) or height (1) or between; without one a UI unit is a pixel.
    void SetUiReferenceResolution(Vec2 reference, float matchWidthOrHeight);
    Vec2 UiSize() const;  // screen size in UI units

    // Sorting layers in drawing order; "Default" is always present (first unless listed).
    void SetSortingLayers(std::vector<std::string> names);
    int SortingLayerIndex(const std::string& name) const;

    std::vector<DrawItem> CollectDrawList(SceneRoot root) const;
    // The same list into reused buffers.
    void CollectDrawList(SceneRoot root, DrawList& list) const;

    // Hits on enabled colliders of visible nodes, nearest first; at equal distance the node
    // drawn on top comes first. layers empty = every layer.
    std::vector<RaycastHit> Raycast(SceneRoot root, Vec3 origin, Vec3 direction, float maxDistance,
                                    const std::vector<std::string>& layers = {}) const;
    // A ray from the camera straight into the screen through a pixel.
    std::vector<RaycastHit> RaycastScreen(SceneRoot root, Vec2 screen,
                                          const std::vector<std::string>& layers = {}) const;

private:
    void UpdateUiCamera();

    Node::Ptr _world;
    Node::Ptr _ui;
    Camera _worldCamera;
    Camera _uiCamera;
    int _width = 540;
    int _height = 960;
    Rect _safeArea{0, 0, 540, 960};
    Vec2 _uiReference;
    float _uiMatch = 0;
    std::vector<std::string> _layers{"Default"};
};

}  // namespace mahjong
