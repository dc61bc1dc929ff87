#pragma once
// Shared checks of the rule tests.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/BoardData.h"
#include "tests/board/reference/ReferenceRules.h"

namespace mahjong {

// Plays the board's WinnableMoves from move firstMove on, in order, on a copy with
// freedom by the literal rule, and checks that every move is a pair of free tiles that
// match at that moment and that the board is empty at the end. Floating items that are
// free are collected before each move, as the deal generation does; a recorded move
// without tiles stands only at the end, once nothing else is left.
inline ::testing::AssertionResult ClearedByWinnableMoves(const BoardData& board, std::size_t firstMove = 0) {
    BoardData copy(board);
    reference::CheckInteractableTiles(copy);
    if (copy.WinnableMoves.size() <= firstMove && copy.HasAnyTileOnBoard()) {
        return ::testing::AssertionFailure() << "no winnable moves recorded";
    }
    auto collectFloatingItems = [&] {
        std::vector<TileData*> free;
        for (TileData* t : copy.BoardTiles()) {
            if (t->IsFloatingItem() && t->TopFree() && t->SideFree()) free.push_back(t);
        }
        if (!free.empty()) reference::MoveTilesToStock(copy, free);
    };
    for (std::size_t m = firstMove; m < copy.WinnableMoves.size(); ++m) {
        const MoveData& move = copy.WinnableMoves[m];
        collectFloatingItems();
        if (move.IDs.empty() && m + 1 == copy.WinnableMoves.size() && !copy.HasAnyTileOnBoard()) break;
        if (move.IDs.size() != 2) return ::testing::AssertionFailure() << "move " << m << " is not a pair";
        std::vector<TileData*> tiles;
        for (int32_t id : move.IDs) {
            TileData* t = copy.GetTile(id);
            if (!t || !t->IsOnBoard() || !t->IsInteractable()) {
                return ::testing::AssertionFailure() << "move " << m << ": tile " << id << " is not free";
            }
            tiles.push_back(t);
        }
        if (tiles[0] == tiles[1] || !reference::CanMatchTiles(tiles)) {
            return ::testing::AssertionFailure() << "move " << m << " does not match";
        }
        reference::MoveTilesToStock(copy, tiles);
    }
    collectFloatingItems();
    if (copy.HasAnyTileOnBoard()) {
        return ::testing::AssertionFailure() << copy.TilesLeft() << " tiles left after the winnable moves";
    }
    return ::testing::AssertionSuccess();
}

// Everything that two boards built the same way must share: the saved form plus the
// unsaved tile state.
inline std::string Snapshot(const BoardData& board) {
    std::string text = board.ToJson();
    for (const TileData& t : board.Tiles)
        text += fmt::format(";{}:{}:{}", t.ID(), t.IsTutorial(), t.FreezeAnimationDelay);
    return text;
}

// Grid positions of the tiles, in Tiles order.
inline std::vector<GridPos> Positions(const BoardData& board) {
    std::vector<GridPos> positions;
    for (const TileData& t : board.Tiles)
        positions.push_back(t.GridPosition());
    return positions;
}

// Tile indexes of pairs, for comparing pair lists of two boards.
template <typename Pairs>
std::vector<std::vector<long>> PairIndexes(const BoardData& board, const Pairs& pairs) {
    std::vector<std::vector<long>> out;
    for (const auto& pair : pairs) {
        std::vector<long> indexes;
        for (const TileData* t : pair)
            indexes.push_back(static_cast<long>(t - board.Tiles.data()));
        out.push_back(indexes);
    }
    return out;
}

inline std::vector<long> TileIndexes(const BoardData& board, const std::vector<TileData*>& tiles) {
    std::vector<long> out;
    for (const TileData* t : tiles)
        out.push_back(static_cast<long>(t - board.Tiles.data()));
    return out;
}

}  // namespace mahjong
