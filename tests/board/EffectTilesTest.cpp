// Effect counts of a level, effect placement on generated deals, and adventure tiles.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardData.h"
#include "board/BucketData.h"
#include "board/EffectTilesParameters.h"
#include "board/LevelData.h"
#include "board/MahjongExtensions.h"
#include "board/ProgressionData.h"
#include "board/TilesSchemes.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

// Checks how a level gets its effect counts and weights, and how a board turns them into memory,
// target, firework, floating and frozen tiles. Most placement tests follow one path: rows of tiles
// become a board through BoardOf, DynamicLevel gives a level whose counts the test fills in, and
// BoardData::InitializeEffectTiles places the effects. Counts and weights must be set before that
// call, and adventure flags are computed after the effects they read. Scripted randomness fixes
// single draws or counts them; seeded randomness covers results that must hold whatever is drawn.
struct Tile {
    TileType type;
    int32_t value;
    GridPos position;
};

// A board as a fresh deal leaves it: tiles in the given order, freedom computed.
BoardData BoardOf(const std::vector<Tile>& tiles, GameType gameType = GameType::Progression,
                  std::string id = "10001") {
    BoardData board;
    GameStartParameters parameters(gameType, "test");
    // The id has to be in the parameters before Initialize takes them; the frozen tile tests
    // depend on it to tell one kind of game from another.
    parameters.id = std::move(id);
    board.Initialize(parameters);
    float width = 0.0f;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Ids equal indexes, so a test can use the same number for Tiles[i], for an ID() and for
        // the tiles of a MoveData.
        board.Tiles.emplace_back(static_cast<int32_t>(i), tiles[i].type, tiles[i].value);
        board.Tiles.back().Initialize(tiles[i].position);
        // Positions count in half tiles and a tile is two steps wide, so the right edge is x / 2 +
        // 1: a tile at x 22 gives a width of 12.
        width = std::max(width, tiles[i].position.X * 0.5f + 1.0f);
    }
    // The width has to be right because mirror tiles are found from it.
    board.GridSize = Float2{width, 1.0f};
    // Runs after the loop because a tile's freedom depends on its neighbours, which must all be in
    // place.
    board.CheckInteractableTiles();
    return board;
}

// A dynamic level (no match lists) with no effects asked for yet.
LevelData DynamicLevel(int32_t seed = -1) {
    ScriptedRandom random;
    LevelData level("10001|-1,-1,-1,-1,-1|||0", LevelDifficulty::Easy);
    level.ParseLevelData(random);
    // Set after parsing, so the argument stands whatever parsing left there. A seed such as 100
    // makes frozen placement repeatable.
    level.Seed = seed;
    return level;
}

// A row of dots on layer 1 at x = 0, 2, 4, ..., faces by value.
std::vector<Tile> Row(const std::vector<int32_t>& values, int32_t layer = 1, int32_t y = 0) {
    // A step of 2 puts the tiles side by side without gaps, so in a row with nothing on top just
    // the two ends are free.
    std::vector<Tile> tiles;
    for (std::size_t i = 0; i < values.size(); ++i)
        tiles.push_back({TileType::Dot, values[i], {2 * static_cast<int32_t>(i), y, layer}});
    return tiles;
}

