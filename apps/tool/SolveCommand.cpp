// solve and survey-solvable: the exact solver on one board, and over many dealt boards.
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "apps/tool/SimulatorCommands.h"
#include "board/Text.h"
#include "levels/ExactSolver.h"

namespace mahjong {

namespace {

// 16 << 20 is 16777216 bytes, the 16 MB named in the error message below.
constexpr std::streamoff kMaxBoardBytes = 16 << 20;

BoardData ReadBoardFile(const std::string& path) {
    // Opening at the end lets tellg give the size before anything is read, and binary mode makes
    // that a count of bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ToolUsageError(fmt::format("--board {}: cannot be read", path));
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure, which the first test catches. An oversized file is refused
    // before it is loaded into memory.
    if (size < 0 || size > kMaxBoardBytes) {
        throw ToolUsageError(fmt::format("--board {}: not a saved board of at most 16 MB", path));
    }
    in.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>{});
    std::string error;
    std::optional<BoardData> board = BoardData::FromJson(text, &error);
    if (!board) throw ToolUsageError(fmt::format("--board {}: {}", path, error));
    board->CheckInteractableTiles();
    return std::move(*board);
}

// The seed that the level string gives the difficulty, or -1.
int32_t ConfiguredSeed(const std::string& levelString, LevelDifficulty difficulty) {
    const auto first = levelString.find('|');
    if (first == std::string::npos) return -1;
    const auto second = levelString.find('|', first + 1);
    // The seeds are the second field of the level string. It may also be the last one, and then
    // runs to the end of the string.
    std::string field =
        levelString.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // The difficulty's numeric value is the position in the comma-separated seeds, and each round
    // steps past one comma. For "5,7,9" and value 2, start moves from 0 to 2 to 4, which leaves
    // "9". A list that is too short gives -1.
    int index = static_cast<int>(difficulty);
    std::size_t start = 0;
    for (; index > 0; --index) {
        start = field.find(',', start);
        if (start == std::string::npos) return -1;
        ++start;
    }
    // For the last entry find returns npos, and npos minus start is still long enough to take the
    // rest of the field.
    const std::optional<int32_t> seed = ParseInt32(field.substr(start, field.find(',', start) - start));
    return seed.value_or(-1);
}

// A logic_error from the deal becomes a usage error, which RunTool reports with exit status 2;
// other exceptions pass through and end as internal errors with status 1.
BoardData Deal(LevelData level, IRandom& random, bool fromId) {
    try {
        return DealLevelBoard(level, random);
    } catch (const std::logic_error& e) {
        throw ToolUsageError(
            fmt::format("{}: cannot deal this level: {}", fromId ? "--id" : "--level", e.what()));
    }
}

}  // namespace

// The callbacks capture this, so the command object must outlive the parsing of the app.
CLI::App* SolveCommand::Register(CLI::App& app) {
    CLI::App* solve = app.add_subcommand(
        "solve", "Decide exactly whether a board can be cleared; print a winning move list when it can");
    solve->add_option_function<std::string>(
        "--level", [this](const std::string& v) { _level = v; }, "Level string (fields separated by \"|\")");
    solve->add_option_function<std::string>(
        "--id", [this](const std::string& v) { _id = v; }, "Level id in the level catalogue");
    solve->add_option_function<std::string>(
        "--board", [this](const std::string& v) { _board = v; }, "A board's saved JSON (as deal prints it)");
    solve->add_option("--difficulty", _difficulty, "Difficulty whose seed is dealt (default Medium)");
    solve->add_option_function<int32_t>(
        "--seed", [this](const int32_t& v) { _seed = v; }, "Seed that replaces the level's seed");
    // Must be set before parsing, as the option overwrites it only when it is given.
    _nodeLimit = ExactSolver::DefaultNodeLimit;
    solve
        ->add_option("--node-limit", _nodeLimit,
                     fmt::format("Positions to visit before answering unknown (default {})",
                                 ExactSolver::DefaultNodeLimit))
        ->check(CLI::PositiveNumber);
    solve->add_option("--random-seed", _randomSeed,
                      "Seed of the deal's other draws: faces, frozen tiles (default 1)");
    AddContentOption(*solve, _contentDir);
    return solve;
}

// Gets a board from a file or by dealing a level, solves it and prints one JSON line. Output is
// written only at the very end, so a failure on the way leaves out empty.
int SolveCommand::Run(ToolContext& context) {
    const int given = (_level ? 1 : 0) + (_id ? 1 : 0) + (_board ? 1 : 0);
    if (given != 1)
        throw ToolUsageError("solve needs exactly one of --level STRING, --id LEVEL_ID or --board FILE");
    std::optional<BoardData> board;
    if (_board) {
        board.emplace(ReadBoardFile(*_board));
    } else {
        const LevelDifficulty difficulty =
            _difficulty.empty() ? LevelDifficulty::Medium : ParseDifficultyName("--difficulty", _difficulty);
        SimulatorOptions options;
        options.contentDir = _contentDir;
        options.randomSeed = _randomSeed;
        options.jobs = 1;
        SimulatorSession session(options, context);
        LevelData level = ToolLevel(_level, _id, difficulty, session.Reader(), session.Random());
        // The replacement has to come before the next line, because the level's seed is also an
        // input to the choice of random stream.
        if (_seed) level.Seed = *_seed;
        StreamRandom random = session.Simulator().DealStreams(level.Id(), level.Seed, 0).Stream(0);
        ScopedLogSink quiet([](LogLevel, std::string_view) {});
        board.emplace(Deal(std::move(level), random, _id.has_value()));
    }
    SolveResult result;
    try {
        result = ExactSolver::Solve(*board, _nodeLimit);
    } catch (const std::invalid_argument& e) {
        throw ToolUsageError(e.what());
    }
    // A winning answer is printed only after its moves pass CheckSolution, where an empty string
    // means no fault. A fault ends the run as an internal error instead of printing a wrong list.
    if (result.result == SolveOutcome::Winnable) {
        const std::string fault = ExactSolver::CheckSolution(*board, result.moves);
        if (!fault.empty())
            throw std::runtime_error("the solver's move list does not clear the board: " + fault);
    }
    nlohmann::ordered_json out;
    out["result"] = ToString(result.result);
    // Created up front so that a board without a winning list prints an empty array; ordered_json
    // keeps the keys in the order they are added.
    out["moves"] = nlohmann::ordered_json::array();
    for (const auto& move : result.moves)
        out["moves"].push_back({move[0], move[1]});
    out["nodes"] = result.nodes;
    context.out << out.dump() << '\n';
    return 0;
}

