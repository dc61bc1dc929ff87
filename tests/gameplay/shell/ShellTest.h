#pragma once
// A headless app shell for tests: the engine on a fake clock, an in-memory store, a remote
// configuration whose values the test sets, the real themes handler and recording stand-ins
// for the game flow, analytics and sounds. A second harness on the same store is the next
// launch.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/FrameUpdaters.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "board/BoardData.h"
#include "gameplay/board/SettingsVariablesHandler.h"
#include "gameplay/screens/ShellContext.h"
#include "levels/LevelsRecords.h"
#include "tests/app/FakeRemoteConfig.h"

namespace mahjong::testing {

class RecordingAnalytics final : public IAnalyticsHandler {
public:
    std::vector<std::string> ftueSteps;
    void SendFtueEvent(const std::string& step, bool /*checkLevel*/) override { ftueSteps.push_back(step); }
    void SendLevelStartEvent(bool, const std::string&) override {}
    void SendLevelWinEvent() override {}
    void SendLevelStuckEvent() override {}
    void SendLevelStuckActionEvent(const std::string&) override {}
    void SendWayfarerMilestone(const std::string&) override {}
    int Count(const std::string& step) const {
        return static_cast<int>(std::count(ftueSteps.begin(), ftueSteps.end(), step));
    }
};

class RecordingSounds final : public ISoundPlayer {
public:
    std::vector<std::string> played;
    void PlaySound(const std::string& cue) override { played.push_back(cue); }
    int Count(const std::string& cue) const {
        return static_cast<int>(std::count(played.begin(), played.end(), cue));
    }
};

// Records what the shell asks of the game flow; starting a game shows the gameplay screen.
class FakeShellFlow final : public IShellGameFlow {
public:
    explicit FakeShellFlow(UIStateBase& gameplayState) : _gameplayState(gameplayState) {}

    std::vector<std::string> calls;
    BoardData board;

    void StartProgressionGame(const std::string& source) override { Start("start " + source); }
    void PlayProgression(const std::string& source) override { Start("play " + source); }
    void StartDebugLevel(const std::string& id, LevelDifficulty difficulty, int seed) override {
        Start("debug " + id + " " + ToString(difficulty) + " " + std::to_string(seed));
    }
    std::string NeighbourLevelId(const std::string& id, bool next) const override {
        const int n = id.empty() ? 10001 : std::stoi(id);
        return std::to_string(next ? n + 1 : n - 1);
    }
    std::string CurrentLevelId() const override { return "10001"; }
    void WinNow() override { calls.push_back("win"); }
    const BoardData* CurrentBoard() const override { return &board; }

private:
    void Start(std::string call) {
        calls.push_back(std::move(call));
        _gameplayState.Activate();
    }
    UIStateBase& _gameplayState;
};

struct HarnessOptions {
    int width = 540;
    int height = 960;
    bool testDevice = false;
    std::map<std::string, std::string> remoteValues;
    bool enableThemes = true;
};

class ShellHarness {
public:
    explicit ShellHarness(std::shared_ptr<MemoryPreferencesStore> store = nullptr,
                          HarnessOptions options = {});
    ~ShellHarness();

    // Enables everything and starts the systems, as the game's root does.
    void Start();
    // Frames until the loading screen has given way (at most a few seconds).
    void StartAndLoad();
    void Seconds(double seconds) { engine.AdvanceSeconds(seconds); }
    void Frames(int count);
    // A tap at the reachable button of that name; false when there is none.
    bool Press(const std::string& name);
    bool Reachable(const std::string& name) const {
        return shell->Buttons().ScreenPosition(name).has_value();
    }
    std::string CurrentScreen() const;
    void Resize(int width, int height);

    std::shared_ptr<MemoryPreferencesStore> store;
    HarnessOptions options;
    Engine engine;
    FrameUpdaters updaters;
    FakeRemoteConfig remote;
    RemoteConfigSystem remoteConfigSystem;
    ContentFiles content;
    Facade facade;
    TessalyAutoInitializer initializer;
    UISystem ui;
    UIState home;
    UIState gameplay;
    IntVariable playerLevel;
    SettingsVariablesHandler settings;
    AutoCompleteDataVariable_Configurable autoComplete;
    IntVariable faceId;
    IntVariable backgroundId;
    ThemesHandler themes;
    RecordingAnalytics analytics;
    RecordingSounds sounds;
    FakeShellFlow flow;
    ShellVariables variables;
    std::unique_ptr<TessalyGameData> gameData;
    std::unique_ptr<StorageSystem> storage;
    std::unique_ptr<ShellContext> shell;

private:
    Subscription _updateHook;
};

}  // namespace mahjong::testing
