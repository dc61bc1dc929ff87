/*
 * Shows the wisdom challenge on the home button, its own pages and popups, the board and the win
 * screen. The screens take what they show from the handler, on activation or each frame, rather
 * than keeping event state of their own. When a wisdom pair is matched, the message screen plays
 * one of three sequences and ends in HandOver, which gives the held pair back to the board
 * manager; cutting a sequence short must do the same. Setting the handler's CollectionInfoId opens
 * the info popup, through a subscription made in the last constructor, which also builds all the
 * screens and adds them to the host.
 */
#include "features/wisdom/WisdomChallengeScreens.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Camera.h"
#include "gameplay/views/TileViewContext.h"

namespace mahjong {

namespace {

constexpr Color kCover{0.16f, 0.2f, 0.24f, 0.92f};

std::optional<Sprite> WisdomSprite(Assets& assets, const std::string& name,
                                   const char* atlas = UIView_WisdomProgressView::Atlas) {
    if (name.empty()) return std::nullopt;
    return assets.LoadSprite(atlas, name);
}

std::optional<Sprite> IconSprite(Assets& assets, const std::string& name) {
    return WisdomSprite(assets, name, UIView_WisdomProgressView::IconAtlas);
}

// The trophy in colour, or its grey-scale copy (locked looks); an atlas without the copy
// falls back to the colour picture.
std::optional<Sprite> TrophySprite(Assets& assets, const std::string& name, bool grey) {
    if (grey && !name.empty())
        if (std::optional<Sprite> sprite = WisdomSprite(assets, name + "_grey")) return sprite;
    return WisdomSprite(assets, name);
}

// Shows days and hours from one day up, and a clock below that: 93784 seconds give "1d 2h", 7384
// give "02:03:04". A negative time shows as "00:00:00".
std::string TimeLeft(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    if (days > 0) return fmt::format("{}d {}h", days, hours);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds % 60);
}

}  // namespace

// --- trophy grid ---

UIView_WisdomProgressView::UIView_WisdomProgressView(Assets& assets, const ShellArt& art, float width)
    : _assets(assets), _cell(width / Columns) {
    _root = Node::Create("wisdom_progress");
    for (int k = 0; k < 12; ++k) {
        // The offsets 1.5 and 1 centre a grid of four columns and three rows. With a cell of 200,
        // piece 0 sits at (-300, 200), top left, and piece 11 at (300, -200), bottom right.
        const Vec3 at{(static_cast<float>(k % Columns) - 1.5f) * _cell,
                      (1 - static_cast<float>(k / Columns)) * _cell, 0};
        _pieces[k] = SpriteNode::Create(fmt::format("piece_{}", k));
        _pieces[k]->SetSize({_cell, _cell});
        _pieces[k]->SetLocalPosition(at);
        _root->AddChild(_pieces[k]);
        _covers[k] = MakeRounded(art, fmt::format("cover_{}", k), {_cell - 4, _cell - 4}, kCover, 8);
        _covers[k]->SetLocalPosition(at);
        _root->AddChild(_covers[k]);
    }
    _mark = MakeRounded(art, "mark", {_cell + 10, _cell + 10}, Color(1, 0.85f, 0.3f, 0.55f), 12);
    _mark->SetVisible(false);
    _root->AddChild(_mark);
}

void UIView_WisdomProgressView::Show(const std::string& eventId, const WisdomPlayedChallenge* played,
                                     int highlight) {
    for (int k = 0; k < 12; ++k) {
        // Sprite names count from 01 while pieces count from 0, so index 0 loads the picture
        // ending in "_01" and index 11 the one ending in "_12".
        _pieces[k]->SetSprite(
            WisdomSprite(_assets, fmt::format("piece_{}_{:02}", eventId, k + 1), PieceAtlas));
        _pieces[k]->SetSize({_cell, _cell});
        // Without a record, or with one that has fewer than twelve pieces, the pieces it lacks
        // stay covered.
        const bool collected = played && k < static_cast<int>(played->tiles.size()) &&
                               played->tiles[static_cast<size_t>(k)].IsCollected;
        _covers[k]->SetVisible(!collected);
    }
    // A highlight outside 0 to 11 means no mark, and it must not be used as an index either.
    _mark->SetVisible(highlight >= 0 && highlight < 12);
    if (highlight >= 0 && highlight < 12) _mark->SetLocalPosition(_pieces[highlight]->LocalPosition());
}

// --- home button ---

UIButton_WisdomChallenge::UIButton_WisdomChallenge(ScreenHost& host, UIStateBase& homeState,
                                                   UIBehaviour_Home& home, WisdomChallengeHandler& handler,
                                                   IHaptics& haptics)
    : ShellScreen(host, homeState), _home(home), _handler(handler), _haptics(haptics) {}

void UIButton_WisdomChallenge::Build() {
    _button = _home.FeatureButton("wisdom");
    // If the home screen offers no such button, nothing is built, and Update stops at the same
    // test before it touches the icon, caption or markers.
    if (!_button) return;
    const ShellArt& art = _host.Art();
    _button->onClick = [this] { OnClicked(); };
    _icon = SpriteNode::Create("event_icon");
    _icon->SetSize({110, 110});
    _button->AddChild(_icon);
    _caption = MakeLabel("caption", "", 32, ShellColors::White, true);
    auto plate = MakeBadge(art, "caption_plate", {170, 50}, ShellColors::Teal, 25, _caption);
    plate->SetLocalPosition({0, -105, 0});
    _button->AddChild(plate);
    for (int k = 0; k < 12; ++k) {
        _markers[k] = MakeRounded(art, fmt::format("marker_{}", k + 1), {10, 10}, ShellColors::Gold, 5);
        // Twelve markers 13 units apart, centred on the button: the first lies at -71.5 and the
        // last at 71.5.
        _markers[k]->SetLocalPosition({(static_cast<float>(k) - 5.5f) * 13, -140, 0});
        _button->AddChild(_markers[k]);
    }
}

void UIButton_WisdomChallenge::Activated() {
    // Lets an end or a cooldown that has passed take effect as soon as the home screen appears,
    // before Update reads the state.
    _handler.CheckState();
}

void UIButton_WisdomChallenge::Update() {
    if (!_button) return;
    if (!_placed) {
        // The resting place is read once and kept, because a later reading could catch the button
        // in the middle of the shake that OnClicked starts.
        _rest = _button->LocalPosition();
        _placed = true;
    }
    const bool active = _handler.IsActive();
    const bool unlocked = _handler.IsLevelUnlocked();
    const FeatureState state = _handler.State();
    const bool running = active && unlocked && _handler.HasEvent() && state == FeatureState::InProgress;
    const bool ended = active && unlocked && state == FeatureState::Ended;
    // There are three looks: dimmed with the required level while the player is below it, a
    // countdown while an event runs, and a closing caption once it has ended. During a cooldown,
    // or with no event left, the button is hidden from a player who has reached the level.
    _button->SetVisible(active && (!unlocked || running || ended));
    if (!_button->Visible()) return;
    _button->SetAlpha(unlocked ? 1.0f : 0.6f);
    const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData();
    const int found = played ? played->TotalFound() : 0;
    if (!unlocked) {
        _caption->SetText(Format(
            "{0} {1}", {Text("level"), std::to_string(std::max(1, _handler.GlobalConfig().unlock_level))}));
    } else if (running) {
        _caption->SetText(TimeLeft(_handler.Timer().GetRemainingTime()));
    } else {
        SetFittedText(*_caption, Text("wisdom_button_ended"), 32, 150);
    }
    const WisdomChallengeAssets* assets = _handler.GetAssets(_handler.Data().EventId);
    _icon->SetVisible(running && assets);
    if (running && assets) _icon->SetSprite(IconSprite(_host.GetEngine().GetAssets(), assets->LightIcon));
    // The markers show how many pieces were found, not which ones: with 3 found, the first three
    // are lit.
    for (int k = 0; k < 12; ++k)
        _markers[k]->SetVisible(running && k < found);
}

