/*
 * Draws one popup whose wording and buttons come from the request that the GenericPopup model
 * holds. The card, title and message nodes are built once, while the button row is thrown away and
 * remade on each request change. Buttons are created without captions, and Relabel fills them in
 * afterwards. A press goes back to the model as an index into the request's button list, so the
 * row has to keep the order of that list.
 */
#include "gameplay/screens/UIBehaviour_GenericPopup.h"

namespace mahjong {

namespace {
constexpr Vec2 kCardSize{900, 660};
constexpr Vec2 kButtonSize{370, 150};

// Neutral leaves the switch and takes the teal below it, as would a value outside the enum.
Color StyleColor(PopupButtonStyle style) {
    switch (style) {
        case PopupButtonStyle::Green:
            return ShellColors::Green;
        case PopupButtonStyle::Red:
            return ShellColors::Red;
        case PopupButtonStyle::Neutral:
            break;
    }
    return ShellColors::Teal;
}
}  // namespace

UIBehaviour_GenericPopup::UIBehaviour_GenericPopup(ScreenHost& host, GenericPopup& popup)
    : ShellScreen(host, popup.State()), _popup(popup) {}

UIBehaviour_GenericPopup::~UIBehaviour_GenericPopup() = default;

void UIBehaviour_GenericPopup::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.55f);
    _root->AddChild(_view);
    auto card = MakePanel(art, "card", kCardSize, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    auto band = MakeRounded(art, "band", {kCardSize.x - 80, 12}, ShellColors::Gold, 6);
    band->SetLocalPosition({0, kCardSize.y / 2 - 150, 0});
    card->AddChild(band);
    _title = MakeLabel("title", "", 76, ShellColors::Ink, true);
    _title->SetLocalPosition({0, kCardSize.y / 2 - 86, 0});
    card->AddChild(_title);
    _message = MakeLabel("message", "", 52, ShellColors::Ink, false, TextAlign::Center, kCardSize.x - 140);
    _message->SetLocalPosition({0, 40, 0});
    card->AddChild(_message);
    _buttonRow = Node::Create("buttons");
    _buttonRow->SetLocalPosition({0, -kCardSize.y / 2 + 130, 0});
    card->AddChild(_buttonRow);
    // The buttons are remade before Relabel runs, because new ones have empty captions.
    _requestListener = _popup.onRequestChanged.SubscribeScoped([this] {
        RebuildButtons();
        Relabel();
    });
    // Covers the request already held at build time; later ones come through the listener.
    RebuildButtons();
}

void UIBehaviour_GenericPopup::RebuildButtons() {
    for (auto& button : _buttons)
        button->RemoveFromParent();
    _buttons.clear();
    const auto& specs = _popup.Request().buttons;
    const float gap = 40;
    // One gap is counted per button, then one is taken off because none follows the last. Two
    // buttons give 2 * 410 - 40 = 780, with centres at -205 and 205.
    const float width = static_cast<float>(specs.size()) * (kButtonSize.x + gap) - gap;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto button = MakeButton(_host.Art(), specs[i].name, kButtonSize, StyleColor(specs[i].style), "", 58);
        button->SetLocalPosition(
            {-width / 2 + kButtonSize.x / 2 + static_cast<float>(i) * (kButtonSize.x + gap), 0, 0});
        button->onClick = [this, i] { _popup.Press(i); };
        _buttonRow->AddChild(button);
        Register(specs[i].name, button);
        _buttons.push_back(button);
    }
}

void UIBehaviour_GenericPopup::Relabel() {
    const GenericPopupRequest& request = _popup.Request();
    SetFittedText(*_title, Text(request.titleKey), 76, kCardSize.x - 100);
    _message->SetText(Text(request.messageKey));
    // Bounded by both lists, so neither is indexed past its end if their lengths differ.
    for (size_t i = 0; i < _buttons.size() && i < request.buttons.size(); ++i)
        SetFittedText(*_buttons[i]->Label(), Text(request.buttons[i].labelKey), 58, kButtonSize.x - 50);
}

void UIBehaviour_GenericPopup::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_GenericPopup::Deactivated() {
    _view->Hide();
}

}  // namespace mahjong
