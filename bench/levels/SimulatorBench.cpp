// The difficulty simulator and the exact solver on the shipped 144-tile layouts.
//   Playouts          random playouts of one deal on one core (items = playouts)
//   PlayoutsJobs/J    the playouts of one deal spread over J threads (0 = every core)
//   SearchDealsJobs/J deals rated by a search of all difficulties, J threads (items = deals)
//   Solve             the solver on shipped 144-tile deals; counters give the median and
//                     the slowest solve over the set
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/tool/ToolCatalogue.h"
#include "base/Log.h"
#include "base/Random.h"
#include "levels/ExactSolver.h"
#include "levels/GameResultSimulator.h"
#include "levels/LevelReviewTool.h"
#include "levels/ParallelRunner.h"

namespace mahjong {
namespace {

constexpr int32_t kDepth = 100;

struct Shipped {
    DefaultRandom random{1};
    ToolCatalogue catalogue{MAHJONG_CONTENT_DIR, random};
    LevelReviewTool review{catalogue.Reader()};

    static Shipped& Get() {
        // A seed without a winnable deal is noted at info level; not part of the figures.
        Log::SetMinLevel(LogLevel::Warning);
        static Shipped shipped;
        return shipped;
    }

    BoardData Deal(const char* id, int32_t seed, uint64_t draws) {
        std::optional<LevelData> level = catalogue.Reader().GetLevelData(id, -1, LevelDifficulty::Medium);
        level->Seed = seed;
        StreamRandom r(draws);
        return DealLevelBoard(*level, r);
    }
};

void Playouts(benchmark::State& state) {
    const BoardData board = Shipped::Get().Deal("80014", 1234, 1);
    int64_t round = 0;
    for (auto _ : state) {
        const WinnableRate rate =
            GameResultSimulator::GetWinnablePercent(board, kDepth, RandomStreams(++round));
        benchmark::DoNotOptimize(rate.won);
    }
    state.SetItemsProcessed(state.iterations() * kDepth);
}

void PlayoutsJobs(benchmark::State& state) {
    const BoardData board = Shipped::Get().Deal("80014", 1234, 1);
    ParallelRunner runner(static_cast<int>(state.range(0)));
    constexpr int32_t depth = 2000;
    int64_t round = 0;
    for (auto _ : state) {
        const WinnableRate rate =
            GameResultSimulator::GetWinnablePercent(board, depth, RandomStreams(++round), &runner);
        benchmark::DoNotOptimize(rate.won);
    }
    state.SetItemsProcessed(state.iterations() * depth);
    state.counters["jobs"] = runner.Jobs();
}

void SearchDealsJobs(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    ParallelRunner runner(static_cast<int>(state.range(0)));
    GameResultSimulator simulator(shipped.catalogue.Reader(), shipped.review, DealLevelBoard, runner, 1,
                                  [](const std::string&) {});
    constexpr int32_t count = 240;
    for (auto _ : state) {
        shipped.review.LoadLevel("80014");
        auto run = simulator.StartPrintSimulateActiveGameResults(count, -1, kDepth, true, false,
                                                                 LevelDifficulty::Unknown);
        GameResultSimulator::Run(*run);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["jobs"] = runner.Jobs();
}

void Solve(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    std::vector<BoardData> boards;
    for (const char* id : {"80014", "2040011", "6020013", "7020013"}) {
        for (int32_t seed : {11, 222, 3333, 44444})
            boards.push_back(shipped.Deal(id, seed, static_cast<uint64_t>(seed)));
    }
    std::vector<double> seconds;
    int64_t nodes = 0;
    for (auto _ : state) {
        for (const BoardData& board : boards) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = ExactSolver::Solve(board);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            nodes += result.nodes;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["max_ms"] = seconds.back() * 1e3;
    state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(seconds.size());
    state.SetItemsProcessed(static_cast<int64_t>(seconds.size()));
}

BENCHMARK(Playouts)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayoutsJobs)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SearchDealsJobs)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Solve)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace mahjong