// Keeps the tiles of a in front, so their indexes stay and those of b start at a.size(): six tiles
// plus two gives the second row indexes 6 and 7.
std::vector<Tile> operator+(std::vector<Tile> a, const std::vector<Tile>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Looks at every tile whatever its location, so a tile in the stock would count too if it carried
// the effect.
int CountEffect(const BoardData& board, TileEffect effect) {
    return static_cast<int>(std::count_if(board.Tiles.begin(), board.Tiles.end(),
                                          [&](const TileData& t) { return t.Effect() == effect; }));
}

// --- Effect counts of a level ---

TEST(LevelEffectCounts, CountsComeFromTheRangesBothEndsIncluded) {
    ProgressionData entry;
    // The order is memory, firework, target, floating items, as the expectations below show.
    entry.effect_tiles = {{2, 4}, {1}, {}, {0, 3, 9}};
    // Three lists of weights: memory, target and floating items. Firework pairs have none.
    EffectTilesParameters parameters{{5, 3}, {1}, {2, 2}};
    BucketData bucket;
    bucket.FrozenTiles = 6;

    LevelData level = DynamicLevel();
    ScriptedRandom random;
    // One scripted result for each range with two ends: 4 for memory from {2, 4}, then 3 for
    // floating items from {0, 3}. Both are the top of their range, which must be reachable.
    random.ranges = {4, 3};
    level.InitializeEffectTiles(&entry, &parameters, &bucket, random);
    EXPECT_EQ(level.MemoryTilesCount, 4);
    EXPECT_EQ(level.FireworkPairsCount, 0);  // a range of one element
    EXPECT_EQ(level.TargetPairsCount, 0);
    EXPECT_EQ(level.FloatingItemsCount, 3);  // the first two elements are the range
    // The empty range and the range of one element give 0 without a draw.
    EXPECT_EQ(random.rangeCalls, 2);
    // The upper bound passed to the random source is exclusive, so the range 0 to 3 is asked for
    // as 0 to 4.
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 4}));
    EXPECT_EQ(level.MemoryTilesWeights, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(level.TargetTilesWeights, (std::vector<int32_t>{1}));
    EXPECT_EQ(level.FloatingItemsWeights, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(level.FrozenTilesCount, 6);
}

TEST(LevelEffectCounts, OnlyWhatIsGivenChangesAndCatalogueLevelsGetNothing) {
    LevelData level = DynamicLevel();
    level.MemoryTilesCount = 7;
    level.MemoryTilesWeights = {1};
    ScriptedRandom random;
    BucketData bucket;
    bucket.FrozenTiles = 2;
    // Each source is optional by itself: without an entry or parameters the earlier count and
    // weights stay, while the bucket still sets the frozen count.
    level.InitializeEffectTiles(nullptr, nullptr, &bucket, random);
    EXPECT_EQ(level.MemoryTilesCount, 7);
    EXPECT_EQ(level.MemoryTilesWeights, (std::vector<int32_t>{1}));
    EXPECT_EQ(level.FrozenTilesCount, 2);

    // This level has match lists, unlike DynamicLevel, and that alone must keep both the entry and
    // the bucket from setting counts.
    LevelData catalogue("10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6", LevelDifficulty::Easy);
    catalogue.ParseLevelData(random);
    ProgressionData entry;
    // A range of 2 to 2 could give nothing but 2, so a count of 0 below means the entry was not
    // applied.
    entry.effect_tiles.memory = {2, 2};
    catalogue.InitializeEffectTiles(&entry, nullptr, &bucket, random);
    EXPECT_EQ(catalogue.MemoryTilesCount, 0);
    EXPECT_EQ(catalogue.FrozenTilesCount, 0);
}

TEST(LevelConfigs, ProgressionEntryGivesSchemeTypeTutorialAndHighlight) {
    TilesSchemes schemes;
    // The scheme's id is 3. In its first list the place gives the face and the number goes with
    // it: 0 in the first place adds nothing, 4 in the second becomes Dot 2 with 4.
    schemes.schemes.push_back({3, {0, 4}, {}, {}, {}, {}, {}, {}});
    ProgressionData entry;
    entry.tile_scheme = 3;
    entry.type = "generated";
    entry.tutorial = "flowers";
    entry.highlight_free_tile = true;
    entry.objective = "memory_tiles";

    LevelData level = DynamicLevel();
    // Differs from the entry's objective on purpose, so that taking it over would show.
    level.Objective = LevelObjective::target_tiles;
    level.InitializeConfigs(entry, schemes);
    EXPECT_EQ(level.TilesScheme, 3);
    EXPECT_EQ(level.TilesInScheme, (std::vector<TileDataSimplified>{{TileType::Dot, 2, 4}}));
    EXPECT_EQ(level.Type, LevelType::Generated);
    EXPECT_EQ(level.TutorialId, "flowers");
    EXPECT_TRUE(level.ForceHighlightFreeTile);
    EXPECT_EQ(level.Objective, LevelObjective::target_tiles);  // not taken from the entry

    // No scheme has id 4. The level is used again, so the tiles of scheme 3 must be cleared and
    // not kept.
    entry.tile_scheme = 4;
    // The type is matched with its case: "generated" is known, "Generated" falls back to Specific.
    entry.type = "Generated";
    level.InitializeConfigs(entry, schemes);
    EXPECT_TRUE(level.TilesInScheme.empty());
    EXPECT_EQ(level.Type, LevelType::Specific);
}

// --- Layer choice and mirror tiles ---

TEST(LayerByProbability, UsesOnlyTheWeightsOfExistingLayers) {
    // Top layer 2: of [5, 3, 2] only 5 (layer 2) and 3 (layer 1) count.
    BoardData board = BoardOf(Row({1, 1}, 1) + Row({2, 2}, 2));
    struct Case {
        float r;
        int32_t layer;
    };
    // The usable weights add up to 8 and layer 2 owns the first 5, so the border is 5 / 8 = 0.625:
    // 0.62 * 8 = 4.96 still falls in layer 2, 0.63 * 8 = 5.04 in layer 1.
    for (const Case& c : {Case{0.0f, 2}, Case{0.62f, 2}, Case{0.63f, 1}, Case{0.99f, 1}}) {
        ScriptedRandom random;
        random.values = {c.r};
        EXPECT_EQ(board.GetLayerByProbability({5, 3, 2}, random), c.layer) << c.r;
    }
    DefaultRandom random(9);
    int top = 0;
    for (int i = 0; i < 8000; ++i)
        top += board.GetLayerByProbability({5, 3, 2}, random) == 2;
    // The spread of this share over 8000 draws is about 0.0054, so 0.02 leaves more than three
    // times that, and the fixed seed keeps the result repeatable.
    EXPECT_NEAR(top / 8000.0, 5.0 / 8.0, 0.02);
}

TEST(LayerByProbability, NoWeightsOrZeroWeightsGiveMinusOne) {
    BoardData board = BoardOf(Row({1, 1}, 1) + Row({2, 2}, 2));
    ScriptedRandom random;
    EXPECT_EQ(board.GetLayerByProbability({}, random), -1);
    // An empty list is answered before any draw, so it uses up nothing of the random sequence.
    EXPECT_EQ(random.valueCalls, 0);
    EXPECT_EQ(board.GetLayerByProbability({0, 0}, random), -1);
    // Weights run from the top layer down. With layer 2 on top the first two are for layers 2 and
    // 1, and their sum is 0 despite the 7.
    EXPECT_EQ(board.GetLayerByProbability({0, 0, 7}, random), -1);  // layer 0 is never weighed
}

TEST(SymmetricalTile, MirrorsAcrossTheBoardsMiddleColumn) {
    // GridSize.X 12: x 0 mirrors x 22, x 11 is on the axis.
    BoardData board = BoardOf({{TileType::Dot, 1, {0, 0, 1}},
                               {TileType::Dot, 1, {22, 0, 1}},
                               {TileType::Dot, 2, {11, 4, 1}},
                               {TileType::Dot, 2, {4, 0, 1}},
                               {TileType::Dot, 3, {18, 0, 2}}});
    // The mirror of x is 22 - x at this width, so the cases below depend on it.
    ASSERT_FLOAT_EQ(board.GridSize.X, 12.0f);
    EXPECT_EQ(board.GetSymmetricalTile(board.Tiles[0]), &board.Tiles[1]);
    EXPECT_EQ(board.GetSymmetricalTile(board.Tiles[1]), &board.Tiles[0]);
    // 22 - 11 = 11: the mirror would be the tile itself, and that counts as having none.
    EXPECT_EQ(board.GetSymmetricalTile(board.Tiles[2]), nullptr);
    EXPECT_EQ(board.GetSymmetricalTile(board.Tiles[3]), nullptr);  // x 18 is on layer 2 only
}

// --- Frozen tiles ---

TEST(FrozenPlacement, SeededAttemptsUseTheLevelSeedPlusTheAttempt) {
    const std::vector<Tile> layout = Row({1, 1, 2, 2, 3, 3, 4, 4}) + Row({5, 5, 6, 6}, 1, 2);
    LevelData level = DynamicLevel(100);
    level.FrozenTilesCount = 3;

    BoardData board = BoardOf(layout);
    ScriptedRandom random;
    board.InitializeEffectTiles(level, random);
    // With a level seed the picks must not touch the shared random source, or the deal would
    // differ between runs.
    EXPECT_EQ(random.rangeCalls, 0);
    EXPECT_EQ(CountEffect(board, TileEffect::Frozen), 3);

    // The same picks, replayed: seeds 100, 101, ... until three distinct tiles froze.
    std::vector<int32_t> expected;
    // The seed moves on after a repeated pick too, so a duplicate costs an attempt and the next
    // seed gets its turn.
    for (int32_t seed = 100; expected.size() < 3; ++seed) {
        // All twelve tiles may freeze here, so an index into the candidates is also an index into
        // Tiles.
        const int32_t index = MahjongExtensions::SeededIndex(static_cast<int32_t>(layout.size()), seed);
        if (std::find(expected.begin(), expected.end(), index) == expected.end()) expected.push_back(index);
    }
    for (int32_t index : expected) {
        EXPECT_TRUE(board.Tiles[index].IsFrozenEffect()) << index;
        EXPECT_EQ(board.Tiles[index].FreezeValue(), 4);
    }

    // A fresh board with the same level must freeze the same tiles, although the random object is
    // shared with the first run.
    BoardData again = BoardOf(layout);
    again.InitializeEffectTiles(level, random);
    for (std::size_t i = 0; i < layout.size(); ++i)
        EXPECT_EQ(again.Tiles[i].Effect(), board.Tiles[i].Effect());
}

TEST(FrozenPlacement, FeatureTilesStayPlainAndAttemptsAreBoundedByTheTiles) {
    std::vector<Tile> layout = Row({1, 1, 2, 2});
    layout[0].type = layout[1].type = TileType::WisdomChallenge;
    BoardData board = BoardOf(layout);
    LevelData level = DynamicLevel(-1);
    level.FrozenTilesCount = 10;  // more than can be placed
    DefaultRandom random(4);
    board.InitializeEffectTiles(level, random);
    EXPECT_FALSE(board.Tiles[0].IsEffectTile());
    EXPECT_FALSE(board.Tiles[1].IsEffectTile());
    // An upper bound and not an exact count: two plain tiles are left, and the limited attempts
    // may miss one of them.
    EXPECT_LE(CountEffect(board, TileEffect::Frozen), 2);
}

TEST(FrozenPlacement, AdventureGamesFreezeOnlyForTheFrozenObjectiveAndAboveLayerOne) {
    // Tiles 0 to 5 lie on layer 1, tiles 6 and 7 on layer 2.
    const std::vector<Tile> layout = Row({1, 1, 2, 2, 3, 3}) + Row({4, 4}, 2);
    LevelData level = DynamicLevel(7);
    level.FrozenTilesCount = 2;

    level.Objective = LevelObjective::memory_tiles;
    BoardData memoryGame = BoardOf(layout, GameType::Adventure, "7000001");
    ScriptedRandom random;
    memoryGame.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(memoryGame, TileEffect::Frozen), 0);

    level.Objective = LevelObjective::frozen_tiles;
    BoardData frozenGame = BoardOf(layout, GameType::Adventure, "7000001");
    frozenGame.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(frozenGame, TileEffect::Frozen), 2);
    // The upper layer has exactly as many tiles as the count asks for, so both must be frozen
    // whatever the picks.
    EXPECT_TRUE(frozenGame.Tiles[6].IsFrozenEffect() && frozenGame.Tiles[7].IsFrozenEffect());

    // A progression game of an adventure bucket uses the upper pool too.
    BoardData bucketGame = BoardOf(layout, GameType::Progression, "6000001");
    // The level still has the frozen objective here; what changed from the game before is the game
    // type and the id.
    bucketGame.InitializeEffectTiles(level, random);
    EXPECT_TRUE(bucketGame.Tiles[6].IsFrozenEffect() && bucketGame.Tiles[7].IsFrozenEffect());
}

