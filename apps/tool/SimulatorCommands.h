#pragma once
// The difficulty simulator's sub-commands of mahjong-tool:
//   rate             the winnable percent of one deal, as JSON
//   find-seeds       seeds for one difficulty, or for all five (the seeds field), per level
//   review           the deals whose configured seed falls outside its difficulty's band
//   find-unsolvable  the deals that have no first move
//   solve            an exact answer for one board, with a winning move list
//   survey-solvable  how many dealt boards of each level the solver can clear
#include <cstdint>
#include <optional>
#include <string>

#include "apps/tool/SimulatorSession.h"
#include "apps/tool/ToolCommand.h"

namespace mahjong {

class RateCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::optional<std::string> _level;
    std::optional<std::string> _id;
    std::string _difficulty;
    std::optional<int32_t> _seed;
    SimulatorOptions _options;
};

class FindSeedsCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    LevelChoice _choice;
    std::string _difficulty = "all";
    int32_t _count = 500;
    int64_t _maxTries = GameResultSimulator::DefaultMaxTries;
    SimulatorOptions _options;
};

class ReviewCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    LevelChoice _choice;
    std::string _difficulty;
    int32_t _count = 1;
    SimulatorOptions _options;
};

class FindUnsolvableCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::optional<int32_t> _bucket;
    std::optional<std::string> _file;
    SimulatorOptions _options;
};

class SolveCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::optional<std::string> _level;
    std::optional<std::string> _id;
    std::optional<std::string> _board;
    std::string _difficulty;
    std::optional<int32_t> _seed;
    int64_t _nodeLimit = 0;  // set in Register
    uint64_t _randomSeed = 1;
    std::string _contentDir;
};

class SurveySolvableCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    LevelChoice _choice;
    std::string _difficulty = "Medium";
    int32_t _deals = 20;
    bool _drawSeeds = false;
    int64_t _nodeLimit = 0;
    SimulatorOptions _options;
};

}  // namespace mahjong
