// The records' JSON and content defaults, the content reader's path rules, and the
// tool's catalogue commands.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/core/FrameStepper.h"
#include "apps/tool/Tool.h"
#include "base/Log.h"
#include "board/BoardData.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "tests/levels/LevelsTestSupport.h"

namespace mahjong {
namespace {

// The three stages run on one set of records: Enable with no override file gives the content
// defaults, a readable override replaces tiles_schemes, and an unreadable one must not leave the
// earlier override in place.
TEST(LevelsRecords, ContentDefaultsFirstThenRemoteValuesThenDefaultsAgainForBadText) {
    // The remote values are the service's override file, read again on every fetch.
    TempDir data;
    FakeFrameLoop loop;
    RemoteConfigService::Options options;
    options.overridePath = data.File(RemoteConfigService::kOverrideFileName);
    RemoteConfigService remote(loop.dispatcher, std::move(options));
    RemoteConfigSystem system(remote, loop.clock, loop.updaters);
    const ContentFiles content(MAHJONG_CONTENT_DIR);
    LevelsRecords records(loop.dispatcher, system, content);
    records.Enable();
    EXPECT_EQ(records.levelsProgression.Value().variation_id, "main");
    EXPECT_FALSE(records.levelsProgression.Value().after_onboarding.empty());
    EXPECT_FALSE(records.levelsProgressionVariations.Value().data.empty());
    EXPECT_FALSE(records.effectTilesParameters.Value().memory_tiles_weights.empty());
    EXPECT_FALSE(records.tilesSchemes.Value().schemes.empty());
    EXPECT_FALSE(records.tilesCollectionsDefinition.Value().definitions.empty());
    EXPECT_FALSE(records.tilesCollectionsProgression.Value().progression.empty());
    EXPECT_EQ(records.tilesSchemes.ConfigName(), "tiles_schemes");

    // The file must be written before Fetch, which reads it. The loop is stepped before the record
    // is checked, so the test does not depend on the new value arriving inside the Fetch call
    // itself.
    WriteFile(data, RemoteConfigService::kOverrideFileName,
              R"({"tiles_schemes": {"schemes":[{"id":9,"dots":[0,4]}]}})");
    system.Fetch();
    loop.Step();
    ASSERT_EQ(records.tilesSchemes.Value().schemes.size(), 1u);
    // The numbers in dots go by position: the 0 in first place yields no entry, and the 4 in
    // second place yields the Dot of value 2 with a 4.
    EXPECT_EQ(records.tilesSchemes.Value().GetTilesInScheme(9),
              (std::vector<TileDataSimplified>{{TileType::Dot, 2, 4}}));
    EXPECT_TRUE(records.tilesSchemes.Value().schemes[0].bamboos.empty());  // absent member

    ScopedLogCapture log;
    // The id is text where a number is needed, so the record cannot be read. A count above one
    // afterwards shows that the override's single scheme is gone too.
    WriteFile(data, RemoteConfigService::kOverrideFileName,
              R"({"tiles_schemes": {"schemes":[{"id":"nine"}]}})");
    system.Fetch();
    loop.Step();
    EXPECT_GT(records.tilesSchemes.Value().schemes.size(), 1u);  // the content default again
}

// The written text is compared whole, so renaming, reordering or dropping a member fails here even
// if reading it back would still work.
TEST(LevelsRecords, JsonMembersKeepTheirConfiguredNamesAndOrder) {
    // Only four members are set. The others show that empty lists, empty texts, zero and false are
    // still written out instead of being left away.
    ProgressionData entry;
    entry.id = 3;
    entry.type = "generated";
    entry.levels = {10002};
    entry.effect_tiles.firework = {1, 2};
    EXPECT_EQ(ToJsonText(entry),
              R"({"id":3,"type":"generated","levels":[10002],"buckets":[],"tile_scheme":0,"difficulty":"",)"
              R"("objective":"","tutorial":"","highlight_free_tile":false,"force_difficulty_label":"",)"
              R"("effect_tiles":{"memory":[],"firework":[1,2],"target_tiles_pairs":[],"floating_items":[]},)"
              R"("collection_name":""})");
    // Bucket members keep their capitalised names in the JSON, and the game type is read from its
    // number, here 3 for Adventure.
    const auto bucket = FromJsonText<BucketData>(
        R"({"Id": 501, "GridSize": {"x": 16, "y": 14}, "Pairs": 40, "FrozenTiles": 4, "GameType": 3})");
    EXPECT_EQ(bucket.Id, 501);
    EXPECT_EQ(bucket.GridSize.x, 16);
    EXPECT_EQ(bucket.GridSize.y, 14);
    EXPECT_EQ(bucket.FrozenTiles, 4);
    EXPECT_EQ(bucket.GameType, GameType::Adventure);
    // The wrong type sits deep inside a nested list, and still the whole read throws instead of
    // giving back a record with that entry skipped.
    EXPECT_THROW(
        FromJsonText<TilesCollectionsDefinition>(R"({"definitions":[{"dots":[{"probability":"x"}]}]})"),
        std::exception);
}

// Two failures lead to the same result: tiles_schemes has a file that cannot be parsed,
// levels_progression has no file at all. The log line is checked for the absent one.
TEST(LevelsRecords, AMissingOrBrokenContentDefaultGivesConstructionDefaults) {
    TempDir folder;
    WriteFile(folder, "config/tiles_schemes.json", "{\"schemes\": [");
    const ContentFiles content(folder.Path().string());
    // The capture has to stand before the reads, or the message they log would be missed.
    ScopedLogCapture log;
    EXPECT_TRUE(ReadContentDefault<TilesSchemes>(content, "tiles_schemes").schemes.empty());
    EXPECT_TRUE(ReadContentDefault<LevelsProgressionData>(content, "levels_progression").onboarding.empty());
    EXPECT_TRUE(log.Contains("No content default for levels_progression"));
}

// One folder holds the secret outside the root, the other is the root with a single good file. The
// good path is read first, so the refusals below cannot come from a reader that refuses
// everything.
TEST(ContentFiles, PathsThatLeaveTheContentFolderAreRefused) {
    TempDir outside;
    WriteFile(outside, "secret.txt", "secret");
    TempDir root;
    WriteFile(root, "levels/specific.txt", "10001|x");
    std::filesystem::create_symlink(outside.Path(), root.Path() / "link");
    const ContentFiles files(root.Path().string());

    EXPECT_EQ(files.ReadText("levels/specific.txt"), "10001|x");
    EXPECT_TRUE(files.Exists("levels/specific.txt"));
    // The first four paths lead out: two by parent steps, one absolute, one through the link. The
    // last four are refused for their spelling, even though the doubled slash and the leading dot
    // would reach the good file on an ordinary file system.
    for (const char* path : {"../secret.txt", "levels/../../secret.txt", "/etc/passwd", "link/secret.txt", "",
                             "levels//specific.txt", "./levels/specific.txt", "levels\\specific.txt"}) {
        std::string error;
        EXPECT_FALSE(files.ReadText(path, &error)) << path;
        EXPECT_NE(error.find("refused"), std::string::npos) << path << ": " << error;
        EXPECT_FALSE(files.Exists(path)) << path;
    }
    std::string error;
    // A well-formed path to an absent file gets a different message from a refused one, so the two
    // can be told apart.
    EXPECT_FALSE(files.ReadText("levels/missing.txt", &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    // Listing gives bare file names, without the folder that was asked for.
    EXPECT_EQ(files.ListFiles("levels", ".txt"), (std::vector<std::string>{"specific.txt"}));
    // The linked folder does hold a .txt file, so an empty list proves the link was not followed.
    // Listing reports a refusal as an empty result, not as an error.
    EXPECT_TRUE(files.ListFiles("link", ".txt").empty());
    EXPECT_TRUE(files.ListFiles("..", ".txt").empty());
}

// What one run of the tool left behind. The two streams are kept apart so a test can demand that
// problems stay off the normal output.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in this process. Each call gets its own scripted random, so the numbers one run
// draws cannot shift those of the next.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRandom random(3);
    const int status = RunTool(args, out, err, random);
    return {status, out.str(), err.str()};
}

// The total is the sum of the parts, 2 + 3 + 1 = 6. The last line of each file has no line break
// and still counts, and kinds without files print 0 instead of failing.
TEST(CatalogueTool, CountLevelsPrintsTheCountLines) {
    TempDir content;
    WriteFile(content, "levels/regular/12x12.txt", "10001|a\n10002|b");
    WriteFile(content, "levels/daily/16x16.txt", "2010001|a");
    WriteFile(content, "levels/specific.txt", "1000001|a\n1000002|b\n1000003|c");
    const ToolRun run = Tool({"count-levels", "--content", content.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Regular Count: 2\nSpecific Count: 3\nDaily Challenge Count: 1\nFrozen Count: 0\n"
              "Adventures Count: 0\nAdventures Frozen Count: 0\nTotal Count: 6\n");
}

TEST(CatalogueTool, DealByIdBuildsTheCatalogueLevel) {
    const ToolRun run = Tool({"deal", "--id", "5000001", "--difficulty", "easy", "--seed", "77"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    std::optional<BoardData> board = BoardData::FromJson(run.out, &error);
    ASSERT_TRUE(board) << error;
    EXPECT_EQ(board->Id, "5000001");
    EXPECT_EQ(board->Difficulty, LevelDifficulty::Easy);
    EXPECT_FALSE(board->WinnableMoves.empty());
    const auto frozen = std::count_if(board->Tiles.begin(), board->Tiles.end(),
                                      [](const TileData& t) { return t.IsFrozenEffect(); });
    const std::unique_ptr<TestCatalogue> shipped = TestCatalogue::Shipped();
    // Level 5000001 goes with bucket 500. The expected number of frozen tiles is taken from the
    // catalogue instead of being written here, so a changed bucket does not break the test.
    const BucketData* bucket = shipped->reader->GetDataForBucket(500);
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(frozen, bucket->FrozenTiles);

    // Hand-made levels keep their faces.
    const ToolRun handMade = Tool({"deal", "--id", "1000001"});
    ASSERT_EQ(handMade.status, 0) << handMade.err;
    EXPECT_TRUE(BoardData::FromJson(handMade.out)->WinnableMoves.empty());
}

// Bad input must give status 2, nothing on the normal output and a message naming the problem.
TEST(CatalogueTool, DealByIdReportsBadInputOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // The first two cases fail on the id, one unknown and one not a number. The third has a
    // well-formed id but no content folder, and the fourth names the level twice, by id and by
    // text.
    for (const Case& c :
         {Case{{"deal", "--id", "30099"}, "no such level"}, Case{{"deal", "--id", "abc"}, "not a level id"},
          Case{{"deal", "--id", "10001", "--content", "/no/such/folder"}, "not a folder"},
          Case{{"deal", "--id", "10001", "--level", "10001|-1|||0;2"}, "exactly one of"}}) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        // Exactly one line break means that a second message or a usage text after the problem
        // would fail the case.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
}  // namespace mahjong
