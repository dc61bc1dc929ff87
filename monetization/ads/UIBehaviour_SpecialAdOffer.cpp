/*
 * Shows the current special offer as a card with its reward items and two buttons that pass clicks
 * to the offer handler. Build creates the fixed parts once, while Activated rebuilds the items
 * from the handler's current offer. Update watches the handler's claimed flag and starts one
 * animation that flies the items away and then closes the popup. Input is blocked during that
 * animation, and Deactivated undoes both if the screen goes early.
 */
#include "monetization/ads/UIBehaviour_SpecialAdOffer.h"

#include <fmt/format.h>

#include "features/rewards/UIBehaviour_Rewards.h"
#include "monetization/OfferCard.h"

namespace mahjong {

namespace {
constexpr Vec2 kOfferCardSize = kOfferCardTall.size;
constexpr Vec2 kButtonSize{380, 150};
constexpr const char* kClaimedProcess = "rewards_claimed";
}  // namespace

UIBehaviour_SpecialAdOffer::UIBehaviour_SpecialAdOffer(ScreenHost& host, UIStateBase& state,
                                                       SpecialAdOffersHandler& handler,
                                                       InputsHandler& inputsHandler, IRandom& random)
    : ShellScreen(host, state), _handler(handler), _inputsHandler(inputsHandler), _random(random) {}

UIBehaviour_SpecialAdOffer::~UIBehaviour_SpecialAdOffer() {
    // The animation routine uses this object's members, so it must not run on after them.
    _routine.Cancel();
}

void UIBehaviour_SpecialAdOffer::Build() {
    const ShellArt& art = _host.Art();
    OfferCard made = MakeOfferCard(art, *_root, kOfferCardTall);
    _view = made.view;
    _title = made.title;
    const Node::Ptr& card = made.card;
    _description =
        MakeLabel("description", "", 48, ShellColors::Ink, false, TextAlign::Center, kOfferCardSize.x - 140);
    // Positions are measured from the card's centre, so half the height minus 220 places the text
    // 220 units below the top edge.
    _description->SetLocalPosition({0, kOfferCardSize.y / 2 - 220, 0});
    card->AddChild(_description);
    _items = Node::Create("items");
    _items->SetLocalPosition({0, 60, 0});
    card->AddChild(_items);
    _accept = MakeButton(art, "claim", kButtonSize, ShellColors::Green, "", 54);
    // The centre is at x = 380 / 2 + 25 = 215 and the other button's is at -215, which leaves a
    // gap of 50 between them.
    _accept->SetLocalPosition({kButtonSize.x / 2 + 25, -kOfferCardSize.y / 2 + 130, 0});
    _accept->onClick = [this] { _handler.AcceptedButtonClicked(); };
    card->AddChild(_accept);
    Register("claim", _accept);
    _reject = MakeButton(art, "close", kButtonSize, ShellColors::Red, "", 54);
    _reject->SetLocalPosition({-kButtonSize.x / 2 - 25, -kOfferCardSize.y / 2 + 130, 0});
    _reject->onClick = [this] { _handler.RejectedButtonClicked(); };
    card->AddChild(_reject);
    Register("close", _reject);
}

void UIBehaviour_SpecialAdOffer::Activated() {
    // The screen can be opened again with another offer, so the previous item views are detached
    // before new ones are added. The buttons are shown again because the claim animation hides
    // them.
    for (Node::Ptr& view : _itemViews)
        view->RemoveFromParent();
    _itemViews.clear();
    _animating = false;
    _accept->SetVisible(true);
    _reject->SetVisible(true);
    if (const auto& offer = _handler.Current()) {
        const auto& entries = offer->rewards.itemEntries;
        const float spacing = 300;
        // Centres the row on x = 0: two items stand at -150 and 150, three at -300, 0 and 300.
        float x = -spacing * static_cast<float>(entries.size() - 1) / 2;
        for (const ItemEntry& entry : entries) {
            auto view = Node::Create(entry.item);
            view->AddChild(MakeBadge(_host.Art(), "icon", {220, 220}, ShellColors::Gold, 110,
                                     MakeLabel("glyph", UIBehaviour_Rewards::ItemGlyph(entry.item), 120,
                                               ShellColors::White, true)));
            auto amount = MakeLabel("amount", fmt::format("x{}", entry.amount), 64, ShellColors::Ink, true);
            amount->SetLocalPosition({0, -170, 0});
            view->AddChild(amount);
            view->SetLocalPosition({x, 0, 0});
            _items->AddChild(view);
            // The same views are kept in a list because the claim animation needs them later.
            _itemViews.push_back(view);
            x += spacing;
        }
    }
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_SpecialAdOffer::Deactivated() {
    // A cancelled routine does not reach its own unblocking step, so the input blocker is removed
    // here as well; otherwise input could stay blocked after the popup is gone.
    _routine.Cancel();
    _inputsHandler.RemoveBlockerProcess(kClaimedProcess);
    _view->Hide();
}

void UIBehaviour_SpecialAdOffer::Relabel() {
    // The width limits leave a margin inside the card and the buttons: a button label gets 380 -
    // 50 = 330 units.
    SetFittedText(*_title, Text("special_offer_title"), 76, kOfferCardSize.x - 100);
    _description->SetText(Text("special_offer_description"));
    SetFittedText(*_accept->Label(), Text("special_offer_watch"), 54, kButtonSize.x - 50);
    SetFittedText(*_reject->Label(), Text("no_thanks"), 54, kButtonSize.x - 50);
}

void UIBehaviour_SpecialAdOffer::Update() {
    // The claimed flag stays up until the next offer opens, so _animating keeps later updates from
    // starting the routine again.
    if (_handler.claimed && !_animating) {
        _animating = true;
        _routine = _host.GetEngine().Tasks().Start(ClaimAnimation());
    }
}

Task<> UIBehaviour_SpecialAdOffer::ClaimAnimation() {
    // Input is blocked before the first wait, so nothing can be clicked while the items fly.
    _inputsHandler.AddBlockerProcess(kClaimedProcess);
    _accept->SetVisible(false);
    _reject->SetVisible(false);
    co_await FlyClaimedRewardsAway(_host.GetEngine().Tweens(), _random, _itemViews);
    _inputsHandler.RemoveBlockerProcess(kClaimedProcess);
    // Closing comes last because deactivating the screen cancels this routine; by then the blocker
    // is already off.
    _handler.Close();
}

}  // namespace mahjong
