/*
 * Builds one board from a level and prints it as JSON. The level comes from text, from a file or
 * from the catalogue; the three sources meet in RunDeal, which applies the same size checks, seed
 * override and objective to each before the board is initialised. Bad input is turned into
 * ToolUsageError with the name of the option at fault, and nothing is written until the board is
 * complete.
 */
#include "apps/tool/DealCommand.h"

#include <filesystem>
#include <fstream>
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

// Gives the option name for error messages. It relies on RunDeal having checked that exactly one
// source is set; with none set it would still answer "--level".
const char* LevelOption(const DealOptions& options) {
    return options.id ? "--id" : options.levelFile ? "--level-file" : "--level";
}

// The match is exact and case-sensitive, so "Daily" is refused like an unknown word.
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
    // The id is needed as a number as well as text: the catalogue is opened with it, and the
    // look-up for the error message divides it.
    const std::optional<int32_t> levelId = ParseInt32(id);
    if (!levelId) throw ToolUsageError(fmt::format("--id {}: not a level id", id));
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        throw ToolUsageError(fmt::format("--content {}: not a folder", contentDir));
    }
    // Whatever keeps the level from being dealt is reported as the one line below.
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    ToolCatalogue catalogue(contentDir, random, *levelId);
    std::optional<LevelData> level = catalogue.Reader().GetLevelData(id, 0, difficulty);
    if (!level) {
        // This second look-up only picks the message. A line that is found here although
        // GetLevelData gave nothing exists but cannot be read as a level; otherwise the id is
        // absent.
        if (catalogue.Reader().GetLevel(*levelId / LevelsReader::LevelMaskId, *levelId)) {
            throw ToolUsageError(
                fmt::format("--id {}: the level's line in {} does not read as a level", id, contentDir));
        }
        throw ToolUsageError(fmt::format("--id {}: no such level in {}", id, contentDir));
    }
    // The level sits inside an optional, so a plain return of *level would copy it; the move
    // avoids that.
    return std::move(*level);
}

// The level text of --level or --level-file.
std::string LevelText(const DealOptions& options) {
    // One branch is an existing string and the other a temporary, so the conditional yields a
    // temporary either way. Binding it to a const reference keeps it alive until the function
    // returns.
    const std::string& text = options.level ? *options.level : ReadLevelFile(*options.levelFile);
    // This is needed for files too, because ReadLevelFile allows two extra bytes for a line break.
    // A file of 262,145 bytes without one passes there and is refused here.
    if (text.size() > kMaxDealLevelBytes) {
        throw ToolUsageError(fmt::format("{}: the level is {} bytes, more than the {} a level may have",
                                         LevelOption(options), text.size(), kMaxDealLevelBytes));
    }
    return text;
}

// What the deal itself would refuse with an exception is the user's input, reported as such.
void CheckDealable(const LevelData& level, const char* option) {
    // Three cases are refused: no positions, more than 1000, and an odd count in a generated
    // level. With 71 positions a generated level fails, while a level that is not generated passes
    // this check.
    const std::size_t positions = level.TilePositions.size();
    if (positions == 0) {
        throw ToolUsageError(fmt::format(
            "{}: the level has no tiles (no position code of its layer fields is an integer)", option));
    }
    if (positions > kMaxDealPositions) {
        throw ToolUsageError(
            fmt::format("{}: the level has {} tile positions, more than the {} the tool deals", option,
                        positions, kMaxDealPositions));
    }
    if (level.IsDynamicLevel() && positions % 2 != 0) {
        throw ToolUsageError(
            fmt::format("{}: cannot deal this level: a generated level needs an even number of tile "
                        "positions, this one has {}",
                        option, positions));
    }
}

}  // namespace

// Checks the kind and size of the file before opening it, so the buffer allocated below is bounded
// by the limit. An empty file gives an empty string, not an error.
std::string ReadLevelFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) throw ToolUsageError(fmt::format("--level-file {}: {}", path, ec.message()));
    // Pipes and devices are turned away before the open, which could block on them, and they have
    // no size to check.
    if (!std::filesystem::is_regular_file(status))
        throw ToolUsageError(fmt::format("--level-file {}: not a regular file", path));
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ToolUsageError(fmt::format("--level-file {}: {}", path, ec.message()));
    // Room for the line break of an editor on top of the level itself.
    if (size > kMaxDealLevelBytes + 2) {
        throw ToolUsageError(fmt::format("--level-file {}: {} bytes, more than the {} a level may have", path,
                                         size, kMaxDealLevelBytes));
    }
    // Binary mode keeps the number of characters read equal to the size on disk. If the file
    // shrinks in between, the short read sets the stream's fail state and is reported below.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) throw ToolUsageError(fmt::format("--level-file {}: cannot be read", path));
    // Trailing breaks go first so that the search below finds only a break between lines:
    // "a|b\r\n" becomes "a|b" and is accepted, while "a|b\nc|d" is refused.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.find('\n') != std::string::npos)
        throw ToolUsageError(fmt::format("--level-file {}: holds more than one line; give one level", path));
    return text;
}

// The sources and the game type are checked before a level is read. The level is then obtained,
// checked and adjusted, and only after that handed to the board.
int RunDeal(const DealOptions& options, ToolContext& context) {
    // Each has_value counts as 0 or 1, so the sum is the number of sources given: --level together
    // with --id makes 2 and is refused, as is 0.
    const int sources = options.level.has_value() + options.levelFile.has_value() + options.id.has_value();
    if (sources != 1) {
        throw ToolUsageError("deal needs exactly one of --level STRING, --level-file PATH or --id LEVEL_ID");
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
            // Text given directly does not pass through the catalogue's reader, so it is parsed
            // and configured here. Parsing comes first because the level type is chosen by asking
            // the parsed level.
            level.emplace(LevelText(options), difficulty);
            level->ParseLevelData(context.random);
            level->InitializeConfigs(level->IsDynamicLevel() ? LevelType::Generated : LevelType::Specific, 0);
        }
        // Both paths meet here, so the limits hold for catalogue levels as well, and they are
        // applied before the costly deal.
        CheckDealable(*level, LevelOption(options));
        // The test is whether a seed was given, not its value, so --seed 0 also replaces the
        // level's own.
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
        // Format errors from parsing the text and from initialising the board both end here and
        // get the option's name in front.
        throw ToolUsageError(fmt::format("{}: {}", LevelOption(options), e.what()));
    }
    context.out << board.ToJson(2) << '\n';
    return 0;
}

// The callbacks run only for options that appear on the command line, which leaves the others as
// empty optionals for RunDeal to count. They capture this, so the command object must outlive the
// parsing.
CLI::App* DealCommand::Register(CLI::App& app) {
    CLI::App* deal =
        app.add_subcommand("deal", "Deal a level as the game does and print the board's saved JSON");
    deal->add_option_function<std::string>(
        "--level", [this](const std::string& v) { _options.level = v; },
        "Level string (fields separated by \"|\")");
    deal->add_option_function<std::string>(
        "--level-file", [this](const std::string& v) { _options.levelFile = v; },
        "File holding one level string (for levels longer than a command line allows)");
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
