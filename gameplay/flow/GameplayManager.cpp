/*
 * Drives a game from its start to a win, a dead end or an exit. Starting, restoring and restarting
 * all switch the board manager to a game type, prepare the board and leave the deal to a task that
 * first lets the selection clear. The end-of-move check then picks between a win, an auto-complete
 * attempt and the no-moves popup. Starting, restoring or leaving cancels the pending deal and
 * checks, while a win in progress runs on and is cancelled explicitly only on destruction.
 */
#include "gameplay/flow/GameplayManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Saturating.h"
#include "board/Text.h"

namespace mahjong {

namespace {

// A level id written as a decimal integer; generated ids are not.
std::optional<int> ParseLevelId(const std::string& id) {
    return ParseInt32(id);
}

bool Contains(const std::vector<int32_t>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

GameplayManager::GameplayManager(Wiring w)
    : _uiSystem(w.uiSystem),
      _riverRaceSystem(w.riverRaceSystem),
      _boardManager(w.boardManager),
      _levelsReader(w.levelsReader),
      _harmonyGroveHandler(w.harmonyGroveHandler),
      _dailyChallengeHandler(w.dailyChallengeHandler),
      _adsDisplayHandler(w.adsDisplayHandler),
      _analyticsHandler(w.analyticsHandler),
      _wisdomChallengeHandler(w.wisdomChallengeHandler),
      _noAdsHandler(w.noAdsHandler),
      _adventuresGameplayLogic(w.adventuresGameplayLogic),
      _adventuresSystem(w.adventuresSystem),
      _selectedTileIdVariable(w.selectedTileIdVariable),
      _playerLevelVariable(w.playerLevelVariable),
      _completedLevelsInSessionVariable(w.completedLevelsInSessionVariable),
      _debugSeedVariable(w.debugSeedVariable),
      _debugDifficultyVariable(w.debugDifficultyVariable),
      _debugReviewLevelsVariable(w.debugReviewLevelsVariable),
      _gameState(w.gameState),
      _mainState(w.mainState),
      _winState(w.winState),
      _noMovesState(w.noMovesState),
      _onGameplayStartedEvent(w.onGameplayStartedEvent),
      _onGameplayFinishedEvent(w.onGameplayFinishedEvent),
      _onGameCompletedEvent(w.onGameCompletedEvent),
      _onGameRestartedEvent(w.onGameRestartedEvent),
      _tasks(w.tasks),
      _random(w.random),
      _sounds(w.sounds) {}

// The win routine is not covered by StopPendingRoutines, so it is cancelled separately; otherwise
// it could resume and use a destroyed manager.
GameplayManager::~GameplayManager() {
    StopPendingRoutines();
    _winTask.Cancel();
}

// Cancels the deal and the checks but leaves the win routine alone, so a player who leaves during
// the win delay still gets the win recorded.
void GameplayManager::StopPendingRoutines() {
    _startTask.Cancel();
    for (auto& check : _pendingChecks)
        check.Cancel();
    _pendingChecks.clear();
}

// --- starting ---

void GameplayManager::StartGame(GameStartParameters parameters) {
    // A deal or check left over from the previous game would otherwise wake up and act on the
    // board being prepared here.
    StopPendingRoutines();
    // While this flag is set, a finished board starts no further win, so each new game has to
    // clear it.
    _gameWon = false;
    _boardManager.SwitchGameType(parameters.gameType);
    if (!IsGameplayCurrent()) _gameState.Activate();
    _boardManager.ResetBoard();

    mahjong::BoardData& board = BoardData();
    const bool progression = parameters.gameType == mahjong::GameType::Progression;
    // A level of -1 means the caller named none: progression takes the player's level, the other
    // types keep the level stored on the board.
    if (parameters.level == -1) parameters.level = progression ? _playerLevelVariable.Value() : board.Level;

    // Read before the board receives the new parameters. The difference from the player's level
    // becomes the new-level flag of the start event, so a stored 4 against a player level of 5
    // reports a new level.
    const int previousLevel = board.Level;
    const int currentLevel = _playerLevelVariable.Value();
    _wisdomChallengeHandler.OnGameStarted();

    // Has to run before Initialize, because it judges the saved board. Moves are not checked, so a
    // stuck board can still be dealt again.
    const bool canRestore = CanRestoreGame(parameters.gameType, parameters.level, false);
    // An empty id deals the saved layout again, except for a progression level that cannot
    // be resumed: the catalogue picks its layout.
    if (parameters.id.empty() && (!progression || canRestore)) parameters.id = board.Id;

    board.Initialize(parameters);
    // Progression is fresh when no layout id was given or recovered; the other types are fresh
    // when the saved game could not be resumed. A fresh game is attempt 1, and otherwise a stored
    // 3 becomes 4 and a stored 0 becomes 2.
    const bool fresh = progression ? parameters.id.empty() : !canRestore;
    board.Attempt = fresh ? 1 : std::max(board.Attempt, 1) + 1;

    _adsDisplayHandler.ShowLevelInterstitial(
        fresh ? LevelInterstitialPlacement::level_start : LevelInterstitialPlacement::level_restart,
        parameters.gameType);
    // The handle is kept so that a later start, restore or exit can cancel a deal still waiting
    // for its frames.
    _startTask = _tasks.Start(StartNewGame(previousLevel != currentLevel, parameters.source));
}

// The source is taken by value because the coroutine outlives the parameters of StartGame that it
// comes from.
Task<> GameplayManager::StartNewGame(bool isNewLevel, std::string source) {
    _sounds.PlaySound(SoundCues::GameplayEnter);
    co_await ResetTiles();
    if (InitializeNewBoard()) _analyticsHandler.SendLevelStartEvent(isNewLevel, source);
}

Task<> GameplayManager::ResetTiles() {
    _selectedTileIdVariable.Value(-1);
    // The views drop their selection before the deal.
    co_await NextFrame();
    co_await NextFrame();
}

// Returns true once a board is dealt, from the requested level or from the fallback. A level that
// is not found and one that fails to deal take the same fallback path.
bool GameplayManager::InitializeNewBoard() {
    mahjong::BoardData& board = BoardData();
    std::optional<LevelData> level;
    if (board.IsDailyChallengeGame()) {
        level = _levelsReader.GetLevelData(board.Id, -1, _dailyChallengeHandler.ConfigDifficulty());
    } else if (board.IsAdventureGame()) {
        level = _levelsReader.GetLevelData(board);
    } else {
        level = _levelsReader.GetCurrentLevelData(board.Id);
    }
    // Overrides apply only in review mode and only from 0 upwards, so the initial -1 keeps the
    // catalogue's value while 0 is a real override.
    if (level && _debugReviewLevelsVariable.Value()) {
        if (_debugSeedVariable.Value() >= 0) level->Seed = _debugSeedVariable.Value();
        if (_debugDifficultyVariable.Value() >= 0) {
            level->Difficulty = static_cast<LevelDifficulty>(_debugDifficultyVariable.Value());
        }
    }
    if (level && _boardManager.InitializeBoard(*level, true)) return true;

    // The board takes the fallback level's id, so a restart deals that level again rather
    // than failing the same way.
    Log::Error("Level '{}' ({}) cannot be dealt; dealing a level of bucket {} instead", board.Id,
               ToString(board.GameType), LevelsReader::FallbackBucket);
    std::optional<LevelData> fallback = _levelsReader.GetFallbackLevelData(board.Difficulty);
    if (fallback && _boardManager.InitializeBoard(*fallback, true)) return true;
    Log::Error("No fallback level can be dealt either; leaving the game");
    // Leaving cancels the start task, which is the one this call runs in. Returning false then
    // keeps the level-start event from being sent.
    LeaveGameplay();
    return false;
}

// Prepares the screen as StartGame does, but never initializes the board or touches its attempt
// count, since the saved game is to continue.
void GameplayManager::RestoreGame(mahjong::GameType gameType) {
    StopPendingRoutines();
    _gameWon = false;
    _boardManager.SwitchGameType(gameType);
    if (!IsGameplayCurrent()) _gameState.Activate();
    _boardManager.ResetBoard();
    _wisdomChallengeHandler.OnGameStarted();
    _boardManager.BoardView().ReloadTopBar();
    _adsDisplayHandler.ShowLevelInterstitial(LevelInterstitialPlacement::level_restore, gameType);
    _startTask = _tasks.Start(RestoreLastGame());
}

Task<> GameplayManager::RestoreLastGame() {
    _sounds.PlaySound(SoundCues::GameplayEnter);
    co_await ResetTiles();
    _boardManager.RestoreBoard();
}

// More than a query: it switches the board manager to the given type and leaves it there even when
// the answer is false.
bool GameplayManager::CanRestoreGame(mahjong::GameType gameType, int level, bool checkMoves) {
    _boardManager.SwitchGameType(gameType);
    mahjong::BoardData& board = BoardData();
    if (board.GameType != gameType || board.Level != level || !board.GameStarted || board.GameFinished()) {
        return false;
    }
    // Only ids that parse as integers are checked against the configuration; generated ids pass.
    if (auto id = ParseLevelId(board.Id); id && !IsLevelIdAvailableInConfigs(*id)) return false;
    return !checkMoves || board.HasAnyMoves(_random);
}

bool GameplayManager::IsLevelIdAvailableInConfigs(int levelId) {
    // The bucket is the id divided by 10000 without remainder, so 120034 looks up bucket 12. An
    // unknown bucket counts as 0.
    const auto bucketData = _levelsReader.GetDataForBucket(levelId / 10000);
    const int bucket = bucketData ? bucketData->Id : 0;

    const mahjong::BoardData& board = BoardData();
    std::optional<ProgressionData> progression;
    switch (board.GameType) {
        case mahjong::GameType::Adventure:
            progression = _adventuresGameplayLogic.GetProgressionData(board.ProgressionId, board.Level);
            break;
        case mahjong::GameType::Progression:
            // The stored player level is one behind the step it stands for, so a stored 4 asks for
            // step 5. The addition stops at the integer limit instead of overflowing.
            progression = _levelsReader.GetProgressionData(SaturatingAdd(_playerLevelVariable.Value(), 1));
            break;
        case mahjong::GameType::Daily: {
            const std::vector<int> buckets = _dailyChallengeHandler.ConfigBuckets();
            return std::find(buckets.begin(), buckets.end(), bucket) != buckets.end();
        }
        default:
            return true;
    }
    // Being listed by its own id or through its bucket is enough; without progression data the
    // level counts as unavailable.
    return progression && (Contains(progression->levels, levelId) || Contains(progression->buckets, bucket));
}

void GameplayManager::RestartGame(const std::string& source) {
    _onGameRestartedEvent.Invoke();
    mahjong::BoardData& board = BoardData();
    GameStartParameters parameters = board.IsAdventureGame() ? GameStartParameters(board, source)
                                                             : GameStartParameters(board.GameType, source);
    if (auto id = ParseLevelId(board.Id); id && !IsLevelIdAvailableInConfigs(*id)) {
        // The layout left the configuration: a new one from the same step.
        board.Id.clear();
        // Progression needs no branch here: with the board's id cleared, an empty id stays empty
        // in StartGame, which makes the game fresh and lets the catalogue choose.
        if (board.IsAdventureGame()) {
            parameters = _adventuresGameplayLogic.GetNewGameParameters(
                "", board.Level, source,
                _adventuresGameplayLogic.GetProgressionData(board.ProgressionId, board.Level),
                _adventuresSystem.CurrentProgressionData());
        } else if (board.IsDailyChallengeGame()) {
            parameters =
                _dailyChallengeHandler.GetNewGameParameters(_dailyChallengeHandler.CurrentDate(), source);
        }
    }
    StartGame(std::move(parameters));
}

void GameplayManager::StartGameplay() {
    _onGameplayStartedEvent.Invoke();
}

// --- leaving ---

void GameplayManager::LeaveGameplay() {
    StopPendingRoutines();
    mahjong::BoardData& board = BoardData();
    _selectedTileIdVariable.Value(-1);
    // Selection lives both in the shared id variable and in a flag on each tile, so both are
    // cleared.
    for (TileData& tile : board.Tiles)
        tile.IsSelected(false);

    // Settled before the board manager leaves. Only an unfinished game counts as cancelled and
    // asks for the quit interstitial.
    board.GameCanceled = !board.GameFinished();
    if (board.GameCanceled) {
        _adsDisplayHandler.ShowLevelInterstitial(LevelInterstitialPlacement::level_quit, board.GameType);
    }
    _boardManager.LeaveGameplay();
    _onGameplayFinishedEvent.Invoke();
    _mainState.Activate();
}

// --- the end-of-move check ---

Task<> GameplayManager::CheckGameState(bool forceGameFinished) {
    // Finished checks are dropped here so the list does not grow with every move. The new one is
    // both stored and returned, which lets StopPendingRoutines cancel a check that the caller is
    // awaiting.
    _pendingChecks.erase(std::remove_if(_pendingChecks.begin(), _pendingChecks.end(),
                                        [](const Task<>& task) { return task.IsDone(); }),
                         _pendingChecks.end());
    Task<> check = RunCheckGameState(forceGameFinished);
    _pendingChecks.push_back(check);
    return check;
}

Task<> GameplayManager::RunCheckGameState(bool forceGameFinished) {
    mahjong::BoardData& board = BoardData();

    // A finished adventure board with tiles left is cleaned up first; the clean-up checks
    // again, forced, when it is done.
    if (!forceGameFinished && board.IsAdventureGame() && board.HasAnyTileOnBoard() && board.GameFinished()) {
        // When the clean-up starts, the completed event goes out early and the flag stops Win from
        // sending it a second time.
        if (_boardManager.TryAutoCompleteGame()) {
            _onGameCompletedEvent.Invoke();
            _isGameCompletedEventSent = true;
        }
        co_return;
    }

    if (board.GameFinished() || forceGameFinished) {
        // Several checks can see the same finished board; only the first starts the win.
        if (_gameWon) co_return;
        _gameWon = true;
        // The win goes on even when the player leaves or starts another game meanwhile, so
        // it is not one of the pending checks.
        _winTask = _tasks.Start(RunWin({board.GameType, board.TilesCollected()}));
        co_return;
    }

    // With moves left the board may still qualify for auto-completion; the result does not matter
    // here.
    if (board.HasAnyMoves(_random)) {
        _boardManager.TryAutoCompleteGame();
        co_return;
    }

    // Counted before the wait, so a check cancelled during the delay still adds to the total.
    ++board.StuckTotal;
    co_await Delay(StuckDelaySeconds);
    // Holds the event and the popup back while another screen is current.
    co_await WaitUntil([this] { return IsGameplayCurrent(); });
    _analyticsHandler.SendLevelStuckEvent();
    _noMovesState.Activate();
}

// The game type and tile count are passed by value, taken when the board finished, because the
// board may belong to another game once the delay ends.
Task<> GameplayManager::RunWin(WonGame won) {
    // If the popup is shown, the win waits until gameplay is current again, even if the player
    // goes to another screen first.
    if (_noAdsHandler.TryToShowAdsExpiredPopup()) co_await WaitUntil([this] { return IsGameplayCurrent(); });
    _sounds.PlaySound(SoundCues::GameplayExit);
    co_await Delay(WinDelaySeconds);
    Win(won);
}

void GameplayManager::Win(const WonGame& won) {
    _adsDisplayHandler.ShowLevelInterstitial(LevelInterstitialPlacement::level_end, won.gameType);
    _analyticsHandler.SendLevelWinEvent();
    _analyticsHandler.SendWayfarerMilestone("level_win");
    // Skipped when the adventure clean-up already sent the event; the flag is then reset for the
    // next win.
    if (!_isGameCompletedEventSent) _onGameCompletedEvent.Invoke();
    _isGameCompletedEventSent = false;

    switch (won.gameType) {
        case mahjong::GameType::Daily:
            // The daily challenge shows its own screens.
            _analyticsHandler.SendFtueEvent("win_daily");
            _dailyChallengeHandler.OnLevelCompleted();
            break;
        case mahjong::GameType::Adventure:
            _completedLevelsInSessionVariable.Value(
                SaturatingAdd(_completedLevelsInSessionVariable.Value(), 1));
            // Adventure tiles count only once the grove is unlocked for adventures, while
            // progression adds them unconditionally.
            if (_harmonyGroveHandler.IsUnlockedForAdventures())
                _harmonyGroveHandler.AddTiles(won.tilesCollected);
            _winState.Activate();
            break;
        case mahjong::GameType::Progression:
            // Built before the level goes up: a stored level of 4 reports win_level_5.
            _analyticsHandler.SendFtueEvent(
                fmt::format("win_level_{}", SaturatingAdd(_playerLevelVariable.Value(), 1)), true);
            _completedLevelsInSessionVariable.Value(
                SaturatingAdd(_completedLevelsInSessionVariable.Value(), 1));
            _harmonyGroveHandler.AddTiles(won.tilesCollected);
            _riverRaceSystem.OnGameWon();
            // The win screen still sees the level that was just won.
            _winState.Activate();
            _playerLevelVariable.Value(SaturatingAdd(_playerLevelVariable.Value(), 1));
            break;
        default:
            break;
    }
}

// Moves every board tile to the stock and runs the ordinary unforced check, except for the
// firework objective, where no check is started here. The started task needs no handle of its own,
// as CheckGameState already keeps one for cancelling.
void GameplayManager::Debug_WinGame() {
    mahjong::BoardData& board = BoardData();
    const std::vector<TileData*> tiles = board.BoardTiles();
    _boardManager.MoveTilesToStock(tiles);
    _boardManager.OnTilesMovedToStock(tiles);
    if (board.Objective != LevelObjective::firework_tiles) _tasks.Start(CheckGameState(false));
}

}  // namespace mahjong
