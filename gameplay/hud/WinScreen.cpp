/*
 * Runs the win screen of one board from the moment the UI enters the win state. OnShown resets the
 * fields, works out the quote, the offer and the buttons, and starts Sequence, a coroutine that
 * records each step in public fields and waits between them. SetFinalState cuts the coroutine
 * short and itself does the wisdom follow-up and brings on the next buttons. The board's
 * RewardsClaimed flag keeps a return to the screen from starting a second run, and the run number
 * tells a late ad answer that its board is gone.
 */
#include "gameplay/hud/WinScreen.h"

#include <fmt/format.h>

#include <algorithm>

namespace mahjong {

WinScreen::WinScreen(Wiring w)
    : _uiSystem(w.uiSystem),
      _winState(w.winState),
      _boardManager(w.boardManager),
      _gameplayManager(w.gameplayManager),
      _playerLevelVariable(w.playerLevelVariable),
      _analyticsHandler(w.analyticsHandler),
      _rewardedAds(w.rewardedAds),
      _extraTilesConfig(w.extraTilesConfig),
      _delayConfig(w.delayConfig),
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
    // The step and button fields stay as they were; the next won board resets them.
    _sequence.Cancel();
    _buttonsDelay.Cancel();
}

void WinScreen::OnShown() {
    BoardData& board = _boardManager.BoardData();
    // Coming back to the screen of the same board (from another screen) replays nothing.
    if (board.RewardsClaimed) return;
    // A sequence or button hold left from the previous board would write into the fields reset
    // below.
    _sequence.Cancel();
    _buttonsDelay.Cancel();
    step = Step::Idle;
    stepsRun.clear();
    buttonsShown = false;
    buttonsClickable = false;
    buttonsFadeSeconds = 0;
    tilesMultiplier = 1;
    _paid = false;
    _hurry = false;
    _adPending = false;
    // Set before the sequence starts, so leaving in the middle and coming back does not replay it.
    board.RewardsClaimed = true;
    ++runs;
    wisdomResultShown = false;
    wisdomPiece = -1;
    if (wisdom.onGameCompleted) {
        if (std::optional<int> piece = wisdom.onGameCompleted()) wisdomPiece = *piece;
    }
    // Pieces count from 0. A board without one (-1) is marked as followed up, so a later
    // WisdomFollowUp does nothing.
    _wisdomFollowedUp = wisdomPiece < 0;
    // These three fill the fields that the sequence's later steps read, so they run before it
    // starts.
    ReloadQuoteView();
    ReloadButtonsView();
    ReloadProgressBar(board);
    _sequence = _tasks.Start(Sequence());
}

void WinScreen::ReloadQuoteView() {
    // pickQuote decides alone when set. Otherwise a drawn 7, for example, gives the key
    // win_quote_7.
    quoteKey = pickQuote ? pickQuote() : fmt::format("win_quote_{}", _random.Range(1, TotalQuotes + 1));
}

bool WinScreen::GroveOpenForThisBoard() const {
    // An unset canPlay counts as no. An adventure board also needs a handler that is unlocked for
    // adventures; other boards need no handler here.
    if (!grove.canPlay || !grove.canPlay()) return false;
    if (!_boardManager.BoardData().IsAdventureGame()) return true;
    return grove.handler && grove.handler->IsUnlockedForAdventures();
}

void WinScreen::ReloadButtonsView() {
    const bool groveOpen = GroveOpenForThisBoard();
    // The offer compares the level with level_unlock - 1: a level_unlock of 10 lets it show from a
    // stored 9.
    const ExtraTilesData& extra = _extraTilesConfig.Value();
    // Once paid, the offer is gone for this board.
    offerShown =
        !_paid && groveOpen && extra.enabled && _playerLevelVariable.Value() >= extra.level_unlock - 1;
    offerMultiplier = extra.extra_tiles_multiplier;
    // The grove button wins over the other two, even after an adventure.
    if (groveOpen && grove.hasTilesForUpgrade && grove.hasTilesForUpgrade())
        nextButton = NextButton::Grove;
    else
        nextButton = _boardManager.BoardData().IsAdventureGame() ? NextButton::Adventure : NextButton::Play;
    nextButtonsLarge = !offerShown;
}

