// Writing the saved form of a dealt 144-tile board: the board's own writer ("Direct")
// against the JSON library's document built and dumped ("Document"), compact (argument
// -1) and indented by two as the tool prints it (argument 2).
#include <string>

#include <benchmark/benchmark.h>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "tests/board/reference/ReferenceSavedForm.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

BoardData Dealt144() {
    DefaultRandom random(2);
    LevelData level(testlayouts::GeneratedLevelString("90001", 77, testlayouts::Pyramid144()),
                    LevelDifficulty::Easy);
    level.ParseLevelData(random);
    level.InitializeConfigs(LevelType::Generated, 0);
    BoardData board;
    board.Initialize(level, {}, random);
    return board;
}

template <typename Write>
void Writing(benchmark::State& state, Write write) {
    const BoardData board = Dealt144();
    const int indent = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = write(board, indent);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SavedFormDirect(benchmark::State& state) {
    Writing(state, [](const BoardData& board, int indent) { return board.ToJson(indent); });
}
void BM_SavedFormDocument(benchmark::State& state) {
    Writing(state, [](const BoardData& board, int indent) {
        return reference::SavedFormThroughDocument(board, indent);
    });
}

BENCHMARK(BM_SavedFormDirect)->Arg(-1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavedFormDocument)->Arg(-1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mahjong
