#pragma once
// The shape of a mahjong-tool sub-command. Each sub-command lives in its own source file,
// adds its CLI11 sub-app and options in Register, and does its work in Run once the
// command line has been parsed.
#include <ostream>

#include "apps/tool/ToolUsageError.h"

namespace CLI {
class App;
}

namespace mahjong {

class IRandom;

struct ToolContext {
    std::ostream& out;  // the command's result, and nothing else
    std::ostream& err;  // one line per problem
    IRandom& random;    // the unseeded generator
};

class ToolCommand {
public:
    virtual ~ToolCommand() = default;
    // Adds the sub-command to the tool's app and returns it.
    virtual CLI::App* Register(CLI::App& app) = 0;
    // Runs after a successful parse; returns the exit status. Throws ToolUsageError on
    // bad input.
    virtual int Run(ToolContext& context) = 0;
};

}  // namespace mahjong
