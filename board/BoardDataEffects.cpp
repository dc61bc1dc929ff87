// Effect tiles of a new deal, and the adventure flags.
//
// A catalogue level marks its effect positions; a dynamic level gets its effects placed
// by rules, in the order frozen, memory, target, firework, floating items. The freedom
// flags used by the placements are those of the fresh deal; they are not recomputed
// between placements. Placements that find nothing give up and place fewer effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "board/MahjongExtensions.h"
#include "board/Shuffle.h"
#include "board/TilesCollectionsDefinition.h"

namespace mahjong {

namespace {

TileData* PickUniform(const std::vector<TileData*>& tiles, IRandom& random) {
    return tiles[static_cast<std::size_t>(random.Range(0, static_cast<int>(tiles.size())))];
}

// Not top-free, or free on neither side.
bool IsLocked(const TileData& tile) {
    return !tile.TopFree() || (!tile.LeftFree() && !tile.RightFree());
}

// Seeds of successive attempts; wraps like the 32-bit arithmetic of the level data.
int32_t SeedPlus(int32_t seed, int32_t i) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(i));
}

class EffectPlacement {
public:
    EffectPlacement(BoardData& board, const LevelData& level, IRandom& random)
        : _board(board), _level(level), _random(random), _minLayer(board.IsAdventureGame() ? 2 : 1) {}

    void PlaceFrozenTiles();
    void PlaceMemoryTiles();
    void PlaceTargetTiles();
    void PlaceFireworkPairs();
    void PlaceFloatingItems();

private:
    // Board tiles without effect on a layer, with a further test, in Tiles order.
    template <typename Test>
    std::vector<TileData*> FreeOfEffectOn(int32_t layer, Test test) {
        std::vector<TileData*> tiles;
        for (TileData* tile : _board.BoardTiles()) {
            if (tile->Layer() == layer && !tile->IsEffectTile() && test(*tile)) tiles.push_back(tile);
        }
        return tiles;
    }
    std::vector<TileData*> FreeOfEffectOn(int32_t layer) {
        return FreeOfEffectOn(layer, [](const TileData&) { return true; });
    }
    // Effect counts come from remote records; no more passes than the board has tiles.
    int32_t CappedByTiles(int32_t count) const {
        return static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(_board.Tiles.size())));
    }
    // Layer by weight, or a uniform layer in [0, MaxLayer] when the weights give none.
    int32_t LayerOrAny(const std::vector<int32_t>& weights) {
        const int32_t layer = _board.GetLayerByProbability(weights, _random);
        return layer == -1 ? _random.Range(0, _board.MaxLayer() + 1) : layer;
    }
    // Whether some layer that the weights can draw holds a tile without effect.
    bool AnyWeightedLayerHasCandidate(const std::vector<int32_t>& weights) const;
    // Whether the firework pick can still find a qualifying pair.
    bool FireworkCanQualify(const std::vector<TilePair>& pairs);
    bool QualifiesForFirework(const TileData* tile) const {
        return tile && !tile->IsEffectTile() && !tile->IsFeatureType() && tile->Layer() >= _minLayer;
    }
    std::vector<TileData*> TilesOfMove(const MoveData& move) {
        std::vector<TileData*> tiles;
        for (int32_t id : move.IDs)
            tiles.push_back(_board.GetTile(id));
        return tiles;
    }

    BoardData& _board;
    const LevelData& _level;
    IRandom& _random;
    const int32_t _minLayer;
};

