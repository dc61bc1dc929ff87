#pragma once
// Decides whether a power-up can be used now and carries each one out: shuffle, hint,
// undo and bomb, and the firework that a matched pair of firework tiles sets off. The
// counters are inventory resources; the buttons spend them, this handler never does.
//
// One long-lived instance on the main thread; the shuffle, the bomb and the firework run
// as tasks on the frame loop.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/events/SimpleEvent.h"
#include "app/variables/ValueVariables.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "engine/Task.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/IPowerUpsHandler.h"
#include "gameplay/flow/GameplayManager.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/powerups/IFireworksAnimator.h"
#include "gameplay/powerups/PowerUpsData.h"
#include "services/inventory/InventoryResource.h"

namespace mahjong {

class PowerUpsHandler final : public IPowerUpsHandler {
public:
    static constexpr const char* FireworkBlockerId = BlockerProcesses::UseFireworkPowerUp;

    struct Wiring {
        BoardManager& boardManager;
        GameplayManager& gameplayManager;
        InputsHandler& inputsHandler;
        IAnalyticsHandler& analyticsHandler;
        IntVariable& selectedTileIdVariable;
        std::map<PowerUps, InventoryResource*> resources;
        // The player's first game: the counters take their initial values.
        std::function<bool()> conditionIsFirst;
        SimpleEvent& onSystemsInitializedEvent;
        SimpleEvent& onGameplayReadyEvent;
        const PowerUpsDataVariable_Configurable& powerUpsDataConfig;
        IFireworksAnimator& fireworksAnimator;
        TaskRunner& tasks;
        IRandom& random;
    };

    explicit PowerUpsHandler(Wiring wiring);
    PowerUpsHandler(const PowerUpsHandler&) = delete;
    PowerUpsHandler& operator=(const PowerUpsHandler&) = delete;
    ~PowerUpsHandler() override;

    void Enable();
    void Disable();

    const PowerUpsData& Config() const { return _powerUpsDataConfig.Value(); }
    mahjong::BoardData& BoardData() { return _boardManager.BoardData(); }
    // The power-up's counter; null when it has none.
    InventoryResource* Resource(PowerUps powerUp) const;

    int GetPowerUpCount(PowerUps powerUp) const;
    bool CanUsePowerUp(PowerUps powerUp, bool inGameplay, bool removeIce);
    // Carries the power-up out; the shuffle and the bomb go on in later frames.
    void UsePowerUp(PowerUps powerUp);
    bool HasAnyTilesForBomb();
    void ResetShuffleData();
    bool HasPrecomputedShuffle() const { return _nextShuffleBoardData.has_value(); }

    void UseFireworkPowerUp(const std::vector<TileData*>& sourceTiles) override;
    Task<> AnimateFireworksForTiles(std::vector<TileData*> sourceTiles, std::vector<TileData*> targetTiles);

    // The shuffle, bomb or firework still running (tests wait on it).
    bool IsBusy() const;
    // Stops the shuffle, bombs and fireworks of the board being replaced or left.
    void StopRoutines();

    CallbackList<PowerUps> OnPowerUpUsedEvent;

private:
    void OnSystemsInitialized();
    void SetInitialValues();
    void Deselect() { _selectedTileIdVariable.Value(-1); }
    Task<> Shuffle();
    void Hint();
    void Undo();
    Task<> Bomb(int power);
    Task<> RunFirework(std::vector<TileData*> sourceTiles);
    // The tile to bomb first and the partners it may go with; empty partners when none.
    void ChooseBombPair(const std::vector<TileData*>& candidates, TileData*& first,
                        std::vector<TileData*>& partners);
    std::vector<TileData*> FireworkPartners(const std::vector<TileData*>& candidates,
                                            const TileData& tile) const;
    TileData* RandomOf(const std::vector<TileData*>& tiles);
    void Track(Task<> task);

    BoardManager& _boardManager;
    GameplayManager& _gameplayManager;
    InputsHandler& _inputsHandler;
    IAnalyticsHandler& _analyticsHandler;
    IntVariable& _selectedTileIdVariable;
    std::map<PowerUps, InventoryResource*> _resources;
    std::function<bool()> _conditionIsFirst;
    SimpleEvent& _onSystemsInitializedEvent;
    SimpleEvent& _onGameplayReadyEvent;
    const PowerUpsDataVariable_Configurable& _powerUpsDataConfig;
    IFireworksAnimator& _fireworksAnimator;
    TaskRunner& _tasks;
    IRandom& _random;

    std::optional<mahjong::BoardData> _nextShuffleBoardData;
    bool _nextShuffleRemoveIce = false;
    std::vector<Subscription> _subscriptions;
    std::vector<Task<>> _running;
    Task<> _initialValuesTask;
};

}  // namespace mahjong
