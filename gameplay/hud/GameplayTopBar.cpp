/*
 * Turns the current board and player level into the plain values the bar's view reads. Board
 * changes and player level changes both lead to ReloadView, which works the values out afresh from
 * the board instead of patching single ones, so it needs no knowledge of what changed.
 */
#include "gameplay/hud/GameplayTopBar.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/variables/DateTime.h"
#include "base/Saturating.h"

namespace mahjong {

GameplayTopBar::GameplayTopBar(BoardManager& boardManager, IntVariable& playerLevelVariable,
                               GameplayTutorial& tutorial)
    : _boardManager(boardManager), _playerLevelVariable(playerLevelVariable), _tutorial(tutorial) {}

GameplayTopBar::~GameplayTopBar() {
    Disable();
}

void GameplayTopBar::Enable() {
    Disable();
    _dataChangedHandle = _boardManager.SubscribeDataChanged([this] { ReloadView(); });
    _levelSubscription = _playerLevelVariable.SubscribeScoped([this] { ReloadView(); });
}

void GameplayTopBar::Disable() {
    // Zero marks that there is no subscription, so a repeated Disable does not unsubscribe twice.
    if (_dataChangedHandle != 0) _boardManager.UnsubscribeDataChanged(_dataChangedHandle);
    _dataChangedHandle = 0;
    _levelSubscription = Subscription();
}

std::string GameplayTopBar::LevelText(const std::string& levelWord, int playerLevel, int offset) {
    // The stored level counts from 0: player level 0 with offset 0 reads as 1.
    return fmt::format("{} {}", levelWord, playerLevel + offset + 1);
}

void GameplayTopBar::ReloadView() {
    BoardData& board = _boardManager.BoardData();
    visible = !_tutorial.HidesTopBar();
    showsProgression = board.IsProgressionGame();
    showsDaily = board.IsDailyChallengeGame();
    showsAdventure = board.IsAdventureGame();
    adventureStep = showsAdventure ? board.Level : 0;
    levelNumber = SaturatingAdd(_playerLevelVariable.Value(), 1);
    pairs = board.IsAdventureGame() ? 0 : static_cast<int>(board.AllCombinations().size());
    tilesCollected = board.TilesCollected();
    const bool dailyTileInStock =
        std::any_of(board.Tiles.begin(), board.Tiles.end(),
                    [](const TileData& tile) { return tile.IsDailyChallenge() && tile.IsInStock(); });
    dailyProgress = fmt::format("{}/1", dailyTileInStock ? 1 : 0);
    const TileData* wisdomTile = showsProgression ? board.WisdomChallengeTile() : nullptr;
    // Without the hook the piece is not shown. A true result also guarantees that the pointer read
    // in the next line is not null.
    showsWisdomTile = wisdomTile && isWisdomPieceNew && isWisdomPieceNew(wisdomTile->Value());
    wisdomPiece = showsWisdomTile ? wisdomTile->Value() : -1;
    // Level 2024060 splits into year 2024 and day 60, and 59 days after 1 January is 29 February.
    // At 1000 or below the day and month keep their earlier values.
    if (showsDaily && board.Level > 1000) {
        const DateTime day =
            DateTime::FromUnixSeconds(DateTime::FromCivil(board.Level / 1000, 1, 1).unixSeconds +
                                      int64_t{board.Level % 1000 - 1} * 86400);
        dailyDay = day.Day();
        dailyMonth = day.Month();
    }
}

}  // namespace mahjong
