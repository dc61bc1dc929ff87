/*
 * Draws the adventure in three places: a map page of numbered steps, a button on the home screen,
 * and a row of objective tiles over the board. Each view creates its nodes in Build and later only
 * pushes state into them, reading it from AdventuresSystem or, for the board row, from the
 * progress bar's view data. The map rebuilds its steps only when the progression or the step count
 * changes; otherwise ReloadView recolours them and Update handles the timer and the pulse.
 * Subscriptions are taken in Activated and dropped in Deactivated, so a view that is not showing
 * does not react to events.
 */
#include "features/adventure/AdventureScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mahjong {

namespace {

// With four columns, StepPosition places the columns at x = -330, -110, 110 and 330.
constexpr int kColumns = 4;
constexpr float kColumnStep = 220;
// Sway can bring two rows closer by at most 44, which leaves 146 between their centres, still more
// than the 126 of a step with its ring.
constexpr float kRowStep = 190;
constexpr float kStepSize = 112;
// The map card, from the screen's centre.
constexpr Vec2 kCardSize{1000, 1240};
constexpr float kCardY = 60;

constexpr Color kMeadow = Color::Rgb8(196, 226, 178);
constexpr Color kHill = Color::Rgb8(150, 196, 140);
constexpr Color kHillFar = Color::Rgb8(176, 208, 190);
constexpr Color kRiver = Color::Rgb8(150, 200, 222);
constexpr Color kTree = Color::Rgb8(86, 140, 96);
constexpr Color kLocked = Color::Rgb8(232, 226, 212);
constexpr Color kUnavailable = Color::Rgb8(170, 170, 170);
constexpr Color kJade = Color::Rgb8(178, 236, 214);
constexpr Color kFrost = Color::Rgb8(200, 230, 248);

// Steps wind up the map row by row, turning at each end.
Vec3 StepPosition(int index, int count) {
    // Rounds up, so a partly filled last row counts: 10 steps give (10 + 3) / 4 = 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int row = index / kColumns;
    int column = index % kColumns;
    // Odd rows run right to left, which keeps neighbours close at each turn. Index 3 ends row 0 in
    // column 3, and index 4 opens row 1 with column 0 mirrored to 3, so both have x = 330.
    if (row % 2 == 1) column = kColumns - 1 - column;
    const float x = (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kColumnStep;
    const float y = (static_cast<float>(row) - (rows - 1) / 2.0f) * kRowStep - 40;
    // A little sway, so the path reads as a trail rather than a grid.
    const float sway = 22 * std::sin(static_cast<float>(index) * 1.7f);
    return {x, y + sway, 0};
}

SpriteNode::Ptr Disc(const ShellArt& art, const char* name, float size, Color color, Vec3 at) {
    auto disc = SpriteNode::Create(name, art.Disc());
    disc->SetSize({size, size});
    disc->SetColor(color);
    disc->SetLocalPosition(at);
    return disc;
}

}  // namespace

// Splits the seconds into days, hours, minutes and seconds, and lets the translated pattern order
// them. 183845 gives 2 days, then 11045 left over as 03, 04 and 05. Days are not padded or
// wrapped, so a long pause shows its full number of days.
std::string AdventureTimeText(const ScreenHost& host, int64_t seconds) {
    // In C++ the remainder of a negative number is negative too, so without this each part could
    // carry its own minus sign.
    if (seconds < 0) seconds = 0;
    const auto two = [](int64_t v) { return fmt::format("{:02}", v); };
    return Localization::FormatIndexed(host.Text("time_left_dhms"),
                                       {std::to_string(seconds / 86400), two(seconds / 3600 % 24),
                                        two(seconds / 60 % 60), two(seconds % 60)});
}

// --- map ---

UIBehaviour_AdventureMap::UIBehaviour_AdventureMap(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellPage(host, state, wiring.themes, "adventure"), _w(wiring) {}

// Lays out the parts that stay the same for every event. The texts start empty: Relabel fills the
// play button, ReloadView the status line and Update the timer. The steps wait for BuildSteps, as
// their number depends on the current progression.
void UIBehaviour_AdventureMap::Build() {
    const ShellArt& art = _host.Art();
    onBack = [this] { _w.homeState.Activate(); };
    BuildPage();

    _timer = MakeLabel("timer", "", 46, ShellColors::Ink, true);
    auto plate = MakeBadge(art, "timer_plate", {760, 90}, ShellColors::Cream, 45, _timer);
    Anchor(plate, {{0.5f, 1}, {0, -270}});

    // The landscape: a meadow under far and near hills, a river and a few trees, with ink
    // outlines round the card.
    auto outline = MakeRounded(art, "outline", {kCardSize.x + 12, kCardSize.y + 12}, ShellColors::Ink, 62);
    // Twelve units larger than the card each way, the outline shows as a rim of six. It comes
    // before the card because later siblings are drawn on top.
    Anchor(outline, {{0.5f, 0.5f}, {0, kCardY}});
    _card = MakePanel(art, "map", kCardSize, kMeadow, 56);
    Anchor(_card, {{0.5f, 0.5f}, {0, kCardY}});
    auto land = Node::Create("land");
    // The hills are discs much larger than what should be seen of them: the far right one reaches
    // x = 980 while the card ends at 500. The clip cuts them off 8 units inside the card's edge.
    land->SetClipRect(Rect{-kCardSize.x / 2 + 8, -kCardSize.y / 2 + 8, kCardSize.x - 16, kCardSize.y - 16});
    _card->AddChild(land);
    land->AddChild(Disc(art, "hill_far_left", 900, kHillFar, {-420, 620, 0}));
    land->AddChild(Disc(art, "hill_far_right", 1000, kHillFar, {480, 680, 0}));
    land->AddChild(Disc(art, "hill_left", 800, kHill, {-520, -700, 0}));
    land->AddChild(Disc(art, "hill_right", 900, kHill, {560, -640, 0}));
    // The river crosses the meadow as a chain of soft pools.
    for (int i = 0; i < 14; ++i) {
        // t runs from 0 to 1 over the 14 pools, so the river spans x = -520 to 520. Centres are 80
        // apart and pools 150 wide, so they overlap without gaps, and 6.3 is close to a full turn
        // of the sine, giving one bend up and one down.
        const float t = static_cast<float>(i) / 13.0f;
        land->AddChild(Disc(art, "river", 150, kRiver, {-520 + 1040 * t, 120 + 90 * std::sin(t * 6.3f), 0}));
    }
    const Vec3 trees[] = {{-420, 520, 0}, {-360, 560, 0},  {390, 500, 0},
                          {430, -520, 0}, {-430, -470, 0}, {0, 560, 0}};
    for (const Vec3& at : trees) {
        land->AddChild(Disc(art, "tree_outline", 86, ShellColors::Ink, at));
        land->AddChild(Disc(art, "tree", 76, kTree, at));
    }

    // The steps have a root of their own beside the landscape, so BuildSteps can empty it without
    // touching hills or trees, and the land's clip does not apply to them.
    _stepsRoot = Node::Create("steps");
    _card->AddChild(_stepsRoot);

    _status = MakeLabel("status", "", 46, ShellColors::White, true, TextAlign::Center, 900);
    Anchor(_status, {{0.5f, 0}, {0, 420}});
    _play = MakeButton(art, "play", {640, 180}, ShellColors::Green, "", 80);
    _play->onClick = [this] { OnPlayClicked(); };
    Anchor(_play, {{0.5f, 0}, {0, 220}});
    Register("play", _play);
}

// Throws away all step nodes and makes them again for the current progression. Colours, symbols
// and reward visibility are left at defaults here; ReloadView, the caller, sets them right
// afterwards.
void UIBehaviour_AdventureMap::BuildSteps() {
    const ShellArt& art = _host.Art();
    // Iterates over a copy, because RemoveFromParent changes the child list that the loop would
    // otherwise be walking.
    for (const Node::Ptr& child : std::vector<Node::Ptr>(_stepsRoot->Children()))
        child->RemoveFromParent();
    _steps.clear();
    // A running event whose map cannot be read still shows its first step, unavailable.
    const int count = std::max(_w.system.StepCount(), _w.system.Window().running ? 1 : 0);
    // The id and count of this build are what ReloadView compares against to decide whether the
    // nodes still fit.
    _builtFor = _w.system.CurrentProgressionData().id;
    _builtCount = count;
    // The trail first, under the steps: dots between neighbours.
    for (int i = 0; i + 1 < count; ++i) {
        const Vec3 a = StepPosition(i, count), b = StepPosition(i + 1, count);
        // Dots go at a quarter, half and three quarters of the way, leaving out both ends, where
        // the steps themselves sit. With one step or none the outer loop does not run.
        for (int d = 1; d <= 3; ++d) {
            const float t = static_cast<float>(d) / 4.0f;
            _stepsRoot->AddChild(
                Disc(art, "trail", 18, ShellColors::Ink, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0}));
        }
    }
    for (int i = 0; i < count; ++i) {
        StepView view;
        view.root = Node::Create(fmt::format("step_{}", i + 1));
        view.root->SetLocalPosition(StepPosition(i, count));
        // The ring is 14 wider than the disc and added before it, so 7 units of ink stay visible
        // all round.
        view.ring = Disc(art, "ring", kStepSize + 14, ShellColors::Ink, {0, 0, 0});
        view.disc = Disc(art, "disc", kStepSize, kLocked, {0, 0, 0});
        view.label = MakeLabel("number", std::to_string(i + 1), 50, ShellColors::Ink, true);
        view.root->AddChild(view.ring);
        view.root->AddChild(view.disc);
        view.root->AddChild(view.label);
        // Each step gets a star whether or not it has a reward, so ReloadView can switch it on and
        // off without rebuilding.
        view.reward = MakeBadge(art, "reward", {62, 62}, ShellColors::Gold, 31,
                                MakeLabel("star", "\u2605", 40, ShellColors::Ink, true));
        view.reward->SetLocalPosition({46, 50, 0});
        view.root->AddChild(view.reward);
        _stepsRoot->AddChild(view.root);
        _steps.push_back(std::move(view));
    }
}

void UIBehaviour_AdventureMap::Activated() {
    PageActivated();
    // Brings the system up to date before anything is read. It runs ahead of the subscription, so
    // a change raised here does not redraw the map twice; the ReloadView below covers it.
    _w.system.Tick();
    _eventSubscription = _w.system.currentEventChanged.SubscribeScoped([this] { ReloadView(); });
    ReloadView();
    // The task is kept in a member so that Deactivated can cancel it.
    if (_w.system.HasUnclaimedRewards()) _claim = _host.GetEngine().Tasks().Start(ClaimRewardsLater());
}

// Leaving the page during the delay cancels the claim. Nothing is lost to this view, since the
// next Activated asks for unclaimed rewards again.
void UIBehaviour_AdventureMap::Deactivated() {
    PageDeactivated();
    _eventSubscription.Reset();
    _claim.Cancel();
}

// Waits briefly so the map is seen first, then claims until the system returns false. The loop has
// no co_await, so all claims are made in one go and the exit depends on ClaimNextReward running
// out.
Task<> UIBehaviour_AdventureMap::ClaimRewardsLater() {
    co_await Delay(0.4);
    while (_w.system.ClaimNextReward()) {
    }
}

void UIBehaviour_AdventureMap::Relabel() {
    RelabelPage();
    SetFittedText(*_play->Label(), Text("play"), 80, 560);
    // The status line is composed from translated strings, so it has to be set again as well. The
    // timer needs nothing here, as Update rewrites it.
    ReloadView();
}

// Steps count from 1. A step outside the map also answers Unavailable, so callers that must tell
// the two apart should check StepsShown first.
AdventureStepState UIBehaviour_AdventureMap::ShownState(int step) const {
    if (step < 1 || step > static_cast<int>(_steps.size())) return AdventureStepState::Unavailable;
    return _steps[static_cast<size_t>(step - 1)].state;
}

// Makes the whole map match the system: rebuilds the steps if they no longer fit, restyles each
// one, then sets the play button and the status line. It can be called at any time and as often as
// needed.
void UIBehaviour_AdventureMap::ReloadView() {
    if (!_stepsRoot) return;
    // Must stay the same formula as in BuildSteps. If the two differed, _builtCount would never
    // match and each call would rebuild the map.
    const int count = std::max(_w.system.StepCount(), _w.system.Window().running ? 1 : 0);
    // _builtCount starts at -1, which no real count equals, so the first call builds even for an
    // empty map.
    if (_builtFor != _w.system.CurrentProgressionData().id || _builtCount != count) BuildSteps();
    for (size_t i = 0; i < _steps.size(); ++i) {
        StepView& view = _steps[i];
        const int step = static_cast<int>(i) + 1;
        // The state is cached in the view because Update and ShownState read it from there.
        view.state = _w.system.StepState(step);
        // These defaults are the look of a locked step, apart from its ink; the cases below change
        // only what differs.
        Color color = kLocked;
        std::string text = std::to_string(step);
        Color ink = ShellColors::Ink;
        switch (view.state) {
            case AdventureStepState::Done:
                color = ShellColors::Green;
                text = "\u2713";
                ink = ShellColors::White;
                break;
            case AdventureStepState::Current:
                color = ShellColors::Gold;
                break;
            case AdventureStepState::Unavailable:
                color = kUnavailable;
                text = "\u2715";
                ink = ShellColors::White;
                break;
            case AdventureStepState::Locked:
                ink = ShellColors::Muted;
                break;
        }
        view.disc->SetColor(color);
        view.label->SetText(text);
        view.label->SetColor(ink);
        view.reward->SetVisible(view.state != AdventureStepState::Done && _w.system.StepHasReward(step));
        // Also returns a step to normal size once it stops being the current one, since Update
        // scales only the current step.
        view.root->SetLocalScale(view.state == AdventureStepState::Current ? 1.15f : 1.0f);
    }
    const bool running = _w.system.IsRunning();
    // The window is open by the clock but the system does not count the event as running. This is
    // tested first below, because it would otherwise be reported as closed.
    const bool unreadable = !running && _w.system.Window().running;
    const bool completed = _w.system.IsMapCompleted();
    const bool playable = running && !completed && _w.system.IsStepPlayable(_w.system.CurrentStep());
    // A step that cannot be played keeps its button visible but inactive, with the status line
    // giving the reason; the button disappears only when the event is not running or the map is
    // finished.
    _play->SetVisible(running && !completed);
    _play->SetInteractable(playable);
    if (unreadable)
        _status->SetText(Text("adventure_step_unavailable"));
    else if (!running)
        _status->SetText(Text("adventure_event_closed"));
    else if (completed)
        _status->SetText(Text("adventure_completed"));
    else if (!playable)
        _status->SetText(Text("adventure_step_unavailable"));
    else
        _status->SetText(Format("{0} {1}", {Text("level"), std::to_string(_w.system.CurrentStep())}));
}

void UIBehaviour_AdventureMap::Update() {
    // Drives the sine below: the current step swells between 1.10 and 1.20 of its size, one breath
    // for about every 2.1 that _time gains.
    _time += static_cast<float>(_host.GetEngine().Loop().DeltaTime());
    const bool running = _w.system.IsRunning();
    // The timer's wording follows the clock window rather than IsRunning, so an event whose map is
    // unavailable still counts down to its end.
    const bool open = _w.system.Window().running;
    SetFittedText(*_timer,
                  Format(open ? "adventure_ends_in" : "adventure_starts_in",
                         {AdventureTimeText(_host, _w.system.SecondsLeft())}),
                  46, 700);
    // The current step breathes gently.
    for (StepView& view : _steps)
        if (view.state == AdventureStepState::Current)
            view.root->SetLocalScale(1.15f + 0.05f * std::sin(_time * 3.0f));
    // Catches a start, end or completion that came without an event, using the button as the
    // record of what was last drawn. The condition has to mirror the SetVisible call in
    // ReloadView, or the map would reload on every frame.
    if (_play->Visible() != (running && !_w.system.IsMapCompleted())) ReloadView();
}

void UIBehaviour_AdventureMap::OnPlayClicked() {
    // A refusal means the map may show something outdated, so it is drawn again.
    if (!_w.system.PlayCurrentStep()) ReloadView();
}

// --- home button ---

UIButton_Adventure::UIButton_Adventure(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                                       AdventuresSystem& system, UIStateBase& mapState,
                                       IntVariable& playerLevel, IHaptics& haptics)
    : ShellScreen(host, homeState),
      _home(home),
      _system(system),
      _mapState(mapState),
      _playerLevel(playerLevel),
      _haptics(haptics) {}

void UIButton_Adventure::Build() {
    // The button belongs to the home screen; this class only adds a timer plate and a reward mark
    // to it. Where home offers no such button, Build stops and Update does nothing.
    _button = _home.FeatureButton("adventure");
    if (!_button) return;
    const ShellArt& art = _host.Art();
    _button->onClick = [this] { OnClicked(); };
    _caption = MakeLabel("timer", "", 28, ShellColors::White, true);
    auto plate = MakeBadge(art, "timer_plate", {190, 50}, ShellColors::Teal, 25, _caption);
    plate->SetLocalPosition({0, -105, 0});
    _button->AddChild(plate);
    _reward = MakeBadge(art, "reward", {44, 44}, ShellColors::Red, 22,
                        MakeLabel("dot", "!", 30, ShellColors::White, true));
    _reward->SetLocalPosition({55, 55, 0});
    _button->AddChild(_reward);
}

void UIButton_Adventure::Update() {
    if (!_button) return;
    if (!_placed) {
        // Taken on the first Update instead of in Build, and kept as the place to which OnClicked
        // returns the button.
        _rest = _button->LocalPosition();
        _placed = true;
    }
    const bool enabled = _system.Config().enabled;
    _button->SetVisible(enabled);
    if (!enabled) return;
    const bool unlocked = _system.IsUnlocked(_playerLevel.Value());
    _button->SetAlpha(unlocked ? 1.0f : 0.6f);
    if (!unlocked) {
        _caption->SetText(Format("{0} {1}", {Text("level"), std::to_string(_system.Config().unlock_level)}));
    } else {
        // Compact: the largest two units only.
        const int64_t s = _system.SecondsLeft();
        // 183845 seconds read "2d 03h", while 11045 read "03:04:05". The hours need no wrap in the
        // second form, as it is used only below one day.
        _caption->SetText(s >= 86400 ? fmt::format("{}d {:02}h", s / 86400, s / 3600 % 24)
                                     : fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60));
    }
    _reward->SetVisible(unlocked && _system.HasUnclaimedRewards());
}

