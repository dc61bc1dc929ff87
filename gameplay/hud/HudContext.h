#pragma once
// The screens around the board, composed on the gameplay core, the game and the power-ups:
// the start-of-game queue and the tutorials, the top bar, the no-moves popup with its
// shuffle pack offer, the win screen and the restart button. The composition root:
//
//   HudContext hud(platform, core, game, powerUps, {store, inventory, ads, analytics, riverRace});
//   save group: ... + hud.SavedVariables()
//   hud.Enable();   // with the others, before the initializer starts
//   hud.win.grove = {canPlay, hasTilesForUpgrade, &groveHandler};   // the grove's offers
//
// When the board controller draws through the scene's board view, the hud hands it the
// bars it shows and hides (the gameplay screen's top bar and power-ups bar) and the top
// bar's reload.
#include <vector>

#include "app/config/RemoteRecords.h"
#include "gameplay/hud/ExtraTilesData.h"
#include "gameplay/hud/GameplayReadyQueue.h"
#include "gameplay/hud/GameplayTopBar.h"
#include "gameplay/hud/GameplayTutorial.h"
#include "gameplay/hud/NoMovesPopup.h"
#include "gameplay/hud/WinScreen.h"
#include "gameplay/powerups/PowerUpPackOffer.h"
#include "gameplay/powerups/PowerUpsContext.h"
#include "gameplay/views/UIView_Board.h"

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
    ~HudContext();

    void Enable();
    std::vector<ReactiveVariableBase*> SavedVariables() { return {&noMovesShownCountVariable}; }

    // The restart button (`restart`): back one screen and the game starts again.
    void OnRestartButtonClicked(const std::string& source = "restart_button");

    // The scene's board view, or none (a headless board view).
    UIView_Board* BoardView() const { return _boardView; }
    // Hands the board view the bars it shows and hides, with the room they take at the top
    // (below the safe area) and at the bottom (above the bottom inset), in canvas units.
    void AttachBars(Node::Ptr topBarNode, Node::Ptr powerUpsBarNode, float topRoom, float bottomRoom);
    // Whether the power-ups bar belongs on screen now: not on the first level, not during the
    // effect-tiles tutorial.
    bool ShowsPowerUpsBar() const;

    // The banner ad under the board, from the ads policy: its height in canvas units (0: no
    // room kept for one) and whether one is on screen. Unset: no banner.
    std::function<float()> bannerHeight;
    std::function<bool()> bannerVisible;

    IntVariable noMovesShownCountVariable;
    ExtraTilesDataVariable_Configurable extraTilesConfig;
    DelayNoAdOptionDataVariable_Configurable delayNoAdOptionConfig;
    GameplayTutorial tutorial;
    GameplayReadyQueue readyQueue;
    GameplayTopBar topBar;
    PowerUpPackOffer shufflePackOffer;
    NoMovesPopup noMoves;
    WinScreen win;

private:
    void ReloadBoardView();

    GameplayCore& _core;
    GameplayContext& _game;
    UIView_Board* _boardView;
    Subscription _noMovesReload;
    std::vector<Subscription> _boardViewReloads;
};

}  // namespace mahjong
