// The level catalogue: families, lookups by id and bucket, the progression, configured
// levels and the review tool's stepping.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "board/BoardData.h"
#include "tests/levels/LevelsTestSupport.h"

namespace mahjong {
namespace {

// A generated layout of two tiles with the given id.
std::string Line(int32_t id, const std::string& seeds = "-1,-1,-1,-1,-1") {
    // Tests that need to know which of several lines was found give the line its own seeds, such
    // as 2,2,2,2,2.
    return std::to_string(id) + "|" + seeds + "|||0;2";
}

// The name is the grid size that buckets are matched by, while the path appears in log messages in
// front of the line number.
LevelTextFile File(std::string name, std::string path, std::vector<std::string> lines) {
    return LevelTextFile{std::move(name), std::move(path), std::move(lines)};
}

// A frozen count matters for the tests that expect it as the FrozenTilesCount of the level, such
// as 2 for bucket 500.
BucketData Bucket(int32_t id, int32_t x, int32_t y, int32_t frozen = 0) {
    BucketData bucket;
    bucket.Id = id;
    bucket.GridSize = {x, y};
    bucket.FrozenTiles = frozen;
    return bucket;
}

// Buckets 3, 7, 9 (no lines), 30 share regular/12x8; 96 is regular/16x16; 5 has no file;
// 500 is frozen.
LevelsContent SmallContent() {
    LevelsContent content;
    content.root = "content";
    // Dividing an id by 10000 gives its bucket: 30001 and 30012 belong to bucket 3, 300120 to
    // bucket 30. The longer id stands before 30012 on purpose, and "garbage" has to stay the
    // fourth line, since tests expect that number in the log.
    content.families[static_cast<std::size_t>(LevelFamily::Regular)] = {
        File("12x8", "levels/regular/12x8.txt",
             {Line(30001), Line(300120, "1,1,1,1,1"), Line(30012, "2,2,2,2,2"), "garbage", Line(70001),
              Line(70002)}),
        File("16x16", "levels/regular/16x16.txt", {Line(960001), Line(960002)}),
    };
    // Has the same file name as a regular file, so a lookup has to choose the family before the
    // grid size.
    content.families[static_cast<std::size_t>(LevelFamily::Frozen)] = {
        File("12x8", "levels/frozen/12x8.txt", {Line(5000001)}),
    };
    // Level 70002 is also in the regular file, with other seeds. The 5s show that the hand-made
    // line was the one found.
    content.specific =
        File("", LevelsContent::SpecificPath, {Line(1000001), Line(70002, "5,5,5,5,5"), Line(1000002)});
    // The order of this table is the order of stepping between buckets, so 5 comes after 96 and
    // moving entries changes the expected steps.
    content.buckets = {Bucket(3, 12, 8),   Bucket(7, 12, 8),  Bucket(9, 12, 8),     Bucket(30, 12, 8),
                       Bucket(96, 16, 16), Bucket(5, 14, 14), Bucket(500, 12, 8, 2)};
    return content;
}

// With both lists left empty the entry names no level at all, which leads to the fallback to
// bucket 96 when a level is asked for.
ProgressionData Entry(int32_t id, std::vector<int32_t> levels = {}, std::vector<int32_t> buckets = {}) {
    ProgressionData entry;
    entry.id = id;
    entry.type = "generated";
    entry.levels = std::move(levels);
    entry.buckets = std::move(buckets);
    entry.difficulty = "Easy";
    return entry;
}

// The special ranges include both ends: 201 to 340, 500 to 515, 600 to 625 and 700 to 725. The
// cases sit on those ends and on several neighbours, such as 200 and 341, which are Regular.
TEST(LevelFamilies, RangesAreTestedInOrderAndEverythingElseIsRegular) {
    struct Case {
        int32_t bucket;
        LevelFamily family;
    };
    for (const Case& c :
         {Case{1, LevelFamily::Regular}, Case{140, LevelFamily::Regular}, Case{141, LevelFamily::Regular},
          Case{200, LevelFamily::Regular}, Case{201, LevelFamily::DailyChallenge},
          Case{340, LevelFamily::DailyChallenge}, Case{341, LevelFamily::Regular},
          Case{500, LevelFamily::Frozen}, Case{515, LevelFamily::Frozen}, Case{516, LevelFamily::Regular},
          Case{600, LevelFamily::Adventure}, Case{625, LevelFamily::Adventure},
          Case{700, LevelFamily::AdventureFrozen}, Case{725, LevelFamily::AdventureFrozen},
          Case{726, LevelFamily::Regular}, Case{800, LevelFamily::Regular}}) {
        EXPECT_EQ(GetBucketFamily(c.bucket), c.family) << c.bucket;
    }
}

TEST(LevelsReaderLookup, LevelsOfABucketAreTheLinesOfItsFileWithItsNumber) {
    TestCatalogue catalogue(SmallContent());
    const LevelsReader& reader = *catalogue.reader;
    ScopedLogCapture log;
    // Bucket 3 shares its file with buckets 7, 9 and 30, so lines are chosen by number. Comparing
    // just the first digit would wrongly add 300120.
    EXPECT_EQ(reader.GetLevelsInBucket(3), (std::vector<std::string>{Line(30001), Line(30012, "2,2,2,2,2")}));
    // Log lines count from 1, and a bad line is reported without stopping the search: 30012 comes
    // before it, but bucket 7's lines follow it.
    EXPECT_TRUE(log.Contains("content/levels/regular/12x8.txt:4: not a level line"));
    EXPECT_EQ(reader.GetLevelsInBucket(30), (std::vector<std::string>{Line(300120, "1,1,1,1,1")}));
    EXPECT_EQ(reader.GetLevelsInBucket(500), (std::vector<std::string>{Line(5000001)}));
    // Bucket 9 is in the table and its file exists, but no line in it carries its number.
    EXPECT_TRUE(reader.GetLevelsInBucket(9).empty());
    EXPECT_TRUE(reader.GetLevelsInBucket(4).empty());  // not in the table
    EXPECT_TRUE(reader.GetLevelsInBucket(5).empty());  // no file
    EXPECT_TRUE(log.Contains("Bucket 5 has no level file 14x14.txt among the regular levels"));
}

TEST(LevelsReaderLookup, GetLevelMatchesTheWholeIdAndSearchesHandMadeLevelsFirst) {
    TestCatalogue catalogue(SmallContent());
    const LevelsReader& reader = *catalogue.reader;
    // A search for text starting with 30012 would meet 300120 first, as that line comes earlier in
    // the file.
    EXPECT_EQ(reader.GetLevel(3, 30012), Line(30012, "2,2,2,2,2"));  // not level 300120
    EXPECT_EQ(reader.GetLevel(30, 300120), Line(300120, "1,1,1,1,1"));
    // The regular file has this id too, with seeds of -1; the hand-made line wins.
    EXPECT_EQ(reader.GetLevel(7, 70002), Line(70002, "5,5,5,5,5"));
    EXPECT_EQ(reader.GetLevel(100, 1000002), Line(1000002));  // bucket 100 exists only there
    EXPECT_FALSE(reader.GetLevel(3, 30099));
    // 7000 is the beginning of 70001 but no level of its own, so nothing is found.
    EXPECT_FALSE(reader.GetLevel(3, 7000));
    // The id ends at the first separator and loses the blanks around it.
    EXPECT_EQ(LevelsReader::GetId("  30012 |x|y"), "30012");
    EXPECT_EQ(reader.GetDataForBucket(500)->FrozenTiles, 2);
    // A bucket that isn't in the table gives a null pointer, so callers have to check before they
    // read from it.
    EXPECT_EQ(reader.GetDataForBucket(501), nullptr);
}

// Loading for one bucket reads its file only, and finds what a full load finds.
TEST(LevelsReaderLookup, LoadingForOneBucketFindsWhatAFullLoadFinds) {
    TempDir folder;
    WriteFile(folder, "levels/regular/12x8.txt", Line(30001) + "\n" + Line(70001));
    WriteFile(folder, "levels/regular/16x16.txt", Line(960001));
    WriteFile(folder, "levels/frozen/12x8.txt", Line(5000001));
    WriteFile(folder, LevelsContent::SpecificPath, Line(70002, "5,5,5,5,5"));
    // Four buckets: 3 and 7 share a file, 500 uses the frozen file of the same name, and 5 has
    // none.
    WriteFile(folder, LevelsContent::BucketsPath,
              R"([{"Id":3,"GridSize":{"x":12,"y":8}},{"Id":7,"GridSize":{"x":12,"y":8}},)"
              R"({"Id":5,"GridSize":{"x":14,"y":14}},{"Id":500,"GridSize":{"x":12,"y":8}}])");
    ScopedLogCapture log;
    const ContentFiles files(folder.Path().string());
    const LevelsContent full = LevelsContent::Load(files);
    // Flattens the families into one list of paths, which shows exactly which level files a load
    // has read.
    auto familyFiles = [](const LevelsContent& content) {
        std::vector<std::string> paths;
        for (const std::vector<LevelTextFile>& family : content.families)
            for (const LevelTextFile& file : family)
                paths.push_back(file.path);
        return paths;
    };
    // The ids mix levels that exist with ones that don't, such as 30002, and with one from another
    // bucket, 30001 under 500. What counts is that both loads give the same answer, whether found
    // or not.
    struct Case {
        int32_t bucket;
        std::vector<int32_t> ids;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {3, {30001, 30002, 70002}, {"levels/regular/12x8.txt"}},
        {7, {70001, 70002}, {"levels/regular/12x8.txt"}},
        {500, {5000001, 30001}, {"levels/frozen/12x8.txt"}},
        {5, {50001, 70002}, {}},  // its file is missing
        {4, {40001, 70002}, {}},  // not in the table
    };
    for (const Case& c : cases) {
        const LevelsContent one = LevelsContent::LoadForBucket(files, c.bucket);
        EXPECT_EQ(familyFiles(one), c.read) << c.bucket;
        // The bucket table and the hand-made levels are loaded whole in either case; just the
        // family files are narrowed down.
        EXPECT_EQ(one.buckets.size(), 4u);
        EXPECT_EQ(one.specific.lines, full.specific.lines);
        for (int32_t id : c.ids)
            EXPECT_EQ(one.FindLevel(c.bucket, id), full.FindLevel(c.bucket, id)) << id;
    }
    EXPECT_TRUE(LevelsContent::LoadForBucket(files, 3).problems.empty());

    // Without the table the bucket can't be matched to a file, so no level file is read and the
    // problem is recorded once.
    std::filesystem::remove(folder.Path() / LevelsContent::BucketsPath);
    const LevelsContent noTable = LevelsContent::LoadForBucket(files, 3);
    EXPECT_TRUE(familyFiles(noTable).empty());
    ASSERT_EQ(noTable.problems.size(), 1u);
    EXPECT_NE(noTable.problems[0].ToString().find("buckets.json"), std::string::npos);
    // Hand-made levels don't depend on the table, and are found for a bucket other than the one
    // loaded.
    EXPECT_EQ(noTable.FindLevel(7, 70002), Line(70002, "5,5,5,5,5"));
}

// Levels 1 to 10 find their entry by id. After that the three cycle entries repeat: 11 gives (11 -
// 11) % 3 = 0, entry 100; 13 gives 2, entry 102; 14 gives 3 % 3 = 0, entry 100 again. Level 0 has
// no onboarding entry and must give the first cycle entry, not a negative index.
TEST(LevelsReaderProgression, OnboardingByIdThenTheCycle) {
    TestCatalogue catalogue(SmallContent());
    LevelsProgressionData progression;
    for (int32_t id = 1; id <= 10; ++id)
        progression.onboarding.push_back(Entry(id));
    progression.after_onboarding = {Entry(100), Entry(101), Entry(102)};
    catalogue.progression.Value(progression);
    const LevelsReader& reader = *catalogue.reader;
    struct Case {
        int32_t level;
        int32_t entry;
    };
    for (const Case& c :
         {Case{1, 1}, Case{10, 10}, Case{11, 100}, Case{13, 102}, Case{14, 100}, Case{0, 100}}) {
        ASSERT_TRUE(reader.GetProgressionData(c.level)) << c.level;
        EXPECT_EQ(reader.GetProgressionData(c.level)->id, c.entry) << c.level;
    }

    // No cycle: player levels past the onboarding have no entry rather than an index error.
    progression.after_onboarding.clear();
    // The edited progression is handed to the catalogue again, so the lookups below work on the
    // one without a cycle.
    catalogue.progression.Value(progression);
    ScopedLogCapture log;
    EXPECT_FALSE(reader.GetProgressionData(11));
    // With no entry to read from, the difficulty is Medium, so callers still get a usable value.
    EXPECT_EQ(reader.GetLevelDifficulty(11), LevelDifficulty::Medium);
}

// A forced label changes what is shown, not how hard the level is dealt: the difficulty stays Easy
// while the label says Hard. Once the label is cleared, both are Easy.
TEST(LevelsReaderProgression, DifficultyAndItsLabel) {
    TestCatalogue catalogue(SmallContent());
    LevelsProgressionData progression;
    progression.after_onboarding = {Entry(1)};
    progression.after_onboarding[0].difficulty = "Easy";
    progression.after_onboarding[0].force_difficulty_label = "Hard";
    catalogue.progression.Value(progression);
    EXPECT_EQ(catalogue.reader->GetLevelDifficulty(1), LevelDifficulty::Easy);
    EXPECT_EQ(catalogue.reader->GetLevelDifficultyLabel(1), LevelDifficulty::Hard);
    progression.after_onboarding[0].force_difficulty_label = "";
    catalogue.progression.Value(progression);
    EXPECT_EQ(catalogue.reader->GetLevelDifficultyLabel(1), LevelDifficulty::Easy);
}

// Follows one level through its sources. Difficulty, tutorial, highlighting and the memory count
// come from the entry, the tiles from the scheme with the entry's number, 4, the weights from the
// parameters and the frozen count from the bucket.
TEST(LevelsReaderLevels, ProgressionLevelIsConfiguredFromItsEntry) {
    TestCatalogue catalogue(SmallContent());
    LevelsProgressionData progression;
    ProgressionData entry = Entry(1, {5000001});
    entry.tile_scheme = 4;
    entry.tutorial = "flowers";
    entry.highlight_free_tile = true;
    // Both numbers are equal, so the level has one possible count, 2, and the test doesn't depend
    // on a random draw.
    entry.effect_tiles.memory = {2, 2};
    progression.onboarding = {entry};
    progression.after_onboarding = {Entry(2)};
    catalogue.progression.Value(progression);
    TilesSchemes schemes;
    schemes.schemes.push_back({4, {0, 3}, {}, {}, {}, {}, {}, {}});
    catalogue.schemes.Value(schemes);
    catalogue.parameters.Value(EffectTilesParameters{{7}, {}, {}});

    std::optional<LevelData> level = catalogue.reader->GetCurrentLevelData("");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id(), "5000001");
    EXPECT_EQ(level->Difficulty, LevelDifficulty::Easy);
    EXPECT_EQ(level->Type, LevelType::Generated);
    EXPECT_EQ(level->TilesScheme, 4);
    EXPECT_EQ(level->TilesInScheme, (std::vector<TileDataSimplified>{{TileType::Dot, 2, 3}}));
    EXPECT_EQ(level->TutorialId, "flowers");
    EXPECT_TRUE(level->ForceHighlightFreeTile);
    EXPECT_EQ(level->MemoryTilesCount, 2);
    EXPECT_EQ(level->MemoryTilesWeights, (std::vector<int32_t>{7}));
    EXPECT_EQ(level->FrozenTilesCount, 2);  // bucket 500