void UIButton_Adventure::OnClicked() {
    _haptics.MediumImpact();
    if (_system.IsUnlocked(_playerLevel.Value())) {
        _mapState.Activate();
        return;
    }
    TweenManager& tweens = _host.GetEngine().Tweens();
    // Stops a shake still in progress and puts the button back before the next one. Otherwise
    // quick taps would start from a shifted position and the button could wander off its place.
    tweens.KillTweensOf(_button.get());
    _button->SetLocalPosition(_rest);
    tweens.PunchPosition(_button, {20, 0, 0}, 0.5f, 10, 1);
}

// --- progress on the board ---

UIBehaviour_AdventureProgress::UIBehaviour_AdventureProgress(ScreenHost& host, GameplayCore& core,
                                                             BoardManager& boardManager,
                                                             ThemesHandler& themes)
    : ShellScreen(host, core.gameplayState), _core(core), _boardManager(boardManager), _themes(themes) {}

void UIBehaviour_AdventureProgress::Build() {
    _row = Node::Create("adventure_progress");
    Anchor(_row, {{0.5f, 1}, {0, -330}});
    const ShellArt& art = _host.Art();
    _floatingText = MakeLabel("items_left", "", 56, ShellColors::Ink, true);
    _floating = MakeBadge(art, "floating_items", {220, 96}, ShellColors::Cream, 48, _floatingText);
    auto balloon = Disc(art, "item", 56, Color::Rgb8(236, 120, 96), {-70, 0, 0});
    _floating->AddChild(balloon);
    _floatingText->SetLocalPosition({24, 0, 0});
    // Sits at the same anchor as the tile row; Redraw decides from the bar's data what is visible.
    Anchor(_floating, {{0.5f, 1}, {0, -330}});
}

