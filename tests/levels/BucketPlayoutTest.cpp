// Every bucket of the shipped table deals levels that can be cleared: generated levels by
// their recorded winnable moves, hand-made levels by a search over the freedom rule.
// (Frozen tiles of generated levels are placed on the deal afterwards; the recorded moves
// clear the deal without them.)
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "board/BoardData.h"
#include "tests/levels/LevelsTestSupport.h"

namespace mahjong {
namespace {

// The game a bucket's level is dealt in; adventure frozen buckets freeze tiles only for
// the frozen objective.
GameStartParameters GameFor(const BucketData& bucket, const std::string& id) {
    GameStartParameters parameters(
        bucket.GameType == GameType::Unknown ? GameType::Progression : bucket.GameType, "test");
    parameters.id = id;
    if (GetBucketFamily(bucket.Id) == LevelFamily::AdventureFrozen)
        parameters.objective = LevelObjective::frozen_tiles;
    return parameters;
}

BoardData Deal(const LevelsReader& reader, const GameStartParameters& parameters, IRandom& random) {
    std::optional<LevelData> level = reader.GetLevelData(parameters.id, 0, LevelDifficulty::Easy);
    EXPECT_TRUE(level) << parameters.id;
    BoardData board;
    board.Initialize(parameters);
    if (!level) return board;
    level->Objective = parameters.objective;
    board.Initialize(*level, {}, random);
    return board;
}

// Plays the recorded winnable moves in order; each must be a free matching pair.
::testing::AssertionResult ClearedByWinnableMoves(BoardData& board) {
    if (board.WinnableMoves.empty()) return ::testing::AssertionFailure() << "no winnable moves recorded";
    const std::vector<MoveData> moves = board.WinnableMoves;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        std::vector<TileData*> tiles;
        for (int32_t id : moves[m].IDs) {
            TileData* tile = board.GetTile(id);
            if (tile && tile->IsOnBoard() && tile->IsInteractable()) tiles.push_back(tile);
        }
        if (tiles.size() != 2 || tiles[0] == tiles[1] || !BoardData::CanMatchTiles(*tiles[0], *tiles[1])) {
            return ::testing::AssertionFailure()
                   << "move " << m << " of " << moves.size() << " is not a free pair";
        }
        board.MoveTilesToStock(tiles);
    }
    if (board.HasAnyTileOnBoard()) return ::testing::AssertionFailure() << board.TilesLeft() << " tiles left";
    return ::testing::AssertionSuccess();
}

std::string StateKey(const BoardData& board) {
    std::string key;
    for (const TileData& tile : board.Tiles)
        key += fmt::format("{}{};", tile.IsOnBoard() ? 'b' : 's', tile.FreezeValue());
    return key;
}

// Depth-first search over the free pairs, remembering positions that lead nowhere. False
// when none clears the board or the budget runs out.
bool Solvable(const BoardData& board, std::set<std::string>& dead, int& budget) {
    if (!board.HasAnyTileOnBoard()) return true;
    const std::string key = StateKey(board);
    if (dead.count(key) || --budget < 0) return false;
    BoardData current(board);
    current.CheckInteractableTiles();
    for (const TilePair& pair : current.AllCombinations()) {
        BoardData next(current);
        next.CheckInteractableTiles();
        next.MoveTilesToStock({next.GetTile(pair[0]->ID()), next.GetTile(pair[1]->ID())});
        if (Solvable(next, dead, budget)) return true;
    }
    dead.insert(key);
    return false;
}

::testing::AssertionResult ClearedBySearch(const BoardData& board) {
    std::set<std::string> dead;
    int budget = 100000;
    if (Solvable(board, dead, budget)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (budget < 0 ? "search budget used up" : "no sequence clears the board");
}

class BucketPlayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue = TestCatalogue::Shipped().release(); }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    static TestCatalogue* catalogue;
};
TestCatalogue* BucketPlayout::catalogue = nullptr;

TEST_F(BucketPlayout, EveryBucketDealsALevelThatItsWinnableMovesClear) {
    const LevelsReader& reader = *catalogue->reader;
    ASSERT_FALSE(reader.Content().buckets.empty());
    DefaultRandom random(2024);
    for (const BucketData& bucket : reader.Content().buckets) {
        const std::vector<std::string> levels = reader.GetLevelsInBucket(bucket.Id);
        ASSERT_FALSE(levels.empty()) << "bucket " << bucket.Id;
        // The first level of the bucket, and one more drawn from it.
        for (const std::string& line :
             {levels.front(), levels[random.Range(0, static_cast<int>(levels.size()))]}) {
            const std::string id = LevelsReader::GetId(line);
            BoardData board = Deal(reader, GameFor(bucket, id), random);
            EXPECT_EQ(board.Id, id);
            EXPECT_EQ(std::count_if(board.Tiles.begin(), board.Tiles.end(),
                                    [](const TileData& t) { return t.IsFrozenEffect(); }),
                      bucket.FrozenTiles)
                << id;
            // Frozen tiles go onto the winnable deal afterwards, and the recorded moves do
            // not wait for them to thaw: the moves clear the deal itself.
            BoardData thawed(board);
            for (TileData& tile : thawed.Tiles)
                tile.FreezeValue(0);
            thawed.CheckInteractableTiles();
            EXPECT_TRUE(ClearedByWinnableMoves(thawed)) << "level " << id;
        }
    }
}

TEST_F(BucketPlayout, EveryLevelLineDealsWithoutError) {
    const LevelsReader& reader = *catalogue->reader;
    DefaultRandom random(7);
    int dealt = 0;
    for (const BucketData& bucket : reader.Content().buckets) {
        for (const std::string& line : reader.GetLevelsInBucket(bucket.Id)) {
            const std::string id = LevelsReader::GetId(line);
            BoardData board = Deal(reader, GameFor(bucket, id), random);
            EXPECT_EQ(board.Tiles.size() % 2, 0u) << id;
            EXPECT_TRUE(board.HasAnyTileOnBoard()) << id;
            ++dealt;
        }
    }
    EXPECT_GT(dealt, 100);
}

TEST_F(BucketPlayout, EveryHandMadeLevelDealsAndCanBeCleared) {
    const LevelsReader& reader = *catalogue->reader;
    ASSERT_FALSE(reader.GetSpecificLevels().empty());
    DefaultRandom random(11);
    for (const std::string& line : reader.GetSpecificLevels()) {
        const std::string id = LevelsReader::GetId(line);
        GameStartParameters parameters(GameType::Progression, "test");
        parameters.id = id;
        BoardData board = Deal(reader, parameters, random);
        ASSERT_TRUE(board.HasAnyTileOnBoard()) << id;
        EXPECT_TRUE(board.WinnableMoves.empty()) << id << " has fixed faces";
        EXPECT_TRUE(ClearedBySearch(board)) << "level " << id;
    }
}

}  // namespace
}  // namespace mahjong
