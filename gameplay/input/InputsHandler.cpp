/*
 * Combines the current UI state with the shared set of blocker processes to tell whether gameplay
 * input may act, and passes changes of that set on to the variable.
 */
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

InputsHandler::InputsHandler(UISystem& uiSystem, const UIStateBase& gameplayState,
                             ProcessesVariable& globalInputBlockProcesses)
    : _uiSystem(uiSystem),
      _gameplayState(gameplayState),
      _globalInputBlockProcesses(globalInputBlockProcesses) {}

void InputsHandler::Enable() {
    _globalInputBlockProcesses.SetDefaultValue();
}

bool InputsHandler::GameplayPaused() const {
    const UIStateBase* current = _uiSystem.currentState();
    // States are compared by address, so the gameplay state given to the constructor must be the
    // very object the UI system makes current.
    return current != &_gameplayState && current != &_uiSystem.EmptyPopup();
}

bool InputsHandler::GameplayBlocked() const {
    // A pause blocks even with no process open, and an open process blocks even on the gameplay
    // screen.
    return GameplayPaused() || !_globalInputBlockProcesses.IsEmpty();
}

void InputsHandler::AddBlockerProcess(const std::string& name, int amount) {
    _globalInputBlockProcesses.AddProcess(name, amount);
}

void InputsHandler::RemoveBlockerProcess(const std::string& name, int amount) {
    _globalInputBlockProcesses.RemoveProcess(name, amount);
}

bool InputsHandler::HasProcess(const std::string& name) const {
    return _globalInputBlockProcesses.HasProcess(name);
}

void InputsHandler::ClearAllBlockers() {
    _globalInputBlockProcesses.Clear();
}

}  // namespace mahjong
