/*
 * Prints one line of JSON with the daily challenge's values for a date. Run checks the date and
 * then the content folder before it builds a catalogue, so bad input ends in a usage error with
 * nothing printed. The keys, level number and seed come from the date alone; the bucket and level
 * also need the configured bucket list.
 */
#include "apps/tool/DailyCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "apps/tool/ToolCatalogue.h"
#include "features/daily/DailyChallengeConfig.h"
#include "features/daily/DailyChallengeData.h"

namespace mahjong {

CLI::App* DailyCommand::Register(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "daily", "Print the daily challenge's keys, level number, seed, bucket and level of a date");
    command->add_option("--date", _date, "The day, YYYY-MM-DD")->required();
    AddContentOption(*command, _contentDir);
    return command;
}

int DailyCommand::Run(ToolContext& context) {
    // The whole text must match, so 2024-1-5 is refused here. The pattern checks digits, not
    // ranges: 2024-02-31 passes and is left to the parse below.
    static const std::regex shape(R"(\d{4}-\d{2}-\d{2})");
    DateTime date;
    bool valid = std::regex_match(_date, shape);
    if (valid) {
        try {
            date = DateTime::Parse(_date);
        } catch (const std::exception&) {
            valid = false;
        }
    }
    if (!valid || date.Year() < 1)
        throw ToolUsageError(fmt::format("--date {}: not a date YYYY-MM-DD", _date));

    std::error_code ec;
    // With an error_code the check returns false instead of throwing, so a path that cannot be
    // looked up gets the same message.
    if (!std::filesystem::is_directory(_contentDir, ec)) {
        throw ToolUsageError(fmt::format("--content {}: not a folder", _contentDir));
    }
    // An empty bucket list or bucket is reported as nulls below, not as log lines.
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    ToolCatalogue catalogue(_contentDir, context.random);
    const DailyChallengeConfig config =
        ReadContentDefault<DailyChallengeConfig>(ContentFiles(_contentDir), ConfigKeys::DailyChallenge);
    nlohmann::ordered_json out;
    out["date"] = DailyChallengeData::IsoDay(date);
    out["date_key"] = DailyChallengeData::DateKey(date);
    out["month_key"] = DailyChallengeData::MonthKey(date);
    out["level_number"] = DailyChallengeDraw::GetLevel(date);
    out["seed"] = DailyChallengeDraw::DateSeed(date);
    std::string levelId;
    std::optional<int> bucket;
    bucket = DailyChallengeDraw::DrawBucket(config.buckets, date);
    levelId = DailyChallengeDraw::DrawLevelId(catalogue.Reader(), config.buckets, date);
    // A bucket without a level counts as no draw: if bucket 3 is drawn but the level id is empty,
    // both fields are null.
    out["bucket"] = bucket && !levelId.empty() ? nlohmann::ordered_json(*bucket) : nlohmann::ordered_json();
    out["level_id"] = levelId.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(levelId);
    context.out << out.dump() << '\n';
    return 0;
}

}  // namespace mahjong
