#pragma once
// A fault in the shipped content, with the place where it is.
#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace mahjong {

struct ContentProblem {
    std::string file;  // as shown to the reader (content root joined)
    int32_t line = 1;  // 1-based
    std::string message;

    // "FILE:LINE: message"
    std::string ToString() const { return fmt::format("{}:{}: {}", file, line, message); }
};

}  // namespace mahjong
