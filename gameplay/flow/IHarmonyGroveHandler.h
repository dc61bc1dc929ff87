#pragma once
// What the game flow asks of the harmony grove.
namespace mahjong {

class IHarmonyGroveHandler {
public:
    virtual ~IHarmonyGroveHandler() = default;
    // Pays the tiles collected on a won board; ignored while the grove cannot be played.
    virtual void AddTiles(int count) = 0;
    // Won adventure boards pay grove tiles too.
    virtual bool IsUnlockedForAdventures() const = 0;
};

}  // namespace mahjong