    // An id that reads as an integer wins over the entry's levels.
    level = catalogue.reader->GetCurrentLevelData("30012");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id(), "30012");
    // The line of 30012 has 2 for each difficulty, so this check holds whichever of the five seeds
    // is taken.
    EXPECT_EQ(level->Seed, 2);
}

// The cases go through the ways a choice can fail: no level listed, a level that doesn't exist, no
// bucket listed, a bucket missing from the table (4), one without lines (9) and one without a file
// (5). A usable bucket is tried before 96.
TEST(LevelsReaderLevels, MissingLevelsFallBackToAListedBucketThenToBucket96) {
    TestCatalogue catalogue(SmallContent());
    struct Case {
        std::vector<int32_t> levels;
        std::vector<int32_t> buckets;
        std::set<std::string> ids;
    };
    ScopedLogCapture log;
    for (const Case& c : {Case{{}, {7}, {"70001", "70002"}}, Case{{30099}, {7}, {"70001", "70002"}},
                          Case{{}, {}, {"960001", "960002"}}, Case{{}, {4}, {"960001", "960002"}},
                          Case{{}, {9}, {"960001", "960002"}}, Case{{}, {5}, {"960001", "960002"}}}) {
        LevelsProgressionData progression;
        // The cycle has one entry, so whatever the player level is, this entry is used.
        progression.after_onboarding = {Entry(1, c.levels, c.buckets)};
        catalogue.progression.Value(progression);
        std::set<std::string> seen;
        // The fallback picks a level at random, so it is repeated until both levels have surely
        // turned up. If the two are equally likely, missing one in 40 draws has a chance of about
        // 2 in 10 to the 12th.
        for (int i = 0; i < 40; ++i) {
            std::optional<LevelData> level = catalogue.reader->GetCurrentLevelData("");
            ASSERT_TRUE(level);
            seen.insert(level->Id());
        }
        EXPECT_EQ(seen, c.ids) << ::testing::PrintToString(c.buckets);
    }
}

