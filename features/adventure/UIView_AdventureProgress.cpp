/*
 * Derives what the progress display shows from the board passed to each call. Rebuild settles
 * which faces get a tile on a new board and then recounts. ReloadView alone refreshes counts and
 * visibility without adding or dropping tiles, so a board with other items needs Rebuild first.
 * The bar passes each reload to its tiles and to the floating counter, and the board's objective
 * decides which of them show.
 */
#include "features/adventure/UIView_AdventureProgress.h"

#include <fmt/format.h>

#include <algorithm>

namespace mahjong {

namespace {

AdventureTileBackground BackgroundFor(LevelObjective objective) {
    switch (objective) {
        case LevelObjective::memory_tiles:
            return AdventureTileBackground::FaceDown;
        case LevelObjective::frozen_tiles:
            return AdventureTileBackground::Frozen;
        case LevelObjective::firework_tiles:
            return AdventureTileBackground::Firework;
        case LevelObjective::collection_tiles:
        case LevelObjective::target_tiles:
            return AdventureTileBackground::Adventure;
        default:
            return AdventureTileBackground::Plain;
    }
}

bool ByFace(LevelObjective objective) {
    return objective == LevelObjective::collection_tiles || objective == LevelObjective::target_tiles;
}

}  // namespace

void UIView_AdventureProgressTile::Initialize(std::optional<AdventureProgressEntry> value, bool isAvailable) {
    entry = value;
    available = isAvailable;
}

void UIView_AdventureProgressTile::ReloadView(const BoardData& board) {
    background = BackgroundFor(board.Objective);
    shown = available && board.IsAdventureGame() && board.Objective != LevelObjective::floating_items &&
            board.Objective != LevelObjective::unknown;
    count = 0;
    for (const TileData* tile : board.AdventureTiles())
        if (tile->IsOnBoard() && (!entry || tile->DataId() == entry->dataId)) ++count;
}

void UIView_AdventureProgressFloatingItem::ReloadView(const BoardData& board) {
    shown = board.IsAdventureGame() && board.Objective == LevelObjective::floating_items;
    itemsLeft = 0;
    for (const TileData* tile : board.AdventureTiles())
        if (tile->IsOnBoard()) ++itemsLeft;
    text = fmt::format("x{}", itemsLeft);
}

void UIView_AdventureProgressBar::Rebuild(const BoardData& board) {
    std::vector<AdventureProgressEntry> entries;
    if (board.IsAdventureGame() && ByFace(board.Objective)) {
        for (const TileData* tile : board.AdventureTiles()) {
            // Faces are told apart by dataId and keep the order in which they are first met. Tiles
            // that left the board aren't skipped, so a listed face that is already cleared still
            // gets a progress tile, with count 0.
            const bool seen =
                std::any_of(entries.begin(), entries.end(),
                            [&](const AdventureProgressEntry& e) { return e.dataId == tile->DataId(); });
            if (!seen) entries.push_back({tile->Type(), tile->Value(), tile->DataId()});
        }
    }
    if (board.Objective != LevelObjective::floating_items) {
        // The row grows but doesn't shrink: going from 5 faces to 3, the last two tiles stay and
        // are made unavailable below.
        if (tiles.size() < entries.size()) tiles.resize(entries.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            std::optional<AdventureProgressEntry> entry;
            if (i < entries.size()) entry = entries[i];
            // When there are no entries, only the first tile is available and, lacking a face, it
            // counts all the items.
            tiles[i].Initialize(entry, i == 0 || i < entries.size());
        }
    }
    ReloadView(board);
}

void UIView_AdventureProgressBar::ReloadView(const BoardData& board) {
    for (UIView_AdventureProgressTile& tile : tiles)
        tile.ReloadView(board);
    floatingItem.ReloadView(board);
}

}  // namespace mahjong
