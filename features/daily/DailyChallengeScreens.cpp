/*
 * Draws the daily challenge and turns taps into calls on DailyChallengeHandler, which holds the
 * selected date and the progress. The calendar changes the date through the handler and redraws
 * when dateChanged comes back; after a win the handler calls it to play the completion. The
 * calendar reaches the trophy cabinet and the month popup through states the handler supplies,
 * which may be null. The home button reads the handler again on each Update, while the daily tile
 * animation works on the board instead. Build makes a screen's nodes once, and Activated puts them
 * in their starting state, so Build has to come first.
 */
#include "features/daily/DailyChallengeScreens.h"

#include <fmt/format.h>

#include <algorithm>

namespace mahjong {

namespace {

constexpr float kCell = 124;
// Leaves a gap of 14 between neighbouring day buttons.
constexpr float kCellStep = 138;
constexpr int kColumns = 7;
// The top row of days on the calendar's card, and the trophy from the screen's centre.
constexpr float kGridTop = 250;
constexpr float kTrophyY = -420;

// Works on a count of months with January as 0, so a step across a year needs no special case:
// January 2025 is 24300, one month back is 24299, which gives year 2024 and month 11 + 1. The
// result is the first of the month whatever day came in, so callers that want the month's end
// apply LastDayOfMonth.
DateTime AddMonths(DateTime date, int months) {
    int index = date.Year() * 12 + (date.Month() - 1) + months;
    return DateTime::FromCivil(index / 12, index % 12 + 1, 1);
}

std::string MonthLabel(const ShellScreen&, const std::string& name, int year) {
    return fmt::format("{}-{}", name, year);
}

}  // namespace

// --- trophy ---

UIView_DailyChallengeTrophy::UIView_DailyChallengeTrophy(Assets& assets, const std::string& name, float size)
    : _assets(assets), _size(size) {
    _root = SpriteNode::Create(name);
    _veil = SpriteNode::Create("veil", _assets.LoadSprite(Atlas, "trophy_not_completed"));
    _veil->SetSize({size, size});
    _root->AddChild(_veil);
}

// A negative picture selects the not-started cup. Other numbers wrap at 12, so 14 shows
// trophy_month_2. The size is set with each picture, so all cups fill the same square.
void UIView_DailyChallengeTrophy::Show(int picture, bool notCompleted) {
    const std::string name =
        picture < 0 ? "trophy_not_started" : fmt::format("trophy_month_{}", picture % 12);
    _root->SetSprite(_assets.LoadSprite(Atlas, name));
    _root->SetSize({_size, _size});
    // The veil greys the cup; the cup itself is dimmed under it.
    _root->SetColor(notCompleted ? Color(0.75f, 0.75f, 0.75f, 1) : Color::White());
    _veil->SetVisible(notCompleted);
}

// --- calendar ---

UIVIew_Calendar::UIVIew_Calendar(ScreenHost& host, Wiring wiring)
    : ShellPage(host, wiring.handler.MainState(), wiring.themes, "daily_challenge"), _w(wiring) {}

void UIVIew_Calendar::Build() {
    const ShellArt& art = _host.Art();
    // The calendar is a root screen: back goes home.
    onBack = [this] { _w.homeState.Activate(); };
    BuildPage();

    _trophies = MakeRoundButton(art, "trophies", 130, ShellColors::Gold, "\u2655", ShellColors::Ink);
    _trophies->onClick = [this] {
        // The handler has no cabinet state until Connect has supplied one; until then the tap does
        // nothing.
        if (UIStateBase* state = _w.handler.CollectionsState()) state->Activate();
    };
    Anchor(_trophies, {{1, 1}, {-120, -140}});
    Register("trophies", _trophies);

    auto card = MakePanel(art, "card", {1000, 1020}, ShellColors::Cream, 56);
    Anchor(card, {{0.5f, 0.5f}, {0, 200}});
    _month = MakeLabel("month", "", 64, ShellColors::Ink, true);
    _month->SetLocalPosition({0, 420, 0});
    card->AddChild(_month);
    _previous = MakeRoundButton(art, "previous_month", 110, ShellColors::Teal, "\u25C0");
    _previous->SetLocalPosition({-400, 420, 0});
    _previous->onClick = [this] { OnPreviousMonth(); };
    card->AddChild(_previous);
    Register("previous_month", _previous);
    _next = MakeRoundButton(art, "next_month", 110, ShellColors::Teal, "\u25B6");
    _next->SetLocalPosition({400, 420, 0});
    _next->onClick = [this] { OnNextMonth(); };
    card->AddChild(_next);
    Register("next_month", _next);

    auto grid = Node::Create("days");
    card->AddChild(grid);
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        Cell& cell = _cells[static_cast<size_t>(i)];
        // Days fill the grid from the left without regard to weekdays: day 1 sits at x = -3 * 138
        // = -414, day 7 at 414. Day 31 has i = 30, so column 2 and row 4, which is x = -138 and y
        // = 250 - 552 = -302.
        const Vec3 at{(static_cast<float>(i % kColumns) - 3) * kCellStep,
                      kGridTop - static_cast<float>(i / kColumns) * kCellStep, 0};
        // 22 larger than the button, so a rim 11 wide shows around the selected day.
        cell.selection = MakeRounded(art, "selection", {kCell + 22, kCell + 22}, ShellColors::Gold, 30);
        cell.selection->SetLocalPosition(at);
        grid->AddChild(cell.selection);
        const std::string name = fmt::format("day_{}", i + 1);
        cell.button = MakeButton(art, name, {kCell, kCell}, ShellColors::CreamDark, std::to_string(i + 1), 48,
                                 ShellColors::Ink);
        // A day after today is disabled, but its look comes from the alpha set in ReloadView; a
        // tint as well would dim it twice.
        cell.button->disabledTint = Color::White();
        cell.button->SetLocalPosition(at);
        // i is captured by value, so each button keeps its own day number after the loop moves on.
        cell.button->onClick = [this, i] { OnDayClicked(i + 1); };
        grid->AddChild(cell.button);
        Register(name, cell.button);
        cell.completed = MakeBadge(art, "completed", {50, 50}, ShellColors::Green, 25,
                                   MakeLabel("tick", "\u2713", 34, ShellColors::White, true));
        cell.completed->SetLocalPosition({at.x + 44, at.y + 44, 0});
        grid->AddChild(cell.completed);
    }

