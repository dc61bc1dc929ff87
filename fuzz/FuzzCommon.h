#pragma once
// Shared set-up of the fuzz targets: quiet logging and a random source that depends only
// on the input, so that every finding replays exactly.
#include <algorithm>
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

// Inputs that grow: the shapes that defeat parsers (deep nesting, many keys, huge numbers)
// are too large for the fuzzer to reach byte by byte, so an input may describe one. An input
// that starts with "\xffG", a shape byte and a 16-bit count (low byte first) becomes:
//   shape 0: the rest inside `count` arrays,       [[[...rest...]]]
//   shape 1: the rest inside `count` objects,      {"a":{"a":...rest...}}
//   shape 2: an object of `count` keys, each holding the rest,
//   shape 3: the rest followed by `count` nines (a huge number where the rest ends);
// any other input is itself. Grown texts stay under kMaxGrownBytes.
inline constexpr std::size_t kMaxGrownBytes = 1u << 20;

inline std::string Grow(std::string_view input) {
    if (input.size() < 5 || input.substr(0, 2) != "\xffG") return std::string(input);
    const auto shape = static_cast<uint8_t>(input[2]) % 4;
    std::size_t count =
        static_cast<uint8_t>(input[3]) | (static_cast<std::size_t>(static_cast<uint8_t>(input[4])) << 8);
    const std::string_view rest = input.substr(5);
    std::string grown;
    auto fits = [&](std::size_t each) {
        return std::min(
            count, (kMaxGrownBytes - std::min(kMaxGrownBytes, rest.size())) / std::max<std::size_t>(each, 1));
    };
    switch (shape) {
        case 0:
            count = fits(2);
            grown.append(count, '[').append(rest).append(count, ']');
            break;
        case 1:
            count = fits(6);
            for (std::size_t i = 0; i < count; ++i)
                grown += "{\"a\":";
            grown.append(rest).append(count, '}');
            break;
        case 2:
            count = fits(rest.size() + 10);
            grown = "{";
            for (std::size_t i = 0; i < count; ++i) {
                grown += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":";
                grown += rest.empty() ? std::string_view("0") : rest;
            }
            grown += "}";
            break;
        default:
            count = fits(1);
            grown.append(rest).append(count, '9');
            break;
    }
    return grown;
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