void EffectPlacement::PlaceFrozenTiles() {
    if (_board.IsAdventureGame() && _level.Objective != LevelObjective::frozen_tiles) return;
    int32_t remaining = _level.FrozenTilesCount;
    if (remaining <= 0) return;
    const bool upperOnly = _board.IsAdventureGame() || _board.IsAdventureBucket();
    std::vector<TileData*> pool;
    for (TileData& tile : _board.Tiles) {
        if (!upperOnly || tile.Layer() > 1) pool.push_back(&tile);
    }
    if (pool.empty()) return;
    const auto attempts = static_cast<int32_t>(_board.Tiles.size());
    for (int32_t i = 0; i < attempts && remaining > 0; ++i) {
        TileData* tile =
            _level.Seed >= 0
                ? MahjongExtensions::RandomBySeed(pool, SeedPlus(_level.Seed, i)).value_or(nullptr)
                : PickUniform(pool, _random);
        // A tile picked again already has its effect and is skipped.
        if (!tile || tile->IsEffectTile() || tile->IsFeatureType()) continue;
        tile->SetEffectType(TileEffect::Frozen);
        --remaining;
    }
}

bool EffectPlacement::AnyWeightedLayerHasCandidate(const std::vector<int32_t>& weights) const {
    // The draw's own arithmetic (float running shares of the sum, the first share above a
    // uniform r in [0, 1]): layer k is drawn for some r exactly when its running share rises
    // above every earlier one, and above 0, while those stay at most 1. Weights that cancel
    // out or overflow the float sum make shares that never rise, so the check must follow
    // the draw, not the signs of the weights.
    const int32_t maxLayer = _board.MaxLayer();
    const std::size_t used = std::min(weights.size(), static_cast<std::size_t>(std::max(maxLayer, 0)));
    float sum = 0.0f;
    for (std::size_t k = 0; k < used; ++k)
        sum += static_cast<float>(weights[k]);
    if (sum == 0.0f) return false;
    float running = 0.0f;
    float highest = 0.0f;  // max(0, the running shares before k)
    for (std::size_t k = 0; k < used; ++k) {
        running += static_cast<float>(weights[k]) / sum;
        const bool drawable = running > highest && highest <= 1.0f;
        highest = std::max(highest, running);
        if (!drawable) continue;
        const int32_t layer = maxLayer - static_cast<int32_t>(k);
        for (const TileData* tile : _board.BoardTiles()) {
            if (tile->Layer() == layer && !tile->IsEffectTile()) return true;
        }
    }
    return false;
}

void EffectPlacement::PlaceMemoryTiles() {
    const std::vector<int32_t>& weights = _level.MemoryTilesWeights;
    // A configured count beyond the board's tiles could never be placed; without weights
    // each of its steps would only draw and count down.
    int32_t count = CappedByTiles(_level.MemoryTilesCount);
    // Weights can leave a layer with tiles drawable only for r = 1 exactly (one draw in 2^24),
    // so a run of empty draws that long is taken as the end.
    constexpr int kMostEmptyDrawsInARow = 100000;
    int emptyDraws = 0;
    while (count > 0) {
        const int32_t layer = _board.GetLayerByProbability(weights, _random);
        if (layer == -1) {
            --count;
            continue;
        }
        std::vector<TileData*> candidates = FreeOfEffectOn(layer);
        Shuffle(candidates, _random);
        if (count == 1) {
            if (!candidates.empty()) candidates.front()->SetEffectType(TileEffect::Memory);
            return;
        }
        if (candidates.empty()) {
            // The pass starts again; it could only go on forever once no layer the weights
            // can draw has a tile left to take the effect.
            if (!AnyWeightedLayerHasCandidate(weights) || ++emptyDraws >= kMostEmptyDrawsInARow) return;
            continue;
        }
        emptyDraws = 0;
        auto mirrored = std::find_if(candidates.begin(), candidates.end(), [&](const TileData* t) {
            return _board.GetSymmetricalTile(*t) != nullptr;
        });
        if (mirrored != candidates.end()) {
            TileData* mirror = _board.GetSymmetricalTile(**mirrored);
            (*mirrored)->SetEffectType(TileEffect::Memory);
            mirror->SetEffectType(TileEffect::Memory);
            count -= 2;
        } else {
            PickUniform(candidates, _random)->SetEffectType(TileEffect::Memory);
            --count;
        }
    }
}

