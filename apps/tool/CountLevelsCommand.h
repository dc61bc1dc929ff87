#pragma once
// mahjong-tool count-levels: the number of level lines per family of the content.
#include <string>

#include "apps/tool/ToolCommand.h"

namespace mahjong {

class CountLevelsCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::string _contentDir;
};

}  // namespace mahjong
