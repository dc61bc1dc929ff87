#pragma once
// The composition of one game: every variable, event, screen state, record and handler of
// the board controller and the game flow, created once and wired by reference. The game's
// composition root and the tests build it the same way:
//
//   GameplayCore core(platform);                      // state, records, screens, catalogue
//   ... feature, ads and analytics handlers on core ...
//   HeadlessBoardView view(...);                      // or the scene's board view
//   HeadlessTileAnimationsHandler animations(...);    // or the tweened one
//   GameplayContext game(platform, core, collaborators, view, animations);
//   TessalyGameData gameData("game", core.SavedVariables() + the features' variables);
//   StorageSystem storage(store, updaters, {true, {&gameData}});
//   core.Enable(); game.Enable(); gameData.Enable();
//   initializer: storage, core.remoteConfigSystem, core.uiSystem; Start();
//
// tests/gameplay/GameFixture.h is this recipe with the stand-ins and the headless views.
// Each frame: drain the dispatcher, tick the frame updaters, step the tasks (then tweens).
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/core/FrameUpdaters.h"
#include "app/events/GenericEvent.h"
#include "app/events/SimpleEvent.h"
#include "app/remote/RemoteConfigSystem.h"
#include "app/ui/UISystem.h"
#include "app/variables/ProcessesVariable.h"
#include "app/variables/TimeUpdater.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "base/Random.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/BoardDataVariable.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/SettingsVariablesHandler.h"
#include "gameplay/flow/GameplayManager.h"
#include "gameplay/input/InputsHandler.h"
#include "levels/ContentFiles.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

// Keys of the saved variables and names of the screens of a game.
namespace GameplayKeys {
inline constexpr const char* BoardData = "PlayerData_BoardData";
inline constexpr const char* BoardDataDailyChallenge = "PlayerData_BoardDataDailyChallenge";
inline constexpr const char* BoardDataAdventures = "PlayerData_BoardDataAdventures";
inline constexpr const char* PlayerLevel = "PlayerData_PlayerLevel";
inline constexpr const char* TotalFlowerCollected = "PlayerData_TotalFlowerCollected";
inline constexpr const char* TotalMemoryCollected = "PlayerData_TotalMemoryCollected";
}  // namespace GameplayKeys

namespace GameplayStates {
inline constexpr const char* Home = "home";
inline constexpr const char* Gameplay = "gameplay";
inline constexpr const char* Win = "win";
inline constexpr const char* NoMoves = "no_moves";
inline constexpr const char* DailyTilesCollected = "daily_tiles_collected";
inline constexpr const char* DailyChallenge = "daily_challenge";
}  // namespace GameplayStates

// What the host supplies: time, the frame, the tasks, the remote configuration service, the
// random source, haptics, sounds and where the content lives.
struct GameplayPlatform {
    const IClock& clock;
    Dispatcher& dispatcher;
    FrameUpdaters& updaters;
    TaskRunner& tasks;
    IRemoteConfigService& remoteConfig;
    IRandom& random;
    IHaptics& haptics;
    ISoundPlayer& sounds;
    std::string contentRoot;
};

// The shared state of a game: variables, events, screens, records and the level catalogue.
// Feature handlers are built on it before the controller and the flow.
class GameplayCore {
public:
    explicit GameplayCore(const GameplayPlatform& platform);
    GameplayCore(const GameplayCore&) = delete;
    GameplayCore& operator=(const GameplayCore&) = delete;

    // Records take their cached remote values, the input blockers start empty, the home
    // screen becomes current.
    void Enable();
    // The variables that belong in the save group.
    std::vector<ReactiveVariableBase*> SavedVariables();

    RemoteConfigSystem remoteConfigSystem;
    // Drives every timer variable of the game (events, offers, the ad-free period).
    TimeUpdater timeUpdater;
    ContentFiles content;
    LevelsRecords levelsRecords;
    AutoCompleteDataVariable_Configurable autoCompleteConfig;
    TileFeedbackDataVariable_Configurable feedbackConfig;
    InterstitialPlacementsDataVariable_Configurable interstitialPlacementsConfig;

    UISystem uiSystem;
    UIState homeState;
    UIState gameplayState;
    UIState winState;
    UIStatePopup noMovesState;
    UIStatePopup dailyTilesCollectedState;
    UIState dailyChallengeState;
    ProcessesVariable globalInputBlockProcesses;
    InputsHandler inputsHandler;

    SimpleEvent boardDataChangedEvent;
    IntEvent onWisdomChallengeTileCollectedEvent;
    SimpleEvent onGameplayReadyEvent;
    SimpleEvent onBoardInitializedEvent;
    SimpleEvent onGameplayStartedEvent;
    SimpleEvent onGameplayFinishedEvent;
    SimpleEvent onGameCompletedEvent;
    SimpleEvent onGameRestartedEvent;

    IntVariable selectedTileIdVariable;
    IntVariable playerLevelVariable;
    IntVariable completedLevelsInSessionVariable;
    IntVariable levelsStartedInSessionVariable;
    IntVariable totalFlowerCollectedVariable;
    IntVariable totalMemoryCollectedVariable;
    BoolVariable feedbackRedBlinking;
    IntVariable debugSeedVariable;
    IntVariable debugDifficultyVariable;
    BoolVariable debugReviewLevelsVariable;
    SettingsVariablesHandler settingsHandler;

    BoardDataVariable boardDataVariable;
    BoardDataVariable boardDataDailyChallengeVariable;
    BoardDataVariable boardDataAdventuresVariable;

    LevelsReader levelsReader;
};

// The handlers of other layers that the controller and the flow call.
struct GameplayCollaborators {
    IWisdomChallengeHandler& wisdomChallengeHandler;
    IDailyChallengeHandler& dailyChallengeHandler;
    IHarmonyGroveHandler& harmonyGroveHandler;
    IAdventuresGameplayLogic& adventuresGameplayLogic;
    IAdsDisplayHandler& adsDisplayHandler;
    INoAdsHandler& noAdsHandler;
    IAnalyticsHandler& analyticsHandler;
    IRiverRaceSystem& riverRaceSystem;
    IAdventuresSystem& adventuresSystem;
};

// The board controller and the game flow, wired to the core, the collaborators, the board
// view and the tile animations.
class GameplayContext {
public:
    GameplayContext(const GameplayPlatform& platform, GameplayCore& core,
                    const GameplayCollaborators& collaborators, IBoardView& boardView,
                    ITileAnimationsHandler& tileAnimationsHandler);
    GameplayContext(const GameplayContext&) = delete;
    GameplayContext& operator=(const GameplayContext&) = delete;

    // The board variables start saving themselves on the board-changed event.
    void Enable() { boardManager.Enable(); }

    BoardManager boardManager;
    GameplayManager gameplayManager;
};

}  // namespace mahjong