Task<> WinScreen::Wait(double seconds) {
    // The flag is read only when a wait begins; a delay already running keeps its full length.
    if (!_hurry) co_await Delay(seconds);
}

void WinScreen::Enter(Step s) {
    step = s;
    stepsRun.push_back(s);
}

// The fixed waits up to the river race step add up to 1.75 s. With no wisdom piece and no progress
// bar, the next buttons' step follows at once.
Task<> WinScreen::Sequence() {
    const bool adventure = _boardManager.BoardData().IsAdventureGame();
    Enter(Step::Bursts);
    co_await Wait(0.2);
    Enter(Step::Ornaments);
    co_await Wait(0.35);
    Enter(Step::Ribbon);
    co_await Wait(0.3);
    if (adventure) Enter(Step::AdventureGroveTiles);
    Enter(Step::Quote);
    co_await Wait(0.3);
    Enter(Step::BottomButtons);
    co_await Wait(0.3);
    Enter(Step::LevelBadge);
    co_await Wait(0.3);
    Enter(Step::RiverRace);
    Enter(Step::GroveTiles);
    Enter(Step::WisdomResult);
    co_await WisdomStep();
    Enter(Step::ProgressRewards);
    co_await ProgressRewardsStep();
    Enter(Step::NextButtons);
    ShowNextButtons();
    co_await Wait(0.3);
    Enter(Step::Done);
}

void WinScreen::ReloadProgressBar(const BoardData& board) {
    // Only progression levels count towards the chest.
    _progressLevel = board.Level;
    progressBarShown = board.GameType == GameType::Progression && progressRewards.isAvailable &&
                       progressRewards.isAvailable(_progressLevel);
    // levels and position are called unchecked, so whoever sets isAvailable must set them too.
    progressBarLevels = progressBarShown ? progressRewards.levels(_progressLevel) : 0;
    progressBarPosition = progressBarShown ? progressRewards.position(_progressLevel) - 1 : 0;
}

Task<> WinScreen::ProgressRewardsStep() {
    if (!progressBarShown) co_return;
    const int level = _progressLevel;
    co_await Wait(0.3);
    progressBarPosition = progressRewards.position(level);
    // At position 3 of 5 the bar moves from 2 to 3 and the step ends. At 5 of 5 the chest opens
    // half a second later.
    if (progressBarPosition != progressBarLevels || !progressRewards.openChest) co_return;
    co_await Wait(0.5);
    progressRewards.openChest(level);
}

Task<> WinScreen::WisdomStep() {
    if (wisdomPiece < 0) co_return;
    wisdomResultShown = true;
    co_await Wait(2.0);
    WisdomFollowUp();
    // A chest or the collection opened over the screen: on when the player is back.
    co_await NextFrame();
    // The frame before this gives a screen opened by the follow-up time to become current; tested
    // at once, the win screen could still pass.
    co_await WaitUntil([this] { return _uiSystem.IsCurrent(_winState); });
}

void WinScreen::WisdomFollowUp() {
    if (_wisdomFollowedUp) return;
    // Both the sequence and SetFinalState get here. The flag is set before the callbacks run, so
    // the piece is followed up once.
    _wisdomFollowedUp = true;
    if (wisdom.isDuplicate && wisdom.isDuplicate(wisdomPiece) && wisdom.claimDuplicates)
        wisdom.claimDuplicates();
    if (wisdom.completedEvent && wisdom.completedEvent() && wisdom.playCompletion) wisdom.playCompletion();
}