void UIButton_WisdomChallenge::OnClicked() {
    _haptics.MediumImpact();
    if (_handler.IsLevelUnlocked()) {
        if (_handler.State() == FeatureState::InProgress)
            _handler.MainState().Activate();
        else if (_handler.State() == FeatureState::Ended)
            _handler.EndState().Activate();
        return;
    }
    TweenManager& tweens = _host.GetEngine().Tweens();
    // Without stopping the old shake and returning to the resting place, quick repeated taps would
    // each start from a shifted position and the button would drift.
    tweens.KillTweensOf(_button.get());
    _button->SetLocalPosition(_rest);
    tweens.PunchPosition(_button, {20, 0, 0}, 0.5f, 10, 1);
}

// --- event screen ---

UIBehaviour_WisdomChallenge::UIBehaviour_WisdomChallenge(ScreenHost& host, WisdomChallengeHandler& handler,
                                                         ThemesHandler& themes)
    : ShellPage(host, handler.MainState(), themes, "wisdom_challenge_title"), _handler(handler) {}

// Texts and pieces are left blank here. Relabel fills them from the current event on every
// activation, so one set of nodes serves all events.
void UIBehaviour_WisdomChallenge::Build() {
    const ShellArt& art = _host.Art();
    BuildPage();
    auto card = MakePanel(art, "card", {1000, 1300}, ShellColors::Cream, 56);
    Anchor(card, {{0.5f, 0.5f}, {0, 60}});
    _name = MakeLabel("name", "", 68, ShellColors::Ink, true);
    _name->SetLocalPosition({0, 560, 0});
    card->AddChild(_name);
    _description = MakeLabel("description", "", 40, ShellColors::Ink, false, TextAlign::Center, 880);
    _description->SetLocalPosition({0, 450, 0});
    card->AddChild(_description);
    _progress = std::make_unique<UIView_WisdomProgressView>(_host.GetEngine().GetAssets(), art, 800);
    _progress->Root()->SetLocalPosition({0, 20, 0});
    card->AddChild(_progress->Root());
    _found = MakeLabel("found", "", 56, ShellColors::Ink, true);
    _found->SetLocalPosition({0, -400, 0});
    card->AddChild(_found);
    _timer = MakeLabel("timer", "", 48, ShellColors::Ink, true);
    _timer->SetLocalPosition({0, -490, 0});
    card->AddChild(_timer);
    _collection = MakeButton(art, "collection", {600, 170}, ShellColors::Gold, "", 60, ShellColors::Ink);
    // The handler owns the collection state, so this page does not need to know the collection
    // screen.
    _collection->onClick = [this] { _handler.CollectionState().Activate(); };
    Anchor(_collection, {{0.5f, 0}, {0, 240}});
    Register("collection", _collection);
}

void UIBehaviour_WisdomChallenge::Activated() {
    PageActivated();
    Relabel();
}

void UIBehaviour_WisdomChallenge::Relabel() {
    RelabelPage();
    const std::string& id = _handler.Data().EventId;
    SetFittedText(*_name, _handler.GetLocalizedTitle(id), 68, 900);
    _description->SetText(_handler.GetLocalizedShortDescription(id));
    SetFittedText(*_collection->Label(), Text("wisdom_collection"), 60, 540);
    const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData();
    _progress->Show(id, played);
    _found->SetText(fmt::format("{}/12", played ? played->TotalFound() : 0));
}

void UIBehaviour_WisdomChallenge::Update() {
    // The countdown is the only part refreshed every frame; the name, description and pieces
    // change in Relabel.
    _timer->SetText(TimeLeft(_handler.Timer().GetRemainingTime()));
}

// --- started and ended popups ---

UIView_WisdomPopup::UIView_WisdomPopup(ScreenHost& host, UIStateBase& state, WisdomChallengeHandler& handler,
                                       IHaptics& haptics, bool started)
    : ShellScreen(host, state), _handler(handler), _haptics(haptics), _started(started) {}

// One class builds both popups. They differ only in the event they speak of, the texts, and the
// trophy's colour, all chosen in Relabel by _started.
void UIView_WisdomPopup::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.6f);
    _root->AddChild(_view);
    auto card = MakePanel(art, "card", {860, 1040}, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    _title = MakeLabel("title", "", 68, ShellColors::Ink, true);
    _title->SetLocalPosition({0, 420, 0});
    card->AddChild(_title);
    _trophy = SpriteNode::Create("trophy");
    _trophy->SetSize({440, 330});
    _trophy->SetLocalPosition({0, 110, 0});
    card->AddChild(_trophy);
    _text = MakeLabel("text", "", 40, ShellColors::Ink, false, TextAlign::Center, 760);
    _text->SetLocalPosition({0, -200, 0});
    card->AddChild(_text);
    _close = MakeButton(art, "close", {520, 150}, ShellColors::Green, "", 60);
    _close->SetLocalPosition({0, -400, 0});
    _close->onClick = [this] { OnClose(); };
    card->AddChild(_close);
    Register("close", _close);
    Anchor(_view, {{0.5f, 0.5f}, {0, 0}});
}

void UIView_WisdomPopup::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
    Relabel();
}

void UIView_WisdomPopup::Deactivated() {
    _view->Hide();
}

void UIView_WisdomPopup::Relabel() {
    const WisdomChallengeData& data = _handler.Data();
    // The ended popup cannot use data.EventId directly, since by the time it shows, the handler
    // may have moved on to the next event.
    const std::string id = _started ? data.EventId : _handler.EndedPopupEventId();
    SetFittedText(*_title, _handler.GetLocalizedTitle(id), 68, 780);
    _text->SetText(_started ? _handler.GetLocalizedShortDescription(id) : Text("wisdom_challenge_ended"));
    const WisdomChallengeAssets* assets = _handler.GetAssets(id);
    // An event that ended unfinished shows its trophy in grey, as the collection does.
    const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData(id);
    // A missing record counts as unfinished, so it gives the grey trophy as well.
    const bool grey = !_started && !(played && played->IsCompleted());
    _trophy->SetSprite(assets ? TrophySprite(_host.GetEngine().GetAssets(), assets->Trophy, grey)
                              : std::nullopt);
    SetFittedText(*_close->Label(), Text(_started ? "play" : "ok"), 60, 460);
}

void UIView_WisdomPopup::OnClose() {
    UISystem& ui = _host.GetUISystem();
    // A second tap after the popup has gone would otherwise call Back on whatever screen is now on
    // top.
    if (!ui.IsCurrent(State())) return;
    _haptics.LightImpact();
    ui.Back();
    // The first event ever: the collection's info follows, so the player learns what the
    // pieces make.
    if (_started && _handler.Data().PlayedChallenges.size() == 1) {
        // Copied now and captured by value, so the delayed call still names the event this popup
        // announced if the record changes in the meantime.
        const std::string id = _handler.Data().EventId;
        _info = _host.GetEngine().Tasks().DelayedCall(
            0.1, [this, id] { _handler.ShowDetailedInfoForCollection(id); });
    }
}

// --- collection ---

UIBehaviour_WisdomChallengeCollection::UIBehaviour_WisdomChallengeCollection(ScreenHost& host,
                                                                             WisdomChallengeHandler& handler,
                                                                             ThemesHandler& themes)
    : ShellPage(host, handler.CollectionState(), themes, "wisdom_collection"), _handler(handler) {}

