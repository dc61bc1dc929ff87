#pragma once
// The generic popup: a title, a message and a row of buttons, all given as localization
// keys. A handler asks for it with Show; the popup's view reads the request while shown.
// A button press closes the popup, then runs the button's action.
#include <functional>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/ui/UISystem.h"

namespace mahjong {

enum class PopupButtonStyle { Green, Red, Neutral };

struct GenericPopupButton {
    std::string name;      // for scripts: "quit", "cancel"
    std::string labelKey;  // localization key of its label
    PopupButtonStyle style = PopupButtonStyle::Neutral;
    std::function<void()> action;
};

struct GenericPopupRequest {
    std::string titleKey;
    std::string messageKey;
    std::vector<GenericPopupButton> buttons;
};

class GenericPopup {
public:
    GenericPopup(UISystem& uiSystem, UIStateBase& popupState)
        : _uiSystem(uiSystem), _popupState(popupState) {}

    void Show(GenericPopupRequest request);
    // Closes the popup and runs the action of the button at that index.
    void Press(size_t index);
    void Close();

    bool IsShown() const { return _uiSystem.IsShown(_popupState); }
    const GenericPopupRequest& Request() const { return _request; }
    UIStateBase& State() { return _popupState; }
    // Raised when a new request is shown, so a view already on screen can redraw.
    CallbackList<> onRequestChanged;

private:
    UISystem& _uiSystem;
    UIStateBase& _popupState;
    GenericPopupRequest _request;
};

// The quit dialog: only from the home screen; "quit" ends the app, "cancel" closes it.
class QuitDialog {
public:
    static constexpr const char* TitleKey = "exit";
    static constexpr const char* MessageKey = "sys_quit_game";
    static constexpr const char* QuitKey = "quit";
    static constexpr const char* CancelKey = "cancel";

    QuitDialog(UISystem& uiSystem, UIStateBase& homeState, GenericPopup& popup)
        : _uiSystem(uiSystem), _homeState(homeState), _popup(popup) {}

    std::function<void()> quitApp;

    // The quit button (the system's back key on the home screen). False when the home
    // screen is not the current state: then nothing opens.
    bool OnQuitButton();

private:
    UISystem& _uiSystem;
    UIStateBase& _homeState;
    GenericPopup& _popup;
};

}  // namespace mahjong
