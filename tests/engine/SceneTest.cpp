/*
 * Checks how transforms, colour and visibility pass from parent to child, how rays find colliders,
 * in what order nodes are drawn and how screen pixels map to world and UI units. Scene tests build
 * small trees through the fixture's helpers, which reduce hits and draw lists to node names, so an
 * expected order reads as a list of strings. Drawing and picking share one ordering seen from
 * opposite ends: drawing goes from back to front, while hits at equal depth come topmost first. A
 * change to the sorting rules can therefore show up in the ray tests too.
 */
#include <gtest/gtest.h>

#include "engine/DrawContext.h"
#include "engine/Scene.h"
#include "engine/SpriteNode.h"
#include "engine/TextNode.h"

namespace mahjong {
namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance is there
// because rotations go through floating-point sines and cosines and seldom land on exact values.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldTransformsComposeDownTheTree) {
    auto parent = Node::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation({0, 0, 90});
    parent->SetLocalScale(2);
    auto child = Node::Create("child");
    child->SetLocalPosition({1, 0, 0});
    parent->AddChild(child);
    // Rotated a quarter turn counter-clockwise and doubled: local +x points up two units.
    ExpectNear(child->Position(), {10, 2, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(child->Rotation(), {0, 0, 90});

    // (14,0,0) less the parent's (10,0,0) is (4,0,0); turned back by 90 degrees that is (0,-4,0),
    // and halved it is (0,-2,0).
    child->SetPosition({14, 0, 0});  // world -> local through the inverse
    ExpectNear(child->LocalPosition(), {0, -2, 0});
    ExpectNear(child->Position(), {14, 0, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST(TransformTest, EulerOrderIsZThenXThenY) {
    // Rotating +x by z 90 gives +y; then x 90 turns +y to +z; y 90 leaves... check the matrix.
    Mat4 m = Mat4::RotationEuler({90, 0, 90});
    ExpectNear(m.TransformVector({1, 0, 0}), {0, 0, 1});
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-45, 60, 5}, Vec3{0, 180, 0}}) {
        // The angles themselves are not compared, because one rotation can have several triples:
        // {0, 180, 0} turns vectors just as {180, 0, 180} does. It is the three turned axes that
        // must agree.
        Vec3 back = Mat4::RotationEuler(e).EulerDegrees();
        Mat4 again = Mat4::RotationEuler(back);
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            ExpectNear(again.TransformVector(v), Mat4::RotationEuler(e).TransformVector(v));
    }
}

TEST(TransformTest, ReparentingCanKeepTheWorldTransform) {
    auto a = Node::Create("a");
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalRotation({0, 0, 30});
    auto b = Node::Create("b");
    b->SetLocalPosition({-3, 1, 0});
    b->SetLocalScale(0.5f);
    auto child = Node::Create("child");
    child->SetLocalPosition({1, 2, 0});
    a->AddChild(child);
    Vec3 world = child->Position();
    // With true, the local position is worked out afresh against b: world (4.87, 7.23) less b's
    // (-3, 1), divided by its scale of 0.5, gives about (15.7, 12.5). The node must also leave a's
    // child list.
    child->SetParent(b.get(), true);
    EXPECT_EQ(child->Parent(), b.get());
    EXPECT_TRUE(a->Children().empty());
    ExpectNear(child->Position(), world);
    ExpectNear(child->Rotation(), {0, 0, 30});
    // A node cannot become its own ancestor's parent.
    b->SetParent(child.get());
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST(TransformTest, AlphaAndColourMultiplyDownTheTree) {
    auto root = Node::Create();
    root->SetAlpha(0.5f);
    root->SetColor({1, 0.5f, 1, 1});
    auto child = Node::Create();
    child->SetColor({0.5f, 1, 1, 0.5f});
    root->AddChild(child);
    // Alpha has two separate factors, the node's own alpha and the a of its colour: 0.5 * 1 from
    // the root times 0.5 from the child gives 0.25. Setting the root's colour after its alpha must
    // not reset that alpha, or the result would be 0.5.
    Color c = child->WorldColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    root->SetVisible(false);
    EXPECT_FALSE(child->VisibleInHierarchy());
}

TEST(TransformTest, TurningAboutYNarrowsThenShowsTheBack) {
    auto n = Node::Create();
    // Reads the world matrix again on each call, so it follows the latest rotation. Corners run
    // counter-clockwise from the lower left; the facing test depends on that winding.
    auto quad = [&] {
        Mat4 w = n->WorldMatrix();
        return Quad{w.TransformPoint({-1, -1, 0}), w.TransformPoint({1, -1, 0}), w.TransformPoint({1, 1, 0}),
                    w.TransformPoint({-1, 1, 0})};
    };
    EXPECT_TRUE(FacesCamera(quad()));
    n->SetLocalRotation({0, 60, 0});
    EXPECT_NEAR(quad()[1].x - quad()[0].x, 1.0f, 1e-5f);  // cos 60 of the width
    EXPECT_TRUE(FacesCamera(quad()));
    // Past 90 degrees the sides swap: cos 120 is -0.5, so the left corners land at x 0.5 and the
    // winding reverses. The half turn about x below reverses it too, by swapping top and bottom.
    n->SetLocalRotation({0, 120, 0});
    EXPECT_FALSE(FacesCamera(quad()));
    n->SetLocalRotation({180, 0, 0});
    EXPECT_FALSE(FacesCamera(quad()));
    n->SetLocalRotation({0, 0, 180});  // upside down, still the front
    EXPECT_TRUE(FacesCamera(quad()));
}

// GoogleTest builds a new fixture for each test, so nodes, sorting layers and camera settings made
// in one test do not reach the next.
class SceneTest : public ::testing::Test {
protected:
    // Gives the sprite and its collider the same size, so one node serves both the ray tests and
    // the draw-order tests. The size is in local units and is scaled by the node's parents.
    Node::Ptr AddBox(Node& parent, const std::string& name, Vec3 position, Vec2 size,
                     std::string layer = "tile") {
        auto n = SpriteNode::Create(name);
        n->SetLocalPosition(position);
        Collider c;
        c.layer = std::move(layer);
        c.size = size;
        n->SetCollider(c);
        n->SetSize(size);
        parent.AddChild(n);
        return n;
    }
    // Keeps the order in which the scene reports the hits. An empty layer list means no filtering
    // by layer.
    std::vector<std::string> HitNames(Vec3 origin, const std::vector<std::string>& layers = {}) {
        std::vector<std::string> names;
        for (const auto& h : scene.Raycast(SceneRoot::World, origin, Vec3::Forward(), 2000, layers))
            names.push_back(h.node->Name());
        return names;
    }
    // Collects into a new list on each call, which makes it the reference for the test that reuses
    // one list.
    std::vector<std::string> DrawOrder(SceneRoot root = SceneRoot::World) {
        std::vector<std::string> names;
        for (const auto& item : scene.CollectDrawList(root))
            names.push_back(item.node->Name());
        return names;
    }
    Scene scene;
};

TEST_F(SceneTest, AReusedDrawListFollowsTheTreeInOrder) {
    std::vector<Node::Ptr> nodes;
    for (int i = 0; i < 40; ++i) {
        Node::Ptr n =
            AddBox(scene.World(), "n" + std::to_string(i), {0, 0, static_cast<float>(i % 3)}, {1, 1});
        // Order and depth together give 15 different pairs for 40 nodes, so there are many ties
        // (n0 and n15 share both) and tree order has to settle them.
        n->SetSortingOrder((i * 7) % 5);
        nodes.push_back(n);
    }
    DrawList list;
    for (int round = 0; round < 4; ++round) {
        // Refills the same list, so nothing from the round before may survive. One more node is
        // hidden after each round, which gives 40, 39, 38 and 37 entries.
        scene.CollectDrawList(SceneRoot::World, list);
        std::vector<std::string> reused;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            reused.push_back(list[i].node->Name());
            if (i > 0) {
                EXPECT_FALSE(DrawsBefore(list.Key(list[i]), list.Key(list[i - 1]))) << round << " " << i;
            }
        }
        EXPECT_EQ(reused, DrawOrder()) << round;
        EXPECT_EQ(list.Size(), 40u - static_cast<std::size_t>(round));
        nodes[static_cast<std::size_t>(round)]->SetVisible(false);
        nodes[static_cast<std::size_t>(10 + round)]->SetSortingOrder(-round);
    }
}

TEST_F(SceneTest, RaysHitNearestFirstThenTopmost) {
    AddBox(scene.World(), "far", {0, 0, 10}, {2, 2});
    AddBox(scene.World(), "near", {0.5f, 0, -5}, {2, 2});
    auto low = AddBox(scene.World(), "low", {0, 0, 0}, {2, 2});
    auto high = AddBox(scene.World(), "high", {0, 0, 0}, {2, 2});
    low->SetSortingOrder(5);  // equal depth: the one drawn on top comes first
    EXPECT_EQ(HitNames({0, 0, -100}), (std::vector<std::string>{"near", "low", "high", "far"}));
    // Outside the near box's extent (it spans x -0.5 .. 1.5).
    EXPECT_EQ(HitNames({-0.9f, 0, -100}), (std::vector<std::string>{"low", "high", "far"}));
    // Origin between the boxes: only what lies ahead.
    EXPECT_EQ(HitNames({0, 0, 1}), (std::vector<std::string>{"far"}));
}

TEST_F(SceneTest, RaysRespectLayersVisibilityAndEnabledColliders) {
    AddBox(scene.World(), "tile", {0, 0, 0}, {2, 2});
    AddBox(scene.World(), "other", {0, 0, 1}, {2, 2}, "Default");
    auto hidden = AddBox(scene.World(), "hidden", {0, 0, 2}, {2, 2});
    hidden->SetVisible(false);
    auto off = AddBox(scene.World(), "off", {0, 0, 3}, {2, 2});
    // The flag is changed through the pointer, on the node's own collider, after the node has
    // joined the tree; the next ray must already respect it.
    off->GetCollider()->enabled = false;
    EXPECT_EQ(HitNames({0, 0, -10}, {"tile"}), (std::vector<std::string>{"tile"}));
    EXPECT_EQ(HitNames({0, 0, -10}), (std::vector<std::string>{"tile", "other"}));
}

TEST_F(SceneTest, RaysHitRotatedAndScaledColliders) {
    auto parent = Node::Create("parent");
    parent->SetLocalScale(2);
    scene.World().AddChild(parent);
    auto box = AddBox(*parent, "box", {1, 0, 0}, {1, 4});  // 1 wide, 4 tall, at world x = 2
    box->SetLocalRotation({0, 0, 90});                     // now 8 wide, 2 tall in world units
    // The parent's scale makes the box 8 wide around x = 2, so it spans -2 to 6 and 5.5 hits. It
    // reaches only 1 up and down, so y = 1.5 misses.
    EXPECT_EQ(HitNames({5.5f, 0, -10}).size(), 1u);
    EXPECT_TRUE(HitNames({2, 1.5f, -10}).empty());
    // Turned 60 degrees about y: half as wide on screen, and the hit point lies on the plane.
    box->SetLocalRotation({0, 60, 0});
    // The world width of 2 shrinks by cos 60 to 1, so the box spans x 1.5 to 2.5: 2.45 is just
    // inside and 2.6 just outside.
    EXPECT_EQ(HitNames({2.45f, 0, -10}).size(), 1u);
    EXPECT_TRUE(HitNames({2.6f, 0, -10}).empty());
    // Edge-on: nothing to hit.
    box->SetLocalRotation({0, 90, 0});
    EXPECT_TRUE(HitNames({2, 0, -10}).empty());
}

TEST_F(SceneTest, ScreenRaysGoThroughTheCamera) {
    scene.SetScreenSize(200, 400);
    scene.WorldCamera().SetOrthographicSize(10);  // 20 pixels per unit
    scene.WorldCamera().SetPosition({3, 0, -1000});
    AddBox(scene.World(), "box", {3, 5, 0}, {2, 2});
    // Screen y runs downwards from the top. The box is 5 units above the camera's centre, so it
    // sits 5 * 20 = 100 pixels above the middle row 200, at y 100. Column 100 is the camera's x =
    // 3.
    auto hits = scene.RaycastScreen(SceneRoot::World, {100, 100});
    ASSERT_EQ(hits.size(), 1u);
    ExpectNear(hits[0].point, {3, 5, 0});
    EXPECT_TRUE(scene.RaycastScreen(SceneRoot::World, {100, 200}).empty());
    Vec2 back = scene.WorldCamera().WorldToScreen({3, 5, 0});
    EXPECT_NEAR(back.x, 100, 1e-3f);
    EXPECT_NEAR(back.y, 100, 1e-3f);
}

TEST_F(SceneTest, ClippedCollidersAreNotHitOutsideTheirClip) {
    auto viewport = Node::Create("viewport");
    viewport->SetClipRect(Rect{-1, -1, 2, 2});
    scene.World().AddChild(viewport);
    AddBox(*viewport, "inside", {0, 0, 0}, {1, 1});
    AddBox(*viewport, "scrolled_away", {0, 3, 0}, {1, 1});
    scene.SetScreenSize(100, 100);
    scene.WorldCamera().SetOrthographicSize(5);
    EXPECT_EQ(scene.RaycastScreen(SceneRoot::World, {50, 50}).size(), 1u);
    // This pixel lies right over the second box, so its collider alone would be hit. The parent's
    // clip ends at y = 1 and the box begins at 2.5, which is why the ray must come back empty.
    Vec2 away = scene.WorldCamera().WorldToScreen({0, 3, 0});
    EXPECT_TRUE(scene.RaycastScreen(SceneRoot::World, away).empty());
}

TEST_F(SceneTest, DrawOrderByLayerOrderDepthAndTree) {
    scene.SetSortingLayers({"Background", "Default", "TutorialOverlayTiles"});
    auto a = AddBox(scene.World(), "a", {}, {1, 1});
    auto b = AddBox(scene.World(), "b", {}, {1, 1});
    auto overlay = AddBox(scene.World(), "overlay", {}, {1, 1});
    overlay->SetSortingLayer("TutorialOverlayTiles");
    auto back = AddBox(scene.World(), "back", {}, {1, 1});
    back->SetSortingLayer("Background");
    back->SetSortingOrder(99);
    auto far = AddBox(scene.World(), "far", {0, 0, 50}, {1, 1});
    auto ordered = AddBox(scene.World(), "ordered", {}, {1, 1});
    ordered->SetSortingOrder(-1);
    auto unknown = AddBox(scene.World(), "unknown_layer", {}, {1, 1});
    unknown->SetSortingLayer("NoSuchLayer");  // treated as Default
    // Keys apply in turn: layer, sorting order, depth, then tree order. "back" comes first despite
    // its order of 99 because its layer is listed first; "ordered" precedes "far" by its -1; "far"
    // precedes "a" because greater z is drawn earlier.
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"back", "ordered", "far", "a", "b", "unknown_layer", "overlay"}));
}

