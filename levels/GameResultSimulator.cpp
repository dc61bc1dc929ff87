/*
 * Rates deals by random play and uses the ratings to choose or list seeds. A start method clears
 * ShouldStop and returns an operation, whose Step works off one deal or one batch and writes
 * through Report. The seed search and the print run get their deals from a DealQueue, which has
 * RateDeal build and play boards in parallel and hands them back in order. The review tool's
 * current level is shared state that the operations load or advance. Random numbers come from
 * streams keyed by level, seed and index, not by running order, so the number of jobs does not
 * change a figure.
 */
#include "levels/GameResultSimulator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

#include <fmt/format.h>

#include "base/Log.h"
#include "board/GameStartParameters.h"
#include "board/RandomPlayouts.h"
#include "board/Text.h"
#include "levels/LevelReviewTool.h"
#include "levels/LevelsReader.h"
#include "levels/ParallelRunner.h"

namespace mahjong {

namespace {

constexpr int32_t kSeedDrawEnd = 99999;  // drawn seeds are 0 .. 99998
// Looked for in a level string by a search-mode chain. It matches only when all five seeds are -1,
// so a level with even one seed set is skipped.
constexpr const char* kUnseededField = "|-1,-1,-1,-1,-1|";
// The order matters: UnsolvableOperation walks this array by index and also uses the index as the
// number of the random stream.
constexpr std::array<LevelDifficulty, 5> kBands = {LevelDifficulty::VeryEasy, LevelDifficulty::Easy,
                                                   LevelDifficulty::Medium, LevelDifficulty::Hard,
                                                   LevelDifficulty::VeryHard};

// A playout's move sequence, each move as its length followed by its tile ids: the
// same sequences as "id,id|id,id|..." tell apart, without building text.
struct Playout {
    // Two moves (1,2) and (3,4) give 2,1,2,2,3,4. The order of moves counts, so the same pairs
    // taken in another order make another key.
    std::vector<int32_t> key;
    bool won = false;
};

// The hash only picks the bucket. The set still compares whole keys, so a collision costs time and
// cannot merge two different playouts.
struct KeyHash {
    std::size_t operator()(const std::vector<int32_t>& key) const {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int32_t v : key)
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
        return static_cast<std::size_t>(MixBits(h));
    }
};

// The rule loop of SimulateGameResult, recording the key instead of MoveData entries.
Playout PlayOut(const RandomPlayouts& playouts, std::size_t tiles, IRandom& random) {
    Playout result;
    // A pair takes three entries, its length and two ids, so tiles that all go in pairs need tiles
    // / 2 * 3, with 2 to spare: 144 tiles reserve 218. This only saves reallocation; a longer key
    // still grows.
    result.key.reserve(tiles * 3 / 2 + 2);
    result.won = playouts.PlayOut(random, result.key);
    return result;
}

// Cuts at commas, trims blanks around each id and drops empty entries: "12, 15,,7 " gives 12, 15
// and 7. Ids are not checked here and repeated ones stay in the list.
std::vector<std::string> SplitIds(const std::string& idsData) {
    std::vector<std::string> ids;
    std::stringstream in(idsData);
    std::string id;
    while (std::getline(in, id, ',')) {
        const auto first = id.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        const auto last = id.find_last_not_of(" \t\r\n");
        ids.push_back(id.substr(first, last - first + 1));
    }
    return ids;
}

// The result indexes arrays of five, so a caller must rule out LevelDifficulty::Unknown first, as
// Note does.
int32_t BandIndex(LevelDifficulty difficulty) {
    return static_cast<int32_t>(difficulty);  // VeryEasy 0 .. VeryHard 4
}

// Deals of one level in order: drawn (or fixed) seeds, each rated once more each time it
// comes again. The batch is rated in parallel; its results are read in order.
class DealQueue {
public:
    DealQueue(const GameResultSimulator& simulator, const RandomStreams& draws)
        : _simulator(simulator), _draw(draws.Stream(0)) {}

