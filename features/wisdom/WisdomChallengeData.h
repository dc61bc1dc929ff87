#pragma once
// The wisdom challenge's saved record: the state of the feature, the current and previous
// event, and one record per started event with its twelve pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"

namespace mahjong {

enum class FeatureState { Locked = 0, InProgress = 1, Ended = 2, Cooldown = 3 };

// The pictures of one event. Only the id is meaningful in a save: the rest is looked up again
// in the handler's asset list.
struct WisdomChallengeAssets {
    std::string Id;
    std::string Trophy;
    std::string LightIcon;
    std::string DarkIcon;
    std::string BlueIcon;

    // The atlas sprites of an event's pictures, named after its id.
    static WisdomChallengeAssets For(const std::string& id);
};
MAHJONG_JSON_RECORD(WisdomChallengeAssets, Id, Trophy, LightIcon, DarkIcon, BlueIcon)

struct WisdomTile {
    int Id = 0;  // piece number, equal to its index
    int Weight = 0;
    bool IsRare = false;
    bool IsCollected = false;
    int Count = 0;
};
MAHJONG_JSON_RECORD(WisdomTile, Id, Weight, IsRare, IsCollected, Count)

struct WisdomPlayedChallenge {
    static constexpr int TilesCount = 12;

    std::string id;
    int duplicates = 0;  // since the last duplicates chest
    std::vector<WisdomTile> tiles;
    bool StartPopupShown = false;
    bool EndPopupShown = false;
    bool RewardsClaimed = false;
    int64_t StartTime = 0;  // local wall-clock seconds
    int64_t EndTime = 0;    // 0 = not ended

    bool IsStarted() const { return !tiles.empty(); }
    bool IsEnded() const { return EndTime > 0; }
    bool IsCompleted() const;
    bool HasAnyTileToCollect() const;
    int TotalFound() const;
    int DurationHours() const { return static_cast<int>((EndTime - StartTime) / 3600); }
    int TotalLevelsPlayed() const { return duplicates + TotalFound(); }
    // The piece weights joined with ",".
    std::string WeightsPool() const;
};
MAHJONG_JSON_RECORD(WisdomPlayedChallenge, id, duplicates, tiles, StartPopupShown, EndPopupShown,
                    RewardsClaimed, StartTime, EndTime)

struct WisdomChallengeData {
    int State = 0;  // FeatureState
    std::string EventId;
    std::string PreviousEventId;
    std::vector<WisdomPlayedChallenge> PlayedChallenges;
    WisdomChallengeAssets Assets;
    // The event the progression board's wisdom tile was dealt for: a piece of an earlier
    // event is never credited to a later one.
    std::string BoardEventId;

    FeatureState GetState() const { return static_cast<FeatureState>(State); }
    const WisdomPlayedChallenge* Find(const std::string& id) const;
    WisdomPlayedChallenge* Find(const std::string& id);
};
MAHJONG_JSON_RECORD(WisdomChallengeData, State, EventId, PreviousEventId, PlayedChallenges, Assets,
                    BoardEventId)

namespace WisdomChallengeKeys {
inline constexpr const char* Data = "PlayerData_WisdomChallenge";
inline constexpr const char* Timer = "PlayerData_WisdomChallengeTimer";
inline constexpr const char* OnboardingQuoteIndex = "PlayerData_OnboardingQuoteIndex";
inline constexpr const char* CollectionInfoId = "WisdomChallenge_CollectionInfoId";
}  // namespace WisdomChallengeKeys

using WisdomChallengeDataVariable = RecordVariable<WisdomChallengeData>;

}  // namespace mahjong
