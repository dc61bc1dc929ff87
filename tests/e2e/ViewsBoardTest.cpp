// The board view and the tile animations inside the game's real composition: deals, matches
// and their cancellation by undo, the frame of the board and its timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

// Compares axis by axis, not by distance, so a point may be off by almost eps on each axis at
// once.
bool Near(Float3 a, Float3 b, float eps = 0.01f) {
    return std::fabs(a.X - b.X) < eps && std::fabs(a.Y - b.Y) < eps && std::fabs(a.Z - b.Z) < eps;
}

// Two tiles of the board that match and are free, or none.
std::vector<TileData*> FreePair(BoardData& board) {
    // The pointers lead into the given board, so they must not be used after its harness is gone.
    // Callers check for a size of 2 before indexing, as a board without moves gives an empty list.
    auto pairs = board.AllCombinations();
    if (pairs.empty()) return {};
    return {pairs.front()[0], pairs.front()[1]};
}

class ViewsBoardTest : public ::testing::Test {
protected:
    // A second harness on this folder within one test resumes what the first one saved.
    TempFolder data;
};

TEST_F(ViewsBoardTest, TheDealStartsTwoTilesAFrameAndLeavesEveryTileAtRest) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.game);
    // Watch every tile's flight begin.
    std::map<int32_t, long> flightFrame;
    std::map<int32_t, Float3> firstPosition;
    // Holds the subscriptions for the whole test, so the callbacks stay connected while the deal
    // runs.
    std::vector<Subscription> watching;
    // The callback hands over the board in time to subscribe before the first tile moves;
    // subscribing after the deal would miss the flights.
    ASSERT_TRUE(h.RunDeal([&](BoardData& board) {
        for (TileData& tile : board.Tiles) {
            int32_t id = tile.ID();
            // The id is captured by value because it is local to the loop, and the maps by
            // reference. emplace does nothing for a key already present, so the first flight of a
            // tile is the one kept.
            watching.push_back(tile.OnBoardPositionChanged.Subscribe(
                [&, id](Float3, float, bool) { flightFrame.emplace(id, h.engine.Loop().FrameCount()); }));
            // Again only the first report counts: it is the tile's starting point, and later
            // positions along the flight are ignored.
            watching.push_back(tile.OnPositionChanged.Subscribe(
                [&, id](Float3 p, bool, float) { firstPosition.emplace(id, p); }));
        }
    })) << "the deal holds the shuffle blocker";
    // Every tile on the board must have flown, otherwise the counts per frame below would pass on
    // a partial deal.
    ASSERT_EQ(flightFrame.size(), h.Data().BoardTiles().size());
    std::map<long, int> perFrame;
    for (auto& [id, frame] : flightFrame)
        ++perFrame[frame];
    for (auto& [frame, count] : perFrame)
        EXPECT_LE(count, 2) << "frame " << frame;
    // At two a frame, n tiles need at least n / 2 frames, rounded up: 12 tiles give (12 + 1) / 2 =
    // 6 and 13 give 7.
    EXPECT_GE(perFrame.size(), (flightFrame.size() + 1) / 2);

    // Each tile began at its entry side's spawn point, turned edge-on.
    const Float2 grid = h.Data().GridSize;
    for (TileData* tile : h.Data().BoardTiles()) {
        Float3 start = firstPosition.at(tile->ID());
        Float3 rest = h.Board().GetPositionByGridPosition(tile->GridPosition());
        // Only the axis the tile enters along is fixed by its side, so top and bottom compare Y,
        // left and right compare X.
        switch (GetDealEntrySide(tile->GridPosition(), grid)) {
            case DealEntrySide::Top:
                EXPECT_FLOAT_EQ(start.Y, h.View().SpawnTop().Y);
                break;
            case DealEntrySide::Bottom:
                EXPECT_FLOAT_EQ(start.Y, h.View().SpawnBottom().Y);
                break;
            case DealEntrySide::Left:
                EXPECT_FLOAT_EQ(start.X, h.View().SpawnLeft().X);
                break;
            case DealEntrySide::Right:
                EXPECT_FLOAT_EQ(start.X, h.View().SpawnRight().X);
                break;
        }
        UIView_Tile* view = h.TileView(tile->ID());
        ASSERT_TRUE(view);
        // By the end of the deal the tile must have reached its grid place, with no rotation left
        // and its outline and shadow visible.
        EXPECT_TRUE(Near(view->LocalPosition(), rest)) << tile->ID();
        EXPECT_EQ(view->LocalRotation(), Vec3{});
        EXPECT_FLOAT_EQ(view->Outline()->Alpha(), 1);
        EXPECT_GT(view->SecondShadow()->Alpha(), 0);
    }
}