UIBehaviour_WisdomChallengeCollection::ItemLook UIBehaviour_WisdomChallengeCollection::LookOf(
    const WisdomChallengeHandler& handler, const std::string& id) {
    // This test comes first, so an event that was played but has since left the config, or lost
    // its pictures, is hidden too. Relabel relies on it: an item that is not Hidden has assets.
    if (!handler.GlobalConfig().FindEvent(id) || !handler.HasAssets(id)) return ItemLook::Hidden;
    const WisdomPlayedChallenge* played = handler.GetPlayedChallengeData(id);
    if (!played) return ItemLook::Locked;
    // A completed event counts as Finished right away, even while it is still the current one. An
    // event that ran out of time remains Current until the handler moves to another id. In a
    // cooldown the coming event has no record yet, so it was already returned as Locked above.
    if (handler.HasEvent() && id == handler.Data().EventId && !played->IsCompleted())
        return ItemLook::Current;
    return ItemLook::Finished;
}

void UIBehaviour_WisdomChallengeCollection::Build() {
    BuildPage();
    _list = UIScrollList::Create("events", {1000, 1500}, 30);
    Anchor(_list, {{0.5f, 0.5f}, {0, -120}});
}

void UIBehaviour_WisdomChallengeCollection::Rebuild() {
    const ShellArt& art = _host.Art();
    const auto& events = _handler.GlobalConfig().events;
    // The rows are rebuilt only when the ids or their order differ from the config. Otherwise the
    // nodes stay and Relabel alone refreshes what they show.
    bool same = events.size() == _items.size();
    for (size_t i = 0; same && i < events.size(); ++i)
        same = events[i].id == _items[i].id;
    if (same) return;
    _list->Clear();
    _items.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        Item item;
        item.id = events[i].id;
        item.root = Node::Create(fmt::format("item_{}", i));
        item.button = MakeButton(art, fmt::format("event_{}", i), {900, 400}, ShellColors::CreamDark, "", 40);
        // The id is captured by copy and the row is looked up again on each click. A pointer to
        // the local item would dangle, because the item is moved into _items at the end of this
        // loop.
        item.button->onClick = [this, id = item.id] {
            const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData(id);
            if (!played || !played->IsCompleted()) return;
            // The start point of the trophy's flight goes in before the id, because setting the id
            // is what opens the popup, and the popup reads the start point as it activates.
            if (Item* found = Find(id); found && info) info->FlyFrom(found->trophy->Position());
            _handler.ShowDetailedInfoForCollection(id);
        };
        item.root->AddChild(item.button);
        Register(fmt::format("event_{}", i), item.button);
        item.trophy = SpriteNode::Create("trophy");
        item.trophy->SetSize({360, 270});
        item.trophy->SetLocalPosition({-250, 0, 0});
        item.root->AddChild(item.trophy);
        item.icon = SpriteNode::Create("icon");
        item.icon->SetSize({120, 120});
        item.icon->SetLocalPosition({320, 0, 0});
        item.root->AddChild(item.icon);
        item.name = MakeLabel("name", "", 48, ShellColors::Ink, true, TextAlign::Center, 420);
        item.name->SetLocalPosition({120, 80, 0});
        item.root->AddChild(item.name);
        item.counter = MakeLabel("counter", "", 56, ShellColors::Ink, true);
        item.counter->SetLocalPosition({120, -60, 0});
        item.root->AddChild(item.counter);
        _list->AddItem(item.root, 420);
        // Read after AddItem, once the list holds the item. PlayScrollFade shifts the row away
        // from this position and brings it back.
        item.rest = item.root->LocalPosition();
        _items.push_back(std::move(item));
    }
}

void UIBehaviour_WisdomChallengeCollection::Activated() {
    PageActivated();
    Rebuild();
    Relabel();
}

void UIBehaviour_WisdomChallengeCollection::Deactivated() {
    PageDeactivated();
    // The pulse loops without end, so it has to be stopped by hand, and the scale put back, or the
    // item would keep the size it had when the page closed.
    if (_pulsing) {
        _host.GetEngine().Tweens().KillTweensOf(_pulsing.get());
        _pulsing->SetLocalScale(1);
        _pulsing.reset();
    }
}

UIBehaviour_WisdomChallengeCollection::Item* UIBehaviour_WisdomChallengeCollection::Find(
    const std::string& id) {
    for (Item& item : _items)
        if (item.id == id) return &item;
    return nullptr;
}

void UIBehaviour_WisdomChallengeCollection::Relabel() {
    RelabelPage();
    Assets& assets = _host.GetEngine().GetAssets();
    for (Item& item : _items) {
        const ItemLook look = LookOf(_handler, item.id);
        item.root->SetVisible(look != ItemLook::Hidden);
        if (look == ItemLook::Hidden) continue;
        // Not null here, because LookOf returns Hidden for an id without assets.
        const WisdomChallengeAssets* art = _handler.GetAssets(item.id);
        const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData(item.id);
        const bool completed = played && played->IsCompleted();
        item.trophy->SetSprite(TrophySprite(assets, art->Trophy, !completed));
        // An event not yet started shows the light icon and the current one the dark icon;
        // finished ones show none.
        item.icon->SetVisible(look == ItemLook::Locked || look == ItemLook::Current);
        item.icon->SetSprite(IconSprite(assets, look == ItemLook::Locked ? art->LightIcon : art->DarkIcon));
        SetFittedText(*item.name, _handler.GetLocalizedTitle(item.id), 48, 420);
        // The counter appears for events that were started but not completed, including those that
        // ran out of time. A completed event shows its coloured trophy instead.
        item.counter->SetVisible(played && !completed);
        item.counter->SetText(played ? fmt::format("{}/12", played->TotalFound()) : std::string());
    }
}

std::vector<std::string> UIBehaviour_WisdomChallengeCollection::ItemCounters() const {
    std::vector<std::string> texts;
    // A hidden row or counter adds an empty string instead of being left out, so the positions in
    // the result match those of the items.
    for (const Item& item : _items)
        texts.push_back(item.root->Visible() && item.counter->Visible() ? item.counter->Text()
                                                                        : std::string());
    return texts;
}

std::vector<std::string> UIBehaviour_WisdomChallengeCollection::ItemTrophies() const {
    std::vector<std::string> names;
    for (const Item& item : _items)
        names.push_back(item.trophy->GetSprite() ? item.trophy->GetSprite()->name : std::string());
    return names;
}

void UIBehaviour_WisdomChallengeCollection::PlayCompletion(const std::string& id) {
    // Ends an earlier run first, so two sequences do not fade the page and open rewards at the
    // same time.
    _completion.Cancel();
    _completion = _host.GetEngine().Tasks().Start(Completion(id));
}

