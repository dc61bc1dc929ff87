#include "apps/tool/DealCommand.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/tool/ToolCatalogue.h"
#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/LevelData.h"
#include "board/Text.h"

namespace mahjong {

namespace {

GameType ParseGameType(const std::string& text) {
    if (text == "progression") return GameType::Progression;
    if (text == "daily") return GameType::Daily;
    if (text == "adventure") return GameType::Adventure;
    throw ToolUsageError(fmt::format(
        "--game-type: unknown game type \"{}\" (expected progression, daily or adventure)", text));
}

// A level of the catalogue, configured as the game configures a level it deals by id.
LevelData CatalogueLevel(const std::string& id, LevelDifficulty difficulty, const std::string& contentDir,
                         IRandom& random) {
    const std::optional<int32_t> levelId = ParseInt32(id);
    if (!levelId) throw ToolUsageError(fmt::format("--id {}: not a level id", id));
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        throw ToolUsageError(fmt::format("--content {}: not a folder", contentDir));
    }
    // Whatever keeps the level from being dealt is reported as the one line below.
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    ToolCatalogue catalogue(contentDir, random);
    std::optional<LevelData> level = catalogue.Reader().GetLevelData(id, 0, difficulty);
    if (!level) {
        if (catalogue.Reader().GetLevel(*levelId / LevelsReader::LevelMaskId, *levelId)) {
            throw ToolUsageError(
                fmt::format("--id {}: the level's line in {} does not read as a level", id, contentDir));
        }
        throw ToolUsageError(fmt::format("--id {}: no such level in {}", id, contentDir));
    }
    return std::move(*level);
}

}  // namespace

int RunDeal(const DealOptions& options, ToolContext& context) {
    if (options.level.has_value() == options.id.has_value()) {
        throw ToolUsageError("deal needs exactly one of --level STRING or --id LEVEL_ID");
    }
    const GameType gameType = ParseGameType(options.gameType);
    const LevelDifficulty difficulty = GameData::ParseLevelDifficulty(options.difficulty);
    const LevelObjective objective = GameData::ParseLevelObjective(options.objective);

    BoardData board;
    try {
        std::optional<LevelData> level;
        if (options.id) {
            level = CatalogueLevel(*options.id, difficulty, options.contentDir, context.random);
        } else {
            level.emplace(*options.level, difficulty);
            level->ParseLevelData(context.random);
            level->InitializeConfigs(level->IsDynamicLevel() ? LevelType::Generated : LevelType::Specific, 0);
        }
        if (options.seed) level->Seed = *options.seed;
        // The objective travels with the level, as it does for adventure games, so that
        // --objective reaches the board.
        level->Objective = objective;

        GameStartParameters parameters(gameType, "tool");
        parameters.difficulty = difficulty;
        parameters.objective = objective;
        board.Initialize(parameters);
        board.Initialize(*level, {}, context.random);
    } catch (const LevelFormatError& e) {
        throw ToolUsageError(fmt::format("--level: {}", e.what()));
    } catch (const std::logic_error& e) {
        // Levels that parse but cannot be dealt (a generated layout with an odd number of
        // positions).
        throw ToolUsageError(
            fmt::format("{}: cannot deal this level: {}", options.id ? "--id" : "--level", e.what()));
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
    AddContentOption(*deal, _options.contentDir);
    return deal;
}

}  // namespace mahjong
