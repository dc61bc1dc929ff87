// Deal generation, random playouts and the freedom rule: the board's own operations
// ("Fast") against the literal rules ("Literal"), on the 144-tile five-layer pyramid
// (argument 144) and the 36-tile one (argument 36). FreedomFast checks a board that did
// not change since the last check; FreedomFastAfterChange one where a tile has moved.
// PlayoutCompact is the simulator's playout of the same moves without a board copy.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "board/RandomPlayouts.h"
#include "tests/board/reference/ReferenceRules.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

std::vector<GridPos> Layout(int64_t tiles) {
    return tiles == 144 ? testlayouts::Pyramid144() : testlayouts::Pyramid36();
}

LevelData GeneratedLevel(int64_t tiles, int32_t seed, IRandom& random) {
    LevelData level(testlayouts::GeneratedLevelString("90001", seed, Layout(tiles)), LevelDifficulty::Easy);
    level.ParseLevelData(random);
    level.InitializeConfigs(LevelType::Generated, 0);
    return level;
}

// The board of a generated level before its deal is solved: placeholder pairs, tile i on
// position i.
BoardData Unsolved(int64_t tiles) {
    DefaultRandom random(1);
    LevelData level = GeneratedLevel(tiles, 1, random);
    BoardData board;
    board.Reset();
    board.Seed = level.Seed;
    board.InitializeDynamicData(level, random);
    for (std::size_t i = 0; i < board.Tiles.size(); ++i)
        board.Tiles[i].SetPositionOnLayer(level.TilePositions[i]);
    board.WinnableMoves.clear();
    return board;
}

// A dealt generated level with its faces, as a game starts it.
BoardData Dealt(int64_t tiles) {
    DefaultRandom random(2);
    LevelData level = GeneratedLevel(tiles, 77, random);
    BoardData board;
    board.Initialize(level, {}, random);
    return board;
}

constexpr int32_t kSeeds = 16;

template <typename Generate>
void Generation(benchmark::State& state, Generate generate) {
    BoardData board = Unsolved(state.range(0));
    DefaultRandom random(3);
    int32_t i = 0;
    for (auto _ : state) {
        board.Seed = i++ % kSeeds;
        benchmark::DoNotOptimize(generate(board, random));
    }
}

void GenerateFast(benchmark::State& state) {
    Generation(state, [](const BoardData& b, IRandom& random) {
        return b.GenerateWinnableBoard(true, false, random);
    });
}

void GenerateLiteral(benchmark::State& state) {
    Generation(state, [](const BoardData& b, IRandom& random) {
        return reference::GenerateWinnableBoard(b, true, false, random);
    });
}

// The simulator's loop on a fresh copy per iteration; only the playout is timed.
template <typename Step>
void Playout(benchmark::State& state, Step step) {
    const BoardData board = Dealt(state.range(0));
    DefaultRandom random(4);
    int64_t moves = 0;
    for (auto _ : state) {
        BoardData copy(board);
        const auto start = std::chrono::steady_clock::now();
        bool more = true;
        while (more) {
            more = step(copy, random);
            ++moves;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        benchmark::DoNotOptimize(copy.Moves.data());
    }
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

void PlayoutFast(benchmark::State& state) {
    Playout(state, [](BoardData& b, IRandom& random) {
        std::vector<TileData*> pair = b.HintMove(false, -1, false, random);
        b.MoveTilesToStock(pair);
        b.AddMove(pair, true, false);
        return !pair.empty() && b.HasAnyTileOnBoard();
    });
}

void PlayoutLiteral(benchmark::State& state) {
    Playout(state, [](BoardData& b, IRandom& random) {
        std::vector<TileData*> pair = reference::HintMove(b, false, -1, false, random);
        reference::MoveTilesToStock(b, pair);
        reference::AddMove(b, pair, true, false);
        return !pair.empty() && b.HasAnyTileOnBoard();
    });
}

// The simulator's playout: the same moves as PlayoutFast, on compact records of the board
// instead of a copy. PlayoutCompact plays from records read once, as the simulator does for
// the playouts of one deal; PlayoutCompactOnce reads the board for every playout.
void CompactPlayouts(benchmark::State& state, bool readOnce) {
    const BoardData board = Dealt(state.range(0));
    const RandomPlayouts playouts(board);
    DefaultRandom random(4);
    std::vector<int32_t> moves;
    moves.reserve(board.Tiles.size() * 3 / 2 + 2);
    for (auto _ : state) {
        moves.clear();
        benchmark::DoNotOptimize(readOnce ? playouts.PlayOut(random, moves)
                                          : RandomPlayouts(board).PlayOut(random, moves));
    }
}

void PlayoutCompact(benchmark::State& state) {
    CompactPlayouts(state, true);
}

void PlayoutCompactOnce(benchmark::State& state) {
    CompactPlayouts(state, false);
}

template <typename Check>
void Freedom(benchmark::State& state, Check check) {
    BoardData board = Dealt(state.range(0));
    for (auto _ : state) {
        check(board);
        benchmark::ClobberMemory();
    }
}

void FreedomFast(benchmark::State& state) {
    Freedom(state, [](BoardData& b) { b.CheckInteractableTiles(); });
}

void FreedomLiteral(benchmark::State& state) {
    Freedom(state, [](BoardData& b) { reference::CheckInteractableTiles(b); });
}

// Freedom after a change from outside the rules: one tile of the top layer leaves the
// board or comes back before every check.
void FreedomFastAfterChange(benchmark::State& state) {
    BoardData board = Dealt(state.range(0));
    board.CheckInteractableTiles();
    TileData* top = &board.Tiles.front();
    for (TileData& t : board.Tiles) {
        if (t.Layer() > top->Layer()) top = &t;
    }
    for (auto _ : state) {
        top->SetLocation(top->IsOnBoard() ? TileLocation::Stock : TileLocation::Board);
        board.CheckInteractableTiles();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(GenerateFast)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerateLiteral)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayoutFast)->Arg(144)->Arg(36)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayoutCompact)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayoutCompactOnce)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayoutLiteral)->Arg(144)->Arg(36)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FreedomFast)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(FreedomLiteral)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(FreedomFastAfterChange)->Arg(144)->Arg(36)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mahjong
