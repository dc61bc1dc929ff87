#pragma once
// Shared set-up of the fuzz targets: quiet logging and a random source that depends only
// on the input, so that every finding replays exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/Random.h"

namespace mahjong::fuzz {

// Log lines cost time and hide the fuzzer's own output; MAHJONG_FUZZ_LOG=1 keeps them.
inline void QuietLog() {
    if (std::getenv("MAHJONG_FUZZ_LOG") == nullptr) {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// FNV-1a of the input: the seed of the run's random source.
inline uint32_t SeedOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Several texts in one input, separated by lines that hold only the marker. The lines of
// each text are joined again with line feeds.
inline std::vector<std::string> SplitSections(std::string_view text, std::string_view marker = "%%") {
    std::vector<std::string> sections(1);
    bool firstLine = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (line == marker) {
            sections.emplace_back();
            firstLine = true;
        } else {
            if (!firstLine) sections.back() += '\n';
            sections.back() += line;
            firstLine = false;
        }
        if (end == std::string_view::npos) return sections;
        start = end + 1;
    }
}

}  // namespace mahjong::fuzz
