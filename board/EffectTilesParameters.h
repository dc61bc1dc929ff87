#pragma once
// Layer weights for the effect tiles of generated levels (a remote-configured record).
// Element 0 weighs the top layer of the board, element 1 the layer below, and so on.
#include <cstdint>
#include <vector>

namespace mahjong {

struct EffectTilesParameters {
    std::vector<int32_t> memory_tiles_weights;
    std::vector<int32_t> target_tiles_weights;
    std::vector<int32_t> floating_items_weights;
};

}  // namespace mahjong
