/*
 * Guides the player through the first level and through boards that carry a known tutorial id. A
 * completed move or a used firework runs TryShowTutorial, which picks one step from the player
 * level and the board's TutorialId. The step reads the board afresh and fills the panel fields;
 * the tile steps also limit what can be clicked and lift those tiles. Progress is not counted here
 * but read from the board's moves and remaining tiles, and Release ends a tile tutorial by
 * emptying TutorialId.
 */
#include "gameplay/hud/GameplayTutorial.h"

#include <fmt/format.h>

#include <algorithm>

namespace mahjong {

namespace {

constexpr const char* kFlowers = "flowers";
constexpr const char* kSeasons = "seasons";
constexpr const char* kEffectTiles = "effect_tiles";
constexpr float kLiftSeconds = 0.3f;

std::string LowerTypeName(TileType type) {
    std::string name = ToString(type);
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

}  // namespace

GameplayTutorial::GameplayTutorial(Wiring w)
    : _boardManager(w.boardManager),
      _inputsHandler(w.inputsHandler),
      _analyticsHandler(w.analyticsHandler),
      _playerLevelVariable(w.playerLevelVariable) {}

void GameplayTutorial::Enable() {
    Disable();
    _subscriptions.push_back(
        _boardManager.OnMoveCompletedEvent.SubscribeScoped([this] { TryShowTutorial(); }));
    _subscriptions.push_back(
        _boardManager.OnFireworkUsedEvent.SubscribeScoped([this] { TryShowTutorial(); }));
}

void GameplayTutorial::Disable() {
    _subscriptions.clear();
}

bool GameplayTutorial::HidesTopBar() const {
    const BoardData& board = _boardManager.BoardData();
    return board.IsProgressionGame() && _playerLevelVariable.Value() == 0;
}

bool GameplayTutorial::TryShowTutorial() {
    BoardData& board = _boardManager.BoardData();
    // Kept as a copy because Release may empty TutorialId during the step, and the loop below must
    // remove the same name that was added.
    const std::string blocker =
        board.TutorialId.empty() ? BlockerProcesses::TutorialInputBlocker : board.TutorialId;
    _inputsHandler.AddBlockerProcess(blocker);
    bool shown = false;
    // The first level goes before any TutorialId the board carries.
    if (board.IsProgressionGame() && _playerLevelVariable.Value() == 0)
        shown = FirstLevelStep(board);
    else if (board.TutorialId == kFlowers)
        shown = SpecialTilesStep(board, TileType::Flower);
    else if (board.TutorialId == kSeasons)
        shown = SpecialTilesStep(board, TileType::Season);
    else if (board.TutorialId == kEffectTiles)
        shown = EffectTilesStep(board);
    else
        panelShown = false;
    // Fully: a step cut short elsewhere must not leave the board blocked.
    while (_inputsHandler.HasProcess(blocker))
        _inputsHandler.RemoveBlockerProcess(blocker);
    return shown;
}

bool GameplayTutorial::FirstLevelStep(BoardData& board) {
    const int moves = static_cast<int>(board.Moves.size());
    // Before the first move nothing is sent; moves 1 to 3 send collected_pair_1 to
    // collected_pair_3.
    if (moves >= 1 && moves <= 3) _analyticsHandler.SendFtueEvent(fmt::format("collected_pair_{}", moves));
    panelShown = moves < 3 && board.HasAnyTileOnBoard();
    panelHighlighted = false;
    panelY = FirstLevelPanelY;
    // With 0 or 1 moves step 1 is shown, with 2 moves step 2; the third move hides the panel.
    panelKey = moves < 2 ? "tutorial_level1_step1" : "tutorial_level1_step2";
    return panelShown;
}

void GameplayTutorial::Lift(TileData& tile) {
    // The flag keeps later calls from lifting the tile again and tells Release which tiles to
    // lower.
    tile.IsTutorial(true);
    tile.SetTileOffset(LiftOffset, kLiftSeconds);
}

void GameplayTutorial::Release(BoardData& board) {
    for (TileData* tile : board.BoardTiles()) {
        tile->IsClickable(true);
        if (tile->IsTutorial()) {
            tile->IsTutorial(false);
            tile->SetTileOffset(Float3{0, 0, 0}, kLiftSeconds);
        }
    }
    // EffectTilesStep may have marked blocked tiles as interactable, so the board checks them
    // again once the tutorial is over.
    board.CheckInteractableTiles();
    panelShown = false;
    panelHighlighted = false;
    // With the id gone, later moves no longer reach a tile step.
    board.TutorialId.clear();
}

bool GameplayTutorial::SpecialTilesStep(BoardData& board, TileType type) {
    std::vector<TileData*> tiles = board.BoardTiles();
    const bool any =
        std::any_of(tiles.begin(), tiles.end(), [type](TileData* t) { return t->Type() == type; });
    const std::string name = LowerTypeName(type);
    // With none of the type left on the board the tutorial ends, and the cleared id keeps the
    // event from being sent again after the next move.
    if (!any) {
        Release(board);
        _analyticsHandler.SendFtueEvent(fmt::format("collected_all_{}s", name));
        return false;
    }
    for (TileData* tile : tiles) {
        tile->IsClickable(tile->Type() == type);
        if (tile->Type() == type && !tile->IsTutorial()) Lift(*tile);
    }
    panelShown = true;
    panelHighlighted = true;
    panelY = SpecialTilesPanelY;
    panelKey = fmt::format("tutorial_{}s", name);
    return true;
}

void GameplayTutorial::PrepareForTutorial() {
    BoardData& board = _boardManager.BoardData();
    // TryShowTutorial repeats this step later; tiles already lifted are not lifted again.
    if (board.TutorialId == kEffectTiles) EffectTilesStep(board);
}

bool GameplayTutorial::EffectTilesStep(BoardData& board) {
    // A firework tile among the recorded moves ends the tutorial even with frozen tiles left. Ids
    // for which the board returns no tile are passed over.
    const bool fireworkMoved =
        std::any_of(board.Moves.begin(), board.Moves.end(), [&board](const MoveData& move) {
            return std::any_of(move.IDs.begin(), move.IDs.end(), [&board](int32_t id) {
                const TileData* tile = board.GetTile(id);
                return tile && tile->IsFireworkEffect();
            });
        });
    std::vector<TileData*> frozen = board.FrozenTiles();
    if (frozen.empty() || fireworkMoved) {
        Release(board);
        return false;
    }
    bool fireworkClickable = false;
    for (TileData* tile : board.BoardTiles()) {
        const bool free = tile->IsInteractable();
        // A blocked tile that matches the first frozen tile is opened as well. Reading front is
        // valid because an empty list has already returned above.
        const bool partnerOfFrozen = !free && BoardData::CanMatchTiles(*tile, *frozen.front());
        const bool clickable = tile->FreezeValue() > 0 || free || partnerOfFrozen;
        tile->IsClickable(clickable);
        if (!clickable) continue;
        if (partnerOfFrozen) tile->IsInteractable(true);
        if (!tile->IsTutorial()) Lift(*tile);
        fireworkClickable = fireworkClickable || tile->IsFireworkEffect();
    }
    panelShown = true;
    panelHighlighted = true;
    panelY = EffectTilesPanelY;
    // One clickable firework tile is enough to switch the text from frozen tiles to fireworks.
    panelKey = fireworkClickable ? "tutorial_firework_tiles" : "tutorial_frozen_tiles";
    return true;
}

}  // namespace mahjong