// --- Memory tiles ---

TEST(MemoryPlacement, MirroredPairsFirstThenASingleTile) {
    // x 0 .. 8 on one layer: 0/8 and 2/6 mirror each other, 4 is on the axis.
    for (uint32_t seed = 0; seed < 10; ++seed) {
        BoardData board = BoardOf(Row({1, 2, 3, 2, 1}));
        LevelData level = DynamicLevel();
        // An odd count: one mirrored pair takes two, and the one left over has to go to a single
        // tile.
        level.MemoryTilesCount = 3;
        level.MemoryTilesWeights = {1};
        DefaultRandom random(seed);
        board.InitializeEffectTiles(level, random);
        ASSERT_EQ(CountEffect(board, TileEffect::Memory), 3) << seed;
        int mirrored = 0;
        for (TileData& t : board.Tiles) {
            const TileData* mirror = board.GetSymmetricalTile(t);
            // Each tile of a mirrored pair adds one, so a whole pair counts 2. The axis tile has a
            // null mirror and adds nothing.
            mirrored += t.IsMemoryEffect() && mirror && mirror->IsMemoryEffect();
            if (t.IsMemoryEffect()) {
                EXPECT_FALSE(t.IsFaceUp());
            }
        }
        EXPECT_GE(mirrored, 2) << seed;
    }
}

