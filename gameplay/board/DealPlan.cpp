/*
 * Sets up the deal and match animations and returns plans holding what the animation still needs.
 * PrepareDeal places tiles through setters with a zero duration, so the entry state is in place
 * before a flight starts, and its two lists share one index. PrepareMatch settles which view is
 * left before it derives the meeting point, width and tiles. IsMatchCancelled reads the views'
 * current tiles rather than the plan's, so it can be asked again while the pair moves.
 */
#include "gameplay/board/DealPlan.h"

#include <algorithm>

#include "app/events/SimpleEvent.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/board/ITileView.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

DealPlan PrepareDeal(BoardManager& boardManager) {
    BoardData& board = boardManager.BoardData();
    IBoardView& view = boardManager.BoardView();
    const float s = BoardData::TileScale * boardManager.GetBoardScaleCoef();
    const Float3 scale{s, s, s};
    for (TileData* tile : board.StockTiles()) {
        tile->SetScale(scale, 0);
        tile->SetPosition(view.StockPosition(), false, 0);
    }

    DealPlan plan;
    plan.tiles = board.BoardTiles();
    // Sorts the plan's own vector. Tiles at (Y 4, X 2), (Y 4, X 6) and (Y 2, X 0) of layer 0 come
    // out in that order, ahead of every tile on layer 1.
    std::stable_sort(plan.tiles.begin(), plan.tiles.end(), [](const TileData* a, const TileData* b) {
        if (a->Layer() != b->Layer()) return a->Layer() < b->Layer();
        if (a->Y() != b->Y()) return a->Y() > b->Y();
        return a->X() < b->X();
    });
    plan.positions.reserve(plan.tiles.size());
    // Filled after the sort, so that positions[i] belongs to tiles[i].
    for (const TileData* tile : plan.tiles)
        plan.positions.push_back(boardManager.GetPositionByGridPosition(tile->GridPosition()));

    for (size_t i = 0; i < plan.tiles.size(); ++i) {
        TileData& tile = *plan.tiles[i];
        const Float3 p = plan.positions[i];
        tile.SetScale(scale, 0);
        // On an 8 by 8 grid, position (8, 12) gives 6 > 4 for both diagonals and enters from the
        // top; (8, 8) gives 4 > 4, which fails both, and enters from the bottom.
        const DealEntrySide side = GetDealEntrySide(tile.GridPosition(), board.GridSize);
        const bool vertical = side == DealEntrySide::Top || side == DealEntrySide::Bottom;
        // Depth steps along the entry edge, by X for top and bottom and by Y for the sides:
        // coordinates 2 and 4 give -1 and -2 times TileSize.Z.
        const float d = -0.5f * BoardData::TileSize.Z * static_cast<float>(vertical ? tile.X() : tile.Y());
        switch (side) {
            case DealEntrySide::Top:
                tile.SetPosition({p.X, view.SpawnTop().Y, 0}, true, 0);
                tile.SetRotation({90, 0, 0}, 0);
                tile.SetShadow(TileShadows::Top, 0);
                break;
            case DealEntrySide::Right:
                tile.SetPosition({view.SpawnRight().X, p.Y, d}, true, 0);
                tile.SetRotation({0, -90, 0}, 0);
                tile.SetShadow(TileShadows::Right, 0);
                break;
            case DealEntrySide::Left:
                tile.SetPosition({view.SpawnLeft().X, p.Y, d}, true, 0);
                tile.SetRotation({0, 90, 0}, 0);
                tile.SetShadow(TileShadows::Left, 0);
                break;
            case DealEntrySide::Bottom:
                tile.SetPosition({p.X, view.SpawnBottom().Y, d}, true, 0);
                tile.SetRotation({-90, 0, 0}, 0);
                tile.SetShadow(TileShadows::Bottom, 0);
                break;
        }
        tile.AddPosition.Raise({0, 0, d}, true, 0);
        tile.SetSecondShadow(false, 0);
        tile.SetOutline(false, 0);
    }
    return plan;
}

MatchPlan PrepareMatch(BoardManager& boardManager, ITileView& first, ITileView& second,
                       InputsHandler& inputsHandler, SimpleEvent* deactivateHighlightEvent) {
    // Both views must show a tile here, as the pointers are used without a null check.
    TileData* firstTile = first.Tile();
    TileData* secondTile = second.Tile();
    if (boardManager.BoardData().TutorialId == "effect_tiles") {
        if (deactivateHighlightEvent) deactivateHighlightEvent->Invoke();
        // The tutorial step after the match releases it.
        inputsHandler.AddBlockerProcess(BlockerProcesses::EffectTiles);
    }
    for (TileData* tile : {firstTile, secondTile}) {
        tile->SetIgnoreRayCast(true);
        if (!tile->IsInteractable()) tile->IsInteractable(true);
    }

    MatchPlan plan;
    plan.left = &first;
    plan.right = &second;
    // A daily pair is ordered by value alone, wherever it lies. Otherwise the smaller world X goes
    // left, and on equal X the second view becomes the left one.
    if (firstTile->IsDailyChallenge() && secondTile->IsDailyChallenge()) {
        if (firstTile->Value() != 1) std::swap(plan.left, plan.right);
    } else if (first.WorldPosition().X >= second.WorldPosition().X) {
        std::swap(plan.left, plan.right);
    }
    const Float3 a = plan.left->WorldPosition();
    const Float3 b = plan.right->WorldPosition();
    constexpr float kMeetingZ = 95.0f;  // in front of every layer while the pair slams together
    plan.meeting = {(a.X + b.X) / 2, (a.Y + b.Y) / 2, kMeetingZ};
    plan.width = BoardData::TileBaseSize.X * plan.left->WorldScale().X;
    // Read after the swaps, so each tile matches the view on its side.
    plan.leftTile = plan.left->Tile();
    plan.rightTile = plan.right->Tile();
    return plan;
}

bool IsMatchCancelled(const ITileView& left, const ITileView& right) {
    const TileData* a = left.Tile();
    const TileData* b = right.Tile();
    return !a || !b || a->IsOnBoard() || b->IsOnBoard();
}

}  // namespace mahjong
