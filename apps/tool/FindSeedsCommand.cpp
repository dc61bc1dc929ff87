// find-seeds and review: the simulator's seed search and its report of configured seeds.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/tool/SimulatorCommands.h"

namespace mahjong {

namespace {

constexpr int kExitStopped = 130;  // as a shell reports a run ended by Ctrl-C
// The bars on both sides make this match a complete field: "|-1,-1,-1,-1,7|" does not match, and
// neither does the field at the end of a line without a closing bar.
constexpr const char* kUnseededField = "|-1,-1,-1,-1,-1|";

// Puts a comma before each id once the text is non-empty, so 12 and 13 give "12,13" and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// Accepts "all" in any mix of cases. The length is tested first so the three indexes exist, and
// the casts are needed because tolower is undefined for negative char values.
bool IsAll(const std::string& text) {
    return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'a' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'l' &&
           std::tolower(static_cast<unsigned char>(text[2])) == 'l';
}

}  // namespace

CLI::App* FindSeedsCommand::Register(CLI::App& app) {
    CLI::App* find = app.add_subcommand(
        "find-seeds",
        "Search seeds by simulated play: for one difficulty, the first seed in its band per level; for all "
        "(default), a seed per difficulty and the level's seeds field");
    AddLevelChoiceOptions(*find, _choice, true);
    find->add_option("--difficulty", _difficulty, "A difficulty name, or all (default)");
    find->add_option("--count", _count, "Deals per level when searching all difficulties (default 500)")
        ->check(CLI::NonNegativeNumber);
    find->add_option("--max-tries", _maxTries,
                     "Deals per level before a one-difficulty search reports none found (default 1000000)")
        ->check(CLI::PositiveNumber);
    AddSimulatorOptions(*find, _options);
    return find;
}

// Has two modes: "all" deals _count times per level, while a single difficulty searches up to
// _maxTries deals. The difficulty name is parsed before the session is built, so a wrong name
// costs no set-up.
int FindSeedsCommand::Run(ToolContext& context) {
    const bool all = IsAll(_difficulty);
    const LevelDifficulty difficulty =
        all ? LevelDifficulty::Unknown : ParseDifficultyName("--difficulty", _difficulty);
    SimulatorSession session(_options, context);
    const std::vector<std::string> ids = session.ChosenIds(_choice);
    if (ids.empty()) return 0;
    LevelReviewTool& review = session.Review();
    GameResultSimulator& simulator = session.Simulator();
    // The route must be set before the loop below, which reads the current level and steps along
    // it.
    review.SetRoute(ids);
    std::unique_ptr<SimulatorOperation> operation;
    if (all) {
        // A run over a bucket or the catalogue goes on where an earlier one stopped: levels
        // whose seeds field is already filled in are skipped, as the chain skips them.
        const bool skipSeeded = !_choice.ids.has_value();
        if (skipSeeded) {
            // Leaves the review tool standing on the first level whose seeds field is unfilled.
            // With A filled, B unfilled and C after it, A is reported as skipped and the search
            // begins at B. A level without a line is skipped too, and when the route runs out
            // there is nothing to do, which counts as success.
            for (;;) {
                const std::optional<std::string> line = review.CurrentLevelString();
                if (line && line->find(kUnseededField) != std::string::npos) break;
                simulator.Report("Skip Level " + review.CurrentLevelId());
                if (!review.NextLevel()) return 0;
            }
        }
        operation = simulator.StartPrintSimulateActiveGameResults(_count, -1, _options.depth, true, true,
                                                                  LevelDifficulty::Unknown, skipSeeded);
    } else {
        // This search takes its levels as one comma-separated string rather than from the review
        // tool's current position.
        operation =
            simulator.StartFindGameSeedForDifficulty(Joined(ids), _options.depth, difficulty, _maxTries);
    }
    // A false result from the session means the run was stopped, and the exit code tells scripts
    // so.
    return session.Run(*operation, ids) ? 0 : kExitStopped;
}

CLI::App* ReviewCommand::Register(CLI::App& app) {
    CLI::App* review = app.add_subcommand(
        "review",
        "Simulate each level with its own seed for a difficulty and list the deals outside its band");
    AddLevelChoiceOptions(*review, _choice, true);
    review->add_option("--difficulty", _difficulty, "Difficulty whose configured seed is reviewed")
        ->required();
    review->add_option("--count", _count, "Ratings of each level's seed (default 1)")
        ->check(CLI::PositiveNumber);
    AddSimulatorOptions(*review, _options);
    return review;
}

// One operation covers the whole route, but it is started with the seed of the first level at the
// chosen difficulty.
int ReviewCommand::Run(ToolContext& context) {
    const LevelDifficulty difficulty = ParseDifficultyName("--difficulty", _difficulty);
    SimulatorSession session(_options, context);
    const std::vector<std::string> ids = session.ChosenIds(_choice);
    // Besides ending early, this protects the call to front() below, which is undefined on an
    // empty list.
    if (ids.empty()) return 0;
    session.Review().SetRoute(ids);
    GameResultSimulator& simulator = session.Simulator();
    // If the first level cannot be built, the operation is started with -1 in place of its seed.
    const std::optional<LevelData> first = simulator.SimulationLevel(ids.front(), difficulty);
    std::unique_ptr<SimulatorOperation> operation = simulator.StartPrintSimulateActiveGameResults(
        _count, first ? first->Seed : -1, _options.depth, false, true, difficulty);
    return session.Run(*operation, ids) ? 0 : kExitStopped;
}

}  // namespace mahjong