TEST_F(SceneTest, SortingGroupsKeepTheirSubtreeTogether) {
    // Two tiles, each a group with a body and a face. Without groups the faces of both would
    // draw after both bodies; with them the upper tile covers the lower tile's face.
    auto makeTile = [&](const std::string& name, int order) {
        auto tile = Node::Create(name);
        tile->SetSortingGroup(true);
        tile->SetSortingOrder(order);
        scene.World().AddChild(tile);
        auto face = AddBox(*tile, name + "_face", {}, {1, 1});
        // The face is added before the body, so tree order alone would put it underneath; the
        // order of 10 lifts it above, but only within its own group.
        face->SetSortingOrder(10);
        AddBox(*tile, name + "_body", {}, {1, 1});
        return tile;
    };
    auto upper = makeTile("upper", 2);
    auto lower = makeTile("lower", 1);
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"lower_body", "lower_face", "upper_body", "upper_face"}));
    // Moving a group to another layer moves the whole tile.
    scene.SetSortingLayers({"Default", "TutorialOverlayTiles"});
    lower->SetSortingLayer("TutorialOverlayTiles");
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"upper_body", "upper_face", "lower_body", "lower_face"}));
    // Hits at equal depth follow the same order, topmost first.
    auto hits = scene.Raycast(SceneRoot::World, {0, 0, -10}, Vec3::Forward(), 100);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].node->Name(), "lower_face");
    (void)upper;
}