    // Works in three passes: seeds and repeat numbers are settled one after another on the calling
    // thread, the deals are rated in parallel, and the results are returned in the order of the
    // seeds. Drawing inside the parallel part would let thread timing decide which seed comes
    // when.
    std::vector<GameResultSimulator::Deal> Next(const LevelData& level, int32_t fixedSeed, int64_t count,
                                                int32_t depth, ParallelRunner& runner) {
        struct Spec {
            int32_t seed;
            int32_t repeat;
        };
        std::vector<Spec> specs;
        for (int64_t i = 0; i < count; ++i) {
            // Zero is a valid fixed seed; only a negative value means drawing. The draw carries on
            // from the previous call, so the sequence of seeds is the same however it is cut into
            // batches.
            const int32_t seed = fixedSeed >= 0 ? fixedSeed : _draw.Range(0, kSeedDrawEnd);
            // The count is read before it is raised: a fixed seed with count 3 gets repeats 0, 1
            // and 2, and so three different sets of playouts.
            specs.push_back({seed, _rated[seed]++});
        }
        // One slot per deal, written by one index only, so the jobs need no lock. The optional
        // lets a slot stay empty until its deal is built in place.
        std::vector<std::optional<GameResultSimulator::Deal>> rated(specs.size());
        runner.For(static_cast<int64_t>(specs.size()), [&](int64_t i) {
            const Spec& spec = specs[static_cast<std::size_t>(i)];
            rated[static_cast<std::size_t>(i)].emplace(
                _simulator.RateDeal(level, spec.seed, spec.repeat, depth, nullptr));
        });
        std::vector<GameResultSimulator::Deal> deals;
        deals.reserve(rated.size());
        for (auto& deal : rated)
            deals.push_back(std::move(*deal));
        return deals;
    }

private:
    const GameResultSimulator& _simulator;
    StreamRandom _draw;
    // How often each seed was asked for so far. The key is the drawn or fixed seed, even when the
    // deal moves on to a later one.
    std::map<int32_t, int32_t> _rated;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Rating

GameResultSimulator::GameResultSimulator(const LevelsReader& levels, LevelReviewTool& review,
                                         DealBuilder dealBuilder, ParallelRunner& runner, uint64_t randomSeed,
                                         SimulatorReport report)
    : _levels(levels),
      _review(review),
      _dealBuilder(std::move(dealBuilder)),
      _runner(runner),
      _streams(randomSeed),
      _report(std::move(report)) {}

BoardData GameResultSimulator::SimulateGameResult(const BoardData& data, bool useWinnableMoves,
                                                  IRandom& random) {
    BoardData copy(data);
    copy.CheckInteractableTiles();
    // Leaves only after the pair has been recorded, which is why a stuck playout keeps its empty
    // last move. A cleared board ends on the pair that emptied it.
    for (;;) {
        const std::vector<TileData*> pair = copy.HintMove(useWinnableMoves, -1, false, random);
        copy.MoveTilesToStock(pair);
        copy.AddMove(pair, true, false);
        if (pair.empty() || !copy.HasAnyTileOnBoard()) break;
    }
    return copy;
}

WinnableRate GameResultSimulator::GetWinnablePercent(const BoardData& boardData, int32_t depth,
                                                     const RandomStreams& playouts, ParallelRunner* runner) {
    WinnableRate rate;
    // This must come before the division below: without playouts distinct would be 0. From a depth
    // of 1 on, the first playout is new by definition, so distinct is at least 1.
    if (depth <= 0) return rate;
    // Keys hold the playout's own moves only; the board is read once for all of them.
    const RandomPlayouts start(boardData);
    std::vector<Playout> results(static_cast<std::size_t>(depth));
    auto play = [&](int64_t i) {
        // The stream is chosen by the playout's index, not by the thread that runs it, so playing
        // in parallel or in sequence gives the same results.
        StreamRandom random = playouts.Stream(static_cast<uint64_t>(i));
        results[static_cast<std::size_t>(i)] = PlayOut(start, boardData.Tiles.size(), random);
    };
    if (runner) {
        runner->For(depth, play);
    } else {
        for (int64_t i = 0; i < depth; ++i)
            play(i);
    }
    std::unordered_set<std::vector<int32_t>, KeyHash> seen;
    for (Playout& playout : results) {
        // The key is moved into the set, but won stays readable. Dropping a repeated key loses
        // nothing, since the same moves on the same board end the same way.
        if (!seen.insert(std::move(playout.key)).second) continue;
        ++rate.distinct;
        if (playout.won) ++rate.won;
    }
    // Rounded down, not to nearest: 3 won of 8 distinct is 37.5 and gives 37, and 199 of 200 gives
    // 99, which GetDifficulty does not count as VeryEasy.
    const float share = 100.0f * static_cast<float>(rate.won) / static_cast<float>(rate.distinct);
    rate.percent = static_cast<int32_t>(std::floor(share));
    return rate;
}

// The bands leave gaps on purpose of the table: 0-1, 11-14, 31-49, 71-84 and 96-99 are Unknown. A
// deal at 97 is therefore neither Easy nor VeryEasy, and a search can use its seed only as a
// leftover.
LevelDifficulty GameResultSimulator::GetDifficulty(int32_t winnablePercent) {
    if (winnablePercent == 100) return LevelDifficulty::VeryEasy;
    if (winnablePercent >= 85 && winnablePercent <= 95) return LevelDifficulty::Easy;
    if (winnablePercent >= 50 && winnablePercent <= 70) return LevelDifficulty::Medium;
    if (winnablePercent >= 15 && winnablePercent <= 30) return LevelDifficulty::Hard;
    if (winnablePercent >= 2 && winnablePercent <= 10) return LevelDifficulty::VeryHard;
    return LevelDifficulty::Unknown;
}

DifficultySeeds GameResultSimulator::AssignRemainingSeeds(DifficultySeeds seeds,
                                                          std::vector<SeedPercent>& recorded) {
    // Sorts before the early return below, because FinishLevel prints this same list afterwards
    // and relies on the order even when no seed is left to assign.
    std::stable_sort(recorded.begin(), recorded.end(),
                     [](const SeedPercent& a, const SeedPercent& b) { return a.percent < b.percent; });
    if (std::find(seeds.begin(), seeds.end(), -1) == seeds.end()) return seeds;
    // Keeps the ascending order of percent, so the hardest deals come first and the easiest last.
    std::vector<int32_t> free;
    for (const SeedPercent& r : recorded) {
        if (std::find(seeds.begin(), seeds.end(), r.seed) == seeds.end()) free.push_back(r.seed);
    }
    const auto n = static_cast<int64_t>(free.size());
    // The list stays as it was while the difficulties take from it.
    const std::array<int64_t, 5> index = {n - 1, n - 2, n / 2, 1, 0};
    for (std::size_t d = 0; d < seeds.size(); ++d) {
        if (seeds[d] == -1 && index[d] >= 0 && index[d] < n)
            seeds[d] = free[static_cast<std::size_t>(index[d])];
    }
    return seeds;
}

std::string GameResultSimulator::SeedsField(const DifficultySeeds& seeds) {
    std::string field;
    for (int32_t seed : seeds)
        field += fmt::format("{},", seed);
    return field;
}

RandomStreams GameResultSimulator::DealStreams(const std::string& levelId, int32_t seed,
                                               int32_t repeat) const {
    // Each key opens its own family of streams, so changing the level, seed or repeat changes all
    // that is drawn below it. Going through uint32_t keeps a negative seed from being
    // sign-extended to 64 bits.
    return _streams.Child(TextKey(levelId))
        .Child(static_cast<uint64_t>(static_cast<uint32_t>(seed)))
        .Child(static_cast<uint64_t>(repeat));
}

GameResultSimulator::Deal GameResultSimulator::RateDeal(const LevelData& level, int32_t seed, int32_t repeat,
                                                        int32_t depth, ParallelRunner* runner) const {
    // The builder rewrites the record it gets, while the caller's level is shared by all jobs of a
    // batch, so each deal works on a copy.
    LevelData dealt(level);
    dealt.Seed = seed;
    const RandomStreams streams = DealStreams(level.Id(), seed, repeat);
    // Building draws from stream 0 and the playouts from child 1, so how many numbers the build
    // uses has no effect on the playouts.
    StreamRandom build = streams.Stream(0);
    Deal deal{_dealBuilder(dealt, build), {}};
    if (deal.board.Seed != seed) {
        // The seed had no winnable deal and the deal went on to a later seed: rate that
        // seed's own deal, so that rating the seed the board shows gives this figure again.
        return RateDeal(level, deal.board.Seed, repeat, depth, runner);
    }
    deal.rate = GetWinnablePercent(deal.board, depth, streams.Child(1), runner);
    return deal;
}

std::optional<LevelData> GameResultSimulator::SimulationLevel(const std::string& id,
                                                              LevelDifficulty difficulty) const {
    std::optional<LevelData> level = _levels.GetLevelData(id, -1, difficulty);
    if (level) level->Type = LevelType::Generated;
    return level;
}

std::string GameResultSimulator::LevelHeader(const BoardData& board) {
    // Grid sizes can be fractional and are rounded up: 7.5 by 9 is printed as 8x9.
    return fmt::format("{}x{} - {} ({} pairs)", static_cast<int32_t>(std::ceil(board.GridSize.X)),
                       static_cast<int32_t>(std::ceil(board.GridSize.Y)), board.Id, board.PairsTotal());
}

void GameResultSimulator::Run(SimulatorOperation& operation) {
    while (operation.Step()) {
    }
}

BoardData DealLevelBoard(LevelData& level, IRandom& random) {
    // Difficulty and objective are copied from the level before the deal, because the second
    // Initialize receives the level as a record it may change. The parameters go in first, then
    // the level is dealt.
    GameStartParameters parameters(GameType::Progression, "simulator");
    parameters.difficulty = level.Difficulty;
    parameters.objective = level.Objective;
    BoardData board;
    board.Initialize(parameters);
    board.Initialize(level, {}, random);
    return board;
}

// ---------------------------------------------------------------------------------------
// Seed search for one difficulty

class SeedSearchOperation final : public SimulatorOperation {
public:
    // At least one try is enforced because the "not found" message reads _lastBoard, which is
    // filled only after a deal has been rated.
    SeedSearchOperation(GameResultSimulator& simulator, std::vector<std::string> ids, int32_t depth,
                        LevelDifficulty difficulty, int64_t maxTries)
        : _simulator(simulator),
          _ids(std::move(ids)),
          _depth(depth),
          _difficulty(difficulty),
          _maxTries(std::max<int64_t>(maxTries, 1)) {}

