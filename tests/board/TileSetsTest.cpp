// Tile schemes, tile collections and the tile sets of a board.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardData.h"
#include "board/TilesCollectionsDefinition.h"
#include "board/TilesCollectionsProgression.h"
#include "board/TilesSchemes.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

using Probability = TilesCollectionsDefinition::Probability;

TEST(TilesSchemes, WeightedFacesLeaveOutZeroWeightsAndKeepTypeOrder) {
    TilesSchemes schemes;
    // The inner lists follow the order of the tile types, and the place in a list gives the face
    // value, counted from 1. In the first list, 0, 5, 0, 2 yields value 2 with weight 5 and value
    // 4 with weight 2. The -1 in the last list is left out just like a zero.
    schemes.schemes.push_back({7, {0, 5, 0, 2}, {}, {}, {}, {1}, {}, {3, -1}});
    schemes.schemes.push_back({7, {9}, {}, {}, {}, {}, {}, {}});  // a second scheme of the id is ignored
    EXPECT_EQ(schemes.GetTilesInScheme(7), (std::vector<TileDataSimplified>{{TileType::Dot, 2, 5},
                                                                            {TileType::Dot, 4, 2},
                                                                            {TileType::Dragon, 1, 1},
                                                                            {TileType::Season, 1, 3}}));
    // An id without a scheme gives an empty list, not an error.
    EXPECT_TRUE(schemes.GetTilesInScheme(8).empty());
}

// Builds one collection that covers the special cases: dots with a plain 70 to 30 split, bamboos
// whose weights add up to 105 and not 100, flowers whose weights are all zero, and seasons with a
// set that has no limit entry. Symbols stay empty.
TilesCollectionsDefinition Definitions() {
    TilesCollectionsDefinition definitions;
    TilesCollectionsDefinition::Collection jade;
    jade.tiles_collection_name = "jade";
    jade.tiles_collection_limits = {{"1", 35}, {"2", 10}};
    jade.dots = {{"regular", 70}, {"1", 30}};
    jade.bamboos = {{"2", 100}, {"1", 5}};
    jade.flowers = {{"regular", 0}, {"2", 0}};
    jade.seasons = {{"3", 1}};
    definitions.definitions.push_back(jade);
    return definitions;
}

TEST(TilesCollectionsDefinition, TileSetIsDrawnOverTheSumOfTheWeights) {
    const TilesCollectionsDefinition definitions = Definitions();
    ScriptedRandom random;
    // The draw runs over 0 to 99, the sum of 70 and 30. Values 0 and 69 are the ends of the
    // "regular" share, 70 and 99 those of "1". The name "regular" comes back as an empty string,
    // the default set.
    random.ranges = {0, 69, 70, 99};
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Dot, random), "");
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 100}));
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Dot, random), "");
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Dot, random), "1");
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Dot, random), "1");
    EXPECT_EQ(random.rangeCalls, 4);

    // No tile sets to draw from: no draw at all.
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Symbol, random), "");    // empty array
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Flower, random), "");    // weights sum to 0
    EXPECT_EQ(definitions.GetTileSet("jade", TileType::Firework, random), "");  // not a catalogue type
    EXPECT_EQ(definitions.GetTileSet("unknown", TileType::Dot, random), "");    // unknown collection
    // Still the four draws from above: the cases without usable weights return the default set
    // before touching the generator.
    EXPECT_EQ(random.rangeCalls, 4);
}

TEST(TilesCollectionsDefinition, TileSetFrequenciesFollowTheWeights) {
    const TilesCollectionsDefinition definitions = Definitions();
    // With a constant seed the measured share is the same on each run. The expected 0.3 is 30 of
    // 100; the tolerance of 0.02 is about six standard deviations for 20000 draws.
    DefaultRandom random(5);
    int other = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        other += definitions.GetTileSet("jade", TileType::Dot, random) == "1";
    EXPECT_NEAR(other / static_cast<double>(draws), 0.3, 0.02);
}

