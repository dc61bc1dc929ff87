#pragma once
// The objective's progress on an adventure board: a row of progress tiles (one per distinct
// item face for collection and target objectives, else one for all items) and, for
// floating items, a counter of the items left. Plain view state over the board, drawn by
// UIBehaviour_AdventureProgress.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardData.h"

namespace mahjong {

// The look of a progress tile's background, by objective.
enum class AdventureTileBackground { Plain, FaceDown, Frozen, Firework, Adventure };

// The face a progress tile shows and counts.
struct AdventureProgressEntry {
    TileType type = TileType::Dot;
    int32_t value = 0;
    int32_t dataId = 0;
};

class UIView_AdventureProgressTile {
public:
    void Initialize(std::optional<AdventureProgressEntry> entry, bool available);
    // The counter and visibility for the board as it stands.
    void ReloadView(const BoardData& board);

    std::optional<AdventureProgressEntry> entry;
    bool available = false;
    bool shown = false;
    AdventureTileBackground background = AdventureTileBackground::Plain;
    // Item tiles still on the board (of the entry's face when there is one); 0 shows a tick.
    int count = 0;
    bool completed() const { return count == 0; }
};

class UIView_AdventureProgressFloatingItem {
public:
    void ReloadView(const BoardData& board);

    bool shown = false;
    int itemsLeft = 0;
    std::string text;  // "x{0}"
};

class UIView_AdventureProgressBar {
public:
    // A new board: the tiles are made again for its objective and items.
    void Rebuild(const BoardData& board);
    // A board variable changed or a move completed.
    void ReloadView(const BoardData& board);

    // Never fewer than one; only the available ones are shown.
    std::vector<UIView_AdventureProgressTile> tiles{1};
    UIView_AdventureProgressFloatingItem floatingItem;
};

}  // namespace mahjong