    bool Step() override {
        if (_simulator.ShouldStop) return false;
        // Passes over ids that cannot be loaded within the same step. _next moves on before Begin
        // runs, so a failing id is not tried again.
        while (!_level) {
            if (_next >= _ids.size()) return false;
            Begin(_ids[_next++]);
        }
        // One deal per job, cut to the tries left: with 8 jobs and 20 tries the batches are 8, 8
        // and 4.
        const int64_t batch = std::min<int64_t>(_simulator._runner.Jobs(), _maxTries - _tries);
        std::vector<GameResultSimulator::Deal> deals =
            _queue->Next(*_level, -1, batch, _depth, _simulator._runner);
        // Takes the first match in drawing order and ignores the rest of the batch, also in the
        // counters. More jobs may rate a few deals in vain, but the seed found stays the same.
        for (GameResultSimulator::Deal& deal : deals) {
            ++_simulator.Progress;
            ++_tries;
            _lastBoard.emplace(std::move(deal.board));
            if (GameResultSimulator::GetDifficulty(deal.rate.percent) == _difficulty) {
                _simulator.Report(fmt::format("{}\t\t{}\t\t{}%\n",
                                              GameResultSimulator::LevelHeader(*_lastBoard), _lastBoard->Seed,
                                              deal.rate.percent));
                // An empty _level is the sign for the next Step to begin the next id; that Step
                // also returns false when the list is used up.
                _level.reset();
                return true;
            }
        }
        if (_tries >= _maxTries) {
            // Without a limit a level whose deals never rate in the band would keep the
            // search on it for ever.
            _simulator.Report(fmt::format("{}\t\tnot found in {} tries\n",
                                          GameResultSimulator::LevelHeader(*_lastBoard), _tries));
            _level.reset();
        }
        return true;
    }

private:
    // Leaves _level empty when the level cannot be loaded or read, which makes the loop in Step go
    // on to the next id.
    void Begin(const std::string& id) {
        if (!_simulator._review.LoadLevel(id)) {
            Log::Warning("Seed search: no level {}", id);
            return;
        }
        _level = _simulator.SimulationLevel(_simulator._review.CurrentLevelId(), _difficulty);
        if (!_level) {
            Log::Warning("Seed search: level {} does not read", id);
            return;
        }
        _tries = 0;
        // Keyed by level id, so the seeds tried do not depend on the level's place in the list.
        // PrintOperation uses the same key and so draws the same sequence. The new queue also
        // starts its repeat counts afresh.
        _queue.emplace(_simulator, _simulator._streams.Child("seed draws").Child(TextKey(_level->Id())));
    }

