/*
 * Prints the level counts of a content folder. Parsing the command line fills in the folder, and
 * Run then builds a catalogue from it and writes one line per entry.
 */
#include "apps/tool/CountLevelsCommand.h"

#include <CLI/CLI.hpp>

#include "apps/tool/ToolCatalogue.h"
#include "base/Log.h"

namespace mahjong {

CLI::App* CountLevelsCommand::Register(CLI::App& app) {
    CLI::App* command = app.add_subcommand("count-levels", "Print the number of level lines per family");
    AddContentOption(*command, _contentDir);
    return command;
}

int CountLevelsCommand::Run(ToolContext& context) {
    ToolCatalogue catalogue(_contentDir, context.random);
    // The counts are printed below; their log lines would only repeat them.
    std::vector<std::string> lines;
    {
        // The sink lasts for this inner block alone: warnings and errors still reach the error
        // stream, lower levels are dropped.
        ScopedLogSink quiet([&](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) context.err << message << '\n';
        });
        lines = catalogue.Reader().CountLevels();
    }
    for (const std::string& line : lines)
        context.out << line << '\n';
    return 0;
}

}  // namespace mahjong
