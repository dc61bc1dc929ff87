#pragma once
// The starter pack: a one-time pack offered from min_level on, for `duration` hours from
// when its window opens. Until its first automatic popup the window reopens whenever it has
// ended; after that an ended window stays ended. Automatic popups (home, level start) keep
// the record's cooldowns between them; a forced popup (an explicit request) keeps none and
// is not counted.
#include <functional>
#include <string>
#include <vector>

#include "app/remote/RecordVariable_Configurable.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/TimerWithOffsetVariable.h"
#include "app/variables/ValueVariables.h"
#include "monetization/offers/PackData.h"
#include "services/store/StoreService.h"

namespace mahjong {

using StarterPackVariable_Configurable = RecordVariable_Configurable<StarterPackData>;

class StarterPackHandler {
public:
    struct Wiring {
        const StarterPackVariable_Configurable& config;
        const StoreService& store;
        IntVariable& playerLevelVariable;
        const IClock& clock;
        UIStateBase& starterPackState;
        // action ("show", "buy"), trigger location.
        std::function<void(const std::string&, const std::string&)> sendStarterPackEvent;
    };

    StarterPackHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, Wiring wiring);
    StarterPackHandler(const StarterPackHandler&) = delete;
    StarterPackHandler& operator=(const StarterPackHandler&) = delete;

    std::vector<ReactiveVariableBase*> SavedVariables() {
        return {&_timerVariable, &_totalStarterPacksShownVariable, &_starterPackShownTimeVariable};
    }
    // Follows the player level (the window is set up again on each change).
    void Enable();

    bool IsActive() const;
    bool IsPurchased() const;
    bool IsAvailable() const { return IsActive() && !IsPurchased(); }
    bool IsExpired() const { return _timerVariable.Expired(); }
    // Main systems ready, and on every level change: the window, opened when due.
    void Initialize();
    // An explicit request: no cooldown, not counted.
    bool TryShowPopup(const std::string& placement) { return TryShowPopup(true, placement); }
    // True when the popup opened.
    bool TryShowPopup(bool forceShow, const std::string& placement);
    void SendPopupActionEvent(const std::string& action);

    const std::string& TriggerLocation() const { return _triggerLocation; }
    int TotalShown() const { return _totalStarterPacksShownVariable.Value(); }
    int64_t RemainingSeconds() const { return _timerVariable.GetRemainingTime(); }
    TimerWithOffsetVariable& Timer() { return _timerVariable; }
    // The window opened, ended, or the pack was bought: the button looks again.
    CallbackList<> onChanged;

private:
    Wiring _w;
    TimerWithOffsetVariable _timerVariable;
    IntVariable _totalStarterPacksShownVariable;
    DateTimeVariable _starterPackShownTimeVariable;
    std::string _triggerLocation;
    Subscription _levelSubscription;
    Subscription _timerExpired;
};

}  // namespace mahjong
