#pragma once
// The level designers' difficulty simulator. It rates a deal by playing it many times
// with random moves (the share of distinct playouts that clear the board), uses that
// rating to choose the seeds that level strings carry for each difficulty, and finds
// levels whose deals have no first move. No player-facing code calls it: the tool and the
// game's test tools start its operations and read its log lines.
//
// Every long operation is an object advanced by Step(), one batch of deals per call (one
// deal per call with a single job), so the game can run it one step per frame and the
// tool in a loop. ShouldStop is read between steps.
//
// Figures do not depend on the number of jobs: each deal is built from a generator of
// its own and each playout draws from its own, all derived from the simulator's random
// seed, the level id, the deal's seed and the playout's index. Rating the same level and
// seed again (rate, or a later search) therefore gives the same percent.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/BoardEnums.h"
#include "board/LevelData.h"
#include "levels/RandomStreams.h"

namespace mahjong {

class LevelReviewTool;
class LevelsReader;
class ParallelRunner;

struct WinnableRate {
    int32_t percent = 0;   // floor(100 * won / distinct) in single precision; 0 without playouts
    int32_t distinct = 0;  // playouts whose move sequence was not seen before
    int32_t won = 0;       // distinct playouts that cleared the board
};

// One seed per difficulty, VeryEasy .. VeryHard; -1 = none.
using DifficultySeeds = std::array<int32_t, 5>;

struct SeedPercent {
    int32_t seed = -1;
    int32_t percent = 0;
    friend bool operator==(const SeedPercent& a, const SeedPercent& b) {
        return a.seed == b.seed && a.percent == b.percent;
    }
};

// Builds the board of a level as the board controller does, without animation (the level
// record is rewritten in place as a deal does). Called from several threads at once when
// the runner has more than one job.
using DealBuilder = std::function<BoardData(LevelData& level, IRandom& random)>;
// Receives each message the simulator writes (the game sends them to the error log).
using SimulatorReport = std::function<void(const std::string& message)>;

// A long operation of the simulator.
class SimulatorOperation {
public:
    virtual ~SimulatorOperation() = default;
    // Simulates the next deal or batch of deals; false once the operation has ended
    // (finished, stopped, or out of levels).
    virtual bool Step() = 0;
};

class GameResultSimulator {
public:
    // A one-difficulty seed search gives up on a level after this many deals unless told
    // otherwise.
    static constexpr int64_t DefaultMaxTries = 1'000'000;

    // runner spreads the deals of a step (and the playouts of RateDeal) over its jobs.
    GameResultSimulator(const LevelsReader& levels, LevelReviewTool& review, DealBuilder dealBuilder,
                        ParallelRunner& runner, uint64_t randomSeed, SimulatorReport report);

    // Deals simulated by the running seed search or print operation.
    std::atomic<int64_t> Progress{0};
    // Set by the stop command; each operation clears it when it starts.
    std::atomic<bool> ShouldStop{false};

    // One random playout on a copy: free pairs taken with random until the board is clear
    // or stuck. The copy comes back with its moves (a stuck playout ends with an empty
    // move, as the rule adds one).
    static BoardData SimulateGameResult(const BoardData& data, bool useWinnableMoves, IRandom& random);
    // Runs depth playouts, playout i drawing from playouts.Stream(i), and counts the
    // distinct ones (keyed by their move sequence) that clear the board. A depth of 0 or
    // less rates nothing: percent 0. With a runner the playouts are spread over its jobs.
    static WinnableRate GetWinnablePercent(const BoardData& boardData, int32_t depth,
                                           const RandomStreams& playouts, ParallelRunner* runner = nullptr);
    // 100 VeryEasy, 85-95 Easy, 50-70 Medium, 15-30 Hard, 2-10 VeryHard, else Unknown.
    static LevelDifficulty GetDifficulty(int32_t winnablePercent);
    // The search's last step: recorded seeds ordered by percent (ties in recording
    // order); those that are no difficulty's seed go to the difficulties without one:
    // VeryEasy the last, Easy the second to last, Medium the middle, Hard the second,
    // VeryHard the first, each when that entry exists. Returns the seeds and the ordered
    // list.
    static DifficultySeeds AssignRemainingSeeds(DifficultySeeds seeds, std::vector<SeedPercent>& recorded);
    // The text of a level string's seeds field as the search writes it: each seed
    // followed by ",".
    static std::string SeedsField(const DifficultySeeds& seeds);

