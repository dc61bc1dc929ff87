/*
 * Checks how a level text, split by "|" into id, seeds, faces, match lists and layers, becomes a
 * LevelData. The work has two stages with separate failures: the constructor takes the id and
 * bucket, and ParseLevelData then reads the rest, using the random source when no seed is given.
 * Position codes are checked both directly and through the parser. TryParse runs both stages and
 * reports a failure as text, while the configuration tests cover what is set after parsing and
 * what Clear resets.
 */
#include "board/LevelData.h"

#include <string>

#include <gtest/gtest.h>

#include "board/GameData.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

// Faces 1 and 35 call for two match lists, "0;1" and "2;3", whose numbers index the tiles in
// reading order. After them come the layers: layer 0 is empty and layer 1 holds four codes, of
// which 100004 is x 4 with the Frozen effect.
constexpr const char* kLevelExample = "10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6";

// The default difficulty, Easy, reads the second seed entry, which is 512 in the example. No draws
// are scripted here, so tests that care about a drawn seed set up their own source.
LevelData Parse(const std::string& text, LevelDifficulty difficulty = LevelDifficulty::Easy) {
    ScriptedRandom random;
    LevelData level(text, difficulty);
    level.ParseLevelData(random);
    return level;
}

TEST(LevelData, ParsesTheExampleLevel) {
    LevelData level = Parse(kLevelExample);
    EXPECT_EQ(level.Id(), "10003");
    EXPECT_EQ(level.Bucket(), 1);
    EXPECT_EQ(level.Seed, 512);
    EXPECT_EQ(level.RawData(), kLevelExample);
    EXPECT_EQ(level.Tiles, (std::vector<TileDataSimplified>{{TileType::Dot, 1}, {TileType::Flower, 1}}));
    EXPECT_EQ(level.MatchIndexes, (std::vector<std::vector<int32_t>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(level.TilePositions, (std::vector<GridPos>{{0, 0, 1}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}}));
    // Each of the five real effects has a key even when no tile carries it, so at() can be used
    // without a check. Unknown has no key.
    ASSERT_EQ(level.EffectTilePositions.size(), 5u);
    EXPECT_EQ(level.EffectTilePositions.count(TileEffect::Unknown), 0u);
    EXPECT_EQ(level.EffectTilePositions.at(TileEffect::Frozen), (std::vector<GridPos>{{4, 0, 1}}));
    for (TileEffect e :
         {TileEffect::Memory, TileEffect::Firework, TileEffect::Target, TileEffect::FloatingItem}) {
        EXPECT_TRUE(level.EffectTilePositions.at(e).empty());
    }
    // The largest x is 6, and 6 / 2 + 1 = 4; all y are 0, which gives a height of 1.
    EXPECT_FLOAT_EQ(level.Width(), 4.0f);
    EXPECT_FLOAT_EQ(level.Height(), 1.0f);
    EXPECT_FALSE(level.IsDynamicLevel());
}

TEST(LevelData, BucketIsTheIdWithoutItsLastFourCharacters) {
    // White space goes first, then the last four characters are cut: "6000001" leaves "600". An id
    // of four characters or fewer leaves nothing and gives bucket 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"12345|", 1}, {"1234|", 0}, {"7|", 0}, {"960001|", 96}, {"  6000001 \t|", 600}, {"|", 0},
    };
    for (const auto& [text, bucket] : cases) {
        EXPECT_EQ(LevelData(text, LevelDifficulty::Easy).Bucket(), bucket) << text;
    }
    EXPECT_EQ(LevelData("  6000001 \t|1", LevelDifficulty::Easy).Id(), "6000001");
}

TEST(LevelData, ConstructionFailsWithoutSeparatorOrWithANonIntegerBucket) {
    // "ab12345" leaves "ab1" and "1x2345" leaves "1x", neither of which is an integer, so the
    // constructor throws before any later field matters.
    for (const char* text : {"", "10003", "ab12345|1|1|0;1|0;2", "1x2345|1"}) {
        EXPECT_THROW(LevelData(text, LevelDifficulty::Easy), LevelFormatError) << text;
    }
}

