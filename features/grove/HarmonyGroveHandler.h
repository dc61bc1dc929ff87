#pragma once
// The harmony grove. Its expansions are not built yet: tiles paid for won boards are kept
// for this run, and adventure wins pay nothing.
#include "gameplay/flow/IHarmonyGroveHandler.h"

namespace mahjong {

class HarmonyGroveHandler final : public IHarmonyGroveHandler {
public:
    void AddTiles(int count) override {
        if (!CanPlay()) return;
        if (count < 0) count = 0;
        _playerTiles += count;
        _addedTilesCount = count;
    }
    bool IsUnlockedForAdventures() const override { return false; }

    bool CanPlay() const { return true; }
    int PlayerTiles() const { return _playerTiles; }
    // The tiles added by the last AddTiles.
    int AddedTilesCount() const { return _addedTilesCount; }

private:
    int _playerTiles = 0;
    int _addedTilesCount = 0;
};

}  // namespace mahjong