    _trophy = std::make_unique<UIView_DailyChallengeTrophy>(_host.GetEngine().GetAssets(), "trophy", 220);
    Anchor(_trophy->Root(), {{0.5f, 0.5f}, {-180, kTrophyY}});
    _progress = MakeLabel("progress", "", 64, ShellColors::White, true);
    Anchor(_progress, {{0.5f, 0.5f}, {120, kTrophyY}});

    _play = MakeButton(art, "play", {640, 180}, ShellColors::Green, "", 80);
    _play->onClick = [this] { OnPlayClicked(); };
    Anchor(_play, {{0.5f, 0}, {0, 260}});
    Register("play", _play);
    // Shares its place with the play button. ReloadView shows at most one of the two.
    _unavailable = MakeLabel("unavailable", "", 44, ShellColors::White, true, TextAlign::Center, 900);
    Anchor(_unavailable, {{0.5f, 0}, {0, 260}});

    // The overlay of the completion: the daily symbol over the card, flying to the won day.
    _overlay = MakeRounded(art, "overlay", {1000, 1020}, Color(0.1f, 0.2f, 0.26f, 0.7f), 56);
    Anchor(_overlay, {{0.5f, 0.5f}, {0, 200}});
    _overlayIcon = MakeBadge(art, "icon", {150, 150}, ShellColors::Gold, 75,
                             MakeLabel("symbol", "\u262F", 110, ShellColors::Ink, true));
    // A child of the card, not of the overlay: it keeps its alpha while the overlay fades, and its
    // local position uses the same origin as the day buttons, which PlayCompletion relies on for
    // the flight.
    card->AddChild(_overlayIcon);
    _iconHome = {0, 0, 0};

    // Set once and left in place while the screen is hidden, so OnLevelCompleted has to check
    // IsShown itself. The function holds this, so the screen must live as long as the handler may
    // call it.
    _w.handler.OnLevelCompletedCallback = [this](DateTime date) { OnLevelCompleted(date); };
}

