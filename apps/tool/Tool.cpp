#include "apps/tool/Tool.h"

#include <algorithm>
#include <memory>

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

std::vector<std::unique_ptr<ToolCommand>> MakeCommands() {
    std::vector<std::unique_ptr<ToolCommand>> commands;
    commands.push_back(std::make_unique<DealCommand>());
    commands.push_back(std::make_unique<CountLevelsCommand>());
    commands.push_back(std::make_unique<ValidateContentCommand>());
    commands.push_back(std::make_unique<RateCommand>());
    commands.push_back(std::make_unique<FindSeedsCommand>());
    commands.push_back(std::make_unique<ReviewCommand>());
    commands.push_back(std::make_unique<FindUnsolvableCommand>());
    commands.push_back(std::make_unique<SolveCommand>());
    commands.push_back(std::make_unique<SurveySolvableCommand>());
    commands.push_back(std::make_unique<DailyCommand>());
    return commands;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, IRandom& random) {
    CLI::App app("Level designers' tool for the Mahjong solitaire game", "mahjong-tool");
    app.require_subcommand(1);

    std::vector<std::unique_ptr<ToolCommand>> commands = MakeCommands();
    std::vector<CLI::App*> subApps;
    for (auto& command : commands)
        subApps.push_back(command->Register(app));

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
            return commands[i]->Run(context);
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
