#pragma once
// A whole game without a window: the gameplay composition with the stand-in feature, ads,
// analytics and event handlers, a headless board view and animations, and a save group on
// a preferences store that the test owns (so a second fixture on the same store is the app
// started again). Frames run as the engine runs them: dispatcher, frame updaters, tasks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/IPreferencesStore.h"
#include "app/storage/StorageSystem.h"
#include "app/storage/TessalyGameData.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "features/adventure/AdventuresGameplayLogic.h"
#include "features/adventure/AdventuresSystem.h"
#include "features/daily/DailyChallengeHandler.h"
#include "features/grove/HarmonyGroveHandler.h"
#include "features/riverrace/RiverRaceSystem.h"
#include "gameplay/doubles/HeadlessBoardView.h"
#include "gameplay/doubles/HeadlessTileAnimationsHandler.h"
#include "gameplay/views/TileAnimationsHandler.h"
#include "gameplay/flow/GameplayContext.h"
#include "monetization/ads/AdsDisplayHandler.h"
#include "monetization/analytics/AnalyticsHandler.h"
#include "monetization/noads/NoAdsHandler.h"
#include "tests/app/FakeRemoteConfig.h"

namespace mahjong::testing {

// Layer 1: 0 (x 0), 1 (x 2), 2 (x 4) in a row, 3 (x 10) under 5, 4 (x 14) alone.
// Pairs {0, 4}, {2, 5}, {1, 3}.
inline constexpr const char* kRowAndStack = "10001|1|1;2;3|0;4|2;5|1;3||0;2;4;10;14|10";

// The wisdom challenge as a test sets it up: the tile it offers next, and the starts it saw.
class TestWisdomChallenge final : public IWisdomChallengeHandler {
public:
    void OnGameStarted() override { ++gamesStarted; }
    std::optional<TileDataSimplified> GetNextTile() override { return nextTile; }
    std::optional<TileDataSimplified> nextTile;
    int gamesStarted = 0;
};

class RecordingSounds final : public ISoundPlayer {
public:
    void PlaySound(const std::string& cue) override { played.push_back(cue); }
    std::vector<std::string> played;
};

// The engine's frame order on a fake clock: dispatcher, frame updaters, tasks.
class GameFrames {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    GameFrames(FakeClock& clock, Dispatcher& dispatcher, FrameUpdaters& updaters, TaskRunner& tasks)
        : _clock(clock), _dispatcher(dispatcher), _updaters(updaters), _tasks(tasks) {}

    void Step() { Run(FrameSeconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Frames of about one frame's length landing exactly `seconds` later.
    void Advance(double seconds) {
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / FrameSeconds)));
        const double start = _clock.RealtimeSeconds();
        for (int i = 1; i <= frames; ++i)
            Run(start + seconds * i / frames - _clock.RealtimeSeconds());
    }

private:
    void Run(double delta) {
        _clock.Advance(delta);
        _dispatcher.Drain();
        _updaters.Tick(delta);
        _tasks.Step();
    }

    FakeClock& _clock;
    Dispatcher& _dispatcher;
    FrameUpdaters& _updaters;
    TaskRunner& _tasks;
};

class GameFixture {
public:
    // sceneAnimations: the game runs the scene's tile animations handler in place of the
    // headless one (on the same headless board view).
    explicit GameFixture(IPreferencesStore& store, uint32_t seed = 7, bool sceneAnimations = false)
        : useSceneAnimations(sceneAnimations), random(seed), storage(store, updaters, {true, {&gameData}}) {
        analytics.SetBoardManager(&game.boardManager);
    }
    ~GameFixture() { tasks.CancelAll(); }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // Start-up: everything enabled, then the systems; returns once storage and remote
    // configuration are ready.
    void Start() {
        core.Enable();
        dailyConfig.Enable();
        daily.Enable();
        game.Enable();
        gameData.Enable();
        initializer.AddMainSystem(storage);
        initializer.AddMainSystem(core.remoteConfigSystem);
        initializer.AddMainSystem(core.uiSystem);
        initializer.Start();
        for (int i = 0; i < 600 && !initializer.MainSystemsInitialized(); ++i)
            frames.Step();
    }