TEST(LevelsReaderLevels, ALevelLineThatDoesNotReadFallsBackToBucket96) {
    LevelsContent content = SmallContent();
    // The id and separators are in order, so the line is found as level 70003; reading it fails
    // later, at the x among the seeds. It is the seventh line of the file, the number expected in
    // the log.
    content.families[0][0].lines.push_back("70003|-1,x,-1,-1,-1|||0;2");
    TestCatalogue catalogue(std::move(content));
    LevelsProgressionData progression;
    progression.after_onboarding = {Entry(1, {70003})};
    catalogue.progression.Value(progression);
    ScopedLogCapture log;
    std::optional<LevelData> level = catalogue.reader->GetCurrentLevelData("");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Bucket(), 96);  // the entry lists no bucket
    EXPECT_TRUE(log.Contains("content/levels/regular/12x8.txt:7: Level 70003 cannot be read"));
}

TEST(LevelsReaderLevels, AHandMadeLineCutBeforeItsSeparatorIsLoggedWithFileAndLine) {
    LevelsContent content = SmallContent();
    content.specific.lines.push_back("100000");
    TestCatalogue catalogue(std::move(content));
    ScopedLogCapture log;
    // Level 1000004 doesn't exist, so the search runs through the hand-made list to the end and
    // meets the cut line, which is the fourth. A search for an existing earlier level stops before
    // it.
    EXPECT_FALSE(catalogue.reader->GetLevel(100, 1000004));
    EXPECT_TRUE(log.Contains("content/levels/specific.txt:4: not a level line"));
    EXPECT_TRUE(catalogue.reader->GetLevel(100, 1000001)) << "lines before it are found without a word";
}

