/*
 * Builds the objects around the board from the core, the game and the power-ups, and keeps the
 * scene's board view in step with them. Enable starts the configs first, then the tutorial, the
 * queue, the top bar, the popup and the win screen, and last its own listeners, which reload the
 * board view after a move, a firework or a level change. The board view is optional: its uses are
 * guarded, so a headless board runs the same code without bars.
 */
#include "gameplay/hud/HudContext.h"

namespace mahjong {

// Members are built in the order the header declares them, whatever the order here. The tutorial
// must stay declared before the queue and the top bar, and the two configs before the win screen,
// which keeps references to them.
HudContext::HudContext(const GameplayPlatform& p, GameplayCore& core, GameplayContext& game,
                       PowerUpsContext& powerUps, const HudServices& s)
    : noMovesShownCountVariable(p.dispatcher, "PlayerData_NoMovesShownCount", 0),
      extraTilesConfig(p.dispatcher, core.remoteConfigSystem, HudConfigKeys::ExtraTilesData,
                       ReadContentDefault<ExtraTilesData>(core.content, HudConfigKeys::ExtraTilesData)),
      delayNoAdOptionConfig(
          p.dispatcher, core.remoteConfigSystem, ConfigKeys::DelayNoAdOption,
          ReadContentDefault<DelayNoAdOptionData>(core.content, ConfigKeys::DelayNoAdOption)),
      tutorial({game.boardManager, core.inputsHandler, s.analyticsHandler, core.playerLevelVariable}),
      readyQueue(core, tutorial, p.tasks),
      topBar(game.boardManager, core.playerLevelVariable, tutorial),
      shufflePackOffer(s.store, s.inventory, powerUps.shufflePackConfig.Value()),
      noMoves({.uiSystem = core.uiSystem,
               .noMovesState = core.noMovesState,
               .gameplayState = core.gameplayState,
               .boardManager = game.boardManager,
               .gameplayManager = game.gameplayManager,
               .powerUps = powerUps,
               .playerLevelVariable = core.playerLevelVariable,
               .noMovesShownCountVariable = noMovesShownCountVariable,
               .adsDisplayHandler = s.adsDisplayHandler,
               .analyticsHandler = s.analyticsHandler,
               .riverRaceSystem = s.riverRaceSystem,
               .tasks = p.tasks}),
      win({.uiSystem = core.uiSystem,
           .winState = core.winState,
           .boardManager = game.boardManager,
           .gameplayManager = game.gameplayManager,
           .playerLevelVariable = core.playerLevelVariable,
           .analyticsHandler = s.analyticsHandler,
           .rewardedAds = powerUps.rewardedAds,
           .extraTilesConfig = extraTilesConfig,
           .delayConfig = delayNoAdOptionConfig,
           .tasks = p.tasks,
           .random = p.random}),
      _core(core),
      _game(game),
      _boardView(dynamic_cast<UIView_Board*>(&game.boardManager.BoardView())) {
    if (!_boardView) return;
    _boardView->onReloadTopBar = [this] { topBar.ReloadView(); };
}

HudContext::~HudContext() {
    if (!_boardView) return;
    // The view comes from the game, which the hud only references. A callback left behind would
    // call into a destroyed hud.
    _boardView->onReloadTopBar = nullptr;
    _boardView->topBar = nullptr;
    _boardView->powerUpsBar = nullptr;
}

void HudContext::Enable() {
    extraTilesConfig.Enable();
    delayNoAdOptionConfig.Enable();
    tutorial.Enable();
    readyQueue.Enable();
    topBar.Enable();
    noMoves.Enable();
    win.Enable();
    // A bought pack changes what the popup offers.
    _noMovesReload = shufflePackOffer.OnPurchased.SubscribeScoped([this] {
        // A popup that is not open needs no reload: it recomputes its offers each time it opens.
        if (_core.uiSystem.IsCurrent(_core.noMovesState)) noMoves.ReloadView();
    });
    // After the tutorial's own listeners: a tutorial that ends brings the power-ups back.
    _boardViewReloads.clear();
    _boardViewReloads.push_back(
        _game.boardManager.OnMoveCompletedEvent.SubscribeScoped([this] { ReloadBoardView(); }));
    _boardViewReloads.push_back(
        _game.boardManager.OnFireworkUsedEvent.SubscribeScoped([this] { ReloadBoardView(); }));
    _boardViewReloads.push_back(_core.playerLevelVariable.SubscribeScoped([this] { ReloadBoardView(); }));
}

void HudContext::AttachBars(Node::Ptr topBarNode, Node::Ptr powerUpsBarNode, float topRoom,
                            float bottomRoom) {
    if (!_boardView) return;
    _boardView->topBar = std::move(topBarNode);
    _boardView->powerUpsBar = std::move(powerUpsBarNode);
    _boardView->layout.topBarHeight = topRoom;
    _boardView->layout.bottomBarHeight = bottomRoom;
    // Comes last, so that the reload finds both bars and both heights in place.
    ReloadBoardView();
}

bool HudContext::ShowsPowerUpsBar() const {
    // The power-ups bar goes whenever the top bar does, and also during the tutorial that hides it
    // alone.
    return !tutorial.HidesTopBar() && !tutorial.HidesPowerUpsBar();
}

void HudContext::ReloadBoardView() {
    if (_boardView) _boardView->ReloadView();
}

void HudContext::OnRestartButtonClicked(const std::string& source) {
    // Leaves the current screen before the new game starts.
    _core.uiSystem.Back();
    _game.gameplayManager.RestartGame(source);
}

}  // namespace mahjong
