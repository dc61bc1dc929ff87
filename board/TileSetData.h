#pragma once
// A named group of tiles on one board; the tiles of a set share one art set.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mahjong {

struct TileSetData {
    std::string TileSet;
    std::vector<int32_t> IDs;

    TileSetData() = default;
    TileSetData(std::string tileSet, std::vector<int32_t> ids)
        : TileSet(std::move(tileSet)), IDs(std::move(ids)) {}

    friend bool operator==(const TileSetData& a, const TileSetData& b) {
        return a.TileSet == b.TileSet && a.IDs == b.IDs;
    }
};

}  // namespace mahjong