// Samples the animation at fixed moments after the match: 0.2 s, 0.36 s, 0.45 s and 0.65 s. The
// waits add up, so changing one shifts every later sample, and a change to the animation's timing
// has to be followed here.
TEST_F(ViewsBoardTest, AMatchFliesApartSlamsAndVanishesIntoTheStock) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    auto pair = FreePair(h.Data());
    ASSERT_EQ(pair.size(), 2u);
    // Taken before the match, because the model drops the pair at once while the views are still
    // flying.
    int tilesLeft = h.Data().TilesLeft();
    UIView_Tile* a = h.TileView(pair[0]->ID());
    UIView_Tile* b = h.TileView(pair[1]->ID());
    ASSERT_TRUE(h.Board().TryMatchTiles(pair, true, false, true));
    EXPECT_EQ(h.Data().TilesLeft(), tilesLeft - 2) << "the model moves first";
    h.Seconds(0.2);
    Float3 pa = a->WorldPosition(), pb = b->WorldPosition();
    EXPECT_NEAR(pa.Z, 95, 0.01f);
    // The base size is scaled by the view's scale in mid-flight, as the distances below are
    // measured in world units.
    const float w = BoardData::TileBaseSize.X * a->WorldScale().X;
    // Each tile stands w + MashOffset from the middle between them, so their centres are twice
    // that apart.
    EXPECT_NEAR(std::fabs(pa.X - pb.X), 2 * (w + TileAnimationTimes::MashOffset), 0.05f) << "apart";
    h.Seconds(0.04 + 0.12);
    EXPECT_GT(std::fabs(a->WorldPosition().X - b->WorldPosition().X), std::fabs(pa.X - pb.X)) << "further";
    h.Seconds(0.09);
    // At the slam the extra offset is gone and only 2 * w remains between the centres.
    EXPECT_NEAR(std::fabs(a->WorldPosition().X - b->WorldPosition().X), 2 * w, 0.05f) << "slammed, touching";
    h.Seconds(0.2);
    EXPECT_FLOAT_EQ(a->Opacity(), 0);
    EXPECT_TRUE(Near(a->WorldPosition(), h.View().StockPosition()));
    // The list of matches in flight must be empty again once the animation has ended.
    EXPECT_TRUE(h.Board().MatchingTiles().empty());
}

// The undo comes 0.1 s into the match, well before the pair would reach the stock. The full second
// after it runs past the normal end of the animation, so an end step that was not cancelled would
// still hide the tiles or move them away.
TEST_F(ViewsBoardTest, AnUndoDuringTheMatchCancelsItsEnd) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    auto pair = FreePair(h.Data());
    ASSERT_EQ(pair.size(), 2u);
    int tilesLeft = h.Data().TilesLeft();
    ASSERT_TRUE(h.Board().TryMatchTiles(pair, true, false, true));
    h.Seconds(0.1);
    h.Board().MoveTilesToBoard(std::vector<int32_t>{pair[0]->ID(), pair[1]->ID()}, false, true);
    h.Seconds(1.0);
    EXPECT_EQ(h.Data().TilesLeft(), tilesLeft);
    EXPECT_TRUE(h.Board().MatchingTiles().empty()) << "the cancelled pair left the in-flight list";
    for (TileData* tile : pair) {
        UIView_Tile* view = h.TileView(tile->ID());
        EXPECT_TRUE(tile->IsOnBoard());
        EXPECT_TRUE(Near(view->LocalPosition(), h.Board().GetPositionByGridPosition(tile->GridPosition())));
        EXPECT_FLOAT_EQ(view->Opacity(), 1);
        // A tile put back must take taps again, not just be drawn.
        EXPECT_TRUE(view->GetCollider()->enabled);
    }
    EXPECT_TRUE(h.game->Core().uiSystem.IsCurrent(h.game->Core().gameplayState));
}

