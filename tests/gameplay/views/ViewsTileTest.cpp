// The tile view on its own: a tile record drives it through its notifications, pointer
// input reaches it directly. No board controller is attached, so accepted taps go nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/systems/TessalyAutoInitializer.h"
#include "app/ui/UISystem.h"
#include "app/variables/ProcessesVariable.h"
#include "board/TileData.h"
#include "engine/Engine.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/board/SettingsVariablesHandler.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/themes/ThemesHandler.h"
#include "gameplay/views/TileHighlightOverlay.h"
#include "gameplay/views/TileSelectionOverlay.h"
#include "gameplay/views/UIView_Tile.h"

namespace mahjong {
namespace {

// Keeps the cues in the order they were played, so a test can check the latest one.
class Sounds final : public ISoundPlayer {
public:
    void PlaySound(const std::string& cue) override { played.push_back(cue); }
    std::vector<std::string> played;
};

// No window and no audio device are opened, but the content is real, so sprites and materials are
// the ones the game shows.
EngineOptions HeadlessOptions() {
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.contentRoot = MAHJONG_CONTENT_DIR;
    return options;
}

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return (a - b).Length() < eps;
}

// Builds what a tile view needs around a headless engine, without a board. Members are constructed
// from those above them, so their order is part of the setup.
class ViewsTileTest : public ::testing::Test {
protected:
    Engine engine{HeadlessOptions()};
    Dispatcher& dispatcher = engine.MainDispatcher();
    UISystem ui;
    UIState gameplay{ui, "gameplay"};
    UIStatePopup popup{ui, "no_moves"};
    ProcessesVariable processes{dispatcher, "processes"};
    InputsHandler inputs{ui, gameplay, processes};
    SettingsVariablesHandler settings{dispatcher, SettingsDefaultsData{}};
    Sounds sounds;
    // A value of -1 means that no tile is selected. Tests select by writing a tile id and then
    // stepping a frame, which delivers the change.
    IntVariable selectedTileId{dispatcher, "selected", -1};
    TessalyAutoInitializer initializer;
    IntVariable faceId{dispatcher, "face", 0};
    IntVariable backgroundId{dispatcher, "background", 0};
    IntVariable playerLevel{dispatcher, "level", 0};
    // This is the settings handler's own variable, not a copy, so the handler must be declared
    // first. Writing it acts as if the player had changed the setting.
    BoolVariable& highlightFreeTiles = settings.Variable(Settings::HighlightFreeTiles);
    ThemesHandler themes{engine.GetAssets(), engine.Tasks(), initializer,       faceId,
                         backgroundId,       playerLevel,    highlightFreeTiles};
    TileViewContext context{engine.Tweens(), engine.Tasks(), engine.GetScene(), themes, inputs, settings,
                            sounds,          selectedTileId, highlightFreeTiles};
    TileHighlightOverlay hints{engine.Tweens(), engine.Tasks(), themes};
    Node::Ptr container = Node::Create("tiles_container");
    // Tiles are held by pointer because views keep working with them while the vector grows. They
    // are declared before the views, so they are destroyed after them.
    std::vector<std::unique_ptr<TileData>> tiles;
    std::vector<UIView_Tile::Ptr> views;

    // The engine has to be initialised and the themes loaded before any view is made, because a
    // view takes its sprites and materials from the themes handler. The gameplay state is
    // activated because input is refused while another state covers it.
    void SetUp() override {
        ASSERT_TRUE(engine.Init());
        ui.AddRootState(gameplay);
        inputs.Enable();
        gameplay.Activate();
        themes.Enable();
        initializer.mainInitHandled.Invoke();
        // Theme loading runs as a task, so a few frames are needed before the handler reports that
        // it is ready.
        Frames(3);
        ASSERT_TRUE(themes.IsInitialized);
        // The overlay is declared after the context, so it can only be linked in here.
        context.highlightOverlay = &hints;
        // Like the game's canvas: in front of the camera, behind a dragged tile.
        container->SetLocalPosition({0, 0, 100});
        engine.GetScene().World().AddChild(container);
    }

