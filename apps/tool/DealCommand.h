#pragma once
// mahjong-tool deal: builds a level's board as the game does and prints its saved form.
#include <cstddef>
#include <optional>
#include <string>

#include "apps/tool/ToolCommand.h"

namespace mahjong {

// Largest level the tool deals: the longest shipped layouts have a few hundred positions,
// and the deal search grows steeply with the count (5,000 positions take half a minute).
inline constexpr std::size_t kMaxDealPositions = 1000;
// Longest level text (--level or the file of --level-file).
inline constexpr std::size_t kMaxDealLevelBytes = 256 * 1024;

struct DealOptions {
    std::optional<std::string> level;      // a level string
    std::optional<std::string> levelFile;  // a file holding one level string
    std::optional<std::string> id;         // a level id of the catalogue
    std::string difficulty;                // through ParseLevelDifficulty; empty gives Medium
    std::optional<int> seed;               // replaces the level's seed
    std::string gameType = "progression";
    std::string objective;   // through ParseLevelObjective
    std::string contentDir;  // the catalogue of --id
};

// Writes the dealt board's saved JSON to context.out. Throws ToolUsageError on bad input:
// no level, a level that does not parse, has no tiles, more than kMaxDealPositions, or
// cannot be dealt.
int RunDeal(const DealOptions& options, ToolContext& context);
// The one level string in a regular file of at most kMaxDealLevelBytes (line breaks at its
// end dropped). Throws ToolUsageError.
std::string ReadLevelFile(const std::string& path);

class DealCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override { return RunDeal(_options, context); }

private:
    DealOptions _options;
};

}  // namespace mahjong
