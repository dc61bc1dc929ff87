#pragma once
// Decides whether the player's touches may act on the board: gameplay input is paused
// while a popup (other than the UI system's empty popup) or another screen is current, and
// blocked while paused or while any named blocker process is open. Processes are counted,
// so two owners can hold the same name at once.
#include <functional>
#include <string>

#include "app/ui/UISystem.h"
#include "app/variables/ProcessesVariable.h"

namespace mahjong {

// Names of the blocker processes in use; each owner adds and removes its own.
namespace BlockerProcesses {
inline constexpr const char* Shuffle = "shuffle";
inline constexpr const char* AutoCompleteAnimation = "auto_complete_animation";
inline constexpr const char* UseFireworkPowerUp = "use_firework_power_up";
inline constexpr const char* ShufflePowerUp = "ShufflePowerUp";
inline constexpr const char* TutorialInputBlocker = "tutorial_input_blocker";
inline constexpr const char* EffectTiles = "effect_tiles";
inline constexpr const char* StartNextLevelAutomatically = "start_next_level_automatically";
inline constexpr const char* SpendHgTiles = "spend_hg_tiles";
inline constexpr const char* AnimateHarmonyGroveExpansionCompleted =
    "animate_harmony_grove_expansion_completed";
inline constexpr const char* RewardsClaimed = "rewards_claimed";
inline constexpr const char* DoubleRewards = "double_rewards";
inline constexpr const char* SplashToHomeAnimation = "splash_to_home_animation";
inline constexpr const char* CalendarLevelCompleted = "CalendarLevelCompleted";
}  // namespace BlockerProcesses

class InputsHandler {
public:
    InputsHandler(UISystem& uiSystem, const UIStateBase& gameplayState,
                  ProcessesVariable& globalInputBlockProcesses);

    // Starts the run with no process open.
    void Enable();

    bool GameplayPaused() const;
    bool GameplayBlocked() const;

    // The engine's answer to "is the first touch over a user-interface element"; false
    // until one is wired.
    void SetPointerOverUIQuery(std::function<bool()> query) { _pointerOverUI = std::move(query); }
    bool IsPointerOverUI() const { return _pointerOverUI && _pointerOverUI(); }

    void AddBlockerProcess(const std::string& name, int amount = 1);
    void RemoveBlockerProcess(const std::string& name, int amount = 1);
    bool HasProcess(const std::string& name) const;
    // Recovery for stuck processes: removes every one completely.
    void ClearAllBlockers();

    ProcessesVariable& Processes() { return _globalInputBlockProcesses; }

private:
    UISystem& _uiSystem;
    const UIStateBase& _gameplayState;
    ProcessesVariable& _globalInputBlockProcesses;
    std::function<bool()> _pointerOverUI;
};

}  // namespace mahjong
