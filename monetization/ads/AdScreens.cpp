/*
 * Builds two screens: the view that covers the app while an ad runs, and a message popup with one
 * button. Build creates the nodes with empty texts and Relabel fills them in. The ad view takes
 * its state from the placeholder: each Update advances the ad first, then copies the countdown and
 * the right to close onto the nodes.
 */
#include "monetization/ads/AdScreens.h"

#include <fmt/format.h>

#include "monetization/OfferCard.h"

namespace mahjong {

namespace {
constexpr Vec2 kCardSize = kOfferCardShort.size;
constexpr Vec2 kCloseSize{380, 150};
constexpr Color kAdBackdrop = Color::Rgb8(24, 28, 36);
constexpr Color kAdFrame = Color::Rgb8(54, 62, 78);
}  // namespace

UIBehaviour_AdPlaceholder::UIBehaviour_AdPlaceholder(ScreenHost& host, UIStateBase& state, AdPlaceholder& ad)
    : ShellScreen(host, state), _ad(ad) {}

void UIBehaviour_AdPlaceholder::Build() {
    const ShellArt& art = _host.Art();
    _backdrop = SpriteNode::Create("backdrop", WhiteSprite());
    _backdrop->SetColor(kAdBackdrop);
    _root->AddChild(_backdrop);
    auto frame = MakeRounded(art, "frame", {960, 1180}, kAdFrame, 48);
    Anchor(frame, {{0.5f, 0.5f}, {0, 40}});
    _title = MakeLabel("title", "", 92, ShellColors::White, true);
    _title->SetLocalPosition({0, 380, 0});
    frame->AddChild(_title);
    _subtitle = MakeLabel("subtitle", "", 48, Color::Rgb8(200, 208, 220), false, TextAlign::Center, 860);
    _subtitle->SetLocalPosition({0, 250, 0});
    frame->AddChild(_subtitle);
    _countdown = MakeLabel("countdown", "", 150, ShellColors::Gold, true);
    _countdown->SetLocalPosition({0, -20, 0});
    frame->AddChild(_countdown);
    _close = MakeButton(art, "close", kCloseSize, ShellColors::Teal, "", 58);
    // The placeholder ignores a press while the ad may not be closed, so no check is needed here.
    _close->onClick = [this] { _ad.Close(); };
    Anchor(_close, {{0.5f, 0}, {0, 200}});
    Register("close", _close);
}

void UIBehaviour_AdPlaceholder::OnLayout(const Scene& scene) {
    // The backdrop depends on the UI size, so it is sized here and not in Build.
    const Vec2 ui = scene.UiSize();
    _backdrop->SetSize({ui.x + 8, ui.y + 8});
}

void UIBehaviour_AdPlaceholder::Relabel() {
    SetFittedText(*_title, Text("ad_placeholder_title"), 92, 860);
    // The subtitle depends on the ad's kind, which Present sets before it shows the overlay.
    SetFittedText(
        *_subtitle,
        Text(_ad.Kind() == AdKind::Rewarded ? "ad_placeholder_rewarded" : "ad_placeholder_interstitial"), 48,
        860);
    SetFittedText(*_close->Label(), Text("close"), 58, kCloseSize.x - 50);
    // SecondsLeft is never negative, so -1 makes the next Update write the countdown again.
    _shownSeconds = -1;
}

void UIBehaviour_AdPlaceholder::Update() {
    // This can finish the ad and run its callback, so IsShowing has to be tested afterwards.
    _ad.Update();
    if (!_ad.IsShowing()) return;
    const int left = _ad.SecondsLeft();
    // The text is set only when the whole second changes. An interstitial counts 3, 2, 1 and then
    // shows the check mark.
    if (left != _shownSeconds) {
        _shownSeconds = left;
        _countdown->SetText(left > 0 ? fmt::format("{}", left) : "\u2713");
    }
    // A rewarded ad has its button from the start, an interstitial only at zero.
    _close->SetVisible(_ad.CanClose());
}

// Keeps text keys rather than texts, so Relabel can look them up again.
UIBehaviour_AdMessagePopup::UIBehaviour_AdMessagePopup(ScreenHost& host, UIStateBase& state,
                                                       std::string titleKey, std::string messageKey)
    : ShellScreen(host, state), _titleKey(std::move(titleKey)), _messageKey(std::move(messageKey)) {}

void UIBehaviour_AdMessagePopup::Build() {
    const ShellArt& art = _host.Art();
    OfferCard made = MakeOfferCard(art, *_root, kOfferCardShort);
    _view = made.view;
    _title = made.title;
    const Node::Ptr& card = made.card;
    _message = MakeLabel("message", "", 50, ShellColors::Ink, false, TextAlign::Center, kCardSize.x - 140);
    _message->SetLocalPosition({0, 40, 0});
    card->AddChild(_message);
    // The button sits 120 above the card's bottom edge: -620 / 2 + 120 = -190.
    _close = AddCloseButton(card, MakeButton(art, "close", kCloseSize, ShellColors::Teal, "", 58),
                            {0, -kCardSize.y / 2 + 120, 0});
}

void UIBehaviour_AdMessagePopup::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_AdMessagePopup::Relabel() {
    // 72 repeats the title size in kOfferCardShort; change both together.
    SetFittedText(*_title, Text(_titleKey), 72, kCardSize.x - 100);
    _message->SetText(Text(_messageKey));
    SetFittedText(*_close->Label(), Text("close"), 58, kCloseSize.x - 50);
}

}  // namespace mahjong
