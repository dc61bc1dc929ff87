// The objective's progress views over an adventure board.
#include <gtest/gtest.h>

#include "features/adventure/UIView_AdventureProgress.h"

namespace mahjong::testing {
namespace {

// A board of the given objective with one tile per face; item faces are marked adventure.
BoardData Board(LevelObjective objective, const std::vector<std::pair<TileType, int>>& faces,
                const std::vector<bool>& items) {
    BoardData board;
    board.GameType = GameType::Adventure;
    board.Objective = objective;
    // The two lists run in parallel: items needs at least one flag per face, as the index is not
    // checked. The index also becomes the tile's id.
    for (size_t i = 0; i < faces.size(); ++i) {
        board.Tiles.emplace_back(static_cast<int32_t>(i), faces[i].first, faces[i].second);
        board.Tiles.back().SetLocation(TileLocation::Board);
        board.Tiles.back().IsAdventure(items[i]);
    }
    return board;
}

TEST(UIView_AdventureProgressBar, ACollectionShowsOneTilePerItemFaceEachCountingItsOwn) {
    // Three item faces: dot 3 twice, bamboo 5 twice, dragon 2 once; and two plain tiles.
    BoardData board = Board(LevelObjective::collection_tiles,
                            {{TileType::Dot, 3},
                             {TileType::Bamboo, 5},
                             {TileType::Dot, 3},
                             {TileType::Dragon, 2},
                             {TileType::Bamboo, 5},
                             {TileType::Dot, 7},
                             {TileType::Dot, 8}},
                            {true, true, true, true, true, false, false});
    UIView_AdventureProgressBar bar;
    bar.Rebuild(board);
    // Five item tiles show only three different faces, and the plain dots 7 and 8 get no progress
    // tile.
    ASSERT_EQ(bar.tiles.size(), 3u);
    // The ids combine type and number: dot 3 is 3, bamboo 5 is 105 and dragon 2 is 402.
    const int32_t faces[] = {3, 105, 402};
    const int counts[] = {2, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        const UIView_AdventureProgressTile& tile = bar.tiles[i];
        EXPECT_TRUE(tile.shown);
        ASSERT_TRUE(tile.entry);
        EXPECT_EQ(tile.entry->dataId, faces[i]);
        EXPECT_EQ(tile.count, counts[i]);
        EXPECT_EQ(tile.background, AdventureTileBackground::Adventure);
    }
    EXPECT_FALSE(bar.floatingItem.shown);

    // Taking the dragon ticks its tile only.
    board.Tiles[3].SetLocation(TileLocation::Stock);
    // Reloading keeps the tiles that Rebuild laid out and refreshes their counts. The dragon
    // therefore stays at index 2 with nothing left to collect, while the dots keep their 2.
    bar.ReloadView(board);
    EXPECT_EQ(bar.tiles[0].count, 2);
    EXPECT_TRUE(bar.tiles[2].completed());

    // A memory board afterwards: one tile counting every item, the others hidden.
    BoardData memory =
        Board(LevelObjective::memory_tiles, {{TileType::Dot, 1}, {TileType::Dot, 2}, {TileType::Dot, 3}},
              {true, true, false});
    // The same bar is used again on purpose: its three tiles remain in the list, so the two no
    // longer needed must be hidden or they would still show the old faces.
    bar.Rebuild(memory);
    EXPECT_TRUE(bar.tiles[0].shown);
    // No face is given away on a memory board, so the tile has no entry and only counts the 2
    // items among the 3 tiles.
    EXPECT_FALSE(bar.tiles[0].entry);
    EXPECT_EQ(bar.tiles[0].count, 2);
    EXPECT_EQ(bar.tiles[0].background, AdventureTileBackground::FaceDown);
    EXPECT_FALSE(bar.tiles[1].shown);
    EXPECT_FALSE(bar.tiles[2].shown);
}

TEST(UIView_AdventureProgressBar, FloatingItemsShowOnlyTheirCounter) {
    BoardData board =
        Board(LevelObjective::floating_items, {{TileType::Dot, 1}, {TileType::Dot, 2}, {TileType::Dot, 3}},
              {true, true, false});
    UIView_AdventureProgressBar bar;
    bar.Rebuild(board);
    EXPECT_TRUE(bar.floatingItem.shown);
    // The counter shows the items still on the board, 2 of the 3 tiles here.
    EXPECT_EQ(bar.floatingItem.text, "x2");
    for (const UIView_AdventureProgressTile& tile : bar.tiles)
        EXPECT_FALSE(tile.shown);
    board.Tiles[0].SetLocation(TileLocation::Stock);
    board.Tiles[1].SetLocation(TileLocation::Stock);
    bar.ReloadView(board);
    EXPECT_EQ(bar.floatingItem.text, "x0");
    // The plain third tile is still on the board, so with this objective the items alone decide
    // the end of the game.
    EXPECT_TRUE(board.GameFinished()) << "won at 0 items with a tile left";

    // The objective stays as it was; the change of game type alone must hide the counter.
    board.GameType = GameType::Progression;
    bar.ReloadView(board);
    EXPECT_FALSE(bar.floatingItem.shown);
}

}  // namespace
}  // namespace mahjong::testing