TEST(MemoryPlacement, ZeroWeightsUseUpTheCountWithoutPlacing) {
    BoardData board = BoardOf(Row({1, 2, 2, 1}));
    LevelData level = DynamicLevel();
    level.MemoryTilesCount = 2;
    level.MemoryTilesWeights = {0, 0};
    ScriptedRandom random;
    board.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(board, TileEffect::Memory), 0);
    // A draw that finds no layer still spends one of the count; without that the loop would never
    // end.
    EXPECT_EQ(random.valueCalls, 2);  // one layer draw per unit of the count
}

TEST(MemoryPlacement, StopsWhenTheWeightedLayersHaveNoTileLeft) {
    // Layer 2 has one tile, on the axis; the weights draw only layer 2.
    BoardData board = BoardOf(Row({1, 2, 1}) + std::vector<Tile>{{TileType::Dot, 2, {2, 0, 2}}});
    LevelData level = DynamicLevel();
    level.MemoryTilesCount = 5;
    // The first weight is for layer 2, the second for layer 1, so the three lower tiles can't be
    // drawn.
    level.MemoryTilesWeights = {1, 0};
    DefaultRandom random(2);
    board.InitializeEffectTiles(level, random);
    // Four of the five asked for stay unplaced, and the call must return all the same.
    EXPECT_EQ(CountEffect(board, TileEffect::Memory), 1);
    EXPECT_TRUE(board.Tiles[3].IsMemoryEffect());
}

