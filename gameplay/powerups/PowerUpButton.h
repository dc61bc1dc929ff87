#pragma once
// One power-up button (on the gameplay screen's bar or in the no-moves popup): shows the
// counter or the ad badge, refuses a power-up that cannot be used with a shake, spends a
// counter (or plays a rewarded ad for more) and carries the power-up out. The shuffle
// button also holds the "ShufflePowerUp" blocker while its wind plays.
//
// The button's state is read by its view; Tap() is what a press does.
#include <functional>
#include <optional>
#include <string>

#include "app/core/CallbackList.h"
#include "app/ui/UISystem.h"
#include "app/variables/ValueVariables.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/powerups/IRewardedAds.h"
#include "gameplay/powerups/PowerUpsHandler.h"

namespace mahjong {

class PowerUpButton {
public:
    static constexpr double ShuffleWindSeconds = 0.4;
    static constexpr double ShuffleSoundSeconds = 0.7;

    struct Wiring {
        PowerUps powerUp;
        std::string placement;
        bool inGameplay = true;
        // The UI state in which alone the button works; null for any.
        const UIStateBase* usageState = nullptr;
        IntVariable* usageCounterVariable = nullptr;
        PowerUpsHandler& powerUpsHandler;
        UISystem& uiSystem;
        InputsHandler& inputsHandler;
        IRewardedAds& rewardedAds;
        ISoundPlayer& sounds;
        IHaptics& haptics;
        TaskRunner& tasks;
        // Analytics "power_up" event: placement, source ("stock" or "ad"). May be empty.
        std::function<void(const std::string&, const std::string&)> sendPowerUpEvent;
    };

    explicit PowerUpButton(Wiring wiring);
    PowerUpButton(const PowerUpButton&) = delete;
    PowerUpButton& operator=(const PowerUpButton&) = delete;
    ~PowerUpButton();

    PowerUps PowerUp() const { return _powerUp; }
    // Shown only when the record offers the power-up.
    bool Visible() const { return Entry().has_value(); }
    // Position among the bar's buttons.
    int Order() const { return Entry() ? Entry()->order : 0; }
    int Count() const { return _handler.GetPowerUpCount(_powerUp); }
    bool ShowsCounter() const { return Count() > 0; }
    std::string CounterText() const;
    bool ShowsAdBadge() const { return Visible() && Count() == 0; }
    // "+3<sprite name=\"ad\">" for an ad worth 3, the icon alone for an ad worth 1.
    std::string AdBadgeText() const;

    // A press.
    void Tap();
    // Refusals so far (each one a shake of the button).
    int Shakes() const { return _shakes; }
    bool WaitingForAd() const { return _waitingForAd; }

    // After each use.
    CallbackList<> OnUsed;
    // The counter changed or the button was used: the view redraws.
    CallbackList<> OnViewChanged;

private:
    std::optional<PowerUpData> Entry() const { return _handler.Config().Get(_powerUp); }
    void Use();
    Task<> ShuffleFlow();

    PowerUps _powerUp;
    std::string _placement;
    bool _inGameplay;
    const UIStateBase* _usageState;
    IntVariable* _usageCounterVariable;
    PowerUpsHandler& _handler;
    UISystem& _uiSystem;
    InputsHandler& _inputsHandler;
    IRewardedAds& _rewardedAds;
    ISoundPlayer& _sounds;
    IHaptics& _haptics;
    TaskRunner& _tasks;
    std::function<void(const std::string&, const std::string&)> _sendPowerUpEvent;

    int _shakes = 0;
    bool _waitingForAd = false;
    // The ad's answer is dropped when the button goes.
    Subscription _adWait;
    Subscription _counterSubscription;
    Task<> _shuffleTask;
};

}  // namespace mahjong
