#pragma once
// The test tools, for test devices only (opened from the version label): an attribution
// picker with a restart as a new player, a level browser (catalogue id, difficulty and
// seed), the in-game level overlay switch and win-now. Developer texts, not localized.
//
// Their simulator page runs the level designers' simulator on the browser's level (a rate
// and a seed search) and the exact solver on the board on screen, one deal or one slice
// of the search per frame; the results are the simulator's log lines, shown and logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "engine/Task.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/shell/IShellGameFlow.h"
#include "gameplay/shell/PlayerDataHandler.h"

namespace mahjong {

class GameResultSimulator;
class LevelReviewTool;
class LevelsReader;
class ParallelRunner;
class SteppedSolve;

class UIBehaviour_TestTools final : public ShellScreen {
public:
    struct Wiring {
        PlayerDataHandler& playerDataHandler;
        const DebugMenuDataVariable_Configurable& debugMenuConfig;
        IShellGameFlow& gameFlow;
        BoolVariable& levelOverlayVariable;
    };

    // Deals a rate simulates, playouts per deal, deals a seed search tries per level, and
    // solver positions visited per frame.
    static constexpr int32_t RateDeals = 10;
    static constexpr int32_t SimulationDepth = 50;
    static constexpr int64_t SeedSearchTries = 500;
    static constexpr int64_t SolveNodesPerFrame = 20'000;
    // Result lines the page keeps.
    static constexpr std::size_t ResultLines = 12;

    UIBehaviour_TestTools(ScreenHost& host, UIStateBase& state, Wiring wiring);
    ~UIBehaviour_TestTools() override;

    // The picker's lists: the cached attribution's value first, then the record's.
    std::vector<std::string> Networks() const;
    std::vector<std::string> Campaigns() const;

    // The level browser's choice.
    const std::string& LevelId() const { return _levelId; }
    LevelDifficulty Difficulty() const { return _difficulty; }
    int Seed() const { return _seed; }

    void StepNetwork(int step);
    void StepCampaign(int step);
    void StepLevel(bool next);
    void StepDifficulty(int step);
    void StepSeed(int step);
    void PlayLevel();
    void WinNow();

    // The catalogue the simulator reads; without it rate and seed search are unavailable.
    void EnableSimulator(const LevelsReader& levels);
    void ShowSimulator(bool shown);
    bool SimulatorShown() const;
    // The browser's level simulated RateDeals times with its seed (without one: the level's
    // own seed for the chosen difficulty, or drawn seeds for the level's own difficulty);
    // lists the deals outside the chosen difficulty's band (all of them for the level's own).
    void RateLevel();
    // A seed of the chosen difficulty for the browser's level, or with the level's own
    // difficulty one seed for each difficulty (the seeds field of a level string).
    void FindSeeds();
    // "Can this board still be won?" for the board on screen.
    void CheckStillWinnable();
    // The stop command: the running simulation or solve ends after its current step.
    void StopRun();
    bool Running() const { return !_run.IsDone(); }
    // What the page shows: the run's progress and the latest result lines.
    const std::string& ProgressText() const { return _progressText; }
    const std::vector<std::string>& Results() const { return _results; }
    // A tool of a feature built above the shell (ad-free days, offers), in a row of small
    // buttons under the others. Add before the screen is built.
    void AddFeatureAction(std::string name, std::string label, std::function<void()> action) {
        _featureActions.push_back({std::move(name), std::move(label), std::move(action)});
    }

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;

private:
    struct Stepper {
        UILabel::Ptr value;
    };
    Stepper AddStepper(Node& parent, float y, const std::string& name, const std::string& label,
                       std::function<void(int)> step);
    UIButton::Ptr AddAction(Node& parent, float y, const std::string& name, const std::string& label,
                            Color color, std::function<void()> action);
    void ApplyAttribution();
    void Refresh();
    void BuildSimulator(Node& parent, Vec2 size);
    // Runs step once a frame until it returns false, showing progress() in unit, then done.
    void StartRun(std::string name, std::string unit, std::function<bool()> step,
                  std::function<int64_t()> progress, std::function<void()> done);
    Task<> RunSteps(std::function<bool()> step, std::function<int64_t()> progress,
                    std::function<void()> done);
    void AddResult(const std::string& message);
    void SetProgress(std::string text);
    void RefreshSimulator();

    struct FeatureAction {
        std::string name;
        std::string label;
        std::function<void()> action;
    };

    Wiring _w;
    std::vector<FeatureAction> _featureActions;
    UIPopup::Ptr _view;
    Stepper _network, _campaign, _level, _difficultyRow, _seedRow;
    UIToggle::Ptr _overlay;
    size_t _networkIndex = 0;
    size_t _campaignIndex = 0;
    std::string _levelId;
    LevelDifficulty _difficulty = LevelDifficulty::Unknown;
    int _seed = -1;

    Node::Ptr _mainCard;
    Node::Ptr _simulatorCard;
    UILabel::Ptr _simulatorLevel, _progressLabel, _resultsLabel;
    std::unique_ptr<LevelReviewTool> _review;
    std::unique_ptr<ParallelRunner> _runner;
    std::unique_ptr<GameResultSimulator> _simulator;
    std::unique_ptr<SteppedSolve> _solve;
    Task<> _run;
    std::string _runName;
    std::string _runUnit;
    std::string _progressText;
    std::vector<std::string> _results;
};

}  // namespace mahjong
