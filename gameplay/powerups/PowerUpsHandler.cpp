/*
 * Answers whether a power-up can be used and changes the board when it is. A button's query goes
 * to CanUsePowerUp, which for a shuffle also computes the deal and keeps it in
 * _nextShuffleBoardData; UsePowerUp then starts the effect and Shuffle consumes that deal. Hint
 * and undo finish within the call, while shuffle, bomb and firework are coroutines held in
 * _running so that StopRoutines can cancel them. The kept deal fits one board position, so a
 * completed move, a board reset or a new game discards it. Coroutines read the board tiles again
 * after a wait, because the board may have changed meanwhile.
 */
#include "gameplay/powerups/PowerUpsHandler.h"

#include <algorithm>

#include "base/Log.h"
#include "gameplay/board/BlockerProcessScope.h"

namespace mahjong {

namespace {

// A shuffle waits 0.4 s, scatters twice for 0.2 s and gathers for 0.3 s, about 1.1 s in all.
constexpr double kShuffleSettleSeconds = 0.4;
constexpr float kScatterSeconds = 0.2f;
constexpr float kGatherSeconds = 0.3f;
constexpr double kStepSeconds = 0.3;
constexpr double kFireworkStartSeconds = 0.5;
// Shorter than kStepSeconds, so this delay has run out before Bomb rechecks which tiles are
// interactable.
constexpr float kBombThawDelay = 0.25f;

bool IsFrozen(const TileData& tile) {
    return tile.FreezeValue() > 0;
}

std::vector<TileData*> Unfrozen(const std::vector<TileData*>& tiles) {
    std::vector<TileData*> result;
    for (TileData* tile : tiles)
        if (!IsFrozen(*tile)) result.push_back(tile);
    return result;
}

// Adventure objectives whose items the bomb goes for first.
bool BombPrefersAdventureTiles(LevelObjective objective) {
    // Objectives not listed here leave the bomb to the ordinary pair search.
    switch (objective) {
        case LevelObjective::memory_tiles:
        case LevelObjective::frozen_tiles:
        case LevelObjective::firework_tiles:
        case LevelObjective::collection_tiles:
        case LevelObjective::target_tiles:
            return true;
        default:
            return false;
    }
}

}  // namespace

PowerUpsHandler::PowerUpsHandler(Wiring w)
    : _boardManager(w.boardManager),
      _gameplayManager(w.gameplayManager),
      _inputsHandler(w.inputsHandler),
      _analyticsHandler(w.analyticsHandler),
      _selectedTileIdVariable(w.selectedTileIdVariable),
      _resources(std::move(w.resources)),
      _conditionIsFirst(std::move(w.conditionIsFirst)),
      _onSystemsInitializedEvent(w.onSystemsInitializedEvent),
      _onGameplayReadyEvent(w.onGameplayReadyEvent),
      _powerUpsDataConfig(w.powerUpsDataConfig),
      _fireworksAnimator(w.fireworksAnimator),
      _tasks(w.tasks),
      _random(w.random) {}

// The subscriptions and tasks capture this object, so both are ended before its members are
// destroyed.
PowerUpsHandler::~PowerUpsHandler() {
    Disable();
    StopRoutines();
}

// The kept deal goes together with the tasks because it describes the board that is being left.
void PowerUpsHandler::StopRoutines() {
    for (Task<>& task : _running)
        task.Cancel();
    _running.clear();
    ResetShuffleData();
}

// Starting with Disable() makes a repeated call harmless: the old subscriptions are replaced, not
// doubled.
void PowerUpsHandler::Enable() {
    Disable();
    _subscriptions.push_back(_onSystemsInitializedEvent.SubscribeScoped([this] { OnSystemsInitialized(); }));
    _subscriptions.push_back(_onGameplayReadyEvent.SubscribeScoped([this] { ResetShuffleData(); }));
    _subscriptions.push_back(
        _boardManager.OnMoveCompletedEvent.SubscribeScoped([this] { ResetShuffleData(); }));
    _subscriptions.push_back(_boardManager.OnBoardResetEvent.SubscribeScoped([this] { StopRoutines(); }));
}

void PowerUpsHandler::Disable() {
    _subscriptions.clear();
    _initialValuesTask.Cancel();
}

// The work is handed to the task runner instead of running inside the event, and a repeated event
// replaces the pending call.
void PowerUpsHandler::OnSystemsInitialized() {
    _initialValuesTask.Cancel();
    _initialValuesTask = _tasks.DelayedCall(0, [this] { SetInitialValues(); });
}

// An empty condition counts as not the first game. On a first game the stock is overwritten, not
// added to; a power-up lacking a resource or a record keeps its value.
void PowerUpsHandler::SetInitialValues() {
    if (!_conditionIsFirst || !_conditionIsFirst()) return;
    for (auto& [powerUp, resource] : _resources) {
        const std::optional<PowerUpData> entry = Config().Get(powerUp);
        if (resource && entry) resource->SetValue(entry->initial_count, "initial_value");
    }
}

InventoryResource* PowerUpsHandler::Resource(PowerUps powerUp) const {
    auto it = _resources.find(powerUp);
    return it == _resources.end() ? nullptr : it->second;
}

int PowerUpsHandler::GetPowerUpCount(PowerUps powerUp) const {
    const InventoryResource* resource = Resource(powerUp);
    return resource ? resource->Value() : 0;
}

// Not a pure query: asking about a shuffle may compute and store a deal. The checks common to all
// power-ups come first, so an empty board refuses even an undo.
bool PowerUpsHandler::CanUsePowerUp(PowerUps powerUp, bool inGameplay, bool removeIce) {
    mahjong::BoardData& board = BoardData();
    if (!board.HasAnyTileOnBoard()) return false;
    // The gameplay bar also refuses while input is blocked or no move is left. The no-moves popup
    // passes false, since having no moves is the very case it serves.
    if (inGameplay && (_inputsHandler.GameplayBlocked() || !board.HasAnyMoves(_random))) return false;
    switch (powerUp) {
        case PowerUps::Shuffle:
            // The search runs once and its result is kept, so repeated queries don't deal again
            // and the player gets the deal that was found.
            if (!_nextShuffleBoardData) {
                _nextShuffleBoardData = board.GenerateWinnableBoard(false, removeIce, _random);
                _nextShuffleRemoveIce = removeIce;
            }
            return _nextShuffleBoardData.has_value();
        case PowerUps::Hint:
            // Highlighted tiles mean a hint is still showing, so a second one is refused.
            return board.HighlightedTiles().empty() && board.HasAnyMoves(_random);
        case PowerUps::Undo:
            return !board.Moves.empty();
        case PowerUps::Bomb:
            return HasAnyTilesForBomb();
    }
    return true;
}

// With no frozen tile on the board the answer is true without looking for a pair. Otherwise two
// unfrozen tiles must match each other; three unfrozen tiles give the comparisons 0-1, 0-2 and
// 1-2.
bool PowerUpsHandler::HasAnyTilesForBomb() {
    const std::vector<TileData*> tiles = BoardData().BoardTiles();
    if (std::none_of(tiles.begin(), tiles.end(), [](TileData* t) { return IsFrozen(*t); })) return true;
    const std::vector<TileData*> unfrozen = Unfrozen(tiles);
    for (size_t i = 0; i < unfrozen.size(); ++i)
        for (size_t j = i + 1; j < unfrozen.size(); ++j)
            if (mahjong::BoardData::CanMatchTiles(*unfrozen[i], *unfrozen[j])) return true;
    return false;
}

// _nextShuffleRemoveIce may keep its old value, as it is written again whenever a new deal is
// stored.
void PowerUpsHandler::ResetShuffleData() {
    _nextShuffleBoardData.reset();
}

// Finished tasks are cleared out whenever another one starts, which keeps the list short. A task
// that is already done on arrival is not stored.
void PowerUpsHandler::Track(Task<> task) {
    _running.erase(
        std::remove_if(_running.begin(), _running.end(), [](const Task<>& t) { return t.IsDone(); }),
        _running.end());
    if (!task.IsDone()) _running.push_back(std::move(task));
}

// Finished tasks can stay in the list until the next Track call, so the list being non-empty
// proves nothing.
bool PowerUpsHandler::IsBusy() const {
    return std::any_of(_running.begin(), _running.end(), [](const Task<>& t) { return !t.IsDone(); });
}

// Neither asks CanUsePowerUp nor spends a counter; both are up to the caller. Listeners of
// OnPowerUpUsedEvent run before the effect below begins.
void PowerUpsHandler::UsePowerUp(PowerUps powerUp) {
    BoardData().UsePowerUp(powerUp);
    OnPowerUpUsedEvent.Invoke(powerUp);
    _analyticsHandler.SendWayfarerMilestone("use_powerup");
    switch (powerUp) {
        case PowerUps::Shuffle:
            Track(_tasks.Start(Shuffle()));
            break;
        case PowerUps::Hint:
            Hint();
            break;
        case PowerUps::Undo:
            Undo();
            break;
        case PowerUps::Bomb: {
            // Without a bomb record the bomb still works, with power 1.
            const std::optional<PowerUpData> entry = Config().Get(PowerUps::Bomb);
            Track(_tasks.Start(Bomb(entry ? entry->power : 1)));
            break;
        }
    }
}

// The board data takes the new deal at once, before the first wait; what follows is the animation
// that brings the tiles to it.
Task<> PowerUpsHandler::Shuffle() {
    _analyticsHandler.SendWayfarerMilestone("use_shuffle");
    Deselect();
    mahjong::BoardData& board = BoardData();
    if (!_nextShuffleBoardData) {
        // Used without asking first (debug tools): compute the deal now.
        _nextShuffleBoardData = board.GenerateWinnableBoard(false, false, _random);
        _nextShuffleRemoveIce = false;
    }
    board.SetWinnableBoardData(_nextShuffleBoardData, _nextShuffleRemoveIce);
    ResetShuffleData();
    // Undo works through the recorded moves, so clearing them keeps it from reaching back across
    // the shuffle.
    board.ClearMoves();
    co_await Delay(kShuffleSettleSeconds);

    std::vector<TileData*> tiles = BoardData().BoardTiles();
    _boardManager.MoveTilesToBoardData(tiles);
    // Each pass sends the tiles to fresh random spots. A random value of 0.5 for both axes gives x
    // = 0 and y = 1, the middle of the scatter area.
    for (int pass = 0; pass < 2; ++pass) {
        for (TileData* tile : BoardData().BoardTiles()) {
            // Frozen and floating tiles sit out the scatter, though the gather below includes
            // them.
            if (IsFrozen(*tile) || tile->IsFloatingItem()) continue;
            const float x = -2.5f + 5.0f * _random.Value();
            const float y = -5.0f + 12.0f * _random.Value();
            const float z = static_cast<float>(_random.Range(25, 100));
            tile->SetPosition(Float3{x, y, z}, false, kScatterSeconds);
        }
        co_await Delay(kScatterSeconds);
    }
    for (TileData* tile : BoardData().BoardTiles())
        tile->SetBoardPosition(_boardManager.GetPositionByGridPosition(tile->GridPosition()), kGatherSeconds,
                               false);
    co_await Delay(kGatherSeconds);
    // Drops a selection made while the tiles were moving.
    Deselect();
}

// Tiles of the hinted move are also turned face up, so a face-down one can be recognized.
void PowerUpsHandler::Hint() {
    _analyticsHandler.SendWayfarerMilestone("use_hint");
    Deselect();
    for (TileData* tile : BoardData().HintMove(true, -1, false, _random)) {
        tile->IsHighlighted(true);
        tile->IsFaceUp(true);
    }
}

// Takes back moves up to and including the latest one not made by a firework. With a player move
// followed by two firework moves, all three are undone in one use.
void PowerUpsHandler::Undo() {
    _analyticsHandler.SendWayfarerMilestone("use_undo");
    mahjong::BoardData& board = BoardData();
    while (!board.Moves.empty()) {
        // A copy, because the entry is removed from the board before its IDs are used for the last
        // time.
        const MoveData move = board.Moves.back();
        for (int32_t id : move.IDs)
            if (ITileView* view = _boardManager.BoardView().GetTileView(id)) view->ResetVisualState();
        board.RemoveLastMove();
        _boardManager.MoveTilesToBoard(move.IDs, false, true);
        Deselect();
        if (!move.firework) break;
    }
}

// Returns null for an empty list. The size is passed as the exclusive upper bound, so the result
// is a valid index.
TileData* PowerUpsHandler::RandomOf(const std::vector<TileData*>& tiles) {
    if (tiles.empty()) return nullptr;
    return tiles[static_cast<size_t>(_random.Range(0, static_cast<int>(tiles.size())))];
}

// Tries three sources in turn: objective tiles, a covered tile with its blocker, then random
// draws. Bomb calls this once no tile is frozen, so the candidates need no ice check.
void PowerUpsHandler::ChooseBombPair(const std::vector<TileData*>& candidates, TileData*& first,
                                     std::vector<TileData*>& partners) {
    mahjong::BoardData& board = BoardData();
    auto matchableWith = [this](const std::vector<TileData*>& pool, const TileData& tile) {
        std::vector<TileData*> result;
        for (TileData* other : pool)
            if (_boardManager.IsMatchable(*other, tile)) result.push_back(other);
        return result;
    };
    first = nullptr;
    partners.clear();

    if (board.IsAdventureGame() && BombPrefersAdventureTiles(board.Objective)) {
        std::vector<TileData*> adventure;
        for (TileData* tile : candidates)
            if (tile->IsAdventure()) adventure.push_back(tile);
        if (!adventure.empty()) {
            first = RandomOf(adventure);
            partners = matchableWith(adventure, *first);
            // Objective tiles are paired among themselves first; other tiles serve when none of
            // those match.
            if (partners.empty()) partners = matchableWith(candidates, *first);
            return;
        }
    }

    // A covered tile whose partner lies right on top of it.
    const int32_t maxLayer = board.MaxLayer();
    for (TileData* tile : candidates) {
        if (tile->TopFree()) continue;
        std::vector<TileData*> blockers = mahjong::BoardData::GetTileTopBlockers(candidates, *tile, maxLayer);
        if (!matchableWith(blockers, *tile).empty()) {
            first = tile;
            partners = matchableWith(blockers, *tile);
            return;
        }
    }

    // Draws may repeat, so the limit of 100 ends the search on a board without pairs. In that case
    // first is set but partners is empty, which is why the caller tests both.
    for (int attempt = 0; attempt < 100 && !candidates.empty(); ++attempt) {
        first = RandomOf(candidates);
        partners = matchableWith(candidates, *first);
        if (!partners.empty()) return;
    }
}

// Each step spends one unit of power on a thaw or on a pair, and ice goes first. With power 3 and
// a single tile at freeze value 2, two steps thaw it and the third goes for a pair.
Task<> PowerUpsHandler::Bomb(int power) {
    _analyticsHandler.SendWayfarerMilestone("use_magic_wand");
    Deselect();
    for (int step = 0; step < power && BoardData().HasAnyTileOnBoard(); ++step) {
        // Read anew each step, since the previous one may have removed or thawed tiles.
        std::vector<TileData*> tiles = BoardData().BoardTiles();
        std::vector<TileData*> frozen;
        for (TileData* tile : tiles)
            if (IsFrozen(*tile)) frozen.push_back(tile);
        if (!frozen.empty()) {
            RandomOf(frozen)->RemoveFreeze(1, kBombThawDelay);
            co_await Delay(kStepSeconds);
            BoardData().CheckInteractableTiles();
            continue;
        }
        TileData* first = nullptr;
        std::vector<TileData*> partners;
        ChooseBombPair(tiles, first, partners);
        if (!first || partners.empty()) continue;
        std::vector<TileData*> pair{first, RandomOf(partners)};
        _boardManager.TryMatchTiles(pair, true, false, false);
        // A bombed pair can't be brought back by Undo, and neither can the moves made before it.
        BoardData().ClearMoves();
    }
}

void PowerUpsHandler::UseFireworkPowerUp(const std::vector<TileData*>& sourceTiles) {
    Track(_tasks.Start(RunFirework(sourceTiles)));
}

std::vector<TileData*> PowerUpsHandler::FireworkPartners(const std::vector<TileData*>& candidates,
                                                         const TileData& tile) const {
    std::vector<TileData*> partners;
    for (TileData* other : candidates)
        if (other != &tile && other->FreezeValue() == 0 && mahjong::BoardData::CanMatchTiles(*other, tile))
            partners.push_back(other);
    return partners;
}

// Takes the source tiles by value because the coroutine outlives the call that started it. Input
// stays blocked from here until the explicit release near the end.
Task<> PowerUpsHandler::RunFirework(std::vector<TileData*> sourceTiles) {
    BlockerProcessScope blocker(_inputsHandler, FireworkBlockerId);
    Deselect();
    co_await Delay(kFireworkStartSeconds);

    std::vector<TileData*> candidates;
    for (TileData* tile : BoardData().BoardTiles())
        if (tile->TopFree()) candidates.push_back(tile);
    // A Fisher-Yates shuffle: four candidates are swapped at i = 4, 3 and 2. The searches below
    // take the first fit, which this order makes a random one.
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(_random.Range(0, static_cast<int>(i)))]);

    // The pair to remove (or the frozen tile to thaw, both targets the same).
    TileData* target = nullptr;
    TileData* partner = nullptr;
    bool thaw = false;
    // Special tiles have priority. A frozen one needs no partner, while a memory or target tile is
    // passed over unless a partner with a free top exists.
    for (TileData* tile : candidates) {
        if (!tile->IsEffectTile() || tile->IsFireworkEffect()) continue;
        if (tile->IsFrozenEffect()) {
            if (!IsFrozen(*tile)) continue;
            target = tile;
            thaw = true;
            break;
        }
        if (tile->IsMemoryEffect() || tile->IsTargetTile()) {
            std::vector<TileData*> partners = FireworkPartners(candidates, *tile);
            if (partners.empty()) continue;
            target = tile;
            partner = RandomOf(partners);
            break;
        }
    }
    if (!target) {
        std::vector<TileData*> ordered = candidates;
        // Puts tiles blocked at the side first, as a firework can take pairs the player can't
        // reach. Being stable, it keeps the random order within each group: free A, blocked B,
        // free C, blocked D becomes B, D, A, C.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](TileData* a, TileData* b) { return !a->SideFree() && b->SideFree(); });
        for (TileData* tile : ordered) {
            std::vector<TileData*> partners = FireworkPartners(candidates, *tile);
            if (partners.empty()) continue;
            target = tile;
            partner = RandomOf(partners);
            break;
        }
    }

    // (Named lists: g++ 12 mishandles braced lists inside co_await expressions.)
    if (target && thaw) {
        // The tile is listed twice so that both source tiles send a firework to it.
        std::vector<TileData*> targets{target, target};
        co_await AnimateFireworksForTiles(sourceTiles, targets);
        // One layer of ice comes off after the flight ends, then the interactable tiles are worked
        // out again.
        target->FreezeValue(target->FreezeValue() - 1);
        BoardData().CheckInteractableTiles();
        co_await Delay(kStepSeconds);
    } else if (target) {
        std::vector<TileData*> pair{target, partner};
        co_await AnimateFireworksForTiles(sourceTiles, pair);
        _boardManager.TryMatchTiles(pair, true, true, false);
        co_await Delay(kStepSeconds);
    }

    // Reached even when no target was found, so the block is lifted and the game state is checked
    // either way.
    blocker.Release();
    _boardManager.OnFireworkUsedEvent.Invoke();
    co_await _gameplayManager.CheckGameState(false);
}

// Pairs source and target by index and stops at the shorter list. A null tile becomes a null view
// instead of being skipped, which keeps the two lists aligned.
Task<> PowerUpsHandler::AnimateFireworksForTiles(std::vector<TileData*> sourceTiles,
                                                 std::vector<TileData*> targetTiles) {
    std::vector<ITileView*> sources;
    std::vector<ITileView*> targets;
    IBoardView& view = _boardManager.BoardView();
    for (size_t i = 0; i < sourceTiles.size() && i < targetTiles.size(); ++i) {
        sources.push_back(sourceTiles[i] ? view.GetTileView(sourceTiles[i]->ID()) : nullptr);
        targets.push_back(targetTiles[i] ? view.GetTileView(targetTiles[i]->ID()) : nullptr);
    }
    co_await _fireworksAnimator.Fly(std::move(sources), std::move(targets));
}

}  // namespace mahjong
