#pragma once
// Finds tiles by id as BoardData::GetTile does (the first tile with that id): by index
// when every tile's id is its index, as in every deal the board builds, else through a
// map built once. Internal to the rule code of BoardData.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "board/TileData.h"

namespace mahjong::detail {

class TileLookup {
public:
    explicit TileLookup(std::vector<TileData>& tiles) : _tiles(tiles) {
        for (std::size_t i = 0; i < tiles.size() && _direct; ++i)
            _direct = tiles[i].ID() == static_cast<int32_t>(i);
        if (!_direct) {
            for (TileData& t : tiles)
                _byId.emplace(t.ID(), &t);
        }
    }

    TileData* operator()(int32_t id) const {
        if (_direct) {
            return id >= 0 && static_cast<std::size_t>(id) < _tiles.size()
                       ? &_tiles[static_cast<std::size_t>(id)]
                       : nullptr;
        }
        auto found = _byId.find(id);
        return found == _byId.end() ? nullptr : found->second;
    }

private:
    std::vector<TileData>& _tiles;
    bool _direct = true;
    std::unordered_map<int32_t, TileData*> _byId;
};

}  // namespace mahjong::detail
