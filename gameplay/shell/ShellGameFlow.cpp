/*
 * Turns the shell's requests into calls on the gameplay manager and the level reader. Starting a
 * game first sets the debug-review variable, so the manager is called with the mode already
 * chosen: false for normal play, true for a debug level.
 */
#include "gameplay/shell/ShellGameFlow.h"

#include <charconv>

#include "base/Log.h"
#include "board/LevelData.h"

namespace mahjong {

void ShellGameFlow::StartProgressionGame(const std::string& source) {
    _w.debugReviewLevelsVariable.Value(false);
    _w.gameplayManager.StartGame(GameStartParameters(GameType::Progression, source));
}

void ShellGameFlow::PlayProgression(const std::string& source) {
    _w.debugReviewLevelsVariable.Value(false);
    // The saved game is resumed only if the manager accepts it for the player's level; otherwise a
    // new one starts.
    if (_w.gameplayManager.CanRestoreGame(GameType::Progression, _w.playerLevelVariable.Value(), true)) {
        _w.gameplayManager.RestoreGame(GameType::Progression);
        return;
    }
    _w.gameplayManager.StartGame(GameStartParameters(GameType::Progression, source));
}

void ShellGameFlow::StartDebugLevel(const std::string& levelId, LevelDifficulty difficulty, int seed) {
    _w.debugReviewLevelsVariable.Value(true);
    // Seed and difficulty are stored before StartGame so they are in place when it runs.
    _w.debugSeedVariable.Value(seed);
    _w.debugDifficultyVariable.Value(static_cast<int>(difficulty));
    GameStartParameters parameters(GameType::Progression, "debug");
    parameters.id = levelId;
    parameters.difficulty = difficulty;
    Log::Info("Test tools: level {} difficulty {} seed {}", levelId, ToString(difficulty), seed);
    _w.gameplayManager.StartGame(std::move(parameters));
}

std::string ShellGameFlow::NeighbourLevelId(const std::string& levelId, bool next) const {
    int32_t id = 0;
    // A failed parse leaves id at 0, and parsing stops at the first non-digit, so "12a" gives 12.
    std::from_chars(levelId.data(), levelId.data() + levelId.size(), id);  // not a number: from the start
    return _w.levelsReader.GetLevelId(id, next);
}

std::string ShellGameFlow::CurrentLevelId() const {
    const auto level = _w.levelsReader.GetCurrentLevelData("");
    return level ? level->Id() : std::string();
}

void ShellGameFlow::WinNow() {
    const BoardData& board = _w.gameplayManager.BoardData();
    // Winning needs a started, unfinished board with tiles.
    if (!board.GameStarted || board.GameFinished() || board.BoardTiles().empty()) {
        Log::Info("Test tools: no game to win");
        return;
    }
    // The gameplay state is made current before the win is triggered.
    if (!_w.gameplayState.System().IsCurrent(_w.gameplayState)) _w.gameplayState.Activate();
    _w.gameplayManager.Debug_WinGame();
}

}  // namespace mahjong
