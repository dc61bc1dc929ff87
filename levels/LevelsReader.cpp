/*
 * Turns level strings from the loaded content into levels ready to deal, and steps between level
 * ids. The dealing methods share one path: find a string by id or by a random draw, let Parse
 * build the level, then call InitializeConfigs and after it InitializeEffectTiles. They differ in
 * where difficulty, tile scheme and progression entry come from, and in whether a failed lookup
 * falls back to another level. Draws go through one shared random source, so adding, dropping or
 * reordering them changes what is dealt from a given random state.
 */
#include "levels/LevelsReader.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Random.h"
#include "base/Saturating.h"
#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/Text.h"

namespace mahjong {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The list must not be empty; the callers test for that. The index relies on Range leaving out its
// upper bound.
template <typename T>
const T& PickUniform(const std::vector<T>& items, IRandom& random) {
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

LevelType DealtType(const LevelData& level) {
    return level.IsDynamicLevel() ? LevelType::Generated : LevelType::Specific;
}

}  // namespace

LevelsReader::LevelsReader(LevelsContent content, const IntVariable& playerLevel,
                           const RecordVariable<LevelsProgressionData>& levelsProgression,
                           const RecordVariable<LevelsProgressionVariationsData>& levelsProgressionVariations,
                           const RecordVariable<TilesSchemes>& tilesSchemes,
                           const RecordVariable<EffectTilesParameters>& effectTilesParameters,
                           IRandom& random)
    : _content(std::move(content)),
      _playerLevel(playerLevel),
      _levelsProgression(levelsProgression),
      _levelsProgressionVariations(levelsProgressionVariations),
      _tilesSchemes(tilesSchemes),
      _effectTilesParameters(effectTilesParameters),
      _random(random) {}

// Gives a copy of the entry, or nothing when either the progression id or the level within it is
// unknown.
std::optional<ProgressionData> LevelsReader::VariationEntry(const std::string& progressionId,
                                                            int32_t level) const {
    const LevelsProgressionData* progression = _levelsProgressionVariations.Value().GetData(progressionId);
    const ProgressionData* entry = progression ? progression->GetProgressionData(level) : nullptr;
    if (!entry) return std::nullopt;
    return *entry;
}

std::optional<ProgressionData> LevelsReader::GetProgressionData(int32_t level) const {
    const ProgressionData* entry = GlobalConfig().GetProgressionData(level);
    if (!entry) {
        Log::Error("The levels progression has no entry for player level {} (no after-onboarding entries)",
                   level);
        return std::nullopt;
    }
    return *entry;
}

LevelDifficulty LevelsReader::GetLevelDifficulty(int32_t level) const {
    const std::optional<ProgressionData> entry = GetProgressionData(level);
    return GameData::ParseLevelDifficulty(entry ? entry->difficulty : std::string());
}

// A forced label replaces the difficulty in this answer only; GetLevelDifficulty and
// GetCurrentLevelData go on using the entry's own difficulty.
LevelDifficulty LevelsReader::GetLevelDifficultyLabel(int32_t level) const {
    const std::optional<ProgressionData> entry = GetProgressionData(level);
    if (!entry) return GameData::ParseLevelDifficulty("");
    return GameData::ParseLevelDifficulty(
        entry->force_difficulty_label.empty() ? entry->difficulty : entry->force_difficulty_label);
}

// Each line of the bucket is equally likely. An empty bucket returns before any draw, so it leaves
// the random source untouched.
std::optional<std::string> LevelsReader::RandomLevelOf(int32_t bucket) const {
    const std::vector<std::string> levels = GetLevelsInBucket(bucket);
    if (levels.empty()) return std::nullopt;
    return PickUniform(levels, _random);
}

std::optional<LevelData> LevelsReader::Parse(const std::string& levelString,
                                             LevelDifficulty difficulty) const {
    // Building the level and reading its data can both throw on a bad line. Catching here turns
    // that into a log entry and an empty result, which lets GetCurrentLevelData try another level.
    try {
        LevelData level(levelString, difficulty);
        level.ParseLevelData(_random);
        return level;
    } catch (const std::exception& e) {
        // Searched only on failure, as it may compare against every loaded line. The place can be
        // empty when the string is not in the content, and the message then starts at "Level".
        const std::string place = _content.PlaceOf(levelString);
        Log::Error("{}{}Level {} cannot be read: {}", place, place.empty() ? "" : ": ",
                   LevelIdOf(levelString), e.what());
        return std::nullopt;
    }
}

// Deals the level after the player's current one. A numeric id decides the level; otherwise one is
// drawn from the entry's list, and with no list the id stays 0. If that level is not found or does
// not read, a random level from the entry's buckets is tried, then one from the fallback bucket.
std::optional<LevelData> LevelsReader::GetCurrentLevelData(const std::string& id) const {
    // The saturating add keeps the highest int32_t value as it is, where a plain + 1 would
    // overflow.
    const std::optional<ProgressionData> entry = GetProgressionData(SaturatingAdd(_playerLevel.Value(), 1));
    int32_t levelId = 0;
    if (std::optional<int32_t> parsed = ParseInt32(id)) {
        levelId = *parsed;
    } else if (entry && !entry->levels.empty()) {
        levelId = PickUniform(entry->levels, _random);
    }
    const LevelDifficulty difficulty =
        GameData::ParseLevelDifficulty(entry ? entry->difficulty : std::string());

    std::optional<LevelData> level;
    if (std::optional<std::string> text = GetLevel(levelId / LevelMaskId, levelId))
        level = Parse(*text, difficulty);
    if (!level) {
        // Bucket 0 stands for no listed bucket. If it yields no level, the next step draws from
        // the fallback bucket.
        const int32_t bucket = entry && !entry->buckets.empty() ? PickUniform(entry->buckets, _random) : 0;
        std::optional<std::string> text = RandomLevelOf(bucket);
        if (!text) text = RandomLevelOf(FallbackBucket);
        if (text) level = Parse(*text, difficulty);
        // A listed bucket may hold a line that does not read; the fallback bucket is the
        // last resort.
        if (!level && (text = RandomLevelOf(FallbackBucket))) level = Parse(*text, difficulty);
    }
    if (!level) {
        Log::Error("No level to deal for level id \"{}\", not even in bucket {}", id, FallbackBucket);
        return std::nullopt;
    }
    // The entry carries the configuration when there is one. Without it the type comes from the
    // level itself and the tile scheme is 0.
    if (entry) {
        level->InitializeConfigs(*entry, _tilesSchemes.Value());
    } else {
        level->InitializeConfigs(DealtType(*level), 0);
    }
    // Uses the bucket of the level that was dealt, which after a fallback need not be the one
    // asked for. A null entry means there are no progression settings to pass on.
    level->InitializeEffectTiles(entry ? &*entry : nullptr, &_effectTilesParameters.Value(),
                                 GetDataForBucket(level->Bucket()), _random);
    return level;
}

// Deals exactly the level asked for, with no fallback: an unknown id or unreadable line gives
// nothing. Text that is not a number is looked up as id 0.
std::optional<LevelData> LevelsReader::GetLevelData(const std::string& id, int32_t tilesScheme,
                                                    LevelDifficulty difficulty) const {
    const int32_t levelId = ParseInt32(id).value_or(0);
    const std::optional<std::string> text = GetLevel(levelId / LevelMaskId, levelId);
    if (!text) return std::nullopt;
    std::optional<LevelData> level = Parse(*text, difficulty);
    if (!level) return std::nullopt;
    level->InitializeConfigs(DealtType(*level), tilesScheme);
    level->InitializeEffectTiles(nullptr, &_effectTilesParameters.Value(), GetDataForBucket(level->Bucket()),
                                 _random);
    return level;
}

// Deals a level again from the id and settings kept in the board data, so difficulty, tile scheme
// and objective are taken from there and not from the player's current progression.
std::optional<LevelData> LevelsReader::GetLevelData(const BoardData& boardData) const {
    const int32_t levelId = ParseInt32(boardData.Id).value_or(0);
    const std::optional<std::string> text = GetLevel(levelId / LevelMaskId, levelId);
    if (!text) return std::nullopt;
    std::optional<LevelData> level = Parse(*text, boardData.Difficulty);
    if (!level) return std::nullopt;
    level->InitializeConfigs(DealtType(*level), boardData.TilesScheme, boardData.ProgressionId,
                             boardData.Objective, boardData.TilesCollectionName);
    // When an adventure source is set it replaces the variations lookup completely, even if it
    // finds no entry. The entry only feeds the effect tiles; a missing one does not stop the deal.
    const std::optional<ProgressionData> entry =
        _adventureSource ? _adventureSource(boardData.ProgressionId, boardData.Level)
                         : VariationEntry(boardData.ProgressionId, boardData.Level);
    level->InitializeEffectTiles(entry ? &*entry : nullptr, &_effectTilesParameters.Value(),
                                 GetDataForBucket(level->Bucket()), _random);
    return level;
}

// Makes a single draw: if that line does not read, the result is empty, without the second try
// that GetCurrentLevelData makes.
std::optional<LevelData> LevelsReader::GetFallbackLevelData(LevelDifficulty difficulty) const {
    const std::optional<std::string> text = RandomLevelOf(FallbackBucket);
    std::optional<LevelData> level = text ? Parse(*text, difficulty) : std::nullopt;
    if (!level) return std::nullopt;
    level->InitializeConfigs(DealtType(*level), 0);
    level->InitializeEffectTiles(nullptr, &_effectTilesParameters.Value(), GetDataForBucket(level->Bucket()),
                                 _random);
    return level;
}

// Looks for the neighbour in the hand-made levels, then in the id's own bucket, then in the
// nearest bucket that has levels. An empty result means there is nowhere to go, and
// LevelReviewTool::NextLevel stops on it.
std::string LevelsReader::GetLevelId(int32_t currentId, bool next) const {
    const std::string prefix = fmt::format("{}|", currentId);
    auto neighbour = [&](const std::vector<std::string>& lines) -> std::optional<std::string> {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!StartsWith(lines[i], prefix)) continue;
            if (next && i + 1 < lines.size()) return GetId(lines[i + 1]);
            if (!next && i > 0) return GetId(lines[i - 1]);
            // The id is at the edge of this list, so the search goes on in the next place.
            return std::nullopt;
        }
        return std::nullopt;
    };
    const std::vector<std::string>& specific = GetSpecificLevels();
    if (std::optional<std::string> id = neighbour(specific)) return *id;
    const BucketData* data = GetDataForBucket(currentId / LevelMaskId);
    if (std::optional<std::string> id = neighbour(GetLevelsInBucket(data ? data->Id : 0))) return *id;

    // Across buckets: the hand-made levels come after the last bucket and before the first.
    const std::vector<int32_t> ids = _content.BucketIds();
    // Signed, because stepping back from the first bucket gives index -1.
    const auto count = static_cast<int64_t>(ids.size());
    const auto at = std::find(ids.begin(), ids.end(), currentId / LevelMaskId);
    // With buckets 5, 9 and 12 and an id in 9, next starts at index 2 and previous at 0. From 12,
    // next starts at 3, the loop does not run and the hand-made levels follow. An id whose bucket
    // is not in the table enters at the first bucket going forward and at the last going back.
    int64_t index = at == ids.end() ? (next ? 0 : count - 1) : (at - ids.begin()) + (next ? 1 : -1);
    for (; index >= 0 && index < count; index += next ? 1 : -1) {
        const std::vector<std::string> levels = GetLevelsInBucket(ids[static_cast<std::size_t>(index)]);
        if (!levels.empty()) return GetId(next ? levels.front() : levels.back());
    }
    // A single empty line is what an empty file splits into, so it counts as no hand-made levels.
    if (specific.empty() || (specific.size() == 1 && specific.front().empty())) return {};
    return GetId(next ? specific.front() : specific.back());
}

