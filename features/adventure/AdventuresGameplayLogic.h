#pragma once
// The adventure gameplay: adventure levels are games of type Adventure whose layouts come
// from the adventure level progressions. The event's map and rewards live in the adventure
// event (AdventuresSystem); this handler starts its levels, shows its rewards and answers
// the game flow.
#include <optional>
#include <string>

#include "base/Random.h"
#include "engine/Haptics.h"
#include "features/adventure/IAdventuresGameplay.h"
#include "gameplay/flow/IAdventuresGameplayLogic.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

class BoardManager;
class GameplayManager;
class RewardsHandler;

class AdventuresGameplayLogic final : public IAdventuresGameplayLogic, public IAdventuresGameplay {
public:
    // The placement of adventure rewards, and their ad multiplier.
    static constexpr const char* RewardsPlacement = "adventure";
    static constexpr int RewardsMultiplier = 2;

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

    // Collaborators made after the handler; each may stay unset in tests.
    struct Links {
        GameplayManager* gameFlow = nullptr;
        BoardManager* boardManager = nullptr;
        RewardsHandler* rewardsHandler = nullptr;
        IHaptics* haptics = nullptr;
        const IAdventuresSystem* adventuresSystem = nullptr;
    };
    void Connect(Links links) { _links = links; }

    // Resumes the level's unfinished board, deals its layout again when it is stuck, or
    // deals a level of its progression step. A level whose step cannot be dealt (unknown
    // progression, neither levels nor buckets) is not started.
    void StartLevel(int level, const AdventureProgressionData& progressionData) override;
    void ReceiveRewards(const ItemEntryArray& rewards) override;
    bool IsAdventureGameInProgress() const override;
    EventParameters AdventureLevelStartParameters() const override { return {}; }
    EventParameters AdventureLevelRestartParameters() const override { return {}; }
    EventParameters AdventureLevelEndParameters() const override { return {}; }
    bool HasUnclaimedRewards() const;

private:
    const LevelsReader& _levelsReader;
    const LevelsProgressionVariationsVariable_Configurable& _adventureLevelsProgressionConfig;
    IRandom& _random;
    Links _links;
};

}  // namespace mahjong