void UIVIew_Calendar::Activated() {
    PageActivated();
    // The selected day may have been won since the last visit, so the selection moves to the
    // latest open day of its month. This happens before the subscription, and the ReloadView at
    // the end of the method draws the result once.
    _w.handler.SetCurrentDate(_w.handler.LatestUncompletedDate(_w.handler.CurrentDate()));
    _dateSubscription = _w.handler.dateChanged.SubscribeScoped([this](const DateTime&) { ReloadView(); });
    // Puts the overlay, icon and play button back to their resting look, which PlayCompletion
    // changes while it runs.
    _overlay->SetAlpha(0);
    _overlay->SetVisible(false);
    _overlayIcon->SetLocalPosition(_iconHome);
    _overlayIcon->SetLocalScale(1);
    _overlayIcon->SetVisible(false);
    _play->SetAlpha(1);
    _play->SetInteractable(true);
    ReloadView();
    if (_w.handler.HasRewards()) _rewards = _host.GetEngine().Tasks().Start(OpenRewardsLater());
}

// Without the subscription a hidden calendar is not redrawn on date changes, and cancelling the
// task stops the rewards popup from opening over the screen that follows.
void UIVIew_Calendar::Deactivated() {
    PageDeactivated();
    _dateSubscription.Reset();
    _rewards.Cancel();
}

Task<> UIVIew_Calendar::OpenRewardsLater() {
    co_await Delay(0.3);
    // Asked again after the pause, because the rewards may have been collected in the meantime and
    // the popup would then have nothing to give.
    if (UIStateBase* state = _w.handler.RewardsState(); state && _w.handler.HasRewards()) state->Activate();
}

void UIVIew_Calendar::Relabel() {
    RelabelPage();
    // The text may be up to 560 wide, which leaves 40 on each side of the 640 button.
    SetFittedText(*_play->Label(), Text("play"), 80, 560);
    ReloadView();
}

// Looks at the last day of the month before. From February 2025 that is 31 January, after the
// start date, so the button works; from January 2025 it is 31 December 2024, and the button is
// off.
bool UIVIew_Calendar::PreviousMonthEnabled() const {
    const DateTime current = _w.handler.CurrentDate();
    return DailyChallengeHandler::StartDate() < DailyChallengeData::LastDayOfMonth(AddMonths(current, -1));
}

bool UIVIew_Calendar::NextMonthEnabled() const {
    const DateTime current = _w.handler.CurrentDate();
    const DateTime today = _w.handler.Today();
    return !(current.Year() == today.Year() && current.Month() == today.Month());
}

void UIVIew_Calendar::OnPreviousMonth() {
    if (!PreviousMonthEnabled() || _animating) return;
    // Offers the last day of the earlier month; the handler replaces it with the latest open day
    // if it is won. If the whole month is won, the last day stays selected and no play button is
    // shown.
    _w.handler.SetCurrentDate(DailyChallengeData::LastDayOfMonth(AddMonths(_w.handler.CurrentDate(), -1)));
}

void UIVIew_Calendar::OnNextMonth() {
    if (!NextMonthEnabled() || _animating) return;
    const DateTime next = AddMonths(_w.handler.CurrentDate(), 1);
    const DateTime today = _w.handler.Today();
    const bool todaysMonth = next.Year() == today.Year() && next.Month() == today.Month();
    // In today's month the last day may still lie ahead, so today is offered instead. Past months
    // open at their end, as when going back.
    _w.handler.SetCurrentDate(todaysMonth ? today : DailyChallengeData::LastDayOfMonth(next));
}

// Cells past the month's end are refused, such as 31 in April. The date is midnight of the day, so
// today is never later than Now and can be chosen. Won days are refused here because
// SetCurrentDate would answer with a different day from the one tapped.
void UIVIew_Calendar::OnDayClicked(int day) {
    if (_animating) return;
    const DateTime current = _w.handler.CurrentDate();
    if (day > DailyChallengeHandler::DaysTotal(current)) return;
    const DateTime date = DateTime::FromCivil(current.Year(), current.Month(), day);
    if (date > _w.handler.Now() || _w.handler.IsCompleted(date)) return;
    _w.handler.SetCurrentDate(date);
}

void UIVIew_Calendar::OnPlayClicked() {
    const DateTime current = _w.handler.CurrentDate();
    if (_animating || _w.handler.IsCompleted(current)) return;
    _w.haptics.MediumImpact();
    // StartGame fails when the day has no level. HasLevel follows the same stored-then-drawn rule,
    // so the reload swaps the play button for the unavailable text.
    if (!_w.handler.StartGame(current)) ReloadView();
}

