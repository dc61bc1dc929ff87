// Shuffles: positions are exchanged between tiles still on the board; faces stay with
// their tiles and the set of occupied positions never changes.
#include <algorithm>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/MahjongExtensions.h"
#include "board/MatchClasses.h"

namespace mahjong {

namespace {

void ExchangePositions(TileData& a, TileData& b) {
    const GridPos position = a.GridPosition();
    a.SetPositionOnLayer(b.GridPosition());
    b.SetPositionOnLayer(position);
}

}  // namespace

void BoardData::ShuffleTiles(const std::vector<TileData*>& tiles, int32_t seed, IRandom& random) {
    const auto count = static_cast<int32_t>(tiles.size());
    // The seeded choice picks the same index at every step.
    const int32_t seededIndex = seed < 0 ? 0 : MahjongExtensions::SeededIndex(count, seed);
    for (TileData* t : tiles) {
        const int32_t index = seed < 0 ? random.Range(0, count) : seededIndex;
        TileData* u = tiles[static_cast<std::size_t>(index)];
        if (u != t) ExchangePositions(*t, *u);
    }
}

std::vector<TilePair> BoardData::GetLayerPairs(const std::vector<TileData*>& layerTiles) {
    // Within a class the greedy walk pairs the first tile with the second, the third with
    // the fourth, and so on; pairs are listed by their first tile.
    detail::MatchClasses classes;
    classes.Clear();
    std::vector<int32_t> partner(layerTiles.size(), -1);
    std::vector<int32_t> waiting;  // per class: a tile still without partner, or -1
    for (std::size_t i = 0; i < layerTiles.size(); ++i) {
        const int32_t cls = classes.ClassOf(*layerTiles[i]);
        if (cls == detail::MatchClasses::kNone) continue;
        if (static_cast<std::size_t>(cls) >= waiting.size())
            waiting.resize(static_cast<std::size_t>(cls) + 1, -1);
        int32_t& first = waiting[static_cast<std::size_t>(cls)];
        if (first < 0) {
            first = static_cast<int32_t>(i);
        } else {
            partner[static_cast<std::size_t>(first)] = static_cast<int32_t>(i);
            first = -1;
        }
    }
    std::vector<TilePair> pairs;
    for (std::size_t i = 0; i < layerTiles.size(); ++i) {
        if (partner[i] >= 0)
            pairs.push_back({layerTiles[i], layerTiles[static_cast<std::size_t>(partner[i])]});
    }
    return pairs;
}

void BoardData::ShuffleBoard(int32_t seed, const std::vector<int32_t>& skipTileIds, IRandom& random) {
    std::vector<TileData*> candidates;
    for (TileData& t : Tiles) {
        if (t.IsOnBoard() && t.FreezeValue() <= 0 &&
            std::find(skipTileIds.begin(), skipTileIds.end(), t.ID()) == skipTileIds.end()) {
            candidates.push_back(&t);
        }
    }
    if (IsAdventureGame() || IsAdventureBucket()) {
        std::vector<TileData*> lowTiles;
        std::vector<TileData*> highTiles;
        for (TileData* t : candidates)
            (t->Layer() == 1 ? lowTiles : highTiles).push_back(t);
        const std::vector<TilePair> low = GetLayerPairs(lowTiles);
        const std::vector<TilePair> high = GetLayerPairs(highTiles);
        const bool exchanged = !low.empty() && !high.empty();
        if (exchanged) {
            // Lifts matching pairs off layer 1 and brings others down.
            const auto highCount = static_cast<int32_t>(high.size());
            const int32_t seededIndex = seed < 0 ? 0 : MahjongExtensions::SeededIndex(highCount, seed);
            for (const TilePair& p : low) {
                const TilePair& q =
                    high[static_cast<std::size_t>(seed < 0 ? random.Range(0, highCount) : seededIndex)];
                for (std::size_t k = 0; k < 2; ++k) {
                    if (p[k] != q[k]) ExchangePositions(*p[k], *q[k]);
                }
            }
        }
        // Layers as they are after the exchanges.
        lowTiles.clear();
        highTiles.clear();
        for (TileData* t : candidates)
            (t->Layer() == 1 ? lowTiles : highTiles).push_back(t);
        ShuffleTiles(lowTiles, seed, random);
        ShuffleTiles(highTiles, seed, random);
        if (exchanged) return;
    }
    ShuffleTiles(candidates, seed, random);
}

}  // namespace mahjong
