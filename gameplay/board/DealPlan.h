#pragma once
// The common start of every deal animation: each tile scaled to the board, the stock tiles
// (of a restored board) parked at the stock point, and each board tile put at its entry
// point, turned and shadowed for its side, with its second shadow and outline off. What is
// left to animate is the flight of the board tiles, in the plan's order.
#include <vector>

#include "board/Geometry.h"

namespace mahjong {

class BoardManager;
class InputsHandler;
class ITileView;
class SimpleEvent;
class TileData;

struct DealPlan {
    std::vector<TileData*> tiles;   // board tiles: layer up, then row down, then column across
    std::vector<Float3> positions;  // the board position each flies to
};

DealPlan PrepareDeal(BoardManager& boardManager);

// The common start of every match animation: the "effect_tiles" tutorial's blocker, both
// tiles out of ray casts and interactable, and the pair ordered left to right (a daily pair
// puts its value 1 on the left) around their meeting point.
struct MatchPlan {
    ITileView* left = nullptr;
    ITileView* right = nullptr;
    TileData* leftTile = nullptr;
    TileData* rightTile = nullptr;
    Float3 meeting;
    float width = 0;  // one tile's width at its current scale
};

MatchPlan PrepareMatch(BoardManager& boardManager, ITileView& first, ITileView& second,
                       InputsHandler& inputsHandler, SimpleEvent* deactivateHighlightEvent);

// A match animation stops when either tile has gone or is back on the board (undo).
bool IsMatchCancelled(const ITileView& left, const ITileView& right);

}  // namespace mahjong
