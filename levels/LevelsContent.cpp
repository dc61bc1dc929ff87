/*
 * Loads the level text files and the bucket table into memory and answers lookups on them. A
 * bucket number gives the family and so the folder, its table entry gives the grid size and so the
 * file name, and the level ids then pick the bucket's lines out of that file. Loading collects
 * problems and goes on, so lookups have to cope with absent files and an empty table; they return
 * null, nothing or an empty list then.
 */
#include "levels/LevelsContent.h"

#include <algorithm>

#include "base/Log.h"
#include "board/Text.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

namespace {

// Both ends belong to the range: bucket 340 is a daily challenge and 341 is regular. The ranges do
// not overlap at present; if two ever do, the earlier row wins.
struct FamilyRange {
    LevelFamily family;
    int32_t first;
    int32_t last;
};

// Tested in this order; anything else is regular.
constexpr FamilyRange kFamilyRanges[] = {
    {LevelFamily::Adventure, 600, 625},
    {LevelFamily::AdventureFrozen, 700, 725},
    {LevelFamily::Frozen, 500, 515},
    {LevelFamily::DailyChallenge, 201, 340},
};

}  // namespace

LevelFamily GetBucketFamily(int32_t bucket) {
    for (const FamilyRange& range : kFamilyRanges) {
        if (bucket >= range.first && bucket <= range.last) return range.family;
    }
    return LevelFamily::Regular;
}

// The names are used as folder names when loading, so changing one means moving its files. The
// last return covers a value cast from a number outside the enum.
const char* LevelFamilyFolder(LevelFamily family) {
    switch (family) {
        case LevelFamily::Regular:
            return "regular";
        case LevelFamily::DailyChallenge:
            return "daily";
        case LevelFamily::Frozen:
            return "frozen";
        case LevelFamily::Adventure:
            return "adventure";
        case LevelFamily::AdventureFrozen:
            return "adventure_frozen";
    }
    return "regular";
}

std::vector<std::string> SplitLevelLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitText(text, '\n'))
        lines.emplace_back(line);
    return lines;
}

std::string LevelIdOf(std::string_view levelString) {
    // Without a "|" find gives npos, and substr then takes the whole text.
    return std::string(TrimWhite(levelString.substr(0, levelString.find('|'))));
}

// The pointer leads into the buckets vector, so it holds only as long as that vector is not
// changed.
const BucketData* LevelsContent::Bucket(int32_t bucket) const {
    auto found =
        std::find_if(buckets.begin(), buckets.end(), [&](const BucketData& b) { return b.Id == bucket; });
    return found == buckets.end() ? nullptr : &*found;
}

