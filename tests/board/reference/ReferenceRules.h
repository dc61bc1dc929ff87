#pragma once
// The rules of matching, hints, moves, shuffles, freedom and winnable deals written
// literally, step by step, as plain scans over all tiles: the yardstick that the
// differential tests and the benchmarks hold the board's own operations against. Slow
// on purpose; never used by the game.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardData.h"
#include "board/LevelData.h"

namespace mahjong {
class IRandom;
}

namespace mahjong::reference {

using TileList = std::vector<TileData*>;
using PairList = std::vector<TileList>;

// Next(0, count) of a fresh subtractive generator: the seeded choice of an index.
int32_t RandomIndexBySeed(int32_t count, int32_t seed);

void CheckInteractableTiles(BoardData& board);

bool CanMatchTiles(const TileList& tiles);
// Over the interactable, non-floating board tiles.
PairList AllCombinations(BoardData& board);
PairList AllCombinations(const TileList& tiles);
TileList HintMove(BoardData& board, bool useWinnableMoves, int32_t seed, bool allowMemoryEffects,
                  IRandom& random);
void MoveTilesToStock(BoardData& board, const TileList& tiles);
void MoveTilesToBoard(BoardData& board, const TileList& tiles);
void AddMove(BoardData& board, const TileList& tiles, bool byClick, bool byFirework);

void ShuffleTiles(const TileList& tiles, int32_t seed, IRandom& random);
PairList GetLayerPairs(const TileList& layerTiles);
void ShuffleBoard(BoardData& board, int32_t seed, const std::vector<int32_t>& skipTileIds, IRandom& random);

std::optional<BoardData> GenerateWinnableBoard(const BoardData& board, bool useSeed, bool removeIce,
                                               IRandom& random);
void SetWinnableBoardData(BoardData& board, const std::optional<BoardData>& boardData, bool removeIce);
bool IsBoardWinnable(const BoardData& board, IRandom& random);
// With the retry over the following seeds when the configured one gives no deal.
void InitializeDynamicData(BoardData& board, LevelData& level, IRandom& random);

}  // namespace mahjong::reference