// --- Target tiles ---

TEST(TargetPlacement, PairsAMatchOnTheSameOrALowerLayer) {
    // Indexes: 0 to 3 are Dots 1 to 4, 4 and 5 the Dot 9 pair, 6 and 7 Dots 5 and 1 on layer 2.
    // The Dot 9 tiles match but lie on layer 1, where the weights start no pair.
    BoardData board = BoardOf(Row({1, 2, 3, 4}) + Row({9, 9}, 1, 4) + Row({5, 1}, 2));
    LevelData level = DynamicLevel();
    level.TargetPairsCount = 1;
    level.TargetTilesWeights = {1};  // layer 2
    for (uint32_t seed = 0; seed < 10; ++seed) {
        // Effects stay on the tiles, so each seed needs its own copy of the plain board.
        BoardData copy(board);
        DefaultRandom random(seed);
        copy.InitializeEffectTiles(level, random);
        ASSERT_EQ(CountEffect(copy, TileEffect::Target), 2) << seed;
        // Only Dot 1 on layer 2 has a partner (Dot 1 on layer 1).
        EXPECT_TRUE(copy.Tiles[7].IsTargetTile());
        // This tile lies under tile 6, so a partner does not have to be free.
        EXPECT_TRUE(copy.Tiles[0].IsTargetTile());
    }
}

