/*
 * Takes a board from deal to finish. A level is dealt into the active slot's BoardData, turned
 * into tile views and laid out; taps, drops, hints and auto-complete then all go through
 * TryMatchTiles, which updates the model at once while a pair's animation is still playing.
 * Matches end in OnTilesMatched, which asks the game flow for a check once _matchingTiles is
 * empty. The views, the tasks and _matchingTiles work with raw pointers to the active board's
 * tiles, so ResetBoard has to run before that board is dealt anew.
 */
#include "gameplay/board/BoardManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Saturating.h"
#include "gameplay/board/BlockerProcessScope.h"

namespace mahjong {

namespace {

constexpr float kMoveToStockDuration = 0.3f;
constexpr float kMoveToBoardDuration = 0.3f;
constexpr double kAutoCompleteMessageWait = 1.3;
// Limits the clean-up of a finished adventure board. With kCleanUpDelay between pairs it leaves
// time for about 20 of them (2.0 / 0.1) before the win is forced.
constexpr double kCleanUpDuration = 2.0;
constexpr double kAutoCompleteEndWait = 1.0;
constexpr double kAutoCompleteRealMovesDelay = 0.3;
constexpr double kCleanUpDelay = 0.1;

bool Contains(const std::vector<TileData*>& tiles, const TileData* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

template <class Predicate>
bool Any(const std::vector<TileData*>& tiles, Predicate predicate) {
    return std::any_of(tiles.begin(), tiles.end(), [&](const TileData* t) { return predicate(*t); });
}

}  // namespace

BoardManager::BoardManager(Wiring w)
    : _boardDataVariable(w.boardDataVariable),
      _boardDataDailyChallengeVariable(w.boardDataDailyChallengeVariable),
      _boardDataAdventuresVariable(w.boardDataAdventuresVariable),
      _gameFlow(w.gameFlow),
      _wisdomChallengeHandler(w.wisdomChallengeHandler),
      _tileAnimationsHandler(w.tileAnimationsHandler),
      _inputsHandler(w.inputsHandler),
      _settingsHandler(w.settingsHandler),
      _analyticsHandler(w.analyticsHandler),
      _feedbackRedBlinking(w.feedbackRedBlinking),
      _playerLevel(w.playerLevel),
      _highlightFreeTiles(w.highlightFreeTiles),
      _selectedTileIdVariable(w.selectedTileIdVariable),
      _dailyTilesCollectedState(w.dailyTilesCollectedState),
      _levelsStartedInSessionVariable(w.levelsStartedInSessionVariable),
      _totalFlowerCollectedVariable(w.totalFlowerCollectedVariable),
      _totalMemoryCollectedVariable(w.totalMemoryCollectedVariable),
      _boardDataChangedEvent(w.boardDataChangedEvent),
      _onWisdomChallengeTileCollectedEvent(w.onWisdomChallengeTileCollectedEvent),
      _onGameplayReadyEvent(w.onGameplayReadyEvent),
      _onBoardInitializedEvent(w.onBoardInitializedEvent),
      _autoCompleteConfig(w.autoCompleteConfig),
      _feedbackConfig(w.feedbackConfig),
      _tilesCollectionsDefinitionConfig(w.tilesCollectionsDefinitionConfig),
      _tilesCollectionsProgressionConfig(w.tilesCollectionsProgressionConfig),
      _boardView(w.boardView),
      _tasks(w.tasks),
      _random(w.random),
      _haptics(w.haptics),
      _sounds(w.sounds) {
    // Done last, when every member is set, because the view receives a reference to this
    // controller. The power-ups handler is still null at this point.
    _boardView.AttachController(*this);
}

// The running routines were given *this or use its members, so they are stopped before those
// members go away.
BoardManager::~BoardManager() {
    _dealTask.Cancel();
    _autoCompleteTask.Cancel();
    for (auto& task : _matchTasks)
        task.Cancel();
}

void BoardManager::Enable() {
    _boardDataVariable.Enable();
    _boardDataDailyChallengeVariable.Enable();
    _boardDataAdventuresVariable.Enable();
}

void BoardManager::Disable() {
    _boardDataVariable.Disable();
    _boardDataDailyChallengeVariable.Disable();
    _boardDataAdventuresVariable.Disable();
}

// --- board slots ---

BoardDataVariable& BoardManager::ActiveBoardVariable() {
    // Reuses the slot choice of the const overload. Casting const away is valid because the
    // members are references to non-const variables.
    return const_cast<BoardDataVariable&>(std::as_const(*this).ActiveBoardVariable());
}

const BoardDataVariable& BoardManager::ActiveBoardVariable() const {
    switch (_activeGameType) {
        case mahjong::GameType::Adventure:
            return _boardDataAdventuresVariable;
        case mahjong::GameType::Daily:
            return _boardDataDailyChallengeVariable;
        // Progression and any game type without a slot of its own share the main board variable.
        default:
            return _boardDataVariable;
    }
}

mahjong::BoardData& BoardManager::BoardData() {
    return ActiveBoardVariable().ValueRef();
}

const mahjong::BoardData& BoardManager::BoardData() const {
    return ActiveBoardVariable().Value();
}

// Subscribes the same callback to all three variables and files the subscriptions under one
// handle, so a single UnsubscribeDataChanged drops them together. The callback is not told which
// slot changed.
int BoardManager::SubscribeDataChanged(std::function<void()> action) {
    std::vector<Subscription> subscriptions;
    for (BoardDataVariable* variable :
         {&_boardDataVariable, &_boardDataDailyChallengeVariable, &_boardDataAdventuresVariable}) {
        subscriptions.push_back(variable->SubscribeScoped(action));
    }
    // Handles count up from 1 and are not reused after an unsubscribe, so an old handle cannot
    // remove a newer subscriber.
    const int handle = _nextDataChangedHandle++;
    _dataChangedSubscriptions[handle] = std::move(subscriptions);
    return handle;
}

void BoardManager::UnsubscribeDataChanged(int handle) {
    // Erasing the entry destroys its scoped subscriptions, which ends them. An unknown handle
    // erases nothing.
    _dataChangedSubscriptions.erase(handle);
}

// --- board and layout ---

bool BoardManager::InitializeBoard(LevelData& level, bool animate) {
    // The views let go of the old tiles before the deal replaces them.
    ResetBoard();
    mahjong::BoardData& board = BoardData();
    std::vector<TileDataSimplified> forceTiles;
    // Forced tiles are picked by the game type already set on the slot's board. A daily board asks
    // for one DailyChallenge entry; a progression board takes the next wisdom tile if there is
    // one, but not in a tutorial level; an adventure board forces none.
    if (board.IsDailyChallengeGame()) {
        forceTiles.emplace_back(TileType::DailyChallenge, 1);
    } else if (board.IsProgressionGame() && level.TutorialId.empty()) {
        if (auto wisdomTile = _wisdomChallengeHandler.GetNextTile()) forceTiles.push_back(*wisdomTile);
    }

    // All deal steps share one try block, so a throw from any of them ends in the same logged
    // false, before views are created or events raised. The old views are already gone by then.
    try {
        board.Initialize(level, forceTiles, _random);
        if (board.IsProgressionGame()) {
            board.TilesCollectionName =
                _tilesCollectionsProgressionConfig.Value().GetTilesCollectionName(board.Level + 1);
        }
        board.InitializeTileSets(board.TilesCollectionName, _tilesCollectionsDefinitionConfig.Value(),
                                 _random);
        board.InitializeAdventureTiles(level);
    } catch (const std::exception& e) {
        Log::Error("Could not deal level {}: {}", level.Id(), e.what());
        return false;
    }

    // Views must exist before the layout, which positions tiles and may report gameplay-ready
    // straight away when animate is false.
    CreateTileViews();
    InitializeTilesOnBoard(animate);

    _onBoardInitializedEvent.Invoke();
    // Raised after the whole deal, so the slot that gets saved holds the finished board.
    _boardDataChangedEvent.Invoke();
    return true;
}

void BoardManager::RestoreBoard() {
    BoardData().GameRestored = true;
    CreateTileViews();
    InitializeTilesOnBoard(true);
}

// The views receive pointers to the elements of Tiles, not copies. Anything that replaces or moves
// those elements must first make the views let go, as ResetBoard does.
void BoardManager::CreateTileViews() {
    std::vector<TileData*> tiles;
    for (TileData& tile : BoardData().Tiles)
        tiles.push_back(&tile);
    _boardView.CreateTiles(tiles);
}

void BoardManager::InitializeTilesOnBoard(bool animate) {
    // Restored boards come through here too, so they count as started levels just like newly dealt
    // ones.
    _levelsStartedInSessionVariable.Value(SaturatingAdd(_levelsStartedInSessionVariable.Value(), 1));
    _matchingTiles.clear();

    if (animate) {
        _dealTask.Cancel();
        // With animation, OnGameplayReady runs only when the shuffle calls back. Cancelling the
        // deal also drops that callback, so a replaced board does not start gameplay.
        _dealTask = _tasks.Start(_tileAnimationsHandler.Shuffle(*this, [this] { OnGameplayReady(); }));
        return;
    }

    mahjong::BoardData& board = BoardData();
    // The fit factor is applied to tile scale here and to positions in GetPositionByGridPosition;
    // both must use the same one or tiles would overlap or drift apart.
    const float scale = mahjong::BoardData::TileScale * GetBoardScaleCoef();
    for (TileData& tile : board.Tiles) {
        if (tile.IsOnBoard()) {
            tile.SetBoardPosition(GetPositionByGridPosition(tile.GridPosition()), 0, false);
        } else if (tile.IsInStock()) {
            // A restored board can already have tiles in the stock. They are placed there without
            // a duration, so they do not fly across the board.
            tile.SetPosition(_boardView.StockPosition(), false, 0);
        }
        tile.SetScale(Float3{scale, scale, scale}, 0);
    }
    OnGameplayReady();
}

// Reached directly for an unanimated layout or from the shuffle's callback. Listeners of the ready
// event run before the game flow starts gameplay. Adventure boards send no start event to the
// analytics.
void BoardManager::OnGameplayReady() {
    _onGameplayReadyEvent.Invoke();
    const mahjong::BoardData& board = BoardData();
    if (board.IsProgressionGame()) {
        // The level variable counts from zero while the event name counts from one: a stored 0 is
        // sent as start_level_1.
        _analyticsHandler.SendFtueEvent(fmt::format("start_level_{}", SaturatingAdd(_playerLevel.Value(), 1)),
                                        true);
    } else if (board.IsDailyChallengeGame()) {
        _analyticsHandler.SendFtueEvent("start_daily", false);
    }
    _gameFlow.StartGameplay();
}

void BoardManager::ResetBoard() {
    // The routines hold tiles of the board being replaced.
    _dealTask.Cancel();
    // The tasks are cancelled before the reset event and the view reset, so no routine can resume
    // on a tile view that has been released.
    _autoCompleteTask.Cancel();
    for (auto& task : _matchTasks)
        task.Cancel();
    _matchTasks.clear();
    _matchingTiles.clear();  // those matches never end now
    // Listeners are told while the tile views still exist, so they can stop using them before the
    // view resets.
    OnBoardResetEvent.Invoke();
    _boardView.Reset();
}

// Computes the one factor that fits the whole grid into the view. The tighter axis decides: a view
// of 10 by 12 and a grid of 20 by 16 give min(0.5, 0.75) = 0.5, which keeps the tiles'
// proportions.
float BoardManager::GetBoardScaleCoef() const {
    const mahjong::BoardData& board = BoardData();
    const Float2 size = _boardView.Size();
    const float width =
        (mahjong::BoardData::TileSpacing.X + 2 * mahjong::BoardData::TileSize.X) * board.GridSize.X;
    const float height =
        (mahjong::BoardData::TileSpacing.Y + 2 * mahjong::BoardData::TileSize.Y) * board.GridSize.Y;
    // A board without tiles has no extent; nothing is scaled then.
    if (width <= 0 || height <= 0) return 1.0f;
    return std::min(size.X / width, size.Y / height);
}

// Grid positions step by half a tile, and the result is centred on the origin. With GridSize.X of
// 4, position 0 lies at 0 - 2 + 0.5 = -1.5 tile pitches, position 3 at 0 and position 6 at +1.5.
// Layers are only raised by the spacing, not centred.
Float3 BoardManager::GetPositionByGridPosition(const GridPos& position) const {
    const mahjong::BoardData& board = BoardData();
    const float c = GetBoardScaleCoef();
    const Float3 spacing = mahjong::BoardData::TileSpacing;
    const Float3 size = mahjong::BoardData::TileSize;
    return Float3{
        (spacing.X + 2 * size.X) * (0.5f * position.X - 0.5f * board.GridSize.X + 0.5f) * c,
        (spacing.Y + 2 * size.Y) * (0.5f * position.Y - 0.5f * board.GridSize.Y + 0.5f) * c,
        spacing.Z * position.Layer * c,
    };
}

void BoardManager::LeaveGameplay() {
    ResetBoard();
    // Called directly rather than through the event, so the slots are stamped and serialized even
    // if the variables are not enabled.
    _boardDataVariable.OnBoardDataChanged();
    _boardDataDailyChallengeVariable.OnBoardDataChanged();
    _boardDataAdventuresVariable.OnBoardDataChanged();
}

// --- player input ---

void BoardManager::OnTileTapped(TileData& tile, bool viewMoving) {
    // Checked before the input blockers, so a floating item still shakes while gameplay input is
    // blocked. It is never selected or matched by a tap.
    if (tile.IsFloatingItem()) {
        if (ITileView* view = _boardView.GetTileView(tile.ID())) view->Wobble({});
        return;
    }
    if (_inputsHandler.GameplayBlocked() || tile.IsMerged()) return;
    if (!tile.IsClickable()) {
        // A tile a tutorial keeps out of play: a shake says so.
        if (tile.IsOnBoard()) {
            _sounds.PlaySound(SoundCues::TapBlockedTile);
            if (ITileView* view = _boardView.GetTileView(tile.ID())) view->Wobble({});
        }
        return;
    }
    // Only a free tile is ignored while its view moves. A blocked one goes on to OnTileClicked and
    // still gets its feedback.
    if (tile.IsInteractable() && viewMoving) return;
    OnTileClicked(tile);
}

void BoardManager::OnTileClicked(TileData& tile) {
    const int selectedId = _selectedTileIdVariable.Value();
    if (!tile.IsInteractable()) {
        // Tapping a blocked tile also drops the current selection; -1 stands for no selection.
        if (selectedId != -1) _selectedTileIdVariable.Value(-1);
        WobbleTiles({&tile});
        _sounds.PlaySound(SoundCues::TapBlockedTile);
        _haptics.MediumImpact();
        return;
    }

    _haptics.LightImpact();
    TileData* selected = selectedId == -1 ? nullptr : BoardData().GetTile(selectedId);
    // A second tap on the selected tile deselects it. This has to come before the match attempt,
    // which would otherwise pair the tile with itself.
    if (selected == &tile) {
        _selectedTileIdVariable.Value(-1);
        _sounds.PlaySound(SoundCues::SelectSecond);
        return;
    }
    // A failed attempt has already wobbled both tiles inside TryMatchTiles. Control then falls
    // through and the tapped tile replaces the old selection.
    if (selected && TryMatchTiles({&tile, selected}, true, false, true)) {
        _selectedTileIdVariable.Value(-1);
        _sounds.PlaySound(SoundCues::SelectSecond);
        return;
    }
    // Nothing selected (or a stale id), or no match: the tapped tile becomes the selection.
    _selectedTileIdVariable.Value(tile.ID());
    _sounds.PlaySound(SoundCues::SelectFirst);
}

void BoardManager::OnTileDropped(TileData& dragged, TileData* target) {
    if (!_settingsHandler.GetValue(Settings::DragAndDrop) || !target) return;
    TryMatchTiles({&dragged, target}, false, false, true);
    // The selection is cleared whether or not the drop matched, so a later tap cannot pair with a
    // tile chosen before the drag.
    _selectedTileIdVariable.Value(-1);
}

// --- moves ---

bool BoardManager::IsMatchable(const TileData& candidate, const TileData& tile) const {
    return candidate.ID() != tile.ID() && mahjong::BoardData::CanMatchTiles(candidate, tile);
}

// The single entry for every match. A refused group wobbles and changes nothing else. An accepted
// one is put on the matching list and moved to the stock in the model; then it either flies as a
// pair and ends in OnMatchAnimationCompleted, or completes within this call.
bool BoardManager::TryMatchTiles(const std::vector<TileData*>& tiles, bool byClick, bool byFirework,
                                 bool checkInteractable) {
    bool ok = mahjong::BoardData::CanMatchTiles(tiles);
    // The auto-complete passes false here, because its clean-up may pair tiles that are still
    // covered or locked in.
    if (ok && checkInteractable)
        ok = std::all_of(tiles.begin(), tiles.end(), [](const TileData* t) { return t->IsInteractable(); });
    if (!ok) {
        WobbleTiles(tiles);
        return false;
    }

    mahjong::BoardData& board = BoardData();
    // One highlighted tile in the match is enough to clear the highlight from the whole board,
    // including a hinted partner that was not used.
    if (Any(tiles, [](const TileData& t) { return t.IsHighlighted(); })) {
        for (TileData* t : board.BoardTiles())
            t->IsHighlighted(false);
    }
    // Registered before anything else happens to the tiles, so that another match ending meanwhile
    // finds the list non-empty and does not trigger the end-of-move check.
    OnTilesStartMatch(tiles);

    ITileView* first = tiles.size() == 2 ? _boardView.GetTileView(tiles[0]->ID()) : nullptr;
    ITileView* second = tiles.size() == 2 ? _boardView.GetTileView(tiles[1]->ID()) : nullptr;
    // The flying animation needs exactly two tiles with a view each. Larger groups, and pairs
    // missing a view, take the immediate path below.
    if (first && second) {
        StartMatchAnimation(*tiles[0], *tiles[1]);
        // The model moves while the pair is still flying. OnMatchAnimationCompleted depends on
        // this: a tile it finds on the board must have been brought back.
        OnTilesMovedToStock(tiles);
        board.AddMove(tiles, byClick, byFirework);
        return true;
    }

    // Without a pair animation the match completes at once. The model is updated first, so
    // that the end-of-move check which may follow sees the tiles gone.
    OnTilesMovedToStock(tiles);
    board.AddMove(tiles, byClick, byFirework);
    if (Any(tiles, [](const TileData& t) { return t.IsWisdomChallenge(); })) {
        OnWisdomTilesMatched(tiles);
    } else {
        MoveTilesToStock(tiles);
    }
    if (Any(tiles, [](const TileData& t) { return t.IsDailyChallenge(); }))
        PlayDailyTilesCollectedAnimation();
    OnTilesMatched(tiles);
    return true;
}

void BoardManager::StartMatchAnimation(TileData& first, TileData& second) {
    // Several pairs can fly at once, each with its own task. Finished ones are dropped here so the
    // list does not grow through the level.
    ForgetFinishedTasks();
    ITileView* firstView = _boardView.GetTileView(first.ID());
    ITileView* secondView = _boardView.GetTileView(second.ID());
    _matchTasks.push_back(_tasks.Start(_tileAnimationsHandler.MashTiles(*this, *firstView, *secondView)));
}

void BoardManager::ForgetFinishedTasks() {
    _matchTasks.erase(std::remove_if(_matchTasks.begin(), _matchTasks.end(),
                                     [](const Task<>& task) { return task.IsDone(); }),
                      _matchTasks.end());
}

void BoardManager::OnTilesStartMatch(const std::vector<TileData*>& tiles) {
    for (TileData* tile : tiles) {
        // A tile is listed once even if its match is announced twice. Nothing in the list is
        // counted, only its presence.
        if (!Contains(_matchingTiles, tile)) _matchingTiles.push_back(tile);
    }
}

// Takes the tiles off the matching list. OnTilesMatched uses it for completed matches as well, not
// just for cancelled ones.
void BoardManager::OnTilesMatchCancelled(const std::vector<TileData*>& tiles) {
    _matchingTiles.erase(std::remove_if(_matchingTiles.begin(), _matchingTiles.end(),
                                        [&](TileData* t) { return Contains(tiles, t); }),
                         _matchingTiles.end());
}

void BoardManager::OnMatchAnimationCompleted(TileData& first, TileData& second, Float3 meetingPoint) {
    // Both tiles left the board in the model when the match began; only the views and the
    // bookkeeping are settled here.
    const std::vector<TileData*> pair{&first, &second};
    if (first.IsOnBoard() || second.IsOnBoard()) {
        // An undo brought a tile back while the pair was flying.
        OnTilesMatchCancelled(pair);
        return;
    }
    if (first.IsWisdomChallenge() || second.IsWisdomChallenge()) {
        for (TileData* tile : pair)
            tile->SetPosition(meetingPoint, false, 0);
        // The wisdom piece message hands the pair back through OnTilesMatched.
        OnWisdomTilesMatched(pair);
        return;
    }
    for (TileData* tile : pair)
        tile->SetPosition(_boardView.StockPosition(), false, 0);
    if (first.IsDailyChallenge() || second.IsDailyChallenge()) {
        // The daily tile overlay hands the pair back through OnTilesMatched.
        PlayDailyTilesCollectedAnimation();
        return;
    }
    OnTilesMatched(pair);
}

// Updates the model first and then raises the change event, so the save sees the tiles gone.
// Firework and milestone handling follow from the same call, for animated and immediate matches
// alike.
void BoardManager::OnTilesMovedToStock(const std::vector<TileData*>& tiles) {
    BoardData().MoveTilesToStock(tiles);
    _boardDataChangedEvent.Invoke();
    if (_powerUpsHandler && Any(tiles, [](const TileData& t) { return t.Type() == TileType::Firework; })) {
        _powerUpsHandler->UseFireworkPowerUp(tiles);
    }
    SendCollectionMilestones(tiles);
}

void BoardManager::SendCollectionMilestones(const std::vector<TileData*>& tiles) {
    for (const TileData* tile : tiles) {
        if (tile->Type() == TileType::Flower) {
            const int flowers = SaturatingAdd(_totalFlowerCollectedVariable.Value(), 1);
            // Counted per tile, not per match. A pair of flowers raises a total of 3 to 5 and
            // sends the milestone once, as it passes 4.
            _totalFlowerCollectedVariable.Value(flowers);
            if (flowers % 2 == 0) _analyticsHandler.SendWayfarerMilestone("collect_2_flower_tiles");
        }
        if (tile->IsMemoryEffect()) {
            const int memory = SaturatingAdd(_totalMemoryCollectedVariable.Value(), 1);
            _totalMemoryCollectedVariable.Value(memory);
            if (memory % 2 == 0) _analyticsHandler.SendWayfarerMilestone("collect_2_memory_tiles");
            // Tested apart from the multiple of 2, so a total of 10 sends both memory milestones.
            if (memory % 5 == 0) _analyticsHandler.SendWayfarerMilestone("collect_5_memory_tiles");
        }
    }
}

// Ends a match. Floating items freed by it are collected before listeners hear of the completed
// move, and the tiles leave the matching list before it is tested.
void BoardManager::OnTilesMatched(const std::vector<TileData*>& tiles) {
    CollectFreeFloatingItems();
    OnMoveCompletedEvent.Invoke();
    OnTilesMatchCancelled(tiles);
    // Only the last match in flight triggers the check. With two pairs flying, the first to land
    // leaves two tiles listed and the second empties the list. While a firework is in use, the
    // check is held back as well.
    if (_matchingTiles.empty() && !_inputsHandler.HasProcess(BlockerProcesses::UseFireworkPowerUp))
        _tasks.Start(_gameFlow.CheckGameState(false));
}

void BoardManager::CollectFreeFloatingItems() {
    mahjong::BoardData& board = BoardData();
    // Collecting one item can free the next.
    for (;;) {
        std::vector<TileData*> free;
        for (TileData* tile : board.BoardTiles()) {
            if (tile->IsFloatingItem() && tile->TopFree() && tile->SideFree()) free.push_back(tile);
        }
        if (free.empty()) return;
        MoveTilesToStock(free);
        // The loop ends only because this takes the collected items off BoardTiles; without it the
        // same items would be found on each pass.
        board.MoveTilesToStock(free);
    }
}

// Sends the wisdom tile to the midpoint of the matched views and puts the other tiles straight
// into the stock. Views at x = 2 and x = 6 give a target of 4. Without any view the tile keeps its
// position, but the collected event is still raised.
void BoardManager::OnWisdomTilesMatched(const std::vector<TileData*>& tiles) {
    TileData* wisdomTile = BoardData().WisdomChallengeTile();
    if (!wisdomTile) return;
    Float3 sum;
    int views = 0;
    for (const TileData* tile : tiles) {
        if (ITileView* view = _boardView.GetTileView(tile->ID())) {
            const Float3 p = view->WorldPosition();
            sum = Float3{sum.X + p.X, sum.Y + p.Y, sum.Z + p.Z};
            ++views;
        }
    }
    if (views > 0) {
        const float n = static_cast<float>(views);
        wisdomTile->SetPosition(Float3{sum.X / n, sum.Y / n, sum.Z / n}, false, kMoveToStockDuration);
    }
    for (TileData* tile : tiles) {
        if (tile != wisdomTile) tile->SetPosition(_boardView.StockPosition(), false, 0);
    }
    _onWisdomChallengeTileCollectedEvent.Invoke(wisdomTile->ID());
}

// Moves positions only. The model is changed separately through BoardData().MoveTilesToStock, so a
// caller that needs both must do both.
void BoardManager::MoveTilesToStock(const std::vector<TileData*>& tiles) {
    for (TileData* tile : tiles)
        tile->SetPosition(_boardView.StockPosition(), false, kMoveToStockDuration);
}

std::vector<TileData*> BoardManager::TilesWithIds(const std::vector<int32_t>& tileIds) {
    std::vector<TileData*> tiles;
    for (int32_t id : tileIds) {
        // Looks only in the active slot's board, so ids from another slot's board must not be
        // passed.
        if (TileData* tile = BoardData().GetTile(id)) tiles.push_back(tile);
    }
    return tiles;
}

void BoardManager::MoveTilesToStock(const std::vector<int32_t>& tileIds) {
    MoveTilesToStock(TilesWithIds(tileIds));
}

void BoardManager::MoveTilesToBoard(const std::vector<int32_t>& tileIds, bool moveOnly, bool byUndo) {
    MoveTilesToBoard(TilesWithIds(tileIds), moveOnly, byUndo);
}

// Puts tiles back, model first, then the animated move to their grid places. With moveOnly,
// opacity and ray-cast state are left alone; otherwise the tiles are made visible and tappable
// again.
void BoardManager::MoveTilesToBoard(const std::vector<TileData*>& tiles, bool moveOnly, bool byUndo) {
    MoveTilesToBoardData(tiles);
    for (TileData* tile : tiles) {
        tile->SetBoardPosition(GetPositionByGridPosition(tile->GridPosition()), kMoveToBoardDuration, byUndo);
        if (!moveOnly) {
            tile->SetOpacity(1, 0, true, true);
            tile->SetIgnoreRayCast(false);
        }
    }
}

void BoardManager::MoveTilesToBoardData(const std::vector<TileData*>& tiles) {
    BoardData().MoveTilesToBoard(tiles);
    _boardDataChangedEvent.Invoke();
}

void BoardManager::PlayDailyTilesCollectedAnimation() {
    _dailyTilesCollectedState.Activate();
}

// --- feedback ---

void BoardManager::WobbleTiles(const std::vector<TileData*>& tiles) {
    // The feedback types are worked out for the group as a whole, and each view receives the same
    // list.
    const std::vector<TileFeedbackType> types = mahjong::BoardData::GetTilesFeedbackTypes(tiles);
    for (TileData* tile : tiles) {
        if (ITileView* view = _boardView.GetTileView(tile->ID())) view->Wobble(types);
    }
}

void BoardManager::ShowTileFeedback(TileData& tile, const std::vector<TileFeedbackType>& types,
                                    Float3 position) {
    mahjong::BoardData& board = BoardData();
    if (types.empty() || !board.TutorialId.empty()) return;
    const TileFeedbackData& config = _feedbackConfig.Value();
    for (TileFeedbackType type : types) {
        const int threshold = type == TileFeedbackType::LockedSide  ? config.locked_sides
                              : type == TileFeedbackType::LockedTop ? config.locked_top
                                                                    : -1;
        // Each hint is shown up to and including its configured player level: with a limit of 5 it
        // appears at level 5 but not at 6. Other types get -1, which rules them out from level 0
        // on.
        if (threshold < _playerLevel.Value()) continue;

        _boardView.ShowTileFeedback(type, position);
        // Blockers blink only while free tiles are not being highlighted, whether by the player's
        // option or by the board itself.
        if (_feedbackRedBlinking.Value() && !_highlightFreeTiles.Value() && !board.ForceHighlightFreeTile) {
            std::vector<TileData*> blockers;
            if (type == TileFeedbackType::LockedSide) {
                blockers = mahjong::BoardData::GetTileSideBlockers(board.BoardTiles(), tile);
            } else if (type == TileFeedbackType::LockedTop) {
                blockers = mahjong::BoardData::GetTileTopBlockers(board.BoardTiles(), tile, board.MaxLayer());
            }
            for (TileData* blocker : blockers) {
                if (ITileView* view = _boardView.GetTileView(blocker->ID())) view->HighlightBlock();
            }
        }
        // Only the first type that passes its level limit is shown, so the order of types sets the
        // priority.
        return;
    }
}

void BoardManager::NextMove(bool smartMove) {
    std::vector<TileData*> pair = BoardData().HintMove(smartMove, -1, true, _random);
    if (pair.size() >= 2) TryMatchTiles(pair, true, false, true);
}

// --- auto-complete ---

bool BoardManager::TryAutoCompleteGame() {
    // The running animation makes matches itself, and each can lead back to a game check. This
    // stops it from being started over from within.
    if (_inputsHandler.HasProcess(BlockerProcesses::AutoCompleteAnimation)) return false;
    mahjong::BoardData& board = BoardData();
    // An adventure board with no adventure tiles left needs no solving. The rest is cleared with
    // arbitrary matching pairs, regardless of the player's setting and the configuration.
    if (board.IsAdventureGame() && board.AdventureTiles().empty()) {
        _autoCompleteTask.Cancel();
        _autoCompleteTask = _tasks.Start(ShowAutoCompleteGameAnimation(false, kCleanUpDelay));
        return true;
    }

    const AutoCompleteData& config = _autoCompleteConfig.Value();
    if (!_settingsHandler.GetValue(Settings::AutoComplete) || !config.enabled) return false;
    // Compares the displayed level, one above the stored value: with min_level 10, a stored 8 is
    // refused and a stored 9 passes. A board with exactly max_tiles left still qualifies.
    if (SaturatingAdd(_playerLevel.Value(), 1) < config.min_level || board.TilesLeft() > config.max_tiles)
        return false;
    const std::vector<TileData*> boardTiles = board.BoardTiles();
    // One covered tile or one feature tile is enough to leave the board to the player.
    if (Any(boardTiles, [](const TileData& t) { return !t.TopFree() || t.IsFeatureType(); })) return false;
    if (!board.IsBoardWinnable(_random)) return false;

    _autoCompleteTask.Cancel();
    _autoCompleteTask = _tasks.Start(ShowAutoCompleteGameAnimation(true, kAutoCompleteRealMovesDelay));
    return true;
}

TileData* BoardManager::RandomTile(const std::vector<TileData*>& tiles) {
    if (tiles.empty()) return nullptr;
    // Range has to exclude its upper bound: for 3 tiles the valid indexes are 0 to 2.
    return tiles[static_cast<size_t>(_random.Range(0, static_cast<int>(tiles.size())))];
}

// Plays pairs until the board is empty, no pair is left or the clean-up time is up. With realMoves
// each pair comes from HintMove; otherwise it is a random tile and a random partner that matches
// it, free or not.
Task<> BoardManager::ShowAutoCompleteGameAnimation(bool realMoves, double delay) {
    BlockerProcessScope blocker(_inputsHandler, BlockerProcesses::AutoCompleteAnimation);
    _boardView.ShowMessage(AutoCompleteMessageKey);
    co_await Delay(kAutoCompleteMessageWait);

    // The flag is shared with the timer's callback, so it stays valid for whichever of the two
    // lives longer.
    auto finish = std::make_shared<bool>(false);
    Task<> finishTimer;
    if (!realMoves) finishTimer = _tasks.DelayedCall(kCleanUpDuration, [finish] { *finish = true; });

    bool wonByForce = false;
    for (;;) {
        // Fetched again on each pass, because the routine was suspended since the last one and
        // tiles have left the board.
        mahjong::BoardData& board = BoardData();
        if (!board.HasAnyTileOnBoard()) break;
        std::vector<TileData*> pair;
        if (realMoves) {
            pair = board.HintMove(false, -1, false, _random);
        } else if (TileData* first = RandomTile(board.BoardTiles())) {
            std::vector<TileData*> partners;
            for (TileData* tile : board.BoardTiles()) {
                if (IsMatchable(*tile, *first)) partners.push_back(tile);
            }
            if (TileData* second = RandomTile(partners)) pair = {first, second};
        }
        if (pair.size() < 2) break;

        TryMatchTiles({pair[0], pair[1]}, true, false, false);
        // Tested after a match rather than before, so even a late timer lets the pair just played
        // count. Forcing the check ends the clean-up with tiles still on the board.
        if (*finish) {
            wonByForce = true;
            _tasks.Start(_gameFlow.CheckGameState(true));
            break;
        }
        co_await Delay(delay);
    }
    // Stops the timer when the board ran out first. After real moves no timer was started, and
    // this cancels an empty task.
    finishTimer.Cancel();

    co_await Delay(kAutoCompleteEndWait);
    // Released by hand instead of at the end of the scope, so that the forced check below does not
    // start under this routine's own blocker.
    blocker.Release();
    // A clean-up that ran out of pairs with tiles left would otherwise leave the finished
    // adventure board waiting for a check that never comes.
    if (!realMoves && !wonByForce && BoardData().HasAnyTileOnBoard())
        _tasks.Start(_gameFlow.CheckGameState(true));
}

}  // namespace mahjong