    GameResultSimulator& _simulator;
    std::vector<std::string> _ids;
    std::size_t _next = 0;
    int32_t _depth;
    LevelDifficulty _difficulty;
    int64_t _maxTries;
    std::optional<LevelData> _level;
    std::optional<DealQueue> _queue;
    // Outlives the batch it came from, since the header of the "not found" message needs the grid
    // and pair count of a dealt board.
    std::optional<BoardData> _lastBoard;
    int64_t _tries = 0;
};

std::unique_ptr<SimulatorOperation> GameResultSimulator::StartFindGameSeedForDifficulty(
    const std::string& idsData, int32_t depth, LevelDifficulty difficulty, int64_t maxTries) {
    // The flag and the counter belong to the simulator, not to the operation, so starting one also
    // resets them for any other still being stepped. The simulator must outlive the returned
    // object.
    ShouldStop = false;
    Progress = 0;
    return std::make_unique<SeedSearchOperation>(*this, SplitIds(idsData), depth, difficulty, maxTries);
}

// ---------------------------------------------------------------------------------------
// Report and search runs on the review tool's level

class PrintOperation final : public SimulatorOperation {
public:
    struct Settings {
        int32_t count;
        int32_t seed;
        int32_t depth;
        bool search;
        bool autoComplete;
        LevelDifficulty difficulty;
        bool skipSeeded;
    };

