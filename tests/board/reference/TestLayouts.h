#pragma once
// Layouts for the tests and benchmarks of the rules: two fixed pyramids and a small
// generator of random layouts (half-tile offsets, gaps between layers, the odd tile
// that overlaps a neighbour on its own layer).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/BoardData.h"

namespace mahjong::testlayouts {

// 144 positions on layers 1 to 5 (72, 40, 24, 6, 2), the upper ones offset by half a tile.
std::vector<GridPos> Pyramid144();
// 36 positions on layers 1 to 3 (24, 8, 4).
std::vector<GridPos> Pyramid36();

struct RandomLayoutOptions {
    int maxTiles = 60;
    int maxLayers = 4;
    int maxColumns = 10;
    int maxRows = 7;
};
// An even number of distinct positions (at least two), x and y in 0..99, layers from 1.
std::vector<GridPos> RandomLayout(std::mt19937& rng, const RandomLayoutOptions& options);

// The level string of a generated layout: the seed for every difficulty, no faces, and
// the positions by layer field (layer 0 first).
std::string GeneratedLevelString(const std::string& id, int32_t seed, const std::vector<GridPos>& positions);

// A board with one tile per position, id = index, faces taken in turn from faces, placed
// with TileData::Initialize; freedom is not computed.
BoardData BoardWithFaces(const std::vector<GridPos>& positions, const std::vector<TileDataSimplified>& faces);

}  // namespace mahjong::testlayouts
