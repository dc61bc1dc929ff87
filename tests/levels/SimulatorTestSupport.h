#pragma once
// Hand-made boards for the simulator and solver tests: tiles at grid positions with a
// face letter, optional freeze count and floating items.
#include <string>
#include <vector>

#include "board/BoardData.h"

namespace mahjong {

struct HandTile {
    int32_t x;
    int32_t y;
    int32_t layer;
    // 'a'..'i' Dot 1..9, 'A'..'I' Bamboo 1..9, 'f' a flower, 's' a season, '*' a floating item.
    char face;
    int32_t freeze = 0;
};

inline BoardData HandBoard(const std::vector<HandTile>& tiles) {
    BoardData board;
    board.Id = "90001";
    int32_t flowers = 0;
    for (const HandTile& h : tiles) {
        const auto id = static_cast<int32_t>(board.Tiles.size());
        if (h.face == 'f' || h.face == 's') {
            board.Tiles.emplace_back(id, h.face == 'f' ? TileType::Flower : TileType::Season,
                                     flowers++ % 4 + 1);
        } else if (h.face == '*') {
            board.Tiles.emplace_back(id, TileType::Dot, 1);
        } else if (h.face >= 'A' && h.face <= 'I') {
            board.Tiles.emplace_back(id, TileType::Bamboo, h.face - 'A' + 1);
        } else {
            board.Tiles.emplace_back(id, TileType::Dot, h.face - 'a' + 1);
        }
        TileData& t = board.Tiles.back();
        t.Initialize(GridPos{h.x, h.y, h.layer});
        if (h.face == '*') t.SetEffectType(TileEffect::FloatingItem);
        if (h.freeze > 0) {
            t.SetEffectType(TileEffect::Frozen);
            t.FreezeValue(h.freeze);
        }
    }
    board.CheckInteractableTiles();
    return board;
}

}  // namespace mahjong
