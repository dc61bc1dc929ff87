/*
 * Lists deals that offer no free pair, for the levels of a catalogue bucket or of a text file. Run
 * loads and checks the input, collects the level ids as a route, and starts the simulator's
 * operation on the same input. The session then drives that operation with the route.
 */
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/tool/SimulatorCommands.h"

namespace mahjong {

namespace {

// This is 64 * 1,048,576 = 67,108,864 bytes; a file of exactly that size is still accepted.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

}  // namespace

CLI::App* FindUnsolvableCommand::Register(CLI::App& app) {
    CLI::App* find =
        app.add_subcommand("find-unsolvable",
                           "Deal every level of a bucket or level file at each difficulty; list the deals "
                           "without a free pair (\"ID \\t SEED \\t DIFFICULTY\")");
    find->add_option_function<int32_t>(
        "--bucket", [this](const int32_t& v) { _bucket = v; }, "A bucket of the catalogue");
    find->add_option_function<std::string>(
        "--file", [this](const std::string& v) { _file = v; }, "A text file of level strings, one a line");
    find->add_option("--random-seed", _options.randomSeed, "Root of every random draw (default 1)");
    AddContentOption(*find, _options.contentDir);
    return find;
}

int FindUnsolvableCommand::Run(ToolContext& context) {
    // Equal answers mean both or neither option was given, and both cases are refused.
    if (_bucket.has_value() == _file.has_value()) {
        throw ToolUsageError("find-unsolvable needs exactly one of --bucket B or --file PATH");
    }
    std::string text;
    if (_file) {
        // Opening at the end lets tellg report the size before anything is read; it gives -1 on
        // failure, which the check below catches. Without the seek back to 0 the text would come
        // out empty.
        std::ifstream in(*_file, std::ios::binary | std::ios::ate);
        if (!in) throw ToolUsageError(fmt::format("--file {}: cannot be read", *_file));
        const std::streamoff size = in.tellg();
        if (size < 0 || size > kMaxFileBytes) {
            throw ToolUsageError(fmt::format("--file {}: not a level file of at most 64 MB", *_file));
        }
        in.seekg(0);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    }
    // Register offers no option for the number of jobs, so it is fixed here, before the session
    // receives the options.
    _options.jobs = 1;
    SimulatorSession session(_options, context);
    GameResultSimulator& simulator = session.Simulator();
    std::unique_ptr<SimulatorOperation> operation;
    std::vector<std::string> route;
    if (_bucket) {
        // Tells a bucket that does not exist from one that merely has no levels.
        if (!session.Reader().GetDataForBucket(*_bucket)) {
            throw ToolUsageError(fmt::format("--bucket {}: no such bucket", *_bucket));
        }
        for (const std::string& line : session.Reader().GetLevelsInBucket(*_bucket))
            route.push_back(LevelsReader::GetId(line));
        operation = simulator.FindUnsolvableLevels(*_bucket);
    } else {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Lines without a bar, such as blank ones, add no id to the route, though the
            // operation still receives the whole text.
            if (line.find('|') != std::string::npos) route.push_back(LevelsReader::GetId(line));
        }
        operation = simulator.FindUnsolvableLevels(text);
    }
    return session.Run(*operation, route) ? 0 : 130;
}

}  // namespace mahjong