TEST(LevelsReaderLevels, LevelByIdForTheDailyChallengeAndTools) {
    TestCatalogue catalogue(SmallContent());
    catalogue.parameters.Value(EffectTilesParameters{{1}, {2}, {3}});
    // Takes the difficulty from the caller instead of a progression entry, so no progression is
    // set up in this test.
    std::optional<LevelData> level = catalogue.reader->GetLevelData("5000001", -1, LevelDifficulty::Hard);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Difficulty, LevelDifficulty::Hard);
    EXPECT_EQ(level->Type, LevelType::Generated);
    EXPECT_EQ(level->TilesScheme, -1);
    EXPECT_EQ(level->TilesInScheme.size(), 42u);
    EXPECT_EQ(level->FrozenTilesCount, 2);
    // Weights come from the parameters even though there is no entry. The counts come from the
    // entry, so the memory count below is 0.
    EXPECT_EQ(level->FloatingItemsWeights, (std::vector<int32_t>{3}));
    EXPECT_EQ(level->MemoryTilesCount, 0);

    // Unlike GetCurrentLevelData, a request by id has no fallback: an unknown id or text that
    // isn't a number gives no level, rather than one from bucket 96.
    EXPECT_FALSE(catalogue.reader->GetLevelData("5000009", 0, LevelDifficulty::Easy));
    EXPECT_FALSE(catalogue.reader->GetLevelData("not a number", 0, LevelDifficulty::Easy));
}

