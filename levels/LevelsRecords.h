#pragma once
// The remote-configured records of the level catalogue and of the board's effect tiles
// and tile sets: their JSON form, keys and content defaults ("config/<key>.json" under the
// content root), and one object that holds all six variables.
#include <string>

#include "app/remote/RecordVariable_Configurable.h"
#include "app/variables/JsonRecord.h"
#include "board/BucketData.h"
#include "board/EffectTilesParameters.h"
#include "board/ProgressionData.h"
#include "board/TilesCollectionsDefinition.h"
#include "board/TilesCollectionsProgression.h"
#include "board/TilesSchemes.h"
#include "levels/ContentFiles.h"

namespace mahjong {

MAHJONG_JSON_RECORD(EffectTilesData, memory, firework, target_tiles_pairs, floating_items)
MAHJONG_JSON_RECORD(ProgressionData, id, type, levels, buckets, tile_scheme, difficulty, objective, tutorial,
                    highlight_free_tile, force_difficulty_label, effect_tiles, collection_name)
MAHJONG_JSON_RECORD(LevelsProgressionData, variation_id, onboarding, after_onboarding)
MAHJONG_JSON_RECORD(LevelsProgressionVariationsData, data)
MAHJONG_JSON_RECORD(EffectTilesParameters, memory_tiles_weights, target_tiles_weights, floating_items_weights)
MAHJONG_JSON_RECORD(TilesSchemes::Data, id, dots, bamboos, symbols, winds, dragons, flowers, seasons)
MAHJONG_JSON_RECORD(TilesSchemes, schemes)
MAHJONG_JSON_RECORD(TilesCollectionsDefinition::Limit, id, limit)
MAHJONG_JSON_RECORD(TilesCollectionsDefinition::Probability, id, probability)
MAHJONG_JSON_RECORD(TilesCollectionsDefinition::Collection, tiles_collection_id, tiles_collection_name,
                    tiles_collection_limits, dots, bamboos, symbols, winds, dragons, flowers, seasons)
MAHJONG_JSON_RECORD(TilesCollectionsDefinition, definitions)
MAHJONG_JSON_RECORD(TilesCollectionsProgression::Collection, level_bracket_start, level_bracket_end,
                    tiles_collection_name)
MAHJONG_JSON_RECORD(TilesCollectionsProgression, progression)
// Content data of the bucket table (not a remote record).
MAHJONG_JSON_RECORD(BucketGridSize, x, y)
MAHJONG_JSON_RECORD(BucketData, Id, GridSize, Pairs, FrozenTiles, GameType)

namespace LevelsConfigKeys {
inline constexpr const char* LevelsProgression = "levels_progression";
inline constexpr const char* LevelsProgressionVariations = "levels_progression_variations";
inline constexpr const char* EffectTilesParameters = "effect_tiles_parameters";
inline constexpr const char* TilesSchemes = "tiles_schemes";
inline constexpr const char* TilesCollectionsDefinition = "tiles_collections_definition";
inline constexpr const char* TilesCollectionsProgression = "tiles_collections_progression";
}  // namespace LevelsConfigKeys

using LevelsProgressionVariable_Configurable = RecordVariable_Configurable<LevelsProgressionData>;
using LevelsProgressionVariationsVariable_Configurable =
    RecordVariable_Configurable<LevelsProgressionVariationsData>;
using EffectTilesParametersVariable_Configurable = RecordVariable_Configurable<EffectTilesParameters>;
using TilesSchemesVariable_Configurable = RecordVariable_Configurable<TilesSchemes>;
using TilesCollectionsDefinitionVariable_Configurable =
    RecordVariable_Configurable<TilesCollectionsDefinition>;
using TilesCollectionsProgressionVariable_Configurable =
    RecordVariable_Configurable<TilesCollectionsProgression>;

// The file that holds a record's content default.
inline std::string ContentDefaultPath(const std::string& key) {
    return "config/" + key + ".json";
}

// A record's content default; the construction defaults (logged) when the file is
// missing or does not read as the record.
template <class R>
R ReadContentDefault(const ContentFiles& content, const std::string& key) {
    std::string error;
    const std::optional<std::string> text = content.ReadText(ContentDefaultPath(key), &error);
    if (!text) {
        Log::Error("No content default for {}: {}", key, error);
        return R{};
    }
    return RecordFromTextOr<R>(*text, content.DisplayPath(ContentDefaultPath(key)));
}

// The six records, each with its content default. Call Enable() once at start-up.
class LevelsRecords {
public:
    LevelsRecords(Dispatcher& dispatcher, RemoteConfigSystem& system, const ContentFiles& content);

    void Enable();

    LevelsProgressionVariable_Configurable levelsProgression;
    LevelsProgressionVariationsVariable_Configurable levelsProgressionVariations;
    EffectTilesParametersVariable_Configurable effectTilesParameters;
    TilesSchemesVariable_Configurable tilesSchemes;
    TilesCollectionsDefinitionVariable_Configurable tilesCollectionsDefinition;
    TilesCollectionsProgressionVariable_Configurable tilesCollectionsProgression;
};

}  // namespace mahjong
