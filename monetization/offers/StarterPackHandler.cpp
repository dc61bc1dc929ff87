/*
 * Decides when the starter pack's offer window opens and when its popup may appear, from the
 * pack's configured record, the store's purchases and the player's level. Initialize sets the
 * window up and runs again on level changes once Enable has subscribed; TryShowPopup then refuses
 * unless the pack is available and the window still runs. The window's timer, the count of
 * automatic popups and the time of the last one are saved variables, so window and cooldowns carry
 * over between sessions.
 */
#include "monetization/offers/StarterPackHandler.h"

#include <algorithm>

namespace mahjong {

namespace {
constexpr int64_t kHourSeconds = 3600;
}

StarterPackHandler::StarterPackHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, Wiring wiring)
    : _w(std::move(wiring)),
      _timerVariable(dispatcher, timeUpdater, _w.clock, "StarterPack_Timer"),
      _totalStarterPacksShownVariable(dispatcher, "StarterPack_TotalShown", 0),
      _starterPackShownTimeVariable(dispatcher, "StarterPack_ShownTime") {
    _timerExpired = _timerVariable.OnExpired.SubscribeScoped([this] { onChanged.Invoke(); });
}

void StarterPackHandler::Enable() {
    _levelSubscription = _w.playerLevelVariable.SubscribeScoped([this] { Initialize(); });
}

bool StarterPackHandler::IsActive() const {
    const StarterPackData& pack = _w.config.Value();
    // The level is widened before the addition, so + 1 cannot overflow. With min_level 5, a stored
    // level of 4 is enough.
    return pack.active && static_cast<int64_t>(_w.playerLevelVariable.Value()) + 1 >= pack.min_level;
}

bool StarterPackHandler::IsPurchased() const {
    const std::string& code = _w.config.Value().code;
    // A record without a product id counts as not purchased, and the store is not asked.
    return !code.empty() && _w.store.IsPurchased(code);
}

void StarterPackHandler::Initialize() {
    // Stopped before the availability check, so a pack that was bought or switched off leaves no
    // timer running.
    _timerVariable.Stop();
    if (!IsAvailable()) {
        onChanged.Invoke();
        return;
    }
    _timerVariable.Initialize();
    const int64_t now = _timerVariable.Now();
    // A window still running is left as it is, so a level change does not extend it.
    if (_totalStarterPacksShownVariable.Value() == 0 && _timerVariable.Value().endTimestamp <= now) {
        const int64_t hours = std::max(0, _w.config.Value().duration);
        _timerVariable.SetStartAndEndTime(now, now + hours * kHourSeconds);
    }
    _timerVariable.Start();
    onChanged.Invoke();
}

bool StarterPackHandler::TryShowPopup(bool forceShow, const std::string& placement) {
    if (!IsAvailable() || IsExpired()) return false;
    if (!forceShow) {
        const std::vector<int>& cooldowns = _w.config.Value().popup_cooldown;
        const int shown = _totalStarterPacksShownVariable.Value();
        // No cooldowns configured: no wait (the clamp below needs at least one entry).
        int hours = 0;
        if (!cooldowns.empty()) {
            const int last = static_cast<int>(cooldowns.size()) - 1;
            // With cooldowns {24, 48}, counts 0 and 1 both give 24 hours, and 2 or more gives 48.
            hours = cooldowns[static_cast<size_t>(std::clamp(shown - 1, 0, last))];
        }
        const int64_t now = _w.clock.UtcNow();
        const int64_t lastShown = _starterPackShownTimeVariable.Value().unixSeconds;
        if (now - lastShown < static_cast<int64_t>(hours) * kHourSeconds) return false;
        _totalStarterPacksShownVariable.Value(shown + 1);
        _starterPackShownTimeVariable.Value(DateTime::FromUnixSeconds(now));
    }
    // Set before the event below, which reads it; a later "buy" event carries the same placement.
    _triggerLocation = placement;
    _w.starterPackState.Activate();
    SendPopupActionEvent("show");
    return true;
}

void StarterPackHandler::SendPopupActionEvent(const std::string& action) {
    if (_w.sendStarterPackEvent) _w.sendStarterPackEvent(action, _triggerLocation);
}

}  // namespace mahjong
