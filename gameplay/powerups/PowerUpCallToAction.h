#pragma once
// Makes a power-up button pulse after a while without play when its power-up could help:
// re-armed on every completed move, screen change, selection change and use of the
// power-up (and on every new board); the pulse repeats every 4.5 s until the next re-arming.
#include <vector>

#include "app/ui/UISystem.h"
#include "engine/Task.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/PowerUpsData.h"

namespace mahjong {

class PowerUpCallToAction {
public:
    static constexpr double PulseInterval = 4.5;

    struct Wiring {
        PowerUpButton& button;
        PowerUpsHandler& powerUpsHandler;
        BoardManager& boardManager;
        UISystem& uiSystem;
        const UIStateBase& gameplayState;
        IntVariable& selectedTileIdVariable;
        // Uses of the power-up over all games.
        const IntVariable& usageCounterVariable;
        const CallToActionDataVariable_Configurable& config;
        SimpleEvent& gameplayReadyEvent;
        TaskRunner& tasks;
    };

    explicit PowerUpCallToAction(Wiring wiring);
    PowerUpCallToAction(const PowerUpCallToAction&) = delete;
    PowerUpCallToAction& operator=(const PowerUpCallToAction&) = delete;
    ~PowerUpCallToAction();

    void Enable();
    void Disable();
    // Cancels a pending pulse and schedules the next when the power-up could help now.
    void SetUp();
    bool Scheduled() const { return !_pulse.IsDone(); }
    // Pulses played so far (the view plays its shine and scale loops on each).
    int pulses = 0;
    CallbackList<> OnPulse;

private:
    PowerUpButton& _button;
    PowerUpsHandler& _handler;
    BoardManager& _boardManager;
    UISystem& _uiSystem;
    const UIStateBase& _gameplayState;
    IntVariable& _selectedTileIdVariable;
    const IntVariable& _usageCounterVariable;
    const CallToActionDataVariable_Configurable& _config;
    SimpleEvent& _gameplayReadyEvent;
    TaskRunner& _tasks;
    std::vector<Subscription> _subscriptions;
    Task<> _pulse;
};

}  // namespace mahjong
