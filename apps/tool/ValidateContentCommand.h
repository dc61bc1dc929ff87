#pragma once
// mahjong-tool validate-content: checks the level files, the bucket table and the record
// defaults. Each problem is one line "FILE:LINE: problem" on stderr (exit status 1); when
// all is well, one summary line on stdout (exit status 0).
#include <string>

#include "apps/tool/ToolCommand.h"

namespace mahjong {

class ValidateContentCommand final : public ToolCommand {
public:
    CLI::App* Register(CLI::App& app) override;
    int Run(ToolContext& context) override;

private:
    std::string _contentDir;
};

}  // namespace mahjong
