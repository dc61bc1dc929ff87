/*
 * Pins the numbering of tile faces, the largest value for a tile type, and the parsing of level
 * words into enums. Face ids 1 to 42 run through the types in a fixed order, and the catalogue is
 * compared with the same lookup, so the list and the numbering cannot drift apart. Much of the
 * weight lies on fallbacks, because unknown ids and words give a value instead of an error. The
 * random draw test takes its upper limit from the maximum per type, which links those two
 * functions.
 */
#include "board/GameData.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/Random.h"

namespace mahjong {
namespace {

struct FaceCase {
    int32_t id;
    TileType type;
    int32_t value;
};

// Within a type the value is the id minus the last id of the type before it: Bamboo starts at 10,
// so 18 is Bamboo 9. Ids above 42 give Dot 1, but 0 and negative ids keep themselves as the value,
// so -5 gives Dot -5.
TEST(GameData, FaceNumbersMapToFacesWithFallbacksAtBothEnds) {
    const FaceCase cases[] = {
        {1, TileType::Dot, 1},     {9, TileType::Dot, 9},     {10, TileType::Bamboo, 1},
        {18, TileType::Bamboo, 9}, {19, TileType::Symbol, 1}, {28, TileType::Wind, 1},
        {31, TileType::Wind, 4},   {32, TileType::Dragon, 1}, {34, TileType::Dragon, 3},
        {35, TileType::Flower, 1}, {38, TileType::Flower, 4}, {39, TileType::Season, 1},
        {42, TileType::Season, 4}, {43, TileType::Dot, 1},    {1000, TileType::Dot, 1},
        {0, TileType::Dot, 0},     {-5, TileType::Dot, -5},
    };
    for (const FaceCase& c : cases) {
        TileDataSimplified face = GameData::GetTileDataById(c.id);
        EXPECT_EQ(face.Type, c.type) << "id " << c.id;
        EXPECT_EQ(face.Value, c.value) << "id " << c.id;
        EXPECT_EQ(face.Weight, 0) << "id " << c.id;
    }
}

TEST(GameData, CatalogueIsTheFaceNumberOrderWithZeroWeights) {
    std::vector<TileDataSimplified> all = GameData::GetAllTiles();
    ASSERT_EQ(all.size(), 42u);
    EXPECT_EQ(all.front(), TileDataSimplified(TileType::Dot, 1, 0));
    EXPECT_EQ(all.back(), TileDataSimplified(TileType::Season, 4, 0));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], GameData::GetTileDataById(static_cast<int32_t>(i) + 1)) << "position " << i;
    }
    all[0].Weight = 9;
    EXPECT_EQ(GameData::GetAllTiles()[0].Weight, 0) << "each call returns a new list";
}

TEST(GameData, MaxValuePerTypeAndArgumentErrorForTypesWithoutOne) {
    // The array index is the number behind the enumerator, so reordering TileType breaks this
    // test.
    const int32_t expected[] = {9, 9, 9, 4, 3, 4, 4, 12};
    for (int32_t type = 0; type < 8; ++type) {
        EXPECT_EQ(GameData::GetMaxValueForTileType(static_cast<TileType>(type)), expected[type]) << type;
    }
    for (TileType type : {TileType::DailyChallenge, TileType::Firework, static_cast<TileType>(42)}) {
        // Caught by hand because the message must also name the bad argument, which EXPECT_THROW
        // alone does not check.
        try {
            GameData::GetMaxValueForTileType(type);
            ADD_FAILURE() << "no error for type " << static_cast<int>(type);
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("tileType"), std::string::npos) << e.what();
        }
    }
}

TEST(GameData, ParseLevelDifficulty) {
    // Case, spaces and a trailing carriage return do not matter, but an underscore does. Only
    // truly empty text means Medium; a text of blanks counts as an unmatched word and gives the
    // value 0.
    const std::pair<const char*, LevelDifficulty> cases[] = {
        {"", LevelDifficulty::Medium},
        {"Very Easy", LevelDifficulty::VeryEasy},
        {"VERYEASY", LevelDifficulty::VeryEasy},
        {"  very easy  ", LevelDifficulty::VeryEasy},
        {"easy", LevelDifficulty::Easy},
        {"Medium\r", LevelDifficulty::Medium},
        {"hard", LevelDifficulty::Hard},
        {"Very Hard", LevelDifficulty::VeryHard},
        {"unknown", LevelDifficulty::Unknown},
        {"normal", LevelDifficulty::VeryEasy},
        {"very_easy", LevelDifficulty::VeryEasy},  // no match: the value 0
        {"   ", LevelDifficulty::VeryEasy},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(GameData::ParseLevelDifficulty(text), expected) << "\"" << text << "\"";
    }
}

TEST(GameData, ParseLevelTypeAndObjectiveMatchExactWordsOnly) {
    EXPECT_EQ(GameData::ParseLevelType("generated"), LevelType::Generated);
    EXPECT_EQ(GameData::ParseLevelType("specific"), LevelType::Specific);
    for (const char* other : {"Generated", " generated", "", "random"}) {
        EXPECT_EQ(GameData::ParseLevelType(other), LevelType::Specific) << other;
    }
    const char* words[] = {"unknown",          "memory_tiles",   "frozen_tiles", "firework_tiles",
                           "collection_tiles", "floating_items", "target_tiles"};
    for (int i = 0; i < 7; ++i) {
        // The words stand in enumerator order from 0 to 6, so a new objective has to be added at
        // the same place in both.
        EXPECT_EQ(GameData::ParseLevelObjective(words[i]), static_cast<LevelObjective>(i)) << words[i];
    }
    for (const char* other : {"Memory_tiles", "memory_tiles ", "", "memory"}) {
        EXPECT_EQ(GameData::ParseLevelObjective(other), LevelObjective::unknown) << other;
    }
}

TEST(TileDataSimplified, RandomValueCoversOneToMaxAndSpecialTypes) {
    DefaultRandom random(3);
    for (TileType type : {TileType::Dot, TileType::Dragon, TileType::Season, TileType::WisdomChallenge}) {
        TileDataSimplified face(type, 1);
        int32_t max = GameData::GetMaxValueForTileType(type);
        bool sawOne = false;
        bool sawMax = false;
        // Even for the widest range, 1 to 12, 500 draws hit each end about 41 times on average,
        // and the fixed seed keeps the result the same from run to run.
        for (int i = 0; i < 500; ++i) {
            int32_t v = face.GetRandomValue(random);
            ASSERT_GE(v, 1);
            ASSERT_LE(v, max);
            sawOne |= v == 1;
            sawMax |= v == max;
        }
        EXPECT_TRUE(sawOne && sawMax) << static_cast<int>(type);
    }
    EXPECT_THROW(TileDataSimplified(TileType::Firework, 1).GetRandomValue(random), std::invalid_argument);

    EXPECT_TRUE(TileDataSimplified(TileType::Flower, 2).IsSpecialType());
    EXPECT_TRUE(TileDataSimplified(TileType::Season, 2).IsSpecialType());
    EXPECT_FALSE(TileDataSimplified(TileType::Dragon, 2).IsSpecialType());
    EXPECT_TRUE(TileDataSimplified(TileType::DailyChallenge, 1).IsDailyChallenge());
}

}  // namespace
}  // namespace mahjong