// Redraws everything from the handler's current state and keeps nothing between calls, so it may
// be called at any time after Build.
void UIVIew_Calendar::ReloadView() {
    DailyChallengeHandler& handler = _w.handler;
    const DateTime current = handler.CurrentDate();
    const DateTime now = handler.Now();
    _month->SetText(Format(
        "{0} {1}", {Text(fmt::format("month_{}_full", current.Month())), std::to_string(current.Year())}));
    const int days = DailyChallengeHandler::DaysTotal(current);
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        Cell& cell = _cells[static_cast<size_t>(i)];
        const bool inMonth = i < days;
        cell.button->SetVisible(inMonth);
        if (!inMonth) {
            // The selection and tick are siblings of the button, not its children, so hiding the
            // button alone would leave them on screen.
            cell.selection->SetVisible(false);
            cell.completed->SetVisible(false);
            continue;
        }
        const DateTime date = DateTime::FromCivil(current.Year(), current.Month(), i + 1);
        // The day is compared as midnight against the time of now, so today counts as reached from
        // its first second.
        const bool later = date > now;
        cell.button->SetAlpha(later ? 0.5f : 1.0f);
        cell.button->SetInteractable(!later);
        cell.completed->SetVisible(handler.IsCompleted(date));
        cell.selection->SetVisible(date == current);
        // PlayCompletion sets this alpha to 0 on the new day, and a reload has to make the rim
        // visible again.
        cell.selection->SetAlpha(1);
    }
    const bool previous = PreviousMonthEnabled(), next = NextMonthEnabled();
    _previous->SetInteractable(previous);
    _previous->SetAlpha(previous ? 1 : 0.4f);
    _next->SetInteractable(next);
    _next->SetAlpha(next ? 1 : 0.4f);

    const bool completed = handler.IsCompleted(current);
    // HasLevel may draw a level, so it is asked only for a day that isn't won. A won day shows
    // neither the play button nor the unavailable text.
    const bool playable = !completed && handler.HasLevel(current);
    _play->SetVisible(playable);
    _unavailable->SetVisible(!completed && !playable);
    if (!completed && !playable) SetFittedText(*_unavailable, Text("daily_challenge_unavailable"), 44, 900);

    _trophy->Show(handler.GetTrophySprite(current), handler.GetTrophyMaterialNotCompleted(current));
    // A finished month shows its trophy without the count; the text is still set so that it is
    // right when the label comes back.
    _progress->SetVisible(!handler.IsMonthCompleted(current));
    _progress->SetText(handler.GetMonthProgress(current));
}

void UIVIew_Calendar::OnLevelCompleted(DateTime date) {
    if (!IsShown()) return;
    const DateTime current = _w.handler.CurrentDate();
    // The animation needs the won day's cell on the page. If another month is shown, redrawing is
    // all there is to do.
    if (date.Year() != current.Year() || date.Month() != current.Month()) {
        ReloadView();
        return;
    }
    // Cells count from 0, so day 12 is cell 11. Both indexes can be the same: when today was the
    // last open day of its month, today stays selected after the win.
    const int won = date.Day() - 1;
    const int next = current.Day() - 1;
    if (won < 0 || won >= static_cast<int>(_cells.size())) return;
    // Draws the final state first; PlayCompletion then hides the parts it reveals one after
    // another.
    ReloadView();
    _completion.Cancel();
    _completion = _host.GetEngine().Tasks().Start(PlayCompletion(won, next));
}

// Plays the win in steps: half a second of rest, a flight of one second to the won day, one more
// second, then the new selection and the play button fade in. References to the two cells are held
// across the waits, so _cells must not be replaced while it runs.
Task<> UIVIew_Calendar::PlayCompletion(int wonCell, int newCell) {
    TweenManager& tweens = _host.GetEngine().Tweens();
    Cell& won = _cells[static_cast<size_t>(wonCell)];
    Cell& fresh = _cells[static_cast<size_t>(newCell)];
    _animating = true;
    fresh.selection->SetAlpha(0);
    _play->SetAlpha(0);
    _play->SetInteractable(false);
    _w.inputs.AddBlockerProcess(DailyChallengeProcesses::CalendarLevelCompleted);
    // ReloadView has already shown the tick of the won day. It is hidden until the icon lands, so
    // the icon seems to bring it.
    won.completed->SetVisible(false);
    _overlay->SetVisible(true);
    _overlay->SetAlpha(1);
    _overlayIcon->SetVisible(true);
    _overlayIcon->SetLocalPosition(_iconHome);
    _overlayIcon->SetLocalScale(1);

    co_await Delay(0.5);
    tweens.Fade(_overlay, 0, 0.5f);
    bool arrived = false;
    // The button and the icon have parents with the same origin, so the button's local position
    // can be used as the target without conversion.
    const Vec3 target = won.button->LocalPosition();
    tweens.LocalMove(_overlayIcon, target, 1.0f)->OnComplete([this, &won, &arrived] {
        _overlayIcon->SetLocalPosition(_iconHome);
        _overlayIcon->SetVisible(false);
        won.completed->SetVisible(true);
        _w.inputs.RemoveBlockerProcess(DailyChallengeProcesses::CalendarLevelCompleted);
        arrived = true;
    });
    tweens.Scale(_overlayIcon, 0.85f, 1.0f);
    _host.GetEngine().GetAudio().Play({"sfx/reward", 0.2f, 1});
    co_await WaitUntil([&arrived] { return arrived; });
    _overlay->SetVisible(false);

    co_await Delay(1.0);
    tweens.Fade(fresh.selection, 1, 0.33f);
    _play->SetInteractable(true);
    // Only the alpha comes back. If the selected day is won as well, ReloadView has made the
    // button invisible and the fade shows nothing.
    tweens.Fade(_play, 1, 0.33f);
    // Released a second after the input blocker, so until now the month, day and play taps that
    // get through are dropped by their own checks.
    _animating = false;
}