TEST(LevelsReaderLevels, AdventureLevelTakesTheBoardsFieldsAndItsVariationEntry) {
    LevelsContent content = SmallContent();
    // Bucket 700 lies in the range of the AdventureFrozen family, so its file must be placed under
    // that family to be found.
    content.buckets.push_back(Bucket(700, 12, 8, 4));
    content.families[static_cast<std::size_t>(LevelFamily::AdventureFrozen)] = {
        File("12x8", "levels/adventure_frozen/12x8.txt", {Line(7000001)})};
    TestCatalogue catalogue(std::move(content));
    LevelsProgressionVariationsData variations;
    LevelsProgressionData classic;
    classic.variation_id = "classic";
    classic.after_onboarding = {Entry(1), Entry(2)};
    // Set on the second entry alone, so a lookup that lands on the first one gives 0 and fails the
    // test.
    classic.after_onboarding[1].effect_tiles.target_tiles_pairs = {3, 3};
    variations.data = {classic};
    catalogue.variations.Value(variations);

    BoardData board;
    board.Id = "7000001";
    board.Difficulty = LevelDifficulty::Medium;
    board.TilesScheme = 2;
    board.ProgressionId = "classic";
    board.Objective = LevelObjective::target_tiles;
    board.TilesCollectionName = "jade";
    // Without onboarding entries, level 2 is the second entry of the cycle, the one that has 3
    // target pairs.
    board.Level = 2;
    std::optional<LevelData> level = catalogue.reader->GetLevelData(board);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->TilesScheme, 2);
    EXPECT_EQ(level->ProgressionId, "classic");
    EXPECT_EQ(level->Objective, LevelObjective::target_tiles);
    EXPECT_EQ(level->TilesCollectionName, "jade");
    EXPECT_EQ(level->TargetPairsCount, 3);
    EXPECT_EQ(level->FrozenTilesCount, 4);

    // An unknown variation gives no entry; the adventure flow may supply its own.
    board.ProgressionId = "unknown";
    EXPECT_EQ(catalogue.reader->GetLevelData(board)->TargetPairsCount, 0);
    // The source is called with the variation id and the level number. Returning that number as
    // the count proves that board.Level, 2, reached it, and nullopt for other ids means there is
    // no entry.
    catalogue.reader->SetAdventureProgressionSource([](const std::string& id, int32_t level) {
        ProgressionData entry;
        entry.effect_tiles.floating_items = {level, level};
        return id == "unknown" ? std::optional<ProgressionData>(entry) : std::nullopt;
    });
    EXPECT_EQ(catalogue.reader->GetLevelData(board)->FloatingItemsCount, 2);
}

