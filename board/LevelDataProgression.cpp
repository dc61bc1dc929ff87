// Configuring a level from the progression records.
#include <limits>

#include "base/Random.h"
#include "board/BucketData.h"
#include "board/EffectTilesParameters.h"
#include "board/GameData.h"
#include "board/LevelData.h"
#include "board/ProgressionData.h"
#include "board/TilesSchemes.h"

namespace mahjong {

namespace {

// An engine integer in [range[0], range[1]], both ends included; 0 for a range of fewer
// than two elements.
int32_t CountFromRange(const std::vector<int32_t>& range, IRandom& random) {
    // Returning here leaves the generator untouched, so an unset range doesn't shift the draws
    // that follow it.
    if (range.size() < 2) return 0;
    const int32_t max = range[1];
    // The engine's upper bound is exclusive, so {2, 4} becomes Range(2, 5) and gives 2, 3 or 4.
    // The largest int32 is passed as it is, because adding one would overflow.
    return random.Range(range[0], max == std::numeric_limits<int32_t>::max() ? max : max + 1);
}

}  // namespace

void LevelData::InitializeConfigs(const ProgressionData& progressionData, const TilesSchemes& tilesSchemes) {
    // The scheme id kept here is also the key of the tile lookup below, so the two fields must
    // change together.
    TilesScheme = progressionData.tile_scheme;
    TilesInScheme = tilesSchemes.GetTilesInScheme(progressionData.tile_scheme);
    Type = GameData::ParseLevelType(progressionData.type);
    TutorialId = progressionData.tutorial;
    ForceHighlightFreeTile = progressionData.highlight_free_tile;
}

// Each source may be null on its own; the fields it would fill then keep their earlier values.
void LevelData::InitializeEffectTiles(const ProgressionData* progressionData,
                                      const EffectTilesParameters* effectTilesParameters,
                                      const BucketData* bucketData, IRandom& random) {
    // Other levels leave before any draw, with their fields and the generator unchanged.
    if (!IsDynamicLevel()) return;
    if (progressionData) {
        const EffectTilesData& effects = progressionData->effect_tiles;
        // The four counts share one generator, so their order is part of the result: swapping two
        // lines changes the counts a given generator state yields.
        MemoryTilesCount = CountFromRange(effects.memory, random);
        FireworkPairsCount = CountFromRange(effects.firework, random);
        TargetPairsCount = CountFromRange(effects.target_tiles_pairs, random);
        FloatingItemsCount = CountFromRange(effects.floating_items, random);
    }
    if (effectTilesParameters) {
        MemoryTilesWeights = effectTilesParameters->memory_tiles_weights;
        TargetTilesWeights = effectTilesParameters->target_tiles_weights;
        FloatingItemsWeights = effectTilesParameters->floating_items_weights;
    }
    if (bucketData) FrozenTilesCount = bucketData->FrozenTiles;
}

}  // namespace mahjong
