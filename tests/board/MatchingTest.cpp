/*
 * Exercises the rules of play on small boards: which tiles match, which pairs are offered as moves
 * or hints, and what moving tiles to stock or back does to their neighbours. A board is built from
 * positions and faces, after which CheckInteractableTiles works out which tiles are free; pair
 * search and hints rely on that stored state. Scripted random sources show whether a draw took
 * place, and seeded ones show that a preference holds whatever is drawn. The last tests cover
 * locked-tile feedback, the move list, power-up counts and the count of distinct faces.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardData.h"
#include "board/MahjongExtensions.h"
#include "tests/board/RulesTestSupport.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

using testlayouts::BoardWithFaces;

// All tiles made here share id 0, which suits the match rules, as they look at type, value and
// effect.
TileData Tile(TileType type, int32_t value, TileEffect effect = TileEffect::Unknown) {
    TileData t(0, type, value);
    if (effect != TileEffect::Unknown) t.SetEffectType(effect);
    return t;
}

// A row of tiles far enough apart to all be free, with the given faces.
BoardData FreeRow(const std::vector<TileDataSimplified>& faces) {
    // Tiles 2 apart in x touch and block each other, so a step of 4 leaves a gap on both sides.
    std::vector<GridPos> positions;
    for (std::size_t i = 0; i < faces.size(); ++i)
        positions.push_back({static_cast<int32_t>(4 * i), 0, 1});
    BoardData board = BoardWithFaces(positions, faces);
    // Free or locked is stored on the tiles, so without this call the board has no up-to-date
    // state for pair search and hints.
    board.CheckInteractableTiles();
    return board;
}

// Keeps the given order, so comparisons also check which tile of a pair comes first.
std::vector<int32_t> Ids(const std::vector<TileData*>& tiles) {
    std::vector<int32_t> ids;
    for (const TileData* t : tiles)
        ids.push_back(t->ID());
    return ids;
}

TEST(Matching, CanMatchTiles) {
    struct Case {
        TileData a, b;
        bool match;
        const char* name;
    };
    // Effects are weighed before faces: two fireworks match whatever they show, and a floating
    // item matches nothing. Flowers, seasons and daily tiles then match within their type
    // regardless of value, while other types, WisdomChallenge among them, need the same value too.
    const Case cases[] = {
        {Tile(TileType::Flower, 1), Tile(TileType::Flower, 3), true, "any two flowers"},
        {Tile(TileType::Season, 2), Tile(TileType::Season, 4), true, "any two seasons"},
        {Tile(TileType::Flower, 1), Tile(TileType::Season, 1), false, "flower and season"},
        {Tile(TileType::Dragon, 1), Tile(TileType::Dragon, 2), false, "different dragons"},
        {Tile(TileType::Dot, 5), Tile(TileType::Dot, 5), true, "same face"},
        {Tile(TileType::Dot, 5), Tile(TileType::Bamboo, 5), false, "same value, other suit"},
        {Tile(TileType::DailyChallenge, 1), Tile(TileType::DailyChallenge, 2), true, "daily pair"},
        {Tile(TileType::WisdomChallenge, 1), Tile(TileType::WisdomChallenge, 2), false,
         "wisdom values differ"},
        {Tile(TileType::WisdomChallenge, 3), Tile(TileType::WisdomChallenge, 3), true, "wisdom values equal"},
        {Tile(TileType::Dot, 1, TileEffect::Firework), Tile(TileType::Wind, 2, TileEffect::Firework), true,
         "fireworks"},
        {Tile(TileType::Dot, 1, TileEffect::FloatingItem), Tile(TileType::Dot, 1), false, "floating item"},
        {Tile(TileType::Dot, 1, TileEffect::Memory), Tile(TileType::Dot, 1, TileEffect::Frozen), true,
         "effects other than floating do not matter"},
    };
    for (const Case& c : cases) {
        // The cases are const and the list overload takes pointers to mutable tiles, so copies are
        // needed.
        TileData a(c.a), b(c.b);
        // The list overload, the two-tile overload and the reference implementation must agree on
        // each case; a rule changed in one has to be changed in all three.
        EXPECT_EQ(BoardData::CanMatchTiles({&a, &b}), c.match) << c.name;
        EXPECT_EQ(BoardData::CanMatchTiles(a, b), c.match) << c.name;
        EXPECT_EQ(reference::CanMatchTiles({&a, &b}), c.match) << c.name;
    }
    TileData floating = Tile(TileType::Dot, 1, TileEffect::FloatingItem);
    EXPECT_FALSE(BoardData::CanMatchTiles({&floating, &floating})) << "not even with itself";
    // An empty list is not a match, so callers cannot take "nothing selected" for a valid move.
    EXPECT_FALSE(BoardData::CanMatchTiles(std::vector<TileData*>{}));
    TileData f1 = Tile(TileType::Flower, 1), f2 = Tile(TileType::Flower, 2), f3 = Tile(TileType::Flower, 3);
    EXPECT_TRUE(BoardData::CanMatchTiles({&f1, &f2, &f3})) << "any number of tiles";
}

TEST(Matching, AllCombinationsListsPairsByFirstThenSecondTile) {
    BoardData board =
        FreeRow({{TileType::Dot, 5}, {TileType::Dot, 5}, {TileType::Dot, 5}, {TileType::Dot, 5}});
    // Four equal tiles give 4 * 3 / 2 = 6 pairs. The order matters because seeded hints pick by
    // index into this list.
    const std::vector<std::vector<long>> six = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    EXPECT_EQ(PairIndexes(board, board.AllCombinations()), six);

    // Mixed classes interleave by first tile; locked and floating tiles take no part.
    BoardData mixed = FreeRow({{TileType::Dot, 1},
                               {TileType::Flower, 1},
                               {TileType::Dot, 1},
                               {TileType::Flower, 4},
                               {TileType::Dot, 1},
                               {TileType::Dot, 2}});
    // Tiles 0, 2 and 4 share a face and 1 pairs with 3, while tile 5 has no partner. The flower
    // pair lands before {2, 4} because sorting by first tile goes across faces.
    EXPECT_EQ(PairIndexes(mixed, mixed.AllCombinations()),
              (std::vector<std::vector<long>>{{0, 2}, {0, 4}, {1, 3}, {2, 4}}));
    // With tile 2 floating and tile 4 locked, tile 0 has no partner left and only the flowers
    // remain.
    mixed.Tiles[2].SetEffectType(TileEffect::FloatingItem);
    mixed.Tiles[4].IsInteractable(false);
    EXPECT_EQ(PairIndexes(mixed, mixed.AllCombinations()), (std::vector<std::vector<long>>{{1, 3}}));

    // A given list is used as it is, locked tiles included.
    std::vector<TileData*> given = {&mixed.Tiles[4], &mixed.Tiles[0], &mixed.Tiles[2]};
    // Locked tile 4 now takes part, but floating tile 2 still drops out by the match rule. The
    // pair follows the order of the given list, hence 4 before 0.
    EXPECT_EQ(PairIndexes(mixed, BoardData::AllCombinations(given)),
              (std::vector<std::vector<long>>{{4, 0}}));
}

TEST(Matching, HintMovePrefersRecordedMovesThatArePlayable) {
    BoardData board = FreeRow({{TileType::Dot, 1},
                               {TileType::Dot, 1},
                               {TileType::Dot, 2},
                               {TileType::Dot, 2},
                               {TileType::Dot, 3},
                               {TileType::Dot, 3}});
    // The third move is stored as 5, 4 on purpose: a free-pair search would return 4, 5, so the
    // order tells which path produced the hint.
    board.WinnableMoves = {MoveData({0, 1}, true, false), MoveData({2, 3}, true, false),
                           MoveData({5, 4}, true, false)};
    board.MoveTilesToStock({&board.Tiles[0], &board.Tiles[1]});  // first move already played
    board.Tiles[3].FreezeValue(1);                               // second move has a frozen tile
    // Freezing a tile changes whether it is free, so the stored state must be worked out again
    // before asking for a hint.
    board.CheckInteractableTiles();
    ScriptedRandom random;
    // With true as the first argument the recorded moves are tried in order and the first playable
    // one wins. The second argument is the seed, with -1 for none, and the third says whether
    // memory tiles may appear in a recorded move.
    EXPECT_EQ(Ids(board.HintMove(true, -1, false, random)), (std::vector<int32_t>{5, 4}))
        << "the third move, in its own id order";
    EXPECT_EQ(random.rangeCalls, 0);

    board.Tiles[4].SetEffectType(TileEffect::Memory);
    EXPECT_EQ(Ids(board.HintMove(true, -1, true, random)), (std::vector<int32_t>{5, 4})) << "memory allowed";
    // The recorded move is now barred by its memory tile, so the search draws from the free pairs.
    // Tiles 0 and 1 are in stock and 3 is frozen, which leaves one pair; the draw is asked for
    // with bounds 0 and 1, the second being the pair count.
    random.ranges = {0};
    EXPECT_EQ(Ids(board.HintMove(true, -1, false, random)), (std::vector<int32_t>{4, 5}))
        << "no recorded move playable: the only free pair";
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 1}));
}

// A check that all tiles of a move are playable holds trivially for a move without tiles, so
// emptiness needs a test of its own; otherwise the hint would come back empty.
TEST(Matching, AnEmptyRecordedMoveIsNeverAHint) {
    BoardData board =
        FreeRow({{TileType::Dot, 1}, {TileType::Dot, 1}, {TileType::Dot, 2}, {TileType::Dot, 2}});
    // A solution that ends with the empty move recorded after the last floating items.
    board.WinnableMoves = {MoveData({0, 1}, true, false), MoveData({}, true, false),
                           MoveData({2, 3}, true, false)};
    // With the first move played, the walk reaches the empty move and has to pass over it to find
    // {2, 3}.
    board.MoveTilesToStock({&board.Tiles[0], &board.Tiles[1]});
    ScriptedRandom random;
    EXPECT_EQ(Ids(board.HintMove(true, -1, false, random)), (std::vector<int32_t>{2, 3}));
    board.WinnableMoves = {MoveData({}, true, false)};
    random.ranges = {0};
    EXPECT_EQ(board.HintMove(true, -1, false, random).size(), 2u) << "falls back to a free pair";
}

TEST(Matching, HintMovePrefersUpperPairsOnAdventureBoardsAndAvoidsMemoryTiles) {
    // Layer 1: two free Dot 1 pairs far apart. Layer 2: two Dot 2 tiles side by side on top
    // of a blocker row, both free, and a third upper tile that is locked.
    std::vector<GridPos> positions = {{0, 0, 1},  {4, 0, 1},  {8, 0, 1},  {12, 0, 1}, {20, 0, 1},
                                      {22, 0, 1}, {24, 0, 1}, {20, 0, 2}, {24, 0, 2}};
    // The four Dot 1 tiles give six free pairs on layer 1, against the single pair of tiles 7 and
    // 8 on layer 2. Those two lie 4 apart, so both are free. The three Winds differ and pair with
    // nothing.
    std::vector<TileDataSimplified> faces = {{TileType::Dot, 1},  {TileType::Dot, 1},  {TileType::Dot, 1},
                                             {TileType::Dot, 1},  {TileType::Wind, 1}, {TileType::Wind, 2},
                                             {TileType::Wind, 3}, {TileType::Dot, 2},  {TileType::Dot, 2}};
    BoardData board = BoardWithFaces(positions, faces);
    board.CheckInteractableTiles();
    board.GameType = GameType::Adventure;
    // One pair in seven is the wanted one, so a hint that ignored layers would hardly return it
    // for all five seeds.
    for (int i = 0; i < 5; ++i) {
        DefaultRandom random(static_cast<uint32_t>(i));
        EXPECT_EQ(Ids(board.HintMove(false, -1, false, random)), (std::vector<int32_t>{7, 8}));
    }

    // Only layer-1 pairs are free while the upper tiles are locked: a layer-1 pair.
    board.Tiles[7].IsInteractable(false);
    DefaultRandom random(3);
    std::vector<TileData*> hint = board.HintMove(false, -1, false, random);
    ASSERT_EQ(hint.size(), 2u);
    // Any of the six lower pairs may be drawn, so the layer is checked and not the ids.
    EXPECT_EQ(hint[0]->Layer(), 1);

    // With only memory pairs free, a memory pair is still given.
    BoardData memory = FreeRow({{TileType::Dot, 1}, {TileType::Dot, 1}});
    // Avoiding memory tiles is a preference, not a ban: when no other pair exists the player still
    // gets a hint.
    memory.Tiles[0].SetEffectType(TileEffect::Memory);
    EXPECT_EQ(Ids(memory.HintMove(false, -1, false, random)), (std::vector<int32_t>{0, 1}));
    BoardData mixed =
        FreeRow({{TileType::Dot, 1}, {TileType::Dot, 1}, {TileType::Dot, 2}, {TileType::Dot, 2}});
    // One memory tile is enough to push its whole pair back, which leaves {2, 3} as the choice on
    // each of the five draws.
    mixed.Tiles[0].SetEffectType(TileEffect::Memory);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Ids(mixed.HintMove(false, -1, false, random)), (std::vector<int32_t>{2, 3}));
}

TEST(Matching, SeededHintTakesTheSameIndexForTheSameSeedAndCount) {
    // Ten equal tiles make 10 * 9 / 2 = 45 pairs, and two such groups make 90. Tiles of different
    // groups do not match.
    std::vector<TileDataSimplified> faces(10, {TileType::Dot, 1});
    faces.insert(faces.end(), 10, {TileType::Dot, 2});
    BoardData board = FreeRow(faces);
    // 90 pairs; the seeded index is floor(s1 * 90).
    ScriptedRandom random;
    for (int32_t seed : {0, 1, 42, 12345}) {
        std::vector<TileData*> first = board.HintMove(false, seed, false, random);
        EXPECT_EQ(first, board.HintMove(false, seed, false, random));
        // Seed and pair count alone decide the index, so a change in the order of AllCombinations
        // would change seeded hints too.
        const int32_t index = MahjongExtensions::SeededIndex(90, seed);
        // The hint is a vector of tiles and the combination a TilePair, so both are turned into
        // board indexes before they are compared.
        EXPECT_EQ(PairIndexes(board, std::vector<std::vector<TileData*>>{first})[0],
                  PairIndexes(board, std::vector<TilePair>{board.AllCombinations()[index]})[0]);
    }
    EXPECT_EQ(random.rangeCalls, 0) << "seeded hints never draw from the engine";
    // Fixed results for known seeds, so a change to the generator shows up even if it stays
    // repeatable.
    EXPECT_EQ(MahjongExtensions::SeededIndex(10, 0), 7);
    EXPECT_EQ(MahjongExtensions::SeededIndex(10, 12345), 0);
}

TEST(Matching, HasAnyMovesDrawsOnlyWhenPairsExist) {
    BoardData board = FreeRow({{TileType::Dot, 1}, {TileType::Dot, 2}});
    ScriptedRandom random;
    EXPECT_FALSE(board.HasAnyMoves(random));
    // Without pairs the random source must stay untouched, since an extra draw would shift the
    // results of later ones.
    EXPECT_EQ(random.rangeCalls, 0);
    // Giving tile 1 the face of tile 0 creates a pair; its place is unchanged, so it is still
    // free.
    board.Tiles[1].Initialize(TileType::Dot, 1);
    EXPECT_TRUE(board.HasAnyMoves(random));
    EXPECT_EQ(random.rangeCalls, 1);
}

// A removal lowers the freeze count by one on tiles that had nothing on top before it, provided
// that at least one removed tile is not a floating item.
TEST(Matching, MoveTilesToStockThawsTilesThatWereTopFreeBefore) {
    // Tile 0 is frozen (1) and free on its left; tile 3 is frozen (1) under floating item 4.
    std::vector<GridPos> positions = {{0, 0, 1}, {2, 0, 1}, {10, 0, 1}, {20, 0, 1}, {20, 0, 2}, {30, 0, 1}};
    BoardData board = BoardWithFaces(positions, {{TileType::Dot, 1}});
    board.Tiles[0].FreezeValue(1);
    board.Tiles[3].FreezeValue(1);
    board.Tiles[4].SetEffectType(TileEffect::FloatingItem);
    board.CheckInteractableTiles();
    int freezeNotices = 0;
    Subscription sub1 = board.Tiles[0].OnFreezeValueChanged.Subscribe([&] { ++freezeNotices; });

    // Only a floating item leaves here, so no count changes, but tile 3 is uncovered and will
    // qualify at the next removal.
    board.MoveTilesToStock({&board.Tiles[4]});
    EXPECT_EQ(board.Tiles[0].FreezeValue(), 1) << "floating items alone thaw nothing";
    EXPECT_EQ(board.Tiles[3].FreezeValue(), 1);
    EXPECT_EQ(freezeNotices, 0);
    EXPECT_TRUE(board.Tiles[4].IsInStock() && board.Tiles[4].IsMerged() && board.Tiles[4].IsFaceUp());

    board.Tiles[2].IsHighlighted(true);
    board.Tiles[2].IsAdventure(true);
    // A normal removal: tiles 0 and 3 both had a clear top beforehand, so each goes from 1 to 0.
    // Moving to stock also clears the highlight and adventure marks on tile 2.
    board.MoveTilesToStock({&board.Tiles[2], &board.Tiles[5]});
    EXPECT_FALSE(board.Tiles[2].IsHighlighted() || board.Tiles[2].IsAdventure());
    EXPECT_EQ(board.Tiles[0].FreezeValue(), 0);
    // One notice for one step; the floating removal before it must not have raised any.
    EXPECT_EQ(freezeNotices, 1);
    EXPECT_TRUE(board.Tiles[0].IsInteractable()) << "thawed and free on its left";
    EXPECT_EQ(board.Tiles[3].FreezeValue(), 0) << "uncovered by the floating item's earlier removal";

    // Undo puts tiles back without restoring faces or freeze counts.
    board.MoveTilesToBoard({&board.Tiles[4]});
    EXPECT_TRUE(board.Tiles[4].IsOnBoard() && !board.Tiles[4].IsMerged());
    EXPECT_FALSE(board.Tiles[3].TopFree());
    EXPECT_EQ(board.Tiles[3].FreezeValue(), 0);
}

TEST(Matching, FrozenTileUncoveredByARemovalStartsToThawWithTheNextOne) {
    std::vector<GridPos> positions = {{0, 0, 1}, {0, 0, 2}, {10, 0, 1}, {20, 0, 1}, {30, 0, 1}};
    BoardData board = BoardWithFaces(positions, {{TileType::Dot, 1}});
    // A count of 2 makes the timing visible: the removal that lifts tile 1 does not count for the
    // tile beneath it, and only the next one takes it from 2 to 1.
    board.Tiles[0].FreezeValue(2);
    board.CheckInteractableTiles();
    board.MoveTilesToStock({&board.Tiles[1], &board.Tiles[2]});
    EXPECT_EQ(board.Tiles[0].FreezeValue(), 2) << "was covered before this removal";
    board.MoveTilesToStock({&board.Tiles[3]});
    EXPECT_EQ(board.Tiles[0].FreezeValue(), 1);
    // A clear top and free sides are not enough while the count is above 0.
    EXPECT_FALSE(board.Tiles[0].IsInteractable());
}

TEST(Matching, FeedbackTypes) {
    // Tile 1 sits between tiles 0 and 2; tile 3 can cover it.
    BoardData board =
        BoardWithFaces({{0, 0, 1}, {2, 0, 1}, {4, 0, 1}, {2, 0, 2}, {10, 0, 1}}, {{TileType::Dot, 1}});
    // Tile 3 is put away first so that the check sees tile 1 uncovered and records both of its
    // sides as blocked. Had it stayed on top, the side lock expected below would not have been
    // recorded in that state.
    board.Tiles[3].SetLocation(TileLocation::Stock);
    board.CheckInteractableTiles();
    // Covers tile 1 again, which adds the top lock to the side lock already stored.
    board.MoveTilesToBoard({&board.Tiles[3]});
    using F = TileFeedbackType;
    EXPECT_EQ(BoardData::GetTilesFeedbackTypes({&board.Tiles[1]}),
              (std::vector<F>{F::LockedTop, F::LockedSide}))
        << "covered, and blocked on both sides when it was last uncovered";
    EXPECT_EQ(BoardData::GetTilesFeedbackTypes({&board.Tiles[0]}), (std::vector<F>{}));
    // The reasons of all given tiles are merged into one list. Tile 0 is open on its left and adds
    // nothing, so the result equals that of tile 1 alone.
    EXPECT_EQ(BoardData::GetTilesFeedbackTypes({&board.Tiles[0], &board.Tiles[1]}),
              (std::vector<F>{F::LockedTop, F::LockedSide}));
    board.MoveTilesToStock({&board.Tiles[3]});
    // With the cover gone only the side lock remains, and tile 4 stands alone and contributes
    // none.
    EXPECT_EQ(BoardData::GetTilesFeedbackTypes({&board.Tiles[1], &board.Tiles[4]}),
              (std::vector<F>{F::LockedSide}));
}

TEST(Matching, MovesPowerUpsAndAnalyticsCounts) {
    BoardData board = FreeRow({{TileType::Dot, 1}, {TileType::Dot, 1}});
    // Moves can be added as tiles or as ids, and both forms are stored as ids in the given order.
    // The ids 7 and 8 are not on this board, so adding a move does not check them.
    board.AddMove(std::vector<TileData*>{&board.Tiles[1], &board.Tiles[0]}, true, false);
    board.AddMove(std::vector<int32_t>{7, 8}, false, true);
    ASSERT_EQ(board.Moves.size(), 2u);
    EXPECT_EQ(board.Moves[0], MoveData({1, 0}, true, false));
    EXPECT_EQ(board.Moves[1], MoveData({7, 8}, false, true));
    board.RemoveLastMove();
    EXPECT_EQ(board.Moves.size(), 1u);
    board.ClearMoves();
    // Removing from an empty list does nothing, so undo needs no check beforehand.
    board.RemoveLastMove();
    EXPECT_TRUE(board.Moves.empty());

    board.UsePowerUp(PowerUps::Hint);
    board.UsePowerUp(PowerUps::Hint);
    board.UsePowerUp(PowerUps::Bomb);
    // The usage list has four slots, indexes 0 to 3. Values outside it, such as 4 and -1, are
    // ignored when counting, and reading slot 4 gives 0.
    board.UsePowerUp(static_cast<PowerUps>(4));
    board.UsePowerUp(static_cast<PowerUps>(-1));
    EXPECT_EQ(board.PowerUpsUsage, (std::vector<int32_t>{0, 2, 0, 1}));
    EXPECT_EQ(board.GetPowerUpUsage(PowerUps::Hint), 2);
    EXPECT_EQ(board.GetPowerUpUsage(static_cast<PowerUps>(4)), 0);

    struct Case {
        int taps, drags;
        const char* type;
    };
    // The second argument of AddMove marks a tap. Drag and drop is reported only when drags
    // outnumber taps, so a tie of 3 to 3 and a game without moves both give "tap_2".
    for (const Case& c :
         {Case{3, 3, "tap_2"}, Case{2, 3, "drag_and_drop"}, Case{0, 0, "tap_2"}, Case{1, 0, "tap_2"}}) {
        board.ClearMoves();
        // The id lists are empty because only the tap flag counts here.
        for (int i = 0; i < c.taps; ++i)
            board.AddMove(std::vector<int32_t>{}, true, false);
        for (int i = 0; i < c.drags; ++i)
            board.AddMove(std::vector<int32_t>{}, false, false);
        EXPECT_EQ(board.GetTileMoveType(), c.type) << c.taps << " taps, " << c.drags << " drags";
    }
}

TEST(Matching, DistinctPairsCountFlowersAndSeasonsAsOneFaceEach) {
    BoardData board = FreeRow({{TileType::Dot, 1},
                               {TileType::Dot, 1},
                               {TileType::Flower, 1},
                               {TileType::Flower, 2},
                               {TileType::Season, 3},
                               {TileType::Season, 4},
                               {TileType::Dot, 2},
                               {TileType::Bamboo, 1}});
    board.Tiles[7].SetLocation(TileLocation::Stock);
    // Dot 1, Flower, Season, Dot 2 and Bamboo 1 make five. Single tiles count as well, so despite
    // the name no partner is needed.
    EXPECT_EQ(board.GetDistinctPairsCount(), 5) << "stock tiles count too";
}

}  // namespace
}  // namespace mahjong