// The levels form a ring: the hand-made list, then the buckets in table order, then the hand-made
// list again. A step sees just an id, not how it was reached. Going back from 300120 gives 70002
// as the last level of bucket 7, but a step from 70002 follows the hand-made list, where that id
// is found first.
TEST(LevelsReaderReview, StepsThroughHandMadeLevelsBucketsAndAcross) {
    TestCatalogue catalogue(SmallContent());
    const LevelsReader& reader = *catalogue.reader;
    ScopedLogCapture log;
    struct Case {
        int32_t current;
        bool next;
        std::string expected;
    };
    for (const Case& c : {
             Case{1000001, true, "70002"},   // within the hand-made levels
             Case{70002, false, "1000001"},  // hand-made levels first, even for a bucket's id
             Case{30001, true, "30012"},     // within a bucket
             Case{30012, false, "30001"}, Case{30012, true, "70001"},  // next bucket (5 has no file)
             Case{70002, true, "1000002"},    // the hand-made list, since the id is listed there
             Case{960002, true, "5000001"},   // 96 -> 500
             Case{5000001, true, "1000001"},  // the last bucket -> the first hand-made level
             Case{1000002, true, "30001"},    // the last hand-made level -> the first bucket
             Case{30001, false, "1000002"},   // the first bucket -> the last hand-made level
             Case{960001, false, "300120"},   // the previous bucket's last level
             Case{300120, false, "70002"},    // back over buckets without levels (9)
         }) {
        EXPECT_EQ(reader.GetLevelId(c.current, c.next), c.expected)
            << c.current << (c.next ? " next" : " back");
    }
}

// Counts lines, not distinct or readable levels. Regular is 6 + 2 = 8 with "garbage" included, and
// 70002 counts in both Regular and Specific, so the total is 8 + 3 + 1 = 12.
TEST(LevelsReaderCount, CountsLinesPerFamilyAndLogsThem) {
    TestCatalogue catalogue(SmallContent());
    ScopedLogCapture log;
    const std::vector<std::string> lines = catalogue.reader->CountLevels();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Regular Count: 8", "Specific Count: 3", "Daily Challenge Count: 0",
                                        "Frozen Count: 1", "Adventures Count: 0",
                                        "Adventures Frozen Count: 0", "Total Count: 12"}));
    for (const std::string& line : lines)
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
}  // namespace mahjong
