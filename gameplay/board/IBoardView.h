#pragma once
// What the board controller asks of the board view: the tiles container, the stock point,
// the spawn points of the deal, one tile view per tile, and the messages.
#include <cstdint>
#include <string>
#include <vector>

#include "board/Geometry.h"
#include "board/TileFeedbackType.h"
#include "gameplay/board/ITileView.h"

namespace mahjong {

class BoardManager;
class TileData;

class IBoardView {
public:
    virtual ~IBoardView() = default;

    // Called once by the board controller it belongs to; tile views hand taps, drops and
    // feedback requests to it.
    virtual void AttachController(BoardManager& boardManager) = 0;

    // Size of the tiles container.
    virtual Float2 Size() const = 0;
    // World position of the stock point.
    virtual Float3 StockPosition() const = 0;
    // Local positions of the spawn points a deal flies in from.
    virtual Float3 SpawnTop() const = 0;
    virtual Float3 SpawnLeft() const = 0;
    virtual Float3 SpawnRight() const = 0;
    virtual Float3 SpawnBottom() const = 0;

    // One view per tile, in order; views beyond the count stay parked at the stock.
    virtual void CreateTiles(const std::vector<TileData*>& tiles) = 0;
    // Every view released from its tile and parked at the stock. The controller resets the
    // view before the tiles it shows are replaced or destroyed.
    virtual void Reset() = 0;
    // The view of the tile with that id; null when none shows it.
    virtual ITileView* GetTileView(int32_t id) = 0;

    virtual void ShowTileFeedback(TileFeedbackType type, Float3 position) = 0;
    // A gameplay message by localisation key ("autocomplete_message").
    virtual void ShowMessage(const std::string& key) = 0;
    virtual void ReloadTopBar() = 0;
};

}  // namespace mahjong