// Views that only carry a tile, for driving the match animation with tiles of our own.
class StubTileView final : public ITileView {
public:
    // The stub has no node of its own: it starts at the given point and follows the tile's
    // position events. The callback holds this, so a stub must stay where it was built while it is
    // subscribed.
    StubTileView(TileData& tile, Float3 at)
        : _tile(tile),
          _at(at),
          _moves(tile.OnPositionChanged.Subscribe([this](Float3 p, bool, float) { _at = p; })) {}
    TileData* Tile() const override { return &_tile; }
    // There is no parent to be relative to, so world and local position are the same.
    Float3 WorldPosition() const override { return _at; }
    Float3 LocalPosition() const override { return _at; }
    Float3 WorldScale() const override { return {0.3f, 0.3f, 0.3f}; }
    void Wobble(const std::vector<TileFeedbackType>&) override {}
    void HighlightBlock() override {}
    void ResetVisualState() override {}

private:
    TileData& _tile;
    Float3 _at;
    // Declared last, so it is created after the position its callback writes to and destroyed
    // before it.
    Subscription _moves;
};

TEST_F(ViewsBoardTest, TheDailyTileOfValueOneEndsOnTheLeft) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    EngineSoundPlayer sounds(h.engine.GetAudio());
    // A handler of the test's own, run by the engine's task system, so the animation can be driven
    // with the stub views instead of tiles of the deal.
    TileAnimationsHandler animations(h.engine.Tasks(), h.game->Core().inputsHandler, h.engine.Haptics(),
                                     sounds);
    TileData yang(900, TileType::DailyChallenge, 2), yin(901, TileType::DailyChallenge, 1);
    // The tiles do not go through TryMatchTiles, so they are put in the stock by hand, the state
    // the animation expects of a matched pair.
    yang.SetLocation(TileLocation::Stock);
    yin.SetLocation(TileLocation::Stock);
    // The tile of value 1 starts on the right, at x = 5, and the one of value 2 on the left, at x
    // = -5. The check on the left side below thus holds only if the animation swaps them.
    StubTileView first(yang, {-5, 0, 100}), second(yin, {5, 0, 100});
    h.engine.Tasks().Start(animations.MashTiles(h.Board(), first, second));
    h.Seconds(0.1);
    EXPECT_LT(second.WorldPosition().X, first.WorldPosition().X);
    // An undo puts them back: the animation stops at its next check.
    yang.SetLocation(TileLocation::Board);
    // Time for the animation to notice the move and stop, while the stubs and the handler it works
    // with are still alive.
    h.Seconds(0.5);
    EXPECT_TRUE(h.Board().MatchingTiles().empty());
}

