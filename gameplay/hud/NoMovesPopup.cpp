/*
 * Fills and drives the popup of a stuck board. Enable listens for the UI entering the no-moves
 * state; each opening raises the shown counter, recomputes the view fields from the board and the
 * power-ups, and starts the slide timer. Using one of the three help buttons goes back from the
 * popup, while the restart button starts a coroutine that reports the loss, asks for an ad and
 * restarts the game. Disable ends the listeners and the slide, but a restart under way goes on.
 */
#include "gameplay/hud/NoMovesPopup.h"

#include <algorithm>

#include "base/Saturating.h"

namespace mahjong {

NoMovesPopup::NoMovesPopup(Wiring w)
    : _uiSystem(w.uiSystem),
      _noMovesState(w.noMovesState),
      _gameplayState(w.gameplayState),
      _boardManager(w.boardManager),
      _gameplayManager(w.gameplayManager),
      _powerUps(w.powerUps),
      _playerLevelVariable(w.playerLevelVariable),
      _noMovesShownCountVariable(w.noMovesShownCountVariable),
      _adsDisplayHandler(w.adsDisplayHandler),
      _analyticsHandler(w.analyticsHandler),
      _riverRaceSystem(w.riverRaceSystem),
      _tasks(w.tasks) {}

NoMovesPopup::~NoMovesPopup() {
    Disable();
    // The coroutine reads this object after its waits, so it must not outlive it.
    _restartTask.Cancel();
}

void NoMovesPopup::Enable() {
    // Without this a second Enable would count each opening twice.
    Disable();
    _subscriptions.push_back(_uiSystem.onStateChanged.SubscribeScoped([this](UIStateBase* state, bool) {
        if (state == &_noMovesState) OnOpened();
    }));
    for (PowerUpButton* button :
         {_powerUps.noMovesShuffleButton.get(), _powerUps.noMovesThawShuffleButton.get(),
          _powerUps.noMovesBombButton.get()})
        _subscriptions.push_back(button->OnUsed.SubscribeScoped([this] { CloseAfterHelp(); }));
}

void NoMovesPopup::Disable() {
    _subscriptions.clear();
    _slideTask.Cancel();
    slidingIn = false;
}

void NoMovesPopup::OnOpened() {
    _placement.clear();
    // Counted before the reload, which picks the icon by this number. The sum stops at the largest
    // int instead of overflowing.
    _noMovesShownCountVariable.Value(SaturatingAdd(_noMovesShownCountVariable.Value(), 1));
    ReloadView();
    // After a quick reopening the old slide could clear slidingIn before the new one ends.
    _slideTask.Cancel();
    _slideTask = _tasks.Start(SlideIn());
}

void NoMovesPopup::ReloadView() {
    PowerUpsHandler& handler = _powerUps.handler;
    BoardData& board = _boardManager.BoardData();
    showsClose = true;
    showsContinue = false;

    bool thaw = false;
    bool shuffle = handler.CanUsePowerUp(PowerUps::Shuffle, false, false);
    // Thawing is tried only when the plain shuffle fails and frozen tiles exist, so at most one of
    // the two shuffle buttons shows.
    if (!shuffle && !board.FrozenTiles().empty()) {
        shuffle = handler.CanUsePowerUp(PowerUps::Shuffle, false, true);
        thaw = shuffle;
    }
    showsShuffle = shuffle && !thaw;
    showsThawShuffle = shuffle && thaw;
    if (shuffle) {
        showsBomb = false;
        const PowerUpPackData& pack = _powerUps.shufflePackConfig.Value();
        // The level is compared one higher than stored: a stored 9 meets a min_level of 10.
        showsBuyOffer = handler.GetPowerUpCount(PowerUps::Shuffle) == 0 && pack.active &&
                        SaturatingAdd(_playerLevelVariable.Value(), 1) >= pack.min_level;
    } else {
        showsBomb = handler.CanUsePowerUp(PowerUps::Bomb, false, false);
        showsBuyOffer = false;
    }
    shuffleY = showsBuyOffer ? ShuffleYWithOffer : ShuffleY;

    titleKey = "no_moves";
    restartKey = "restart";
    const bool wisdomTile = std::any_of(board.Tiles.begin(), board.Tiles.end(), [](const TileData& tile) {
        return tile.IsOnBoard() && tile.IsWisdomChallenge();
    });
    const int shown = _noMovesShownCountVariable.Value();
    showsWisdomIcon = wisdomTile;
    // Openings 1 to 3 show the description, the 4th and later the large icon. A wisdom tile still
    // on the board replaces that icon and keeps its own description; a buy offer hides either
    // description.
    showsLargeIcon = !wisdomTile && shown >= LargeIconFromOpening;
    descriptionKey = wisdomTile ? "no_moves_wisdom_tile" : "no_moves_description";
    showsDescription = !showsBuyOffer && (wisdomTile || shown < LargeIconFromOpening);
}

void NoMovesPopup::CloseAfterHelp() {
    // Without the check, Back could close some other screen.
    if (_uiSystem.IsCurrent(_noMovesState)) _uiSystem.Back();
}

Task<> NoMovesPopup::SlideIn() {
    slidingIn = true;
    co_await Delay(1.0);
    co_await Delay(0.5);
    slidingIn = false;
}

void NoMovesPopup::OnRestartGameButtonClicked() {
    // Further taps are ignored while a restart is still waiting.
    if (!_restartTask.IsDone()) return;
    _restartTask = _tasks.Start(Restart());
}

Task<> NoMovesPopup::Restart() {
    // The river race stand-in never runs a race, so there is no confirmation step; the lost
    // game is still reported.
    if (_boardManager.BoardData().IsProgressionGame()) _riverRaceSystem.OnGameLost();
    co_await NextFrame();
    co_await WaitUntil(
        [this] { return _uiSystem.IsCurrent(_noMovesState) || _uiSystem.IsCurrent(_gameplayState); });
    // Asked before the restart, while the board is still the lost one. The call is not awaited.
    _adsDisplayHandler.ShowLevelInterstitial(LevelInterstitialPlacement::level_lost,
                                             _boardManager.BoardData().GameType);
    if (_placement.empty()) _analyticsHandler.SendLevelStuckActionEvent("restart");
    _gameplayManager.RestartGame(_placement.empty() ? "no_more_moves" : _placement);
    if (_uiSystem.currentState() && _uiSystem.currentState()->IsPopup())
        _uiSystem.Back();
    else
        _uiSystem.CloseAllPopups();
}

}  // namespace mahjong