// --- trophy cabinet ---

UIBehaviour_DailyChallengeCollection::UIBehaviour_DailyChallengeCollection(ScreenHost& host,
                                                                           UIStateBase& state,
                                                                           DailyChallengeHandler& handler,
                                                                           ThemesHandler& themes)
    : ShellPage(host, state, themes, "daily_trophies"), _handler(handler) {}

// Counts both end months, rounds up to an even number because the cabinet has two trophies in a
// row, and shows at least 6. March 2025 gives 3, then 4, then 6; July 2025 gives 7, then 8. A
// clock set before the start gives a count of zero or less, and the minimum covers it.
int UIBehaviour_DailyChallengeCollection::MonthsToShow(DateTime start, DateTime today) {
    int months = (today.Year() - start.Year()) * 12 + today.Month() - start.Month() + 1;
    months += months % 2;
    return std::max(6, months);
}

void UIBehaviour_DailyChallengeCollection::Build() {
    BuildPage();
    _list = UIScrollList::Create("trophies", {1000, 1500}, 30);
    Anchor(_list, {{0.5f, 0.5f}, {0, -120}});
}

void UIBehaviour_DailyChallengeCollection::Activated() {
    PageActivated();
    const int months = MonthsToShow(DailyChallengeHandler::StartDate(), _handler.Today());
    const ShellArt& art = _host.Art();
    // The slots are kept between visits, and rows are laid out again only when the number of
    // months changes, for example after a long session or a changed clock.
    if (static_cast<int>(_slots.size()) != months) {
        _list->Clear();
        while (static_cast<int>(_slots.size()) < months) {
            Slot slot;
            // Named before the slot is added, so the first one is month_0.
            slot.root = Node::Create(fmt::format("month_{}", _slots.size()));
            slot.highlight = MakeRounded(art, "highlight", {420, 340}, Color(1, 0.93f, 0.7f, 0.35f), 40);
            slot.root->AddChild(slot.highlight);
            slot.trophy =
                std::make_unique<UIView_DailyChallengeTrophy>(_host.GetEngine().GetAssets(), "trophy", 220);
            slot.trophy->Root()->SetLocalPosition({0, 40, 0});
            slot.root->AddChild(slot.trophy->Root());
            slot.label = MakeLabel("label", "", 48, ShellColors::White, true);
            slot.label->SetLocalPosition({0, -125, 0});
            slot.root->AddChild(slot.label);
            _slots.push_back(std::move(slot));
        }
        // MonthsToShow returns an even number, so pairing the slots by twos leaves none over.
        for (size_t r = 0; r < _slots.size() / 2; ++r) {
            auto row = Node::Create(fmt::format("row_{}", r));
            for (size_t side = 0; side < 2; ++side) {
                Slot& slot = _slots[r * 2 + side];
                // The centres are 460 apart and a highlight is 420 wide, which leaves 40 between
                // the two.
                slot.root->SetLocalPosition({side == 0 ? -230.0f : 230.0f, 0, 0});
                // A slot from an earlier layout still hangs in its old row and has to leave it
                // before joining the new one.
                slot.root->RemoveFromParent();
                row->AddChild(slot.root);
            }
            _list->AddItem(row, 340);
        }
    }
    // Fills in the pictures and texts of new slots, and also refreshes the old ones, whose months
    // may have been completed since the last visit.
    Relabel();
}

