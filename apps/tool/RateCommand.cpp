/*
 * Rates a single deal by simulated play and prints the result as one line of JSON. Run opens a
 * simulator session, obtains the level from text or the catalogue, settles the seed and has the
 * session's simulator rate the deal on its runner. Output is written only once the rating has
 * succeeded.
 */
#include <stdexcept>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "apps/tool/SimulatorCommands.h"
#include "board/LevelData.h"

namespace mahjong {

CLI::App* RateCommand::Register(CLI::App& app) {
    CLI::App* rate = app.add_subcommand(
        "rate", "Rate one deal: the share of its distinct random playouts that clear the board, as JSON");
    rate->add_option_function<std::string>(
        "--level", [this](const std::string& v) { _level = v; }, "Level string (fields separated by \"|\")");
    rate->add_option_function<std::string>(
        "--id", [this](const std::string& v) { _id = v; }, "Level id in the level catalogue");
    rate->add_option("--difficulty", _difficulty, "Difficulty whose seed is dealt (default Medium)");
    rate->add_option_function<int32_t>(
        "--seed", [this](const int32_t& v) { _seed = v; }, "Seed that replaces the level's seed");
    AddSimulatorOptions(*rate, _options);
    return rate;
}

int RateCommand::Run(ToolContext& context) {
    // Leaving the option out gives Medium; other text must be a difficulty name.
    const LevelDifficulty difficulty =
        _difficulty.empty() ? LevelDifficulty::Medium : ParseDifficultyName("--difficulty", _difficulty);
    SimulatorSession session(_options, context);
    LevelData level = ToolLevel(_level, _id, difficulty, session.Reader(), session.Random());
    // Presence decides, not value, so --seed 0 is used as given.
    const int32_t seed = _seed ? *_seed : level.Seed;
    GameResultSimulator::Deal deal;
    // Only logic_error and its subclasses, such as invalid_argument, become usage errors; a
    // runtime_error passes through.
    try {
        ScopedLogSink quiet([](LogLevel, std::string_view) {});
        deal = session.Simulator().RateDeal(level, seed, 0, _options.depth, &session.Runner());
    } catch (const std::logic_error& e) {
        throw ToolUsageError(
            fmt::format("{}: cannot deal this level: {}", _id ? "--id" : "--level", e.what()));
    }
    nlohmann::ordered_json out;
    out["percent"] = deal.rate.percent;
    // The band follows from the measured percent, so it can differ from the difficulty asked for.
    out["band"] = ToString(GameResultSimulator::GetDifficulty(deal.rate.percent));
    out["distinct"] = deal.rate.distinct;
    out["won"] = deal.rate.won;
    context.out << out.dump() << '\n';
    return 0;
}

}  // namespace mahjong