// Counts lines as they were split, not levels that read: a file that ends in a line feed adds one
// for the empty piece after it.
std::vector<std::string> LevelsReader::CountLevels() const {
    auto linesOf = [&](LevelFamily family) {
        std::size_t count = 0;
        for (const LevelTextFile& file : _content.FilesOf(family))
            count += file.lines.size();
        return count;
    };
    const std::size_t regular = linesOf(LevelFamily::Regular);
    const std::size_t specific = _content.specific.lines.size();
    const std::size_t daily = linesOf(LevelFamily::DailyChallenge);
    const std::size_t frozen = linesOf(LevelFamily::Frozen);
    const std::size_t adventure = linesOf(LevelFamily::Adventure);
    const std::size_t adventureFrozen = linesOf(LevelFamily::AdventureFrozen);
    std::vector<std::string> lines = {
        fmt::format("Regular Count: {}", regular),
        fmt::format("Specific Count: {}", specific),
        fmt::format("Daily Challenge Count: {}", daily),
        fmt::format("Frozen Count: {}", frozen),
        fmt::format("Adventures Count: {}", adventure),
        fmt::format("Adventures Frozen Count: {}", adventureFrozen),
        fmt::format("Total Count: {}", regular + specific + daily + frozen + adventure + adventureFrozen),
    };
    for (const std::string& line : lines)
        Log::Info("{}", line);
    return lines;
}

}  // namespace mahjong
