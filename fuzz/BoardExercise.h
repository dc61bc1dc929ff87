#pragma once
// What play does with a board once it is dealt or restored: the freedom rule, hints, taps
// that match pairs, undo, shuffles when stuck, the counts the screens show, and the saved
// form written and read back. Faults behind a parse show up here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "board/PowerUps.h"

namespace mahjong::fuzz {

// A generated deal searches a hundred seeds, each with a hundred reshuffles, before it
// gives up on a layout that cannot be solved (a long single row takes seconds under the
// sanitizers). The search is bounded by design; the targets deal larger generated
// layouts only when they are small enough not to pass for hangs.
inline bool DealIsAffordable(const LevelData& level) {
    return !level.IsDynamicLevel() || level.TilePositions.size() <= 40;
}

// The saved form must read back as it was written.
inline void CheckSavedFormRoundTrip(const BoardData& board) {
    const std::string saved = board.ToJson();
    std::string error;
    const std::optional<BoardData> restored = BoardData::FromJson(saved, &error);
    if (!restored) {
        std::fprintf(stderr, "a written board does not read back: %s\n", error.c_str());
        std::abort();
    }
    if (restored->ToJson() != saved) {
        std::fprintf(stderr, "a board read back is not the board written\n");
        std::abort();
    }
}

inline void ReadDerivedValues(const BoardData& board) {
    volatile int64_t sink = 0;
    sink = sink + board.TilesLeft() + board.TilesCollected() + board.PairsTotal() + board.PairsLeft() +
           board.PairsCollected() + board.GetDistinctPairsCount() +
           static_cast<int64_t>(board.BoardTiles().size() + board.StockTiles().size() +
                                board.FrozenTiles().size() + board.HighlightedTiles().size() +
                                board.AdventureTiles().size());
    sink = sink + (board.GameFinished() ? 1 : 0) + (board.IsAdventureBucket() ? 1 : 0);
    if (board.HasAnyTileOnBoard()) sink = sink + board.MaxLayer();
    for (PowerUps p : {PowerUps::Shuffle, PowerUps::Hint, PowerUps::Undo, PowerUps::Bomb})
        sink = sink + board.GetPowerUpUsage(p);
    sink = sink + static_cast<int64_t>(board.GetTileMoveType().size());
    if (board.WisdomChallengeTile()) sink = sink + 1;
}

// The undo power-up: the last move's tiles go back, and a firework move takes the one
// before it along.
inline void Undo(BoardData& board) {
    while (!board.Moves.empty()) {
        const MoveData move = board.Moves.back();
        board.RemoveLastMove();
        std::vector<TileData*> tiles;
        for (int32_t id : move.IDs) {
            if (TileData* tile = board.GetTile(id)) tiles.push_back(tile);
        }
        board.MoveTilesToBoard(tiles);
        if (!move.firework) break;
    }
}

// Plays up to maxSteps matches with hints, undoing now and then and shuffling when stuck.
inline void PlayBoard(BoardData& board, IRandom& random, int maxSteps) {
    board.CheckInteractableTiles();
    ReadDerivedValues(board);
    for (TileData& tile : board.Tiles) {
        board.GetSymmetricalTile(tile);
        board.GetTileSetForTile(tile.ID());
    }
    board.HintMove(true, board.Seed, false, random);
    int shuffles = 0;
    for (int step = 0; step < maxSteps && board.HasAnyTileOnBoard(); ++step) {
        const int32_t seed = step % 3 == 0 ? board.Seed : -1;
        // The recorded solution first when there is one, as the hint power-up does.
        std::vector<TileData*> pair = board.HintMove(step % 2 == 0, seed, step % 4 == 0, random);
        if (pair.empty()) pair = board.HintMove(false, seed, true, random);
        if (pair.empty()) {
            if (++shuffles > 3) break;
            board.ShuffleBoard(step % 2 == 0 ? board.Seed : -1, {}, random);
            board.CheckInteractableTiles();
            board.HasAnyMoves(random);
            continue;
        }
        BoardData::GetTilesFeedbackTypes(pair);
        if (!BoardData::CanMatchTiles(pair)) continue;
        board.AddMove(pair, step % 2 == 0, false);
        board.MoveTilesToStock(pair);
        board.UsePowerUp(static_cast<PowerUps>(step % 4));
        if (step % 5 == 4) Undo(board);
    }
    ReadDerivedValues(board);
    board.IsBoardWinnable(random);
}

}  // namespace mahjong::fuzz
