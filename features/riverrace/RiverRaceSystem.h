#pragma once
// The river race's side of the game: no race runs. A race needs other players; without an
// online service its rivals could only be made up, and passing simulated racers off as
// people is not something this game does. The hooks stay (restart, the no-moves popup's
// race form, the win screen's cooldown), and the game's reports are counted so the flow
// around them can be followed.
#include "gameplay/flow/IRiverRaceSystem.h"

namespace mahjong {

class RiverRaceSystem final : public IRiverRaceSystem {
public:
    void OnGameWon() override { ++_gamesWon; }
    void OnGameLost() override { ++_gamesLost; }

    bool IsRaceRunning() const { return false; }
    int GamesWon() const { return _gamesWon; }
    int GamesLost() const { return _gamesLost; }

private:
    int _gamesWon = 0;
    int _gamesLost = 0;
};

}  // namespace mahjong