    PrintOperation(GameResultSimulator& simulator, Settings settings)
        : _simulator(simulator), _settings(settings), _levelSeed(settings.seed) {}

    // Handles one level as Begin, batches until Finished, then FinishLevel, and repeats that for
    // the level Chain moves to. Once it has returned false, _ended keeps it from starting again.
    bool Step() override {
        if (_ended) return false;
        if (!_active && !Begin()) return End();
        // A stop request, or a count of 0 or less, skips straight to FinishLevel, so what was
        // noted up to then is still reported.
        if (!Finished()) {
            const int64_t batch = std::min<int64_t>(_simulator._runner.Jobs(), _settings.count - _done);
            std::vector<GameResultSimulator::Deal> deals =
                _queue->Next(*_level, _levelSeed, batch, _settings.depth, _simulator._runner);
            for (GameResultSimulator::Deal& deal : deals) {
                ++_simulator.Progress;
                ++_done;
                Note(deal);
                // Ends at the deal that filled the last band. Reading on would let the batch size
                // decide how many seeds are recorded.
                if (_settings.search && AllSeeds()) break;
            }
            if (!Finished()) return true;
        }
        FinishLevel();
        if (!_settings.autoComplete || _simulator.ShouldStop || !Chain()) return End();
        return true;
    }

private:
    bool End() {
        _ended = true;
        return false;
    }

    bool Finished() const {
        return _simulator.ShouldStop || _done >= _settings.count || (_settings.search && AllSeeds());
    }

    bool AllSeeds() const { return std::find(_seeds.begin(), _seeds.end(), -1) == _seeds.end(); }

    bool Begin() {
        const std::string id = _simulator._review.CurrentLevelId();
        if (id.empty()) {
            Log::Warning("Simulation: no level on the board");
            return false;
        }
        // Set once for the whole chain; Chain compares against it to notice that it has come
        // round.
        if (_firstId.empty()) _firstId = id;
        _level = _simulator.SimulationLevel(id, LevelDifficulty::Easy);
        if (!_level) {
            Log::Warning("Simulation: level {} does not read", id);
            return false;
        }
        _active = true;
        _done = 0;
        _seeds.fill(-1);
        _recorded.clear();
        _noted.clear();
        _header = false;
        _queue.emplace(_simulator, _simulator._streams.Child("seed draws").Child(TextKey(_level->Id())));
        return true;
    }

