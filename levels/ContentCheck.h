#pragma once
// Validation of the shipped level content and record defaults, for the level designers'
// tool and the tests: every problem with the file and line where it is.
//
// Checked: every line of every level file (a level string that parses at every
// difficulty, faces 1 to 42, position codes, an even number of tiles, no two tiles on one
// position, an empty layer-0 field, match lists that cover each position once, a bucket
// of the table whose family and grid name the file, no id twice); the bucket table (it
// reads, every bucket has a level file with lines, the fallback bucket exists); every
// record default (it reads as its record); the progression entries (listed levels and
// buckets exist, known words, effect ranges, collections).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "levels/ContentFiles.h"
#include "levels/ContentProblem.h"

namespace mahjong {

struct ContentCheckResult {
    std::vector<ContentProblem> problems;
    int32_t levelFiles = 0;
    int32_t levelLines = 0;
    int32_t buckets = 0;
    int32_t records = 0;

    bool Passed() const { return problems.empty(); }
    // One line: what was checked and how many problems were found.
    std::string Summary() const;
};

ContentCheckResult CheckContent(const ContentFiles& files);

// The problems of one level string, each a sentence; empty when it is sound.
std::vector<std::string> CheckLevelString(std::string_view line);

}  // namespace mahjong
