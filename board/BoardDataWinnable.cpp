// Generated ("dynamic") levels: the winnable deal.
//
// STUB: generated deals are not built yet. This file is to be replaced by the winnable
// deal generation (placeholder pairs, seeded playout, faces from the tile scheme).
#include <stdexcept>

#include "board/BoardData.h"
#include "board/LevelData.h"

namespace mahjong {

void BoardData::InitializeDynamicData(LevelData& level, IRandom& random) {
    (void)level;
    (void)random;
    throw std::logic_error("generated levels are not supported yet");
}

}  // namespace mahjong
