#pragma once
// Bad input to a mahjong-tool command: the tool reports it as one line on stderr with exit
// status 2. Only this type means bad input; any other exception out of a command is a
// fault of the tool (exit 1), so commands turn what they know to be the user's mistake
// into this type where they find it.
#include <stdexcept>

namespace mahjong {

class ToolUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace mahjong
