/*
 * Builds a game in two stages and connects its parts by reference. The core reads the bundled
 * defaults and creates the configuration records, screens, variables and level catalogue; the
 * context then builds the board controller and the game flow on top of it. Both stages hand out
 * references to their own members, so the core, the collaborators and the views must outlive the
 * context. Construction leaves the records and the input handler disabled until the core is
 * enabled, which also brings up the home screen.
 */
#include "gameplay/flow/GameplayContext.h"

namespace mahjong {

namespace {

// Runs inside the core's initializer list, so the content member must already be constructed when
// the settings handler is.
SettingsDefaultsData SettingsDefaults(const ContentFiles& content) {
    return ReadContentDefault<SettingsDefaultsData>(content, ConfigKeys::SettingsDefaults);
}

}  // namespace

// Members are constructed in the order the class declares them, whatever the order of this list.
// Several depend on it: content comes before the records that read defaults from it, the UI system
// before its states, the gameplay state and the input blockers before the input handler, the
// board-changed event before the three board variables, and the records and player level before
// the levels reader. Moving a declaration in the header can hand a constructor an object that does
// not exist yet.
GameplayCore::GameplayCore(const GameplayPlatform& p)
    : remoteConfigSystem(p.remoteConfig, p.clock, p.updaters),
      timeUpdater(p.clock, p.updaters),
      content(p.contentRoot),
      levelsRecords(p.dispatcher, remoteConfigSystem, content),
      autoCompleteConfig(p.dispatcher, remoteConfigSystem, ConfigKeys::AutoCompleteData,
                         ReadContentDefault<AutoCompleteData>(content, ConfigKeys::AutoCompleteData)),
      feedbackConfig(p.dispatcher, remoteConfigSystem, ConfigKeys::TileFeedbackData,
                     ReadContentDefault<TileFeedbackData>(content, ConfigKeys::TileFeedbackData)),
      interstitialPlacementsConfig(
          p.dispatcher, remoteConfigSystem, ConfigKeys::InterstitialPlacements,
          ReadContentDefault<InterstitialPlacementsData>(content, ConfigKeys::InterstitialPlacements)),
      homeState(uiSystem, GameplayStates::Home),
      gameplayState(uiSystem, GameplayStates::Gameplay),
      winState(uiSystem, GameplayStates::Win),
      noMovesState(uiSystem, GameplayStates::NoMoves),
      dailyTilesCollectedState(uiSystem, GameplayStates::DailyTilesCollected),
      dailyChallengeState(uiSystem, GameplayStates::DailyChallenge),
      globalInputBlockProcesses(p.dispatcher, "global_input_block_processes"),
      inputsHandler(uiSystem, gameplayState, globalInputBlockProcesses),
      selectedTileIdVariable(p.dispatcher, "selected_tile_id", -1),
      playerLevelVariable(p.dispatcher, GameplayKeys::PlayerLevel, 0),
      completedLevelsInSessionVariable(p.dispatcher, "completed_levels_in_session", 0),
      levelsStartedInSessionVariable(p.dispatcher, "levels_started_in_session", 0),
      totalFlowerCollectedVariable(p.dispatcher, GameplayKeys::TotalFlowerCollected, 0),
      totalMemoryCollectedVariable(p.dispatcher, GameplayKeys::TotalMemoryCollected, 0),
      feedbackRedBlinking(p.dispatcher, "feedback_red_blinking", true),
      debugSeedVariable(p.dispatcher, "debug_seed", -1),
      debugDifficultyVariable(p.dispatcher, "debug_difficulty", -1),
      debugReviewLevelsVariable(p.dispatcher, "debug_review_levels", false),
      settingsHandler(p.dispatcher, SettingsDefaults(content)),
      boardDataVariable(p.dispatcher, GameplayKeys::BoardData, boardDataChangedEvent, p.clock),
      boardDataDailyChallengeVariable(p.dispatcher, GameplayKeys::BoardDataDailyChallenge,
                                      boardDataChangedEvent, p.clock),
      boardDataAdventuresVariable(p.dispatcher, GameplayKeys::BoardDataAdventures, boardDataChangedEvent,
                                  p.clock),
      levelsReader(LevelsContent::Load(content), playerLevelVariable, levelsRecords.levelsProgression,
                   levelsRecords.levelsProgressionVariations, levelsRecords.tilesSchemes,
                   levelsRecords.effectTilesParameters, p.random) {
    // Four full screens become root states. The no-moves and daily-tiles screens are popups and
    // are not registered here.
    uiSystem.AddRootState(homeState);
    uiSystem.AddRootState(gameplayState);
    uiSystem.AddRootState(winState);
    uiSystem.AddRootState(dailyChallengeState);
}

// Home is activated last, after the records and the input handler are enabled, so whatever reacts
// to the first screen finds them running.
void GameplayCore::Enable() {
    levelsRecords.Enable();
    autoCompleteConfig.Enable();
    feedbackConfig.Enable();
    interstitialPlacementsConfig.Enable();
    inputsHandler.Enable();
    homeState.Activate();
}

// The returned pointers lead into this object, so the core must live as long as the save group
// that uses them. The selected tile, the session counters and the debug overrides are left out, so
// a new core starts them from their constructor values, such as -1 for no selected tile.
std::vector<ReactiveVariableBase*> GameplayCore::SavedVariables() {
    std::vector<ReactiveVariableBase*> saved{
        &boardDataVariable,   &boardDataDailyChallengeVariable, &boardDataAdventuresVariable,
        &playerLevelVariable, &totalFlowerCollectedVariable,    &totalMemoryCollectedVariable};
    // Iterating by reference matters, because the address taken must be that of the setting itself
    // and not of a loop copy. With three settings the result holds nine pointers: the six above
    // and these.
    for (BoolVariable& setting : settingsHandler.Variables())
        saved.push_back(&setting);
    return saved;
}

// The two members refer to each other. The board manager is declared first, so it receives a
// reference to a game flow that is not constructed yet; its constructor may keep that reference
// but must not call through it. The flow in turn gets a finished board manager. Destruction runs
// the other way round: the flow goes first and cancels its tasks while the board manager still
// exists. Designated initializers must follow the field order of each Wiring struct, so a new
// dependency goes in the same position in both places.
GameplayContext::GameplayContext(const GameplayPlatform& p, GameplayCore& core,
                                 const GameplayCollaborators& c, IBoardView& boardView,
                                 ITileAnimationsHandler& tileAnimationsHandler)
    : boardManager(BoardManager::Wiring{
          .boardDataVariable = core.boardDataVariable,
          .boardDataDailyChallengeVariable = core.boardDataDailyChallengeVariable,
          .boardDataAdventuresVariable = core.boardDataAdventuresVariable,
          .gameFlow = gameplayManager,
          .wisdomChallengeHandler = c.wisdomChallengeHandler,
          .tileAnimationsHandler = tileAnimationsHandler,
          .inputsHandler = core.inputsHandler,
          .settingsHandler = core.settingsHandler,
          .analyticsHandler = c.analyticsHandler,
          .feedbackRedBlinking = core.feedbackRedBlinking,
          .playerLevel = core.playerLevelVariable,
          .highlightFreeTiles = core.settingsHandler.Variable(Settings::HighlightFreeTiles),
          .selectedTileIdVariable = core.selectedTileIdVariable,
          .dailyTilesCollectedState = core.dailyTilesCollectedState,
          .levelsStartedInSessionVariable = core.levelsStartedInSessionVariable,
          .totalFlowerCollectedVariable = core.totalFlowerCollectedVariable,
          .totalMemoryCollectedVariable = core.totalMemoryCollectedVariable,
          .boardDataChangedEvent = core.boardDataChangedEvent,
          .onWisdomChallengeTileCollectedEvent = core.onWisdomChallengeTileCollectedEvent,
          .onGameplayReadyEvent = core.onGameplayReadyEvent,
          .onBoardInitializedEvent = core.onBoardInitializedEvent,
          .autoCompleteConfig = core.autoCompleteConfig,
          .feedbackConfig = core.feedbackConfig,
          .tilesCollectionsDefinitionConfig = core.levelsRecords.tilesCollectionsDefinition,
          .tilesCollectionsProgressionConfig = core.levelsRecords.tilesCollectionsProgression,
          .boardView = boardView,
          .tasks = p.tasks,
          .random = p.random,
          .haptics = p.haptics,
          .sounds = p.sounds,
      }),
      gameplayManager(GameplayManager::Wiring{
          .uiSystem = core.uiSystem,
          .riverRaceSystem = c.riverRaceSystem,
          .boardManager = boardManager,
          .levelsReader = core.levelsReader,
          .harmonyGroveHandler = c.harmonyGroveHandler,
          .dailyChallengeHandler = c.dailyChallengeHandler,
          .adsDisplayHandler = c.adsDisplayHandler,
          .analyticsHandler = c.analyticsHandler,
          .wisdomChallengeHandler = c.wisdomChallengeHandler,
          .noAdsHandler = c.noAdsHandler,
          .adventuresGameplayLogic = c.adventuresGameplayLogic,
          .adventuresSystem = c.adventuresSystem,
          .selectedTileIdVariable = core.selectedTileIdVariable,
          .playerLevelVariable = core.playerLevelVariable,
          .completedLevelsInSessionVariable = core.completedLevelsInSessionVariable,
          .debugSeedVariable = core.debugSeedVariable,
          .debugDifficultyVariable = core.debugDifficultyVariable,
          .debugReviewLevelsVariable = core.debugReviewLevelsVariable,
          .gameState = core.gameplayState,
          .mainState = core.homeState,
          .winState = core.winState,
          .noMovesState = core.noMovesState,
          .onGameplayStartedEvent = core.onGameplayStartedEvent,
          .onGameplayFinishedEvent = core.onGameplayFinishedEvent,
          .onGameCompletedEvent = core.onGameCompletedEvent,
          .onGameRestartedEvent = core.onGameRestartedEvent,
          .tasks = p.tasks,
          .random = p.random,
          .sounds = p.sounds,
      }) {}

}  // namespace mahjong
