#pragma once
// The screens around the board, composed on the gameplay core, the game and the power-ups:
// the start-of-game queue and the tutorials, the top bar, the no-moves popup with its
// shuffle pack offer, the win screen and the restart button. The composition root:
//
//   HudContext hud(platform, core, game, powerUps, {store, inventory, ads, analytics, riverRace});
//   save group: ... + hud.SavedVariables()
//   hud.Enable();   // with the others, before the initializer starts
#include <vector>

#include "gameplay/hud/GameplayReadyQueue.h"
#include "gameplay/hud/GameplayTopBar.h"
#include "gameplay/hud/GameplayTutorial.h"
#include "gameplay/hud/NoMovesPopup.h"
#include "gameplay/hud/WinScreen.h"
#include "gameplay/powerups/PowerUpPackOffer.h"
#include "gameplay/powerups/PowerUpsContext.h"

namespace mahjong {

struct HudServices {
    StoreService& store;
    Inventory& inventory;
    IAdsDisplayHandler& adsDisplayHandler;
    IAnalyticsHandler& analyticsHandler;
    IRiverRaceSystem& riverRaceSystem;
};

class HudContext {
public:
    HudContext(const GameplayPlatform& platform, GameplayCore& core, GameplayContext& game,
               PowerUpsContext& powerUps, const HudServices& services);
    HudContext(const HudContext&) = delete;
    HudContext& operator=(const HudContext&) = delete;

    void Enable();
    std::vector<ReactiveVariableBase*> SavedVariables() { return {&noMovesShownCountVariable}; }

    // The restart button (`restart`): back one screen and the game starts again.
    void OnRestartButtonClicked(const std::string& source = "restart_button");

    IntVariable noMovesShownCountVariable;
    GameplayTutorial tutorial;
    GameplayReadyQueue readyQueue;
    GameplayTopBar topBar;
    PowerUpPackOffer shufflePackOffer;
    NoMovesPopup noMoves;
    WinScreen win;

private:
    GameplayCore& _core;
    GameplayContext& _game;
    Subscription _noMovesReload;
};

}  // namespace mahjong
