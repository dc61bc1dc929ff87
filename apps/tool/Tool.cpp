#include "apps/tool/Tool.h"

#include <algorithm>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/tool/CountLevelsCommand.h"
#include "apps/tool/DailyCommand.h"
#include "apps/tool/DealCommand.h"
#include "apps/tool/SimulatorCommands.h"
#include "apps/tool/ToolCommand.h"
#include "apps/tool/ValidateContentCommand.h"

namespace mahjong {

namespace {

constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;

// Problems are reported on exactly one line.
void ReportLine(std::ostream& err, std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::replace(message.begin(), message.end(), '\r', ' ');
    err << "mahjong-tool: " << message << '\n';
}

struct NamedCommand {
    const char* name;  // the name its Register gives the sub-command
    std::unique_ptr<ToolCommand> command;
};

std::vector<NamedCommand> MakeCommands() {
    std::vector<NamedCommand> commands;
    commands.push_back({"deal", std::make_unique<DealCommand>()});
    commands.push_back({"count-levels", std::make_unique<CountLevelsCommand>()});
    commands.push_back({"validate-content", std::make_unique<ValidateContentCommand>()});
    commands.push_back({"rate", std::make_unique<RateCommand>()});
    commands.push_back({"find-seeds", std::make_unique<FindSeedsCommand>()});
    commands.push_back({"review", std::make_unique<ReviewCommand>()});
    commands.push_back({"find-unsolvable", std::make_unique<FindUnsolvableCommand>()});
    commands.push_back({"solve", std::make_unique<SolveCommand>()});
    commands.push_back({"survey-solvable", std::make_unique<SurveySolvableCommand>()});
    commands.push_back({"daily", std::make_unique<DailyCommand>()});
    return commands;
}

// A run of one named sub-command needs only that one registered: the options of the
// others are most of what setting up the command line costs. Everything else (the tool's
// own help, an unknown name, another sub-command's name later on the line) sees them all,
// so that help and errors read as before.
void KeepOnlyTheNamedCommand(std::vector<NamedCommand>& commands, const std::vector<std::string>& args) {
    auto named = [&](const std::string& arg) {
        return std::find_if(commands.begin(), commands.end(),
                            [&](const NamedCommand& c) { return arg == c.name; });
    };
    if (args.empty() || named(args[0]) == commands.end()) return;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (named(args[i]) != commands.end()) return;
    NamedCommand only = std::move(*named(args[0]));
    commands.clear();
    commands.push_back(std::move(only));
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, IRandom& random) {
    CLI::App app("Level designers' tool for the Mahjong solitaire game", "mahjong-tool");
    app.require_subcommand(1);

    std::vector<NamedCommand> commands = MakeCommands();
    KeepOnlyTheNamedCommand(commands, args);
    std::vector<CLI::App*> subApps;
    for (NamedCommand& command : commands)
        subApps.push_back(command.command->Register(app));

    // CLI11 would only say that a sub-command is required.
    if (!args.empty() && !args[0].empty() && args[0][0] != '-' &&
        std::none_of(subApps.begin(), subApps.end(),
                     [&](CLI::App* sub) { return sub->check_name(args[0]); })) {
        ReportLine(err, "unknown sub-command \"" + args[0] + "\"; run with --help");
        return kExitUsage;
    }

    try {
        // CLI11 takes a vector of arguments last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        ReportLine(err, e.what());
        return kExitUsage;
    }

    ToolContext context{out, err, random};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!subApps[i]->parsed()) continue;
        try {
            return commands[i].command->Run(context);
        } catch (const ToolUsageError& e) {
            ReportLine(err, e.what());
            return kExitUsage;
        } catch (const std::exception& e) {
            ReportLine(err, std::string("internal error: ") + e.what());
            return kExitInternal;
        }
    }
    ReportLine(err, "no sub-command given; run with --help");
    return kExitUsage;
}

}  // namespace mahjong