TEST_F(SceneTest, UiUnitsFollowTheReferenceResolutionAndSafeArea) {
    scene.SetScreenSize(1080, 1920);
    EXPECT_NEAR(scene.UiSize().y, 1920, 1e-3f);  // no reference: one unit per pixel
    scene.SetUiReferenceResolution({540, 960}, 1);
    // 1920 pixels over 960 reference units make 2 pixels per unit.
    EXPECT_NEAR(scene.UiSize().y, 960, 1e-2f);
    scene.SetScreenSize(1080, 2400);  // taller phone, matched by height
    EXPECT_NEAR(scene.UiSize().y, 960, 1e-2f);
    // Matching by height gives 2400 / 960 = 2.5 pixels per unit, so the width is 1080 / 2.5 = 432.
    // Matching by width would have kept 2 pixels per unit and made the height 1200.
    EXPECT_NEAR(scene.UiSize().x, 432, 1e-2f);
    scene.SetSafeArea({0, 100, 1080, 2200});  // a notch of 100 px at the top, 100 at the bottom
    Rect safe = scene.SafeAreaInUi();
    // 100 pixels at 2.5 per unit are 40 units. UI coordinates have their origin at the screen's
    // centre, so the full height runs from -480 to 480.
    EXPECT_NEAR(safe.y + safe.h, 480 - 40, 1e-2f);
    EXPECT_NEAR(safe.y, -480 + 40, 1e-2f);
}

TEST(TextRunTest, InlineSpriteTagsSplitTheText) {
    using R = std::vector<TextRun>;
    // The flag in a run is true for a sprite, whose text is then the bare name. Names may be
    // quoted or not, and blanks around a tag stay in the text runs.
    EXPECT_EQ(SplitInlineSprites("+3<sprite name=\"ad\">"), (R{{false, "+3"}, {true, "ad"}}));
    EXPECT_EQ(SplitInlineSprites("<sprite name=coin> x <sprite name=\"coin\">!"),
              (R{{true, "coin"}, {false, " x "}, {true, "coin"}, {false, "!"}}));
    EXPECT_EQ(SplitInlineSprites("plain"), (R{{false, "plain"}}));
    EXPECT_EQ(SplitInlineSprites(""), R{});
    // Not tags: kept as written.
    EXPECT_EQ(SplitInlineSprites("a <sprite> b"), (R{{false, "a <sprite> b"}}));
    EXPECT_EQ(SplitInlineSprites("a <spritely name=x> b"), (R{{false, "a <spritely name=x> b"}}));
    EXPECT_EQ(SplitInlineSprites("open <sprite name=\"ad\""), (R{{false, "open <sprite name=\"ad\""}}));
}

}  // namespace
}  // namespace mahjong
