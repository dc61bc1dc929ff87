#pragma once
// Tile schemes: which faces a generated deal may use and how often (a remote-configured
// record). Element i of a type's array weighs the face with value i + 1; a weight of 0 or
// less leaves the face out.
#include <cstdint>
#include <vector>

#include "board/TileDataSimplified.h"

namespace mahjong {

struct TilesSchemes {
    struct Data {
        int32_t id = 0;  // the tile_scheme of a progression entry
        std::vector<int32_t> dots;
        std::vector<int32_t> bamboos;
        std::vector<int32_t> symbols;
        std::vector<int32_t> winds;
        std::vector<int32_t> dragons;
        std::vector<int32_t> flowers;
        std::vector<int32_t> seasons;
    };

    std::vector<Data> schemes;

    // The weighted faces of the first scheme with that id, type by type (Dot .. Season)
    // and value by value; empty for an unknown id (not the catalogue).
    std::vector<TileDataSimplified> GetTilesInScheme(int32_t id) const;
};

}  // namespace mahjong