void UIBehaviour_DailyChallengeCollection::Relabel() {
    RelabelPage();
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        // The slot's index is its distance from January 2025, so slot 13 is February 2026. Slots
        // added to fill the rows can lie after today; for them GetTrophySprite gives -1 and the
        // not-started cup appears.
        const DateTime month = AddMonths(DailyChallengeHandler::StartDate(), static_cast<int>(i));
        slot.trophy->Show(_handler.GetTrophySprite(month), _handler.GetTrophyMaterialNotCompleted(month));
        slot.label->SetText(
            MonthLabel(*this, Text(fmt::format("month_{}_short", month.Month())), month.Year()));
        const bool complete = _handler.IsMonthCompleted(month);
        slot.highlight->SetVisible(complete);
        slot.label->SetColor(complete ? ShellColors::Gold : ShellColors::White);
    }
}

// --- month trophy popup ---

UIBehaviour_DailyChallengeRewards::UIBehaviour_DailyChallengeRewards(ScreenHost& host, UIStateBase& state,
                                                                     DailyChallengeHandler& handler)
    : ShellScreen(host, state), _handler(handler) {}

void UIBehaviour_DailyChallengeRewards::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.6f);
    _root->AddChild(_view);
    auto card = MakePanel(art, "card", {820, 1000}, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    _title = MakeLabel("title", "", 72, ShellColors::Ink, true);
    _title->SetLocalPosition({0, 390, 0});
    card->AddChild(_title);
    _trophy = std::make_unique<UIView_DailyChallengeTrophy>(_host.GetEngine().GetAssets(), "trophy", 380);
    _trophy->Root()->SetLocalPosition({0, 80, 0});
    card->AddChild(_trophy->Root());
    _month = MakeLabel("month", "", 64, ShellColors::Ink, true);
    _month->SetLocalPosition({0, -190, 0});
    card->AddChild(_month);
    _claim = MakeButton(art, "claim", {560, 160}, ShellColors::Green, "", 64);
    _claim->SetLocalPosition({0, -360, 0});
    _claim->onClick = [this] { OnClaim(); };
    card->AddChild(_claim);
    Register("claim", _claim);
    Anchor(_view, {{0.5f, 0.5f}, {0, 0}});
}

void UIBehaviour_DailyChallengeRewards::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
    Relabel();
}

void UIBehaviour_DailyChallengeRewards::Deactivated() {
    _view->Hide();
}

void UIBehaviour_DailyChallengeRewards::Relabel() {
    const DateTime current = _handler.CurrentDate();
    // The month comes from the selected date, which stays in the won month when the calendar moves
    // to another open day. The cup is drawn without the veil, since the popup presents it as
    // earned.
    _trophy->Show(_handler.GetTrophySprite(current), false);
    SetFittedText(*_title, Text("daily_month_trophy"), 72, 740);
    _month->SetText(MonthLabel(*this, Text(fmt::format("month_{}_short", current.Month())), current.Year()));
    SetFittedText(*_claim->Label(), Text("claim"), 64, 500);
}

void UIBehaviour_DailyChallengeRewards::OnClaim() {
    // Collected before leaving, because the calendar opens this popup again on activation while
    // rewards are pending.
    _handler.CollectPendingRewards();
    UISystem& ui = _host.GetUISystem();
    // Back is called only while this popup is the current state, since otherwise it would close
    // some other screen.
    if (ui.IsCurrent(State())) ui.Back();
    if (UIStateBase* cabinet = _handler.CollectionsState()) cabinet->Activate();
}

// --- home button ---

UIButton_DailyChallenge::UIButton_DailyChallenge(ScreenHost& host, UIStateBase& homeState,
                                                 UIBehaviour_Home& home, DailyChallengeHandler& handler,
                                                 IHaptics& haptics)
    : ShellScreen(host, homeState), _home(home), _handler(handler), _haptics(haptics) {}