// A new board needs a full Rebuild, a changed board only fresh bar data, and newly loaded tile art
// only a Redraw. The closing Rebuild covers a board that was initialized before this screen became
// active.
void UIBehaviour_AdventureProgress::Activated() {
    _subscriptions.push_back(_core.onBoardInitializedEvent.SubscribeScoped([this] { Rebuild(); }));
    _subscriptions.push_back(_core.boardDataChangedEvent.SubscribeScoped([this] {
        _bar.ReloadView(_boardManager.BoardData());
        Redraw();
    }));
    _subscriptions.push_back(_themes.OnTileAssetsLoaded.SubscribeScoped([this] { Redraw(); }));
    Rebuild();
}

void UIBehaviour_AdventureProgress::Deactivated() {
    _subscriptions.clear();
}

void UIBehaviour_AdventureProgress::Rebuild() {
    _bar.Rebuild(_boardManager.BoardData());
    const ShellArt& art = _host.Art();
    // Tile views are a pool that grows and is never shrunk. If one board needs four and the next
    // two, the last two stay and Redraw hides them.
    while (_tiles.size() < _bar.tiles.size()) {
        TileView view;
        view.root = Node::Create(fmt::format("progress_tile_{}", _tiles.size()));
        view.root->AddChild(MakeRounded(art, "outline", {92, 118}, ShellColors::Ink, 16));
        auto body = MakeRounded(art, "body", {84, 110}, ShellColors::Cream, 14);
        // Has to remain the second child of the root, after the outline, because Redraw recolours
        // it through Children()[1].
        view.root->AddChild(body);
        view.face = SpriteNode::Create("face");
        view.face->SetSize({72, 96});
        view.root->AddChild(view.face);
        view.count = MakeLabel("count", "", 40, ShellColors::White, true);
        auto plate = MakeBadge(art, "count_plate", {70, 50}, ShellColors::Ink, 25, view.count);
        plate->SetLocalPosition({0, -70, 0});
        view.root->AddChild(plate);
        view.tick = MakeBadge(art, "tick", {50, 50}, ShellColors::Green, 25,
                              MakeLabel("tick", "\u2713", 34, ShellColors::White, true));
        // Shares its place with the count plate; Redraw shows the tick once the tile is completed
        // and the count until then.
        view.tick->SetLocalPosition({0, -70, 0});
        view.root->AddChild(view.tick);
        _row->AddChild(view.root);
        _tiles.push_back(std::move(view));
    }
    Redraw();
}

