/*
 * Gives the simulator sub-commands their common setup and a loop that runs one operation step by
 * step. The option functions fill plain structs while the command line is parsed; a
 * SimulatorSession is then built from them, loads the content folder and connects its reader,
 * review tool, threads and simulator. ChosenIds turns a LevelChoice into a checked list of ids,
 * which Run takes as the route for its progress bar. Results reach the context's out stream
 * through Write, while the bar, warnings and the stop notice go to err. Ctrl-C arrives through
 * g_interrupted, which the signal handler sets and Run polls between steps.
 */
#include "apps/tool/SimulatorSession.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "board/GameData.h"
#include "board/Text.h"

namespace mahjong {

namespace {

// A signal handler may portably write little more than a flag of this type, so OnInterrupt only
// records the request and Run acts on it later.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
    // A second Ctrl-C ends the tool at once.
    std::signal(SIGINT, SIG_DFL);
}

// Catches Ctrl-C for its lifetime.
class InterruptScope {
public:
    InterruptScope() {
        // Cleared before the handler goes in: a Ctrl-C from an earlier run must not stop this one,
        // and one that comes right after the installation must not be wiped.
        g_interrupted = 0;
        _previous = std::signal(SIGINT, OnInterrupt);
    }
    // SIG_ERR is the failure result of std::signal and not a handler, so it must not be installed;
    // the default action takes its place.
    ~InterruptScope() { std::signal(SIGINT, _previous == SIG_ERR ? SIG_DFL : _previous); }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    void (*_previous)(int) = SIG_DFL;
};

// Removes blanks and tabs anywhere in the text, not just at the ends, so "Very Easy" and
// "veryeasy" both become "veryeasy".
std::string Normalized(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        // std::tolower is undefined for negative values, which a plain char above 127 can be,
        // hence the cast to unsigned char.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

// The options are bound by reference, so the struct must still exist when the command line is
// parsed, and its initial values stand for options not given.
void AddSimulatorOptions(CLI::App& command, SimulatorOptions& options) {
    command.add_option("--depth", options.depth, "Playouts per deal (default 100)")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--jobs", options.jobs, "Threads (default: every core)")
        ->check(CLI::NonNegativeNumber);
    command.add_option(
        "--random-seed", options.randomSeed,
        "Root of every random draw of the run (default 1); the same seed gives the same figures");
    AddContentOption(command, options.contentDir);
}

// The callbacks set the optionals only when their option is present; ChosenIds counts on that to
// see which choice was made.
void AddLevelChoiceOptions(CLI::App& command, LevelChoice& choice, bool withShard) {
    command.add_option_function<std::string>(
        "--ids", [&choice](const std::string& v) { choice.ids = v; }, "Comma-separated level ids");
    command.add_option_function<int32_t>(
        "--bucket", [&choice](const int32_t& v) { choice.bucket = v; }, "The levels of one bucket");
    command.add_flag("--catalogue", choice.catalogue,
                     "Every level of every bucket, buckets ascending (levels that already carry seeds are "
                     "skipped by a search of all difficulties)");
    if (withShard) {
        command.add_option("--shard", choice.shard,
                           "K/N: the K-th of N contiguous parts of the levels; the outputs of parts 1..N "
                           "concatenate to the whole run's");
    }
}

LevelDifficulty ParseDifficultyName(const std::string& option, const std::string& text, bool allowUnknown) {
    const std::string word = Normalized(text);
    for (LevelDifficulty d : {LevelDifficulty::Unknown, LevelDifficulty::VeryEasy, LevelDifficulty::Easy,
                              LevelDifficulty::Medium, LevelDifficulty::Hard, LevelDifficulty::VeryHard}) {
        // Both sides are normalized, so the names accepted are those ToString gives. Unknown
        // without allowUnknown falls through to the error.
        if (word == Normalized(ToString(d)) && (allowUnknown || d != LevelDifficulty::Unknown)) return d;
    }
    throw ToolUsageError(fmt::format(
        "{}: unknown difficulty \"{}\" (expected VeryEasy, Easy, Medium, Hard or VeryHard)", option, text));
}

std::pair<std::size_t, std::size_t> ShardRange(const std::string& shard, std::size_t count) {
    if (shard.empty()) return {0, count};
    const auto slash = shard.find('/');
    // Text without a slash leaves both numbers empty and so ends in the same error as unreadable
    // ones.
    const std::optional<int32_t> k =
        slash == std::string::npos ? std::nullopt : ParseInt32(shard.substr(0, slash));
    const std::optional<int32_t> n =
        slash == std::string::npos ? std::nullopt : ParseInt32(shard.substr(slash + 1));
    if (!k || !n || *n < 1 || *k < 1 || *k > *n) {
        throw ToolUsageError(fmt::format("--shard {}: expected K/N with 1 <= K <= N", shard));
    }
    const auto parts = static_cast<std::size_t>(*n);
    const auto index = static_cast<std::size_t>(*k - 1);
    // Each part ends where the next begins, so the parts neither overlap nor leave gaps. With 10
    // items, 1/3, 2/3 and 3/3 give [0,3), [3,6) and [6,10). With more parts than items some parts
    // are empty.
    return {count * index / parts, count * (index + 1) / parts};
}

// Members are built in the order the class declares them: _random comes before the catalogue that
// is given it, and the catalogue before the review tool and simulator that use its reader. The
// simulator gets the full 64-bit seed, _random a mixed 32-bit one. The message callback holds
// this, so the session must stay where it was built.
SimulatorSession::SimulatorSession(const SimulatorOptions& options, ToolContext& context)
    : _context(context),
      _random(static_cast<uint32_t>(MixBits(options.randomSeed))),
      _catalogue([&] {
          // With an error_code the check returns false on a file system error instead of throwing,
          // so that case is reported as a usage error too.
          std::error_code ec;
          if (!std::filesystem::is_directory(options.contentDir, ec)) {
              throw ToolUsageError(fmt::format("--content {}: not a folder", options.contentDir));
          }
          ScopedLogSink quiet([](LogLevel, std::string_view) {});
          return std::make_unique<ToolCatalogue>(options.contentDir, _random);
      }()),
      _review(_catalogue->Reader()),
      _runner(options.jobs),
      _simulator(_catalogue->Reader(), _review, DealLevelBoard, _runner, options.randomSeed,
                 [this](const std::string& message) { Write(message); }) {}

void SimulatorSession::Write(const std::string& message) {
    _context.out << message;
    // The empty test must come first, since back() on an empty string is undefined. An empty
    // message prints a blank line.
    if (message.empty() || message.back() != '\n') _context.out << '\n';
    _context.out.flush();
}

std::vector<std::string> SimulatorSession::ChosenIds(const LevelChoice& choice) {
    // Counts which options are present, not their values, so bucket 0 counts as given.
    const int given = (choice.ids ? 1 : 0) + (choice.bucket ? 1 : 0) + (choice.catalogue ? 1 : 0);
    if (given != 1) throw ToolUsageError("give exactly one of --ids ID,ID,..., --bucket B or --catalogue");
    std::vector<std::string> ids;
    LevelsReader& reader = Reader();
    if (choice.ids) {
        std::string rest = *choice.ids;
        std::size_t start = 0;
        // For "12, 34" the first piece ends at 2 and start becomes 3; the second ends at the size,
        // 6, and start becomes 7, which ends the loop.
        while (start <= rest.size()) {
            std::size_t comma = rest.find(',', start);
            if (comma == std::string::npos) comma = rest.size();
            std::string id = rest.substr(start, comma - start);
            // A piece of blanks only is emptied here; the next line then computes npos + 1, which
            // wraps to 0, and the piece is skipped.
            id.erase(0, id.find_first_not_of(" \t"));
            id.erase(id.find_last_not_of(" \t") + 1);
            if (!id.empty()) ids.push_back(id);
            start = comma + 1;
        }
        if (ids.empty()) throw ToolUsageError("--ids: no level id given");
    } else if (choice.bucket) {
        if (!reader.GetDataForBucket(*choice.bucket)) {
            throw ToolUsageError(fmt::format("--bucket {}: no such bucket", *choice.bucket));
        }
        for (const std::string& line : reader.GetLevelsInBucket(*choice.bucket))
            ids.push_back(LevelsReader::GetId(line));
    } else {
        ids = LevelReviewTool::CatalogueIds(reader);
    }
    // The shard is cut before the levels are checked, so a part spends time only on its own
    // levels.
    const auto [begin, end] = ShardRange(choice.shard, ids.size());
    ids = std::vector<std::string>(ids.begin() + static_cast<std::ptrdiff_t>(begin),
                                   ids.begin() + static_cast<std::ptrdiff_t>(end));
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    for (const std::string& id : ids) {
        std::optional<LevelData> level = _simulator.SimulationLevel(id, LevelDifficulty::Easy);
        if (!level) throw ToolUsageError(fmt::format("--ids: no level {} in the catalogue", id));
        // A level that cannot be dealt would otherwise stop a long run half-way.
        try {
            // The trial deal is handed its own generator with a fixed seed instead of the
            // session's _random; its board is discarded.
            DefaultRandom random(1);
            DealLevelBoard(*level, random);
        } catch (const std::exception& e) {
            throw ToolUsageError(fmt::format("level {} cannot be dealt: {}", id, e.what()));
        }
    }
    return ids;
}

bool SimulatorSession::Run(SimulatorOperation& operation, const std::vector<std::string>& route) {
    // The bar redraws itself with carriage returns, which would clutter a file or a captured
    // stream.
    const bool bar = &_context.err == &std::cerr && isatty(STDERR_FILENO);
    // Board notes (a seed that needed the next one) are not the run's output.
    ScopedLogSink sink([this](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) _context.err << "[warning] " << line << '\n';
    });
    InterruptScope interrupt;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    bool stopped = false;
    for (;;) {
        // The stop is requested once, and stepping goes on until Step returns false, so the
        // operation can still finish its output.
        if (g_interrupted && !stopped) {
            _simulator.StopPrintSimulateActiveGameResults();
            stopped = true;
        }
        if (!operation.Step()) break;
        const auto now = std::chrono::steady_clock::now();
        if (bar && now - last > std::chrono::milliseconds(200)) {
            last = now;
            const auto at = std::find(route.begin(), route.end(), _review.CurrentLevelId());
            const std::size_t done = at == route.end() ? 0 : static_cast<std::size_t>(at - route.begin());
            const std::size_t width = 30;
            // With 10 of 40 levels done, 30 * 10 / 40 gives 7 marks and 23 dashes. done stays
            // below the route's size, so the subtraction below cannot wrap.
            const std::size_t filled = route.empty() ? 0 : width * done / route.size();
            const double seconds = std::chrono::duration<double>(now - start).count();
            _context.err << fmt::format("\r[{}{}] level {}/{} {} deals {:.0f}s ", std::string(filled, '#'),
                                        std::string(width - filled, '-'), done + 1, route.size(),
                                        _simulator.Progress.load(), seconds)
                         << std::flush;
        }
    }
    if (bar) _context.err << "\r" << std::string(72, ' ') << "\r" << std::flush;
    // The flag is read again because Ctrl-C may have come during the last step, after the poll
    // above.
    if (stopped || g_interrupted) {
        _context.err << "mahjong-tool: stopped; what was found is above\n";
        return false;
    }
    return true;
}

LevelData ToolLevel(const std::optional<std::string>& levelString, const std::optional<std::string>& id,
                    LevelDifficulty difficulty, LevelsReader& reader, IRandom& random) {
    // Equal has_value results mean that both or neither were given.
    if (levelString.has_value() == id.has_value()) {
        throw ToolUsageError("give exactly one of --level STRING or --id LEVEL_ID");
    }
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    if (id) {
        const std::optional<int32_t> value = ParseInt32(*id);
        if (!value) throw ToolUsageError(fmt::format("--id {}: not a level id", *id));
        std::optional<LevelData> level = reader.GetLevelData(*id, 0, difficulty);
        if (!level) {
            // This second lookup only chooses the message: the raw line exists but gave no level,
            // or there is no line at all.
            if (reader.GetLevel(*value / LevelsReader::LevelMaskId, *value)) {
                throw ToolUsageError(fmt::format("--id {}: the level's line does not read as a level", *id));
            }
            throw ToolUsageError(fmt::format("--id {}: no such level", *id));
        }
        return std::move(*level);
    }
    std::string error;
    std::optional<LevelData> level = LevelData::TryParse(*levelString, difficulty, random, &error);
    if (!level) throw ToolUsageError(fmt::format("--level: {}", error));
    // Only a level parsed from a string is configured here; one from the reader is returned as it
    // came.
    level->InitializeConfigs(level->IsDynamicLevel() ? LevelType::Generated : LevelType::Specific, 0);
    return std::move(*level);
}

}  // namespace mahjong
