/*
 * Holds one popup request at a time, which Show replaces and Press answers; QuitDialog is a caller
 * that fills in a request with two buttons.
 */
#include "gameplay/shell/GenericPopup.h"

namespace mahjong {

void GenericPopup::Show(GenericPopupRequest request) {
    // Stored first, so listeners and the activated state find the new request.
    _request = std::move(request);
    onRequestChanged.Invoke();
    _popupState.Activate();
}

void GenericPopup::Press(size_t index) {
    if (index >= _request.buttons.size()) return;
    // The action may show another request: keep this one's action alive while it runs.
    std::function<void()> action = _request.buttons[index].action;
    // Closing after the action would also close a popup the action had just opened.
    Close();
    if (action) action();
}

void GenericPopup::Close() {
    _uiSystem.Close(_popupState);
}

bool QuitDialog::OnQuitButton() {
    if (!_uiSystem.IsCurrent(_homeState)) return false;
    GenericPopupRequest request;
    request.titleKey = TitleKey;
    request.messageKey = MessageKey;
    request.buttons.push_back({"quit", QuitKey, PopupButtonStyle::Red, [this] {
                                   if (quitApp) quitApp();
                               }});
    // With no action, Press only closes the popup.
    request.buttons.push_back({"cancel", CancelKey, PopupButtonStyle::Green, nullptr});
    _popup.Show(std::move(request));
    return true;
}

}  // namespace mahjong
