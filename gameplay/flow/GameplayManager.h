#pragma once
// The game flow: one game from the moment a level is chosen until it is won, given up or
// left. Decides whether a level is resumed from its saved board or dealt anew, prepares the
// board record, has the board controller deal it, and after every completed move decides
// whether the game is won, stuck or goes on. Raises the gameplay events, asks the ads policy
// for the level interstitials, advances the player level after a progression win and
// switches between the gameplay, win, no-moves and home screens.
//
// One long-lived instance; no frame callback of its own. The operations marked "task"
// return at their first wait and go on in later frames.
#include <optional>
#include <string>
#include <vector>

#include "app/events/SimpleEvent.h"
#include "app/ui/UISystem.h"
#include "app/variables/ValueVariables.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/GameStartParameters.h"
#include "engine/Task.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/IGameFlow.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/board/IWisdomChallengeHandler.h"
#include "gameplay/flow/IAdsDisplayHandler.h"
#include "gameplay/flow/IAdventuresGameplayLogic.h"
#include "gameplay/flow/IAdventuresSystem.h"
#include "gameplay/flow/IDailyChallengeHandler.h"
#include "gameplay/flow/IHarmonyGroveHandler.h"
#include "gameplay/flow/INoAdsHandler.h"
#include "gameplay/flow/IRiverRaceSystem.h"
#include "levels/LevelsReader.h"

namespace mahjong {

class GameplayManager final : public IGameFlow {
public:
    // Delays of the end-of-move check.
    static constexpr double WinDelaySeconds = 0.5;
    static constexpr double StuckDelaySeconds = 1.25;

    struct Wiring {
        UISystem& uiSystem;
        IRiverRaceSystem& riverRaceSystem;
        BoardManager& boardManager;
        LevelsReader& levelsReader;
        IHarmonyGroveHandler& harmonyGroveHandler;
        IDailyChallengeHandler& dailyChallengeHandler;
        IAdsDisplayHandler& adsDisplayHandler;
        IAnalyticsHandler& analyticsHandler;
        IWisdomChallengeHandler& wisdomChallengeHandler;
        INoAdsHandler& noAdsHandler;
        IAdventuresGameplayLogic& adventuresGameplayLogic;
        IAdventuresSystem& adventuresSystem;
        IntVariable& selectedTileIdVariable;
        IntVariable& playerLevelVariable;
        IntVariable& completedLevelsInSessionVariable;
        IntVariable& debugSeedVariable;
        IntVariable& debugDifficultyVariable;
        BoolVariable& debugReviewLevelsVariable;
        UIStateBase& gameState;
        UIStateBase& mainState;
        UIStateBase& winState;
        UIStateBase& noMovesState;
        SimpleEvent& onGameplayStartedEvent;
        SimpleEvent& onGameplayFinishedEvent;
        SimpleEvent& onGameCompletedEvent;
        SimpleEvent& onGameRestartedEvent;
        TaskRunner& tasks;
        IRandom& random;
        ISoundPlayer& sounds;
    };

    explicit GameplayManager(Wiring wiring);
    GameplayManager(const GameplayManager&) = delete;
    GameplayManager& operator=(const GameplayManager&) = delete;
    ~GameplayManager() override;

    // Starts a game as requested: fresh, or again on the saved layout.
    void StartGame(GameStartParameters parameters);
    // Resumes the saved board of that game type.
    void RestoreGame(mahjong::GameType gameType);
    // Whether the saved board of that type can be resumed for that level. Makes that type's
    // slot the active one.
    bool CanRestoreGame(mahjong::GameType gameType, int level, bool checkMoves);
    // Starts the current game again.
    void RestartGame(const std::string& source);
    // Leaves the gameplay screen for the home screen.
    void LeaveGameplay();
    // The end-of-move decision (task): won, stuck or play goes on.
    Task<> CheckGameState(bool forceGameFinished) override;
    // Raises the gameplay-started event.
    void StartGameplay() override;
    // Whether a numeric level id is still part of the current configuration.
    bool IsLevelIdAvailableInConfigs(int levelId);
    mahjong::BoardData& BoardData() { return _boardManager.BoardData(); }

    Task<> StartNewGame(bool isNewLevel, std::string source);
    Task<> RestoreLastGame();
    Task<> ResetTiles();
    // Deals the board's level, else a fallback level (logged); false when neither can be
    // dealt, and the game is left for the home screen.
    bool InitializeNewBoard();
    // Debug menu: clears the board through the controller and checks the game.
    void Debug_WinGame();

private:
    Task<> RunCheckGameState(bool forceGameFinished);
    // Stops the routines of the game being replaced or left: a start still in its first
    // frames and an end-of-move check still waiting to open the no-moves popup.
    void StopPendingRoutines();
    // What the win needs of its board, taken when the game is won: another game may be
    // dealt into the same board before the win screen opens.
    struct WonGame {
        mahjong::GameType gameType = mahjong::GameType::Unknown;
        int tilesCollected = 0;
    };
    Task<> RunWin(WonGame won);
    void Win(const WonGame& won);
    bool IsGameplayCurrent() const { return _uiSystem.IsCurrent(_gameState); }

    UISystem& _uiSystem;
    IRiverRaceSystem& _riverRaceSystem;
    BoardManager& _boardManager;
    LevelsReader& _levelsReader;
    IHarmonyGroveHandler& _harmonyGroveHandler;
    IDailyChallengeHandler& _dailyChallengeHandler;
    IAdsDisplayHandler& _adsDisplayHandler;
    IAnalyticsHandler& _analyticsHandler;
    IWisdomChallengeHandler& _wisdomChallengeHandler;
    INoAdsHandler& _noAdsHandler;
    IAdventuresGameplayLogic& _adventuresGameplayLogic;
    IAdventuresSystem& _adventuresSystem;
    IntVariable& _selectedTileIdVariable;
    IntVariable& _playerLevelVariable;
    IntVariable& _completedLevelsInSessionVariable;
    IntVariable& _debugSeedVariable;
    IntVariable& _debugDifficultyVariable;
    BoolVariable& _debugReviewLevelsVariable;
    UIStateBase& _gameState;
    UIStateBase& _mainState;
    UIStateBase& _winState;
    UIStateBase& _noMovesState;
    SimpleEvent& _onGameplayStartedEvent;
    SimpleEvent& _onGameplayFinishedEvent;
    SimpleEvent& _onGameCompletedEvent;
    SimpleEvent& _onGameRestartedEvent;
    TaskRunner& _tasks;
    IRandom& _random;
    ISoundPlayer& _sounds;

    bool _isGameCompletedEventSent = false;
    // The current game has entered its win; a second check (say, the firework's and its
    // last match's) must not win it again.
    bool _gameWon = false;
    Task<> _startTask;
    Task<> _winTask;
    std::vector<Task<>> _pendingChecks;
};

}  // namespace mahjong