TEST_F(ViewsBoardTest, ARestoredBoardKeepsItsStockTilesInTheStock) {
    // Ids, not pointers: the tiles they name belong to a harness that is gone when the board is
    // restored.
    std::vector<int32_t> matched;
    {
        GameHarness h(data.Path());
        ASSERT_TRUE(h.WaitForBoard());
        auto pair = FreePair(h.Data());
        ASSERT_EQ(pair.size(), 2u);
        matched = {pair[0]->ID(), pair[1]->ID()};
        ASSERT_TRUE(h.Board().TryMatchTiles(pair, true, false, true));
        // Lets the match finish before the first game closes.
        h.Seconds(1.0);
    }
    GameHarness h(data.Path());
    std::map<int32_t, int> flights;
    std::vector<Subscription> watching;
    ASSERT_TRUE(h.RunDeal([&](BoardData& board) {
        for (TileData& tile : board.Tiles) {
            int32_t id = tile.ID();
            watching.push_back(
                tile.OnBoardPositionChanged.Subscribe([&, id](Float3, float, bool) { ++flights[id]; }));
        }
    }));
    // Without a restored game the checks below would be looking at a fresh deal.
    ASSERT_TRUE(h.Data().GameRestored);
    for (int32_t id : matched) {
        EXPECT_EQ(flights.count(id), 0u) << "tile " << id << " stays in the stock";
        EXPECT_TRUE(Near(h.TileView(id)->WorldPosition(), h.View().StockPosition()));
    }
    // Together with the zero counts above, this means that the tiles still on the board flew in
    // and the stock ones did not.
    EXPECT_EQ(flights.size(), h.Data().BoardTiles().size());
}

// The expected frame is rebuilt step by step: the plain frame with no tiles, the scale that fits
// the grid into it, then the top inset and layer shift that the tiles of this board call for.
TEST_F(ViewsBoardTest, TheFrameFitsTheBoardAndATallTopRowPullsItDown) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    UIView_Board& view = h.View();
    BoardData& board = h.Data();
    // The board fits its container.
    float c = h.Board().GetBoardScaleCoef();
    // A cell is one spacing plus twice the tile size wide. Times the columns and the scale, that
    // is the drawn width, which may exceed the view only by rounding.
    EXPECT_LE((BoardData::TileSpacing.X + 2 * BoardData::TileSize.X) * board.GridSize.X * c,
              view.Size().X + 0.01f);
    EXPECT_LE((BoardData::TileSpacing.Y + 2 * BoardData::TileSize.Y) * board.GridSize.Y * c,
              view.Size().Y + 0.01f);

    // The inset follows the highest layer of the top row.
    std::vector<TileData*> tiles;
    for (TileData& t : board.Tiles)
        tiles.push_back(&t);
    // Y grows upwards on the grid, so the largest Y is the top row.
    int top = 0;
    for (TileData* t : tiles)
        top = std::max(top, t->Y());
    int highest = 0;
    for (TileData* t : tiles)
        if (t->Y() == top) highest = std::max(highest, t->Layer());
    // With no tiles there is neither an inset nor a shift, which gives the size the other two are
    // measured against.
    view.ReloadTilesContainer({});
    Float2 plain = view.Size();
    const float w = (BoardData::TileSpacing.X + 2 * BoardData::TileSize.X) * board.GridSize.X;
    const float hgt = (BoardData::TileSpacing.Y + 2 * BoardData::TileSize.Y) * board.GridSize.Y;
    // The tighter direction decides: ratios of 0.5 across and 0.4 down give 0.4.
    const float c0 = std::min(plain.X / w, plain.Y / hgt);
    view.ReloadTilesContainer(tiles);
    // The inset starts at 15 for layer 1 and falls by TileScale * c0 / 2.5 for each layer above.
    // If TileScale * c0 were 10, a top row reaching layer 3 would give 10 / -2.5 * 2 + 15 = 7.
    EXPECT_NEAR(view.TopInset(), (BoardData::TileScale * c0 / -2.5f) * static_cast<float>(highest - 1) + 15,
                1e-3f);
    // The layers' shift up and to the right is taken off the frame, and the frame moves the
    // other way by half of it, so that what is drawn sits in the middle.
    int maxLayer = 0;
    for (TileData* t : tiles)
        maxLayer = std::max(maxLayer, t->Layer());
    const float shift = BoardData::TileScale * c0 * static_cast<float>(maxLayer);
    EXPECT_NEAR(view.LayerShift().x, TileGeometry::LayerShiftX * shift, 1e-3f);
    // The inset is added with its sign, so a negative one makes the frame shorter.
    EXPECT_NEAR(view.Size().Y, plain.Y + view.TopInset() - view.LayerShift().y, 1e-3f);
    EXPECT_NEAR(view.Size().X, plain.X - view.LayerShift().x, 1e-3f);
    EXPECT_NEAR(view.TilesContainer()->LocalPosition().x, -view.LayerShift().x / 2, 1e-3f);

    // The stock point is off the screen.
    Vec2 stock = h.engine.GetScene().WorldCamera().WorldToScreen(
        {view.StockPosition().X, view.StockPosition().Y, view.StockPosition().Z});
    // Screen y grows downwards from 0 at the upper edge, so a negative value lies above the
    // screen.
    EXPECT_LT(stock.y, 0);
}

