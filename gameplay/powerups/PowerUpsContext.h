#pragma once
// The power-ups of a game, composed on the gameplay core and context: the records, the
// counters (inventory resources "shuffle", "hint", "undo", "bomb"), the handler, the four
// buttons of the gameplay bar and the three of the no-moves popup. The composition root:
//
//   Inventory inventory(dispatcher);
//   PowerUpsContext powerUps(platform, core, game, {inventory, analytics, rewardedAds, fireworks,
//                            initializer.mainInitHandled, isFirstGame, sendPowerUpEvent});
//   save group: core.SavedVariables() + powerUps.SavedVariables()
//   core.Enable(); game.Enable(); powerUps.Enable();   // before initializer.Start()
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/flow/GameplayContext.h"
#include "gameplay/powerups/IFireworksAnimator.h"
#include "gameplay/powerups/IRewardedAds.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/PowerUpCallToAction.h"
#include "gameplay/powerups/PowerUpsData.h"
#include "gameplay/powerups/PowerUpsHandler.h"
#include "services/inventory/InventoryResource.h"
#include "services/store/StoreService.h"

namespace mahjong {

using PowerUpPackVariable_Configurable = RecordVariable_Configurable<PowerUpPackData>;

struct PowerUpsServices {
    Inventory& inventory;
    IAnalyticsHandler& analyticsHandler;
    IRewardedAds& rewardedAds;
    IFireworksAnimator& fireworksAnimator;
    SimpleEvent& onSystemsInitializedEvent;
    std::function<bool()> isFirstGame;
    // Analytics "power_up" event (placement, source); may be empty.
    std::function<void(const std::string&, const std::string&)> sendPowerUpEvent;
};

class PowerUpsContext {
public:
    static constexpr const char* GameplayPlacement = "gameplay";
    static constexpr const char* NoMovesPlacement = "no_moves";

    PowerUpsContext(const GameplayPlatform& platform, GameplayCore& core, GameplayContext& game,
                    const PowerUpsServices& services);
    PowerUpsContext(const PowerUpsContext&) = delete;
    PowerUpsContext& operator=(const PowerUpsContext&) = delete;
    ~PowerUpsContext();

    // Records take their values, the handler listens and the board controller fires
    // fireworks through it.
    void Enable();
    // The counters and the usage counters, for the save group.
    std::vector<ReactiveVariableBase*> SavedVariables();

    PowerUpsDataVariable_Configurable powerUpsDataConfig;
    CallToActionDataVariable_Configurable callToActionConfig;
    PowerUpPackVariable_Configurable shufflePackConfig;
    // Uses per power-up over all games (the call to action stops after the first).
    std::map<PowerUps, std::unique_ptr<IntVariable>> usageCounters;
    PowerUpsHandler handler;
    // The gameplay bar's buttons, by power-up.
    std::map<PowerUps, std::unique_ptr<PowerUpButton>> barButtons;
    // The pulse of each bar button.
    std::map<PowerUps, std::unique_ptr<PowerUpCallToAction>> callsToAction;
    // The no-moves popup's buttons: plain shuffle, thawing shuffle, bomb.
    std::unique_ptr<PowerUpButton> noMovesShuffleButton;
    std::unique_ptr<PowerUpButton> noMovesThawShuffleButton;
    std::unique_ptr<PowerUpButton> noMovesBombButton;
    // The rewarded ads the buttons show; the gameplay screens offer others through them.
    IRewardedAds& rewardedAds;

private:
    GameplayContext& _game;
};

}  // namespace mahjong
