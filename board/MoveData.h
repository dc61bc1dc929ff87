#pragma once
// One removal of tiles: for undo, and for the recorded solution of a deal.
#include <cstdint>
#include <utility>
#include <vector>

namespace mahjong {

struct MoveData {
    std::vector<int32_t> IDs;  // ids of the removed tiles, in the order given
    bool click = false;        // made by tapping rather than by dragging
    bool firework = false;     // made by a firework

    MoveData() = default;
    MoveData(std::vector<int32_t> ids, bool byClick, bool byFirework)
        : IDs(std::move(ids)), click(byClick), firework(byFirework) {}

    friend bool operator==(const MoveData& a, const MoveData& b) {
        return a.IDs == b.IDs && a.click == b.click && a.firework == b.firework;
    }
};

}  // namespace mahjong
