#pragma once
// What the game flow asks of the adventure gameplay: its level progressions and the start
// parameters of a new adventure game.
#include <optional>
#include <string>

#include "board/GameStartParameters.h"
#include "board/ProgressionData.h"
#include "gameplay/flow/IAdventuresSystem.h"

namespace mahjong {

class IAdventuresGameplayLogic {
public:
    virtual ~IAdventuresGameplayLogic() = default;
    // The step for that level of the progression with that id; none for an unknown id.
    virtual std::optional<ProgressionData> GetProgressionData(const std::string& progressionId,
                                                              int level) const = 0;
    // A new adventure game; an empty id picks a random level of one of the step's buckets.
    virtual GameStartParameters GetNewGameParameters(const std::string& id, int level,
                                                     const std::string& source,
                                                     const std::optional<ProgressionData>& step,
                                                     const AdventureProgressionData& progressionData) = 0;
};

}  // namespace mahjong
