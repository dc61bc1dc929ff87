#pragma once
// Buffers that the rule operations of one board reuse from call to call, so that the
// hot loops of play and deal generation do not allocate. Not part of the record: a copy
// of a board starts with an empty workspace, and nothing here is saved or compared.
#include <cstdint>
#include <string>
#include <vector>

#include "board/FreedomCache.h"
#include "board/MatchClasses.h"

namespace mahjong {
class TileData;
}

namespace mahjong::detail {

struct FreeTile {
    TileData* tile;
    int32_t matchClass;
};

struct RulesWorkspace {
    RulesWorkspace() = default;
    RulesWorkspace(const RulesWorkspace&) {}
    RulesWorkspace& operator=(const RulesWorkspace&) { return *this; }
    RulesWorkspace(RulesWorkspace&&) noexcept = default;
    RulesWorkspace& operator=(RulesWorkspace&&) noexcept = default;

    FreedomCache freedom;
    MatchClasses classes;
    std::vector<FreeTile> freeTiles;  // the first freeCount entries are in use
    std::size_t freeCount = 0;
    std::vector<int32_t> classCounts;
    std::vector<int32_t> laterCounts;

    // BoardData::IsAdventureBucket, parsed again only when the id changes.
    template <typename Board>
    bool IsAdventureBucket(const Board& board) {
        if (!hasBucket || bucketId != board.Id) {
            bucketId = board.Id;
            adventureBucket = board.IsAdventureBucket();
            hasBucket = true;
        }
        return adventureBucket;
    }
    bool hasBucket = false;
    bool adventureBucket = false;
    std::string bucketId;

    // First sample of the seeded generator for the last seed asked for: the seeded
    // choice only depends on it and the number of elements.
    bool hasSample = false;
    int32_t sampleSeed = 0;
    int32_t firstSample = 0;
};

}  // namespace mahjong::detail
