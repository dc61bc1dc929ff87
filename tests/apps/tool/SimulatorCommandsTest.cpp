/*
 * Runs the command-line tool inside the test process: Tool passes an argument list to RunTool and
 * collects the exit status and both output streams as text. The tests then parse that text as JSON
 * or compare it as it stands, for rating deals, searching and reviewing seeds, solving boards and
 * surveying deals. Levels come from the shipped content by id, or from small files written to a
 * temporary folder. Several tests compare two runs with each other, which works only because equal
 * arguments give equal output.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/tool/Tool.h"
#include "board/BoardData.h"
#include "levels/ExactSolver.h"
#include "tests/app/TempDir.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// A new random source with the same start is made for each call, so one run can't shift the
// numbers the next one draws.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRandom random(1);
    const int status = RunTool(args, out, err, random);
    return {status, out.str(), err.str()};
}

// Parsing throws unless the output is one JSON document, and GoogleTest reports that as a failure.
// Output with one object per line has to be split first.
nlohmann::json Json(const ToolRun& run) {
    return nlohmann::json::parse(run.out);
}

// The first shipped level whose seeds field gives difficulty index d a seed.
std::pair<std::string, int32_t> LevelWithSeed(int d) {
    for (const char* file : {"regular/16x16.txt", "regular/14x16.txt", "daily/16x16.txt"}) {
        std::ifstream in(std::string(MAHJONG_CONTENT_DIR) + "/levels/" + file);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::stringstream split(line.substr(0, line.find("||")));
            for (std::string f; std::getline(split, f, '|');)
                fields.push_back(f);
            // A line without a second field throws here instead of being skipped.
            std::stringstream seeds(fields.at(1));
            std::string seed;
            // Reads d + 1 entries and keeps the last: for d = 3 that is the fourth, the Hard seed.
            for (int i = 0; i <= d; ++i)
                std::getline(seeds, seed, ',');
            // A negative entry means the level has no seed for this difficulty, so the search
            // moves on to the next line.
            if (std::stoi(seed) >= 0) return {fields[0], std::stoi(seed)};
        }
    }
    // The empty id tells the caller that nothing was found.
    return {"", -1};
}

TEST(ToolRate, SameFigureWithOneJobOrAllCores) {
    // Both runs fix the random seed and differ only in the number of jobs, so splitting the work
    // must not change a single character.
    const ToolRun one = Tool({"rate", "--id", "80014", "--seed", "777", "--jobs", "1", "--random-seed", "9"});
    const ToolRun all = Tool({"rate", "--id", "80014", "--seed", "777", "--random-seed", "9"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(one.out, all.out);
    const nlohmann::json rate = Json(one);
    // The expected names are in alphabetical order because nlohmann::json sorts object keys; the
    // tool itself prints percent first.
    EXPECT_EQ(std::vector<std::string>({"band", "distinct", "percent", "won"}), [&] {
        std::vector<std::string> keys;
        for (auto it = rate.begin(); it != rate.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }());
    EXPECT_EQ(rate["distinct"], 100);
    EXPECT_NE(Tool({"rate", "--id", "80014", "--seed", "777", "--random-seed", "10"}).out, one.out)
        << "another random seed plays other playouts";
}

TEST(ToolRate, DepthZeroRatesNothing) {
    const ToolRun run = Tool({"rate", "--id", "80014", "--depth", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compared as raw text, which also fixes the order of the keys and the closing line break.
    // Rating nothing is a success with an Unknown band, not an error.
    EXPECT_EQ(run.out, "{\"percent\":0,\"band\":\"Unknown\",\"distinct\":0,\"won\":0}\n");
}

TEST(ToolSeeds, CommittedHardSeedIsDealtAndRatesHard) {
    const auto [id, seed] = LevelWithSeed(3);
    ASSERT_FALSE(id.empty()) << "no shipped level has a Hard seed";
    // No seed is given, so deal has to take it from the level's own list, where LevelWithSeed
    // found it.
    const ToolRun deal = Tool({"deal", "--id", id, "--difficulty", "hard"});
    ASSERT_EQ(deal.status, 0) << deal.err;
    EXPECT_EQ(Json(deal)["Seed"], seed);
    // The search rated with depth 100 and random seed 1, the defaults.
    const ToolRun rate = Tool({"rate", "--id", id, "--difficulty", "hard"});
    ASSERT_EQ(rate.status, 0) << rate.err;
    EXPECT_EQ(Json(rate)["band"], "Hard") << id << " seed " << seed << ": " << rate.out;
}

TEST(ToolSeeds, ShardsConcatenateToTheWholeRun) {
    const ToolRun whole =
        Tool({"find-seeds", "--ids", "20001,20002,20003,20004,20005", "--count", "6", "--depth", "20"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::string joined;
    // Five ids don't divide evenly by three, so the shards differ in size. Joined in order they
    // must still match the whole run, with two jobs each.
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        const ToolRun part = Tool({"find-seeds", "--ids", "20001,20002,20003,20004,20005", "--count", "6",
                                   "--depth", "20", "--shard", shard, "--jobs", "2"});
        ASSERT_EQ(part.status, 0) << part.err;
        joined += part.out;
    }
    EXPECT_EQ(joined, whole.out);
    // The last id has to appear, so two empty or cut-off outputs can't pass as equal.
    EXPECT_NE(whole.out.find("20005|"), std::string::npos);
}

TEST(ToolSeeds, OneDifficultyReportsTheSeedOrGivesUp) {
    // The difficulty is written here with a space and in lower case, and further down as VeryHard;
    // both forms are accepted.
    const ToolRun found =
        Tool({"find-seeds", "--ids", "10001", "--difficulty", "very easy", "--depth", "10"});
    ASSERT_EQ(found.status, 0) << found.err;
    // Searching backwards from position 0 matches only at the start, so this is a prefix check;
    // the seed found follows the tabs and is left open.
    EXPECT_EQ(found.out.rfind("3x4 - 10001 (6 pairs)\t\t", 0), 0u) << found.out;
    const ToolRun none = Tool(
        {"find-seeds", "--ids", "10001", "--difficulty", "VeryHard", "--depth", "10", "--max-tries", "3"});
    ASSERT_EQ(none.status, 0) << none.err;
    // Giving up after the allowed tries is a normal result, reported in the output with status 0.
    EXPECT_EQ(none.out, "3x4 - 10001 (6 pairs)\t\tnot found in 3 tries\n");
}

TEST(ToolReview, ListsConfiguredSeedsOutsideTheirBand) {
    const auto [id, seed] = LevelWithSeed(2);
    ASSERT_FALSE(id.empty());
    const ToolRun run = Tool({"review", "--ids", id, "--difficulty", "Medium"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Review lists only seeds that miss their band, so no output means agreement.
    EXPECT_EQ(run.out, "") << "the committed Medium seed rates Medium";
    // Whether this level has a VeryHard seed, and how it rates, depends on the content, so only
    // the exit status is checked.
    const ToolRun hard = Tool({"review", "--ids", id, "--difficulty", "VeryHard", "--depth", "30"});
    ASSERT_EQ(hard.status, 0) << hard.err;
}

TEST(ToolSolve, WinningMovesClearTheBoard) {
    const ToolRun run = Tool({"solve", "--id", "80014", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = Json(run);
    EXPECT_EQ(result["result"], "winnable");
    // One move removes a pair, so clearing the board takes as many moves as it has pairs, here 72.
    EXPECT_EQ(result["moves"].size(), 72u);
    EXPECT_GT(result["nodes"].get<int64_t>(), 0);

    // The same board saved, then solved from its file.
    const ToolRun deal = Tool({"deal", "--id", "80014", "--seed", "5"});
    testing::TempDir dir;
    const std::string path = (dir.Path() / "board.json").string();
    std::ofstream(path) << deal.out;
    const ToolRun fromFile = Tool({"solve", "--board", path});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    std::optional<BoardData> board = BoardData::FromJson(deal.out);
    // Stops the test here when the board can't be read, before it is dereferenced below.
    ASSERT_TRUE(board);
    std::vector<std::array<int32_t, 2>> moves;
    const nlohmann::json solved = Json(fromFile);
    for (const auto& m : solved["moves"])
        moves.push_back({m[0].get<int32_t>(), m[1].get<int32_t>()});
    // Replays the moves on the board; an empty text means that they are valid and clear it.
    EXPECT_EQ(ExactSolver::CheckSolution(*board, moves), "");

    // Ten nodes are too few to settle this board. The answer must then be unknown, not unwinnable,
    // since the search was cut short.
    const ToolRun limited = Tool({"solve", "--id", "80014", "--seed", "5", "--node-limit", "10"});
    EXPECT_EQ(Json(limited)["result"], "unknown");
}

TEST(ToolUnsolvable, ListsDealsWithoutAFirstMove) {
    testing::TempDir dir;
    const std::string path = (dir.Path() / "levels.txt").string();
    // A generated row of two and a hand-made stack of one pair, whose only pair is stacked.
    std::ofstream(path) << "10001|-1,-1,-1,-1,-1|||0;2\n1000009|-1,-1,-1,-1,-1|1|0;1||0|0\n";
    const ToolRun run = Tool({"find-unsolvable", "--file", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // The row can be played at once, so it must not be listed.
    EXPECT_EQ(run.out.find("10001 \t"), std::string::npos);
    // The stacked pair is reported once for each of the five difficulties, on a line of its own.
    for (const char* band : {"VeryEasy", "Easy", "Medium", "Hard", "VeryHard"})
        EXPECT_NE(run.out.find(std::string(" \t ") + band + "\n"), std::string::npos) << band << run.out;
    EXPECT_EQ(run.out.rfind("1000009 \t ", 0), 0u);
    EXPECT_EQ(Tool({"find-unsolvable", "--bucket", "1"}).out, "");
}

TEST(ToolSimulatorCommands, BadInputIsOneLineAndExitTwo) {
    // Covers missing arguments, numbers out of range, unknown ids, names and files, a shard beyond
    // the shard count, and options that exclude each other, such as --id with --level or --ids
    // with --bucket.
    const std::vector<std::vector<std::string>> cases = {
        {"rate"},
        {"rate", "--id", "80014", "--level", "1|2"},
        {"rate", "--id", "12345678"},
        {"rate", "--id", "80014", "--difficulty", "normal"},
        {"rate", "--id", "80014", "--depth", "-1"},
        {"rate", "--level", "no bar"},
        {"find-seeds", "--ids", "80014", "--shard", "3/2"},
        {"find-seeds", "--ids", "80014", "--shard", "x"},
        {"find-seeds", "--ids", "99999999"},
        {"find-seeds", "--ids", "80014", "--bucket", "1"},
        {"find-seeds", "--bucket", "9999"},
        {"find-seeds", "--ids", "80014", "--difficulty", "sometimes"},
        {"find-seeds", "--ids", "80014", "--max-tries", "0"},
        {"review", "--ids", "80014"},
        {"find-unsolvable"},
        {"find-unsolvable", "--file", "/no/such/file"},
        {"find-unsolvable", "--bucket", "1", "--file", "x"},
        {"solve"},
        {"solve", "--board", "/no/such/file"},
        {"solve", "--id", "80014", "--node-limit", "0"},
        {"survey-solvable", "--ids", "80014", "--deals", "0"},
    };
    for (const auto& args : cases) {
        // The arguments are joined into one text below only to show which case failed.
        const ToolRun run = Tool(args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
        // Counting line breaks ensures that the message is exactly one finished line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    }
    testing::TempDir dir;
    const std::string path = (dir.Path() / "bad.json").string();
    // Valid JSON that isn't a board, because Tiles is a number: it must be refused like a file
    // that can't be read.
    std::ofstream(path) << "{\"Tiles\": 3}";
    EXPECT_EQ(Tool({"solve", "--board", path}).status, 2);
}

TEST(ToolSurvey, CountsTheDealsTheSolverClears) {
    const ToolRun run = Tool({"survey-solvable", "--ids", "10001,5000001", "--deals", "4", "--jobs", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<nlohmann::json> rows;
    while (std::getline(lines, line))
        rows.push_back(nlohmann::json::parse(line));
    // One row for each of the two ids, then a row of totals: 4 + 4 = 8 deals.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["id"], "10001");
    EXPECT_EQ(rows[0]["winnable"], 4) << "a generated deal without frozen tiles is always winnable";
    EXPECT_EQ(rows[2]["deals"], 8);
    // Each deal ends in exactly one of the three results, so they add up to the number of deals.
    EXPECT_EQ(
        rows[2]["winnable"].get<int>() + rows[2]["unwinnable"].get<int>() + rows[2]["unknown"].get<int>(), 8);
    // A committed seed rated in a band has a winning playout: its deal can be cleared.
    EXPECT_EQ(rows[1]["winnable"], 4);
    // Level 5000001 has committed seeds, but with --draw-seeds the output shows a seed of -1.
    const ToolRun drawn = Tool({"survey-solvable", "--ids", "5000001", "--deals", "3", "--draw-seeds"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("\"seed\":-1"), std::string::npos) << drawn.out;
}

}  // namespace
}  // namespace mahjong