TEST(TargetPlacement, GivesUpAfterTwicePassesTheCount) {
    BoardData board = BoardOf(Row({1, 2, 3, 4}));  // nothing matches
    LevelData level = DynamicLevel();
    // The limit on passes follows from this: 2 * 3 = 6, which gives 30 random values in all.
    level.TargetPairsCount = 3;
    level.TargetTilesWeights = {1};
    ScriptedRandom random;
    board.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(board, TileEffect::Target), 0);
    // Six passes, each one layer draw and one shuffle key per candidate.
    EXPECT_EQ(random.valueCalls, 6 * (1 + 4));
}

// --- Firework pairs ---

TEST(FireworkPlacement, PairsComeFromTheWinnableMovesAndTurnIntoFireworkFaces) {
    BoardData board = BoardOf(Row({1, 1, 2, 2, 3, 3}));
    // Moves name tiles by id. The Dot 3 pair is in no move and so can't be picked.
    board.WinnableMoves = {MoveData({0, 1}, false, false), MoveData({2, 3}, false, false)};
    LevelData level = DynamicLevel();
    level.FireworkPairsCount = 1;
    ScriptedRandom random;
    // Picks the second move, tiles 2 and 3.
    random.ranges = {1};
    board.InitializeEffectTiles(level, random);
    EXPECT_TRUE(board.Tiles[2].IsFireworkEffect() && board.Tiles[3].IsFireworkEffect());
    // The face itself changes: both were Dot 2 before.
    EXPECT_EQ(board.Tiles[2].DataId(), 901);
    EXPECT_EQ(CountEffect(board, TileEffect::Firework), 2);
}

TEST(FireworkPlacement, PlacesFewerPairsWhenNoMoreCanQualify) {
    // Two winnable moves, one of them with a feature tile: only one pair can qualify.
    std::vector<Tile> layout = Row({1, 1, 2, 2});
    layout[2].type = layout[3].type = TileType::DailyChallenge;
    BoardData board = BoardOf(layout);
    board.WinnableMoves = {MoveData({0, 1}, false, false), MoveData({2, 3}, false, false)};
    LevelData level = DynamicLevel();
    level.FireworkPairsCount = 3;
    DefaultRandom random(1);
    board.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(board, TileEffect::Firework), 2);
    EXPECT_TRUE(board.Tiles[0].IsFireworkEffect() && board.Tiles[1].IsFireworkEffect());

    // Without winnable moves the free pairs serve; none here on layer 2 of an adventure game.
    BoardData adventure = BoardOf(Row({1, 1, 2, 2}), GameType::Adventure);
    adventure.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(adventure, TileEffect::Firework), 0);
}

TEST(FireworkPlacement, WithoutWinnableMovesAFreePairIsTaken) {
    BoardData board = BoardOf(Row({1, 2, 1}) + Row({3, 3}, 1, 4));
    LevelData level = DynamicLevel();
    level.FireworkPairsCount = 1;
    DefaultRandom random(1);
    // WinnableMoves is left empty, which makes the placement look for pairs among the free tiles.
    board.InitializeEffectTiles(level, random);
    // Dot 1 at x 0 and x 4 are both free ends of their row; so are the Dot 3 pair.
    EXPECT_EQ(CountEffect(board, TileEffect::Firework), 2);
    // Locked between its two neighbours, and no other Dot 2 exists.
    EXPECT_FALSE(board.Tiles[1].IsFireworkEffect());
}

// --- Floating items ---

TEST(FloatingPlacement, AnOddCountSendsTheItemsPartnerToTheStock) {
    // Middle tiles of two rows are locked; Dot 7 at x 2 on rows 0 and 4 match.
    BoardData board = BoardOf(Row({1, 7, 1}) + Row({2, 7, 2}, 1, 4));
    LevelData level = DynamicLevel();
    level.FloatingItemsCount = 1;
    level.FloatingItemsWeights = {1};
    DefaultRandom random(3);
    board.InitializeEffectTiles(level, random);
    ASSERT_EQ(CountEffect(board, TileEffect::FloatingItem), 1);
    // Either Dot 7 may be drawn as the item, so the test finds out which one before checking its
    // partner.
    const TileData& item = board.Tiles[board.Tiles[1].IsFloatingItem() ? 1 : 4];
    const TileData& partner = board.Tiles[item.ID() == 1 ? 4 : 1];
    EXPECT_TRUE(item.IsOnBoard());
    EXPECT_TRUE(partner.IsInStock());
    EXPECT_FALSE(partner.IsEffectTile());
    // Without the item, the tiles on the board pair up again.
    EXPECT_EQ(board.TilesLeft() - 1, 4);
}

