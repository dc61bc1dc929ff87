/*
 * Feeds pointer events to Input on a small scene with a fake clock and checks which handlers run,
 * and in what order. The usual path is a PointerDown, PointerMove or PointerUp call, then Frame,
 * which advances the clock and updates the input; the handlers installed by Record append to one
 * shared log that the test compares. Later tests use the same path to work pinches, buttons,
 * toggles, popups and scroll lists, and the last one checks layout anchors. Screen y runs
 * downwards while world and UI y run upwards, so a node at y = 30 is tapped at screen y = 20.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {
namespace {

// Screen 100 x 100 px; world camera of size 50, so one world unit is one pixel and the
// screen centre is the world origin. UI units are pixels too.
class InputTest : public ::testing::Test {
protected:
    // An orthographic size is half the visible height, so 50 on a 100 pixel screen makes one unit
    // one pixel.
    InputTest() {
        scene.SetScreenSize(100, 100);
        scene.WorldCamera().SetOrthographicSize(50);
    }
    // The position is local to the parent, so a nested box is centred relative to the box that
    // holds it.
    Node::Ptr Box(Node& parent, const std::string& name, Vec2 centre, Vec2 size,
                  const std::string& layer = "tile") {
        auto n = Node::Create(name);
        n->SetLocalPosition({centre.x, centre.y, 0});
        Collider c;
        c.layer = layer;
        c.size = size;
        n->SetCollider(c);
        parent.AddChild(n);
        return n;
    }
    // Makes a node a pointer handler that logs under its own name. The name is copied into the
    // handlers; capturing the node pointer would make the node own itself and never be freed.
    void Record(const Node::Ptr& n) {
        auto& h = n->Pointer();
        std::string name = n->Name();
        h.onPress = [this, name](const PointerEvent&) { events.push_back(name + " press"); };
        // Only x is logged, cut to a whole number, so a purely vertical drag from x = 50 reads
        // "drag 50".
        h.onDrag = [this, name](const PointerEvent& e) {
            events.push_back(name + " drag " + std::to_string(static_cast<int>(e.screen.x)));
        };
        // A cancelled press also ends through onRelease, told apart by the flag alone; no click
        // follows it.
        h.onRelease = [this, name](const PointerEvent& e) {
            events.push_back(name + (e.cancelled ? " cancelled" : " release"));
        };
        h.onClick = [this, name](const PointerEvent&) { events.push_back(name + " click"); };
    }
    // The clock moves before the update, so timed gestures see the new time in the same frame.
    void Frame() {
        clock.Advance(1.0 / 60);
        input.Update();
    }
    Scene scene;
    FakeClock clock;
    // Must stay below scene and clock: members are built in order of declaration, and this one is
    // built from both.
    Input input{scene, clock};
    std::vector<std::string> events;
};

TEST_F(InputTest, PressDragReleaseAndClick) {
    auto tile = Box(scene.World(), "tile", {0, 0}, {20, 20});
    Record(tile);
    input.PointerDown(0, {50, 50});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"tile press"}));
    // The tile has its own drag handler, so even a 3 pixel move is reported at once, without
    // waiting for the slop.
    input.PointerMove(0, {53, 50});
    Frame();
    input.PointerMove(0, {55, 50});
    Frame();
    input.PointerUp(0, {55, 50});
    Frame();
    // The pointer has moved but is still over the tile, so the release is followed by a click, in
    // that order.
    EXPECT_EQ(events, (std::vector<std::string>{"tile press", "tile drag 53", "tile drag 55", "tile release",
                                                "tile click"}));
}

TEST_F(InputTest, ReleaseElsewhereGivesNoClickAndEmptySpaceNothing) {
    auto tile = Box(scene.World(), "tile", {0, 0}, {20, 20});
    Record(tile);
    input.PointerDown(0, {50, 50});
    input.PointerMove(0, {90, 90});
    input.PointerUp(0, {90, 90});
    Frame();  // all three in one frame
    // No drag is reported when press, move and release share a frame. There is no click because
    // (90, 90) is world (40, -40), outside the tile.
    EXPECT_EQ(events, (std::vector<std::string>{"tile press", "tile release"}));
    events.clear();
    input.PointerDown(0, {5, 5});
    input.PointerUp(0, {5, 5});
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, TheNearestHitWinsAndUiCoversTheWorld) {
    auto back = Box(scene.World(), "back", {0, 0}, {40, 40});
    auto front = Box(scene.World(), "front", {0, 0}, {20, 20});
    // Smaller z is nearer to the camera, so this box is hit before the one behind it.
    front->SetLocalPosition({0, 0, -1});
    Record(back);
    Record(front);
    // A child without a handler passes the press to its nearest handling ancestor.
    auto child = Box(*front, "child", {0, 0}, {4, 4});
    // At world z = -2 the child is the first hit. Its press climbs to its parent "front" and does
    // not fall through to "back".
    child->SetLocalPosition({0, 0, -1});
    input.PointerDown(0, {50, 50});
    input.PointerUp(0, {50, 50});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"front press", "front release", "front click"}));
    events.clear();
    // A UI panel without a handler swallows the press.
    auto panel = Box(scene.Ui(), "panel", {0, 0}, {100, 100}, kUiColliderLayer);
    input.PointerDown(0, {50, 50});
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(input.IsPointerOverUI());
    input.PointerUp(0, {50, 50});
    Frame();
    panel->SetVisible(false);
    Frame();
    EXPECT_FALSE(input.IsPointerOverUI());  // no touch at all
}

TEST_F(InputTest, LongPressFiresOnceAfterItsTime) {
    auto tile = Box(scene.World(), "tile", {0, 0}, {20, 20});
    int longPresses = 0;
    tile->Pointer().longPressSeconds = 0.6f;
    tile->Pointer().onLongPress = [&](const PointerEvent&) { ++longPresses; };
    input.PointerDown(0, {50, 50});
    // 35 frames are 0.583 s, just short of 0.6 s. The 30 frames after them reach 1.08 s, enough to
    // show that the handler does not repeat while the finger stays down.
    for (int i = 0; i < 35; ++i)
        Frame();  // 0.58 s
    EXPECT_EQ(longPresses, 0);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(longPresses, 1);
    input.PointerUp(0, {50, 50});
    Frame();
    // Moving beyond the slop first cancels it.
    input.PointerDown(0, {50, 50});
    Frame();
    // 15 pixels is beyond the slop, so a further full second of holding adds no long press.
    input.PointerMove(0, {65, 50});
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(longPresses, 1);
}

TEST_F(InputTest, BlockedInputIgnoresPressesAndCancelsAHeldOne) {
    auto tile = Box(scene.World(), "tile", {0, 0}, {20, 20});
    Record(tile);
    bool blocked = false;
    // The blocker is asked through the subscription and goes when that is reset, so the
    // subscription must be kept as long as the blocking is wanted.
    Subscription blocker = input.AddBlocker([&] { return blocked; });
    input.PointerDown(0, {50, 50});
    Frame();
    blocked = true;
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"tile press", "tile cancelled"}));
    // The press was already cancelled, so its real release logs nothing, and neither does a new
    // press made while blocked.
    input.PointerUp(0, {50, 50});
    input.PointerDown(0, {50, 50});
    Frame();
    EXPECT_EQ(events.size(), 2u);
    input.PointerUp(0, {50, 50});
    Frame();
    // The flag is still true here; the press below gets through only because the blocker itself is
    // gone.
    blocker.Reset();
    input.PointerDown(0, {50, 50});
    Frame();
    EXPECT_EQ(events.back(), "tile press");
}

TEST_F(InputTest, ADragHandledByAnAncestorTakesThePressOver) {
    auto list = Box(scene.Ui(), "list", {0, 0}, {80, 80}, kUiColliderLayer);
    auto button = Box(*list, "button", {0, 0}, {20, 20}, kUiColliderLayer);
    button->SetLocalPosition({0, 0, -1});
    Record(list);
    Record(button);
    // Record installed a drag handler; clearing it makes the search for one go on to the
    // ancestors.
    button->Pointer().onDrag = nullptr;  // a button does not drag; its list does
    input.PointerDown(0, {50, 50});
    Frame();
    input.PointerMove(0, {50, 52});  // within the slop: still the button's
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"button press"}));
    input.PointerMove(0, {50, 70});
    Frame();
    input.PointerUp(0, {50, 70});
    Frame();
    // Past the slop the button's press is cancelled first, then the list gets a press of its own
    // and the drag in the same frame. The finger lifts inside the list, so the list is clicked.
    EXPECT_EQ(events, (std::vector<std::string>{"button press", "button cancelled", "list press",
                                                "list drag 50", "list release", "list click"}));
}

TEST_F(InputTest, SecondFingerMakesAPinch) {
    TwoFingerGesture pinch;
    input.PointerDown(1, {40, 50});
    Frame();
    // The gesture reads the touches as they stand after the frame, so it is updated once after
    // each Frame.
    pinch.Update(input);
    EXPECT_FALSE(pinch.Active());
    input.PointerDown(2, {60, 50});
    Frame();
    pinch.Update(input);
    EXPECT_TRUE(pinch.Began());
    EXPECT_FLOAT_EQ(pinch.StartDistance(), 20);
    input.PointerMove(1, {30, 60});  // spread to twice the distance, midpoint moves up 10 px
    input.PointerMove(2, {70, 60});
    Frame();
    pinch.Update(input);
    // The ratio is starting distance over current distance, 20 / 40 = 0.5, so spreading the
    // fingers gives less than 1.
    EXPECT_FLOAT_EQ(pinch.DistanceRatio(), 0.5f);
    EXPECT_EQ(pinch.MidpointDelta(), (Vec2{0, 10}));
    input.PointerUp(2, {70, 60});
    Frame();
    pinch.Update(input);
    EXPECT_TRUE(pinch.Ended());
    EXPECT_EQ(input.TouchCount(), 2);  // the lifted finger is still listed, as ended, this frame
    Frame();
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputTest, ButtonsTogglesAndPopups) {
    int clicks = 0;
    auto button = UIButton::Create("button", std::nullopt, {40, 20}, "ok");
    button->onClick = [&] { ++clicks; };
    scene.Ui().AddChild(button);
    // The press and the release get a frame each, as with a real finger.
    auto tap = [&](Vec2 p) {
        input.PointerDown(0, p);
        Frame();
        input.PointerUp(0, p);
        Frame();
    };
    // Not done with a tap, because the pressed look exists only between the two calls.
    input.PointerDown(0, {50, 50});
    Frame();
    EXPECT_TRUE(button->Pressed());
    EXPECT_FLOAT_EQ(button->LocalScale().x, button->pressedScale);
    input.PointerUp(0, {50, 50});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1);
    // A button that is not interactable ignores the tap, leaving the count at 1, and shows its
    // disabled tint.
    button->SetInteractable(false);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Background()->GetColor(), button->disabledTint);

    auto toggle = UIToggle::Create("toggle", {40, 20}, false);
    toggle->SetLocalPosition({0, 30, 0});
    scene.Ui().AddChild(toggle);
    std::vector<bool> changes;
    toggle->onChanged = [&](bool on) { changes.push_back(on); };
    tap({50, 20});
    tap({50, 20});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // A popup's backdrop swallows taps meant for what lies beneath it.
    auto tile = Box(scene.World(), "tile", {0, -30}, {20, 20});
    Record(tile);
    // The popup is far larger than the screen, so no tap can land beside it. It is shown
    // explicitly below, and once hidden the same tap reaches the tile.
    auto popup = UIPopup::Create("popup", {1000, 1000});
    int backdropTaps = 0;
    popup->onBackdropTap = [&] { ++backdropTaps; };
    scene.Ui().AddChild(popup);
    popup->Show();
    tap({50, 80});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backdropTaps, 1);
    popup->Hide();
    tap({50, 80});
    EXPECT_EQ(events.back(), "tile click");
}

TEST_F(InputTest, ScrollListClampsAndOnlyItsVisibleItemsAreHit) {
    auto list = UIScrollList::Create("list", {60, 40}, 0);
    scene.Ui().AddChild(list);
    std::vector<int> clicked;
    for (int i = 0; i < 5; ++i) {
        auto item = UIButton::Create("item" + std::to_string(i), std::nullopt, {60, 20});
        // The index is captured by value because each handler outlives its turn of the loop.
        item->onClick = [&clicked, i] { clicked.push_back(i); };
        list->AddItem(item, 20);
    }
    // Five items of 20 make 100 units of content; less the 40 unit viewport, 60 are left to
    // scroll.
    EXPECT_FLOAT_EQ(list->MaxScroll(), 60);
    auto tap = [&](Vec2 p) {
        input.PointerDown(0, p);
        Frame();
        input.PointerUp(0, p);
        Frame();
    };
    tap({50, 40});  // top item: screen y 30..50
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    tap({50, 75});  // below the viewport, where item 2 lies clipped away
    // Item 2 spans screen y 70 to 90 but the viewport ends at 70, so a hit test has to respect the
    // clipping as well as the collider.
    EXPECT_EQ(clicked.size(), 1u);
    // Drag up by 30 px: the content scrolls 30 units.
    input.PointerDown(0, {50, 60});
    Frame();
    input.PointerMove(0, {50, 30});
    Frame();
    input.PointerUp(0, {50, 30});
    Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 30);
    EXPECT_EQ(clicked.size(), 1u);  // the drag did not click
    // Targets beyond either end are clamped to 0..60.
    list->ScrollTo(1000);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 60);
    list->ScrollTo(-5);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
}

TEST_F(InputTest, AnchorsFollowTheSafeArea) {
    UILayout layout;
    auto badge = Node::Create("badge");
    scene.Ui().AddChild(badge);
    // The anchor {0, 1} is the top left corner of the safe area and {10, -10} the offset from it:
    // (-50 + 10, 50 - 10) = (-40, 40).
    layout.Add(badge, {{0, 1}, {10, -10}});
    layout.Apply(scene);
    EXPECT_EQ(badge->Position(), (Vec3{-40, 40, 0}));
    scene.SetSafeArea({0, 20, 100, 80});  // a 20 px notch
    // The layout does not follow the change by itself; it has to be applied again. The notch
    // lowers the top edge from 50 to 30, so the badge moves to y = 20.
    layout.Apply(scene);
    EXPECT_EQ(badge->Position(), (Vec3{-40, 20, 0}));
    auto bar = UIProgressBar::Create("bar", {100, 10});
    // Values above 1 are clamped, so the fill never grows wider than the bar.
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    EXPECT_FLOAT_EQ(bar->Fill()->Size().x, 100);
}

}  // namespace
}  // namespace mahjong
