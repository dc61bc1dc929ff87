/*
 * Answers the gameplay-ready event with one long routine that asks the popup hooks in a fixed
 * order and ends by calling the tutorial. The routine learns that a popup has closed from the
 * inputs handler's pause state, not from the popup itself, which is why a popup hook is followed
 * by a frame's wait before the pause is read. A new ready event cancels the routine still in
 * progress.
 */
#include "gameplay/hud/GameplayReadyQueue.h"

namespace mahjong {

GameplayReadyQueue::GameplayReadyQueue(GameplayCore& core, GameplayTutorial& tutorial, TaskRunner& tasks,
                                       Popups p)
    : popups(std::move(p)), _core(core), _tutorial(tutorial), _tasks(tasks) {}

GameplayReadyQueue::~GameplayReadyQueue() {
    Disable();
}

void GameplayReadyQueue::Enable() {
    Disable();
    _subscriptions.push_back(_core.onGameplayReadyEvent.SubscribeScoped([this] {
        _routine.Cancel();
        // Runs before the popups, so an effect-tiles board already has its click limits while they
        // are open.
        _tutorial.PrepareForTutorial();
        _routine = _tasks.Start(Run());
    }));
    _subscriptions.push_back(_core.uiSystem.onStateChanged.SubscribeScoped([this](UIStateBase* state, bool) {
        UISystem& ui = _core.uiSystem;
        if (state != &ui.EmptyPopup() || !ui.IsShown(_core.gameplayState)) return;
        // Out of the event: the system is still in its transition.
        _activate = _tasks.DelayedCall(0, [this] {
            // Asked again because another popup may have opened during the delay.
            if (_core.uiSystem.IsCurrent(_core.uiSystem.EmptyPopup())) _core.gameplayState.Activate();
        });
    }));
}

void GameplayReadyQueue::Disable() {
    _subscriptions.clear();
    _routine.Cancel();
    _activate.Cancel();
}

Task<> GameplayReadyQueue::WaitUnpaused() {
    co_await WaitUntil([this] { return !_core.inputsHandler.GameplayPaused(); });
}

Task<> GameplayReadyQueue::Run() {
    if (popups.askForReview) popups.askForReview();
    co_await Frames(2);
    // A pause seen here counts as a popup shown, which later rules out the remove-ads popup.
    bool anyPopup = _core.inputsHandler.GameplayPaused();
    co_await WaitUnpaused();
    if (anyPopup) co_await Delay(0.3);
    bool wisdomPopup = Ask(popups.wisdomEndedPopup);
    co_await NextFrame();
    co_await WaitUnpaused();
    // Ask stands on the left so that this hook is called even when the ended popup was shown.
    wisdomPopup = Ask(popups.wisdomStartedPopup) || wisdomPopup;
    co_await NextFrame();
    co_await WaitUnpaused();
    if (popups.wisdomPlayedChallenges && popups.wisdomPlayedChallenges() == 1) {
        co_await Delay(0.2);
        co_await WaitUnpaused();
    }

    anyPopup = anyPopup || wisdomPopup;
    if (_core.completedLevelsInSessionVariable.Value() != 0 && !wisdomPopup) {
        // The river race and starter pack popups do not hold back the remove-ads popup.
        Ask(popups.riverRaceEndedPopup);
        co_await NextFrame();
        co_await WaitUnpaused();
        Ask(popups.riverRaceStartedPopup);
        co_await NextFrame();
        co_await WaitUnpaused();
    }
    if (popups.trySpecialAdOffers) popups.trySpecialAdOffers();

    co_await NextFrame();
    co_await WaitUnpaused();
    Ask(popups.starterPackPopup);
    co_await NextFrame();
    co_await WaitUnpaused();

    if (anyPopup) {
        co_await Delay(0.3);
    } else {
        Ask(popups.removeAdsPopup);
        co_await NextFrame();
        co_await WaitUnpaused();
        co_await Delay(0.3);
    }
    // Something may have paused the game again during the last delay.
    co_await WaitUnpaused();
    _tutorial.TryShowTutorial();
}

}  // namespace mahjong