TEST(FloatingPlacement, AnEvenCountMakesBothTilesItemsAndASideNeighbourIsNeverALonePartner) {
    BoardData board = BoardOf(Row({1, 7, 1}) + Row({2, 7, 2}, 1, 4));
    LevelData level = DynamicLevel();
    level.FloatingItemsCount = 2;
    level.FloatingItemsWeights = {1};
    DefaultRandom random(3);
    board.InitializeEffectTiles(level, random);
    EXPECT_TRUE(board.Tiles[1].IsFloatingItem() && board.Tiles[4].IsFloatingItem());
    // Two items match each other, so nothing has to leave the board to keep the tiles even.
    EXPECT_EQ(board.TilesLeft(), 6);

    // Four locked tiles in one row: x 2 and x 4 match but are side neighbours, so a lone
    // item finds no partner there.
    BoardData row = BoardOf(Row({1, 5, 5, 1}) + Row({3, 3}, 2, 0));
    level.FloatingItemsCount = 1;
    level.FloatingItemsWeights = {0, 1};  // layer 1
    row.InitializeEffectTiles(level, random);
    EXPECT_EQ(CountEffect(row, TileEffect::FloatingItem), 0);
    // A failed search must leave the board as it was: a partner sent to the stock would make this
    // 5.
    EXPECT_EQ(row.TilesLeft(), 6);
}

// --- Adventure tiles ---

TEST(AdventureTiles, TheObjectiveDecidesWhichTilesCount) {
    BoardData board = BoardOf(Row({1, 1, 2, 2, 3, 3, 4, 4, 5, 5}), GameType::Adventure);
    // One tile for each effect, so each effect objective below must flag exactly one known id.
    board.Tiles[0].SetEffectType(TileEffect::Memory);
    board.Tiles[1].SetEffectType(TileEffect::Frozen);
    board.Tiles[2].SetEffectType(TileEffect::Firework);
    board.Tiles[3].SetEffectType(TileEffect::Target);
    board.Tiles[4].SetEffectType(TileEffect::FloatingItem);
    // Of the three sets just the one named "1" makes collection tiles; tiles 0 to 3 are not
    // flagged for that objective.
    board.TilesSets = {TileSetData("", {0, 1}), TileSetData("regular", {2, 3}), TileSetData("1", {5, 6})};
    // Tile 6 belongs to set "1" too, but a tile in the stock is not flagged, so 5 is expected
    // alone.
    board.Tiles[6].SetLocation(TileLocation::Stock);

    struct Case {
        LevelObjective objective;
        std::vector<int32_t> adventure;
    };
    for (const Case& c : {Case{LevelObjective::memory_tiles, {0}}, Case{LevelObjective::frozen_tiles, {1}},
                          Case{LevelObjective::firework_tiles, {2}}, Case{LevelObjective::target_tiles, {3}},
                          Case{LevelObjective::floating_items, {4}},
                          Case{LevelObjective::collection_tiles, {5}}, Case{LevelObjective::unknown, {}}}) {
        // A fresh copy for each objective, so flags from one case can't show up in the next.
        BoardData copy(board);
        copy.GameType = GameType::Adventure;
        LevelData level = DynamicLevel();
        level.Objective = c.objective;
        copy.InitializeAdventureTiles(level);
        std::vector<int32_t> flagged;
        for (const TileData& t : copy.Tiles) {
            if (t.IsAdventure()) flagged.push_back(t.ID());
        }
        EXPECT_EQ(flagged, c.adventure) << ToString(c.objective);
    }

    BoardData progression(board);
    progression.GameType = GameType::Progression;
    LevelData level = DynamicLevel();
    level.Objective = LevelObjective::memory_tiles;
    // Tile 0 has the memory effect and was flagged for this objective in the adventure case, so
    // the game type alone makes the difference.
    progression.InitializeAdventureTiles(level);
    EXPECT_TRUE(progression.AdventureTiles().empty());
}

}  // namespace
}  // namespace mahjong
