/*
 * Runs the content check on the folder named on the command line. Register ties the option to
 * _contentDir and Run reads it, so the same object must serve both.
 */
#include "apps/tool/ValidateContentCommand.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/tool/ToolCatalogue.h"
#include "base/Log.h"
#include "levels/ContentCheck.h"

namespace mahjong {

CLI::App* ValidateContentCommand::Register(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "validate-content", "Check the level files, the bucket table and the record defaults of the content");
    AddContentOption(*command, _contentDir);
    return command;
}

int ValidateContentCommand::Run(ToolContext& context) {
    // With an error code, a failed lookup gives false instead of throwing, so it too ends as bad
    // input.
    std::error_code ec;
    if (!std::filesystem::is_directory(_contentDir, ec)) {
        throw ToolUsageError(fmt::format("--content {}: not a folder", _contentDir));
    }
    // Every problem is reported below with its place; the loaders' log lines would repeat them.
    ContentCheckResult result;
    {
        ScopedLogSink quiet([](LogLevel, std::string_view) {});
        result = CheckContent(ContentFiles(_contentDir));
    }
    for (const ContentProblem& problem : result.problems)
        context.err << problem.ToString() << '\n';
    // On failure the summary goes to err as well, so out stays empty.
    if (!result.Passed()) {
        context.err << result.Summary() << '\n';
        return 1;
    }
    context.out << result.Summary() << '\n';
    return 0;
}

}  // namespace mahjong
