// Tile sets: which art set each group of matching tiles is drawn with.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/Shuffle.h"
#include "board/TilesCollectionsDefinition.h"

namespace mahjong {

namespace {

// Gives back an index, not a reference, because emplace_back may move the whole vector. The empty
// name is looked up like any other.
std::size_t SetNamed(std::vector<TileSetData>& sets, const std::string& name) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].TileSet == name) return i;
    }
    sets.emplace_back(name, std::vector<int32_t>{});
    return sets.size() - 1;
}

}  // namespace

void BoardData::InitializeTileSets(const std::string& tilesCollectionName,
                                   const TilesCollectionsDefinition& definitions, IRandom& random) {
    // With no collection name the sets already in TilesSets stay as they are.
    if (tilesCollectionName.empty()) return;
    TilesSets.clear();
    const auto n = static_cast<int32_t>(Tiles.size());
    std::vector<int32_t> remaining(static_cast<std::size_t>(n));
    // The entries serve as tile ids. An id for which GetTile finds nothing forms a group of its
    // own in the unnamed set.
    std::iota(remaining.begin(), remaining.end(), 0);
    Shuffle(remaining, random);

    std::vector<int32_t> group;
    while (!remaining.empty()) {
        const int32_t k =
            remaining[static_cast<std::size_t>(random.Range(0, static_cast<int>(remaining.size())))];
        const TileData* tile = GetTile(k);
        group.clear();
        if (tile) {
            for (int32_t id : remaining) {
                const TileData* other = GetTile(id);
                // Only ids still in remaining are tried, so no tile joins two groups.
                if (id != k && other && CanMatchTiles(*tile, *other)) group.push_back(id);
            }
        }
        group.push_back(k);

        std::string name =
            tile ? definitions.GetTileSet(tilesCollectionName, tile->Type(), random) : std::string();
        const int32_t limit = definitions.GetLimitsPercent(tilesCollectionName, name);
        std::size_t set = SetNamed(TilesSets, name);
        // The limit is tested before the whole group goes in, so a set may end up above it.
        const auto cap =
            static_cast<std::size_t>(std::max(0.0, std::ceil(n * static_cast<double>(limit) / 100.0)));
        // For 144 tiles and a limit of 30 percent, 43.2 rounds up to a cap of 44: a set of 42
        // still takes a group of four and ends at 46, and the next group goes to the unnamed set.
        // A limit of 0 sends every group there.
        if (TilesSets[set].IDs.size() >= cap) set = SetNamed(TilesSets, std::string());
        TilesSets[set].IDs.insert(TilesSets[set].IDs.end(), group.begin(), group.end());
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [&](int32_t id) {
                                           return std::find(group.begin(), group.end(), id) != group.end();
                                       }),
                        remaining.end());
    }
    for (TileSetData& set : TilesSets)
        std::sort(set.IDs.begin(), set.IDs.end());
}

std::string BoardData::GetTileSetForTile(int32_t tileId) const {
    for (const TileSetData& set : TilesSets) {
        if (std::find(set.IDs.begin(), set.IDs.end(), tileId) != set.IDs.end()) return set.TileSet;
    }
    // An id in no set gives the same empty string as a tile in the unnamed set.
    return {};
}

}  // namespace mahjong
