#pragma once
// Where the values of a JSON text start, by JSON pointer ("/onboarding/3/levels/0"), so
// that a problem found in a parsed record can name its line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mahjong {

class JsonLines {
public:
    // Scans text that already parsed as JSON; on anything else it records what it can.
    explicit JsonLines(std::string_view text);

    // The line of the value at the pointer, else of its closest enclosing value; 1 when
    // nothing is known.
    int32_t LineOf(const std::string& pointer) const;

    // Line (1-based) of a byte offset.
    static int32_t LineAt(std::string_view text, std::size_t offset);

private:
    std::map<std::string, int32_t> _lines;
};

}  // namespace mahjong