void EffectPlacement::PlaceTargetTiles() {
    int32_t count = _level.TargetPairsCount;
    const int64_t passes = 2 * int64_t{std::max(CappedByTiles(count), 0)};
    for (int64_t pass = 0; pass < passes && count > 0; ++pass) {
        const int32_t layer = LayerOrAny(_level.TargetTilesWeights);
        std::vector<TileData*> candidates = FreeOfEffectOn(layer);
        Shuffle(candidates, _random);
        bool placed = false;
        for (TileData* tile : candidates) {
            for (int32_t i = layer; i >= _minLayer && !placed; --i) {
                std::vector<TileData*> partners = FreeOfEffectOn(
                    i, [&](const TileData& p) { return &p != tile && BoardData::CanMatchTiles(*tile, p); });
                if (partners.empty()) continue;
                tile->SetEffectType(TileEffect::Target);
                PickUniform(partners, _random)->SetEffectType(TileEffect::Target);
                --count;
                placed = true;
            }
            if (placed) break;
        }
    }
}

bool EffectPlacement::FireworkCanQualify(const std::vector<TilePair>& pairs) {
    auto qualifies = [&](const std::vector<TileData*>& tiles) {
        return !tiles.empty() && std::all_of(tiles.begin(), tiles.end(),
                                             [&](const TileData* t) { return QualifiesForFirework(t); });
    };
    if (!_board.WinnableMoves.empty()) {
        return std::any_of(_board.WinnableMoves.begin(), _board.WinnableMoves.end(),
                           [&](const MoveData& move) { return qualifies(TilesOfMove(move)); });
    }
    return std::any_of(pairs.begin(), pairs.end(), [&](const TilePair& pair) {
        return qualifies({pair[0], pair[1]});
    });
}

void EffectPlacement::PlaceFireworkPairs() {
    const int32_t count = _level.FireworkPairsCount;
    if (count <= 0) return;
    const std::vector<TilePair> pairs = _board.AllCombinations();
    for (int32_t k = 0; k < count; ++k) {
        // The pick repeats until a pair qualifies; stop once none can.
        if (!FireworkCanQualify(pairs)) return;
        std::vector<TileData*> tiles;
        do {
            if (!_board.WinnableMoves.empty()) {
                const auto move =
                    static_cast<std::size_t>(_random.Range(0, static_cast<int>(_board.WinnableMoves.size())));
                tiles = TilesOfMove(_board.WinnableMoves[move]);
            } else {
                const TilePair& pair =
                    pairs[static_cast<std::size_t>(_random.Range(0, static_cast<int>(pairs.size())))];
                tiles = {pair[0], pair[1]};
            }
        } while (tiles.empty() || !std::all_of(tiles.begin(), tiles.end(),
                                               [&](const TileData* t) { return QualifiesForFirework(t); }));
        for (TileData* tile : tiles)
            tile->SetEffectType(TileEffect::Firework);
    }
}

void EffectPlacement::PlaceFloatingItems() {
    int32_t count = _level.FloatingItemsCount;
    const int64_t passes = 2 * int64_t{std::max(CappedByTiles(count), 0)};
    for (int64_t pass = 0; pass < passes && count > 0; ++pass) {
        const int32_t layer = LayerOrAny(_level.FloatingItemsWeights);
        std::vector<TileData*> candidates = FreeOfEffectOn(layer, IsLocked);
        Shuffle(candidates, _random);
        const bool odd = count % 2 != 0;
        TileData* item = nullptr;
        TileData* partner = nullptr;
        for (TileData* tile : candidates) {
            for (int32_t i = odd ? _board.MaxLayer() : layer; i >= _minLayer; --i) {
                std::vector<TileData*> partners = FreeOfEffectOn(i, [&](const TileData& p) {
                    return &p != tile && IsLocked(p) && BoardData::CanMatchTiles(*tile, p);
                });
                if (partners.empty()) continue;
                TileData* p = PickUniform(partners, _random);
                // The partner of a lone item leaves the board; taking the item's side
                // neighbour away would free the item at once.
                if (odd && p->Layer() == tile->Layer() && std::abs(p->X() - tile->X()) == 2) continue;
                item = tile;
                partner = p;
                break;
            }
            if (item) break;
        }
        if (!item) continue;
        item->SetEffectType(TileEffect::FloatingItem);
        if (odd) {
            // The lone item must leave no unmatched partner on the board.
            partner->SetLocation(TileLocation::Stock);
            count -= 1;
        } else {
            partner->SetEffectType(TileEffect::FloatingItem);
            count -= 2;
        }
    }
}

}  // namespace