TEST(LevelData, SeedComesFromTheDifficultyEntryOrIsDrawn) {
    struct Case {
        const char* seeds;
        LevelDifficulty difficulty;
        int32_t expected;  // -1: drawn
    };
    // Difficulty selects the entry, from VeryEasy at 0 to VeryHard at 4. A seed is drawn when that
    // entry is -1 or missing, or when the difficulty is Unknown. Other entries are not examined,
    // so the "x" does no harm to Medium, which reads " +3 " as 3.
    const Case cases[] = {
        {"-1,-1,-1,-1,-1", LevelDifficulty::VeryEasy, -1},
        {"-1,-1,-1,-1,-1", LevelDifficulty::VeryHard, -1},
        {"77", LevelDifficulty::VeryEasy, 77},
        {"77", LevelDifficulty::Easy, -1},
        {"1,2,3,4,5", LevelDifficulty::Hard, 4},
        {"x,2, +3 ,4,5", LevelDifficulty::Medium, 3},
        {"1,2,3", LevelDifficulty::Unknown, -1},
        {"", LevelDifficulty::Easy, -1},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.ranges = {4242};
        LevelData level(std::string("1|") + c.seeds + "|1|0;1|0;2", c.difficulty);
        level.ParseLevelData(random);
        if (c.expected == -1) {
            EXPECT_EQ(level.Seed, 4242) << c.seeds;
            EXPECT_EQ(random.lastRange, std::make_pair(0, 99999)) << c.seeds;
        } else {
            EXPECT_EQ(level.Seed, c.expected) << c.seeds;
            EXPECT_EQ(random.rangeCalls, 0) << c.seeds;
        }
    }
}

TEST(LevelData, PositionCodesDecodeToPositionAndEffect) {
    struct Case {
        int32_t code;
        GridPos position;
        TileEffect effect;
    };
    // The last two digits are x, the two before them y, and the hundred-thousands digit the
    // effect: 301203 is effect 3, y 12, x 3. The ten-thousands digit is ignored, so 51203 equals
    // 1203, and an effect digit of 6 falls back to Unknown.
    const Case cases[] = {
        {1203, {3, 12, 5}, TileEffect::Unknown},   {301203, {3, 12, 5}, TileEffect::Firework},
        {51203, {3, 12, 5}, TileEffect::Unknown},  {601203, {3, 12, 5}, TileEffect::Unknown},
        {100004, {4, 0, 5}, TileEffect::Frozen},   {201010, {10, 10, 5}, TileEffect::Memory},
        {409999, {99, 99, 5}, TileEffect::Target}, {500000, {0, 0, 5}, TileEffect::FloatingItem},
        {0, {0, 0, 5}, TileEffect::Unknown},
    };
    for (const Case& c : cases) {
        // Starts as a real effect so that a decode which fails to write Unknown for a plain code
        // is noticed.
        TileEffect effect = TileEffect::Frozen;
        EXPECT_EQ(LevelData::DecodePosition(c.code, 5, &effect), c.position) << c.code;
        EXPECT_EQ(effect, c.effect) << c.code;
    }
    // Through the parser: the position is recorded whatever the effect digit says.
    LevelData level = Parse("1|1||1203|301203||601203");
    // The empty field still uses up layer number 2, so the last tile lies on layer 3.
    EXPECT_EQ(level.TilePositions, (std::vector<GridPos>{{3, 12, 0}, {3, 12, 1}, {3, 12, 3}}));
    EXPECT_EQ(level.EffectTilePositions.at(TileEffect::Firework), (std::vector<GridPos>{{3, 12, 1}}));
}

TEST(LevelData, WithoutFacesEveryFieldFromTheThirdIsALayerAndTheLevelIsDynamic) {
    // With the face field empty no match lists are expected, so the field right after it is
    // already layer 0.
    LevelData level = Parse("5|1||0;2|4;6");
    EXPECT_TRUE(level.Tiles.empty());
    EXPECT_TRUE(level.MatchIndexes.empty());
    EXPECT_EQ(level.TilePositions, (std::vector<GridPos>{{0, 0, 0}, {2, 0, 0}, {4, 0, 1}, {6, 0, 1}}));
    EXPECT_TRUE(level.IsDynamicLevel());

    LevelData fixed = Parse(kLevelExample);
    fixed.InitializeConfigs(LevelType::Generated, 0);
    EXPECT_TRUE(fixed.IsDynamicLevel()) << "a generated type makes any level dynamic";
}

