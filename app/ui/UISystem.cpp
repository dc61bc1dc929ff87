/*
 * Tracks which screens and popups are open and tells listeners about changes. Every change to the
 * history goes through Transition, which keeps the first `keep` states and may push one more;
 * Activate, Back, Close and CloseAllPopups work out those two arguments. Passive popups and the
 * overlay are held outside the history.
 */
#include "app/ui/UISystem.h"

#include <algorithm>

namespace mahjong {

void UIStateBase::Activate() {
    _system.Activate(*this);
}

UISystem::UISystem() : _tessalySystem("UISystem"), _emptyPopup(*this, "empty_popup") {}

void UISystem::AddRootState(UIStateBase& state) {
    if (!IsRoot(state)) _roots.push_back(&state);
}

bool UISystem::IsRoot(const UIStateBase& state) const {
    return std::find(_roots.begin(), _roots.end(), &state) != _roots.end();
}

void UISystem::Activate(UIStateBase& state) {
    if (state.Kind() == UIStateKind::PassivePopup) {
        if (std::find(_passive.begin(), _passive.end(), &state) == _passive.end()) {
            _passive.push_back(&state);
            onStateChanged.Invoke(&state, true);
        }
        return;
    }
    if (TopOfHistory() == &state) return;
    if (IsRoot(state)) {
        // Keeping nothing drops the whole history, even if this root is already in it, so Back
        // cannot lead past a root state.
        Transition(0, &state);
        return;
    }
    auto it = std::find(_history.begin(), _history.end(), &state);
    if (it != _history.end()) {
        // The added one keeps the state itself: with history A, B, C, activating B at index 1
        // keeps two states and closes C.
        Transition(static_cast<size_t>(it - _history.begin()) + 1, nullptr);
    } else {
        Transition(_history.size(), &state);
    }
}

void UISystem::ShowOverlay(UIStateBase& state) {
    if (_overlay == &state) return;
    _overlay = &state;
    onStateChanged.Invoke(&state, true);
}

void UISystem::HideOverlay(const UIStateBase& state) {
    if (_overlay != &state) return;
    _overlay = nullptr;
    // The top of the history is current again and is announced as such; with an empty history
    // nothing is raised.
    if (UIStateBase* current = currentState()) onStateChanged.Invoke(current, current->IsPopup());
}

bool UISystem::Back() {
    if (_history.size() < 2) return false;
    Transition(_history.size() - 1, nullptr);
    return true;
}

void UISystem::CloseAllPopups() {
    size_t keep = _history.size();
    while (keep > 0 && _history[keep - 1]->IsPopup())
        --keep;
    // `keep` reaches 0 when the history is empty or holds nothing but popups. Nothing is closed
    // then, as that would leave no state in the history.
    if (keep == 0 || keep == _history.size()) return;
    Transition(keep, nullptr);
}

void UISystem::Close(UIStateBase& state) {
    if (state.Kind() == UIStateKind::PassivePopup) {
        // Hiding a passive popup raises no event, unlike showing one.
        _passive.erase(std::remove(_passive.begin(), _passive.end(), &state), _passive.end());
        return;
    }
    auto it = std::find(_history.begin(), _history.end(), &state);
    // The bottom state stays, so closing never empties the history, and screens are not closed
    // this way.
    if (it == _history.end() || it == _history.begin() || !state.IsPopup()) return;
    Transition(static_cast<size_t>(it - _history.begin()), nullptr);
}

bool UISystem::IsShown(const UIStateBase& state) const {
    if (_overlay == &state) return true;
    if (std::find(_passive.begin(), _passive.end(), &state) != _passive.end()) return true;
    for (auto it = _history.rbegin(); it != _history.rend(); ++it) {
        if (*it == &state) return true;
        if (!(*it)->IsPopup()) return false;  // below the top screen nothing is shown
    }
    return false;
}

void UISystem::Transition(size_t keep, UIStateBase* push) {
    UIStateBase* from = TopOfHistory();
    UIStateBase* to = push != nullptr ? push : (keep > 0 ? _history[keep - 1] : nullptr);
    if (from == to && keep == _history.size()) return;
    // Raised while the old history is still in place, so handlers can look at the states about to
    // be closed.
    onStatesWillTransition.Invoke(from, to);
    _history.resize(keep);
    if (push != nullptr) _history.push_back(push);
    // Beneath an overlay the change is announced all the same: screens follow the history.
    if (to != nullptr) onStateChanged.Invoke(to, to->IsPopup());
}

}  // namespace mahjong
