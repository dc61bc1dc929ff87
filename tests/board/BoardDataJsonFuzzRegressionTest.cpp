// Saved boards found by fuzzing that used to hit undefined behaviour once restored.
#include <string>

#include <gtest/gtest.h>

#include "board/BoardData.h"

namespace mahjong {
namespace {

struct MirrorCase {
    const char* name;
    const char* saved;
};

class SavedBoardMirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// The mirror column of a tile comes from the saved grid size and position; values far
// outside a real board mean no mirror tile rather than an overflowing conversion.
TEST_P(SavedBoardMirrorTest, FarOffGridSizesAndColumnsHaveNoMirrorTile) {
    std::string error;
    std::optional<BoardData> board = BoardData::FromJson(GetParam().saved, &error);
    ASSERT_TRUE(board) << error;
    for (const TileData& tile : board->Tiles)
        EXPECT_EQ(board->GetSymmetricalTile(tile), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, SavedBoardMirrorTest,
    ::testing::Values(
        MirrorCase{"HugeGridSize",
                   R"({"GridSize":{"x":3e38,"y":-3e38},"Tiles":[{"_id":0,"_x":0,"_y":0,"_layer":0},)"
                   R"({"_id":1,"_x":2,"_y":0,"_layer":0}]})"},
        MirrorCase{"NegativeHugeGridSize", R"({"GridSize":{"x":-3e9,"y":1},"Tiles":[{"_id":0,"_x":4}]})"},
        MirrorCase{
            "ExtremeColumns",
            R"({"GridSize":{"x":2,"y":1},"Tiles":[{"_id":0,"_x":2147483647},{"_id":1,"_x":-2147483648}]})"}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

TEST(SavedBoardMirrorTest, AnOrdinaryBoardStillFindsItsMirrorTile) {
    std::optional<BoardData> board = BoardData::FromJson(
        R"({"GridSize":{"x":3,"y":1},"Tiles":[{"_id":0,"_x":0},{"_id":1,"_x":2},{"_id":2,"_x":4}]})");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetSymmetricalTile(board->Tiles[0]), &board->Tiles[2]);
    EXPECT_EQ(board->GetSymmetricalTile(board->Tiles[1]), nullptr);  // on the axis
}

// Power-up counts come back from the saved board; using one more keeps the largest count
// instead of overflowing it.
TEST(SavedBoardPowerUpsTest, ACountAtTheLargestValueStaysThere) {
    std::optional<BoardData> board = BoardData::FromJson(R"({"PowerUpsUsage":[2147483647,5]})");
    ASSERT_TRUE(board);
    board->UsePowerUp(PowerUps::Shuffle);
    board->UsePowerUp(PowerUps::Hint);
    EXPECT_EQ(board->GetPowerUpUsage(PowerUps::Shuffle), 2147483647);
    EXPECT_EQ(board->GetPowerUpUsage(PowerUps::Hint), 6);
}

}  // namespace
}  // namespace mahjong