// The id is a value, not a reference, because the coroutine keeps using it across its waits, when
// the caller's string may be gone.
Task<> UIBehaviour_WisdomChallengeCollection::Completion(std::string id) {
    // A completed event that has not been seen to end ends now, so that the cooldown moves on
    // to the next event.
    if (_handler.State() == FeatureState::InProgress) _handler.CheckState();
    // Coming from Ended, this already selects the next event and, with a cooldown of 0, starts it.
    // From here on the completed event is reached through id, not through the handler's current
    // event. It happens before the page is activated, so the page draws the new state.
    _handler.SetState(FeatureState::Cooldown);
    State().Activate();
    co_await NextFrame();
    Rebuild();
    Relabel();
    // The step of 450 is the row height of 420 plus the 30 given to the list. Row 3 scrolls to 3 *
    // 450 - 550 = 800; row 1 would give -100 and is held at 0, and the list's own maximum limits
    // the other end.
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].id == id)
            _list->ScrollTo(std::min(_list->MaxScroll(), std::max(0.0f, static_cast<float>(i) * 450 - 550)));
    Item* item = Find(id);
    if (item && info) info->FlyFrom(item->trophy->Position());
    _handler.ShowDetailedInfoForCollection(id);
    TweenManager& tweens = _host.GetEngine().Tweens();
    // The page is invisible while the trophy flies for half a second in the info popup, and fades
    // in after that wait.
    _root->SetAlpha(0);
    co_await Delay(0.5);
    tweens.Fade(_root, 1, 1.0f);
    PlayScrollFade();
    co_await Delay(1.0);
    _handler.OpenPendingRewards();
    // Brings the trophy to its resting place in case its flight is still going when the rewards
    // open.
    if (info) info->SettleTrophy();
    // The completed trophy's item is lit and pulses until the collection closes.
    if ((item = Find(id))) {
        // The item was looked up again after the waits, because a Rebuild in between would have
        // destroyed the rows and left the earlier pointer dangling.
        _pulsing = item->button;
        SetButtonColor(*_pulsing, ShellColors::Gold);
        tweens.Scale(_pulsing, 1.1f, 0.5f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void UIBehaviour_WisdomChallengeCollection::PlayScrollFade() {
    TweenManager& tweens = _host.GetEngine().Tweens();
    float delay = 0;
    for (Item& item : _items) {
        // Each row is first put back to its resting place and full alpha, hidden ones included, so
        // a fade that was interrupted leaves no row displaced or faint.
        tweens.KillTweensOf(item.root.get());
        item.root->SetLocalPosition(item.rest);
        item.root->SetAlpha(1);
        if (!item.root->Visible()) continue;
        item.root->SetLocalPosition(item.rest + Vec3{0, -80, 0});
        item.root->SetAlpha(0);
        tweens.LocalMove(item.root, item.rest, 0.45f)->SetEase(Ease::OutCubic).SetDelay(delay);
        tweens.Fade(item.root, 1, 0.45f)->SetDelay(delay);
        // Only visible rows add to the delay, so hidden ones leave no gap in the wave. The third
        // visible row starts at 0.16 seconds and settles at 0.61.
        delay += 0.08f;
    }
}

// --- info popup ---

UIView_WisdomCollectionInfo::UIView_WisdomCollectionInfo(ScreenHost& host, WisdomChallengeHandler& handler,
                                                         IHaptics& haptics)
    : ShellScreen(host, handler.InfoState()), _handler(handler), _haptics(haptics) {}

void UIView_WisdomCollectionInfo::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.6f);
    _root->AddChild(_view);
    auto card = MakePanel(art, "card", {880, 1200}, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    _title = MakeLabel("title", "", 64, ShellColors::Ink, true);
    _title->SetLocalPosition({0, 500, 0});
    card->AddChild(_title);
    _trophy = SpriteNode::Create("trophy");
    _trophy->SetSize({520, 390});
    _trophy->SetLocalPosition({0, 170, 0});
    card->AddChild(_trophy);
    _text = MakeLabel("text", "", 36, ShellColors::Ink, false, TextAlign::Center, 780);
    _text->SetLocalPosition({0, -220, 0});
    card->AddChild(_text);
    _close = MakeButton(art, "close", {480, 140}, ShellColors::Green, "", 56);
    _close->SetLocalPosition({0, -480, 0});
    _close->onClick = [this] { OnClose(); };
    card->AddChild(_close);
    Register("close", _close);
    Anchor(_view, {{0.5f, 0.5f}, {0, 0}});
}

void UIView_WisdomCollectionInfo::Activated() {
    TweenManager& tweens = _host.GetEngine().Tweens();
    _view->Show(&tweens);
    Relabel();
    // Drops a close still pending from the previous opening, which would otherwise shut the popup
    // just opened.
    _closing.Cancel();
    // The same place Build gives the trophy; the two have to be changed together.
    const Vec3 rest{0, 170, 0};
    tweens.KillTweensOf(_trophy.get());
    _trophy->SetLocalPosition(rest);
    _trophy->SetLocalScale(1);
    _flightBack.reset();
    if (_flightFrom && _trophy->Parent()) {
        // Kept for OnClose, so the trophy can return to where it came from.
        _flightBack = _flightFrom;
        // The start point is in the scene's coordinates, while the trophy is placed relative to
        // the card, so it has to be converted first.
        _trophy->SetLocalPosition(_trophy->Parent()->InverseTransformPoint(*_flightFrom));
        _trophy->SetLocalScale(0.7f);
        tweens.LocalMove(_trophy, rest, 0.5f)->SetEase(Ease::OutCubic);
        tweens.Scale(_trophy, 1, 0.5f)->SetEase(Ease::OutCubic);
    }
    // Used up by this opening: without a new start point, the next one shows the trophy at rest
    // and closes without a flight.
    _flightFrom.reset();
}

void UIView_WisdomCollectionInfo::Deactivated() {
    _view->Hide();
    // However it closed (close, back), the next id opens it again.
    _handler.CollectionInfoId().Value(std::string());
}

void UIView_WisdomCollectionInfo::Relabel() {
    const std::string id = _handler.CollectionInfoId().Value();
    SetFittedText(*_title, _handler.GetLocalizedTitle(id), 64, 800);
    _text->SetText(_handler.GetLocalizedDescription(id));
    const WisdomChallengeAssets* assets = _handler.GetAssets(id);
    _trophy->SetSprite(assets ? WisdomSprite(_host.GetEngine().GetAssets(), assets->Trophy) : std::nullopt);
    SetFittedText(*_close->Label(), Text("ok"), 56, 420);
}

void UIView_WisdomCollectionInfo::SettleTrophy() {
    // The trophy does not exist until Build has run, and the collection may call this at any time.
    if (_trophy) _host.GetEngine().Tweens().CompleteTweensOf(_trophy.get());
}

void UIView_WisdomCollectionInfo::OnClose() {
    UISystem& ui = _host.GetUISystem();
    // The second test ignores taps while the trophy is already flying back, so the close is not
    // started twice.
    if (!ui.IsCurrent(State()) || !_closing.IsDone()) return;
    _haptics.LightImpact();
    // Without a start point there is no flight to play, and the popup goes at once.
    if (!_flightBack || !_trophy->Parent()) {
        ui.Back();
        return;
    }
    // The trophy flies back to its item before the popup goes.
    TweenManager& tweens = _host.GetEngine().Tweens();
    tweens.LocalMove(_trophy, _trophy->Parent()->InverseTransformPoint(*_flightBack), 0.4f)
        ->SetEase(Ease::InCubic);
    tweens.Scale(_trophy, 0.7f, 0.4f);
    _flightBack.reset();
    // The wait equals the flight's 0.4 seconds. The popup may have been closed another way by
    // then, so it goes back only if it is still the current state.
    _closing = _host.GetEngine().Tasks().DelayedCall(0.4, [this] {
        if (_host.GetUISystem().IsCurrent(State())) _host.GetUISystem().Back();
    });
}

// --- piece message ---

UIView_WisdomTileCollectedMessage::UIView_WisdomTileCollectedMessage(
    ScreenHost& host, UIStateBase& presentationState, GameplayCore& core, BoardManager& boardManager,
    WisdomChallengeHandler& handler, GameplayTopBar& topBar, IHaptics& haptics)
    : ShellScreen(host, core.gameplayState),
      _presentationState(presentationState),
      _boardManager(boardManager),
      _handler(handler),
      _topBar(topBar),
      _haptics(haptics) {
    // Subscribed in the constructor, so a piece can be reported before Build has made the nodes.
    // That is why the sequences test _overlay: without it they skip the pictures but still wait
    // and hand the pair over.
    _subscription =
        core.onWisdomChallengeTileCollectedEvent.SubscribeScoped([this](int id) { OnTileCollected(id); });
}

void UIView_WisdomTileCollectedMessage::Build() {
    const ShellArt& art = _host.Art();
    _slot = MakeBadge(art, "wisdom_slot", {84, 112}, ShellColors::Gold, 14,
                      MakeLabel("glyph", "\u2756", 60, ShellColors::Ink, true));
    Anchor(_slot, {{0.5f, 1}, {0, -150}});
    _slot->SetVisible(false);
    _overlay = Node::Create("wisdom_message");
    Anchor(_overlay, {{0.5f, 0.5f}, {0, 0}});
    _dim = SpriteNode::Create("dim", WhiteSprite());
    _dim->SetColor(Color(0.05f, 0.1f, 0.14f, 0.75f));
    _dim->SetSize({6000, 6000});
    _overlay->AddChild(_dim);
    Assets& assets = _host.GetEngine().GetAssets();
    // A halo drawn for this size: a small sprite stretched this far shows its texels.
    _glow = SpriteNode::Create("glow");
    _glow->SetSprite(IconSprite(assets, "glow"));
    _glow->SetColor(Color(1, 0.9f, 0.6f, 0.8f));
    _glow->SetSize({760, 760});
    _glow->SetLocalPosition({0, 60, 0});
    _glow->SetVisible(false);
    _overlay->AddChild(_glow);
    _tile = MakeBadge(art, "piece", {240, 320}, ShellColors::Gold, 30,
                      MakeLabel("glyph", "\u2756", 150, ShellColors::Ink, true));
    _overlay->AddChild(_tile);
    _effects = Node::Create("effects");
    _effects->SetLocalPosition({0, 60, 0});
    _overlay->AddChild(_effects);
    // The three stars form an arch at x = -150, 0 and 150. The middle one is larger, higher and
    // upright, and the outer two tilt by 12 degrees in opposite directions.
    for (size_t k = 0; k < _stars.size(); ++k) {
        _stars[k] = SpriteNode::Create(fmt::format("star_{}", k + 1));
        _stars[k]->SetSprite(IconSprite(assets, "star"));
        const float side = k == 1 ? 130.0f : 100.0f;
        _stars[k]->SetSize({side, side});
        _stars[k]->SetLocalPosition({(static_cast<float>(k) - 1) * 150, k == 1 ? 440.0f : 410.0f, 0});
        _stars[k]->SetLocalRotation({0, 0, (1 - static_cast<float>(k)) * 12});
        _stars[k]->SetVisible(false);
        _overlay->AddChild(_stars[k]);
    }
    _text = MakeLabel("text", "", 64, ShellColors::White, true, TextAlign::Center, 900);
    _text->SetLocalPosition({0, -330, 0});
    _overlay->AddChild(_text);
    // The note on a dark plate, readable over the light tiles it rises above.
    _noteRoot = Node::Create("duplicate_note_plate");
    _notePlate = MakeRounded(art, "plate", {200, 90}, Color(0.08f, 0.12f, 0.16f, 0.82f), 45);
    _noteRoot->AddChild(_notePlate);
    _note = MakeLabel("duplicate_note", "", 48, ShellColors::White, true, TextAlign::Center, 800);
    _noteRoot->AddChild(_note);
    _noteRoot->SetVisible(false);
    _overlay->AddChild(_noteRoot);
    // A transparent button larger than the screen, added after the pictures, so that a tap
    // anywhere counts as closing the presentation.
    _tap = MakeButton(art, "close", {6000, 6000}, Color(0, 0, 0, 0), "", 10);
    _tap->onClick = [this] { OnPresentationTapped(); };
    _overlay->AddChild(_tap);
    Register("close", _tap);
    _overlay->SetVisible(false);
}

void UIView_WisdomTileCollectedMessage::OnTileCollected(int tileId) {
    // Has to come first: it hands over the pair of a message still playing, using the old _piece
    // and _kind, before both are overwritten below.
    CompleteNow();
    BoardData& board = _boardManager.BoardData();
    // tileId is an index into the board's tiles, whereas _piece is the number of the trophy piece,
    // which is stored as that tile's value.
    if (tileId < 0 || tileId >= static_cast<int>(board.Tiles.size())) return;
    _piece = board.Tiles[static_cast<size_t>(tileId)].Value();
    const WisdomTile* piece = _handler.GetTile(_piece);
    _rare = piece && piece->IsRare;
    TaskRunner& tasks = _host.GetEngine().Tasks();
    if (!piece || board.GameType != GameType::Progression) {
        // Nothing to present (a tile from an earlier event): the pair goes on at once.
        _kind = Kind::None;
        HandOver();
        return;
    }
    // Pieces are credited when the board is won, not when the pair is matched, so this flag still
    // tells whether the piece was owned before this board.
    if (piece->IsCollected) {
        _kind = Kind::Duplicate;
        // Taken now, because the note is placed from the spot where the tile stands at the match.
        _matchedAt = TileTopInUi(tileId);
        _run = tasks.Start(Duplicate());
    } else if (_handler.TotalTilesCollected() == 0) {
        // The total covers all events, so the long presentation that waits for a tap plays only
        // while the player owns no piece at all. Later new pieces fly straight to the slot.
        _kind = Kind::FirstPiece;
        _run = tasks.Start(Presentation());
    } else {
        _kind = Kind::NewPiece;
        _run = tasks.Start(Finish());
    }
}

std::optional<Vec2> UIView_WisdomTileCollectedMessage::TileTopInUi(int tileId) const {
    ITileView* view = _boardManager.BoardView().GetTileView(tileId);
    if (!view) return std::nullopt;
    // The wisdom tile stands where the pair met (or where it lay, without a match animation).
    Scene& scene = _host.GetEngine().GetScene();
    const Camera& world = scene.GetCamera(SceneRoot::World);
    const Camera& ui = scene.GetCamera(SceneRoot::Ui);
    const Float3 at = view->WorldPosition();
    // The board and the interface use different cameras. The point goes from world to screen
    // pixels and from there into interface units.
    const Vec3 centre = ui.ScreenToWorld(world.WorldToScreen({at.X, at.Y, at.Z}));
    // Lengths are converted by the ratio of the two scales. With a half height of 0.6 world units,
    // 100 pixels per world unit and 0.5 pixels per interface unit, that is 60 pixels or 120
    // interface units.
    const float halfHeight =
        TileGeometry::Height / 2 * view->WorldScale().Y * world.PixelsPerUnit() / ui.PixelsPerUnit();
    return Vec2{centre.x, centre.y + halfHeight};
}

// Finds the centre at which the note starts, leaving room for its whole rise. On a screen of 1080
// by 1920 from (0, 0), a 400 by 90 note with a rise of 100 may be centred at x 224 to 856 and y 69
// to 1751. A tile top at (100, 900) gives (224, 965), and one at y 1800 would give 1865 and is
// lowered to 1751.
Vec2 UIView_WisdomTileCollectedMessage::NoteStart(Vec2 tileTop, Vec2 note, float rise, const Rect& screen) {
    constexpr float kGap = 20;     // between the tile and the note's lower edge
    constexpr float kMargin = 24;  // between the note and the screen's edges
    const float halfWidth = note.x / 2, halfHeight = note.y / 2;
    const float left = screen.x + kMargin + halfWidth, right = screen.Right() - kMargin - halfWidth;
    const float bottom = screen.y + kMargin + halfHeight;
    const float top = screen.Bottom() - kMargin - halfHeight - rise;
    Vec2 at{tileTop.x, tileTop.y + kGap + halfHeight};
    // A note wider than the screen stays centred on it; near the top it gives way downwards.
    at.x = left <= right ? std::clamp(at.x, left, right) : screen.x + screen.w / 2;
    // The lower limit is applied last, so on a screen too short for both limits the note keeps
    // clear of the bottom edge.
    at.y = std::max(std::min(at.y, top), bottom);
    return at;
}

Task<> UIView_WisdomTileCollectedMessage::Duplicate() {
    // The note rises above where the pair met, kept on screen.
    if (_overlay) {
        _overlay->SetVisible(true);
        // The three sequences share one overlay, so each has to switch off the parts it does not
        // use; an earlier one may have left them visible.
        _dim->SetVisible(false);
        _tile->SetVisible(false);
        _text->SetVisible(false);
        _tap->SetVisible(false);
        _noteRoot->SetVisible(true);
        _note->SetText(Text("wisdom_duplicate_piece"));
        const Rect screen = _host.GetEngine().GetScene().SafeAreaInUi();
        const Vec2 text = _host.GetEngine().GetFonts().Measure(_note->Text(), _note->Style());
        // The plate follows the measured text with padding and a least height: a text of 300 by 50
        // gets a plate of 364 by 90.
        const Vec2 size{text.x + 64, std::max(90.0f, text.y + 30)};
        _notePlate->SetSize(size);
        // Falls back to the middle of the screen when the tile had no view to measure.
        const Vec2 tileTop = _matchedAt.value_or(Vec2{screen.x + screen.w / 2, screen.y + screen.h / 2});
        const Vec2 start = NoteStart(tileTop, size, NoteRise, screen);
        const Vec3 from = _overlay->InverseTransformPoint({start.x, start.y, 0});
        _noteRoot->SetLocalPosition(from);
        _noteRoot->SetAlpha(1);
        _noteRoot->SetLocalScale(0);
        TweenManager& tweens = _host.GetEngine().Tweens();
        // A note cut short by the next match may still be rising or fading, and those old tweens
        // would fight with the new ones.
        tweens.KillTweensOf(_noteRoot.get());
        tweens.Scale(_noteRoot, 1.0f, 0.2f)->SetEase(Ease::OutBack);
        tweens.LocalMove(_noteRoot, from + Vec3{0, NoteRise, 0}, 1.5f)->SetEase(Ease::OutCubic);
        // The fade starts at 1.1 seconds and lasts 0.4, so it ends together with the rise and with
        // the wait below, after which the pair goes on.
        tweens.Fade(_noteRoot, 0, 0.4f)->SetDelay(1.1f);
    }
    _haptics.LightImpact();
    co_await Delay(1.5);
    HandOver();
}

Task<> UIView_WisdomTileCollectedMessage::Presentation() {
    // A state of its own covers the game while the first piece is shown; Finish or CompleteNow
    // goes back from it.
    _presentationState.Activate();
    TweenManager& tweens = _host.GetEngine().Tweens();
    if (_overlay) {
        _overlay->SetVisible(true);
        _overlay->SetAlpha(1);
        _dim->SetVisible(true);
        _dim->SetAlpha(0);
        tweens.Fade(_dim, 1, 0.3f);
        _noteRoot->SetVisible(false);
        _tile->SetVisible(true);
        _tile->SetLocalPosition({0, -500, 0});
        _tile->SetLocalScale(0.5f);
        _tile->SetLocalRotation({0, 0, 0});
        tweens.LocalMove(_tile, {0, 60, 0}, 0.6f)->SetEase(Ease::OutCubic);
        tweens.Scale(_tile, 1.3f, 0.6f)->SetEase(Ease::OutBack);
        tweens.Rotate(_tile, {0, 0, 360}, 0.6f);
        _text->SetVisible(true);
        _text->SetText(Text(_rare ? "rare_piece_found" : "new_piece_found"));
        _text->SetAlpha(1);
        _tap->SetVisible(true);
        PlayPresentationEffects();
    }
    // Taps are ignored for the first 1.5 seconds, so one meant for the board does not skip the
    // presentation.
    _tapOpen = false;
    co_await Delay(1.5);
    // The task ends here, but the pair is still held. _kind stays FirstPiece until the tap starts
    // Finish, and that is how CompleteNow knows there is something left to hand over.
    _tapOpen = true;
}

void UIView_WisdomTileCollectedMessage::PlayPresentationEffects() {
    StopEffects();
    // The glow swells behind the tile as it arrives, then turns slowly and breathes; sparkles
    // (and stars, for a rare piece) burst from the tile when it lands.
    _glow->SetVisible(true);
    _glow->SetAlpha(1);
    _glow->SetLocalScale(1);
    _glow->SetLocalRotation({0, 0, 0});
    auto shine = std::make_unique<KeyframeAnimation>("Shine");
    shine->AddTrack("turn", KeyProperty::Rotation, KeyframeTrack().Add(0, 0).Add(10, 360))
        .AddTrack("breathe", KeyProperty::Scale,
                  KeyframeTrack().Add(0, 1, Ease::InOutSine).Add(1.25f, 1.08f, Ease::InOutSine).Add(2.5f, 1))
        .SetDuration(10)
        .SetLoop(true);
    shine->SetTarget(_glow);
    // The raw pointer stays valid after the move into _animations, because only the unique_ptr
    // moves, not the animation. Both animations are cleared together, so the callback cannot
    // outlive the one it starts.
    KeyframeAnimation* shining = shine.get();
    auto reveal = std::make_unique<KeyframeAnimation>("Reveal");
    reveal->AddTrack("swell", KeyProperty::Scale, KeyframeTrack().Add(0, 0.1f, Ease::OutBack).Add(0.7f, 1))
        .AddTrack("fade", KeyProperty::Alpha,
                  KeyframeTrack().Add(0, 0).Add(0.2f, 0, Ease::OutQuad).Add(0.6f, 1))
        .AddEvent(0.55f,
                  [this] {
                      // Fires at 0.55 seconds, just before the tile finishes its 0.6 second
                      // arrival in Presentation.
                      Burst("sparkle", 16, 140, 280, 620);
                      if (_rare) Burst("star", 10, 120, 220, 520);
                      _haptics.LightImpact();
                  })
        .AddEvent(1.1f, [this] { Burst("sparkle", 8, 110, 160, 360); })
        .OnComplete([shining] { shining->Play(); });
    // Both animations drive the scale of the glow, so the endless one is not played here; it
    // starts when the reveal completes.
    reveal->SetTarget(_glow);
    reveal->Play();
    _animations.push_back(std::move(reveal));
    _animations.push_back(std::move(shine));
    if (!_rare) return;
    // A rare piece's stars pop in above it one by one.
    for (size_t k = 0; k < _stars.size(); ++k) {
        _stars[k]->SetVisible(true);
        _stars[k]->SetAlpha(1);
        _stars[k]->SetLocalScale(1);
        // The stars start at 0.7, 0.85 and 1.0 seconds. The first keyframes hold scale and alpha
        // at 0 until then, so a star is visible as a node but cannot be seen before its turn.
        const float at = 0.7f + 0.15f * static_cast<float>(k);
        auto pop = std::make_unique<KeyframeAnimation>("StarPop");
        pop->AddTrack("pop", KeyProperty::Scale,
                      KeyframeTrack().Add(0, 0).Add(at, 0, Ease::OutBack).Add(at + 0.35f, 1))
            .AddTrack("show", KeyProperty::Alpha, KeyframeTrack().Add(0, 0).Add(at, 0).Add(at + 0.1f, 1));
        pop->SetTarget(_stars[k]);
        pop->Play();
        _animations.push_back(std::move(pop));
    }
}

void UIView_WisdomTileCollectedMessage::Burst(const char* sprite, int count, float size, float speedMin,
                                              float speedMax) {
    ParticleBurstSettings settings;
    if (std::optional<Sprite> picture = IconSprite(_host.GetEngine().GetAssets(), sprite))
        settings.sprites.push_back(*picture);
    settings.count = count;
    // The given size is the upper limit and half of it the lower, so 140 makes particles of 70 to
    // 140.
    settings.sizeMin = size * 0.5f;
    settings.sizeMax = size;
    settings.speedMin = speedMin;
    settings.speedMax = speedMax;
    settings.emitRadius = 60;
    settings.gravity = {0, -220};
    settings.drag = 1.2f;
    settings.lifetimeMin = 0.8f;
    settings.lifetimeMax = 1.4f;
    auto burst = ParticleBurst::Create(settings, _random);
    _effects->AddChild(burst);
    // Kept here as well as in the scene, because Update advances the bursts from this list and
    // StopEffects uses it to detach them.
    _bursts.push_back(burst);
}

void UIView_WisdomTileCollectedMessage::StopEffects() {
    for (const auto& animation : _animations)
        animation->Stop(false);
    _animations.clear();
    for (const ParticleBurst::Ptr& burst : _bursts)
        burst->RemoveFromParent();
    _bursts.clear();
    // Before Build there is no glow and there are no stars, and the loop below would use null
    // nodes.
    if (!_glow) return;
    TweenManager& tweens = _host.GetEngine().Tweens();
    // Finish may have left fades running on the glow and the stars, so those are stopped along
    // with the keyframe animations.
    tweens.KillTweensOf(_glow.get());
    _glow->SetVisible(false);
    for (const SpriteNode::Ptr& star : _stars) {
        tweens.KillTweensOf(star.get());
        star->SetVisible(false);
    }
}

int UIView_WisdomTileCollectedMessage::StarsShown() const {
    int shown = 0;
    // A star counts once it has grown past half its size, because the nodes are made visible
    // before they pop in.
    for (const SpriteNode::Ptr& star : _stars)
        shown += star && star->Visible() && star->LocalScale().x > 0.5f ? 1 : 0;
    return shown;
}

void UIView_WisdomTileCollectedMessage::OnPresentationTapped() {
    // Accepts a single tap, only during the first piece's presentation and only after its opening
    // wait.
    if (_kind != Kind::FirstPiece || !_tapOpen || !_finish.IsDone()) return;
    _tapOpen = false;
    _haptics.MediumImpact();
    _finish = _host.GetEngine().Tasks().Start(Finish());
}

// Flies the piece to the top bar and lets the game go on. It runs directly for a later new piece,
// and after the tap for the first one, where the nodes are already in place.
Task<> UIView_WisdomTileCollectedMessage::Finish() {
    TweenManager& tweens = _host.GetEngine().Tweens();
    const bool presented = _kind == Kind::FirstPiece;
    if (_overlay) {
        _overlay->SetVisible(true);
        _noteRoot->SetVisible(false);
        _tap->SetVisible(false);
        _tile->SetVisible(true);
        // Without a presentation before it, the tile may still be tiny and in the slot from the
        // last flight, so it is set back to the middle at full size.
        if (!presented) {
            _dim->SetVisible(false);
            _text->SetVisible(false);
            _tile->SetLocalPosition({0, 0, 0});
            _tile->SetLocalScale(1);
        }
        tweens.Fade(_text, 0, 0.375f);
        tweens.Fade(_dim, 0, 0.375f);
        if (presented) {
            // The glow and the stars go with the text; the sparkles still in the air fly on.
            for (const auto& animation : _animations)
                animation->Stop(false);
            _animations.clear();
            tweens.Fade(_glow, 0, 0.375f);
            for (const SpriteNode::Ptr& star : _stars)
                if (star->Visible()) tweens.Fade(star, 0, 0.375f);
        }
        // Towards the top bar's piece slot, shrinking to its size and turning once.
        const Vec3 slot =
            _slot && _slot->Parent() ? _overlay->InverseTransformPoint(_slot->Position()) : Vec3{0, 840, 0};
        // If the slot is not in the scene, the tile flies to a fixed point near the top instead.
        // The 0.75 seconds match the wait after this block, so the tile arrives just as it ends.
        tweens.LocalMove(_tile, slot, 0.75f)->SetEase(Ease::InCubic);
        tweens.Scale(_tile, 0.35f, 0.75f);
        tweens.Rotate(_tile, {0, 0, 360}, 0.75f);
    }
    co_await Delay(0.75);
    // Set on arrival, not earlier, because Update shows the slot only when this equals the top
    // bar's piece.
    slotPiece = _piece;
    _haptics.LightImpact();
    StopEffects();
    if (_overlay) _overlay->SetVisible(false);
    // The player may have left the presentation another way, and then Back would close a different
    // screen.
    if (presented && _host.GetUISystem().IsCurrent(_presentationState)) _host.GetUISystem().Back();
    HandOver();
}

void UIView_WisdomTileCollectedMessage::HandOver() {
    // Cleared before the board is touched, so that a CompleteNow called from within the steps
    // below does not hand the same pair over again.
    _kind = Kind::None;
    // The pair is copied out first, so that the board manager can change its matching tiles below
    // without disturbing a loop over them.
    std::vector<TileData*> pair;
    for (TileData* tile : _boardManager.MatchingTiles())
        if (tile->IsWisdomChallenge()) pair.push_back(tile);
    // Nothing is held any more, for example because the pair has already gone on, so there is
    // nothing to report as matched.
    if (pair.empty()) return;
    for (TileData* tile : pair)
        if (tile->IsInStock()) _boardManager.MoveTilesToStock(std::vector<TileData*>{tile});
    _boardManager.OnTilesMatched(pair);
}

void UIView_WisdomTileCollectedMessage::CompleteNow() {
    // A finished presentation that waits for its tap has no running task but still has a kind, so
    // both have to be tested.
    if (_kind == Kind::None && _run.IsDone() && _finish.IsDone()) return;
    // The tasks are cancelled before the pair goes on, because a sequence left running would reach
    // its own HandOver later.
    _run.Cancel();
    _finish.Cancel();
    if (_overlay) {
        _host.GetEngine().Tweens().CompleteTweensOf(_tile.get());
        StopEffects();
        _overlay->SetVisible(false);
    }
    if (_host.GetUISystem().IsCurrent(_presentationState)) _host.GetUISystem().Back();
    // A sequence that has already handed its pair over has no kind left and must not do so twice.
    // Otherwise the slot takes the piece at once, as if the flight had finished.
    if (_kind != Kind::None) {
        slotPiece = _piece;
        HandOver();
    }
}

void UIView_WisdomTileCollectedMessage::Update() {
    const float dt = _host.GetEngine().Loop().DeltaTime();
    for (size_t i = 0; i < _bursts.size(); ++i)
        _bursts[i]->Update(dt);
    // Finished bursts leave the list after all have been advanced, since erasing inside the loop
    // would shift the indexes.
    _bursts.erase(std::remove_if(_bursts.begin(), _bursts.end(), [](const auto& b) { return b->Done(); }),
                  _bursts.end());
    // An animation's event may add bursts, never animations, so the loop stays valid.
    for (const auto& animation : _animations)
        animation->Update(dt);
    // The slot shows the piece once it has flown there, while the top bar gives it room.
    _slot->SetVisible(_topBar.visible && _topBar.showsWisdomTile && slotPiece == _topBar.wisdomPiece &&
                      _kind == Kind::None);
    // Tells the top bar what was decided here, so the slot's visibility is worked out in one
    // place.
    _topBar.wisdomSlotShown = _slot->Visible();
    if (_kind == Kind::None) return;
    // An undo brought the pair back onto the board: the message has nothing left to show.
    for (const TileData* tile : _boardManager.MatchingTiles())
        if (tile->IsWisdomChallenge() && tile->IsOnBoard()) {
            CompleteNow();
            // Leaves at once, because CompleteNow can change the list this loop walks over.
            return;
        }
}

// --- win screen result ---

UIView_WisdomResultScreen::UIView_WisdomResultScreen(ScreenHost& host, UIStateBase& winState, WinScreen& win,
                                                     WisdomChallengeHandler& handler)
    : ShellScreen(host, winState), _win(win), _handler(handler) {}

std::string UIView_WisdomResultScreen::DuplicatesText(int duplicates, int forReward) {
    return fmt::format("{}/{}", duplicates, forReward);
}

float UIView_WisdomResultScreen::DuplicatesFill(int duplicates, int forReward) {
    // A threshold of 0 (no chest) shows a full bar rather than dividing by zero.
    if (forReward <= 0) return 1;
    // 3 of 5 fills 0.6 of the bar. Counts beyond the threshold stay at 1, and the -1 that Update
    // can pass for the previous count becomes 0.
    return std::clamp(static_cast<float>(duplicates) / static_cast<float>(forReward), 0.0f, 1.0f);
}

void UIView_WisdomResultScreen::Build() {
    const ShellArt& art = _host.Art();
    _panel = MakePanel(art, "wisdom_result", {CardSide, CardSide}, ShellColors::Cream, 48);
    Anchor(_panel, {{0.5f, 0.5f}, {0, -80}});
    _progress = std::make_unique<UIView_WisdomProgressView>(_host.GetEngine().GetAssets(), art, 560);
    _progress->Root()->SetLocalPosition({0, 90, 0});
    _panel->AddChild(_progress->Root());
    _text = MakeLabel("text", "", 48, ShellColors::Ink, true, TextAlign::Center, 700);
    _text->SetLocalPosition({0, -230, 0});
    _panel->AddChild(_text);
    _bar = MakeRounded(art, "duplicates_bar", {520, 44}, ShellColors::CreamDark, 22);
    _bar->SetLocalPosition({0, -300, 0});
    _panel->AddChild(_bar);
    _fill = MakeRounded(art, "duplicates_fill", {520, 44}, ShellColors::Gold, 22);
    _fill->SetLocalPosition({0, -300, 0});
    _panel->AddChild(_fill);
    _count = MakeLabel("duplicates_count", "", 34, ShellColors::Ink, true);
    _count->SetLocalPosition({0, -300, 0});
    _panel->AddChild(_count);
    _panel->SetVisible(false);
}

void UIView_WisdomResultScreen::OnLayout(const Scene& scene) {
    // A little below the middle where there is room; on a short screen the card keeps to the
    // band between the progress bar and the ribbon, smaller when the band is lower than it.
    // The card's shadow spreads past it, further below than above.
    float below = CardSide / 2, above = CardSide / 2;
    if (const auto* shadow = dynamic_cast<const SpriteNode*>(_panel->Find("shadow"))) {
        // The shadow is centred on its own offset, so a height of 800 placed at y = -20 reaches
        // 420 below the card's centre and 380 above it. The larger of card and shadow counts on
        // each side.
        below = std::max(below, shadow->Size().y / 2 - shadow->LocalPosition().y);
        above = std::max(above, shadow->Size().y / 2 + shadow->LocalPosition().y);
    }
    const Rect safe = scene.SafeAreaInUi();
    // At least 1, so the scale stays above zero even when the screen is shorter than the two
    // reserved strips.
    const float band = std::max(1.0f, safe.h - WinScreen::ResultBandBottom - WinScreen::ResultBandTop);
    const float scale = std::min(1.0f, band / (below + above));
    const float lowest = WinScreen::ResultBandBottom + below * scale;
    // Not below the lowest position, since std::clamp needs its limits in order. If both limits
    // cannot be met, the card keeps clear of the lower strip.
    const float highest = std::max(lowest, safe.h - WinScreen::ResultBandTop - above * scale);
    _panel->SetLocalScale(scale);
    // Anchored to the bottom edge, so the offset is the height of the card's centre above it: half
    // the safe height less 80, moved into the allowed range.
    Anchor(_panel, {{0.5f, 0}, {0, std::clamp(safe.h / 2 - 80, lowest, highest)}});
}

void UIView_WisdomResultScreen::Update() {
    const bool show = _win.wisdomResultShown && _win.wisdomPiece >= 0;
    _panel->SetVisible(show);
    if (!show) {
        // Forgets the last win, so the contents are filled in again the next time the card
        // appears.
        _shownFor = -1;
        return;
    }
    // Update runs every frame, but the texts and the bar's animation are set up once per win,
    // recognised by the win screen's run number.
    if (_shownFor == _win.runs) return;
    _shownFor = _win.runs;
    const WisdomPlayedChallenge* played = _handler.GetPlayedChallengeData();
    const WisdomTile* tile = _handler.GetTile(_win.wisdomPiece);
    _progress->Show(_handler.Data().EventId, played, _win.wisdomPiece);
    // The win has already been credited when this shows, so a piece found for the first time has a
    // count of 1. IsCollected would be true in both cases and could not tell them apart.
    const bool duplicate = tile && tile->Count > 1;
    _text->SetText(Text(duplicate              ? "wisdom_duplicate_piece"
                        : tile && tile->IsRare ? "rare_piece_found"
                                               : "new_piece_found"));
    _bar->SetVisible(duplicate);
    _fill->SetVisible(duplicate);
    _count->SetVisible(duplicate);
    if (!duplicate || !played) return;
    const WisdomChallengeEventData* event = _handler.EventConfig();
    const int forReward = event ? event->duplicates_for_reward : 0;
    // The count steps up from the one before this win.
    const int duplicates = played->duplicates;
    // For the third duplicate of five, the text starts at "2/5" and changes to "3/5" after half a
    // second, while the bar grows from 0.4 to 0.6.
    _count->SetText(DuplicatesText(std::max(0, duplicates - 1), forReward));
    const float fill = DuplicatesFill(duplicates, forReward);
    // The bar is drawn by scaling its width, and the floor of 0.01 keeps that scale from becoming
    // zero when nothing has been counted.
    _fill->SetLocalScale(Vec3{std::max(0.01f, DuplicatesFill(duplicates - 1, forReward)), 1, 1});
    _host.GetEngine().Tweens().Scale(_fill, Vec3{std::max(0.01f, fill), 1, 1}, 0.5f);
    // The numbers are captured by value, because the record may change before the delayed call
    // runs.
    _countStep = _host.GetEngine().Tasks().DelayedCall(
        0.5, [this, duplicates, forReward] { _count->SetText(DuplicatesText(duplicates, forReward)); });
}

// --- all ---

WisdomChallengeScreens::WisdomChallengeScreens(Wiring w)
    : pieceState(w.core.uiSystem, "wisdom_piece"),
      homeButton(w.host, w.core.homeState, w.home, w.handler, w.haptics),
      eventScreen(w.host, w.handler, w.themes),
      startedPopup(w.host, w.handler.StartState(), w.handler, w.haptics, true),
      endedPopup(w.host, w.handler.EndState(), w.handler, w.haptics, false),
      collection(w.host, w.handler, w.themes),
      info(w.host, w.handler, w.haptics),
      message(w.host, pieceState, w.core, w.boardManager, w.handler, w.topBar, w.haptics),
      result(w.host, w.core.winState, w.win, w.handler) {
    w.host.Add(homeButton);
    w.host.Add(eventScreen);
    w.host.Add(startedPopup);
    w.host.Add(endedPopup);
    w.host.Add(collection);
    w.host.Add(info);
    w.host.Add(message);
    w.host.Add(result);
    // The lambda below outlives the parameter w, so it captures a reference to the handler itself
    // and not to w.
    WisdomChallengeHandler& handler = w.handler;
    // Lets the collection pass the trophy's start point to the popup. Both are members of this
    // object, so the pointer stays valid as long as they do.
    collection.info = &info;
    _infoRequests = handler.CollectionInfoId().SubscribeScoped([&handler] {
        // The popup empties the id when it closes, which raises this signal again; without the
        // test it would reopen at once.
        if (!handler.CollectionInfoId().Value().empty()) handler.InfoState().Activate();
    });
}

}  // namespace mahjong