void WinScreen::ShowNextButtons() {
    const DelayNoAdOptionData& delay = _delayConfig.Value();
    // The hold needs the offer on show, the record enabled and a positive delay. Otherwise the
    // buttons appear at once, with no fade.
    if (offerShown && delay.enable_level_end_reward && delay.delay_seconds_level_end_reward > 0) {
        buttonsShown = false;
        buttonsClickable = false;
        _buttonsDelay.Cancel();
        _buttonsDelay = _tasks.DelayedCall(delay.delay_seconds_level_end_reward,
                                           [this] { RevealNextButtons(NextButtonsFadeSeconds); });
        return;
    }
    RevealNextButtons(0);
}

void WinScreen::RevealNextButtons(float fadeSeconds) {
    buttonsShown = true;
    buttonsClickable = true;
    buttonsFadeSeconds = fadeSeconds;
}

void WinScreen::SetFinalState() {
    _hurry = true;
    if (_sequence.IsDone()) return;
    // Cancelled because hurrying would not shorten the current wait. Steps not yet reached are
    // therefore missing from stepsRun.
    _sequence.Cancel();
    step = Step::Done;
    // The piece's result and what it pays are not skipped.
    wisdomResultShown = wisdomPiece >= 0;
    WisdomFollowUp();
    // The hold of the next buttons is not part of the sequence: it runs its course.
    if (!buttonsShown && _buttonsDelay.IsDone()) ShowNextButtons();
}

void WinScreen::SkipAnimation() {
    // Unlike SetFinalState, this completes nothing. OnNextClicked loses nothing by it: the buttons
    // are clickable only once the next buttons' turn has come.
    _sequence.Cancel();
}

void WinScreen::OnNextClicked() {
    if (!_uiSystem.IsCurrent(_winState) || !buttonsClickable) return;
    SkipAnimation();
    // A Grove button without an open callback falls through to LeaveGameplay. Adventure leaves
    // gameplay first and then opens its map.
    if (nextButton == NextButton::Play)
        _gameplayManager.StartGame(GameStartParameters(GameType::Progression, "next"));
    else if (nextButton == NextButton::Grove && grove.open)
        grove.open(_boardManager.BoardData().IsAdventureGame());
    else
        _gameplayManager.LeaveGameplay();
    if (nextButton == NextButton::Adventure && openAdventure) openAdventure();
}

void WinScreen::OnMultiplyClicked() {
    // Relies on the order of the Step enum: taps before the bottom buttons' step are refused.
    if (!offerShown || _adPending || !grove.handler || step < Step::BottomButtons) return;
    _adPending = true;
    // Kept by value for the answer: one asked for in run 3 that arrives during run 4 pays nothing.
    const int run = runs;
    _adWait = _rewardedAds.ShowRewarded(MultiplyPlacement, [this, run](bool rewarded) {
        WinScreen& win = *this;
        win._adPending = false;
        // A later board's screen is not paid for this one.
        if (!rewarded || run != win.runs || !win.offerShown) return;
        const int multiplier = win._extraTilesConfig.Value().extra_tiles_multiplier;
        win._analyticsHandler.SendWayfarerMilestone("multiply_reward");
        win._analyticsHandler.SendFtueEvent(
            fmt::format("double_tiles_level_{}", win._playerLevelVariable.Value()));
        // The board's tiles are added multiplier - 1 more times: 30 tiles at 2 add 30, at 3 add
        // 60. A multiplier below 1 adds none.
        win.grove.handler->AddTiles(
            std::max(0, win._boardManager.BoardData().TilesCollected() * (multiplier - 1)));
        win._paid = true;
        win.tilesMultiplier = std::max(1, multiplier);
        win.offerShown = false;
        win.nextButtonsLarge = true;
        // With the offer gone the next buttons have nothing to wait for.
        if (!win._buttonsDelay.IsDone()) {
            // Stops the held reveal from running a second time. If the ad pays before any hold
            // began, ShowNextButtons later finds no offer and reveals at once.
            win._buttonsDelay.Cancel();
            win.RevealNextButtons(NextButtonsFadeSeconds);
        }
    });
}

}  // namespace mahjong