void BoardData::InitializeEffectTiles(const LevelData& level, IRandom& random) {
    if (level.IsDynamicLevel()) {
        EffectPlacement placement(*this, level, random);
        placement.PlaceFrozenTiles();
        placement.PlaceMemoryTiles();
        placement.PlaceTargetTiles();
        placement.PlaceFireworkPairs();
        placement.PlaceFloatingItems();
        return;
    }
    // A catalogue level marks its effect positions in the level string. The map runs
    // Frozen, Memory, Firework, Target, FloatingItem, so a later effect overrides an
    // earlier one on the same tile. A position without a tile is ignored.
    for (const auto& [effect, positions] : level.EffectTilePositions) {
        for (const GridPos& position : positions) {
            if (TileData* tile = GetTile(position)) tile->SetEffectType(effect);
        }
    }
}

int32_t BoardData::GetLayerByProbability(const std::vector<int32_t>& weights, IRandom& random) const {
    if (weights.empty()) return -1;
    const int32_t maxLayer = MaxLayer();
    const std::size_t used = std::min(weights.size(), static_cast<std::size_t>(std::max(maxLayer, 0)));
    float sum = 0.0f;
    for (std::size_t k = 0; k < used; ++k)
        sum += static_cast<float>(weights[k]);
    const float r = random.Value();
    if (sum == 0.0f) return -1;
    float running = 0.0f;
    for (std::size_t k = 0; k < used; ++k) {
        running += static_cast<float>(weights[k]) / sum;
        if (running > r) return maxLayer - static_cast<int32_t>(k);
    }
    return -1;
}

TileData* BoardData::GetSymmetricalTile(const TileData& tile) {
    // A restored board brings its grid size and positions from saved text; a mirror column
    // outside the integer range is no tile's.
    const double columns = std::trunc(static_cast<double>(GridSize.X));
    if (!(std::fabs(columns) < 1e9)) return nullptr;
    const int64_t mirrorX = 2 * static_cast<int64_t>(columns) - 2 - int64_t{tile.X()};
    if (mirrorX == tile.X() || mirrorX < std::numeric_limits<int32_t>::min() ||
        mirrorX > std::numeric_limits<int32_t>::max()) {
        return nullptr;
    }
    return GetTile(GridPos{static_cast<int32_t>(mirrorX), tile.Y(), tile.Layer()});
}

void BoardData::InitializeAdventureTiles(const LevelData& level) {
    if (!IsAdventureGame()) return;
    for (TileData* tile : BoardTiles()) {
        bool adventure = false;
        switch (level.Objective) {
            case LevelObjective::memory_tiles:
                adventure = tile->IsMemoryEffect();
                break;
            case LevelObjective::frozen_tiles:
                adventure = tile->IsFrozenEffect();
                break;
            case LevelObjective::firework_tiles:
                adventure = tile->IsFireworkEffect();
                break;
            case LevelObjective::collection_tiles: {
                const std::string set = GetTileSetForTile(tile->ID());
                adventure = !set.empty() && set != TilesCollectionsDefinition::RegularTileSet;
                break;
            }
            case LevelObjective::floating_items:
                adventure = tile->IsFloatingItem();
                break;
            case LevelObjective::target_tiles:
                adventure = tile->IsTargetTile();
                break;
            default:
                break;
        }
        if (adventure) tile->IsAdventure(true);
    }
}

}  // namespace mahjong
