// A generated level whose layout can never be cleared: 144 positions in one column, each
// tile on the one below, so at most one tile is ever free. Every seed the deal tries gets
// stuck at once; the figure is what a level build pays before it gives up.
#include <vector>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

std::vector<GridPos> Column(int32_t tiles) {
    std::vector<GridPos> column;
    for (int32_t layer = 1; layer <= tiles; ++layer)
        column.push_back({4, 4, layer});
    return column;
}

void BM_DealHopelessColumn(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    const auto tiles = static_cast<int32_t>(state.range(0));
    const std::string text = testlayouts::GeneratedLevelString("90001", 5, Column(tiles));
    for (auto _ : state) {
        DefaultRandom random(1);
        LevelData level(text, LevelDifficulty::Easy);
        level.ParseLevelData(random);
        level.InitializeConfigs(LevelType::Generated, 0);
        BoardData board;
        board.Reset();
        board.Seed = level.Seed;
        board.InitializeDynamicData(level, random);
        benchmark::DoNotOptimize(board.WinnableMoves.size());
    }
}
BENCHMARK(BM_DealHopelessColumn)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mahjong
