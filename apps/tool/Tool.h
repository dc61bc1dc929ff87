#pragma once
// mahjong-tool: the level designers' command line.
#include <ostream>
#include <string>
#include <vector>

namespace mahjong {

class IRandom;

// Runs the tool on the arguments after the program name. Exit status 0 on success,
// 2 on bad input (one line on err, nothing on out), 1 on an internal failure.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, IRandom& random);

}  // namespace mahjong
