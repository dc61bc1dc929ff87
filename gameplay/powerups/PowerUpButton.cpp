/*
 * Carries a press from the usability check through payment to the effect. Tap refuses, uses a
 * counter from stock, or waits for an ad whose reward is first added to the inventory; the last
 * two meet in Use, which spends one counter and starts the power-up. A shuffle runs as a task of
 * its own, so the destructor has to end it and release its input blocker.
 */
#include "gameplay/powerups/PowerUpButton.h"

#include <fmt/format.h>

#include "base/Saturating.h"

namespace mahjong {

PowerUpButton::PowerUpButton(Wiring w)
    : _powerUp(w.powerUp),
      _placement(std::move(w.placement)),
      _inGameplay(w.inGameplay),
      _usageState(w.usageState),
      _usageCounterVariable(w.usageCounterVariable),
      _handler(w.powerUpsHandler),
      _uiSystem(w.uiSystem),
      _inputsHandler(w.inputsHandler),
      _rewardedAds(w.rewardedAds),
      _sounds(w.sounds),
      _haptics(w.haptics),
      _tasks(w.tasks),
      _sendPowerUpEvent(std::move(w.sendPowerUpEvent)) {
    // The handler may have no resource for this power-up; the button then has no counter changes
    // to follow.
    if (InventoryResource* resource = _handler.Resource(_powerUp))
        _counterSubscription =
            resource->OnChanged.SubscribeScoped([this](int, const std::string&) { OnViewChanged.Invoke(); });
}

PowerUpButton::~PowerUpButton() {
    // A shuffle cut short must not leave the board blocked.
    if (!_shuffleTask.IsDone()) {
        // A cancelled flow does not reach its own last line, so the blocker is removed here.
        _shuffleTask.Cancel();
        _inputsHandler.RemoveBlockerProcess(BlockerProcesses::ShufflePowerUp);
    }
}

std::string PowerUpButton::CounterText() const {
    return ShowsCounter() ? fmt::format("{}", Count()) : "";
}

std::string PowerUpButton::AdBadgeText() const {
    static constexpr const char* kAdIcon = "<sprite name=\"ad\">";
    const std::optional<PowerUpData> entry = Entry();
    const int value = entry ? entry->value_by_ad : 1;
    return value > 1 ? fmt::format("+{}{}", value, kAdIcon) : kAdIcon;
}

void PowerUpButton::Tap() {
    // While an ad is pending further presses do nothing, so one press cannot start two ads.
    if (_waitingForAd || !Visible()) return;
    if (!_handler.CanUsePowerUp(_powerUp, _inGameplay, false)) {
        ++_shakes;
        _haptics.LightImpact();
        OnViewChanged.Invoke();
        return;
    }
    if (Count() > 0) {
        if (_sendPowerUpEvent) _sendPowerUpEvent(_placement, "stock");
        Use();
        return;
    }
    // Set before the request, so that an answer given during the call itself can still clear it.
    _waitingForAd = true;
    _adWait = _rewardedAds.ShowRewarded(_placement, [this](bool rewarded) {
        _waitingForAd = false;
        if (!rewarded) return;
        const std::optional<PowerUpData> entry = Entry();
        // The reward goes into the inventory first, because Use then spends one from it: an ad
        // worth 3 leaves 2 more than before.
        if (InventoryResource* resource = _handler.Resource(_powerUp))
            resource->Award(entry ? entry->CountersByAd() : 1, "watch_ad");
        if (_sendPowerUpEvent) _sendPowerUpEvent(_placement, "ad");
        Use();
    });
}

void PowerUpButton::Use() {
    // The screen may have changed during the ad; the counters awarded then stay in the inventory
    // unspent.
    if (_usageState && !_uiSystem.IsCurrent(*_usageState)) return;
    if (_usageCounterVariable) _usageCounterVariable->Value(SaturatingAdd(_usageCounterVariable->Value(), 1));
    _sounds.PlaySound(fmt::format("power_up_{}", PowerUpName(_powerUp)));
    InventoryResource* resource = _handler.Resource(_powerUp);
    // Without a resource there is nothing to pay and the use goes on; a failed payment stops it
    // before any effect.
    if (resource && !resource->TrySpend(1, "use_power_up")) return;
    if (_powerUp == PowerUps::Shuffle) {
        // Use does not wait for the flow to finish, so OnUsed can fire while the board is still
        // blocked.
        _shuffleTask = _tasks.Start(ShuffleFlow());
    } else {
        _handler.UsePowerUp(_powerUp);
    }
    OnUsed.Invoke();
    _haptics.MediumImpact();
    OnViewChanged.Invoke();
}

// Holds the blocker through both delays, 0.4 + 0.7 = 1.1 seconds, although the shuffle itself is
// requested before the first one.
Task<> PowerUpButton::ShuffleFlow() {
    _inputsHandler.AddBlockerProcess(BlockerProcesses::ShufflePowerUp);
    _sounds.PlaySound("shuffle_wind");
    _handler.UsePowerUp(PowerUps::Shuffle);
    co_await Delay(ShuffleWindSeconds);
    _sounds.PlaySound("shuffle");
    co_await Delay(ShuffleSoundSeconds);
    _inputsHandler.RemoveBlockerProcess(BlockerProcesses::ShufflePowerUp);
}

}  // namespace mahjong