    // The board that the level deals with this seed, and its rating. repeat numbers the
    // ratings of one seed within an operation, so that rating a seed again plays other
    // playouts; the first rating is repeat 0.
    struct Deal {
        BoardData board;
        WinnableRate rate;
    };
    Deal RateDeal(const LevelData& level, int32_t seed, int32_t repeat, int32_t depth,
                  ParallelRunner* runner) const;
    // The generator a deal of this level and seed is built with, and the family its
    // playouts draw from.
    RandomStreams DealStreams(const std::string& levelId, int32_t seed, int32_t repeat) const;

    // For each id of the comma-separated list: deals with drawn seeds until one rates in
    // the difficulty's band and logs it; after maxTries deals without one, logs that
    // none was found and goes on with the next id.
    std::unique_ptr<SimulatorOperation> StartFindGameSeedForDifficulty(const std::string& idsData,
                                                                       int32_t depth,
                                                                       LevelDifficulty difficulty,
                                                                       int64_t maxTries = DefaultMaxTries);
    // Simulates the review tool's current level count times (seed, or drawn seeds when
    // negative). Report mode lists the deals outside the difficulty's band; search mode
    // (findSeedsByDifficulty) picks a seed per difficulty and logs the level's seeds
    // field. autoCompleteSimulation chains through the following levels (search mode: the
    // next levels without seeds, each skip logged; report mode with a difficulty: the
    // next levels with their own seed), ending once the chain is back at the first level.
    // skipSeeded false makes a search-mode chain run every level it reaches.
    std::unique_ptr<SimulatorOperation> StartPrintSimulateActiveGameResults(
        int32_t count, int32_t seed, int32_t depth, bool findSeedsByDifficulty, bool autoCompleteSimulation,
        LevelDifficulty difficulty, bool skipSeeded = true);
    void StopPrintSimulateActiveGameResults() { ShouldStop = true; }
    // For each level of the bucket (or each line of a level text), the difficulties
    // whose deal has no free pair: "{id} \t {seed} \t {difficulty}".
    std::unique_ptr<SimulatorOperation> FindUnsolvableLevels(int32_t bucket);
    std::unique_ptr<SimulatorOperation> FindUnsolvableLevels(const std::string& textAsset);

    // Runs an operation to its end on the calling thread.
    static void Run(SimulatorOperation& operation);

    // The level record a simulation deals: GetLevelData(id, -1, difficulty) as a
    // generated level; none for an id the catalogue does not have.
    std::optional<LevelData> SimulationLevel(const std::string& id, LevelDifficulty difficulty) const;
    // "{W}x{H} - {id} ({pairs} pairs)" of a dealt board.
    static std::string LevelHeader(const BoardData& board);

    const LevelsReader& Levels() const { return _levels; }
    LevelReviewTool& Review() { return _review; }
    ParallelRunner& Runner() { return _runner; }
    void Report(const std::string& message) const { _report(message); }

private:
    friend class SeedSearchOperation;
    friend class PrintOperation;
    friend class UnsolvableOperation;

    const LevelsReader& _levels;
    LevelReviewTool& _review;
    DealBuilder _dealBuilder;
    ParallelRunner& _runner;
    RandomStreams _streams;
    SimulatorReport _report;
};

// The deal the tool and the game's debug tools simulate with: a progression game's
// board built by BoardData from the level, as the board controller deals it.
BoardData DealLevelBoard(LevelData& level, IRandom& random);

}  // namespace mahjong