    // Uses the seed the board shows, which can differ from the drawn one when the deal moved on to
    // a later seed.
    void Note(const GameResultSimulator::Deal& deal) {
        const int32_t seed = deal.board.Seed;
        const int32_t percent = deal.rate.percent;
        const LevelDifficulty band = GameResultSimulator::GetDifficulty(percent);
        if (!_settings.search) {
            // With Medium asked for, a deal at 60 is left out and one at 75 is listed. With
            // Unknown every deal is listed.
            if (_settings.difficulty != LevelDifficulty::Unknown && band == _settings.difficulty) return;
            if (!_header) {
                _noted += GameResultSimulator::LevelHeader(deal.board);
                _header = true;
            }
            _noted += fmt::format("\t\t{}\t\t{}%\n", seed, percent);
            return;
        }
        // A seed at 0 percent is not recorded and so cannot be handed out as a leftover. A seed
        // that comes again keeps its first percent.
        if (percent >= 1 && std::none_of(_recorded.begin(), _recorded.end(),
                                         [&](const SeedPercent& r) { return r.seed == seed; })) {
            _recorded.push_back({seed, percent});
        }
        // The first seed to land in a band keeps it. Unknown is tested first because it has no
        // place in _seeds: 60 percent goes to index 2, Medium, while 75 goes nowhere.
        if (band != LevelDifficulty::Unknown && _seeds[static_cast<std::size_t>(BandIndex(band))] == -1) {
            _seeds[static_cast<std::size_t>(BandIndex(band))] = seed;
        }
    }

    void FinishLevel() {
        _active = false;
        if (_settings.search) {
            // Must run before the loop below, as it also sorts _recorded in place; the seeds are
            // then listed from lowest to highest percent.
            const DifficultySeeds seeds = GameResultSimulator::AssignRemainingSeeds(_seeds, _recorded);
            _noted += _level->Id() + "|" + GameResultSimulator::SeedsField(seeds) + "\nSeeds:\n";
            for (const SeedPercent& r : _recorded)
                _noted += fmt::format("\t{} \t({}%)\n", r.seed, r.percent);
        }
        // Nothing is noted in report mode when every deal fell in the wanted band, and then no
        // message is written.
        if (!_noted.empty()) _simulator.Report(_noted);
    }

    // Steps the review tool to the next level to simulate; false when the chain ends.
    bool Chain() {
        LevelReviewTool& review = _simulator._review;
        if (_settings.search) {
            for (;;) {
                // Around the whole catalogue and back: every level has been seen.
                if (!review.NextLevel() || review.CurrentLevelId() == _firstId) return false;
                const std::optional<std::string> line = review.CurrentLevelString();
                // A level whose string cannot be had counts as seeded and is skipped too. All
                // skips up to the next usable level happen within one Step.
                if (!_settings.skipSeeded || (line && line->find(kUnseededField) != std::string::npos))
                    return true;
                _simulator.Report("Skip Level " + review.CurrentLevelId());
            }
        }
        if (_settings.difficulty == LevelDifficulty::Unknown) return false;
        if (!review.NextLevel() || review.CurrentLevelId() == _firstId) return false;
        const std::optional<LevelData> own =
            _simulator.SimulationLevel(review.CurrentLevelId(), _settings.difficulty);
        if (!own) return false;
        // Replaces the seed given at the start with the level's own for this difficulty. If that
        // is negative, DealQueue draws seeds instead.
        _levelSeed = own->Seed;
        return true;
    }

    GameResultSimulator& _simulator;
    Settings _settings;
    int32_t _levelSeed;
    bool _ended = false;
    bool _active = false;
    std::string _firstId;
    std::optional<LevelData> _level;
    std::optional<DealQueue> _queue;
    int64_t _done = 0;
    // Begin fills this with -1 before it is read; the initial zeros would pass for seeds already
    // found.
    DifficultySeeds _seeds{};
    std::vector<SeedPercent> _recorded;
    std::string _noted;
    bool _header = false;
};

std::unique_ptr<SimulatorOperation> GameResultSimulator::StartPrintSimulateActiveGameResults(
    int32_t count, int32_t seed, int32_t depth, bool findSeedsByDifficulty, bool autoCompleteSimulation,
    LevelDifficulty difficulty, bool skipSeeded) {
    ShouldStop = false;
    Progress = 0;
    return std::make_unique<PrintOperation>(
        *this, PrintOperation::Settings{count, seed, depth, findSeedsByDifficulty, autoCompleteSimulation,
                                        difficulty, skipSeeded});
}

// ---------------------------------------------------------------------------------------
// Deals without a first move

class UnsolvableOperation final : public SimulatorOperation {
public:
    UnsolvableOperation(GameResultSimulator& simulator, std::vector<std::string> lines)
        : _simulator(simulator), _lines(std::move(lines)) {}

