/*
 * Schedules the button's pulse from game events: Enable connects every trigger to SetUp, which
 * drops the old schedule and makes a new one if the conditions hold at that moment. Subscriptions
 * and the pulse task both capture this object, so Disable, also called by the destructor, ends
 * them together.
 */
#include "gameplay/powerups/PowerUpCallToAction.h"

namespace mahjong {

PowerUpCallToAction::PowerUpCallToAction(Wiring w)
    : _button(w.button),
      _handler(w.powerUpsHandler),
      _boardManager(w.boardManager),
      _uiSystem(w.uiSystem),
      _gameplayState(w.gameplayState),
      _selectedTileIdVariable(w.selectedTileIdVariable),
      _usageCounterVariable(w.usageCounterVariable),
      _config(w.config),
      _gameplayReadyEvent(w.gameplayReadyEvent),
      _tasks(w.tasks) {}

PowerUpCallToAction::~PowerUpCallToAction() {
    Disable();
}

void PowerUpCallToAction::Enable() {
    // Clears earlier subscriptions, so enabling twice does not run SetUp twice per event.
    Disable();
    _subscriptions.push_back(_boardManager.OnMoveCompletedEvent.SubscribeScoped([this] { SetUp(); }));
    _subscriptions.push_back(
        _uiSystem.onStateChanged.SubscribeScoped([this](UIStateBase*, bool) { SetUp(); }));
    _subscriptions.push_back(_selectedTileIdVariable.SubscribeScoped([this] { SetUp(); }));
    _subscriptions.push_back(_button.OnUsed.SubscribeScoped([this] { SetUp(); }));
    // A fresh board arms it too: a player who never taps should still see the pulse.
    _subscriptions.push_back(_gameplayReadyEvent.SubscribeScoped([this] { SetUp(); }));
}

void PowerUpCallToAction::Disable() {
    _subscriptions.clear();
    _pulse.Cancel();
}

void PowerUpCallToAction::SetUp() {
    // Cancelled before the checks, so when one of them fails no older pulse goes on.
    _pulse.Cancel();
    const CallToActionData& config = _config.Value();
    if (!config.enable || !_uiSystem.IsCurrent(_gameplayState)) return;
    // With first_use_only set, a single recorded use is enough to end the pulsing.
    if (config.first_use_only && _usageCounterVariable.Value() > 0) return;
    if (!_handler.CanUsePowerUp(_button.PowerUp(), true, false)) return;
    _pulse = _tasks.Periodic(
        PulseInterval,
        [this] {
            ++pulses;
            OnPulse.Invoke();
        },
        config.time_before_showing);
}

}  // namespace mahjong
