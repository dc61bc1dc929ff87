#pragma once
// What the board controller and the tile animations ask of one tile's view beyond the
// tile's own notifications (position, scale, opacity, selection and the rest reach the
// view through TileData).
#include <vector>

#include "board/Geometry.h"
#include "board/TileFeedbackType.h"

namespace mahjong {

class TileData;

class ITileView {
public:
    virtual ~ITileView() = default;

    // The tile shown, or null while the view is parked.
    virtual TileData* Tile() const = 0;
    virtual Float3 WorldPosition() const = 0;
    // Position inside the board's tiles container.
    virtual Float3 LocalPosition() const = 0;
    virtual Float3 WorldScale() const = 0;

    // Shakes the tile (unless it is already moving or shaking) and asks the board controller
    // to show the blocked-tile feedback at the view.
    virtual void Wobble(const std::vector<TileFeedbackType>& types) = 0;
    // Blinks the tile as one that blocks the tile the player tapped.
    virtual void HighlightBlock() = 0;
    // Back to the rest look after an undo: opacity, rotation, scale, colours, shadows.
    virtual void ResetVisualState() = 0;
};

}  // namespace mahjong
