#pragma once
// What the board controller needs of the game flow: to hear that the board is in place and
// to have the end of a move checked.
#include "engine/Task.h"

namespace mahjong {

class IGameFlow {
public:
    virtual ~IGameFlow() = default;
    // The board is dealt and laid out: gameplay begins.
    virtual void StartGameplay() = 0;
    // The end-of-move decision (task): won, stuck or play goes on.
    virtual Task<> CheckGameState(bool forceGameFinished) = 0;
};

}  // namespace mahjong
