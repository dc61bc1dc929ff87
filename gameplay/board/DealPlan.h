#pragma once
// The common start of every deal animation: each tile scaled to the board, the stock tiles
// (of a restored board) parked at the stock point, and each board tile put at its entry
// point, turned and shadowed for its side, with its second shadow and outline off. What is
// left to animate is the flight of the board tiles, in the plan's order.
#include <vector>

#include "board/Geometry.h"

namespace mahjong {

class BoardManager;
class TileData;

struct DealPlan {
    std::vector<TileData*> tiles;   // board tiles: layer up, then row down, then column across
    std::vector<Float3> positions;  // the board position each flies to
};

DealPlan PrepareDeal(BoardManager& boardManager);

}  // namespace mahjong
