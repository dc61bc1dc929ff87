#pragma once
// mahjong-tool daily --date YYYY-MM-DD: the daily challenge's look-ups for a date (keys,
// level number, seed, bucket and level id) with the content's configuration, as the game
// computes them.
#include <string>

#include "apps/tool/ToolCommand.h"

namespace mahjong {

class DailyCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::string _contentDir;
    std::string _date;
};

}  // namespace mahjong
