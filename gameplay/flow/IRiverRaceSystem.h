#pragma once
// What the game asks of the framework's river race event.
namespace mahjong {

class IRiverRaceSystem {
public:
    virtual ~IRiverRaceSystem() = default;
    // A progression level was won.
    virtual void OnGameWon() = 0;
    // A progression level was given up from the no-moves popup.
    virtual void OnGameLost() = 0;
};

}  // namespace mahjong
