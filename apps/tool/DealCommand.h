#pragma once
// mahjong-tool deal: builds a level's board as the game does and prints its saved form.
#include <optional>
#include <string>

#include "apps/tool/ToolCommand.h"

namespace mahjong {

struct DealOptions {
    std::optional<std::string> level;  // a level string
    std::optional<std::string> id;     // a level id of the catalogue
    std::string difficulty;            // through ParseLevelDifficulty; empty gives Medium
    std::optional<int> seed;           // replaces the level's seed
    std::string gameType = "progression";
    std::string objective;   // through ParseLevelObjective
    std::string contentDir;  // the catalogue of --id
};

// Writes the dealt board's saved JSON to context.out. Throws ToolUsageError on bad input.
int RunDeal(const DealOptions& options, ToolContext& context);

class DealCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override { return RunDeal(_options, context); }

private:
    DealOptions _options;
};

}  // namespace mahjong
