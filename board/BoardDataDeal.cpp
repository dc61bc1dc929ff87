// Building a deal from a level record.
#include <algorithm>
#include <unordered_map>

#include "base/Log.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "board/Shuffle.h"

namespace mahjong {

namespace {

// Flowers and seasons of one board take the values 1..4 in a shuffled order, then 1..4
// in a new order, and so on, whatever value their face has.
class SpecialValueBags {
public:
    explicit SpecialValueBags(IRandom& random) : _random(random) {}

    // Types other than flowers and seasons pass through unchanged. The two special types draw from
    // separate bags, so the first four flowers get 1 to 4 once each, and a fifth triggers a
    // refill. Every refill goes back to the shared random source, so changing the order of calls
    // changes the deal.
    int32_t ValueFor(TileType type, int32_t value) {
        if (type != TileType::Flower && type != TileType::Season) return value;
        std::vector<int32_t>& bag = type == TileType::Flower ? _flowers : _seasons;
        if (bag.empty()) {
            bag = {1, 2, 3, 4};
            Shuffle(bag, _random);
        }
        const int32_t taken = bag.front();
        bag.erase(bag.begin());
        return taken;
    }

private:
    IRandom& _random;
    std::vector<int32_t> _flowers;
    std::vector<int32_t> _seasons;
};

}  // namespace

void BoardData::Initialize(LevelData& level, const std::vector<TileDataSimplified>& forceTiles,
                           IRandom& random) {
    Reset();
    Seed = level.Seed;
    Id = level.Id();
    ProgressionId = level.ProgressionId;
    Difficulty = level.Difficulty;
    TutorialId = level.TutorialId;
    TilesScheme = level.TilesScheme;
    TilesCollectionName = level.TilesCollectionName;
    Objective = level.Objective;
    ForceHighlightFreeTile = level.ForceHighlightFreeTile;
    // GetSymmetricalTile derives mirror columns from this width, so it must be set before the
    // effects are placed: with width 10, the tile at X 4 mirrors to 2 * 10 - 2 - 4 = 14.
    GridSize = Float2{level.Width(), level.Height()};
    InitializeTiles(level, forceTiles, random);
    // Floating item placement tests whether tiles are locked, so the freedom flags must already
    // describe the dealt tiles here.
    CheckInteractableTiles();
    InitializeEffectTiles(level, random);
    // Effects such as freezing change freedom.
    CheckInteractableTiles();
}

void BoardData::InitializeTiles(LevelData& level, const std::vector<TileDataSimplified>& forceTiles,
                                IRandom& random) {
    if (level.IsDynamicLevel()) {
        InitializeDynamicData(level, random);
    } else {
        Tiles.clear();
        Tiles.reserve(level.TilePositions.size());
        for (std::size_t i = 0; i < level.TilePositions.size(); ++i) {
            // The Dot face with value 0 is a placeholder; a tile that no dealt group names keeps
            // it.
            Tiles.emplace_back(static_cast<int32_t>(i), TileType::Dot, 0);
            Tiles.back().Initialize(level.TilePositions[i]);
        }
    }

    // Match lists name positions; the tile there is the first one at that grid position.
    std::unordered_map<GridPos, TileData*, GridPosHash> tileAt;
    // The map holds pointers into Tiles, so Tiles must not grow or be reassigned until the dealing
    // below is done. emplace leaves an existing key alone, which is what makes the first tile at a
    // position win.
    for (TileData& tile : Tiles)
        tileAt.emplace(tile.GridPosition(), &tile);
    auto tileOf = [&](int32_t positionIndex) -> TileData* {
        if (positionIndex < 0 || static_cast<std::size_t>(positionIndex) >= level.TilePositions.size()) {
            return nullptr;
        }
        auto found = tileAt.find(level.TilePositions[positionIndex]);
        return found == tileAt.end() ? nullptr : found->second;
    };

    // One set of bags serves the odd groups, the even groups and the forced faces, so the values
    // run on from one step to the next.
    SpecialValueBags bags(random);
    // Each tile asks for its own value, so two flowers of one group can get 3 and 1. A null tile
    // is skipped before the bag is touched and uses up no value.
    auto giveFace = [&](TileData* tile, TileType type, int32_t value) {
        if (tile) tile->Initialize(type, bags.ValueFor(type, value));
    };

    // Odd groups keep their face; even groups share out the remaining faces at random.
    const std::size_t faceCount = std::min(level.Tiles.size(), level.MatchIndexes.size());
    std::vector<const TileDataSimplified*> facesToDeal;
    std::vector<const std::vector<int32_t>*> dealtGroups;
    for (std::size_t i = 0; i < faceCount; ++i) {
        const TileDataSimplified& face = level.Tiles[i];
        const std::vector<int32_t>& group = level.MatchIndexes[i];
        // An empty group counts as even: it joins the shuffle, and the face it draws reaches no
        // tile.
        if (group.size() % 2 == 1) {
            for (int32_t index : group)
                giveFace(tileOf(index), face.Type, face.Value);
        } else {
            facesToDeal.push_back(&face);
            dealtGroups.push_back(&group);
        }
    }
    // Only the groups are shuffled; the faces stay in level order and are paired by index k. A
    // face listed with two positions can therefore land on a group of four.
    Shuffle(dealtGroups, random);
    for (std::size_t k = 0; k < dealtGroups.size(); ++k) {
        for (int32_t index : *dealtGroups[k])
            giveFace(tileOf(index), facesToDeal[k]->Type, facesToDeal[k]->Value);
    }

    // Forced faces overwrite one dealt pair, preferably a group of exactly two.
    std::vector<const std::vector<int32_t>*> pairs;
    std::vector<const std::vector<int32_t>*> larger;
    for (const std::vector<int32_t>* group : dealtGroups) {
        if (group->size() == 2) {
            pairs.push_back(group);
        } else if (group->size() > 2) {
            larger.push_back(group);
        }
    }
    // Odd groups never get here, so a larger group has at least four tiles. Overwriting its first
    // two leaves an even number with the dealt face.
    const std::vector<const std::vector<int32_t>*>& candidates = pairs.empty() ? larger : pairs;
    for (const TileDataSimplified& forced : forceTiles) {
        if (candidates.empty()) {
            Log::Warning("level {}: no group of two or more tiles to hold forced face {} {}", level.Id(),
                         ToString(forced.Type), forced.Value);
            continue;
        }
        const std::vector<int32_t>& group =
            *candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        // The two halves of a daily challenge pair take values 1 and 2 in place of the forced
        // value.
        const bool daily = forced.Type == TileType::DailyChallenge;
        giveFace(tileOf(group[0]), forced.Type, daily ? 1 : forced.Value);
        giveFace(tileOf(group[1]), forced.Type, daily ? 2 : forced.Value);
    }
}

}  // namespace mahjong
