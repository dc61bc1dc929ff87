#pragma once
// The freedom rule's tests on occupancy rows, shared by the freedom grid and the compact
// board: one 64-bit word per layer and row, stored [layer * rows + row], one bit per grid
// column, with a spare row above and below and two spare columns on each side of every
// occupied cell; `above` holds per row the union of all higher layers. A tile is covered
// when a tile on any higher layer lies within one grid unit of it in both directions, and
// blocked on a side when a tile of its layer lies two columns over within one row.
// Internal to the rule code of BoardData.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/TileData.h"

namespace mahjong::detail::occupancy {

// Columns need two spare bits on each side of a 64-bit row, and one more to spare.
constexpr int64_t kMaxColumnSpan = 64 - 5;

// The bounds of the board tiles' positions; any is false when no tile is on the board.
struct Extent {
    bool any = false;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, minLayer = 0, maxLayer = 0;
};
inline Extent BoardExtent(const std::vector<TileData>& tiles) {
    Extent e;
    for (const TileData& t : tiles) {
        if (!t.IsOnBoard()) continue;
        if (!e.any) {
            e.minX = e.maxX = t.X();
            e.minY = e.maxY = t.Y();
            e.minLayer = e.maxLayer = t.Layer();
            e.any = true;
            continue;
        }
        e.minX = std::min(e.minX, t.X());
        e.maxX = std::max(e.maxX, t.X());
        e.minY = std::min(e.minY, t.Y());
        e.maxY = std::max(e.maxY, t.Y());
        e.minLayer = std::min(e.minLayer, t.Layer());
        e.maxLayer = std::max(e.maxLayer, t.Layer());
    }
    return e;
}

// A tile of a higher layer lies over the cell.
inline bool Covered(const uint64_t* above, std::size_t at, unsigned bit) {
    return ((above[at - 1] | above[at] | above[at + 1]) & (uint64_t{7} << (bit - 1))) != 0;
}
// No tile of the cell's layer lies two columns to the left (right) within one row.
inline bool LeftFree(const uint64_t* occupied, std::size_t at, unsigned bit) {
    return (((occupied[at - 1] | occupied[at] | occupied[at + 1]) >> (bit - 2)) & 1) == 0;
}
inline bool RightFree(const uint64_t* occupied, std::size_t at, unsigned bit) {
    return (((occupied[at - 1] | occupied[at] | occupied[at + 1]) >> (bit + 2)) & 1) == 0;
}

// Every row's union of the higher layers, from the occupancy.
inline void BuildAbove(uint64_t* above, const uint64_t* occupied, std::size_t rows, std::size_t layers) {
    if (layers == 0) return;
    std::fill(above + (layers - 1) * rows, above + layers * rows, uint64_t{0});
    for (std::size_t layer = layers - 1; layer-- > 0;) {
        for (std::size_t row = 0; row < rows; ++row)
            above[layer * rows + row] = occupied[(layer + 1) * rows + row] | above[(layer + 1) * rows + row];
    }
}
// After a change of the occupancy at (layer, row): the unions of the layers below it.
inline void RefreshAbove(uint64_t* above, const uint64_t* occupied, std::size_t rows, std::size_t layer,
                         std::size_t row) {
    for (std::size_t l = layer; l-- > 0;)
        above[l * rows + row] = occupied[(l + 1) * rows + row] | above[(l + 1) * rows + row];
}

// Calls visit(tileAt[cell]) for every occupied cell that a tile at (layer, row, bit) would
// cover or touch on a side: the cells whose freedom a tile arriving there or leaving can
// change.
template <typename Index, typename Visit>
void ForEachWithinReach(const uint64_t* occupied, const Index* tileAt, std::size_t rows, std::size_t layer,
                        std::size_t row, unsigned bit, Visit visit) {
    const uint64_t below = uint64_t{7} << (bit - 1);
    const uint64_t sides = (uint64_t{1} << (bit - 2)) | (uint64_t{1} << (bit + 2));
    for (std::size_t l = 0; l <= layer; ++l) {
        const uint64_t mask = l < layer ? below : sides;
        const std::size_t base = l * rows + row;
        for (std::size_t at = base - 1; at <= base + 1; ++at) {
            for (uint64_t bits = occupied[at] & mask; bits; bits &= bits - 1)
                visit(tileAt[at * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))]);
        }
    }
}

}  // namespace mahjong::detail::occupancy
