/*
 * A popup with two cards of the same size, one shown at a time: the main tools and the simulator
 * page. The steppers change the chosen attribution, level, difficulty and seed, and Refresh writes
 * them to the labels of both cards. Simulator actions prepare an operation and hand it to StartRun
 * as callbacks, which RunSteps then calls one step per frame, so the screen keeps responding.
 * Progress goes to one label and finished messages go through AddResult into a bounded list of
 * lines. EnableSimulator must have run before a level can be rated or searched for seeds.
 */
#include "gameplay/screens/UIBehaviour_TestTools.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "base/Log.h"
#include "board/BoardData.h"
#include "board/BoardEnums.h"
#include "levels/ExactSolver.h"
#include "levels/GameResultSimulator.h"
#include "levels/LevelReviewTool.h"
#include "levels/ParallelRunner.h"

namespace mahjong {

namespace {

constexpr Vec2 kToolsCardSize{980, 1640};
constexpr float kRowHeight = 150;

// The result has at least one entry, which lets callers use size() - 1 as the last index. If first
// is also in rest it appears twice.
std::vector<std::string> WithFirst(const std::string& first, const std::vector<std::string>& rest) {
    std::vector<std::string> list{first};
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
}

// A value that is not in the list gives 0, which for the attribution lists is the player's own
// cached value. Of duplicates, the first is found.
size_t IndexOf(const std::vector<std::string>& list, const std::string& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
}

size_t Step(size_t index, int step, size_t count) {
    if (count == 0) return 0;
    const long n = static_cast<long>(count);
    // The remainder of a negative number is negative in C++, hence the second + n. With 4 entries,
    // stepping back from 0 gives (-1 + 4) % 4 = 3, and stepping on from 3 gives 0.
    return static_cast<size_t>(((static_cast<long>(index) + step) % n + n) % n);
}

std::string Shown(const std::string& value) {
    return value.empty() ? "(none)" : value;
}

// The simulator draws from its own generator, rooted here: the same run rates alike.
constexpr uint64_t kSimulatorRandomSeed = 1;

// Log lines as the page shows them: tabs as wide gaps, one entry a line.
std::vector<std::string> ScreenLines(const std::string& message) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : message) {
        if (c == '\n') {
            // Empty lines are dropped, so "a\n\nb\tc" gives "a" and "b  c". The last line needs no
            // newline, as it is added after the loop.
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else if (c == '\t') {
            line += "  ";
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

UIBehaviour_TestTools::UIBehaviour_TestTools(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellScreen(host, state), _w(wiring) {}

UIBehaviour_TestTools::~UIBehaviour_TestTools() {
    // The run's frame points at this screen.
    _run.Cancel();
}

// Built anew at each call from the cached attribution and the current debug record, so the length
// may differ between calls. That is why users of the stored indices clamp them.
std::vector<std::string> UIBehaviour_TestTools::Networks() const {
    return WithFirst(_w.playerDataHandler.CachedAttribution().network,
                     _w.debugMenuConfig.Value().attribution_networks);
}

std::vector<std::string> UIBehaviour_TestTools::Campaigns() const {
    return WithFirst(_w.playerDataHandler.CachedAttribution().campaign,
                     _w.debugMenuConfig.Value().attribution_campaigns);
}

// Adds a caption on the left and a value between two round buttons, which call step with -1 and 1.
// The value label stays empty here; it is returned so that Refresh can write to it. The buttons
// are registered under the name with _prev and _next.
UIBehaviour_TestTools::Stepper UIBehaviour_TestTools::AddStepper(Node& parent, float y,
                                                                 const std::string& name,
                                                                 const std::string& label,
                                                                 std::function<void(int)> step) {
    const ShellArt& art = _host.Art();
    auto title = MakeLabel(name + "_label", label, 44, ShellColors::Muted, true, TextAlign::Left);
    title->SetLocalPosition({-kToolsCardSize.x / 2 + 60, y, 0});
    parent.AddChild(title);
    // The buttons are centred at -40 and 400 and are 100 wide, which leaves 340 between them for
    // the value, centred at 180.
    const float prevX = -40, nextX = kToolsCardSize.x / 2 - 90;
    auto prev = MakeRoundButton(art, name + "_prev", 100, ShellColors::Teal, "\u25C0");
    prev->SetLocalPosition({prevX, y, 0});
    prev->onClick = [step] { step(-1); };
    auto next = MakeRoundButton(art, name + "_next", 100, ShellColors::Teal, "\u25B6");
    next->SetLocalPosition({nextX, y, 0});
    next->onClick = [step] { step(1); };
    Stepper stepper;
    stepper.value = MakeLabel(name + "_value", "", 44, ShellColors::Ink, true);
    stepper.value->SetLocalPosition({(prevX + nextX) / 2, y, 0});
    parent.AddChild(prev);
    parent.AddChild(next);
    parent.AddChild(stepper.value);
    Register(name + "_prev", prev);
    Register(name + "_next", next);
    return stepper;
}

UIButton::Ptr UIBehaviour_TestTools::AddAction(Node& parent, float y, const std::string& name,
                                               const std::string& label, Color color,
                                               std::function<void()> action) {
    auto button = MakeButton(_host.Art(), name, {kToolsCardSize.x - 120, 116}, color, label, 48);
    button->SetLocalPosition({0, y, 0});
    button->onClick = std::move(action);
    parent.AddChild(button);
    Register(name, button);
    return button;
}

void UIBehaviour_TestTools::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.6f);
    _root->AddChild(_view);
    // The card grows by one row only when there are feature actions. The list is read here and
    // again at the end of Build, so an action added later gets no button.
    const float extraRows = _featureActions.empty() ? 0.0f : 1.0f;
    const Vec2 cardSize{kToolsCardSize.x, kToolsCardSize.y + extraRows * kRowHeight};
    auto card = MakePanel(art, "card", cardSize, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    _mainCard = card;

    float y = cardSize.y / 2 - 90;
    auto title = MakeLabel("title", "Test tools", 72, ShellColors::Ink, true);
    title->SetLocalPosition({0, y, 0});
    card->AddChild(title);
    AddCloseButton(card, MakeRoundButton(art, "close", 110, ShellColors::Red, "\u2715"),
                   {kToolsCardSize.x / 2 - 90, y, 0});

    y -= kRowHeight;
    _network = AddStepper(*card, y, "network", "Network", [this](int s) { StepNetwork(s); });
    y -= kRowHeight;
    _campaign = AddStepper(*card, y, "campaign", "Campaign", [this](int s) { StepCampaign(s); });
    y -= kRowHeight;
    AddAction(*card, y, "restart_attribution", "Restart as a new player", ShellColors::Red,
              [this] { _w.playerDataHandler.RestartGameWithSelectedAttribution(); });

    y -= kRowHeight * 1.2f;
    _level = AddStepper(*card, y, "level", "Level", [this](int s) { StepLevel(s > 0); });
    y -= kRowHeight;
    _difficultyRow = AddStepper(*card, y, "difficulty", "Difficulty", [this](int s) { StepDifficulty(s); });
    y -= kRowHeight;
    _seedRow = AddStepper(*card, y, "seed", "Seed", [this](int s) { StepSeed(s); });
    y -= kRowHeight;
    {
        const float gap = 20;
        const float width = (kToolsCardSize.x - 120 - gap) / 2;
        auto play =
            AddAction(*card, y, "play_level", "Play this level", ShellColors::Green, [this] { PlayLevel(); });
        // AddAction makes a button of full width, so both are resized and moved here: (860 - 20) /
        // 2 = 420 wide, centred at -220 and 220.
        play->SetSize({width, 116});
        play->SetLocalPosition({-(width + gap) / 2, y, 0});
        auto simulator =
            AddAction(*card, y, "simulator", "Simulator", ShellColors::Teal, [this] { ShowSimulator(true); });
        simulator->SetSize({width, 116});
        simulator->SetLocalPosition({(width + gap) / 2, y, 0});
    }

    y -= kRowHeight * 1.2f;
    auto overlayLabel =
        MakeLabel("level_overlay_label", "Level overlay", 44, ShellColors::Muted, true, TextAlign::Left);
    overlayLabel->SetLocalPosition({-kToolsCardSize.x / 2 + 60, y, 0});
    card->AddChild(overlayLabel);
    _overlay = MakeToggle(art, "level_overlay", {180, 92});
    _overlay->SetLocalPosition({kToolsCardSize.x / 2 - 150, y, 0});
    _overlay->onChanged = [this](bool on) { _w.levelOverlayVariable.Value(on); };
    card->AddChild(_overlay);
    Register("level_overlay", _overlay);
    y -= kRowHeight;
    AddAction(*card, y, "win_now", "Win now", ShellColors::Gold, [this] { WinNow(); });

    // Has to come before the early return below, or a screen without feature actions would have no
    // simulator page.
    BuildSimulator(*_view->Content(), cardSize);

    if (_featureActions.empty()) return;
    y -= kRowHeight;
    const float gap = 20;
    // All feature actions share one row, so each one more makes them narrower. Two give 420 each,
    // at x = -220 and 220; three give about 273 each.
    const float width = (kToolsCardSize.x - 120 - gap * static_cast<float>(_featureActions.size() - 1)) /
                        _featureActions.size();
    float x = -(kToolsCardSize.x - 120) / 2 + width / 2;
    for (const FeatureAction& feature : _featureActions) {
        auto button = MakeButton(art, feature.name, {width, 116}, ShellColors::Teal, "", 40);
        SetFittedText(*button->Label(), feature.label, 40, width - 30);
        button->SetLocalPosition({x, y, 0});
        button->onClick = feature.action;
        card->AddChild(button);
        Register(feature.name, button);
        x += width + gap;
    }
}

void UIBehaviour_TestTools::Activated() {
    const AttributionData& debug = _w.playerDataHandler.DebugAttribution();
    _networkIndex = IndexOf(Networks(), debug.network);
    _campaignIndex = IndexOf(Campaigns(), debug.campaign);
    // A level picked earlier is kept when the tools are opened again. Only an empty choice is
    // taken from the game.
    if (_levelId.empty()) _levelId = _w.gameFlow.CurrentLevelId();
    _overlay->SetOn(_w.levelOverlayVariable.Value());
    // Reopening starts on the main card even if the simulator page was showing before. This only
    // switches the cards and does not cancel a run.
    ShowSimulator(false);
    _view->Show(&_host.GetEngine().Tweens());
    Refresh();
}

void UIBehaviour_TestTools::Relabel() {
    Refresh();
}

void UIBehaviour_TestTools::Refresh() {
    const auto networks = Networks();
    const auto campaigns = Campaigns();
    // The index was stored against an earlier list. If the list has become shorter, its last entry
    // is shown instead of reading past the end.
    _network.value->SetText(Shown(networks[std::min(_networkIndex, networks.size() - 1)]));
    _campaign.value->SetText(Shown(campaigns[std::min(_campaignIndex, campaigns.size() - 1)]));
    _level.value->SetText(Shown(_levelId));
    _difficultyRow.value->SetText(_difficulty == LevelDifficulty::Unknown ? "level's own"
                                                                          : ToString(_difficulty));
    _seedRow.value->SetText(_seed < 0 ? "level's own" : std::to_string(_seed));
    RefreshSimulator();
}

// Network and campaign are sent together, so stepping one passes the current choice of the other
// along. The indices are clamped as in Refresh, so what is applied is what the labels show.
// Starting over with the choice is left to the restart button.
void UIBehaviour_TestTools::ApplyAttribution() {
    const auto networks = Networks();
    const auto campaigns = Campaigns();
    AttributionData data;
    data.network = networks[std::min(_networkIndex, networks.size() - 1)];
    data.campaign = campaigns[std::min(_campaignIndex, campaigns.size() - 1)];
    _w.playerDataHandler.SetPlayerAttributionData(data);
}

void UIBehaviour_TestTools::StepNetwork(int step) {
    _networkIndex = Step(_networkIndex, step, Networks().size());
    ApplyAttribution();
    Refresh();
}

void UIBehaviour_TestTools::StepCampaign(int step) {
    _campaignIndex = Step(_campaignIndex, step, Campaigns().size());
    ApplyAttribution();
    Refresh();
}

void UIBehaviour_TestTools::StepLevel(bool next) {
    const std::string id = _w.gameFlow.NeighbourLevelId(_levelId, next);
    // An empty id means there is no neighbour that way, so the current level stays.
    if (!id.empty()) _levelId = id;
    Refresh();
}

void UIBehaviour_TestTools::StepDifficulty(int step) {
    // Unknown (the level's own), then VeryEasy .. VeryHard.
    const int count = static_cast<int>(LevelDifficulty::VeryHard) + 2;
    const int index = static_cast<int>(_difficulty) + 1;
    // Unknown is -1, so adding 1 turns the difficulties into indices from 0 and the final - 1
    // turns them back. Stepping back from Unknown gives index -1, which wraps to count - 1 and so
    // to VeryHard.
    _difficulty = static_cast<LevelDifficulty>(((index + step) % count + count) % count - 1);
    Refresh();
}

void UIBehaviour_TestTools::StepSeed(int step) {
    // Every negative seed means the level's own, so -1 is the floor: stepping back from 0 gives
    // -1, and again stays at -1. Unlike the other steppers this one does not wrap.
    _seed = std::max(-1, _seed + step);
    Refresh();
}

void UIBehaviour_TestTools::PlayLevel() {
    if (_levelId.empty()) return;
    // The popup is closed before the level starts, so the tools do not stay open over the new
    // board. A difficulty of Unknown and a seed of -1 are passed on as they are.
    _host.GetUISystem().Close(_state);
    _w.gameFlow.StartDebugLevel(_levelId, _difficulty, _seed);
}

void UIBehaviour_TestTools::WinNow() {
    _host.GetUISystem().Close(_state);
    _w.gameFlow.WinNow();
}

// --- Simulator page ---

void UIBehaviour_TestTools::BuildSimulator(Node& parent, Vec2 size) {
    const ShellArt& art = _host.Art();
    // Takes the main card's size, including the extra row when there is one, so switching between
    // the two does not change the outline.
    _simulatorCard = MakePanel(art, "simulator_card", size, ShellColors::Cream, 64);
    parent.AddChild(_simulatorCard);
    Node& card = *_simulatorCard;

    float y = size.y / 2 - 90;
    auto title = MakeLabel("simulator_title", "Simulator", 72, ShellColors::Ink, true);
    title->SetLocalPosition({0, y, 0});
    card.AddChild(title);
    auto back = MakeRoundButton(art, "simulator_back", 110, ShellColors::Teal, "\u25C0");
    back->SetLocalPosition({-size.x / 2 + 90, y, 0});
    back->onClick = [this] { ShowSimulator(false); };
    card.AddChild(back);
    Register("simulator_back", back);

    y -= kRowHeight;
    _simulatorLevel = MakeLabel("simulator_level", "", 44, ShellColors::Muted, true);
    _simulatorLevel->SetLocalPosition({0, y, 0});
    card.AddChild(_simulatorLevel);
    y -= kRowHeight;
    AddAction(card, y, "sim_rate", "Rate this level", ShellColors::Green, [this] { RateLevel(); });
    y -= kRowHeight;
    AddAction(card, y, "sim_find_seeds", "Find seeds", ShellColors::Green, [this] { FindSeeds(); });
    y -= kRowHeight;
    AddAction(card, y, "sim_still_winnable", "Can this board still be won?", ShellColors::Gold,
              [this] { CheckStillWinnable(); });

    y -= kRowHeight;
    _progressLabel = MakeLabel("sim_progress", "", 44, ShellColors::Ink, true, TextAlign::Left);
    _progressLabel->SetLocalPosition({-size.x / 2 + 60, y, 0});
    card.AddChild(_progressLabel);
    auto stop = MakeButton(art, "sim_stop", {240, 116}, ShellColors::Red, "Stop", 48);
    stop->SetLocalPosition({size.x / 2 - 180, y, 0});
    stop->onClick = [this] { StopRun(); };
    card.AddChild(stop);
    Register("sim_stop", stop);

    // The result lines fill the rest of the card.
    const float top = y - kRowHeight / 2 - 20;
    // For a card 1640 high the progress row is at -20, so the results run from -115 down to -760
    // and the label is centred between them at -437.5.
    const float bottom = -size.y / 2 + 60;
    _resultsLabel = MakeLabel("sim_results", "", 34, ShellColors::Ink, false, TextAlign::Left, size.x - 120);
    _resultsLabel->SetLocalPosition({-size.x / 2 + 60, (top + bottom) / 2, 0});
    card.AddChild(_resultsLabel);
    // Both cards sit in the same popup, so this one starts hidden and ShowSimulator swaps them.
    _simulatorCard->SetVisible(false);
}

void UIBehaviour_TestTools::EnableSimulator(const LevelsReader& levels) {
    // The order matters: a run may hold an operation of the old simulator, so it is cancelled
    // first. The simulator was built on the review tool and the runner, so it goes before they are
    // replaced, and the new one is made last.
    _run.Cancel();
    _simulator.reset();
    _review = std::make_unique<LevelReviewTool>(levels);
    // One job: a step is one deal, on this thread.
    _runner = std::make_unique<ParallelRunner>(1);
    _simulator = std::make_unique<GameResultSimulator>(
        levels, *_review, DealLevelBoard, *_runner, kSimulatorRandomSeed,
        [this](const std::string& message) { AddResult(message); });
}

void UIBehaviour_TestTools::ShowSimulator(bool shown) {
    // Before Build there are no cards to switch.
    if (!_mainCard) return;
    _mainCard->SetVisible(!shown);
    _simulatorCard->SetVisible(shown);
    RefreshSimulator();
}

bool UIBehaviour_TestTools::SimulatorShown() const {
    return _simulatorCard && _simulatorCard->Visible();
}

void UIBehaviour_TestTools::RateLevel() {
    // The checks run in this order because the review tool is made together with the simulator and
    // must not be used without it. The rating call below takes no level id, so the level has to be
    // loaded into the review tool first.
    if (!_simulator || _levelId.empty() || !_review->LoadLevel(_levelId)) {
        AddResult("Rate: no level to simulate");
        return;
    }
    // A difficulty without a seed rates the level's own seed for it, as the tool's rate does.
    int32_t seed = _seed;
    // A seed picked by hand wins over the difficulty's seed. With neither picked, or with no level
    // for that difficulty, -1 is passed.
    if (seed < 0 && _difficulty != LevelDifficulty::Unknown) {
        if (std::optional<LevelData> level = _simulator->SimulationLevel(_levelId, _difficulty))
            seed = level->Seed;
    }
    std::shared_ptr<SimulatorOperation> operation = _simulator->StartPrintSimulateActiveGameResults(
        RateDeals, seed, SimulationDepth, false, false, _difficulty);
    // The step callback shares ownership of the operation, so it lives as long as the run does,
    // even though this method returns at once.
    StartRun(
        "Rate", "deals", [operation] { return operation->Step(); },
        [this] { return _simulator->Progress.load(); }, {});
}

void UIBehaviour_TestTools::FindSeeds() {
    if (!_simulator || _levelId.empty() || !_review->LoadLevel(_levelId)) {
        AddResult("Seed search: no level to simulate");
        return;
    }
    // Without a difficulty the loaded level is simulated for SeedSearchTries deals, with the flag
    // after the depth set to true where RateLevel passes false. With a difficulty the search is
    // for seeds that give it, and the level id is passed directly.
    std::shared_ptr<SimulatorOperation> operation =
        _difficulty == LevelDifficulty::Unknown
            ? _simulator->StartPrintSimulateActiveGameResults(static_cast<int32_t>(SeedSearchTries), -1,
                                                              SimulationDepth, true, false, _difficulty)
            : _simulator->StartFindGameSeedForDifficulty(_levelId, SimulationDepth, _difficulty,
                                                         SeedSearchTries);
    StartRun(
        "Seed search", "deals", [operation] { return operation->Step(); },
        [this] { return _simulator->Progress.load(); }, {});
}

void UIBehaviour_TestTools::CheckStillWinnable() {
    const BoardData* board = _w.gameFlow.CurrentBoard();
    if (!board || board->Tiles.empty()) {
        AddResult("Still winnable: no board in play");
        return;
    }
    // If the constructor rejects the board, _solve is not assigned, so an earlier solve and a run
    // stepping it go on undisturbed. If it succeeds, the earlier solve is replaced, and StartRun
    // cancels the run that used it before another frame can step it.
    try {
        _solve = std::make_unique<SteppedSolve>(*board);
    } catch (const std::invalid_argument& error) {
        AddResult(std::string("Still winnable: ") + error.what());
        return;
    }
    // SteppedSolve::Step returns true when finished, while a run expects true for more work, hence
    // the negation. The work per frame is bounded by SolveNodesPerFrame.
    StartRun(
        "Still winnable", "positions", [this] { return !_solve->Step(SolveNodesPerFrame); },
        [this] { return _solve->Nodes(); },
        [this] {
            const SolveResult& result = _solve->Result();
            switch (result.result) {
                case SolveOutcome::Winnable:
                    AddResult(fmt::format("Still winnable: yes, in {} moves ({} positions)",
                                          result.moves.size(), result.nodes));
                    break;
                case SolveOutcome::Unwinnable:
                    AddResult(fmt::format("Still winnable: no ({} positions)", result.nodes));
                    break;
                case SolveOutcome::Unknown:
                    AddResult(
                        fmt::format("Still winnable: unknown, stopped after {} positions", result.nodes));
                    break;
            }
        });
}

// Asks the work to stop instead of cancelling the task, because a cancelled task would skip its
// last progress line and the done callback. Which kind of run is active is not recorded, so both
// are asked, and either may be missing.
void UIBehaviour_TestTools::StopRun() {
    if (_simulator) _simulator->StopPrintSimulateActiveGameResults();
    if (_solve) _solve->Stop();
}

void UIBehaviour_TestTools::StartRun(std::string name, std::string unit, std::function<bool()> step,
                                     std::function<int64_t()> progress, std::function<void()> done) {
    // One run at a time: a new one replaces the one running.
    _run.Cancel();
    _runName = std::move(name);
    _runUnit = std::move(unit);
    // Set before the task starts, so that it cannot overwrite progress from the first step.
    SetProgress(_runName + ": started");
    _run = _host.GetEngine().Tasks().Start(RunSteps(std::move(step), std::move(progress), std::move(done)));
}

// The callbacks are taken by value on purpose: they are kept in the coroutine's frame and survive
// its suspensions, where references to the caller's arguments would dangle. The name and unit are
// read from the members, which works because only one run exists at a time.
Task<> UIBehaviour_TestTools::RunSteps(std::function<bool()> step, std::function<int64_t()> progress,
                                       std::function<void()> done) {
    for (;;) {
        const bool more = step();
        // Written after the step, so the count includes it: "Rate: 12 deals" while running, "Rate:
        // done, 20 deals" at the end. The last step leaves the loop without waiting for another
        // frame.
        SetProgress(fmt::format("{}: {}{} {}", _runName, more ? "" : "done, ", progress(), _runUnit));
        if (!more) break;
        co_await NextFrame();
    }
    if (done) done();
}

// The log gets the message whole, while the page keeps it as separate lines so that old ones can
// be dropped one by one.
void UIBehaviour_TestTools::AddResult(const std::string& message) {
    Log::Error("{}", message);
    for (std::string& line : ScreenLines(message))
        _results.push_back(std::move(line));
    // Drops the oldest lines, so with three too many the first three go. The size check also keeps
    // end() - ResultLines inside the list.
    if (_results.size() > ResultLines)
        _results.erase(_results.begin(), _results.end() - static_cast<std::ptrdiff_t>(ResultLines));
    RefreshSimulator();
}

void UIBehaviour_TestTools::SetProgress(std::string text) {
    _progressText = std::move(text);
    RefreshSimulator();
}

void UIBehaviour_TestTools::RefreshSimulator() {
    // Results and progress can arrive before the page is built. They are kept in _results and
    // _progressText, and the first refresh after Build shows them.
    if (!_simulatorLevel) return;
    const std::string difficulty =
        _difficulty == LevelDifficulty::Unknown ? "level's own" : ToString(_difficulty);
    SetFittedText(*_simulatorLevel,
                  fmt::format("Level {}, {}, seed {}", Shown(_levelId), difficulty,
                              _seed < 0 ? "drawn" : std::to_string(_seed)),
                  44, kToolsCardSize.x - 120);
    // 980 - 120 - 300 = 560: the text starts at -430 and ends by 130, clear of the stop button,
    // whose left edge is at 190.
    SetFittedText(*_progressLabel, _progressText, 40, kToolsCardSize.x - 120 - 300);
    std::string text;
    for (const std::string& line : _results)
        text += (text.empty() ? "" : "\n") + line;
    _resultsLabel->SetText(text);
}

}  // namespace mahjong
