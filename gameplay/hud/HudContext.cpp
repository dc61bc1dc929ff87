#include "gameplay/hud/HudContext.h"

namespace mahjong {

HudContext::HudContext(const GameplayPlatform& p, GameplayCore& core, GameplayContext& game,
                       PowerUpsContext& powerUps, const HudServices& s)
    : noMovesShownCountVariable(p.dispatcher, "PlayerData_NoMovesShownCount", 0),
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
      win({core.uiSystem, core.winState, game.boardManager, game.gameplayManager, p.tasks, p.random}),
      _core(core),
      _game(game) {}

void HudContext::Enable() {
    tutorial.Enable();
    readyQueue.Enable();
    topBar.Enable();
    noMoves.Enable();
    win.Enable();
    // A bought pack changes what the popup offers.
    _noMovesReload = shufflePackOffer.OnPurchased.SubscribeScoped([this] {
        if (_core.uiSystem.IsCurrent(_core.noMovesState)) noMoves.ReloadView();
    });
}

void HudContext::OnRestartButtonClicked(const std::string& source) {
    _core.uiSystem.Back();
    _game.gameplayManager.RestartGame(source);
}

}  // namespace mahjong