    // Views are reset while the engine, themes and tiles still exist, so that running animations
    // end before the things they use are destroyed.
    void TearDown() override {
        for (auto& view : views)
            view->Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.StepFrame();
    }
    void Seconds(double s) { engine.AdvanceSeconds(s); }

    // A free tile on the board at a grid position, shown by a new view at `at`.
    UIView_Tile& Add(TileType type, int value, GridPos grid, Vec3 at) {
        // The id is the tile's index in the vector, so ids start at 0 and are unique within a
        // test.
        tiles.push_back(std::make_unique<TileData>(static_cast<int32_t>(tiles.size()), type, value));
        TileData& tile = *tiles.back();
        tile.Initialize(grid);
        tile.SetLocation(TileLocation::Board);
        auto view = UIView_Tile::Create(context);
        container->AddChild(view);
        // The view must be attached to the tile before the position is set, because it moves only
        // in answer to the tile's notifications. The zero duration puts it there at once.
        view->Initialize(tile);
        tile.SetBoardPosition({at.x, at.y, at.z}, 0, false);
        views.push_back(view);
        return *view;
    }
};

TEST_F(ViewsTileTest, DrawsItsFaceOnABodyWithThicknessShadowsAndOutline) {
    UIView_Tile& view = Add(TileType::Bamboo, 9, {4, 4, 0}, {});
    EXPECT_EQ(view.Name(), "tile_Bamboo_9");
    ASSERT_TRUE(view.Face()->GetSprite());
    EXPECT_EQ(view.Face()->GetSprite()->name, "bamboo_09");
    EXPECT_EQ(view.Plate()->GetSprite()->name, "tile_body");
    // The plate carries two sprites, front and back, so a tile that is turned over has something
    // to show.
    EXPECT_EQ(view.Plate()->BackSprite()->name, "tile_back");
    EXPECT_EQ(view.ShadowSprite()->GetSprite()->name, "tile_shadow_soft");
    EXPECT_EQ(view.SecondShadow()->GetSprite()->name, "tile_shadow_strong");
    EXPECT_EQ(view.Outline()->GetSprite()->name, "tile_outline");
    EXPECT_FALSE(view.Frame()->Visible()) << "frames are for feature tiles";
    ASSERT_FALSE(view.Sides().empty());
    // The side shows below and to the left of the plate.
    Vec3 deepest = view.Sides().back()->LocalPosition();
    EXPECT_LT(deepest.x, 0);
    EXPECT_LT(deepest.y, 0);
    EXPECT_EQ(view.Sides().back()->GetSprite()->name, "tile_side");
    // Bottom to top: shadow, side, body, face, outline.
    EXPECT_LT(view.ShadowNode()->SortingOrder(), view.Sides().front()->SortingOrder());
    EXPECT_LT(view.Sides().front()->SortingOrder(), view.Plate()->SortingOrder());
    EXPECT_LT(view.Plate()->SortingOrder(), view.Face()->SortingOrder());
    EXPECT_LT(view.Face()->SortingOrder(), view.Outline()->SortingOrder());
    const Collider* collider = view.GetCollider();
    ASSERT_TRUE(collider);
    // Pointer hits are sorted by layer, so a tile's collider has to be on the one named for tiles.
    EXPECT_EQ(collider->layer, "tile");
}

TEST_F(ViewsTileTest, HigherLayersAreDrawnShiftedUpAndRightAndAbove) {
    UIView_Tile& low = Add(TileType::Dot, 1, {4, 4, 0}, {});
    // Both tiles share a column and a world position and differ only in layer, 0 against 2, so any
    // shift comes from the layer alone.
    UIView_Tile& high = Add(TileType::Dot, 2, {4, 4, 2}, {});
    Vec3 shift = high.Visual()->LocalPosition();
    EXPECT_GT(shift.x, 0);
    EXPECT_GT(shift.y, 0);
    EXPECT_EQ(high.GetCollider()->center, shift.XY()) << "taps land where the tile is drawn";
    EXPECT_GT(high.SortingOrder(), low.SortingOrder());
    // Within a layer the tile to the lower left covers its neighbours' sides.
    UIView_Tile& left = Add(TileType::Dot, 3, {2, 4, 0}, {});
    UIView_Tile& below = Add(TileType::Dot, 4, {4, 2, 0}, {});
    EXPECT_GT(left.SortingOrder(), low.SortingOrder());
    EXPECT_GT(below.SortingOrder(), low.SortingOrder());
}

TEST_F(ViewsTileTest, FollowsTheTilesMovementNotifications) {
    UIView_Tile& view = Add(TileType::Dot, 5, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    tile.SetBoardPosition({10, 20, 0}, 0, false);
    EXPECT_TRUE(Near(view.Node::LocalPosition(), {10, 20, 0}));
    // The offset is added to the board position and does not replace it: 20 - 5 gives 15. Clearing
    // it afterwards brings the tile back to 20 before the next move starts.
    tile.SetTileOffset({0, -5, 0}, 0);
    EXPECT_TRUE(Near(view.Node::LocalPosition(), {10, 15, 0}));
    tile.SetTileOffset({}, 0);
    // With a duration the move is a tween, so the view reports that it is moving after one frame
    // and arrives only when the half second is over.
    tile.SetPosition({30, 20, 0}, true, 0.5f);
    Frames(1);
    EXPECT_TRUE(view.IsMovingOrShaking());
    Seconds(0.5);
    EXPECT_TRUE(Near(view.Node::LocalPosition(), {30, 20, 0}));
    // This notification is relative, so only z changes, from 0 to -7, and the position reached
    // above is kept.
    tile.AddPosition.Raise({0, 0, -7}, true, 0);
    EXPECT_TRUE(Near(view.Node::LocalPosition(), {30, 20, -7}));
    tile.SetScale({2, 2, 2}, 0);
    EXPECT_EQ(view.LocalScale(), (Vec3{2, 2, 2}));
    // Ignoring ray casts switches the collider off instead of removing it, so it can be switched
    // on again.
    tile.SetIgnoreRayCast(true);
    EXPECT_FALSE(view.GetCollider()->enabled);
    tile.SetIgnoreRayCast(false);
    EXPECT_TRUE(view.GetCollider()->enabled);
}

TEST_F(ViewsTileTest, TheShadowKeepsItsWorldRotationWhileTheTileTurns) {
    UIView_Tile& view = Add(TileType::Dot, 6, {4, 4, 0}, {});
    // The matrix is taken before any turn. Transforming vectors, not points, leaves the position
    // out, so the checks compare just rotation and scale.
    Mat4 rest = view.ShadowNode()->WorldMatrix();
    view.Tile()->SetRotation({90, 0, 0}, 0);
    Mat4 turned = view.ShadowNode()->WorldMatrix();
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 1, 0}})
        EXPECT_TRUE(Near(rest.TransformVector(p), turned.TransformVector(p)));
    // Two frames end inside this 0.06 s turn, which checks that the shadow is corrected during the
    // tween and not only at its end.
    view.Tile()->SetRotation({0, -90, 0}, 0.06f);
    Frames(2);
    Mat4 midway = view.ShadowNode()->WorldMatrix();
    EXPECT_TRUE(Near(rest.TransformVector({1, 0, 0}), midway.TransformVector({1, 0, 0})));
    // Shadow presets set the shadow's place and size.
    view.Tile()->SetShadow(TileShadows::Top, 0);
    EXPECT_EQ(view.ShadowNode()->LocalScale(), (Vec3{0.86f, 0.9f, 1}));
    EXPECT_TRUE(Near(view.ShadowNode()->LocalPosition(), UIView_Tile::ShadowLocalPosition(TileShadows::Top)));
}

