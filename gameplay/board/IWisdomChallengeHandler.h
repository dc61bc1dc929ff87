#pragma once
// What the game flow and the board controller ask of the wisdom challenge.
#include <optional>

#include "board/TileDataSimplified.h"

namespace mahjong {

class IWisdomChallengeHandler {
public:
    virtual ~IWisdomChallengeHandler() = default;
    // A game is started or restored on the active board.
    virtual void OnGameStarted() = 0;
    // The wisdom tile to place on a new progression board; none while no event can be played.
    virtual std::optional<TileDataSimplified> GetNextTile() = 0;
};

}  // namespace mahjong