TEST(TilesCollectionsDefinition, LimitsAndUsedTileSets) {
    const TilesCollectionsDefinition definitions = Definitions();
    EXPECT_EQ(definitions.GetLimitsPercent("jade", "1"), 35);
    EXPECT_EQ(definitions.GetLimitsPercent("jade", "2"), 10);
    // A set without a limit entry, the default set and an unknown collection all count as
    // unlimited, which is 100 percent.
    EXPECT_EQ(definitions.GetLimitsPercent("jade", "3"), 100);
    EXPECT_EQ(definitions.GetLimitsPercent("jade", ""), 100);
    EXPECT_EQ(definitions.GetLimitsPercent("unknown", "1"), 100);

    // Set "1" is named by both dots and bamboos but is listed once, "3" is listed although it has
    // no limit, and "regular" is left out because it stands for the default set.
    EXPECT_EQ(definitions.GetUsedTileSetsIds("jade"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(definitions.GetUsedTileSetsIds("unknown").empty());
    ASSERT_NE(definitions.GetCollectionDefinition("jade"), nullptr);
    // Names are compared with case.
    EXPECT_EQ(definitions.GetCollectionDefinition("Jade"), nullptr);
}

TEST(TilesCollectionsProgression, FirstBracketThatHoldsTheLevel) {
    TilesCollectionsProgression progression;
    // Both ends of a bracket belong to it, and list order decides where brackets overlap: levels 5
    // to 30 also lie in the third one, but an earlier bracket takes them. Level 31 is the first
    // that only the third holds.
    progression.progression = {{1, 10, "first"}, {11, 30, "second"}, {5, 40, "overlapping"}};
    EXPECT_EQ(progression.GetTilesCollectionName(1), "first");
    EXPECT_EQ(progression.GetTilesCollectionName(10), "first");
    EXPECT_EQ(progression.GetTilesCollectionName(11), "second");
    EXPECT_EQ(progression.GetTilesCollectionName(31), "overlapping");
    // A level outside the brackets gives an empty name, which InitializeTileSets takes as a
    // request to do nothing.
    EXPECT_EQ(progression.GetTilesCollectionName(41), "");
    EXPECT_EQ(progression.GetTilesCollectionName(0), "");
}

// A board with `copies` tiles of each face, ids in order, on one layer.
BoardData BoardOf(const std::vector<TileDataSimplified>& faces, int copies) {
    BoardData board;
    int32_t id = 0;
    for (const TileDataSimplified& face : faces) {
        for (int c = 0; c < copies; ++c) {
            board.Tiles.emplace_back(id, face.Type, face.Value);
            // Twelve tiles to a row, two grid units apart, so no two share a position: id 13 lands
            // at 2, 2 on layer 1.
            board.Tiles.back().Initialize(GridPos{2 * (id % 12), 2 * (id / 12), 1});
            ++id;
        }
    }
    return board;
}

// Turns the board's sets around into a map from tile id to set name. On the way it checks that the
// ids in a set are sorted and that no id turns up twice, whether in one set or in two.
std::map<int32_t, std::string> SetOfEachTile(const BoardData& board) {
    std::map<int32_t, std::string> sets;
    for (const TileSetData& set : board.TilesSets) {
        EXPECT_TRUE(std::is_sorted(set.IDs.begin(), set.IDs.end())) << set.TileSet;
        // emplace reports false when the id is already in the map, which is how a duplicate shows.
        for (int32_t id : set.IDs)
            EXPECT_TRUE(sets.emplace(id, set.TileSet).second) << "tile " << id << " is in two sets";
    }
    return sets;
}

TEST(BoardTileSets, EveryTileLandsInOneSetWithAllTilesItCanMatch) {
    BoardData board = BoardOf({{TileType::Dot, 1},
                               {TileType::Dot, 2},
                               {TileType::Bamboo, 1},
                               {TileType::Bamboo, 2},
                               {TileType::Flower, 1},
                               {TileType::Flower, 2},
                               {TileType::Season, 3}},
                              2);
    // The same board is used for all seeds, so each call must replace the sets of the call before;
    // if it appended, SetOfEachTile would report duplicates.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        DefaultRandom random(seed);
        board.InitializeTileSets("jade", Definitions(), random);
        const std::map<int32_t, std::string> sets = SetOfEachTile(board);
        // Has to stop the test on failure, because the at() calls below throw for an id that is in
        // no set.
        ASSERT_EQ(sets.size(), board.Tiles.size());
        for (const TileData& a : board.Tiles) {
            EXPECT_EQ(board.GetTileSetForTile(a.ID()), sets.at(a.ID()));
            for (const TileData& b : board.Tiles) {
                // Asks the match rule instead of comparing faces, so tiles that match without
                // having equal faces are held to the same demand. If matching tiles were in
                // different sets, they would be drawn in different styles.
                if (BoardData::CanMatchTiles(a, b)) {
                    EXPECT_EQ(sets.at(a.ID()), sets.at(b.ID()));
                }
            }
        }
        // Dots draw "" or "1"; bamboos "2" (or "1"); seasons "3" unless a limit was full.
        for (const TileData& t : board.Tiles) {
            // The flower weights add up to zero, so flowers take the default set whatever the
            // seed.
            if (t.Type() == TileType::Flower) {
                EXPECT_EQ(sets.at(t.ID()), "");
            }
        }
    }
}

TEST(BoardTileSets, TheLimitIsTestedBeforeAWholeGroupGoesIn) {
    // 25 faces of four tiles each: 100 tiles; set "1" may take 10 of them.
    std::vector<TileDataSimplified> faces;
    // Nine dots, nine bamboos and seven symbols make the 25 faces; the size test ends the last
    // type early.
    for (TileType type : {TileType::Dot, TileType::Bamboo, TileType::Symbol}) {
        for (int32_t value = 1; value <= 9 && faces.size() < 25; ++value)
            faces.emplace_back(type, value);
    }
    BoardData board = BoardOf(faces, 4);
    TilesCollectionsDefinition definitions;
    TilesCollectionsDefinition::Collection all;
    all.tiles_collection_name = "all";
    all.tiles_collection_limits = {{"1", 10}};
    // With a single entry, each group draws "1", so a group ends up in the default set only
    // because of the limit.
    all.dots = all.bamboos = all.symbols = {Probability{"1", 1}};
    definitions.definitions.push_back(all);

    DefaultRandom random(3);
    board.InitializeTileSets("all", definitions, random);
    ASSERT_EQ(board.TilesSets.size(), 2u);
    EXPECT_EQ(board.TilesSets[0].TileSet, "1");
    // At 8 ids the limit of 10 is not yet reached, so a whole group of four still goes in and the
    // set ends at 12. From then on the remaining 22 groups go to the default set, 88 tiles.
    EXPECT_EQ(board.TilesSets[0].IDs.size(), 12u);  // groups went in at 0, 4 and 8 ids
    EXPECT_EQ(board.TilesSets[1].TileSet, "");
    EXPECT_EQ(board.TilesSets[1].IDs.size(), 88u);
}

TEST(BoardTileSets, AnEmptyCollectionNameChangesNothing) {
    BoardData board = BoardOf({{TileType::Dot, 1}, {TileType::Dot, 2}}, 2);
    ScriptedRandom random;
    board.InitializeTileSets("", Definitions(), random);
    EXPECT_TRUE(board.TilesSets.empty());
    // Neither kind of draw may happen, or a board without a collection would shift the random
    // sequence for whatever is dealt next.
    EXPECT_EQ(random.valueCalls + random.rangeCalls, 0);
    for (const TileData& t : board.Tiles)
        EXPECT_EQ(board.GetTileSetForTile(t.ID()), "");

    // Sets that are already there survive a call with an empty name, and a tile that is in none of
    // them, such as tile 2, reports the default set.
    board.TilesSets = {TileSetData("kept", {0, 1})};
    board.InitializeTileSets("", Definitions(), random);
    EXPECT_EQ(board.TilesSets, (std::vector<TileSetData>{TileSetData("kept", {0, 1})}));
    EXPECT_EQ(board.GetTileSetForTile(1), "kept");
    EXPECT_EQ(board.GetTileSetForTile(2), "");
}

TEST(BoardTileSets, AnUnknownCollectionPutsEveryTileInTheDefaultSet) {
    BoardData board = BoardOf({{TileType::Dot, 1}, {TileType::Wind, 2}}, 2);
    DefaultRandom random(1);
    board.InitializeTileSets("unknown", Definitions(), random);
    // Unlike an empty name, an unknown one does write a result: a single default set that holds
    // all ids in order.
    EXPECT_EQ(board.TilesSets, (std::vector<TileSetData>{TileSetData("", {0, 1, 2, 3})}));
}

}  // namespace
}  // namespace mahjong
