#pragma once
// The level content that ships with the game: the level files of each bucket family, the
// file of hand-made levels and the bucket table.
//
// Layout under the content root:
//   levels/<family folder>/<x>x<y>.txt   level strings, one a line, named by grid size
//   levels/specific.txt                  hand-made levels of any bucket, searched first
//   levels/buckets.json                  the bucket table, an array of bucket entries
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BucketData.h"
#include "levels/ContentFiles.h"
#include "levels/ContentProblem.h"

namespace mahjong {

enum class LevelFamily : int32_t {
    Regular = 0,  // buckets 1 to 140, and any bucket in no other range
    DailyChallenge = 1,
    Frozen = 2,
    Adventure = 3,
    AdventureFrozen = 4,
};
inline constexpr std::array<LevelFamily, 5> AllLevelFamilies = {
    LevelFamily::Regular, LevelFamily::DailyChallenge, LevelFamily::Frozen, LevelFamily::Adventure,
    LevelFamily::AdventureFrozen};

// Adventure 600-625, adventure frozen 700-725, frozen 500-515, daily 201-340, else regular.
LevelFamily GetBucketFamily(int32_t bucket);
// The folder of a family's level files under levels/.
const char* LevelFamilyFolder(LevelFamily family);

// One level text file, split at line feeds (the last piece counts as a line even when
// empty, as the catalogue sees it).
struct LevelTextFile {
    std::string name;  // "<x>x<y>" for family files
    std::string path;  // relative to the content root
    std::vector<std::string> lines;
};

struct LevelsContent {
    static constexpr const char* SpecificPath = "levels/specific.txt";
    static constexpr const char* BucketsPath = "levels/buckets.json";

    std::array<std::vector<LevelTextFile>, AllLevelFamilies.size()> families;
    LevelTextFile specific;           // no lines when the file is missing
    std::vector<BucketData> buckets;  // in table order
    // What could not be read while loading (logged too).
    std::vector<ContentProblem> problems;
    std::string root;  // shown in problems

    const std::vector<LevelTextFile>& FilesOf(LevelFamily family) const {
        return families[static_cast<std::size_t>(family)];
    }
    // The first table entry of the bucket, or null.
    const BucketData* Bucket(int32_t bucket) const;
    // Distinct bucket ids of the table, ascending.
    std::vector<int32_t> BucketIds() const;
    // The level file of a bucket: "<x>x<y>" of its grid among its family's files; null
    // when there is none.
    const LevelTextFile* FileOf(const BucketData& bucket) const;
    // The lines of the bucket's file whose id without its last four characters is the
    // bucket number. Empty for a bucket not in the table or without a file (logged); lines
    // that are no level line are logged with their place and skipped.
    std::vector<std::string> LevelsInBucket(int32_t bucket) const;
    // The line that starts with "<id>|": among the hand-made levels first, then among the
    // bucket's levels.
    std::optional<std::string> FindLevel(int32_t bucket, int32_t id) const;
    // "<root>/<file>:<line>" of the first line that is exactly this level string, for log
    // lines; empty when no file holds it.
    std::string PlaceOf(const std::string& levelString) const;

    // Reads everything; problems are collected, never thrown.
    static LevelsContent Load(const ContentFiles& files);
    // What finding and dealing the levels of one bucket reads: the bucket table, the
    // hand-made levels and that bucket's level file, no other family file. Answers about
    // that bucket are the same as those of a full load.
    static LevelsContent LoadForBucket(const ContentFiles& files, int32_t bucket);

private:
    static LevelsContent LoadFiles(const ContentFiles& files, std::optional<int32_t> onlyBucket);
    void LogNotALevelLine(const LevelTextFile& file, std::size_t index) const;
};

// The lines of a text as the catalogue sees them: split at every line feed.
std::vector<std::string> SplitLevelLines(std::string_view text);

// The id field of a level string: the text before the first "|", trimmed (the whole
// text, trimmed, when there is no "|").
std::string LevelIdOf(std::string_view levelString);

}  // namespace mahjong
