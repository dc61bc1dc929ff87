/*
 * Builds and refreshes the offer popups and the two offer buttons beside the home screen's play
 * button. In each popup Build creates the nodes with empty texts, Relabel fills in the
 * language-dependent ones, and Update, where there is one, refreshes what changes while the popup
 * is open. The screens hold no purchase state: clicks go to StoreSheet, the purchases in
 * OffersContext or the starter pack, and the outcome is read back from those objects.
 * HomeOfferButtons works through subscriptions instead, recomputing both buttons whenever
 * something they depend on changes.
 */
#include "monetization/offers/OfferScreens.h"

#include <fmt/format.h>

#include "features/rewards/UIBehaviour_Rewards.h"
#include "monetization/OfferCard.h"

namespace mahjong {

namespace {
constexpr Vec2 kButtonSize{380, 150};
constexpr Vec2 kWideButton{420, 150};
constexpr float kOfferButton = 140;

// "2d 03h 04m 05s" through the language's pattern.
std::string TimeLeftText(ScreenHost& host, int64_t seconds) {
    // A period that has already ended reads as zero rather than showing negative parts.
    if (seconds < 0) seconds = 0;
    const auto two = [](int64_t v) { return fmt::format("{:02}", v); };
    // The days are left unpadded and unbounded, while the other parts wrap and take two digits.
    // For example, 183845 seconds give 183845 / 86400 = 2 days, 51 % 24 = 03 hours, 3064 % 60 = 04
    // minutes and 05 seconds.
    return Localization::FormatIndexed(host.Text("time_left_dhms"),
                                       {std::to_string(seconds / 86400), two(seconds / 3600 % 24),
                                        two(seconds / 60 % 60), two(seconds % 60)});
}
}  // namespace

// ---- The store's sheet ----

UIBehaviour_StoreSheet::UIBehaviour_StoreSheet(ScreenHost& host, UIStateBase& state, StoreSheet& sheet)
    : ShellScreen(host, state), _sheet(sheet) {}

// Creates the nodes for all phases at once; Update then shows only those that fit the current
// phase. That is why the message lies almost on top of the price, and why close sits in the middle
// of the row that buy and cancel share: they are never visible together.
void UIBehaviour_StoreSheet::Build() {
    const ShellArt& art = _host.Art();
    // Over the whole app, as a store's own sheet is.
    _view = UIPopup::Create("popup", {6000, 6000}, 0.55f);
    _root->AddChild(_view);
    auto sheet = MakePanel(art, "sheet", {1000, 760}, ShellColors::White, 48);
    _view->Content()->AddChild(sheet);
    _title = MakeLabel("title", "", 60, ShellColors::Muted, true);
    _title->SetLocalPosition({0, 300, 0});
    sheet->AddChild(_title);
    _product = MakeLabel("product", "", 64, ShellColors::Ink, true, TextAlign::Center, 900);
    _product->SetLocalPosition({0, 170, 0});
    sheet->AddChild(_product);
    _price = MakeLabel("price", "", 80, ShellColors::Green, true);
    _price->SetLocalPosition({0, 50, 0});
    sheet->AddChild(_price);
    _message = MakeLabel("message", "", 52, ShellColors::Ink, false, TextAlign::Center, 900);
    _message->SetLocalPosition({0, 60, 0});
    sheet->AddChild(_message);
    _buy = MakeButton(art, "buy", kButtonSize, ShellColors::Sky, "", 56);
    // Buy and cancel mirror each other around the centre: 380 / 2 + 25 = 215 to either side, which
    // leaves a gap of 50 between them.
    _buy->SetLocalPosition({kButtonSize.x / 2 + 25, -240, 0});
    // The click only tells the sheet, which ignores it outside the asking phase. The view follows
    // when Update sees the new version.
    _buy->onClick = [this] { _sheet.Buy(); };
    sheet->AddChild(_buy);
    Register("buy", _buy);
    _cancel = MakeButton(art, "cancel", kButtonSize, ShellColors::CreamDark, "", 56);
    _cancel->SetLocalPosition({-kButtonSize.x / 2 - 25, -240, 0});
    _cancel->onClick = [this] { _sheet.Cancel(); };
    sheet->AddChild(_cancel);
    Register("cancel", _cancel);
    _close = MakeButton(art, "close", kButtonSize, ShellColors::Teal, "", 56);
    _close->SetLocalPosition({0, -240, 0});
    _close->onClick = [this] { _sheet.Close(); };
    sheet->AddChild(_close);
    Register("close", _close);
}

void UIBehaviour_StoreSheet::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_StoreSheet::Relabel() {
    // A new language does not change the sheet's version, so the remembered one is dropped to make
    // the Update call below rewrite the texts.
    _shownVersion = -1;
    SetFittedText(*_buy->Label(), Text("store_buy"), 56, kButtonSize.x - 50);
    SetFittedText(*_cancel->Label(), Text("store_cancel"), 56, kButtonSize.x - 50);
    SetFittedText(*_close->Label(), Text("close"), 56, kButtonSize.x - 50);
    Update();
}

// Polls the sheet's version and does nothing until it moves. Everything that depends on the phase
// must therefore come with a version step in StoreSheet, or it would not reach the screen.
void UIBehaviour_StoreSheet::Update() {
    if (_sheet.Version() == _shownVersion) return;
    _shownVersion = _sheet.Version();
    const StoreSheet::Phase phase = _sheet.CurrentPhase();
    // While the sheet waits for the store both flags are false: the product stays with the
    // processing message, and no button is shown. Asking adds the price, buy and cancel; an
    // outcome leaves just its message and close.
    const bool asking = phase == StoreSheet::Phase::Asking;
    const bool outcome = phase == StoreSheet::Phase::Outcome;
    SetFittedText(*_title, Text("store_title"), 60, 900);
    // The store's own name and price of the product.
    _product->SetText(_sheet.Product().title.empty() ? _sheet.Product().code : _sheet.Product().title);
    _price->SetText(_sheet.Product().price);
    _product->SetVisible(!outcome);
    _price->SetVisible(asking);
    _message->SetVisible(!asking);
    // Each outcome other than a cancellation reads as a failure here. A successful purchase does
    // not get this far, because ShowOutcome hides the sheet for it.
    if (outcome)
        _message->SetText(
            Text(_sheet.Outcome() == PurchaseOutcome::Cancelled ? "purchase_cancelled" : "purchase_failed"));
    else
        _message->SetText(Text("store_processing"));
    _buy->SetVisible(asking);
    _cancel->SetVisible(asking);
    _close->SetVisible(outcome);
}

// ---- The remove-ads popup ----

UIBehaviour_AdsRemove::UIBehaviour_AdsRemove(ScreenHost& host, UIStateBase& state, OffersContext& offers,
                                             NoAdsHandler& noAds)
    : ShellScreen(host, state), _offers(offers), _noAds(noAds) {}

// Makes two fixed pack rows without any pack data; Relabel fills them from the configs and hides
// those not on offer. A row is tied to its pack by index alone, so the names here, RemoveAdsPacks
// and RemoveAdsPurchase must keep the same order.
void UIBehaviour_AdsRemove::Build() {
    const ShellArt& art = _host.Art();
    const Vec2 card = kOfferCardTall.size;
    OfferCard made = MakeOfferCard(art, *_root, kOfferCardTall);
    _view = made.view;
    _title = made.title;
    const Node::Ptr& panel = made.card;
    _flare = MakeRounded(art, "flare", {700, 16}, ShellColors::Gold, 8);
    _flare->SetLocalPosition({0, card.y / 2 - 170, 0});
    panel->AddChild(_flare);
    _description = MakeLabel("description", "", 48, ShellColors::Ink, false, TextAlign::Center, card.x - 140);
    _description->SetLocalPosition({0, card.y / 2 - 260, 0});
    panel->AddChild(_description);
    const char* names[] = {"buy", "buy_week"};
    for (size_t i = 0; i < 2; ++i) {
        PackRow row;
        row.root = MakePanel(art, names[i], {820, 220}, ShellColors::White, 36);
        // The row centres come out at y = 80 and y = -180; with rows 220 high that leaves 40
        // between them.
        row.root->SetLocalPosition({0, 80.0f - 260.0f * static_cast<float>(i), 0});
        panel->AddChild(row.root);
        row.title = MakeLabel("title", "", 48, ShellColors::Ink, true, TextAlign::Center, 400);
        // Within the 820 wide row the title spans -380 to 20 and the button 60 to 380, so a long
        // title wraps or ends before the button.
        row.title->SetLocalPosition({-180, 0, 0});
        row.root->AddChild(row.title);
        row.buy = MakeButton(art, names[i], {320, 140}, ShellColors::Green, "", 52);
        row.buy->SetLocalPosition({220, 0, 0});
        // The index is captured by value, since the loop variable is gone by the time of a click.
        row.buy->onClick = [this, i] { _offers.RemoveAdsPurchase(i).Buy(); };
        row.root->AddChild(row.buy);
        Register(names[i], row.buy);
        _rows.push_back(row);
    }
    _close = AddCloseButton(panel, MakeButton(art, "close", kButtonSize, ShellColors::Red, "", 54),
                            {0, -card.y / 2 + 130, 0});
}

void UIBehaviour_AdsRemove::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_AdsRemove::Relabel() {
    // One popup serves two cases: a player whose ad-free time has run out gets the expired texts
    // without the gold bar, others get the plain offer.
    const bool expired = _noAds.HadNoAdsActive();
    SetFittedText(*_title, Text(expired ? "no_ads_expired" : "remove_ads"), 76, 840);
    _description->SetText(Text(expired ? "no_ads_expired_description" : "remove_ads_description"));
    _flare->SetVisible(!expired);
    // The packs are fetched anew on each call, so changed configs show up at the next Relabel and
    // no pack pointer is kept in the screen.
    const std::vector<const PackDataWithNoAds*> packs = _offers.RemoveAdsPacks();
    for (size_t i = 0; i < _rows.size(); ++i) {
        const PackDataWithNoAds* pack = i < packs.size() ? packs[i] : nullptr;
        // An inactive pack hides its row but keeps its place in the list, so the rows after it
        // still match their purchases.
        _rows[i].root->SetVisible(pack && pack->active);
        if (!pack) continue;
        _rows[i].title->SetText(
            Format("no_ads_offer_general", {_offers.DurationText(pack->daysNoAds, pack->noAds)}));
        std::string price = _offers.Price(pack->code);
        // Without a price from the store the button falls back to the general buy text, so it is
        // never blank. The 280 leaves a margin of 20 on each side of the 320 wide button.
        SetFittedText(*_rows[i].buy->Label(), price.empty() ? Text("store_buy") : price, 52, 280);
    }
    SetFittedText(*_close->Label(), Text("no_thanks"), 54, kButtonSize.x - 50);
}

// ---- The ads-removed popup ----

UIBehaviour_AdsRemoved::UIBehaviour_AdsRemoved(ScreenHost& host, UIStateBase& state, NoAdsHandler& noAds)
    : ShellScreen(host, state), _noAds(noAds) {}

void UIBehaviour_AdsRemoved::Build() {
    const ShellArt& art = _host.Art();
    const Vec2 card = kOfferCardShort.size;
    OfferCard made = MakeOfferCard(art, *_root, kOfferCardShort);
    _view = made.view;
    _title = made.title;
    const Node::Ptr& panel = made.card;
    _timer = MakeLabel("timer", "", 64, ShellColors::Green, true);
    _timer->SetLocalPosition({0, 40, 0});
    panel->AddChild(_timer);
    _close = AddCloseButton(panel, MakeButton(art, "close", kButtonSize, ShellColors::Teal, "", 58),
                            {0, -card.y / 2 + 120, 0});
}

void UIBehaviour_AdsRemoved::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_AdsRemoved::Relabel() {
    SetFittedText(*_title, Text("ads_removed"), 72, 800);
    SetFittedText(*_close->Label(), Text("close"), 58, kButtonSize.x - 50);
    Update();
}

// The permanent removal is tested first, so its owner sees "forever" and no countdown. The
// remaining time is read only while a temporary period is active, and the text turns to expired by
// itself if that period ends with the popup open.
void UIBehaviour_AdsRemoved::Update() {
    if (_noAds.BoughtNoAds.Value())
        _timer->SetText(Text("forever"));
    else if (!_noAds.HasTemporarilyNoAdsActive())
        _timer->SetText(Text("expired"));
    else
        _timer->SetText(TimeLeftText(_host, _noAds.Timer().GetRemainingTime()));
}

// ---- The starter pack popup ----

UIBehaviour_StarterPack::UIBehaviour_StarterPack(ScreenHost& host, UIStateBase& state, OffersContext& offers,
                                                 NoAdsHandler& noAds, StoreService& store)
    : ShellScreen(host, state), _offers(offers), _noAds(noAds), _store(store) {}

// The items node stays empty here, because the rewards come from the config and are filled in by
// Activated each time the popup opens.
void UIBehaviour_StarterPack::Build() {
    const ShellArt& art = _host.Art();
    const Vec2 card = kOfferCardTall.size;
    OfferCard made = MakeOfferCard(art, *_root, kOfferCardTall);
    _view = made.view;
    _title = made.title;
    const Node::Ptr& panel = made.card;
    _timeLeft = MakeLabel("time_left", "", 46, ShellColors::Red, true);
    _timeLeft->SetLocalPosition({0, card.y / 2 - 200, 0});
    panel->AddChild(_timeLeft);
    _items = Node::Create("items");
    _items->SetLocalPosition({0, 120, 0});
    panel->AddChild(_items);
    _noAdsText = MakeLabel("no_ads", "", 50, ShellColors::Teal, true, TextAlign::Center, card.x - 140);
    _noAdsText->SetLocalPosition({0, -150, 0});
    panel->AddChild(_noAdsText);
    _buy = MakeButton(art, "buy", kWideButton, ShellColors::Green, "", 56);
    // Buy is wider than close, so the offsets differ: its centre is at 230 and that of close at
    // -220, which leaves 50 between their edges.
    _buy->SetLocalPosition({kWideButton.x / 2 + 20, -card.y / 2 + 130, 0});
    _buy->onClick = [this] {
        // PackPurchase ignores a second Buy by itself; this check also keeps the repeated click
        // from being reported as another action event.
        if (_offers.starterPackPurchase.Buying()) return;
        _offers.starterPack.SendPopupActionEvent("buy");
        _offers.starterPackPurchase.Buy();
    };
    panel->AddChild(_buy);
    Register("buy", _buy);
    _close = AddCloseButton(panel, MakeButton(art, "close", kButtonSize, ShellColors::Red, "", 54),
                            {-kButtonSize.x / 2 - 30, -card.y / 2 + 130, 0});
}

void UIBehaviour_StarterPack::Activated() {
    // Clears the rewards of the last opening, which would otherwise pile up. The loop runs over a
    // copy of the children, since removing a node changes the list it would be walking.
    for (const Node::Ptr& child : std::vector<Node::Ptr>(_items->Children()))
        child->RemoveFromParent();
    const StarterPackData& pack = _offers.starterPackConfig.Value();
    // The row has room for four rewards; further ones are still granted on purchase but not drawn.
    const size_t shown = std::min<size_t>(pack.rewards.size(), 4);
    const float spacing = 220;
    // Centres the row around x = 0: four rewards start at -330 and go on to -110, 110 and 330, a
    // single one sits at 0. The test for zero keeps the unsigned shown - 1 from wrapping on a pack
    // without rewards.
    float x = -spacing * static_cast<float>(shown > 0 ? shown - 1 : 0) / 2;
    for (size_t i = 0; i < shown; ++i) {
        const PackResource& reward = pack.rewards[i];
        auto view = Node::Create(reward.itemName);
        view->AddChild(MakeBadge(_host.Art(), "icon", {180, 180}, ShellColors::Gold, 90,
                                 MakeLabel("glyph", UIBehaviour_Rewards::ItemGlyph(reward.itemName), 100,
                                           ShellColors::White, true)));
        auto amount =
            MakeLabel("amount", Format("x{0}", {std::to_string(reward.amount)}), 56, ShellColors::Ink, true);
        amount->SetLocalPosition({0, -140, 0});
        view->AddChild(amount);
        view->SetLocalPosition({x, 0, 0});
        _items->AddChild(view);
        x += spacing;
    }
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_StarterPack::Relabel() {
    const StarterPackData& pack = _offers.starterPackConfig.Value();
    SetFittedText(*_title, Text(pack.locale.empty() ? "starter_pack" : pack.locale), 76, 840);
    // The ad-free line is left out for players who already have no ads. This affects only the
    // text: the purchase grants the pack's days regardless.
    const bool adFree = !_noAds.HasNoAdsActive() && (pack.noAds || pack.daysNoAds > 0);
    _noAdsText->SetVisible(adFree);
    if (adFree)
        _noAdsText->SetText(
            Format("starter_pack_no_ads", {_offers.DurationText(pack.daysNoAds, pack.noAds)}));
    const std::string price = _store.LocalizedPriceString(pack.code);
    SetFittedText(*_buy->Label(), price.empty() ? Text("store_buy") : price, 56, kWideButton.x - 50);
    SetFittedText(*_close->Label(), Text("no_thanks"), 54, kButtonSize.x - 50);
    Update();
}

void UIBehaviour_StarterPack::Update() {
    _timeLeft->SetText(TimeLeftText(_host, _offers.starterPack.RemainingSeconds()));
    // Locked while a purchase is pending and released again by the Update after it succeeds or
    // fails.
    _buy->SetInteractable(!_offers.starterPackPurchase.Buying());
}

// ---- The home screen's buttons ----

HomeOfferButtons::HomeOfferButtons(ScreenHost& host, UIBehaviour_Home& home, UIStateBase& homeState,
                                   OffersContext& offers, NoAdsHandler& noAds,
                                   IntVariable& playerLevelVariable, DelayedCalls& delayedCalls)
    : _host(host),
      _home(home),
      _homeState(homeState),
      _offers(offers),
      _noAds(noAds),
      _playerLevelVariable(playerLevelVariable),
      _delayedCalls(delayedCalls) {}

HomeOfferButtons::~HomeOfferButtons() = default;

// Must run once the home screen has its play button, because both offer buttons become siblings of
// it. If there is no such button or it has no parent, nothing is created or subscribed, and Reload
// returns early.
void HomeOfferButtons::Build() {
    const ShellArt& art = _host.Art();
    // Either side of the play button, clear of the title and the top bar on every screen.
    const UIButton::Ptr& play = _home.PlayButton();
    Node* row = play ? play->Parent() : nullptr;
    if (!row) return;
    // Distance between centres: half the play button, a gap of 20 and half an offer button. A play
    // button 400 wide gives 200 + 20 + 70 = 290.
    const float side = play->Size().x / 2 + 20 + kOfferButton / 2;
    // "Ad" crossed out and a gift, in DejaVu glyphs.
    _removeAds =
        MakeRoundButton(art, "remove_ads", kOfferButton, ShellColors::Gold, "\u2298", ShellColors::Ink);
    _removeAds->SetLocalPosition({-side, 0, 0});
    // The state is read at the click: with ads off the button shows how long they stay off,
    // otherwise it opens the offer.
    _removeAds->onClick = [this] {
        if (_noAds.HasNoAdsActive())
            _noAds.TryToShowAdsStatePopup();
        else
            _offers.removeAdsState.Activate();
    };
    row->AddChild(_removeAds);
    _host.Buttons().Add("remove_ads", _removeAds);
    _starterPack =
        MakeRoundButton(art, "starter_pack", kOfferButton, ShellColors::Green, "\u2605", ShellColors::White);
    _starterPack->SetLocalPosition({side, 0, 0});
    _starterPack->onClick = [this] { _offers.starterPack.TryShowPopup("home_button"); };
    row->AddChild(_starterPack);
    _host.Buttons().Add("starter_pack", _starterPack);

    // The callbacks capture this, so their subscriptions are kept as members and end together with
    // this object.
    _subscriptions.push_back(_noAds.onNoAdsStateChanged.SubscribeScoped([this] { Reload(); }));
    _subscriptions.push_back(_offers.starterPack.onChanged.SubscribeScoped([this] { Reload(); }));
    _subscriptions.push_back(_playerLevelVariable.SubscribeScoped([this] { Reload(); }));
    _subscriptions.push_back(_offers.noAdsOffersConfig.SubscribeScoped([this] { Reload(); }));
    _subscriptions.push_back(
        _host.GetUISystem().onStateChanged.SubscribeScoped([this](UIStateBase* state, bool) {
            // The flag of the event is ignored, so any change reported for the home state restarts
            // both delayed calls; whether home is really in front is decided when they fire.
            if (state != &_homeState) return;
            Reload();
            UISystem& ui = _host.GetUISystem();
            // Assigning calls off the ones still pending.
            _expiredCall = _delayedCalls.After(0.5, [this, &ui] {
                if (ui.IsCurrent(_homeState)) _noAds.TryToShowAdsExpiredPopup();
            });
            // Comes 0.1 s after the other call, so the expired popup has precedence: if it has
            // made another state current by then, the starter pack is not tried.
            _starterCall = _delayedCalls.After(0.6, [this, &ui] {
                if (ui.IsCurrent(_homeState)) _offers.starterPack.TryShowPopup(false, "home");
            });
        }));
    Reload();
}

// Recomputes both buttons from the current state and keeps nothing in between, so it may be called
// at any time and as often as needed.
void HomeOfferButtons::Reload() {
    if (!_removeAds) return;
    const bool adsOff = _noAds.HasNoAdsActive();
    // With ads off the button stays visible even if the offer is disabled or still locked, as it
    // then leads to the remaining time instead of a purchase.
    _removeAds->SetVisible(adsOff || (_noAds.RemoveAdsEnabled() && _noAds.RemoveAdsUnlocked()));
    // Ads off: a tick on green; ads on: the crossed-out sign on gold.
    SetButtonColor(*_removeAds, adsOff ? ShellColors::Green : ShellColors::Gold);
    if (_removeAds->Label()) _removeAds->Label()->SetText(adsOff ? "\u2713" : "\u2298");
    _starterPack->SetVisible(_offers.starterPack.IsAvailable() && !_offers.starterPack.IsExpired());
}

}  // namespace mahjong