CLI::App* SurveySolvableCommand::Register(CLI::App& app) {
    CLI::App* survey =
        app.add_subcommand("survey-solvable",
                           "Deal each level many times as the game does and count, with the exact solver, "
                           "the boards that can be "
                           "cleared without a shuffle (one JSON line per level, then the totals)");
    AddLevelChoiceOptions(*survey, _choice, true);
    survey->add_option("--difficulty", _difficulty,
                       "Difficulty whose configured seed is dealt; levels without one draw a seed per deal "
                       "(default Medium)");
    survey->add_option("--deals", _deals, "Boards per level (default 20)")->check(CLI::PositiveNumber);
    survey->add_flag("--draw-seeds", _drawSeeds, "Every deal draws a seed, as for a level without seeds");
    // The limit applies to each board, so one level can cost up to _deals times this many
    // positions.
    _nodeLimit = ExactSolver::DefaultNodeLimit / 10;
    survey->add_option("--node-limit", _nodeLimit, "Positions per board before it counts as unknown")
        ->check(CLI::PositiveNumber);
    AddSimulatorOptions(*survey, _options);
    return survey;
}

int SurveySolvableCommand::Run(ToolContext& context) {
    // Parsed before the session is built, so a misspelt difficulty fails before the catalogue is
    // loaded.
    const LevelDifficulty difficulty = ParseDifficultyName("--difficulty", _difficulty);
    SimulatorSession session(_options, context);
    const std::vector<std::string> ids = session.ChosenIds(_choice);
    GameResultSimulator& simulator = session.Simulator();
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    int64_t totals[3] = {0, 0, 0};
    int64_t allDeals = 0;
    for (const std::string& id : ids) {
        const std::optional<LevelData> level = simulator.SimulationLevel(id, difficulty);
        const std::optional<int32_t> value = ParseInt32(id);
        const std::optional<std::string> line =
            session.Reader().GetLevel(*value / LevelsReader::LevelMaskId, *value);
        // -1 makes every deal draw its own seed. It is also what the "seed" key prints, both for
        // levels without a configured seed and under --draw-seeds.
        const int32_t configured = line && !_drawSeeds ? ConfiguredSeed(*line, difficulty) : -1;
        // One slot per deal: each task writes only its own element and the vector is not resized
        // meanwhile, so the threads need no lock.
        std::vector<SolveOutcome> outcomes(static_cast<std::size_t>(_deals));
        // Streams depend on the run's seed, the level id and the deal number, not on the thread or
        // the level's place in the list. A level therefore gets the same boards in a shard as in
        // the whole run.
        const RandomStreams deals = RandomStreams(_options.randomSeed).Child("survey").Child(TextKey(id));
        session.Runner().For(_deals, [&](int64_t d) {
            StreamRandom random = deals.Stream(static_cast<uint64_t>(d));
            // Each task changes Seed, so it works on its own copy of the shared level.
            LevelData dealt(*level);
            // Seed 0 counts as configured. With a configured seed nothing is drawn here, and the
            // deal starts at the beginning of the stream.
            dealt.Seed = configured >= 0 ? configured : random.Range(0, 99999);
            BoardData board = DealLevelBoard(dealt, random);
            outcomes[static_cast<std::size_t>(d)] = ExactSolver::Solve(board, _nodeLimit).result;
        });
        int64_t counts[3] = {0, 0, 0};
        // The outcome's numeric value is the index, so SolveOutcome must keep winnable, unwinnable
        // and unknown as 0, 1 and 2 to match the keys below.
        for (SolveOutcome o : outcomes)
            ++counts[static_cast<int>(o)];
        nlohmann::ordered_json out;
        out["id"] = id;
        out["seed"] = configured;
        out["deals"] = _deals;
        out["winnable"] = counts[0];
        out["unwinnable"] = counts[1];
        out["unknown"] = counts[2];
        // Flushed per level so that finished lines are already out if a long survey is cut short.
        context.out << out.dump() << '\n' << std::flush;
        for (int k = 0; k < 3; ++k)
            totals[k] += counts[k];
        allDeals += _deals;
    }
    // Comes after the level lines and is told apart by its "levels" key. An empty shard prints
    // only this line, with zeros.
    nlohmann::ordered_json total;
    total["levels"] = ids.size();
    total["deals"] = allDeals;
    total["winnable"] = totals[0];
    total["unwinnable"] = totals[1];
    total["unknown"] = totals[2];
    context.out << total.dump() << '\n';
    return 0;
}

}  // namespace mahjong
