#pragma once
// What the app shell asks of the game flow: the home screen's play button, the first-launch
// shortcut into a game, and the test tools' level browser and win-now.
#include <string>

#include "board/BoardEnums.h"

namespace mahjong {

class BoardData;

class IShellGameFlow {
public:
    virtual ~IShellGameFlow() = default;
    // A new progression game of the player's level.
    virtual void StartProgressionGame(const std::string& source) = 0;
    // The play button: resumes the saved progression board when it can still be played,
    // else starts the player's level.
    virtual void PlayProgression(const std::string& source) = 0;
    // Test tools: plays a catalogue level with a difficulty and seed override (Unknown and
    // -1 keep the level's own).
    virtual void StartDebugLevel(const std::string& levelId, LevelDifficulty difficulty, int seed) = 0;
    // Test tools: the id before or after the given one in the catalogue (empty: none).
    virtual std::string NeighbourLevelId(const std::string& levelId, bool next) const = 0;
    // Test tools: the id of the level the player would play now.
    virtual std::string CurrentLevelId() const = 0;
    // Test tools: clears the current board as if every pair had been played.
    virtual void WinNow() = 0;
    // The board of the game on screen, or null.
    virtual const BoardData* CurrentBoard() const = 0;
};

}  // namespace mahjong
