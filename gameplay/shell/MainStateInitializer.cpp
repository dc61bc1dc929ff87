/*
 * Joins two signals that can come in either order: the game finishing its loading and the home
 * screen being shown. Home may be shown while loading still covers it, so Activated leaves the
 * first-time step pending and OnGameLoaded sends it. The first-transition flag is shared by both
 * and decides whether a showing counts as the first. Button placement runs as a task that a new
 * request or hiding the screen cancels.
 */
#include "gameplay/shell/MainStateInitializer.h"

#include "gameplay/shell/ShellKeys.h"

namespace mahjong {

MainStateInitializer::MainStateInitializer(Wiring w)
    : _gameFlow(w.gameFlow),
      _analyticsHandler(w.analyticsHandler),
      _conditionIsFirstGame(w.conditionIsFirstGame),
      _firstLaunchToGameplayConfig(w.firstLaunchToGameplayConfig),
      _onMainScreenShownEvent(w.onMainScreenShownEvent),
      _mainState(w.mainState),
      _playerLevelVariable(w.playerLevelVariable),
      _onGameLoadedEvent(w.onGameLoadedEvent),
      _sounds(w.sounds),
      _tasks(w.tasks) {}

MainStateInitializer::~MainStateInitializer() {
    Disable();
    Deactivated();
}

void MainStateInitializer::SetLayout(Node::Ptr topBarButtons, Node::Ptr playButtonsArea,
                                     Node::Ptr playButtonsTopView, Node::Ptr playButtonsTopLimitView) {
    _topBarButtons = std::move(topBarButtons);
    _playButtonsArea = std::move(playButtonsArea);
    _playButtonsTopView = std::move(playButtonsTopView);
    _playButtonsTopLimitView = std::move(playButtonsTopLimitView);
}

void MainStateInitializer::Enable() {
    if (_enabled) return;
    _enabled = true;
    _subscriptions.push_back(_onGameLoadedEvent.SubscribeScoped([this] { OnGameLoaded(); }));
}

void MainStateInitializer::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _subscriptions.clear();
}

void MainStateInitializer::OnGameLoaded() {
    _gameLoaded = true;
    if (startMusic) startMusic();
    if (_conditionIsFirstGame.IsValid() && _firstLaunchToGameplayConfig.Value()) {
        // Straight into the first level; the first real showing of home is a later one.
        _firstTransitionToHome = false;
        _gameFlow.StartProgressionGame(FirstGameSource);
        return;
    }
    _mainState.Activate();
    // Pending only if home was shown before loading ended. When Activate leads to the first
    // showing now, Activated sends the step itself because the game already counts as loaded, so
    // it goes out once.
    if (_firstHomeMenuPending) _analyticsHandler.SendFtueEvent("first_home_menu");
    _firstHomeMenuPending = false;
    if (groveUpgradePending && openGrove && groveUpgradePending()) {
        openGrove();
    } else {
        _sounds.PlaySound(ShellSounds::SplashToHome);
    }
}

void MainStateInitializer::Activated() {
    if (_activated) return;
    _activated = true;
    _levelSubscription = _playerLevelVariable.SubscribeScoped([this] { ReloadView(); });
    // Copied because the flag is cleared further down. After a launch straight into a game it is
    // already false, so the first visit home plays the home sound and shows the top bar.
    const bool firstShowing = _firstTransitionToHome;
    const bool firstGame = _conditionIsFirstGame.IsValid();
    if (firstShowing) {
        if (firstGame && _gameLoaded) _analyticsHandler.SendFtueEvent("first_home_menu");
        if (firstGame && !_gameLoaded) _firstHomeMenuPending = true;
    } else {
        _sounds.PlaySound(ShellSounds::Home);
    }
    if (_topBarButtons) _topBarButtons->SetVisible(!(firstShowing && firstGame));
    _firstTransitionToHome = false;
    _onMainScreenShownEvent.Invoke();
    ReloadView();
}

void MainStateInitializer::Deactivated() {
    if (!_activated) return;
    _activated = false;
    _levelSubscription.Reset();
    _placement.Cancel();
}

void MainStateInitializer::ReloadView() {
    // Cancelling first leaves at most one placement waiting, however often the level changes
    // within a frame.
    _placement.Cancel();
    _placement = _tasks.Start(PlaceNextFrame());
}

Task<> MainStateInitializer::PlaceNextFrame() {
    co_await NextFrame();
    PlacePlayButtons();
}

void MainStateInitializer::PlacePlayButtons() {
    if (!_playButtonsArea || !_playButtonsTopView || !_playButtonsTopLimitView) return;
    // Negative when the buttons' top is above the limit. With the limit at 500 and the top at 530,
    // d is -30 and the area moves down by 30; with the top at 480, d is 20 and nothing moves.
    const float d = _playButtonsTopLimitView->Position().y - _playButtonsTopView->Position().y;
    if (d >= 0) return;
    Vec3 p = _playButtonsArea->Position();
    _playButtonsArea->SetPosition({p.x, p.y + d, p.z});
}

}  // namespace mahjong
