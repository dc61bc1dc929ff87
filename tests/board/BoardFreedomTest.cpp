/*
 * These tests check when a tile can be played, which depends on the tiles above it and beside it.
 * BoardWith places tiles at given positions and runs CheckInteractableTiles, and Flags turns the
 * result into a short string, so whole layouts can be compared at once. Later tests change
 * locations, freezing or tutorial marks, and they must run the check again before reading the
 * flags. The last test calls the static neighbour queries directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardData.h"

namespace mahjong {
namespace {

// A board with one tile per position, ids in order, freedom computed.
BoardData BoardWith(const std::vector<GridPos>& positions) {
    BoardData board;
    board.Reset();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        board.Tiles.emplace_back(static_cast<int32_t>(i), TileType::Dot, 1);
        board.Tiles.back().Initialize(positions[i]);
    }
    // The check runs after the last tile is placed, because each tile's freedom depends on its
    // neighbours, including those added later.
    board.CheckInteractableTiles();
    return board;
}

// Freedom of one tile as "T L R I" flags, '-' where false.
std::string Flags(const TileData& t) {
    std::string s;
    s += t.TopFree() ? 'T' : '-';
    s += t.LeftFree() ? 'L' : '-';
    s += t.RightFree() ? 'R' : '-';
    s += t.IsInteractable() ? 'I' : '-';
    return s;
}

std::vector<std::string> AllFlags(const BoardData& board) {
    std::vector<std::string> flags;
    for (const TileData& t : board.Tiles)
        flags.push_back(Flags(t));
    return flags;
}

TEST(Freedom, RuleOnSmallLayouts) {
    struct Case {
        const char* name;
        std::vector<GridPos> positions;
        std::vector<std::string> flags;
    };
    // A tile spans 2 units in x and y. A tile on a higher layer covers another when both distances
    // are below 2, so {3, 1} covers {2, 0} but {4, 0} does not. On the same layer a side is
    // blocked at an x distance of exactly 2 with rows less than 2 apart. A tile is playable when
    // its top and at least one side are free, hence "TL-I" for the left end of a row and "T---"
    // for its middle.
    const Case cases[] = {
        {"pair side by side", {{0, 0, 1}, {2, 0, 1}}, {"TL-I", "T-RI"}},
        {"row of three", {{0, 0, 1}, {2, 0, 1}, {4, 0, 1}}, {"TL-I", "T---", "T-RI"}},
        {"half-tile cover", {{2, 0, 1}, {3, 1, 2}}, {"-LR-", "TLRI"}},
        {"cover from the left", {{2, 0, 1}, {1, -1, 2}}, {"-LR-", "TLRI"}},
        {"a whole tile over is no cover", {{2, 0, 1}, {4, 0, 2}}, {"TLRI", "TLRI"}},
        {"a whole tile down is no cover", {{2, 0, 1}, {2, 2, 2}}, {"TLRI", "TLRI"}},
        {"side neighbour half a row down", {{0, 0, 1}, {2, 1, 1}}, {"TL-I", "T-RI"}},
        {"side neighbour half a row up", {{0, 0, 1}, {2, -1, 1}}, {"TL-I", "T-RI"}},
        {"a whole row apart is no neighbour", {{0, 0, 1}, {2, 2, 1}}, {"TLRI", "TLRI"}},
        {"x + 3 or a whole row apart is no side neighbour",
         {{0, 0, 1}, {1, 2, 1}, {3, 0, 1}},
         {"TLRI", "TLRI", "TLRI"}},
        {"top layer is top-free beside others", {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}}, {"TL-I", "T---", "T-RI"}},
        {"cover two layers up with a gap", {{0, 0, 1}, {0, 0, 3}}, {"-LR-", "TLRI"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllFlags(BoardWith(c.positions)), c.flags) << c.name;
    }
}

TEST(Freedom, OnlyBoardTilesTakePartAndCoveredTilesKeepTheirSideFlags) {
    // Tile 2 lies on tile 0, whose right side is also blocked by tile 1. The check leaves the side
    // flags of a covered tile alone, so R stays set although a neighbour is there. Covered as it
    // is, tile 0 still blocks the left side of tile 1.
    BoardData board = BoardWith({{0, 0, 1}, {2, 0, 1}, {0, 0, 2}});
    EXPECT_EQ(AllFlags(board), (std::vector<std::string>{"-LR-", "T-RI", "TLRI"}))
        << "the covered tile keeps the side flags of its fresh placement";

    board.Tiles[2].SetLocation(TileLocation::Stock);
    board.Tiles[1].SetLocation(TileLocation::Stock);
    board.CheckInteractableTiles();
    EXPECT_EQ(Flags(board.Tiles[0]), "TLRI") << "tiles in stock neither cover nor block";
    EXPECT_EQ(Flags(board.Tiles[2]), "TLRI") << "tiles in stock are not recomputed";
}

TEST(Freedom, FrozenTilesAreLockedAndTutorialTilesStayInteractable) {
    BoardData board = BoardWith({{0, 0, 1}, {2, 0, 1}, {4, 0, 1}});
    board.Tiles[0].FreezeValue(1);
    // Tile 2 is the right end of the row and already interactable when it gets the mark. The mark
    // preserves that state once tile 3 closes the second side.
    board.Tiles[2].IsTutorial(true);
    board.Tiles.push_back(TileData(3, TileType::Dot, 1));
    board.Tiles.back().Initialize(GridPos{6, 0, 1});  // now blocks tile 2 on the right
    board.CheckInteractableTiles();
    EXPECT_FALSE(board.Tiles[0].IsInteractable()) << "frozen";
    EXPECT_TRUE(board.Tiles[2].IsInteractable()) << "tutorial tile that was interactable";

    // Tile 1 sits in the middle and was locked by the previous check, so the mark has no playable
    // state to preserve.
    board.Tiles[1].IsTutorial(true);
    board.Tiles[1].FreezeValue(2);
    board.CheckInteractableTiles();
    EXPECT_FALSE(board.Tiles[1].IsInteractable()) << "a tutorial tile that was not interactable stays locked";
}

TEST(Freedom, NeighbourQueries) {
    // Tile 0 at {4, 4} is the one examined. On its layer, tile 1 is 2 to the left and one row unit
    // off, tile 3 overlaps it in x, and tile 2 is a whole row away. Tiles 4 and 5 cover it from
    // layer 2, and tile 6 from layer 3.
    BoardData board =
        BoardWith({{4, 4, 1}, {2, 3, 1}, {6, 6, 1}, {4, 5, 1}, {5, 3, 2}, {3, 5, 2}, {4, 4, 3}});
    std::vector<TileData*> tiles = board.BoardTiles();
    const TileData& t = board.Tiles[0];
    auto ids = [](const std::vector<TileData*>& list) {
        std::vector<int32_t> out;
        for (const TileData* u : list)
            out.push_back(u->ID());
        return out;
    };
    EXPECT_EQ(ids(BoardData::GetPossibleBlockers(tiles, t, 0)), (std::vector<int32_t>{1, 3}))
        << "same layer, rows overlapping, not itself";
    // Tile 3 passes the row test above but is no side blocker, because its x distance is 0 and not
    // 2.
    EXPECT_EQ(ids(BoardData::GetTileSideBlockers(tiles, t)), (std::vector<int32_t>{1}));
    EXPECT_EQ(ids(BoardData::GetTileTopBlockers(tiles, t, 3)), (std::vector<int32_t>{4, 5}))
        << "the lowest covering layer only";
    // The last argument is the highest layer searched. With 1 the search ends before layer 2, so
    // the covering tiles are not found.
    EXPECT_EQ(ids(BoardData::GetTileTopBlockers(tiles, t, 1)), (std::vector<int32_t>{}));
    // Tile 2 at {6, 6} has higher tiles nearby but none within reach: tile 4 is 3 away in y, tile
    // 5 is 3 away in x, and tile 6 is 2 away in both.
    EXPECT_EQ(ids(BoardData::GetTileTopBlockers(tiles, board.Tiles[2], 3)), (std::vector<int32_t>{}));
}

}  // namespace
}  // namespace mahjong
