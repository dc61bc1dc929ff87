#pragma once
// Which tile collection is in force at which player level (a remote-configured record).
#include <cstdint>
#include <string>
#include <vector>

namespace mahjong {

struct TilesCollectionsProgression {
    struct Collection {
        int32_t level_bracket_start = 0;  // both ends included
        int32_t level_bracket_end = 0;
        std::string tiles_collection_name;
    };

    std::vector<Collection> progression;

    // The collection of the first bracket that contains the level; empty when none does.
    std::string GetTilesCollectionName(int32_t level) const {
        for (const Collection& bracket : progression) {
            if (bracket.level_bracket_start <= level && level <= bracket.level_bracket_end) {
                return bracket.tiles_collection_name;
            }
        }
        return {};
    }
};

}  // namespace mahjong
