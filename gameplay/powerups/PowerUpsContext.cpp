/*
 * Builds the power-up objects of a game and ties them to the board, the inventory and the save
 * group. Construction wires references and pointers between the records, the counters, the handler
 * and the buttons, so the order in which they are created matters. Enable() then starts the
 * records, the handler and the calls to action, and hands the handler to the board manager. The
 * destructor takes that handler back, since the board manager belongs to the game context and can
 * outlive this object.
 */
#include "gameplay/powerups/PowerUpsContext.h"

namespace mahjong {

namespace {

// Collects pointers, not copies, so the inventory must outlive the handler that receives this map.
std::map<PowerUps, InventoryResource*> Resources(Inventory& inventory) {
    std::map<PowerUps, InventoryResource*> resources;
    for (PowerUps powerUp : AllPowerUps)
        resources[powerUp] = &inventory.Resource(PowerUpName(powerUp));
    return resources;
}

}  // namespace

// The initializers follow the declaration order in the class. The three records come before the
// handler because it keeps a reference to powerUpsDataConfig. Each record starts from the default
// read out of the content under the same key that its remote value uses.
PowerUpsContext::PowerUpsContext(const GameplayPlatform& p, GameplayCore& core, GameplayContext& game,
                                 const PowerUpsServices& s)
    : powerUpsDataConfig(p.dispatcher, core.remoteConfigSystem, PowerUpsConfigKeys::PowerUpsData,
                         ReadContentDefault<PowerUpsData>(core.content, PowerUpsConfigKeys::PowerUpsData)),
      callToActionConfig(
          p.dispatcher, core.remoteConfigSystem, PowerUpsConfigKeys::CallToActionData,
          ReadContentDefault<CallToActionData>(core.content, PowerUpsConfigKeys::CallToActionData)),
      shufflePackConfig(p.dispatcher, core.remoteConfigSystem, PowerUpsConfigKeys::ShufflePack,
                        ReadContentDefault<PowerUpPackData>(core.content, PowerUpsConfigKeys::ShufflePack)),
      handler({.boardManager = game.boardManager,
               .gameplayManager = game.gameplayManager,
               .inputsHandler = core.inputsHandler,
               .analyticsHandler = s.analyticsHandler,
               .selectedTileIdVariable = core.selectedTileIdVariable,
               .resources = Resources(s.inventory),
               .conditionIsFirst = s.isFirstGame,
               .onSystemsInitializedEvent = s.onSystemsInitializedEvent,
               .onGameplayReadyEvent = core.onGameplayReadyEvent,
               .powerUpsDataConfig = powerUpsDataConfig,
               .fireworksAnimator = s.fireworksAnimator,
               .tasks = p.tasks,
               .random = p.random}),
      rewardedAds(s.rewardedAds),
      _game(game) {
    // Looks up the usage counter with operator[], which would insert a null entry for a missing
    // key, so the counters must exist before the first call.
    auto makeButton = [&](PowerUps powerUp, const char* placement, bool inGameplay,
                          const UIStateBase* state) {
        return std::make_unique<PowerUpButton>(
            PowerUpButton::Wiring{.powerUp = powerUp,
                                  .placement = placement,
                                  .inGameplay = inGameplay,
                                  .usageState = state,
                                  .usageCounterVariable = usageCounters[powerUp].get(),
                                  .powerUpsHandler = handler,
                                  .uiSystem = core.uiSystem,
                                  .inputsHandler = core.inputsHandler,
                                  .rewardedAds = s.rewardedAds,
                                  .sounds = p.sounds,
                                  .haptics = p.haptics,
                                  .tasks = p.tasks,
                                  .sendPowerUpEvent = s.sendPowerUpEvent});
    };
    // A separate loop fills the counters first because the buttons and calls to action below take
    // pointers and references to them.
    for (PowerUps powerUp : AllPowerUps)
        usageCounters[powerUp] = std::make_unique<IntVariable>(
            p.dispatcher, std::string("PlayerData_PowerUpUsage_") + PowerUpName(powerUp), 0);
    for (PowerUps powerUp : AllPowerUps) {
        // The call to action refers to the button itself, which lives on the heap and stays put as
        // the map grows.
        barButtons[powerUp] = makeButton(powerUp, GameplayPlacement, true, &core.gameplayState);
        callsToAction[powerUp] = std::make_unique<PowerUpCallToAction>(
            PowerUpCallToAction::Wiring{.button = *barButtons[powerUp],
                                        .powerUpsHandler = handler,
                                        .boardManager = game.boardManager,
                                        .uiSystem = core.uiSystem,
                                        .gameplayState = core.gameplayState,
                                        .selectedTileIdVariable = core.selectedTileIdVariable,
                                        .usageCounterVariable = *usageCounters[powerUp],
                                        .config = callToActionConfig,
                                        .gameplayReadyEvent = core.onGameplayReadyEvent,
                                        .tasks = p.tasks});
    }
    // The popup buttons pass inGameplay as false and watch the no-moves state. They share the
    // usage counters of the bar, so a shuffle from either place is counted under one variable.
    noMovesShuffleButton = makeButton(PowerUps::Shuffle, NoMovesPlacement, false, &core.noMovesState);
    noMovesThawShuffleButton = makeButton(PowerUps::Shuffle, NoMovesPlacement, false, &core.noMovesState);
    noMovesBombButton = makeButton(PowerUps::Bomb, NoMovesPlacement, false, &core.noMovesState);
}

// Runs before the members are destroyed, so the board manager no longer points at the handler when
// it goes.
PowerUpsContext::~PowerUpsContext() {
    _game.boardManager.SetPowerUpsHandler(nullptr);
}

// Records are enabled ahead of the handler and the calls to action that read them, and the board
// manager gets the handler last, once it is listening.
void PowerUpsContext::Enable() {
    powerUpsDataConfig.Enable();
    callToActionConfig.Enable();
    shufflePackConfig.Enable();
    handler.Enable();
    for (auto& [powerUp, callToAction] : callsToAction)
        callToAction->Enable();
    _game.boardManager.SetPowerUpsHandler(&handler);
}

// A power-up without an inventory resource still contributes its usage counter. The pointers refer
// to objects owned by the inventory and by this context, so the save group must not outlive them.
std::vector<ReactiveVariableBase*> PowerUpsContext::SavedVariables() {
    std::vector<ReactiveVariableBase*> variables;
    for (PowerUps powerUp : AllPowerUps) {
        if (InventoryResource* resource = handler.Resource(powerUp))
            variables.push_back(&resource->Variable());
        variables.push_back(usageCounters[powerUp].get());
    }
    return variables;
}

}  // namespace mahjong
