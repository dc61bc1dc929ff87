#include "gameplay/hud/WinScreen.h"

#include <fmt/format.h>

namespace mahjong {

WinScreen::WinScreen(Wiring w)
    : _uiSystem(w.uiSystem),
      _winState(w.winState),
      _boardManager(w.boardManager),
      _gameplayManager(w.gameplayManager),
      _tasks(w.tasks),
      _random(w.random) {}

WinScreen::~WinScreen() {
    Disable();
}

void WinScreen::Enable() {
    Disable();
    _subscriptions.push_back(_uiSystem.onStateChanged.SubscribeScoped([this](UIStateBase* state, bool) {
        if (state == &_winState) OnShown();
    }));
}

void WinScreen::Disable() {
    _subscriptions.clear();
    _sequence.Cancel();
}

void WinScreen::OnShown() {
    BoardData& board = _boardManager.BoardData();
    // Coming back to the screen of the same board (from another screen) replays nothing.
    if (board.RewardsClaimed) return;
    _sequence.Cancel();
    step = Step::Idle;
    buttonsShown = false;
    _hurry = false;
    board.RewardsClaimed = true;
    ++runs;
    ReloadQuoteView();
    _sequence = _tasks.Start(Sequence());
}

void WinScreen::ReloadQuoteView() {
    quoteKey = fmt::format("win_quote_{}", _random.Range(1, TotalQuotes + 1));
}

Task<> WinScreen::Wait(double seconds) {
    if (!_hurry) co_await Delay(seconds);
}

Task<> WinScreen::Sequence() {
    step = Step::Bursts;
    co_await Wait(0.2);
    step = Step::Ornaments;
    co_await Wait(0.35);
    step = Step::Ribbon;
    co_await Wait(0.3);
    step = Step::Quote;
    co_await Wait(0.3);
    step = Step::Buttons;
    buttonsShown = true;
    co_await Wait(0.3);
    step = Step::LevelBadge;
    co_await Wait(0.3);
    step = Step::Done;
}

void WinScreen::SetFinalState() {
    _hurry = true;
    if (_sequence.IsDone()) return;
    _sequence.Cancel();
    buttonsShown = true;
    step = Step::Done;
}

void WinScreen::SkipAnimation() {
    _sequence.Cancel();
    buttonsShown = true;
}

void WinScreen::OnNextClicked() {
    if (!_uiSystem.IsCurrent(_winState)) return;
    SkipAnimation();
    _gameplayManager.StartGame(GameStartParameters(GameType::Progression, "next"));
}

}  // namespace mahjong
