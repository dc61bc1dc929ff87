// The freedom rule on an occupancy grid, recomputing only the tiles whose freedom can
// have changed since the last call (FreedomCache). Same flags, set and notified in the
// same Tiles order, as the scans of BoardDataFreedom.cpp, which remain for boards the
// grid cannot hold exactly.
#include "board/BoardData.h"

namespace mahjong {

void BoardData::CheckInteractableTiles() {
    if (!_rules.freedom.Check(Tiles)) CheckInteractableTilesByScan();
}

}  // namespace mahjong
