#pragma once
// The generic popup's view: a dimmed backdrop, a card with the request's title and message,
// and its buttons in a row (red, green or neutral).
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/shell/GenericPopup.h"

namespace mahjong {

class UIBehaviour_GenericPopup final : public ShellScreen {
public:
    UIBehaviour_GenericPopup(ScreenHost& host, GenericPopup& popup);
    ~UIBehaviour_GenericPopup() override;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    void RebuildButtons();

    GenericPopup& _popup;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _message;
    Node::Ptr _buttonRow;
    std::vector<UIButton::Ptr> _buttons;
    Subscription _requestListener;
};

}  // namespace mahjong
