#include "apps/tool/DealCommand.h"

#include <stdexcept>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/LevelData.h"

namespace mahjong {

namespace {

GameType ParseGameType(const std::string& text) {
    if (text == "progression") return GameType::Progression;
    if (text == "daily") return GameType::Daily;
    if (text == "adventure") return GameType::Adventure;
    throw ToolUsageError(fmt::format(
        "--game-type: unknown game type \"{}\" (expected progression, daily or adventure)", text));
}

}  // namespace

int RunDeal(const DealOptions& options, ToolContext& context) {
    if (options.level.has_value() == options.id.has_value()) {
        throw ToolUsageError("deal needs exactly one of --level STRING or --id LEVEL_ID");
    }
    if (options.id) {
        throw ToolUsageError(fmt::format(
            "--id {}: looking levels up by id is not supported yet; pass the level string with --level",
            *options.id));
    }
    const GameType gameType = ParseGameType(options.gameType);
    const LevelDifficulty difficulty = GameData::ParseLevelDifficulty(options.difficulty);
    const LevelObjective objective = GameData::ParseLevelObjective(options.objective);

    BoardData board;
    try {
        LevelData level(*options.level, difficulty);
        level.ParseLevelData(context.random);
        if (options.seed) level.Seed = *options.seed;
        // The objective travels with the level, as it does for adventure games, so that
        // --objective reaches the board.
        level.InitializeConfigs(level.IsDynamicLevel() ? LevelType::Generated : LevelType::Specific, 0, "",
                                objective, "");

        GameStartParameters parameters(gameType, "tool");
        parameters.difficulty = difficulty;
        parameters.objective = objective;
        board.Initialize(parameters);
        board.Initialize(level, {}, context.random);
    } catch (const LevelFormatError& e) {
        throw ToolUsageError(fmt::format("--level: {}", e.what()));
    } catch (const std::logic_error& e) {
        // Levels that parse but cannot be dealt (a generated layout with an odd number of
        // positions).
        throw ToolUsageError(fmt::format("--level: cannot deal this level: {}", e.what()));
    }
    context.out << board.ToJson(2) << '\n';
    return 0;
}

CLI::App* DealCommand::Register(CLI::App& app) {
    CLI::App* deal =
        app.add_subcommand("deal", "Deal a level as the game does and print the board's saved JSON");
    deal->add_option_function<std::string>(
        "--level", [this](const std::string& v) { _options.level = v; },
        "Level string (fields separated by \"|\")");
    deal->add_option_function<std::string>(
        "--id", [this](const std::string& v) { _options.id = v; }, "Level id in the level catalogue");
    deal->add_option("--difficulty", _options.difficulty, "Difficulty name (default Medium)");
    deal->add_option_function<int>(
        "--seed", [this](const int& v) { _options.seed = v; }, "Seed that replaces the level's seed");
    deal->add_option("--game-type", _options.gameType,
                     "progression, daily or adventure (default progression)");
    deal->add_option("--objective", _options.objective, "Objective word, e.g. memory_tiles");
    return deal;
}

}  // namespace mahjong
