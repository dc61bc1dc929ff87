#pragma once
// The adventure gameplay: adventure levels are games of type Adventure whose layouts come
// from the adventure level progressions. The event's map and rewards live in the adventure
// service; this handler answers the game flow.
#include <optional>
#include <string>

#include "base/Random.h"
#include "gameplay/flow/IAdventuresGameplayLogic.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

class AdventuresGameplayLogic final : public IAdventuresGameplayLogic {
public:
    AdventuresGameplayLogic(
        const LevelsReader& levelsReader,
        const LevelsProgressionVariationsVariable_Configurable& adventureLevelsProgressionConfig,
        IRandom& random)
        : _levelsReader(levelsReader),
          _adventureLevelsProgressionConfig(adventureLevelsProgressionConfig),
          _random(random) {}

    std::optional<ProgressionData> GetProgressionData(const std::string& progressionId,
                                                      int level) const override;
    GameStartParameters GetNewGameParameters(const std::string& id, int level, const std::string& source,
                                             const std::optional<ProgressionData>& step,
                                             const AdventureProgressionData& progressionData) override;

private:
    const LevelsReader& _levelsReader;
    const LevelsProgressionVariationsVariable_Configurable& _adventureLevelsProgressionConfig;
    IRandom& _random;
};

}  // namespace mahjong
