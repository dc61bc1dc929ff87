/*
 * Holds the exact solver to the answers of a brute-force search that plays by BoardData's own
 * rules. Hand-made positions and seeded random boards go through both, and the solver's moves for
 * a winnable board are replayed by CheckSolution, so a right verdict with wrong moves still fails.
 * Shipped deals are not compared with the brute force; they test the move list and the node limit.
 * The stepped solve must reproduce the whole solve exactly, and CheckSolution, on which the other
 * tests rely, has its messages tested last.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/ExactSolver.h"
#include "levels/GameResultSimulator.h"
#include "levels/RandomStreams.h"
#include "tests/levels/LevelsTestSupport.h"
#include "tests/levels/SimulatorTestSupport.h"

namespace mahjong {
namespace {

// Every order of every free pair, played through the board's own rules, with free
// floating items collected after each pair as the board controller collects them.
bool ClearableByExhaustiveSearch(const BoardData& board) {
    BoardData copy(board);
    copy.CheckInteractableTiles();
    // Taking floating items can free others under or beside them, so this repeats until a round
    // finds none. Each round gathers its items first, so the board does not change while it is
    // walked.
    for (;;) {
        std::vector<TileData*> free;
        for (TileData* t : copy.BoardTiles()) {
            if (t->IsFloatingItem() && t->TopFree() && t->SideFree()) free.push_back(t);
        }
        if (free.empty()) break;
        copy.MoveTilesToStock(free);
    }
    if (!copy.HasAnyTileOnBoard()) return true;
    // Each branch takes two tiles, so the recursion ends, but a position reached in different
    // orders is searched again each time: only small boards are affordable.
    for (const TilePair& pair : copy.AllCombinations()) {
        BoardData next(copy);
        next.CheckInteractableTiles();
        // The pair points into copy, so its tiles are looked up by id in next; taking them from
        // copy would spoil the later branches.
        next.MoveTilesToStock({next.GetTile(pair[0]->ID()), next.GetTile(pair[1]->ID())});
        if (ClearableByExhaustiveSearch(next)) return true;
    }
    return false;
}

struct Position {
    const char* name;
    std::vector<HandTile> tiles;
    bool winnable;
};

TEST(ExactSolver, AgreesWithExhaustiveSearchOnHandMadePositions) {
    // A tile is x, y, layer, face and, if frozen, its freeze points. Tiles 2 apart in x touch and
    // block each other on one side, a step of 4 leaves a gap, and the same x and y on a higher
    // layer covers the tile below.
    const std::vector<Position> positions = {
        {"a pair side by side", {{0, 0, 1, 'a'}, {2, 0, 1, 'a'}}, true},
        {"a pair stacked", {{0, 0, 1, 'a'}, {0, 0, 2, 'a'}}, false},
        {"empty board", {}, true},
        {"a lone tile", {{0, 0, 1, 'a'}}, false},
        {"any two flowers match", {{0, 0, 1, 'f'}, {4, 0, 1, 'f'}, {8, 0, 1, 's'}, {12, 0, 1, 's'}}, true},
        {"a flower does not match a season", {{0, 0, 1, 'f'}, {4, 0, 1, 's'}}, false},
        // a b a b in a row: only the ends are free and they never match.
        {"crossed row", {{0, 0, 1, 'a'}, {2, 0, 1, 'b'}, {4, 0, 1, 'a'}, {6, 0, 1, 'b'}}, false},
        // a b b a: the ends go first, then the middle.
        {"nested row", {{0, 0, 1, 'a'}, {2, 0, 1, 'b'}, {4, 0, 1, 'b'}, {6, 0, 1, 'a'}}, true},
        // Four of a face: the wrong first pair buries the last two under each other.
        {"four of a face, one choice loses",
         {{0, 0, 1, 'a'}, {0, 0, 2, 'a'}, {4, 0, 1, 'a'}, {8, 0, 1, 'a'}, {4, 0, 2, 'b'}, {8, 0, 2, 'b'}},
         true},
        // A frozen tile with two points thaws after two pairs are taken while it is uncovered.
        {"frozen tile thaws in time",
         {{0, 0, 1, 'a', 2},
          {4, 0, 1, 'a'},
          {8, 0, 1, 'b'},
          {12, 0, 1, 'b'},
          {16, 0, 1, 'c'},
          {20, 0, 1, 'c'}},
         true},
        {"frozen tile never thaws",
         {{0, 0, 1, 'a', 3}, {4, 0, 1, 'a'}, {8, 0, 1, 'b'}, {12, 0, 1, 'b'}},
         false},
        // Covered, it does not thaw: the pair on it must go first, then one more pair thaws it.
        {"covered frozen tile",
         {{0, 0, 1, 'a', 2},
          {0, 0, 2, 'b'},
          {4, 0, 1, 'b'},
          {8, 0, 1, 'c'},
          {12, 0, 1, 'c'},
          {16, 0, 1, 'a'}},
         false},
        {"floating item collected when free", {{0, 0, 1, '*'}, {0, 0, 2, 'a'}, {4, 0, 1, 'a'}}, true},
        {"floating item freed by the pair beside it", {{0, 0, 1, 'a'}, {2, 0, 1, '*'}, {4, 0, 1, 'a'}}, true},
        {"floating item under a pair that cannot go",
         {{0, 0, 1, '*'}, {0, 0, 2, 'a'}, {0, 0, 3, 'a'}},
         false},
    };
    for (const Position& p : positions) {
        const BoardData board = HandBoard(p.tiles);
        // Tests the expected value first, so that a mistake in a row is not blamed on the solver.
        ASSERT_EQ(ClearableByExhaustiveSearch(board), p.winnable) << "the table is wrong: " << p.name;
        const SolveResult result = ExactSolver::Solve(board);
        EXPECT_EQ(result.result, p.winnable ? SolveOutcome::Winnable : SolveOutcome::Unwinnable) << p.name;
        if (p.winnable) {
            EXPECT_EQ(ExactSolver::CheckSolution(board, result.moves), "") << p.name;
        }
    }
}

// Small random stacks: two rows with a layer of bridging tiles and a frozen tile now and
// then, faces drawn from a few kinds so that faces come in twos and fours.
BoardData RandomBoard(StreamRandom& random) {
    // There are 15 spots: ten on layer 1, four on layer 2 shifted by one in x and y so that each
    // lies across four spots below, and one on layer 3.
    std::vector<GridPos> spots;
    for (int32_t x = 0; x <= 8; x += 2) {
        spots.push_back({x, 0, 1});
        spots.push_back({x, 2, 1});
    }
    for (int32_t x = 1; x <= 7; x += 2)
        spots.push_back({x, 1, 2});
    spots.push_back({4, 1, 3});
    std::vector<GridPos> chosen;
    for (const GridPos& p : spots) {
        if (random.Range(0, 3) > 0) chosen.push_back(p);
    }
    // An odd choice loses its last spot, one on the highest layer chosen. The even count also lets
    // the loop below, which adds faces in twos, end with exactly one face per spot.
    if (chosen.size() % 2) chosen.pop_back();
    std::vector<char> faces;
    const char kinds[] = {'a', 'b', 'c', 'f'};
    while (faces.size() < chosen.size()) {
        const char k = kinds[random.Range(0, 4)];
        faces.push_back(k);
        faces.push_back(k);
    }
    std::vector<HandTile> tiles;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // One step of a Fisher-Yates shuffle: the upper bound of Range is exclusive, so j runs
        // from i to the last face and faces already dealt stay put.
        const std::size_t j =
            i + static_cast<std::size_t>(random.Range(0, static_cast<int>(faces.size() - i)));
        std::swap(faces[i], faces[j]);
        // About one tile in six is frozen, with 1 or 2 points. The second draw is made only for
        // those; adding or reordering draws changes the later boards of a seed.
        const int32_t freeze = random.Range(0, 6) == 0 ? random.Range(1, 3) : 0;
        tiles.push_back({chosen[i].X, chosen[i].Y, chosen[i].Layer, faces[i], freeze});
    }
    return HandBoard(tiles);
}

TEST(ExactSolver, AgreesWithExhaustiveSearchOnRandomSmallBoards) {
    StreamRandom random(2024);
    int winnable = 0;
    for (int n = 0; n < 300; ++n) {
        const BoardData board = RandomBoard(random);
        const bool expected = ClearableByExhaustiveSearch(board);
        const SolveResult result = ExactSolver::Solve(board);
        ASSERT_EQ(result.result, expected ? SolveOutcome::Winnable : SolveOutcome::Unwinnable)
            << "board " << n << ": " << board.ToJson();
        if (expected) {
            ++winnable;
            ASSERT_EQ(ExactSolver::CheckSolution(board, result.moves), "") << "board " << n;
        }
    }
    // Of the 300 boards, 31 to 269 must be winnable, or one of the two answers would hardly be
    // tested.
    EXPECT_GT(winnable, 30);
    EXPECT_LT(winnable, 270) << "both answers are exercised";
}

TEST(ExactSolver, ClearsShippedDealsAndAnswersUnknownPastTheNodeLimit) {
    std::unique_ptr<TestCatalogue> shipped = TestCatalogue::Shipped();
    for (const char* id : {"80014", "5030001"}) {
        std::optional<LevelData> level = shipped->reader->GetLevelData(id, 0, LevelDifficulty::Medium);
        ASSERT_TRUE(level) << id;
        level->Seed = 321;
        StreamRandom random(5);
        const BoardData board = DealLevelBoard(*level, random);
        const SolveResult result = ExactSolver::Solve(board);
        ASSERT_NE(result.result, SolveOutcome::Unknown) << id;
        if (result.result == SolveOutcome::Winnable) {
            EXPECT_EQ(result.moves.size(), board.Tiles.size() / 2) << id;
            EXPECT_EQ(ExactSolver::CheckSolution(board, result.moves), "") << id;
        }
        // A search that needs no more than 3 nodes could finish within the limit, so only longer
        // ones must answer Unknown.
        if (result.nodes > 3) {
            EXPECT_EQ(ExactSolver::Solve(board, 3).result, SolveOutcome::Unknown) << id;
        }
    }
}

TEST(ExactSolver, SteppedSolveGivesSolvesAnswerSliceBySliceAndStopsAsUnknown) {
    StreamRandom random(77);
    for (int n = 0; n < 60; ++n) {
        const BoardData board = RandomBoard(random);
        const SolveResult whole = ExactSolver::Solve(board);
        for (int64_t slice : {int64_t{1}, int64_t{7}}) {
            SteppedSolve stepped(board);
            int steps = 0;
            while (!stepped.Step(slice)) {
                ++steps;
                // An unfinished slice uses its full allowance: after three slices of 7 the count
                // is 21. The last slice may end early and is not checked here.
                ASSERT_EQ(stepped.Nodes(), steps * slice) << "board " << n << ": a slice is its size";
            }
            EXPECT_EQ(stepped.Result().result, whole.result) << "board " << n;
            // Equal moves and node counts, not just an equal verdict, show that slicing leaves the
            // course of the search alone.
            EXPECT_EQ(stepped.Result().moves, whole.moves) << "board " << n;
            EXPECT_EQ(stepped.Result().nodes, whole.nodes) << "board " << n;
        }
    }
    std::unique_ptr<TestCatalogue> shipped = TestCatalogue::Shipped();
    std::optional<LevelData> level = shipped->reader->GetLevelData("80014", 0, LevelDifficulty::Medium);
    ASSERT_TRUE(level);
    StreamRandom dealRandom(5);
    BoardData board = DealLevelBoard(*level, dealRandom);
    SteppedSolve stopped(board);
    EXPECT_FALSE(stopped.Step(2));
    board.Tiles.clear();  // the search keeps a copy of its own
    stopped.Stop();
    EXPECT_TRUE(stopped.Done());
    // A stopped solve reports that it is done and takes no more work: the count stays at the 2
    // nodes of the first step.
    EXPECT_TRUE(stopped.Step(100));
    EXPECT_EQ(stopped.Result().result, SolveOutcome::Unknown);
    EXPECT_EQ(stopped.Result().nodes, 2);
}

TEST(ExactSolver, CheckSolutionNamesTheFaultyMove) {
    // Tile 1 lies on tile 0.
    const BoardData board = HandBoard({{0, 0, 1, 'a'}, {0, 0, 2, 'b'}, {4, 0, 1, 'b'}, {8, 0, 1, 'a'}});
    // Ids follow the order of the list. Tiles 0 and 3 match, but 1 covers 0; 1 and 3 are free but
    // differ; 1 and 2 are a legal pair that leaves 0 and 3 behind.
    EXPECT_EQ(ExactSolver::CheckSolution(board, {{{0, 3}}}), "move 1: a tile is not free");
    EXPECT_EQ(ExactSolver::CheckSolution(board, {{{1, 3}}}), "move 1: the tiles do not match");
    EXPECT_EQ(ExactSolver::CheckSolution(board, {{{0, 0}}}), "move 1: no such pair of tiles");
    EXPECT_EQ(ExactSolver::CheckSolution(board, {{{1, 2}}}), "2 tiles are left on the board");
    EXPECT_EQ(ExactSolver::CheckSolution(board, {{{1, 2}}, {{0, 3}}}), "");
}

}  // namespace
}  // namespace mahjong
