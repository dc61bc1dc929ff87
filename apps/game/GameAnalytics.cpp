// The composition root's wiring of analytics and the event log.
#include "apps/game/Game.h"

namespace mahjong {

void Game::WireAnalytics(const GameRunOptions& run) {
    if (!run.eventsLogPath.empty()) _eventLog.Open(run.eventsLogPath);
    _analytics.SetBoardManager(&_game.boardManager);
    _analytics.SetSettings(&_core.settingsHandler);
    _analytics.SetThemes(&_themes);
    _analytics.SetAdventureBoard(&_core.boardDataAdventuresVariable);
}

}  // namespace mahjong
