#pragma once
// The daily challenge's views over DailyChallengeHandler: the calendar, the trophy cabinet,
// the month trophy popup, the home screen's daily button and the overlay that celebrates
// the daily pair on a daily board. Buttons for scripts: "daily" (home), "play",
// "previous_month", "next_month", "trophies", "day_1" to "day_31" (calendar), "claim"
// (month trophy) and "back".
#include <array>
#include <memory>
#include <vector>

#include "engine/Haptics.h"
#include "engine/Task.h"
#include "features/daily/DailyChallengeHandler.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/screens/ShellPage.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/screens/UIBehaviour_Home.h"
#include "gameplay/themes/UIView_ThemeBackground.h"

namespace mahjong {

namespace DailyChallengeStates {
inline constexpr const char* Trophies = "trophies";
inline constexpr const char* MonthTrophy = "month_trophy";
}  // namespace DailyChallengeStates

namespace DailyChallengeProcesses {
inline constexpr const char* CalendarLevelCompleted = "CalendarLevelCompleted";
}  // namespace DailyChallengeProcesses

// A month's trophy from the trophy atlas: the month's cup, a grey cup for a month not
// started, and a veil over the cup of a past month not completed.
class UIView_DailyChallengeTrophy {
public:
    static constexpr const char* Atlas = "daily/trophies";

    UIView_DailyChallengeTrophy(Assets& assets, const std::string& name, float size);
    const SpriteNode::Ptr& Root() const { return _root; }
    // picture: -1 not started, else the month 0 to 11.
    void Show(int picture, bool notCompleted);

private:
    Assets& _assets;
    SpriteNode::Ptr _root;
    SpriteNode::Ptr _veil;
    float _size;
};

class UIVIew_Calendar final : public ShellPage {
public:
    struct Wiring {
        DailyChallengeHandler& handler;
        ThemesHandler& themes;
        InputsHandler& inputs;
        IHaptics& haptics;
        UIStateBase& homeState;
    };
    UIVIew_Calendar(ScreenHost& host, Wiring wiring);

    void OnPlayClicked();
    void OnDayClicked(int day);
    void OnPreviousMonth();
    void OnNextMonth();
    bool PreviousMonthEnabled() const;
    bool NextMonthEnabled() const;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    struct Cell {
        UIButton::Ptr button;
        SpriteNode::Ptr selection;
        Node::Ptr completed;
    };
    void ReloadView();
    void OnLevelCompleted(DateTime date);
    Task<> PlayCompletion(int wonCell, int newCell);
    Task<> OpenRewardsLater();

    Wiring _w;
    UILabel::Ptr _month;
    UIButton::Ptr _previous;
    UIButton::Ptr _next;
    UIButton::Ptr _play;
    UIButton::Ptr _trophies;
    UILabel::Ptr _unavailable;
    UILabel::Ptr _progress;
    std::unique_ptr<UIView_DailyChallengeTrophy> _trophy;
    Node::Ptr _overlay;
    Node::Ptr _overlayIcon;
    Vec3 _iconHome;
    std::array<Cell, 31> _cells;
    Subscription _dateSubscription;
    Task<> _completion;
    Task<> _rewards;
    bool _animating = false;
};

class UIBehaviour_DailyChallengeCollection final : public ShellPage {
public:
    UIBehaviour_DailyChallengeCollection(ScreenHost& host, UIStateBase& state, DailyChallengeHandler& handler,
                                         ThemesHandler& themes);
    // Months from the start to today's, even, at least 6.
    static int MonthsToShow(DateTime start, DateTime today);

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override { PageDeactivated(); }
    void Relabel() override;

private:
    struct Slot {
        Node::Ptr root;
        std::unique_ptr<UIView_DailyChallengeTrophy> trophy;
        SpriteNode::Ptr highlight;
        UILabel::Ptr label;
    };
    DailyChallengeHandler& _handler;
    UIScrollList::Ptr _list;
    std::vector<Slot> _slots;
};

class UIBehaviour_DailyChallengeRewards final : public ShellScreen {
public:
    UIBehaviour_DailyChallengeRewards(ScreenHost& host, UIStateBase& state, DailyChallengeHandler& handler);
    void OnClaim();

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    DailyChallengeHandler& _handler;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _month;
    std::unique_ptr<UIView_DailyChallengeTrophy> _trophy;
    UIButton::Ptr _claim;
};

// Drives home's "daily" button while home is shown: hidden while the feature is off, the
// locked look below its level, else the month's progress with a done or a new-day badge.
class UIButton_DailyChallenge final : public ShellScreen {
public:
    UIButton_DailyChallenge(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                            DailyChallengeHandler& handler, IHaptics& haptics);
    void OnClicked();

protected:
    void Build() override;
    void Update() override;

private:
    UIBehaviour_Home& _home;
    DailyChallengeHandler& _handler;
    IHaptics& _haptics;
    UIButton::Ptr _button;
    UILabel::Ptr _caption;
    Node::Ptr _done;
    Node::Ptr _new;
    Vec3 _rest;
    bool _placed = false;
};

// Over a daily board when its daily pair is matched: the two halves meet, join and fly to
// the top bar; then the pair is handed back to the board controller as matched.
class UIView_DailyTileCollectedAnimation final : public ShellScreen {
public:
    UIView_DailyTileCollectedAnimation(ScreenHost& host, GameplayCore& core, BoardManager& boardManager);

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;

private:
    Task<> Run();

    UISystem& _uiSystem;
    BoardManager& _boardManager;
    SpriteNode::Ptr _background;
    Node::Ptr _left;
    Node::Ptr _right;
    Node::Ptr _symbol;
    Task<> _run;
};

// Every daily screen, built on the shell's host.
struct DailyChallengeScreens {
    struct Wiring {
        ScreenHost& host;
        GameplayCore& core;
        BoardManager& boardManager;
        DailyChallengeHandler& handler;
        ThemesHandler& themes;
        UIBehaviour_Home& home;
        IHaptics& haptics;
    };
    explicit DailyChallengeScreens(Wiring w);

    UIState trophiesState;
    UIStatePopup monthTrophyState;
    UIVIew_Calendar calendar;
    UIBehaviour_DailyChallengeCollection collection;
    UIBehaviour_DailyChallengeRewards rewards;
    UIButton_DailyChallenge homeButton;
    UIView_DailyTileCollectedAnimation dailyTile;
};

}  // namespace mahjong