TEST(LevelData, SkipsNonIntegerFacesAndCodesAndToleratesWhiteSpace) {
    // Faces and position codes skip what is not an integer, and skipped codes take no index. Four
    // tiles remain here, so match index 3 is still in range. Match lists are stricter and reject a
    // bad entry.
    LevelData level = Parse(" 42 |1| 1 ;x;35;;|0; 1 |2;3\r|0;2;abc;4;6;\r\n");
    EXPECT_EQ(level.Id(), "42");
    EXPECT_EQ(level.Tiles.size(), 2u);
    EXPECT_EQ(level.MatchIndexes, (std::vector<std::vector<int32_t>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(level.TilePositions.size(), 4u);
}

TEST(LevelData, WidthAndHeightFromTheLargestCoordinate) {
    // Extent is the largest coordinate / 2 + 1, without rounding: 22 gives 12 and 21 gives 11.5.
    // Code 200 is y 2, hence the height of 2.
    EXPECT_FLOAT_EQ(Parse("1|1||0;22|200").Width(), 12.0f);
    EXPECT_FLOAT_EQ(Parse("1|1||0;21|200").Width(), 11.5f);
    EXPECT_FLOAT_EQ(Parse("1|1||0;21|200").Height(), 2.0f);
    EXPECT_FLOAT_EQ(Parse("1|1||").Width(), 0.0f) << "no tiles, no extent";
}

TEST(LevelData, MalformedLevelsAreFormatErrorsNamingTheProblem) {
    struct Case {
        const char* text;
        LevelDifficulty difficulty;
        const char* mentions;
    };
    // An empty seed field fails for VeryEasy because entry 0 exists but is blank, whereas Easy
    // would find no entry 1 and draw. Likewise a trailing ";" in a match list creates an empty
    // entry. Index 2 fails in "0;2" because the level has two tiles, 0 and 1. The last case
    // collides because 51203 and 1203 decode to the same place.
    const Case cases[] = {
        {"1|5,x|1|0;1|0;2", LevelDifficulty::Easy, "seed entry 1"},
        {"1||1|0;1|0;2", LevelDifficulty::VeryEasy, "seed entry 0"},
        {"1|1", LevelDifficulty::Easy, "needs at least 3"},
        {"1|1|1;2|0;1", LevelDifficulty::Easy, "2 faces but only 1 match list"},
        {"1|1|1|0;one|0;2", LevelDifficulty::Easy, "entry 1 of match list 0"},
        {"1|1|1||0;2", LevelDifficulty::Easy, "entry 0 of match list 0"},
        {"1|1|1|0;1;|0;2", LevelDifficulty::Easy, "entry 2 of match list 0"},
        {"1|1|1|0;2|0;2", LevelDifficulty::Easy, "match list 0 names position 2"},
        {"1|1|1|0;-1|0;2", LevelDifficulty::Easy, "names position -1"},
        {"1|1|1|0;1|0;0", LevelDifficulty::Easy, "second tile on x 0, y 0, layer 0"},
        {"1|1|1|0;1|1203;51203", LevelDifficulty::Easy, "second tile on x 3, y 12"},
    };
    for (const Case& c : cases) {
        // Built outside the try block: these texts are good enough for the constructor, and the
        // error must come from ParseLevelData.
        LevelData level(c.text, c.difficulty);
        ScriptedRandom random;
        try {
            level.ParseLevelData(random);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LevelFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.text << ": " << e.what();
        }
        EXPECT_TRUE(level.TilePositions.empty() && level.Tiles.empty()) << "nothing half-parsed: " << c.text;
    }
}

TEST(LevelData, TryParseReportsInsteadOfThrowing) {
    ScriptedRandom random;
    std::string error;
    // This text already fails in the constructor, while the next one passes it and fails on its
    // seed entry; both end as an empty result with a message.
    EXPECT_FALSE(LevelData::TryParse("no separator", LevelDifficulty::Easy, random, &error));
    EXPECT_NE(error.find("\"|\""), std::string::npos) << error;
    EXPECT_FALSE(LevelData::TryParse("1|x|1|0;1|0;2", LevelDifficulty::VeryEasy, random, &error));
    EXPECT_NE(error.find("seed"), std::string::npos) << error;
    std::optional<LevelData> level = LevelData::TryParse(kLevelExample, LevelDifficulty::Easy, random);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->TilePositions.size(), 4u);
}

TEST(LevelData, ConfigurationOverloads) {
    LevelData level = Parse(kLevelExample);
    level.InitializeConfigs(LevelType::Generated, 7);
    EXPECT_EQ(level.Type, LevelType::Generated);
    EXPECT_EQ(level.TilesScheme, 7);
    EXPECT_EQ(level.TilesInScheme, GameData::GetAllTiles());

    // The longer overload replaces the type set just before, so one level can be configured again
    // without a Clear in between.
    level.InitializeConfigs(LevelType::Specific, 2, "adv_1", LevelObjective::target_tiles, "gold");
    EXPECT_EQ(level.Type, LevelType::Specific);
    EXPECT_EQ(level.ProgressionId, "adv_1");
    EXPECT_EQ(level.Objective, LevelObjective::target_tiles);
    EXPECT_EQ(level.TilesCollectionName, "gold");

    level.Clear();
    EXPECT_EQ(level.TilesScheme, 0);
    EXPECT_TRUE(level.TilesInScheme.empty() && level.Tiles.empty() && level.TilePositions.empty() &&
                level.MatchIndexes.empty() && level.ProgressionId.empty() &&
                level.TilesCollectionName.empty());
    // Clear keeps the five effect keys, so at() still works on a cleared level.
    EXPECT_EQ(level.EffectTilePositions.size(), 5u);
}

}  // namespace
}  // namespace mahjong
