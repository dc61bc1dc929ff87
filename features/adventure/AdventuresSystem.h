#pragma once
// Stand-in of the framework's adventure event: one event whose level progression is named
// at construction, with no map, timer or rewards of its own.
#include <string>
#include <utility>

#include "gameplay/flow/IAdventuresSystem.h"

namespace mahjong {

class AdventuresSystem final : public IAdventuresSystem {
public:
    static constexpr const char* DefaultProgressionId = "adventure_classic";

    explicit AdventuresSystem(std::string progressionId = DefaultProgressionId)
        : _progressionId(std::move(progressionId)) {}

    AdventureProgressionData CurrentProgressionData() const override { return {_progressionId}; }
    bool HasUnclaimedRewards() const override { return false; }
    void SetProgressionId(std::string progressionId) { _progressionId = std::move(progressionId); }

private:
    std::string _progressionId;
};

}  // namespace mahjong
