#pragma once
// The home screen's start-up logic: what happens once the game has loaded (straight into a
// first game, the harmony grove, or the home screen), what each showing of the home screen
// does (first-time-user step, sounds, the top bar on a first game's first showing), and
// the placement of the play buttons, whose top never rises above the limit marker.
//
// The home screen's view calls Activated and Deactivated as it is shown and hidden.
#include <functional>
#include <memory>

#include "app/conditions/Condition.h"
#include "app/events/SimpleEvent.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/ValueVariables.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/shell/IShellGameFlow.h"

namespace mahjong {

class MainStateInitializer {
public:
    // The start source of the first-launch game.
    static constexpr const char* FirstGameSource = "home";

    struct Wiring {
        IShellGameFlow& gameFlow;
        IAnalyticsHandler& analyticsHandler;
        const Condition& conditionIsFirstGame;
        const BoolVariable& firstLaunchToGameplayConfig;
        SimpleEvent& onMainScreenShownEvent;
        UIStateBase& mainState;
        IntVariable& playerLevelVariable;
        SimpleEvent& onGameLoadedEvent;
        ISoundPlayer& sounds;
        TaskRunner& tasks;
    };

    explicit MainStateInitializer(Wiring wiring);
    ~MainStateInitializer();
    MainStateInitializer(const MainStateInitializer&) = delete;
    MainStateInitializer& operator=(const MainStateInitializer&) = delete;

    // Collaborators of other layers, each optional (unset: none).
    std::function<void()> startMusic;
    // The grove can be played and an upgrade is ready (enough tiles) or in progress.
    std::function<bool()> groveUpgradePending;
    std::function<void()> openGrove;

    // Layout anchors of the home screen's view.
    void SetLayout(Node::Ptr topBarButtons, Node::Ptr playButtonsArea, Node::Ptr playButtonsTopView,
                   Node::Ptr playButtonsTopLimitView);

    // Listens to the game-loaded event.
    void Enable();
    void Disable();

    void OnGameLoaded();
    void Activated();
    void Deactivated();
    // Re-places the play buttons on the next frame.
    void ReloadView();
    // The placement itself (the next frame's work of ReloadView).
    void PlacePlayButtons();

    bool FirstTransitionToHome() const { return _firstTransitionToHome; }

private:
    Task<> PlaceNextFrame();

    IShellGameFlow& _gameFlow;
    IAnalyticsHandler& _analyticsHandler;
    const Condition& _conditionIsFirstGame;
    const BoolVariable& _firstLaunchToGameplayConfig;
    SimpleEvent& _onMainScreenShownEvent;
    UIStateBase& _mainState;
    IntVariable& _playerLevelVariable;
    SimpleEvent& _onGameLoadedEvent;
    ISoundPlayer& _sounds;
    TaskRunner& _tasks;

    Node::Ptr _topBarButtons;
    Node::Ptr _playButtonsArea;
    Node::Ptr _playButtonsTopView;
    Node::Ptr _playButtonsTopLimitView;

    bool _firstTransitionToHome = true;
    bool _enabled = false;
    bool _activated = false;
    // Home is current under the loading screen at start: its first showing to the player,
    // and the first-home-menu step, come when loading ends.
    bool _gameLoaded = false;
    bool _firstHomeMenuPending = false;
    Task<> _placement;
    std::vector<Subscription> _subscriptions;
    Subscription _levelSubscription;
};

}  // namespace mahjong
