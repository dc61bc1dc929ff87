/*
 * Makes lists of tile positions and turns such a list into a level string or a filled board.
 * Coordinates count half tiles, so neighbours in a row stand 2 apart and an odd offset shifts by
 * half a tile. The fixed pyramids stack rectangular grids; the random layout fills layer 1, then
 * grows higher layers from the tiles below. The only state kept between calls is the caller's
 * random generator, which each random layout advances.
 */
#include "tests/board/reference/TestLayouts.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>

namespace mahjong::testlayouts {

namespace {

void AddGrid(std::vector<GridPos>& out, int x0, int y0, int columns, int rows, int layer) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            out.push_back({x0 + 2 * c, y0 + 2 * r, layer});
    }
}

}  // namespace

std::vector<GridPos> Pyramid144() {
    std::vector<GridPos> positions;
    AddGrid(positions, 0, 0, 12, 6, 1);
    AddGrid(positions, 4, 1, 8, 5, 2);
    AddGrid(positions, 6, 2, 6, 4, 3);
    AddGrid(positions, 10, 3, 2, 3, 4);
    // Row y 5 is the middle one of layer 4's rows 3, 5 and 7, so these two sit squarely on tiles.
    AddGrid(positions, 10, 5, 2, 1, 5);
    return positions;
}

std::vector<GridPos> Pyramid36() {
    std::vector<GridPos> positions;
    AddGrid(positions, 0, 0, 6, 4, 1);
    AddGrid(positions, 2, 2, 4, 2, 2);
    // The tile at (4,3) lies across (4,2) and (4,4) of layer 2.
    AddGrid(positions, 4, 3, 2, 2, 3);
    return positions;
}

std::vector<GridPos> RandomLayout(std::mt19937& rng, const RandomLayoutOptions& options) {
    // Every draw advances rng, so adding, removing or reordering draws changes the layout a given
    // seed yields.
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    const int columns = between(1, options.maxColumns);
    const int rows = between(1, options.maxRows);
    const double keep = 0.55 + 0.45 * std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    std::set<std::tuple<int, int, int>> taken;  // layer, y, x
    std::vector<GridPos> positions;
    // Tiles are 2 units wide: (2,0) and (3,1) overlap, (2,0) and (4,0) only touch.
    auto overlapsOnLayer = [&](const GridPos& p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (taken.count({p.Layer, p.Y + dy, p.X + dx})) return true;
            }
        }
        return false;
    };
    auto add = [&](const GridPos& p) {
        if (static_cast<int>(positions.size()) >= options.maxTiles) return;
        // Keeping x below 100 lets y * 100 + x stand for one position only.
        if (p.X < 0 || p.Y < 0 || p.X > 99 || p.Y > 99) return;
        // Exact duplicates must go before the overlap test, whose 5% chance would let some
        // through.
        if (taken.count({p.Layer, p.Y, p.X})) return;
        // Tiles of one layer rarely overlap; the rule must still handle it.
        if (overlapsOnLayer(p) && !chance(0.05)) return;
        taken.insert({p.Layer, p.Y, p.X});
        positions.push_back(p);
    };

    const int rowShift = chance(0.2) ? 1 : 0;
    for (int r = 0; r < rows; ++r) {
        const int shift = rowShift && r % 2 == 1 ? 1 : 0;
        for (int c = 0; c < columns; ++c) {
            // A tile nudged from (4,0) to (4,1) overlaps (4,2), which is then mostly dropped.
            if (chance(keep)) add({2 * c + shift, 2 * r + (chance(0.05) ? 1 : 0), 1});
        }
    }
    const int layers = between(1, options.maxLayers);
    for (int layer = 2; layer <= layers; ++layer) {
        // A copy, because add appends to positions and could invalidate a loop over it.
        std::vector<GridPos> below;
        for (const GridPos& p : positions) {
            if (p.Layer == layer - 1) below.push_back(p);
        }
        const double up = 0.3 + 0.5 * std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const int dx = chance(0.4) ? between(-1, 1) : 0;
        const int dy = chance(0.4) ? between(-1, 1) : 0;
        for (const GridPos& p : below) {
            if (!chance(up)) continue;
            const int target = chance(0.05) ? layer + 1 : layer;  // a gap of one layer
            add({p.X + dx, p.Y + dy, target});
        }
    }
    if (positions.size() < 2) {
        positions.clear();
        positions.push_back({0, 0, 1});
        positions.push_back({2, 0, 1});
    }
    // At least two tiles exist here, so an odd count is 3 or more and dropping one leaves a pair.
    if (positions.size() % 2 == 1) positions.pop_back();
    // Level strings list positions layer by layer.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const GridPos& a, const GridPos& b) { return a.Layer < b.Layer; });
    return positions;
}

std::string GeneratedLevelString(const std::string& id, int32_t seed, const std::vector<GridPos>& positions) {
    int top = 0;
    for (const GridPos& p : positions)
        top = std::max(top, p.Layer);
    std::string text = fmt::format("{}|{},{},{},{},{}|", id, seed, seed, seed, seed, seed);
    // Empty layers still get their bar, so a field's place gives its layer: id a, seed 7 and tiles
    // (0,0), (2,0) on layer 1 give a|7,7,7,7,7|||0;2.
    for (int layer = 0; layer <= top; ++layer) {
        text += '|';
        bool first = true;
        for (const GridPos& p : positions) {
            if (p.Layer != layer) continue;
            if (!first) text += ';';
            text += std::to_string(p.Y * 100 + p.X);
            first = false;
        }
    }
    return text;
}

BoardData BoardWithFaces(const std::vector<GridPos>& positions,
                         const std::vector<TileDataSimplified>& faces) {
    BoardData board;
    board.Reset();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // faces must not be empty, or the modulo divides by zero; with three faces, tile 3 takes
        // faces[0] again.
        const TileDataSimplified& face = faces[i % faces.size()];
        board.Tiles.emplace_back(static_cast<int32_t>(i), face.Type, face.Value);
        board.Tiles.back().Initialize(positions[i]);
    }
    return board;
}

}  // namespace mahjong::testlayouts