    BoardManager& board() { return game.boardManager; }
    GameplayManager& flow() { return game.gameplayManager; }
    BoardData& boardData() { return game.boardManager.BoardData(); }
    UIStateBase* current() const { return core.uiSystem.currentState(); }
    HeadlessTileView& view(int32_t id) { return *boardView.GetHeadlessTileView(id); }
    void Tap(const TileData& tile) { view(tile.ID()).Tap(); }
    // Replaces the active board with a hand-written layout of the given game type, dealt
    // and laid out as the controller deals a level.
    void DealLayout(const std::string& levelString, GameType type = GameType::Progression,
                    LevelObjective objective = LevelObjective::unknown, bool animate = false) {
        if (!core.uiSystem.IsCurrent(core.gameplayState)) core.gameplayState.Activate();
        board().SwitchGameType(type);
        GameStartParameters parameters(type, "test");
        parameters.level = type == GameType::Progression ? core.playerLevelVariable.Value() : 1;
        parameters.objective = objective;
        boardData().Initialize(parameters);
        std::string error;
        std::optional<LevelData> level =
            LevelData::TryParse(levelString, LevelDifficulty::Medium, random, &error);
        if (!level) {
            ADD_FAILURE() << "bad layout: " << error;
            return;
        }
        level->InitializeConfigs(LevelType::Specific, 0, "", objective, "");
        board().InitializeBoard(*level, animate);
        if (animate) WaitForDeal();
    }
    TileData& Tile(int32_t id) { return *boardData().GetTile(id); }
    void TapPair(int32_t first, int32_t second) {
        Tap(Tile(first));
        Tap(Tile(second));
    }

    // Every tile on the board has a view showing it (the deal has placed them).
    bool Dealt() {
        return !core.inputsHandler.HasProcess(BlockerProcesses::Shuffle) && boardView.ActiveViews() > 0;
    }
    // Runs frames until the deal is over (at most ten seconds).
    void WaitForDeal() {
        for (int i = 0; i < 600 && !Dealt(); ++i)
            frames.Step();
    }

    bool useSceneAnimations;
    FakeClock clock;
    Dispatcher dispatcher;
    FrameUpdaters updaters;
    TaskRunner tasks{clock};
    GameFrames frames{clock, dispatcher, updaters, tasks};
    FakeRemoteConfig remote{dispatcher, /*fetchSucceeds=*/false};
    DefaultRandom random;
    LogHaptics haptics;
    RecordingSounds sounds;
    GameplayPlatform platform{clock,   dispatcher, updaters,           tasks, remote, random,
                              haptics, sounds,     MAHJONG_CONTENT_DIR};
    GameplayCore core{platform};

    TestWisdomChallenge wisdom;
    DailyChallengeVariable_Configurable dailyConfig{dispatcher, core.remoteConfigSystem,
                                                    ConfigKeys::DailyChallenge,
                                                    DailyChallengeHandler::DefaultConfig()};
    DailyChallengeHandler daily{clock, dispatcher, core.levelsReader, dailyConfig, core.dailyChallengeState};
    // Open from the first level, one expansion of area 1; adventures do not pay.
    HarmonyGroveConfigVariable_Configurable groveConfig{
        dispatcher, core.remoteConfigSystem, ConfigKeys::HarmonyGrove,
        HarmonyGroveConfig{true, false, 1, 1, {1000}, {{"tea_house", 100000, false, {}}}, false, 0, {}}};
    HarmonyGroveFlowConfigVariable_Configurable groveFlowConfig{dispatcher, core.remoteConfigSystem,
                                                                ConfigKeys::HarmonyGroveFlow};
    HarmonyGroveHandler grove{dispatcher, groveConfig, groveFlowConfig, core.playerLevelVariable,
                              {{1, {"tea_house"}}}};
    AdventuresGameplayLogic adventures{core.levelsReader, core.levelsRecords.levelsProgressionVariations,
                                       random};
    AdsDisplayHandler ads{core.levelsStartedInSessionVariable, core.interstitialPlacementsConfig};
    TimeUpdater timeUpdater{clock, updaters};
    NoAdsHandler noAds{dispatcher, timeUpdater, clock};
    AnalyticsHandler analytics{core.playerLevelVariable};
    RiverRaceSystem riverRace;
    AdventuresSystem adventuresSystem{clock, dispatcher, core.remoteConfigSystem,
                                      core.levelsRecords.levelsProgressionVariations};

    HeadlessBoardView boardView{clock, core.selectedTileIdVariable, core.inputsHandler, core.settingsHandler};
    HeadlessTileAnimationsHandler animations{tasks, core.inputsHandler, haptics};
    TileAnimationsHandler sceneAnimations{tasks, core.inputsHandler, haptics, sounds};
    GameplayContext game{
        platform,
        core,
        {wisdom, daily, grove, adventures, ads, noAds, analytics, riverRace, adventuresSystem},
        boardView,
        useSceneAnimations ? static_cast<ITileAnimationsHandler&>(sceneAnimations) : animations};

    TessalyGameData gameData{"game", core.SavedVariables()};
    StorageSystem storage;
    TessalyAutoInitializer initializer;
};

}  // namespace mahjong::testing