TEST_F(ViewsTileTest, FaceDownTilesShowTheirBackUntilSelected) {
    UIView_Tile& view = Add(TileType::Wind, 2, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    // The memory effect turns the tile face down without a further call, and the view animates the
    // body half a turn about y.
    tile.SetEffectType(TileEffect::Memory);
    ASSERT_FALSE(tile.IsFaceUp());
    Seconds(0.25);
    EXPECT_NEAR(view.Body()->LocalRotation().y, 180, 0.01f);
    // The body is turned, so its front now points away from the camera. The outline has to move to
    // the other side of it to stay visible.
    EXPECT_GT(view.Outline()->LocalPosition().z, 0) << "the outline sits on the side shown";
    // Only the selection variable is written. The view finds its own id there, marks the tile as
    // selected and turns it face up; writing -1 turns it back.
    selectedTileId.Value(tile.ID());
    Seconds(0.25);
    EXPECT_TRUE(tile.IsSelected());
    EXPECT_NEAR(view.Body()->LocalRotation().y, 0, 0.01f) << "a selected memory tile shows its face";
    selectedTileId.Value(-1);
    Seconds(0.25);
    EXPECT_NEAR(view.Body()->LocalRotation().y, 180, 0.01f);
}

TEST_F(ViewsTileTest, BlockedTilesLookBlockedOnlyWithTheHighlightSetting) {
    UIView_Tile& view = Add(TileType::Dot, 7, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    // The colour is remembered at the start, so the test can show both that nothing changes with
    // the setting off and that unblocking restores it exactly.
    Color freeFace = view.Face()->GetColor();
    tile.IsInteractable(false);
    Seconds(0.3);
    EXPECT_EQ(view.ShownMaterials().Top.Name, "tile") << "setting off: blocked and free look the same";
    EXPECT_EQ(view.Face()->GetColor(), freeFace);

    highlightFreeTiles.Value(true);
    Frames(1);  // the setting's change arrives on the next dispatcher pass
    // This check falls in the middle of the cross-fade. The shown material keeps its old name
    // until the fade ends, so code that reads it must not take it for the target look.
    Seconds(0.1);
    EXPECT_EQ(view.ShownMaterials().Top.Name, "tile") << "the cross-fade applies its materials when done";
    Seconds(0.2);
    EXPECT_TRUE(view.LockState());
    EXPECT_EQ(view.ShownMaterials().Top.Name, "tile_locked");
    EXPECT_EQ(view.Plate()->GetColor(), themes.GetDefaultTopMaterial(true).Tint);
    EXPECT_NE(view.Face()->GetColor(), freeFace);

    tile.IsInteractable(true);
    Seconds(0.3);
    EXPECT_EQ(view.ShownMaterials().Top.Name, "tile");
    EXPECT_EQ(view.Face()->GetColor(), freeFace);
}

TEST_F(ViewsTileTest, ABlockerBlinksThroughTheBlockingLooksAndARecolourStopsIt) {
    UIView_Tile& view = Add(TileType::Dot, 8, {4, 4, 0}, {});
    Color rest = view.Plate()->GetColor();
    // The blink shows each of the two looks twice, so it lasts four blink durations. The checks
    // fall in the first, in the second and after the fourth.
    view.HighlightBlock();
    Frames(1);
    EXPECT_TRUE(view.IsBlinking());
    EXPECT_EQ(view.Plate()->GetColor(), themes.GetTileBlockingMaterials()[0].Tint);
    // The extra 0.02 s moves the check clear of the moment when the look changes.
    Seconds(UIView_Tile::BlockingAnimationBlinkDuration + 0.02);
    EXPECT_EQ(view.Plate()->GetColor(), themes.GetTileBlockingMaterials()[1].Tint);
    Seconds(3 * UIView_Tile::BlockingAnimationBlinkDuration);
    EXPECT_FALSE(view.IsBlinking()) << "two rounds of two looks";
    EXPECT_EQ(view.Plate()->GetColor(), rest);

    view.HighlightBlock();
    Frames(1);
    // A recolour with zero duration must end the blink and leave the resting colour, or the next
    // blink step would paint over it.
    view.SetColorTransition(0, true);
    EXPECT_FALSE(view.IsBlinking());
    EXPECT_EQ(view.Plate()->GetColor(), rest);
}

TEST_F(ViewsTileTest, ASelectedTileSlidesAwayFromItsBlockedSide) {
    struct Case {
        bool left, right;
        float shift;
    };
    // With the left side blocked and the right side free the tile slides by +50, and the other way
    // round by -50. When both sides are free or both are blocked it has no side to prefer and
    // stays.
    for (const Case& c :
         {Case{false, true, 50}, Case{true, false, -50}, Case{true, true, 0}, Case{false, false, 0}}) {
        UIView_Tile& view = Add(TileType::Symbol, 1, {4, 4, 0}, {});
        TileData& tile = *view.Tile();
        tile.LeftFree(c.left);
        tile.RightFree(c.right);
        // Starting at 100 gives 150, 50, 100 and 100 for the four rows, so a view that moved to
        // the bare shift and forgot its board position would fail.
        tile.SetBoardPosition({100, 0, 0}, 0, false);
        selectedTileId.Value(tile.ID());
        Frames(1);
        Seconds(0.5);
        EXPECT_NEAR(view.Node::LocalPosition().x, 100 + c.shift, 1e-3) << c.left << c.right;
        selectedTileId.Value(-1);
        Frames(1);
        // This also holds for the rows without a shift: taps are refused after deselection even
        // though the tile has no distance to cover.
        EXPECT_TRUE(view.BlockClick()) << "a tile sliding back ignores taps";
        Seconds(0.5);
        EXPECT_NEAR(view.Node::LocalPosition().x, 100, 1e-3);
        EXPECT_FALSE(view.BlockClick());
        // Each round adds another view at the same place, so the finished one is reset first.
        // TearDown resets it again, so a second reset must do no harm.
        view.Reset();
    }
}

TEST_F(ViewsTileTest, InputIsRefusedByEachRule) {
    UIView_Tile& view = Add(TileType::Dot, 9, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    // The tile starts out accepting taps. Each rule below is then switched on alone and off again,
    // so a failing line names the rule that broke.
    EXPECT_FALSE(view.BlockClick());
    tile.IsInteractable(false);
    EXPECT_TRUE(view.BlockClick());
    tile.IsInteractable(true);
    tile.IsClickable(false);
    EXPECT_TRUE(view.BlockClick());
    tile.IsClickable(true);
    inputs.AddBlockerProcess("shuffle");
    EXPECT_TRUE(view.BlockClick());
    inputs.RemoveBlockerProcess("shuffle");
    popup.Activate();
    EXPECT_TRUE(view.BlockClick()) << "a popup over the board pauses it";
    // Activating the gameplay state again takes the popup away, which the later checks rely on.
    gameplay.Activate();
    tile.IsMerged(true);
    EXPECT_TRUE(view.BlockClick());
    tile.IsMerged(false);
    view.Wobble({});
    EXPECT_TRUE(view.BlockClick()) << "shaking";
    // The wait is slightly longer than the shake, after which taps are accepted again without any
    // reset.
    Seconds(0.55);
    EXPECT_FALSE(view.BlockClick());
    // A floating item refuses taps by its effect alone. It comes last because the effect is not
    // taken back.
    tile.SetEffectType(TileEffect::FloatingItem);
    EXPECT_TRUE(view.BlockClick());
}

TEST_F(ViewsTileTest, AWobbleIsARotationPunchThatDoesNotRestart) {
    UIView_Tile& view = Add(TileType::Dot, 1, {4, 4, 0}, {});
    view.Wobble({TileFeedbackType::LockedSide});
    float swing = 0;
    // The swing goes both ways, so the largest absolute angle over the first six frames is taken.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        swing = std::max(swing, std::fabs(view.LocalRotation().z));
    }
    EXPECT_GT(swing, 2.0f);
    // The first wobble is still running here and the second call must be ignored. The tile is at
    // rest 0.4 s later, counted from this call, because the time already spent still counts.
    view.Wobble({TileFeedbackType::LockedSide});
    Seconds(0.4);
    EXPECT_FALSE(view.IsMovingOrShaking()) << "the second wobble did not start over";
    EXPECT_NEAR(view.LocalRotation().z, 0, 1e-3);
}

TEST_F(ViewsTileTest, DraggingNeedsTheSettingAndTheThresholdOrALongPress) {
    UIView_Tile& view = Add(TileType::Dot, 2, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    Vec3 at = view.Position();
    // Setting off: no drag at all.
    view.OnPointerDown({at.x, at.y, 0});
    // The pointer moves far beyond the threshold and is then held for longer than a long press
    // needs, so both ways to start a drag are tried with the setting off.
    view.OnPointerDrag({at.x + 1, at.y, 0});
    Seconds(0.7);
    EXPECT_FALSE(view.IsDragging());
    view.OnPointerUp({at.x + 1, at.y, 0}, false);
    Seconds(0.35);

    settings.Variable(Settings::DragAndDrop).Value(true);
    view.OnPointerDown({at.x, at.y, 0});
    // A movement of 0.05 is still taken for a tap, while 0.5 starts the drag. The gap leaves room
    // for the exact threshold.
    view.OnPointerDrag({at.x + 0.05f, at.y, 0});
    EXPECT_FALSE(view.IsDragging()) << "within the threshold";
    view.OnPointerDrag({at.x + 0.5f, at.y, 0});
    EXPECT_TRUE(view.IsDragging());
    // Starting a drag also selects the tile, and the variable shows it at once without a frame in
    // between.
    EXPECT_EQ(selectedTileId.Value(), tile.ID());
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back(), SoundCues::SelectFirst);
    // The lift is animated, so the position is checked only after it has had time to finish and
    // the pointer has reported once more.
    Seconds(0.25);
    view.OnPointerDrag({at.x + 0.5f, at.y, 0});
    EXPECT_TRUE(Near(view.Position(),
                     {at.x + 0.5f, at.y + UIView_Tile::DragLiftHeight, UIView_Tile::DraggedTileZ}, 0.01f))
        << "the lifted tile rides above the pointer";
    view.OnPointerUp({at.x + 0.5f, at.y, 0}, false);
    EXPECT_FALSE(view.IsDragging());
    // The tile needs time to return after the release, and again after the deselection. Otherwise
    // the next press would meet a tile that still refuses input.
    Seconds(0.6);
    selectedTileId.Value(-1);
    Seconds(0.6);

    // A long press lifts the tile without moving.
    view.OnPointerDown({at.x, at.y, 0});
    // Nothing happens after 0.5 s, but at 0.65 s the tile is lifted, so the long-press time lies
    // between the two.
    Seconds(0.5);
    EXPECT_FALSE(view.IsDragging());
    Seconds(0.15);
    EXPECT_TRUE(view.IsDragging());
    view.OnPointerUp({at.x, at.y, 0}, false);
}

TEST_F(ViewsTileTest, TheDropTargetIsTheNearestTileUnderTheDraggedOne) {
    settings.Variable(Settings::DragAndDrop).Value(true);
    // The dragged tile starts far from the other two, so it cannot touch them before the pointer
    // moves. The candidates stand only 1.5 apart, close enough for a dragged tile to cover both.
    UIView_Tile& dragged = Add(TileType::Dot, 3, {0, 0, 0}, {-6, 0, 0});
    UIView_Tile& free = Add(TileType::Dot, 3, {8, 0, 0}, {4, 0, 0});
    UIView_Tile& blocked = Add(TileType::Dot, 3, {10, 0, 0}, {5.5f, 0, 0});
    blocked.Tile()->IsInteractable(false);
    Vec3 at = dragged.Position();
    dragged.OnPointerDown({at.x, at.y, 0});
    // Over the two overlapping tiles: the free one wins even though the blocked is nearer.
    dragged.OnPointerDrag({5.3f, -UIView_Tile::DragLiftHeight + 0.1f, 0});
    Seconds(0.25);
    dragged.OnPointerDrag({5.3f, 0, 0});
    dragged.OnPointerDrag({5.3f, -UIView_Tile::DragLiftHeight, 0});
    EXPECT_EQ(dragged.FindDropTarget(), free.Tile());
    // The first tile is now no candidate at all, while the blocked one can still be clicked. Being
    // interactable is a preference, but being clickable is a condition.
    free.Tile()->IsClickable(false);
    EXPECT_EQ(dragged.FindDropTarget(), blocked.Tile()) << "no free candidate: a clickable one";
    dragged.OnPointerDrag({-20, 0, 0});
    EXPECT_EQ(dragged.FindDropTarget(), nullptr) << "empty space";
    dragged.OnPointerUp({-20, 0, 0}, false);
}

TEST_F(ViewsTileTest, AViewDestroyedMidAnimationTakesItsTweensTasksAndSubscriptionsWithIt) {
    // Without the handles the view owns, these callbacks would reach a freed view (the
    // sanitizer build sees it).
    settings.Variable(Settings::DragAndDrop).Value(true);
    // The setting's change is delivered now, so it cannot arrive in the middle of the part under
    // test.
    Frames(1);
    // The tile is kept by the fixture while its view is not, so it can go on raising notifications
    // after the view is gone. The Add helper would have kept the view alive in its list.
    tiles.push_back(std::make_unique<TileData>(99, TileType::Dot, 5));
    TileData& tile = *tiles.back();
    tile.Initialize({2, 2, 0});
    tile.SetLocation(TileLocation::Board);
    {
        auto view = UIView_Tile::Create(context);
        container->AddChild(view);
        view->Initialize(tile);
        // These changes run for half a second each, far longer than the two frames below, so their
        // tweens are still active when the view is destroyed.
        tile.SetOpacity(0.2f, 0.5f, true, true);
        tile.SetRotation({0, 0, 45}, 0.5f);
        tile.SetShadow(TileShadow{{0.1f, -0.1f, 0}, {1.2f, 1.2f}}, 0.5f);
        tile.IsInteractable(false);
        view->OnPointerDown(view->Position());  // starts the long-press task
        Frames(2);
        // The container holds a reference too. It has to let go before the block ends, or the view
        // would outlive the local pointer.
        view->RemoveFromParent();
    }
    Seconds(1.0);
    // The tile notifies once more with no view left. A subscription that had survived would be
    // called here.
    tile.SetOpacity(1, 0.2f, true, true);
    tile.IsSelected(true);
    Seconds(0.5);
    // Reaching this line is the result, as there is no view left to examine.
    SUCCEED();
}

TEST_F(ViewsTileTest, OpacityFadesEveryPartAndTheRestoreBringsThemBack) {
    UIView_Tile& view = Add(TileType::Dot, 4, {4, 4, 0}, {});
    TileData& tile = *view.Tile();
    // The shadow's normal alpha is remembered because it need not be 1 like the face's, and the
    // restore is checked against it.
    float shadowRest = view.ShadowSprite()->Alpha();
    tile.SetOpacity(0, 0.12f, true, true);
    // This is half of the 0.12 s fade. The wide band from 0.2 to 0.8 only asks that the fade is
    // under way, whatever its easing.
    Seconds(0.06);
    EXPECT_GT(view.Face()->Alpha(), 0.2f);
    EXPECT_LT(view.Face()->Alpha(), 0.8f);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(view.Face()->Alpha(), 0);
    EXPECT_FLOAT_EQ(view.Plate()->Alpha(), 0);
    EXPECT_FLOAT_EQ(view.ShadowSprite()->Alpha(), 0);
    EXPECT_FLOAT_EQ(view.Outline()->Alpha(), 0);
    EXPECT_FLOAT_EQ(view.SecondShadow()->Alpha(), 0);
    // The tile is also turned, so that the reset has to undo more than the opacity.
    tile.SetRotation({0, 90, 0}, 0);
    view.ResetVisualState();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(view.Face()->Alpha(), 1);
    EXPECT_FLOAT_EQ(view.ShadowSprite()->Alpha(), shadowRest);
    EXPECT_EQ(view.LocalRotation(), Vec3{});
    EXPECT_TRUE(
        Near(view.ShadowNode()->LocalPosition(), UIView_Tile::ShadowLocalPosition(TileShadows::Default)));
}

TEST_F(ViewsTileTest, HintMarksFadeWhileTheirTileIsSelected) {
    UIView_Tile& a = Add(TileType::Dot, 5, {0, 0, 0}, {});
    UIView_Tile& b = Add(TileType::Dot, 5, {4, 0, 0}, {4, 0, 0});
    // Each highlighted tile takes one effect. Repeating the call for the first tile must not take
    // another, so the count is 2 and not 3.
    a.Tile()->IsHighlighted(true);
    b.Tile()->IsHighlighted(true);
    a.Tile()->IsHighlighted(true);  // no second effect on one tile
    EXPECT_EQ(hints.BusyCount(), 2);
    Seconds(0.3);
    EXPECT_EQ(a.ShownMaterials().Top.Name, "tile_highlighted");
    EXPECT_TRUE(hints.IsPlaying(a));
    // Selection only pauses the effect and fades it out. The tile is still highlighted, so the
    // effect returns when the selection is cleared.
    selectedTileId.Value(a.Tile()->ID());
    Frames(1);
    Seconds(0.3);
    EXPECT_FALSE(hints.IsPlaying(a));
    EXPECT_NEAR(hints.EffectNode(a)->Alpha(), 0, 1e-3);
    selectedTileId.Value(-1);
    Frames(1);
    Seconds(0.3);
    EXPECT_TRUE(hints.IsPlaying(a));
    EXPECT_NEAR(hints.EffectNode(a)->Alpha(), 1, 1e-3);
    // Ending the highlight itself gives the effect back at once, with no frame to wait for.
    b.Tile()->IsHighlighted(false);
    EXPECT_EQ(hints.BusyCount(), 1);
    EXPECT_FALSE(hints.IsHighlighted(b));
}

TEST_F(ViewsTileTest, TheSelectionMarkSitsOnTheSelectedTileAndPulses) {
    UIView_Tile& a = Add(TileType::Dot, 6, {0, 0, 0}, {});
    UIView_Tile& b = Add(TileType::Dot, 7, {4, 0, 0}, {4, 0, 0});
    // The overlay knows only ids and finds the view through this lookup. It returns null when no
    // view shows that id, and views without a tile are skipped.
    TileSelectionOverlay overlay(engine.Tweens(), themes, selectedTileId, [&](int id) -> UIView_Tile* {
        for (auto& v : views)
            if (v->Tile() && v->Tile()->ID() == id) return v.get();
        return nullptr;
    });
    // The overlay may be shown before anything is selected; the mark then stays unattached until
    // an id arrives.
    overlay.Show();
    EXPECT_FALSE(overlay.IsAttached());
    selectedTileId.Value(b.Tile()->ID());
    Frames(1);
    ASSERT_TRUE(overlay.IsAttached());
    // The mark becomes a child of the body and not of the view, so it follows the body when that
    // turns.
    EXPECT_EQ(overlay.Mark()->Parent(), b.Body().get());
    Seconds(1.25 - 1.0 / 60);  // the pulse began in the frame the selection arrived
    EXPECT_NEAR(overlay.Mark()->Alpha(), TileSelectionOverlay::PulseLowAlpha, 0.02f);
    // A full pulse takes 2.5 s: the alpha reaches its low point after 1.25 s and is back at 1
    // after the same time again.
    Seconds(1.25);
    EXPECT_NEAR(overlay.Mark()->Alpha(), 1, 0.02f);
    // The selection goes straight from one tile to the other without passing through -1, and the
    // mark must change its parent by itself.
    selectedTileId.Value(a.Tile()->ID());
    Frames(1);
    EXPECT_EQ(overlay.Mark()->Parent(), a.Body().get());
    selectedTileId.Value(-1);
    Frames(1);
    EXPECT_FALSE(overlay.IsAttached());
    EXPECT_FALSE(overlay.IsPulsing());
}

}  // namespace
}  // namespace mahjong
