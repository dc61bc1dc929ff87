#pragma once
// The level catalogue: the level files, the bucket table and the levels progression.
// It answers which level string has an id, which levels belong to a bucket and what the
// player meets at a player level, and turns a level string into a configured LevelData.
//
// Level ids are bucket * 10000 + n. Nothing here throws in play: a missing level gives
// none (the progression path falls back to a random level of a listed bucket, then of
// the fallback bucket), and faulty content is logged with its file and line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "board/BucketData.h"
#include "board/EffectTilesParameters.h"
#include "board/LevelData.h"
#include "board/ProgressionData.h"
#include "board/TilesSchemes.h"
#include "levels/LevelsContent.h"

namespace mahjong {

class BoardData;
class IRandom;

class LevelsReader {
public:
    static constexpr int32_t LevelMaskId = 10000;
    static constexpr int32_t FallbackBucket = 96;

    // The progression entry of an adventure level: (progression id, level) to entry.
    using AdventureProgressionSource =
        std::function<std::optional<ProgressionData>(const std::string& progressionId, int32_t level)>;

    // playerLevel counts the progression levels won (the player sees it + 1). random is
    // the engine generator. The records are read on every call, so remote updates apply.
    LevelsReader(LevelsContent content, const IntVariable& playerLevel,
                 const RecordVariable<LevelsProgressionData>& levelsProgression,
                 const RecordVariable<LevelsProgressionVariationsData>& levelsProgressionVariations,
                 const RecordVariable<TilesSchemes>& tilesSchemes,
                 const RecordVariable<EffectTilesParameters>& effectTilesParameters, IRandom& random);
    LevelsReader(const LevelsReader&) = delete;
    LevelsReader& operator=(const LevelsReader&) = delete;

    // By default adventure entries come from the variation whose variation_id is the
    // board's progression id; the adventure flow may supply its own lookup.
    void SetAdventureProgressionSource(AdventureProgressionSource source) {
        _adventureSource = std::move(source);
    }

    const LevelsProgressionData& GlobalConfig() const { return _levelsProgression.Value(); }
    // The entry for a 1-based player level; none when the record has no entry for it.
    std::optional<ProgressionData> GetProgressionData(int32_t level) const;
    // Medium when there is no entry.
    LevelDifficulty GetLevelDifficulty(int32_t level) const;
    // The forced label when the entry has one, else its difficulty.
    LevelDifficulty GetLevelDifficultyLabel(int32_t level) const;

    const std::vector<std::string>& GetSpecificLevels() const { return _content.specific.lines; }
    // The level strings of a bucket, in file order; empty for an unknown bucket or when its
    // file is missing (logged).
    std::vector<std::string> GetLevelsInBucket(int32_t bucket) const {
        return _content.LevelsInBucket(bucket);
    }
    // The level string with that id: from the hand-made levels first, then the bucket's.
    std::optional<std::string> GetLevel(int32_t bucket, int32_t currentId) const {
        return _content.FindLevel(bucket, currentId);
    }
    static std::string GetId(const std::string& data) { return LevelIdOf(data); }
    const BucketData* GetDataForBucket(int32_t bucket) const { return _content.Bucket(bucket); }

    // The level of a progression game: id is a level id, or anything else to let the
    // progression entry choose.
    std::optional<LevelData> GetCurrentLevelData(const std::string& id) const;
    // A level by id (daily challenge, tools); none for an unknown id.
    std::optional<LevelData> GetLevelData(const std::string& id, int32_t tilesScheme,
                                          LevelDifficulty difficulty) const;
    // The level of an adventure game, configured from the board's fields.
    std::optional<LevelData> GetLevelData(const BoardData& boardData) const;
    // A random level of the fallback bucket, for a game whose own level cannot be dealt;
    // none when that bucket has no level that reads.
    std::optional<LevelData> GetFallbackLevelData(LevelDifficulty difficulty) const;

    // The id of the level after (next) or before the current one, for the level review
    // tool: within the hand-made levels, then within the bucket, then across buckets in
    // ascending order with the hand-made levels after the last and before the first. Empty
    // when there is none.
    std::string GetLevelId(int32_t currentId, bool next) const;

    // Lines per family, of the hand-made file and in total, as log lines (also logged):
    // "Regular Count: N", "Specific Count: N", "Daily Challenge Count: N", "Frozen Count: N",
    // "Adventures Count: N", "Adventures Frozen Count: N", "Total Count: N".
    std::vector<std::string> CountLevels() const;

    const LevelsContent& Content() const { return _content; }

private:
    // A parsed level, or none (logged) when the string cannot be one.
    std::optional<LevelData> Parse(const std::string& levelString, LevelDifficulty difficulty) const;
    // The entry of the variation named progressionId for a 1-based level, or none.
    std::optional<ProgressionData> VariationEntry(const std::string& progressionId, int32_t level) const;
    // A line of the bucket picked uniformly; none when it has no lines.
    std::optional<std::string> RandomLevelOf(int32_t bucket) const;

    LevelsContent _content;
    const IntVariable& _playerLevel;
    const RecordVariable<LevelsProgressionData>& _levelsProgression;
    const RecordVariable<LevelsProgressionVariationsData>& _levelsProgressionVariations;
    const RecordVariable<TilesSchemes>& _tilesSchemes;
    const RecordVariable<EffectTilesParameters>& _effectTilesParameters;
    IRandom& _random;
    AdventureProgressionSource _adventureSource;
};

}  // namespace mahjong
