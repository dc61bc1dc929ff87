#pragma once
// The top bar and the level text: the level, the free pairs left and the collected tiles
// (progression), the day (daily). Texts are localisation keys with their arguments; the
// view formats them. Refreshes on every board change.
#include <functional>
#include <string>
#include <vector>

#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/GameplayTutorial.h"

namespace mahjong {

class GameplayTopBar {
public:
    GameplayTopBar(BoardManager& boardManager, IntVariable& playerLevelVariable, GameplayTutorial& tutorial);
    GameplayTopBar(const GameplayTopBar&) = delete;
    GameplayTopBar& operator=(const GameplayTopBar&) = delete;
    ~GameplayTopBar();

    void Enable();
    void Disable();
    void ReloadView();

    // The level text: "{0} {1}" of the word "level" and the level number (offset 0).
    static std::string LevelText(const std::string& levelWord, int playerLevel, int offset = 0);

    bool visible = true;
    bool showsProgression = true;
    bool showsDaily = false;
    // Adventure: the step of the adventure in place of the level; no free pairs.
    bool showsAdventure = false;
    int adventureStep = 0;
    int levelNumber = 1;
    int pairs = 0;
    int tilesCollected = 0;
    // Daily: "1/1" once the daily tile is in the stock.
    std::string dailyProgress;
    // Daily: the board's day, from its level number (year * 1000 + day of the year).
    int dailyDay = 0;
    int dailyMonth = 0;
    // Progression: the board's wisdom tile is in the stock and its piece is new to the
    // event; the level text gives way to the piece.
    bool showsWisdomTile = false;
    int wisdomPiece = -1;
    // The piece is shown in the bar's slot (set by the wisdom view): the level text fades
    // out meanwhile.
    bool wisdomSlotShown = false;
    // Whether a piece has not been collected in the running event; unset: no event.
    std::function<bool(int)> isWisdomPieceNew;

private:
    BoardManager& _boardManager;
    IntVariable& _playerLevelVariable;
    GameplayTutorial& _tutorial;
    int _dataChangedHandle = 0;
    Subscription _levelSubscription;
};

}  // namespace mahjong
