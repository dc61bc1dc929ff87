/*
 * Passes the arguments after the program name to RunTool and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/tool/Tool.h"
#include "base/Random.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    mahjong::DefaultRandom random;
    return mahjong::RunTool(args, std::cout, std::cerr, random);
}
