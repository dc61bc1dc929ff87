/*
 * Looks up how a named tile collection dresses the board: the tile set for a tile, the share a set
 * may take and the sets in use. Queries find their collection through GetCollectionDefinition and
 * answer an unknown name with an empty result or a default. GetTileSet and GetUsedTileSetsIds then
 * read the weight lists that ProbabilitiesFor selects by type. The record itself is only read.
 */
#include "board/TilesCollectionsDefinition.h"

#include <algorithm>
#include <limits>

#include "base/Random.h"

namespace mahjong {

const std::vector<TilesCollectionsDefinition::Probability>*
TilesCollectionsDefinition::Collection::ProbabilitiesFor(TileType tileType) const {
    switch (tileType) {
        case TileType::Dot:
            return &dots;
        case TileType::Bamboo:
            return &bamboos;
        case TileType::Symbol:
            return &symbols;
        case TileType::Wind:
            return &winds;
        case TileType::Dragon:
            return &dragons;
        case TileType::Flower:
            return &flowers;
        case TileType::Season:
            return &seasons;
        default:
            return nullptr;
    }
}

const TilesCollectionsDefinition::Collection* TilesCollectionsDefinition::GetCollectionDefinition(
    std::string_view collectionName) const {
    // The result points into definitions, so it must not be kept across a change to that vector.
    for (const Collection& collection : definitions) {
        if (collection.tiles_collection_name == collectionName) return &collection;
    }
    return nullptr;
}

std::string TilesCollectionsDefinition::GetTileSet(std::string_view collectionName, TileType tileType,
                                                   IRandom& random) const {
    const Collection* collection = GetCollectionDefinition(collectionName);
    const std::vector<Probability>* entries = collection ? collection->ProbabilitiesFor(tileType) : nullptr;
    if (!entries || entries->empty()) return {};
    // 64 bits wide, because several large 32-bit weights could overflow an int32_t sum.
    int64_t sum = 0;
    for (const Probability& entry : *entries)
        sum += entry.probability;
    if (sum <= 0) return {};
    const int64_t r =
        random.Range(0, static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max())));
    int64_t running = 0;
    for (const Probability& entry : *entries) {
        running += entry.probability;
        // The first entry whose running total exceeds r wins. With weights 3, 0 and 2, r = 2 picks
        // the first entry and r = 3 the third; the zero weight is never picked.
        if (running > r) return entry.id == RegularTileSet ? std::string() : entry.id;
    }
    return {};
}

int32_t TilesCollectionsDefinition::GetLimitsPercent(std::string_view collectionName,
                                                     std::string_view tileSetId) const {
    if (const Collection* collection = GetCollectionDefinition(collectionName)) {
        for (const Limit& limit : collection->tiles_collection_limits) {
            if (limit.id == tileSetId) return limit.limit;
        }
    }
    return 100;
}

std::vector<std::string> TilesCollectionsDefinition::GetUsedTileSetsIds(
    std::string_view collectionName) const {
    std::vector<std::string> ids;
    const Collection* collection = GetCollectionDefinition(collectionName);
    if (!collection) return ids;
    // This order decides the order of the result. Each type listed must have a case in
    // ProbabilitiesFor, since its pointer is used without a null check.
    for (TileType type : {TileType::Dot, TileType::Bamboo, TileType::Symbol, TileType::Wind, TileType::Dragon,
                          TileType::Flower, TileType::Season}) {
        for (const Probability& entry : *collection->ProbabilitiesFor(type)) {
            // Weights are not looked at, so a set with probability 0 is listed too.
            if (entry.id != RegularTileSet && std::find(ids.begin(), ids.end(), entry.id) == ids.end()) {
                ids.push_back(entry.id);
            }
        }
    }
    return ids;
}

}  // namespace mahjong