void UIButton_DailyChallenge::Build() {
    // Home builds first (the host builds screens in the order they were added).
    _button = _home.FeatureButton("daily");
    // Without a daily button on the home screen nothing is built; Update makes the same check
    // before it touches the button or its badges.
    if (!_button) return;
    const ShellArt& art = _host.Art();
    _button->onClick = [this] { OnClicked(); };
    _caption = MakeLabel("progress", "", 34, ShellColors::White, true);
    auto plate = MakeBadge(art, "progress_plate", {150, 50}, ShellColors::Teal, 25, _caption);
    plate->SetLocalPosition({0, -105, 0});
    _button->AddChild(plate);
    _done = MakeBadge(art, "done", {56, 56}, ShellColors::Green, 28,
                      MakeLabel("tick", "\u2713", 36, ShellColors::White, true));
    _done->SetLocalPosition({55, 55, 0});
    _button->AddChild(_done);
    _new = MakeBadge(art, "new", {44, 44}, ShellColors::Red, 22,
                     MakeLabel("dot", "!", 30, ShellColors::White, true));
    // Same corner as the tick. Update shows the tick only for a won day and this mark only for an
    // open one, so they don't overlap.
    _new->SetLocalPosition({55, 55, 0});
    _button->AddChild(_new);
}

// Reads enabled, unlocked and progress afresh on each call, so a changed config, level or date
// shows without a notification.
void UIButton_DailyChallenge::Update() {
    if (!_button) return;
    // The resting place is taken once, so a punch in progress on a later call can't be mistaken
    // for it.
    if (!_placed) {
        _rest = _button->LocalPosition();
        _placed = true;
    }
    const bool active = _handler.IsActive();
    _button->SetVisible(active);
    if (!active) return;
    const bool unlocked = _handler.IsLevelUnlocked();
    const bool todayDone = _handler.IsCompleted(_handler.Today());
    _button->SetAlpha(unlocked ? 1.0f : 0.6f);
    // Before the unlock the plate names the level needed, afterwards the month's count, such as
    // 5/31.
    _caption->SetText(
        unlocked ? _handler.GetCurrentMonthProgress()
                 : Format("{0} {1}", {Text("level"), std::to_string(_handler.GlobalConfig().unlock_level)}));
    _done->SetVisible(unlocked && todayDone);
    _new->SetVisible(unlocked && !todayDone && _handler.HasNewChallenge());
}

void UIButton_DailyChallenge::OnClicked() {
    _haptics.MediumImpact();
    if (_handler.IsLevelUnlocked()) {
        _handler.ShowMainState();
        return;
    }
    TweenManager& tweens = _host.GetEngine().Tweens();
    // A second tap during the shake would start from a shifted position and let the button drift,
    // so the old tween is stopped and the button put back first.
    tweens.KillTweensOf(_button.get());
    _button->SetLocalPosition(_rest);
    tweens.PunchPosition(_button, {20, 0, 0}, 0.5f, 10, 1);
}

// --- the daily tile ---

UIView_DailyTileCollectedAnimation::UIView_DailyTileCollectedAnimation(ScreenHost& host, GameplayCore& core,
                                                                       BoardManager& boardManager)
    : ShellScreen(host, core.dailyTilesCollectedState),
      _uiSystem(core.uiSystem),
      _boardManager(boardManager) {}

void UIView_DailyTileCollectedAnimation::Build() {
    const ShellArt& art = _host.Art();
    _background = SpriteNode::Create("background", WhiteSprite());
    _background->SetColor(Color(0.05f, 0.1f, 0.14f, 0.7f));
    _background->SetSize({6000, 6000});
    Anchor(_background, {{0.5f, 0.5f}, {0, 0}});
    auto half = [&](const char* name, const char* glyph) {
        return MakeBadge(art, name, {200, 200}, ShellColors::Gold, 100,
                         MakeLabel("glyph", glyph, 130, ShellColors::Ink, true));
    };
    _left = half("yin", "\u263D");
    _right = half("yang", "\u263E");
    _symbol = MakeBadge(art, "symbol", {260, 260}, ShellColors::Gold, 130,
                        MakeLabel("glyph", "\u262F", 190, ShellColors::Ink, true));
    Anchor(_left, {{0.5f, 0.5f}, {0, 0}});
    Anchor(_right, {{0.5f, 0.5f}, {0, 0}});
    Anchor(_symbol, {{0.5f, 0.5f}, {0, 0}});
}

// The last run left the background at alpha 0 and the symbol turned by 29 degrees, so both are
// reset. Scales and positions are set by Run itself.
void UIView_DailyTileCollectedAnimation::Activated() {
    _left->SetVisible(false);
    _right->SetVisible(false);
    _symbol->SetVisible(false);
    _background->SetAlpha(1);
    _symbol->SetLocalRotation({0, 0, 0});
    _run = _host.GetEngine().Tasks().Start(Run());
}