    // One step deals one line at one difficulty, so a line takes five steps and ten lines take
    // fifty.
    bool Step() override {
        if (_simulator.ShouldStop || _next >= _lines.size()) return false;
        const std::string& line = _lines[_next];
        const std::string id = LevelsReader::GetId(line);
        const LevelDifficulty difficulty = kBands[_band];
        if (_band == 0) _simulator._review.LoadLevel(id);
        // Keyed by the line's text and the band, so a deal comes out the same whatever was dealt
        // before it.
        StreamRandom random =
            _simulator._streams.Child("unsolvable").Child(TextKey(line)).Stream(static_cast<uint64_t>(_band));
        if (std::optional<LevelData> level = LevelOf(line, id, difficulty, random)) {
            // A deal that throws is logged and passed over; the counters below still advance, so
            // one bad level cannot end or stall the run.
            try {
                BoardData board = _simulator._dealBuilder(*level, random);
                if (board.HintMove(false, -1, false, random).empty()) {
                    _simulator.Report(
                        fmt::format("{} \t {} \t {}", board.Id, board.Seed, ToString(difficulty)));
                }
            } catch (const std::exception& e) {
                Log::Warning("Level {} cannot be dealt: {}", id, e.what());
            }
        }
        if (++_band == kBands.size()) {
            _band = 0;
            ++_next;
        }
        return true;
    }

private:
    // The catalogue's level when the line is the catalogue's, else the line read as a
    // generated level of its bucket.
    std::optional<LevelData> LevelOf(const std::string& line, const std::string& id,
                                     LevelDifficulty difficulty, IRandom& random) const {
        const std::optional<int32_t> value = ParseInt32(id);
        const std::optional<std::string> known =
            value ? _simulator._levels.GetLevel(*value / LevelsReader::LevelMaskId, *value) : std::nullopt;
        // Compares the whole text, not just the id: a changed line that carries a known id is
        // parsed as it stands instead of being replaced by the catalogue's level.
        if (known && *known == line) return _simulator.SimulationLevel(id, difficulty);
        std::string error;
        std::optional<LevelData> level = LevelData::TryParse(line, difficulty, random, &error);
        if (!level) {
            Log::Warning("Not a level line: {} ({})", line.substr(0, 40), error);
            return std::nullopt;
        }
        level->InitializeConfigs(LevelType::Generated, -1);
        level->InitializeEffectTiles(nullptr, nullptr, _simulator._levels.GetDataForBucket(level->Bucket()),
                                     random);
        return level;
    }

    GameResultSimulator& _simulator;
    std::vector<std::string> _lines;
    std::size_t _next = 0;
    std::size_t _band = 0;
};

std::unique_ptr<SimulatorOperation> GameResultSimulator::FindUnsolvableLevels(int32_t bucket) {
    // Progress is left alone here, since UnsolvableOperation does not count in it.
    ShouldStop = false;
    return std::make_unique<UnsolvableOperation>(*this, _levels.GetLevelsInBucket(bucket));
}

std::unique_ptr<SimulatorOperation> GameResultSimulator::FindUnsolvableLevels(const std::string& textAsset) {
    ShouldStop = false;
    std::vector<std::string> lines;
    std::stringstream in(textAsset);
    std::string line;
    while (std::getline(in, line)) {
        // Text with Windows line ends leaves a carriage return on each line, which would spoil the
        // exact comparison with the catalogue in LevelOf. Lines of blanks only are dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    }
    return std::make_unique<UnsolvableOperation>(*this, std::move(lines));
}

}  // namespace mahjong
