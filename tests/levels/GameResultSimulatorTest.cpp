/*
 * Pins down how GameResultSimulator turns random playouts of mahjong deals into win percentages,
 * difficulty bands and seed picks. The rating tests call it directly, on tiny boards whose outcome
 * is forced or on a level of the shipped catalogue. The fixture tests write a small catalogue to a
 * temporary folder, choose a level or route in the review tool or pass level ids or lines, then
 * start a run and drive it with Run, or deal by deal with Step. What a run reports arrives as
 * strings in the fixture's messages list, which tests clear before starting another run whose
 * output they check.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/GameResultSimulator.h"
#include "levels/LevelReviewTool.h"
#include "levels/ParallelRunner.h"
#include "tests/levels/LevelsTestSupport.h"
#include "tests/levels/SimulatorTestSupport.h"

namespace mahjong {
namespace {

// A bucket of small generated layouts, the second of them with seeds already picked.
constexpr const char* kLevels =
    "10001|-1,-1,-1,-1,-1|||0;2;4;6;200;202;204;206\n"
    "10002|5,6,7,8,9|||0;2;4;6\n"
    "10003|-1,-1,-1,-1,-1|||0;2;4;6;200;202;204;206|101;105\n"
    "10004|-1,-1,-1,-1,-1|||0;2;4;6;8;10";
// The level ids above, divided by 10000, give bucket 1, and its 12 by 12 grid corresponds to the
// file 12x12.txt written in SetUp. Ids, grid size and file name belong together and have to change
// together.
constexpr const char* kBuckets =
    R"([{"Id": 1, "GridSize": {"x": 12, "y": 12}, "Pairs": 4, "FrozenTiles": 0, "GameType": 0}])";

// A pair side by side: every playout clears it the same way.
BoardData OnePair() {
    // The tiles share layer 1 and sit two columns apart, so neither covers the other. With one
    // legal move there is one possible playout, which lets the tests expect exact counts.
    return HandBoard({{0, 0, 1, 'a'}, {2, 0, 1, 'a'}});
}
// A pair stacked: no playout ever moves.
BoardData Stuck() {
    // The same position on layers 1 and 2: the upper tile blocks the lower one, so the two equal
    // faces can't be matched although they form a pair.
    return HandBoard({{0, 0, 1, 'a'}, {0, 0, 2, 'a'}});
}

// Holds what a simulator needs around it. Members are destroyed in reverse order of declaration,
// so the review tool goes before the catalogue whose reader it was built from, and the folder goes
// last.
struct SimulatorFixture : ::testing::Test {
    TempDir content;
    std::unique_ptr<TestCatalogue> catalogue;
    std::unique_ptr<LevelReviewTool> review;
    // Filled by the callback that Simulator() installs. It collects across runs and across
    // simulators of one test, so a test that counts messages for a second run has to clear it
    // first.
    std::vector<std::string> messages;

    void SetUp() override {
        WriteFile(content, "levels/buckets.json", kBuckets);
        WriteFile(content, "levels/regular/12x12.txt", kLevels);
        WriteFile(content, "levels/specific.txt", "1000001|-1,-1,-1,-1,-1|1|0;1||0;2");
        // The files have to be on disk before this line, because Load reads the folder here.
        catalogue =
            std::make_unique<TestCatalogue>(LevelsContent::Load(ContentFiles(content.Path().string())));
        review = std::make_unique<LevelReviewTool>(*catalogue->reader);
    }

    // The simulator reports through a callback that captures this fixture, and it works with a
    // runner owned by the test, so it must not outlive either. The fixed 7 keeps random draws
    // repeatable between test runs. Without a builder argument, real deals are made by
    // DealLevelBoard.
    GameResultSimulator Simulator(ParallelRunner& runner, DealBuilder builder = DealLevelBoard) {
        return GameResultSimulator(*catalogue->reader, *review, std::move(builder), runner, 7,
                                   [this](const std::string& m) { messages.push_back(m); });
    }

    // The deals of the fake builders: the dealt seed is kept so the log lines can show it.
    static DealBuilder Always(BoardData (*make)()) {
        // Captures just the function pointer, by value, so the builder stays valid after Always
        // returns. The random source is ignored: the same board comes back whatever the seed.
        return [make](LevelData& level, IRandom&) {
            BoardData board = make();
            board.Id = level.Id();
            board.Seed = level.Seed;
            // Printed by the report lines as "2x1", which shows that they take the size from the
            // dealt board, not from the 12 by 12 bucket.
            board.GridSize = Float2{2.0f, 1.0f};
            return board;
        };
    }
};

// The bands are 100, 85 to 95, 50 to 70, 15 to 30 and 2 to 10, with gaps between them that belong
// to no difficulty. Each band is probed at its edges and one step outside, so 95 is Easy while 96
// is Unknown. Values outside 0 to 100 are Unknown too.
TEST(SimulatorBands, PercentsMapToTheirDifficulties) {
    const std::vector<std::pair<int32_t, LevelDifficulty>> cases = {
        {100, LevelDifficulty::VeryEasy}, {99, LevelDifficulty::Unknown}, {96, LevelDifficulty::Unknown},
        {95, LevelDifficulty::Easy},      {85, LevelDifficulty::Easy},    {84, LevelDifficulty::Unknown},
        {71, LevelDifficulty::Unknown},   {70, LevelDifficulty::Medium},  {50, LevelDifficulty::Medium},
        {49, LevelDifficulty::Unknown},   {31, LevelDifficulty::Unknown}, {30, LevelDifficulty::Hard},
        {15, LevelDifficulty::Hard},      {14, LevelDifficulty::Unknown}, {11, LevelDifficulty::Unknown},
        {10, LevelDifficulty::VeryHard},  {2, LevelDifficulty::VeryHard}, {1, LevelDifficulty::Unknown},
        {0, LevelDifficulty::Unknown},    {-1, LevelDifficulty::Unknown}, {101, LevelDifficulty::Unknown},
    };
    for (const auto& [percent, band] : cases)
        EXPECT_EQ(GameResultSimulator::GetDifficulty(percent), band) << percent;
}

// The percentage is taken over distinct playouts, not over attempts: 50 identical wins give 1 won
// of 1 distinct, so 100. With depth 0 there are no distinct playouts, and the result has to be 0
// rather than a division by zero.
TEST(SimulatorRating, IdenticalPlayoutsCountOnceAndDepthZeroRatesNothing) {
    const RandomStreams streams(3);
    const WinnableRate cleared = GameResultSimulator::GetWinnablePercent(OnePair(), 50, streams);
    EXPECT_EQ(cleared.distinct, 1);
    EXPECT_EQ(cleared.won, 1);
    EXPECT_EQ(cleared.percent, 100);
    const WinnableRate stuck = GameResultSimulator::GetWinnablePercent(Stuck(), 50, streams);
    EXPECT_EQ(stuck.distinct, 1);
    EXPECT_EQ(stuck.won, 0);
    EXPECT_EQ(stuck.percent, 0);
    const WinnableRate none = GameResultSimulator::GetWinnablePercent(OnePair(), 0, streams);
    EXPECT_EQ(none.distinct, 0);
    EXPECT_EQ(none.percent, 0);
}

// One random source serves both playouts. That is harmless here, because neither board leaves
// anything to chance.
TEST(SimulatorRating, SimulateGameResultRecordsTheMovesOfOnePlayout) {
    StreamRandom random(1);
    const BoardData cleared = GameResultSimulator::SimulateGameResult(OnePair(), false, random);
    ASSERT_EQ(cleared.Moves.size(), 1u);
    // The ids are the positions of the two tiles in the list given to HandBoard.
    EXPECT_EQ(cleared.Moves[0].IDs, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(cleared.HasAnyTileOnBoard());
    const BoardData stuck = GameResultSimulator::SimulateGameResult(Stuck(), false, random);
    ASSERT_EQ(stuck.Moves.size(), 1u);
    EXPECT_TRUE(stuck.Moves[0].IDs.empty()) << "the stuck playout ends with an empty move";
}

// Both simulators get the same seed, 11, and differ just in their runner, so a difference in the
// figures can only come from how playouts are spread over threads or gathered again.
TEST(SimulatorRating, FiguresDoNotDependOnTheNumberOfJobs) {
    std::unique_ptr<TestCatalogue> shipped = TestCatalogue::Shipped();
    LevelReviewTool review(*shipped->reader);
    ParallelRunner one(1);
    ParallelRunner four(4);
    GameResultSimulator a(*shipped->reader, review, DealLevelBoard, one, 11, [](const std::string&) {});
    GameResultSimulator b(*shipped->reader, review, DealLevelBoard, four, 11, [](const std::string&) {});
    std::optional<LevelData> level = a.SimulationLevel("80014", LevelDifficulty::Medium);
    ASSERT_TRUE(level);
    const GameResultSimulator::Deal serial = a.RateDeal(*level, 1234, 0, 60, &one);
    const GameResultSimulator::Deal parallel = b.RateDeal(*level, 1234, 0, 60, &four);
    // Comparing the JSON covers the whole board in one check, including fields added to it later.
    EXPECT_EQ(serial.board.ToJson(), parallel.board.ToJson());
    EXPECT_EQ(serial.rate.percent, parallel.rate.percent);
    EXPECT_EQ(serial.rate.distinct, parallel.rate.distinct);
    EXPECT_EQ(serial.rate.won, parallel.rate.won);
    // Guards the comparison above: if the 60 playouts were nearly all alike, equal figures would
    // prove little about the order in which jobs finish.
    EXPECT_GT(serial.rate.distinct, 50) << "a 144-tile deal gives distinct playouts";
    // Another rating of the same seed plays other playouts.
    const GameResultSimulator::Deal again = a.RateDeal(*level, 1234, 1, 60, &one);
    EXPECT_EQ(again.board.WinnableMoves, serial.board.WinnableMoves)
        << "the seed fixes the pairs and their order";
}

// A deal that fails moves on to the next seed, and its rating must then be that of the new seed.
// Playouts drawn from the requested seed could give other won and distinct figures on the same
// board, so both are compared as well. No runner is passed for these ratings.
TEST(SimulatorRating, ASeedWithoutAWinnableDealIsRatedAsTheSeedItMovesOnTo) {
    std::unique_ptr<TestCatalogue> shipped = TestCatalogue::Shipped();
    LevelReviewTool review(*shipped->reader);
    ParallelRunner runner(1);
    GameResultSimulator simulator(*shipped->reader, review, DealLevelBoard, runner, 1,
                                  [](const std::string&) {});
    std::optional<LevelData> level = simulator.SimulationLevel("80014", LevelDifficulty::Medium);
    ASSERT_TRUE(level);
    ScopedLogCapture log;
    const GameResultSimulator::Deal failing = simulator.RateDeal(*level, 15389, 0, 30, nullptr);
    const GameResultSimulator::Deal next = simulator.RateDeal(*level, 15390, 0, 30, nullptr);
    // Checks the premise first. If dealing changes and 15389 becomes winnable, the test stops here
    // and needs another failing seed.
    ASSERT_EQ(failing.board.Seed, 15390) << "seed 15389 of this layout has no winnable deal";
    EXPECT_EQ(failing.board.ToJson(), next.board.ToJson());
    EXPECT_EQ(failing.rate.won, next.rate.won);
    EXPECT_EQ(failing.rate.distinct, next.rate.distinct);
}

TEST(SimulatorSeeds, UnassignedSeedsGoToTheDifficultiesWithoutOne) {
    // None of these rates in a band; recorded in an order other than by percent.
    std::vector<SeedPercent> recorded = {{800, 80}, {450, 45}, {980, 98}, {400, 40}, {750, 75}};
    const DifficultySeeds none = {-1, -1, -1, -1, -1};
    // Sorted by percent the seeds are 400, 450, 750, 800, 980. VeryEasy takes the last, Easy the
    // second to last, Medium the middle, Hard the second and VeryHard the first.
    EXPECT_EQ(GameResultSimulator::AssignRemainingSeeds(none, recorded),
              (DifficultySeeds{980, 800, 750, 450, 400}));
    EXPECT_EQ(recorded.front(), (SeedPercent{400, 40})) << "ordered by percent";

    // Two seeds A (lower) and B: the list is not shortened as difficulties take from it.
    std::vector<SeedPercent> two = {{2, 60}, {1, 40}};
    // Sorted, the list is 1, 2. Last is 2, second to last 1, middle (index 2 / 2 = 1) 2, second 2
    // and first 1, so seeds repeat when there are fewer than five.
    EXPECT_EQ(GameResultSimulator::AssignRemainingSeeds(none, two), (DifficultySeeds{2, 1, 2, 2, 1}));

    // Seeds found in their band stay; only the others are filled, from the rest.
    std::vector<SeedPercent> some = {{10, 100}, {20, 40}, {30, 45}, {40, 60}};
    // Seeds 10 and 40 are in use, which leaves 20 and 30 in percent order. Easy takes the second
    // to last, 20, Hard the second, 30, and VeryHard the first, 20.
    EXPECT_EQ(GameResultSimulator::AssignRemainingSeeds({10, -1, 40, -1, -1}, some),
              (DifficultySeeds{10, 20, 40, 30, 20}));

    std::vector<SeedPercent> empty;
    EXPECT_EQ(GameResultSimulator::AssignRemainingSeeds(none, empty), none);
    // Each number is followed by a comma, the last one too. The message tests below depend on that
    // form.
    EXPECT_EQ(GameResultSimulator::SeedsField({1, -1, 3, -1, 5}), "1,-1,3,-1,5,");
}

TEST_F(SimulatorFixture, SearchWhereEverySeedScoresZeroNotesFiveUnsetSeeds) {
    ParallelRunner runner(2);
    GameResultSimulator simulator = Simulator(runner, Always(Stuck));
    // The start call takes no level id: the run works on the level the review tool has loaded, so
    // loading comes first.
    ASSERT_TRUE(review->LoadLevel("10001"));
    auto run =
        simulator.StartPrintSimulateActiveGameResults(20, -1, 10, true, false, LevelDifficulty::Unknown);
    GameResultSimulator::Run(*run);
    ASSERT_EQ(messages.size(), 1u);
    // Deals that score zero aren't recorded, so the heading has no lines under it and the five
    // seeds stay -1.
    EXPECT_EQ(messages[0], "10001|-1,-1,-1,-1,-1,\nSeeds:\n");
    // Progress counts rated deals, including those that were not recorded.
    EXPECT_EQ(simulator.Progress, 20);
}

TEST_F(SimulatorFixture, SearchNotesTheSeedsFieldAndEveryRecordedSeed) {
    ParallelRunner runner(3);
    GameResultSimulator simulator = Simulator(runner, Always(OnePair));
    ASSERT_TRUE(review->LoadLevel("10001"));
    auto run =
        simulator.StartPrintSimulateActiveGameResults(4, -1, 10, true, false, LevelDifficulty::Unknown);
    GameResultSimulator::Run(*run);
    ASSERT_EQ(messages.size(), 1u);
    // Every deal rates 100: the first seed is VeryEasy's, the rest are shared out.
    const std::string& m = messages[0];
    ASSERT_EQ(m.rfind("10001|", 0), 0u) << m;
    // Skips the six characters of "10001|" and ends before the first line break, leaving the five
    // seeds.
    const std::string field = m.substr(6, m.find('\n') - 6);
    std::vector<int32_t> seeds;
    // Relies on the comma after the last seed: it puts the position exactly at the end of the
    // field, which ends the loop.
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t comma = field.find(',', at);
        seeds.push_back(std::stoi(field.substr(at, comma - at)));
        at = comma + 1;
    }
    ASSERT_EQ(seeds.size(), 5u) << m;
    // The heading with its two line breaks is 8 characters long.
    const std::string list = m.substr(m.find("\nSeeds:\n") + 8);
    std::vector<int32_t> listed;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\n', at);
        const std::string line = list.substr(at, end - at);
        ASSERT_EQ(line.substr(line.size() - 8), " \t(100%)") << line;
        // Drops the line's leading character; stoi then stops at the first character that isn't a
        // digit, ahead of the percentage.
        listed.push_back(std::stoi(line.substr(1)));
        at = end + 1;
    }
    ASSERT_EQ(listed.size(), 4u) << "four distinct seeds drawn: " << m;
    // Unassigned after VeryEasy: listed[1..3]; Easy the second to last, Medium the middle,
    // Hard the second, VeryHard the first.
    EXPECT_EQ(seeds, (std::vector<int32_t>{listed[0], listed[2], listed[2], listed[2], listed[1]}));
}

// In report mode the run lists deals whose rate misses the wanted band. Both deals use the given
// seed 42 and rate 100, which is outside Hard but inside VeryEasy.
TEST_F(SimulatorFixture, ReportListsTheDealsOutsideTheBand) {
    ParallelRunner runner(1);
    GameResultSimulator simulator = Simulator(runner, Always(OnePair));
    ASSERT_TRUE(review->LoadLevel("10001"));
    GameResultSimulator::Run(
        *simulator.StartPrintSimulateActiveGameResults(2, 42, 5, false, false, LevelDifficulty::Hard));
    ASSERT_EQ(messages.size(), 1u);
    // Both deals share one message. The level heading comes once, and the second line starts with
    // the tabs in its place.
    EXPECT_EQ(messages[0], "2x1 - 10001 (1 pairs)\t\t42\t\t100%\n\t\t42\t\t100%\n");
    messages.clear();
    GameResultSimulator::Run(
        *simulator.StartPrintSimulateActiveGameResults(2, 42, 5, false, false, LevelDifficulty::VeryEasy));
    EXPECT_TRUE(messages.empty()) << "deals in the band are not listed";
}

TEST_F(SimulatorFixture, SearchChainSkipsSeededLevelsAndEndsWithTheCatalogue) {
    ParallelRunner runner(2);
    GameResultSimulator simulator = Simulator(runner, Always(OnePair));
    ASSERT_TRUE(review->LoadLevel("10001"));
    GameResultSimulator::Run(
        *simulator.StartPrintSimulateActiveGameResults(1, -1, 3, true, true, LevelDifficulty::Unknown));
    // After the last bucket come the hand-made levels, then the first bucket again.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].rfind("10001|", 0), 0u);
    // Level 10002 has seeds for its five difficulties, so the search has nothing to find. It still
    // sends a message, and the chain goes on.
    EXPECT_EQ(messages[1], "Skip Level 10002");
    EXPECT_EQ(messages[2].rfind("10003|", 0), 0u);
    EXPECT_EQ(messages[3].rfind("10004|", 0), 0u);
    EXPECT_EQ(messages[4].rfind("1000001|", 0), 0u);
}

TEST_F(SimulatorFixture, ReportChainUsesEachLevelsOwnSeed) {
    ParallelRunner runner(1);
    GameResultSimulator simulator = Simulator(runner, Always(OnePair));
    // The route replaces the catalogue's order: it starts at 10002 and ends after 10001, with no
    // call to LoadLevel.
    review->SetRoute({"10002", "10001"});
    GameResultSimulator::Run(
        *simulator.StartPrintSimulateActiveGameResults(1, 8, 3, false, true, LevelDifficulty::Hard));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "2x1 - 10002 (1 pairs)\t\t8\t\t100%\n") << "the Hard seed of 10002";
    // Level 10001 has no Hard seed, so one is drawn; the test checks the text up to it and leaves
    // the number open.
    EXPECT_EQ(messages[1].rfind("2x1 - 10001 (1 pairs)\t\t", 0), 0u);
}

TEST_F(SimulatorFixture, SeedSearchFindsTheBandOrGivesUpAfterTheTryLimit) {
    ParallelRunner runner(4);
    GameResultSimulator simulator = Simulator(runner);
    // The id list allows a space after the comma, and each id yields one message.
    GameResultSimulator::Run(
        *simulator.StartFindGameSeedForDifficulty("10004, 10001", 20, LevelDifficulty::VeryEasy));
    ASSERT_EQ(messages.size(), 2u);
    // A single row of six tiles: every playout clears it.
    EXPECT_EQ(messages[0].rfind("6x1 - 10004 (3 pairs)\t\t", 0), 0u) << messages[0];
    EXPECT_EQ(messages[0].substr(messages[0].size() - 7), "\t\t100%\n");
    messages.clear();
    // The level rates 100 on each deal, so Hard can't be reached and the search ends at the limit
    // of 7 tries.
    GameResultSimulator::Run(
        *simulator.StartFindGameSeedForDifficulty("10004", 20, LevelDifficulty::Hard, 7));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "6x1 - 10004 (3 pairs)\t\tnot found in 7 tries\n");
    EXPECT_EQ(simulator.Progress, 7);
}

// Several jobs may finish their tries in any order, yet the seed reported has to be the one a
// single job would report. Each round builds a new simulator, so both start from the same random
// state.
TEST_F(SimulatorFixture, SeedSearchGivesTheSameLinesWithOneJobOrMany) {
    std::vector<std::string> lines[2];
    for (int jobs : {1, 5}) {
        ParallelRunner runner(jobs);
        GameResultSimulator simulator = Simulator(runner);
        messages.clear();
        GameResultSimulator::Run(
            *simulator.StartFindGameSeedForDifficulty("10003,10001", 30, LevelDifficulty::Easy, 40));
        lines[jobs == 1 ? 0 : 1] = messages;
    }
    EXPECT_EQ(lines[0], lines[1]);
    // Makes sure that the equality above didn't compare two empty lists.
    EXPECT_EQ(lines[0].size(), 2u);
}

TEST_F(SimulatorFixture, StopEndsTheRunBetweenDealsAndKeepsWhatWasFound) {
    ParallelRunner runner(1);
    GameResultSimulator simulator = Simulator(runner, Always(OnePair));
    ASSERT_TRUE(review->LoadLevel("10001"));
    auto run =
        simulator.StartPrintSimulateActiveGameResults(1000, -1, 3, true, true, LevelDifficulty::Unknown);
    // Each step that returns true has rated one deal, hence the Progress of 2 below.
    ASSERT_TRUE(run->Step());
    ASSERT_TRUE(run->Step());
    simulator.StopPrintSimulateActiveGameResults();
    EXPECT_FALSE(run->Step());
    // A finished run can be stepped again: it keeps returning false and sends its message no
    // second time.
    EXPECT_FALSE(run->Step());
    EXPECT_EQ(simulator.Progress, 2);
    ASSERT_EQ(messages.size(), 1u) << "no chaining after a stop";
    EXPECT_EQ(messages[0].rfind("10001|", 0), 0u);
}

TEST_F(SimulatorFixture, UnsolvableDealsAreListedPerDifficulty) {
    ParallelRunner runner(1);
    GameResultSimulator stuck = Simulator(runner, Always(Stuck));
    // The trailing empty line must not produce messages of its own: one level times five
    // difficulties gives exactly 5, from VeryEasy to VeryHard.
    GameResultSimulator::Run(*stuck.FindUnsolvableLevels("10004|-1,-1,-1,-1,-1|||0;2;4;6;8;10\n\n"));
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].rfind("10004 \t ", 0), 0u);
    EXPECT_EQ(messages[0].substr(messages[0].size() - 11), " \t VeryEasy");
    EXPECT_EQ(messages[4].substr(messages[4].size() - 11), " \t VeryHard");
    messages.clear();
    GameResultSimulator real = Simulator(runner);
    GameResultSimulator::Run(*real.FindUnsolvableLevels(1));
    EXPECT_TRUE(messages.empty()) << "generated deals always have a first move";
}

}  // namespace
}  // namespace mahjong
