// Effect counts found by fuzzing the remote levels progression: a count far beyond the
// board's tiles used to keep the deal placing, or counting down, for billions of passes.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"

namespace mahjong {
namespace {

struct CountsCase {
    const char* name;
    int32_t memory;
    int32_t target;
    int32_t floating;
    std::vector<int32_t> weights;  // for every effect; empty: none
};

class EffectCountsTest : public ::testing::TestWithParam<CountsCase> {};

// A regression shows as a deal that does not return.
TEST_P(EffectCountsTest, CountsBeyondTheBoardDealInBoundedTime) {
    DefaultRandom random(3);
    std::optional<LevelData> level =
        LevelData::TryParse("10001|5,5,5,5,5|||0;2;4;6;8;10;200;202;204;206;208;210|2;4;6;202;204;206",
                            LevelDifficulty::Easy, random);
    ASSERT_TRUE(level);
    level->InitializeConfigs(LevelType::Generated, 0);
    level->MemoryTilesCount = GetParam().memory;
    level->TargetPairsCount = GetParam().target;
    level->FloatingItemsCount = GetParam().floating;
    level->MemoryTilesWeights = level->TargetTilesWeights = level->FloatingItemsWeights = GetParam().weights;
    BoardData board;
    board.Initialize(GameStartParameters(GameType::Progression, "test"));
    board.Initialize(*level, {}, random);
    EXPECT_EQ(board.Tiles.size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, EffectCountsTest,
    ::testing::Values(CountsCase{"AllLargestWithWeights", INT_MAX, INT_MAX, INT_MAX, {5, 4}},
                      CountsCase{"MemoryWithoutWeights", INT_MAX, 0, 0, {}},
                      CountsCase{"MemoryWithZeroWeights", INT_MAX, 0, 0, {0, 0}},
                      CountsCase{"TargetsWithoutWeights", 0, INT_MAX, 0, {}},
                      CountsCase{"FloatingItemsWithoutWeights", 0, 0, INT_MAX, {}}),
    [](const ::testing::TestParamInfo<CountsCase>& info) { return std::string(info.param.name); });

// Found by fuzzing the level catalogue: weights whose float sum cancels out leave the top
// layer as the only one ever drawn; once it had no tile left, the memory pass drew it for ever.
TEST(EffectCountsWeightsTest, WeightsThatCancelOutEndTheMemoryPass) {
    DefaultRandom random(3);
    std::optional<LevelData> level = LevelData::TryParse(
        "10001|5,5,5,5,5|||0;2;4;6;8;10;200;202;204;206;208;210|2;4;6;202;204;206|4;204|204;206",
        LevelDifficulty::Easy, random);
    ASSERT_TRUE(level);
    level->InitializeConfigs(LevelType::Generated, 0);
    level->MemoryTilesCount = INT_MAX;
    level->MemoryTilesWeights = {INT_MAX, INT_MAX, -INT_MAX};
    BoardData board;
    board.Initialize(GameStartParameters(GameType::Progression, "test"));
    board.Initialize(*level, {}, random);
    EXPECT_EQ(board.Tiles.size(), 22u);
}

}  // namespace
}  // namespace mahjong