// Left empty on purpose of the order in Run: it leaves this state itself and matches the tiles
// half a second later. Cancelling the task here would leave the daily tiles on the board.
void UIView_DailyTileCollectedAnimation::Deactivated() {}

// Shows the two halves, swaps them, replaces them with the whole symbol and sends it upwards,
// about 5.8 seconds in all. Only then does it leave the state and hand the daily tiles to the
// board.
Task<> UIView_DailyTileCollectedAnimation::Run() {
    TweenManager& tweens = _host.GetEngine().Tweens();
    Node::Ptr root = _root;
    root->SetAlpha(0);
    tweens.Fade(root, 1, 0.5f);
    co_await Delay(0.5 + 0.25);

    // The symbol's own position is the reference for every move below, which is why it has to be
    // put back at the end.
    const Vec3 centre = _symbol->LocalPosition();
    for (auto [node, dx] : {std::pair{_left, -50.0f}, std::pair{_right, 50.0f}}) {
        node->SetVisible(true);
        node->SetLocalPosition({centre.x + dx, centre.y, 0});
        node->SetLocalRotation({0, 0, 0});
        node->SetLocalScale(0);
        tweens.Scale(node, 1, 0.5f)->SetEase(Ease::OutBack);
    }
    _host.GetEngine().GetAudio().Play({"sfx/reward", 0.2f, 1});
    co_await Delay(0.5 + 0.4);

    // The halves change sides: the left one goes from -50 to 120 and the right one from 50 to
    // -120, while both turn.
    for (auto [node, dx] : {std::pair{_left, 120.0f}, std::pair{_right, -120.0f}}) {
        tweens.Rotate(node, {0, 0, -365}, 1.75f)->SetEase(Ease::InOutCubic);
        tweens.LocalMove(node, {centre.x + dx, centre.y, 0}, 1.7f)->SetEase(Ease::InCubic);
    }
    // Slightly shorter than the 1.7 and 1.75 second tweens, so the whole symbol replaces the
    // halves while they are still moving and no stop is seen.
    co_await Delay(1.65);

    _left->SetVisible(false);
    _right->SetVisible(false);
    _symbol->SetVisible(true);
    _symbol->SetLocalRotation({0, 0, 0});
    _symbol->SetLocalScale(1);
    tweens.Scale(_symbol, 1.25f, 0.5f)->SetEase(Ease::OutBack);
    co_await Delay(1.0);

    // Towards the top bar, where the daily counter sits.
    tweens.LocalMove(_symbol, {centre.x, centre.y + 820, 0}, 0.75f);
    tweens.Rotate(_symbol, {0, 0, 29}, 0.75f);
    tweens.Scale(_symbol, 0.25f, 0.75f);
    tweens.Fade(_background, 0, 0.5f);
    co_await Delay(0.75 + 0.75);

    _symbol->SetVisible(false);
    // The next run reads its centre from here; without this it would start 820 higher each time.
    _symbol->SetLocalPosition(centre);
    // The player may already be in another state, and Back would then close that one.
    if (_uiSystem.IsCurrent(State())) _uiSystem.Back();
    co_await Delay(0.5);
    // Collected after the last wait, so no pointer into the board's tiles is held while other code
    // can change them. If no daily tile is in stock any more, the board is not told of a match.
    std::vector<TileData*> daily;
    for (TileData& tile : _boardManager.BoardData().Tiles)
        if (tile.IsDailyChallenge() && tile.IsInStock()) daily.push_back(&tile);
    if (!daily.empty()) _boardManager.OnTilesMatched(daily);
}

// --- all ---

DailyChallengeScreens::DailyChallengeScreens(Wiring w)
    : trophiesState(w.core.uiSystem, DailyChallengeStates::Trophies),
      monthTrophyState(w.core.uiSystem, DailyChallengeStates::MonthTrophy),
      calendar(w.host, {w.handler, w.themes, w.core.inputsHandler, w.haptics, w.core.homeState}),
      collection(w.host, trophiesState, w.handler, w.themes),
      rewards(w.host, monthTrophyState, w.handler),
      homeButton(w.host, w.core.homeState, w.home, w.handler, w.haptics),
      dailyTile(w.host, w.core, w.boardManager) {
    // Home has to be in the host before these are added, because the host builds in this order and
    // homeButton looks up its button in Home during Build.
    w.host.Add(calendar);
    w.host.Add(collection);
    w.host.Add(rewards);
    w.host.Add(homeButton);
    w.host.Add(dailyTile);
}

}  // namespace mahjong
