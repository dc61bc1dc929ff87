#pragma once
// Tile collections: which art set each group of matching tiles is drawn with, and how
// large a share of the board an art set may take (a remote-configured record). The set
// name "regular" (and the empty name) stands for the default art.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardEnums.h"

namespace mahjong {

class IRandom;

struct TilesCollectionsDefinition {
    static constexpr const char* RegularTileSet = "regular";

    struct Limit {
        std::string id;     // tile set name
        int32_t limit = 0;  // percent of the board's tiles
    };
    struct Probability {
        std::string id;  // tile set name; "regular" is the default art
        int32_t probability = 0;
    };
    struct Collection {
        int32_t tiles_collection_id = 0;    // descriptive
        std::string tiles_collection_name;  // the key used everywhere
        std::vector<Limit> tiles_collection_limits;
        std::vector<Probability> dots;
        std::vector<Probability> bamboos;
        std::vector<Probability> symbols;
        std::vector<Probability> winds;
        std::vector<Probability> dragons;
        std::vector<Probability> flowers;
        std::vector<Probability> seasons;

        // The tile sets offered for a type; null for types other than Dot .. Season.
        const std::vector<Probability>* ProbabilitiesFor(TileType tileType) const;
    };

    std::vector<Collection> definitions;

    // The first collection with that name, or null.
    const Collection* GetCollectionDefinition(std::string_view collectionName) const;
    // A tile set drawn by weight for a tile of that type (one draw from random over the
    // sum of the weights); the empty string for the default art, an unknown collection, a
    // type without tile sets or weights that sum to 0 or less (no draw then).
    std::string GetTileSet(std::string_view collectionName, TileType tileType, IRandom& random) const;
    // The share limit of a tile set in percent; 100 when the collection or its entry for
    // the set is missing.
    int32_t GetLimitsPercent(std::string_view collectionName, std::string_view tileSetId) const;
    // The distinct tile sets of a collection other than "regular", in type order (first
    // occurrence kept); empty for an unknown collection.
    std::vector<std::string> GetUsedTileSetsIds(std::string_view collectionName) const;
};

}  // namespace mahjong
