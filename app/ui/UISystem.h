#pragma once
// Which screen or popup is current, with a history for "back".
//
// Activating a root state (a screen the configuration lists as a root, such as home or
// gameplay) clears the history; any other state is pushed on top, or, when it is already in
// the history, the states above it are closed. Back returns to the previous state.
// Passive popups are shown over the current state without becoming current. An overlay
// (a full-screen ad of the ad network) lies above everything and is the current state while
// it shows; screens activated meanwhile come up beneath it.
//
// onStatesWillTransition (from, to) is raised before a change of the current state and
// onStateChanged (state, isPopup) after it; either may be null before the first screen.
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/systems/TessalySystem.h"
#include "app/ui/UIStateBase.h"

namespace mahjong {

class UISystem : public _tessalySystem {
public:
    UISystem();

    void AddRootState(UIStateBase& state);
    bool IsRoot(const UIStateBase& state) const;

    void Activate(UIStateBase& state);
    // Returns to the previous state; false when there is none.
    bool Back();
    // Closes every popup above the top screen.
    void CloseAllPopups();
    // Hides a passive popup, or closes a focused popup (and anything above it).
    void Close(UIStateBase& state);

    UIStateBase* currentState() const {
        if (_overlay != nullptr) return _overlay;
        return _history.empty() ? nullptr : _history.back();
    }
    void ShowOverlay(UIStateBase& state);
    void HideOverlay(const UIStateBase& state);
    const UIStateBase* Overlay() const { return _overlay; }
    bool IsCurrent(const UIStateBase& state) const { return currentState() == &state; }
    // On screen: the top screen, the popups above it, and the passive popups.
    bool IsShown(const UIStateBase& state) const;
    const std::vector<UIStateBase*>& History() const { return _history; }
    const std::vector<UIStateBase*>& PassivePopups() const { return _passive; }

    // The placeholder popup that stands for "no popup"; it does not pause gameplay.
    UIStatePopup& EmptyPopup() { return _emptyPopup; }
    const UIStatePopup& EmptyPopup() const { return _emptyPopup; }

    CallbackList<UIStateBase*, bool> onStateChanged;
    CallbackList<UIStateBase*, UIStateBase*> onStatesWillTransition;

private:
    // Replaces the history from `keep` on with `push` (when not null), raising the events.
    void Transition(size_t keep, UIStateBase* push);

    std::vector<UIStateBase*> _roots;
    std::vector<UIStateBase*> _history;
    UIStateBase* TopOfHistory() const { return _history.empty() ? nullptr : _history.back(); }

    std::vector<UIStateBase*> _passive;
    UIStateBase* _overlay = nullptr;
    UIStatePopup _emptyPopup;
};

}  // namespace mahjong