void UIBehaviour_AdventureProgress::Redraw() {
    int shown = 0;
    for (const UIView_AdventureProgressTile& tile : _bar.tiles)
        if (tile.shown) ++shown;
    int slot = 0;
    for (size_t i = 0; i < _tiles.size(); ++i) {
        TileView& view = _tiles[i];
        // The first test covers pooled views beyond the bar's current tiles, and must come before
        // the tile is indexed.
        const bool visible = i < _bar.tiles.size() && _bar.tiles[i].shown;
        view.root->SetVisible(visible);
        if (!visible) continue;
        const UIView_AdventureProgressTile& tile = _bar.tiles[i];
        // Centres the visible tiles 120 apart: three lie at -120, 0 and 120, two at -60 and 60.
        // Position goes by slot instead of i, so hidden tiles leave no gap.
        view.root->SetLocalPosition({(static_cast<float>(slot) - (shown - 1) / 2.0f) * 120, 0, 0});
        ++slot;
        Color body = ShellColors::Cream;
        switch (tile.background) {
            case AdventureTileBackground::FaceDown:
                body = ShellColors::Teal;
                break;
            case AdventureTileBackground::Frozen:
                body = kFrost;
                break;
            case AdventureTileBackground::Firework:
                body = ShellColors::Gold;
                break;
            case AdventureTileBackground::Adventure:
                body = kJade;
                break;
            case AdventureTileBackground::Plain:
                break;
        }
        view.root->Children()[1]->SetColor(body);
        std::optional<Sprite> face;
        // A tile without an entry, or one whose face the theme does not supply, keeps its body and
        // count and just has no picture.
        if (tile.entry) face = _themes.GetTileFace(tile.entry->type, tile.entry->value, "");
        view.face->SetSprite(face);
        view.face->SetVisible(face.has_value());
        view.count->SetText(std::to_string(tile.count));
        // The label's parent is the plate around it, so number and plate disappear together.
        view.count->Parent()->SetVisible(!tile.completed());
        view.tick->SetVisible(tile.completed());
    }
    _floating->SetVisible(_bar.floatingItem.shown);
    _floatingText->SetText(_bar.floatingItem.text);
}

// --- all of them ---

AdventureScreens::AdventureScreens(Wiring w)
    : mapState(w.core.uiSystem, AdventureStates::Map),
      map(w.host, mapState, {w.system, w.themes, w.core.homeState, w.core.playerLevelVariable}),
      homeButton(w.host, w.core.homeState, w.home, w.system, mapState, w.core.playerLevelVariable, w.haptics),
      progress(w.host, w.core, w.boardManager, w.themes) {
    // Members are constructed in the order the struct declares them, so mapState already exists
    // when map and homeButton take their references to it.
    w.host.Add(map);
    w.host.Add(homeButton);
    w.host.Add(progress);
}

}  // namespace mahjong
