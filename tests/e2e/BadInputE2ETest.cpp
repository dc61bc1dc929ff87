// Damaged saved state, remote configuration and level content: the game binary starts,
// logs what it could not read (on stderr) and plays on with the default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/flow/GameplayContext.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file, in binary so that line ends are written as given. The stream is a
// temporary, closed at the end of the statement, so the text is complete before a run starts. The
// parent folder must exist.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// From home into the first level, which has twelve tiles.
const std::vector<std::string> kIntoTheFirstLevel = {
    "wait 5",         "expect-screen home",  "press play", "wait 2", "expect-screen gameplay",
    "expect-level 1", "expect-tiles-left 12"};

// Each test gets its own fixture and so its own folder; cases looped over inside one test share it
// and must clear Data() themselves.
class BadInputE2ETest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path Data() const { return folder.Path() / "data"; }
};

TEST_F(BadInputE2ETest, AnUnreadableSavedBoardIsLoggedAndAFreshBoardIsDealt) {
    // Three depths of damage: text that is not JSON, JSON with a number where the tile list
    // belongs, and a tile list whose one tile has a string for "_x".
    const char* const saved[] = {"{not a board", R"({"Tiles": 5})",
                                 R"({"Id": "1000001", "Tiles": [{"_x": "a"}]})"};
    int n = 0;
    for (const char* text : saved) {
        SCOPED_TRACE(text);
        fs::remove_all(Data());
        SaveBeforeStart(Data(), GameplayKeys::BoardData, text);
        std::vector<std::string> lines = kIntoTheFirstLevel;
        lines.push_back("play-hint");
        lines.push_back("wait 1");
        lines.push_back("quit");
        GameRun run = RunGame(folder, lines, "board" + std::to_string(n++));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.errors.find("Error deserializing " + std::string(GameplayKeys::BoardData)),
                  std::string::npos)
            << run.errors;
        // The fresh board took the damaged one's place.
        auto store = OpenPreferencesStore(Data().string());
        // Read only after the run has ended, under the key the damaged text was put in. The twelve
        // tiles dealt less the hinted pair leave 10, so the stored board is the one just played.
        std::optional<BoardData> board = BoardData::FromJson(store->GetString(GameplayKeys::BoardData));
        ASSERT_TRUE(board);
        EXPECT_EQ(board->TilesLeft(), 10);
    }
}

TEST_F(BadInputE2ETest, AMalformedRemoteRecordIsLoggedAndTheContentDefaultIsUsed) {
    struct Case {
        const char* remote;
        const char* logged;
    };
    // The fourth case pairs a bad "sounds" with a valid "music": false, and the script still
    // expects music on: one bad field makes the whole record fall back. In the last case the file
    // itself is not JSON, so the message names no key.
    const Case cases[] = {
        {R"({"power_ups_data": "{\"power_ups\": ["})", "Error deserializing power_ups_data"},
        {R"({"power_ups_data": {"power_ups": "many"}})", "Error deserializing power_ups_data"},
        {R"({"power_ups_data": {"power_ups": [{"name": 3, "initial_count": "x"}]}})",
         "Error deserializing power_ups_data"},
        {R"({"settings_defaults": {"sounds": "loud", "music": false}})",
         "Error deserializing settings_defaults"},
        {"not json at all", "is not a JSON object of key to value"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        fs::remove_all(Data());
        // remove_all took the folder away with its content, and WriteText cannot create it.
        fs::create_directories(Data());
        WriteText((Data() / "remote_config.json").string(), c.remote);
        // The shipped defaults: three hints, two shuffles, sound and music on.
        std::vector<std::string> lines = kIntoTheFirstLevel;
        // Every case checks the defaults of both records, so damage to one must not disturb the
        // other. The hinted pair takes twelve tiles to 10.
        for (const char* line :
             {"expect-counter hint 3", "expect-counter shuffle 2", "expect-setting sounds on",
              "expect-setting music on", "play-hint", "wait 1", "expect-tiles-left 10", "quit"})
            lines.push_back(line);
        GameRun run = RunGame(folder, lines, "remote" + std::to_string(n++));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.errors.find(c.logged), std::string::npos) << run.errors;
    }
}

TEST_F(BadInputE2ETest, ATruncatedLevelFileIsLoggedWithFileAndLineAndAnotherLevelIsDealt) {
    const fs::path content = folder.Path() / "content";
    // Levels are damaged in a copy, since other tests run on the shipped content folder.
    fs::copy(MAHJONG_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string specific = (content / "levels" / "specific.txt").string();
    const std::string text = ReadTextFile(specific);
    const std::string firstLine = text.substr(0, text.find('\n'));
    ASSERT_EQ(firstLine.rfind("1000001|", 0), 0u);
    // The first level's line, cut as an interrupted copy would leave it: before its "|" or
    // in the middle of its fields.
    struct Case {
        std::size_t keep;
        const char* logged;
    };
    // Five characters leave "10000", short of the bar at the eighth, so only file and line can be
    // logged. Half the line still holds the id, which the message then names.
    const Case cases[] = {{5, "levels/specific.txt:1: not a level line"},
                          {firstLine.size() / 2, "levels/specific.txt:1: Level 1000001 cannot be read"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        fs::remove_all(Data());
        WriteText(specific, firstLine.substr(0, c.keep));
        const std::string before = folder.File("before.json"), after = folder.File("after.json");
        // kIntoTheFirstLevel does not fit here: it expects twelve tiles, and the level dealt
        // instead may have another number. The two dumps around the hint give counts to compare.
        GameRun run = RunGame(
            folder,
            {"wait 5", "expect-screen home", "press play", "wait 2", "expect-screen gameplay",
             "expect-level 1", "dump-board " + before, "play-hint", "wait 1", "dump-board " + after, "quit"},
            "truncated" + std::to_string(n++), content.string());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.errors.find(c.logged), std::string::npos) << run.errors;
        std::optional<BoardData> dealt = BoardData::FromJson(ReadTextFile(before)),
                                 played = BoardData::FromJson(ReadTextFile(after));
        ASSERT_TRUE(dealt && played);
        EXPECT_NE(dealt->Id, "1000001");
        EXPECT_GT(dealt->TilesLeft(), 0);
        EXPECT_EQ(played->TilesLeft(), dealt->TilesLeft() - 2) << "the level dealt instead plays";
    }
}

TEST_F(BadInputE2ETest, ASaveFileThatIsNoDatabaseIsMovedAsideAndTheGameStartsFresh) {
    fs::create_directories(Data());
    const std::string garbage = "this is not a database, just some text a broken copy left behind\n";
    WriteText((Data() / "save.db").string(), garbage);
    std::vector<std::string> lines = kIntoTheFirstLevel;
    lines.push_back("quit");
    GameRun run = RunGame(folder, lines, "damaged");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("is unreadable"), std::string::npos) << run.errors;
    int quarantined = 0;
    for (const auto& entry : fs::directory_iterator(Data()))
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) {
            ++quarantined;
            EXPECT_EQ(ReadTextFile(entry.path().string()), garbage) << "the damaged file is kept as it was";
        }
    EXPECT_EQ(quarantined, 1);
    // The fresh save works: a second run continues from it.
    GameRun next = RunGame(folder, {"wait 5", "expect-screen home", "quit"}, "next");
    EXPECT_EQ(next.exitCode, 0) << next.errors;
    // The data folder is not cleared between the two runs, so a quiet log here means the save left
    // by the first run could be opened.
    EXPECT_EQ(next.errors.find("is unreadable"), std::string::npos) << next.errors;
}

}  // namespace
}  // namespace mahjong::testing