TEST_F(ViewsBoardTest, ViewsArePooledAndTheTimerCountsOnlyWhileShown) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    size_t views = h.View().TileViews().size();
    EXPECT_EQ(views, h.Data().Tiles.size());
    int spent = h.Data().TimeSpent;
    h.Seconds(3.0);
    // The time is kept in whole numbers, so a wait of three seconds may be counted as two, three
    // or four.
    EXPECT_NEAR(h.Data().TimeSpent - spent, 3, 1);
    h.View().Deactivated();
    // Read again, since the count has moved on since the first reading.
    spent = h.Data().TimeSpent;
    h.Seconds(2.0);
    EXPECT_EQ(h.Data().TimeSpent, spent);
    h.View().Activated();
    // A new deal of the same level reuses the views.
    h.game->Flow().RestartGame("test");
    ASSERT_TRUE(h.WaitForBoard());
    // The pool grows when a deal needs more views but does not shrink, so its size is the larger
    // of the two deals.
    EXPECT_EQ(h.View().TileViews().size(), std::max(views, h.Data().Tiles.size()));
    for (size_t i = h.Data().Tiles.size(); i < h.View().TileViews().size(); ++i)
        EXPECT_FALSE(h.View().TileViews()[i]->Visible()) << "parked";
}

// Works on a bare scene without a game. 540 screen pixels stand for 1080 UI units, so one pixel is
// two units.
TEST_F(ViewsBoardTest, TheSafeAreaKeepsTheFrameClearOfNotchesAndBanners) {
    Scene scene;
    scene.SetScreenSize(540, 960);
    scene.SetUiReferenceResolution({1080, 1920}, 0);
    scene.SetSafeArea({0, 40, 540, 880});  // 40 px notch, 40 px home bar
    GameplaySafeArea safe;
    LayoutInsets insets = safe.Compute(scene);
    // The 40 pixels above the safe area become 80 units. Below it, 960 - 40 - 880 leaves another
    // 40 pixels, again 80 units.
    EXPECT_FLOAT_EQ(insets.top, 80);
    EXPECT_FLOAT_EQ(insets.bottom, 80);
    safe.minBottomOffset = 120;
    // The minimum is a floor, not an addition: the larger of 80 and 120 wins.
    EXPECT_FLOAT_EQ(safe.Compute(scene).bottom, 120);
    for (float banner : {10.0f, 100.0f, 200.0f}) {
        safe.bannerHeight = [banner] { return banner; };
        // A banner takes part in the same maximum, with 50 units added on top: heights of 10 and
        // 100 give 120 + 50 = 170, and 200 gives 250.
        EXPECT_FLOAT_EQ(safe.Compute(scene).bottom, std::max({80.0f, 120.0f, banner}) + 50) << banner;
    }
    safe.setTop = false;
    // With the top switched off, the value passed in is kept in place of the notch's 80.
    EXPECT_FLOAT_EQ(safe.Compute(scene, {7, 0}).top, 7);
}

// The bars around the board belong to the gameplay screen; the board view shows and hides
// them and keeps every tile clear of them, on short and tall phones alike.
class ViewsBoardBarsTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    TempFolder data;
};

