#pragma once
// Stand-in of the framework's river race event. No race runs here; the game's reports are
// counted so the flow around them can be followed.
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