std::vector<int32_t> LevelsContent::BucketIds() const {
    std::vector<int32_t> ids;
    for (const BucketData& bucket : buckets)
        ids.push_back(bucket.Id);
    // unique drops only neighbouring duplicates, so the sort has to come first: 5, 2, 5 becomes 2,
    // 5.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

const LevelTextFile* LevelsContent::FileOf(const BucketData& bucket) const {
    const std::string name = fmt::format("{}x{}", bucket.GridSize.x, bucket.GridSize.y);
    // The same grid name can occur in several families, so the family is chosen first and only its
    // files are searched.
    const std::vector<LevelTextFile>& files = FilesOf(GetBucketFamily(bucket.Id));
    auto file =
        std::find_if(files.begin(), files.end(), [&](const LevelTextFile& f) { return f.name == name; });
    return file == files.end() ? nullptr : &*file;
}

void LevelsContent::LogNotALevelLine(const LevelTextFile& file, std::size_t index) const {
    Log::Error("{}/{}:{}: not a level line (it needs a level id and \"|\"); skipped", root, file.path,
               index + 1);
}

std::vector<std::string> LevelsContent::LevelsInBucket(int32_t bucket) const {
    std::vector<std::string> levels;
    const BucketData* data = Bucket(bucket);
    if (!data) return levels;
    const LevelTextFile* file = FileOf(*data);
    if (!file) {
        Log::Error("Bucket {} has no level file {}x{}.txt among the {} levels", bucket, data->GridSize.x,
                   data->GridSize.y, LevelFamilyFolder(GetBucketFamily(bucket)));
        return levels;
    }
    // An empty file splits into one empty line; that means no levels and is not worth a log entry.
    if (file->lines.size() == 1 && file->lines.front().empty()) return levels;
    const std::string number = std::to_string(bucket);
    for (std::size_t i = 0; i < file->lines.size(); ++i) {
        const std::string& line = file->lines[i];
        const std::size_t separator = line.find('|');
        // Fewer than four characters before the "|" would make the unsigned subtraction below wrap
        // around.
        if (separator == std::string::npos || separator < 4) {
            LogNotALevelLine(*file, i);
            continue;
        }
        // The length test keeps bucket 1 from taking levels of bucket 12: for "120007|" the
        // separator is at 6, which leaves two digits, and only the number "12" fits. Lines of
        // other buckets are passed over silently, since buckets with the same grid size share a
        // file.
        if (separator - 4 == number.size() && line.compare(0, number.size(), number) == 0)
            levels.push_back(line);
    }
    return levels;
}

std::optional<std::string> LevelsContent::FindLevel(int32_t bucket, int32_t id) const {
    // The "|" is part of the prefix so that id 12000 does not match a line of id 120001.
    const std::string prefix = fmt::format("{}|", id);
    auto startsWithId = [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; };
    for (std::size_t i = 0; i < specific.lines.size(); ++i) {
        const std::string& line = specific.lines[i];
        if (startsWithId(line)) return line;
        // A hand-made line cut before its "|" (an interrupted copy, say) names no level.
        if (line.find('|') == std::string::npos && !(specific.lines.size() == 1 && line.empty()))
            LogNotALevelLine(specific, i);
    }
    // Only lines that belong to this bucket are searched, so the caller must pass the bucket that
    // goes with the id.
    for (const std::string& line : LevelsInBucket(bucket)) {
        if (startsWithId(line)) return line;
    }
    return std::nullopt;
}

// Compares whole lines, so the string must be passed exactly as it was read. The hand-made file is
// searched first, as in FindLevel, and then the families in enum order.
std::string LevelsContent::PlaceOf(const std::string& levelString) const {
    auto placeIn = [&](const LevelTextFile& file) -> std::string {
        auto line = std::find(file.lines.begin(), file.lines.end(), levelString);
        if (line == file.lines.end()) return {};
        return fmt::format("{}/{}:{}", root, file.path, line - file.lines.begin() + 1);
    };
    if (std::string place = placeIn(specific); !place.empty()) return place;
    for (const std::vector<LevelTextFile>& family : families)
        for (const LevelTextFile& file : family)
            if (std::string place = placeIn(file); !place.empty()) return place;
    return {};
}

LevelsContent LevelsContent::Load(const ContentFiles& files) {
    return LoadFiles(files, std::nullopt);
}

LevelsContent LevelsContent::LoadForBucket(const ContentFiles& files, int32_t bucket) {
    return LoadFiles(files, bucket);
}

LevelsContent LevelsContent::LoadFiles(const ContentFiles& files, std::optional<int32_t> onlyBucket) {
    LevelsContent content;
    content.root = files.Root();
    auto problem = [&](const std::string& path, int32_t line, std::string message) {
        ContentProblem p{files.DisplayPath(path), line, std::move(message)};
        // Logged before the move, which may leave p without its text.
        Log::Error("{}", p.ToString());
        content.problems.push_back(std::move(p));
    };
    auto read = [&](const std::string& path, LevelTextFile& file) {
        std::string error;
        std::optional<std::string> text = files.ReadText(path, &error);
        // Set before the text is checked, so the hand-made file keeps its path even when it cannot
        // be read.
        file.path = path;
        if (!text) {
            problem(path, 1, error);
            return false;
        }
        file.lines = SplitLevelLines(*text);
        return true;
    };

    auto readBuckets = [&] {
        std::string error;
        if (std::optional<std::string> text = files.ReadText(BucketsPath, &error)) {
            try {
                content.buckets = FromJsonText<std::vector<BucketData>>(*text);
            } catch (const std::exception& e) {
                // The table stays empty after a failed read, and the level files are still loaded.
                problem(BucketsPath, 1, fmt::format("the bucket table does not read: {}", e.what()));
            }
        } else {
            problem(BucketsPath, 1, error);
        }
    };

    // For one bucket only the file it names is read, found as a full load would find it:
    // its family's folder is listed and nothing else of it is opened.
    std::optional<std::string> onlyName;
    // The table has to be read first here, because the file name comes from the bucket's grid
    // size. A bucket not in the table gives an empty name, and the loop below then skips every
    // family.
    if (onlyBucket) {
        readBuckets();
        const BucketData* data = content.Bucket(*onlyBucket);
        onlyName = data ? fmt::format("{}x{}.txt", data->GridSize.x, data->GridSize.y) : std::string();
    }
    for (LevelFamily family : AllLevelFamilies) {
        if (onlyBucket && (onlyName->empty() || GetBucketFamily(*onlyBucket) != family)) continue;
        const std::string folder = std::string("levels/") + LevelFamilyFolder(family);
        for (const std::string& name : files.ListFiles(folder, ".txt")) {
            if (onlyName && name != *onlyName) continue;
            LevelTextFile file;
            // Takes off ".txt", so "4x5.txt" becomes the "4x5" that FileOf looks for.
            file.name = name.substr(0, name.size() - 4);
            if (read(folder + "/" + name, file))
                content.families[static_cast<std::size_t>(family)].push_back(std::move(file));
        }
    }
    // Read in both modes, because FindLevel searches the hand-made levels first whatever the
    // bucket.
    read(SpecificPath, content.specific);
    if (!onlyBucket) readBuckets();
    return content;
}

}  // namespace mahjong
