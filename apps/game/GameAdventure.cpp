// The composition root's wiring of the adventure event.
#include "apps/game/Game.h"

namespace mahjong {

void Game::WireAdventure() {
    // The adventure event: its levels and rewards go through the adventure gameplay, a won
    // adventure board counts for its step, and the event follows the clock once a second.
    _adventures.Connect({&_game.gameplayManager, &_game.boardManager, &_rewards.rewardsHandler,
                         &_engine.Haptics(), &_adventuresSystem});
    _adventuresSystem.SetGameplay(&_adventures);
    _adventuresSystem.sendEvent = [this](const std::string& name, EventParameters parameters) {
        _analytics.SendEvent(name, std::move(parameters));
    };
    _wiring.push_back(_core.onGameCompletedEvent.SubscribeScoped([this] {
        const BoardData& board = _game.boardManager.BoardData();
        if (board.IsAdventureGame()) _adventuresSystem.OnLevelWon(board.Level, board.ProgressionId);
    }));
    _wiring.push_back(_core.onGameRestartedEvent.SubscribeScoped([this] {
        const BoardData& board = _game.boardManager.BoardData();
        if (board.IsAdventureGame()) _adventuresSystem.OnLevelRestarted(board.Level);
    }));
    // From the end of loading, so that the launch's own reports come first.
    _wiring.push_back(_shell.onGameLoadedEvent.SubscribeScoped([this] {
        _adventuresSystem.Tick();
        _adventuresTicks = _core.timeUpdater.Register([this] { _adventuresSystem.Tick(); });
    }));
    _themes.adventureCollectionName = [this]() -> std::string {
        const std::optional<ProgressionData> step = _adventures.GetProgressionData(
            _adventuresSystem.CurrentProgressionData().id, _adventuresSystem.CurrentStep());
        return step ? step->collection_name : std::string();
    };
    _wiring.push_back(
        _adventuresSystem.currentEventChanged.SubscribeScoped([this] { _themes.LoadTilesCollection(); }));
    _hud.win.openAdventure = [this] { _adventureScreens.mapState.Activate(); };
    _groveScreens.grove.SetAdventureState(&_adventureScreens.mapState);
}

}  // namespace mahjong
