#pragma once
// What the simulator's sub-commands share: the catalogue with a generator seeded from
// --random-seed, the review tool, the worker threads and the simulator, plus the options
// they have in common, the choice of levels (--ids, --bucket, --catalogue, --shard) and
// running an operation with a progress bar and Ctrl-C.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/tool/ToolCatalogue.h"
#include "apps/tool/ToolCommand.h"
#include "base/Random.h"
#include "board/BoardEnums.h"
#include "levels/GameResultSimulator.h"
#include "levels/LevelReviewTool.h"
#include "levels/ParallelRunner.h"

namespace CLI {
class App;
}

namespace mahjong {

struct SimulatorOptions {
    std::string contentDir;
    int32_t depth = 100;
    int jobs = 0;  // 0 = every core
    uint64_t randomSeed = 1;
};

// Adds --depth, --jobs, --random-seed and --content.
void AddSimulatorOptions(CLI::App& command, SimulatorOptions& options);

// Which levels a catalogue command works on.
struct LevelChoice {
    std::optional<std::string> ids;  // comma-separated
    std::optional<int32_t> bucket;
    bool catalogue = false;
    std::string shard;  // "K/N", empty = all
};
void AddLevelChoiceOptions(CLI::App& command, LevelChoice& choice, bool withShard);

// A difficulty name as the level records write it (blanks and case do not matter);
// throws ToolUsageError for anything else. "Unknown" is refused unless allowUnknown.
LevelDifficulty ParseDifficultyName(const std::string& option, const std::string& text,
                                    bool allowUnknown = false);
// "K/N" with 1 <= K <= N: the K-th of N contiguous parts of count items, as [begin, end).
std::pair<std::size_t, std::size_t> ShardRange(const std::string& shard, std::size_t count);

class SimulatorSession {
public:
    SimulatorSession(const SimulatorOptions& options, ToolContext& context);
    SimulatorSession(const SimulatorSession&) = delete;
    SimulatorSession& operator=(const SimulatorSession&) = delete;

    LevelsReader& Reader() { return _catalogue->Reader(); }
    LevelReviewTool& Review() { return _review; }
    ParallelRunner& Runner() { return _runner; }
    GameResultSimulator& Simulator() { return _simulator; }
    IRandom& Random() { return _random; }

    // The ids the choice names, in order, each checked to deal (ToolUsageError otherwise).
    std::vector<std::string> ChosenIds(const LevelChoice& choice);
    // Runs the operation to its end. Ctrl-C stops it between deals (what was found is still
    // written); a progress bar over the route goes to stderr when it is a terminal.
    // Returns false when it was stopped.
    bool Run(SimulatorOperation& operation, const std::vector<std::string>& route);

private:
    void Write(const std::string& message);

    ToolContext& _context;
    DefaultRandom _random;
    std::unique_ptr<ToolCatalogue> _catalogue;
    LevelReviewTool _review;
    ParallelRunner _runner;
    GameResultSimulator _simulator;
};

// The level of --level or --id configured as deal configures it; throws ToolUsageError.
LevelData ToolLevel(const std::optional<std::string>& levelString, const std::optional<std::string>& id,
                    LevelDifficulty difficulty, LevelsReader& reader, IRandom& random);

}  // namespace mahjong