TEST_P(ViewsBoardBarsTest, ALargeBoardStaysBetweenTheTopBarAndThePowerUpsBar) {
    const auto [width, height] = GetParam();
    // Written before the harness exists, because the game reads its save at start. The stored
    // level counts from zero.
    SaveBeforeStart(data.Path(), "PlayerData_PlayerLevel", "99");  // level 100: 144 tiles
    GameHarness h(data.Path(), width, height);
    ASSERT_TRUE(h.WaitForBoard());
    ASSERT_EQ(h.Data().Tiles.size(), 144u);
    UIView_Board& view = h.View();
    ASSERT_TRUE(view.topBar && view.powerUpsBar) << "the hud hands its bars to the board view";
    EXPECT_TRUE(view.topBar->VisibleInHierarchy());
    EXPECT_TRUE(view.powerUpsBar->VisibleInHierarchy());

    // Screen pixels, y down. The top bar's row is the restart button's; the bar buttons carry
    // counter badges above them.
    Scene& scene = h.engine.GetScene();
    // Button positions are in pixels but the bar sizes below are in UI units. On a screen of 960
    // pixels with a UI 1920 units high the factor is 0.5, so 65 units are 32.5 pixels.
    const float pixelsPerUnit = static_cast<float>(scene.ScreenHeight()) / scene.UiSize().y;
    auto restart = h.game->Shell().Buttons().ScreenPosition("restart");
    auto hint = h.game->Shell().Buttons().ScreenPosition("hint");
    // Both positions are optional and empty for a button that cannot be reached, so they are
    // checked before use.
    ASSERT_TRUE(restart && hint);
    const float topBarBottom = restart->y + 65 * pixelsPerUnit;
    const float barTop = hint->y - 95 * pixelsPerUnit;
    Camera& camera = scene.WorldCamera();
    for (TileData* tile : h.Data().BoardTiles()) {
        UIView_Tile* tileView = h.TileView(tile->ID());
        ASSERT_TRUE(tileView);
        const Collider* collider = tileView->GetCollider();
        ASSERT_TRUE(collider);
        const Vec2 c = collider->center, half = collider->size * 0.5f;
        // The collider's upper and lower edges go from tile space to world to screen, so the
        // tile's scale and the camera are both included. With y growing downwards, the upper edge
        // needs the larger value to clear the top bar.
        const float top = camera.WorldToScreen(tileView->TransformPoint({c.x, c.y + half.y, 0})).y;
        const float bottom = camera.WorldToScreen(tileView->TransformPoint({c.x, c.y - half.y, 0})).y;
        EXPECT_GT(top, topBarBottom + 5) << "tile " << tile->ID();
        EXPECT_LT(bottom, barTop - 5) << "tile " << tile->ID();
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ViewsBoardBarsTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(540, 1170),
                                           std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             // Test names may not contain spaces or punctuation, so the sizes are
                             // joined with a letter, as in 540x960.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(ViewsBoardTest, TheFirstLevelHidesBothBarsAndTheNextLevelBringsThemBack) {
    GameHarness h(data.Path());
    ASSERT_TRUE(h.WaitForBoard());
    UIView_Board& view = h.View();
    ASSERT_EQ(h.game->DisplayedLevel(), 1);
    ASSERT_TRUE(view.topBar && view.powerUpsBar);
    EXPECT_FALSE(view.topBar->Visible());
    EXPECT_FALSE(view.powerUpsBar->Visible());
    EXPECT_FALSE(h.game->Shell().Buttons().ScreenPosition("hint")) << "no power-up can be reached";

    // The variable counts from zero, so 1 is the second level. The bars follow the change without
    // a new deal.
    h.game->Core().playerLevelVariable.Value(1);
    h.Seconds(0.1);
    EXPECT_TRUE(view.topBar->Visible());
    EXPECT_TRUE(view.powerUpsBar->Visible());

    // The effect-tiles tutorial keeps the power-ups away until it is over.
    h.Data().TutorialId = "effect_tiles";
    // The tutorial id is written straight into the data, so the view is reloaded to take it into
    // account.
    view.ReloadView();
    EXPECT_TRUE(view.topBar->Visible());
    EXPECT_FALSE(view.powerUpsBar->Visible());
}

}  // namespace
}  // namespace mahjong::testing
