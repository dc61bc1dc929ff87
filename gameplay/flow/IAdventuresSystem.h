#pragma once
// What the game asks of the framework's adventure event.
#include <string>

namespace mahjong {

// The event's current progression; the game reads only the id of the level progression.
struct AdventureProgressionData {
    std::string id;
};

class IAdventuresSystem {
public:
    virtual ~IAdventuresSystem() = default;
    virtual AdventureProgressionData CurrentProgressionData() const = 0;
    virtual bool HasUnclaimedRewards() const = 0;
};

}  // namespace mahjong
