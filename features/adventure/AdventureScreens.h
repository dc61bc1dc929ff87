#pragma once
// The adventure's views: the map of the event's steps (screen "adventure"), the home
// screen's "adventure" button with the event's timer, and the objective's progress over an
// adventure board. Buttons for scripts: "adventure" (home), "play" and "back" (map).
#include <memory>
#include <vector>

#include "engine/Haptics.h"
#include "engine/Task.h"
#include "features/adventure/AdventuresSystem.h"
#include "features/adventure/UIView_AdventureProgress.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/screens/ShellPage.h"
#include "gameplay/screens/UIBehaviour_Home.h"

namespace mahjong {

namespace AdventureStates {
inline constexpr const char* Map = "adventure";
}  // namespace AdventureStates

// "2d 03h 04m 05s" through the language's pattern.
std::string AdventureTimeText(const ScreenHost& host, int64_t seconds);

class UIBehaviour_AdventureMap final : public ShellPage {
public:
    struct Wiring {
        AdventuresSystem& system;
        ThemesHandler& themes;
        UIStateBase& homeState;
        IntVariable& playerLevel;
    };
    UIBehaviour_AdventureMap(ScreenHost& host, UIStateBase& state, Wiring wiring);

    void OnPlayClicked();
    // What the map shows, for tests and scripts.
    int StepsShown() const { return static_cast<int>(_steps.size()); }
    AdventureStepState ShownState(int step) const;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void Update() override;

private:
    struct StepView {
        Node::Ptr root;
        SpriteNode::Ptr ring;
        SpriteNode::Ptr disc;
        UILabel::Ptr label;
        Node::Ptr reward;
        AdventureStepState state = AdventureStepState::Locked;
    };
    void BuildSteps();
    void ReloadView();
    Task<> ClaimRewardsLater();

    Wiring _w;
    Node::Ptr _card;
    Node::Ptr _stepsRoot;
    UILabel::Ptr _timer;
    UILabel::Ptr _status;
    UIButton::Ptr _play;
    std::vector<StepView> _steps;
    std::string _builtFor;
    int _builtCount = -1;
    float _time = 0;
    Task<> _claim;
    Subscription _eventSubscription;
};

// Drives home's "adventure" button: hidden while the event is off, dimmed below its level,
// else the time left (or until the next event) on a plate under it.
class UIButton_Adventure final : public ShellScreen {
public:
    UIButton_Adventure(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                       AdventuresSystem& system, UIStateBase& mapState, IntVariable& playerLevel,
                       IHaptics& haptics);
    void OnClicked();

protected:
    void Build() override;
    void Update() override;

private:
    UIBehaviour_Home& _home;
    AdventuresSystem& _system;
    UIStateBase& _mapState;
    IntVariable& _playerLevel;
    IHaptics& _haptics;
    UIButton::Ptr _button;
    UILabel::Ptr _caption;
    Node::Ptr _reward;
    Vec3 _rest;
    bool _placed = false;
};

// The objective's progress under the top bar of an adventure board.
class UIBehaviour_AdventureProgress final : public ShellScreen {
public:
    UIBehaviour_AdventureProgress(ScreenHost& host, GameplayCore& core, BoardManager& boardManager,
                                  ThemesHandler& themes);
    const UIView_AdventureProgressBar& Bar() const { return _bar; }

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;

private:
    struct TileView {
        Node::Ptr root;
        SpriteNode::Ptr face;
        UILabel::Ptr count;
        Node::Ptr tick;
    };
    void Rebuild();
    void Redraw();

    GameplayCore& _core;
    BoardManager& _boardManager;
    ThemesHandler& _themes;
    UIView_AdventureProgressBar _bar;
    Node::Ptr _row;
    std::vector<TileView> _tiles;
    Node::Ptr _floating;
    UILabel::Ptr _floatingText;
    std::vector<Subscription> _subscriptions;
};

// Every adventure screen, built on the shell's host.
struct AdventureScreens {
    struct Wiring {
        ScreenHost& host;
        GameplayCore& core;
        BoardManager& boardManager;
        AdventuresSystem& system;
        ThemesHandler& themes;
        UIBehaviour_Home& home;
        IHaptics& haptics;
    };
    explicit AdventureScreens(Wiring w);

    UIState mapState;
    UIBehaviour_AdventureMap map;
    UIButton_Adventure homeButton;
    UIBehaviour_AdventureProgress progress;
};

}  // namespace mahjong
