/*
 * Answers questions about an event's record by scanning its pieces, and finds events by id in the
 * config and in the save. Both look-ups are linear, refuse an empty id and return the first match.
 * They hand out pointers into the vector they search, so such a pointer must not be kept across a
 * change to that vector.
 */
#include "features/wisdom/WisdomChallengeData.h"

#include <algorithm>

#include "features/wisdom/WisdomChallengeConfig.h"

namespace mahjong {

const WisdomChallengeEventData* WisdomChallengeConfig::FindEvent(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const WisdomChallengeEventData& event : events)
        if (event.id == id) return &event;
    return nullptr;
}

WisdomChallengeAssets WisdomChallengeAssets::For(const std::string& id) {
    return {id, "trophy_" + id, "icon_light_" + id, "icon_dark_" + id, "icon_blue_" + id};
}

bool WisdomPlayedChallenge::IsCompleted() const {
    // std::all_of is true for an empty list, so without the first test an event with no pieces
    // would count as completed.
    return !tiles.empty() &&
           std::all_of(tiles.begin(), tiles.end(), [](const WisdomTile& t) { return t.IsCollected; });
}

bool WisdomPlayedChallenge::HasAnyTileToCollect() const {
    return std::any_of(tiles.begin(), tiles.end(), [](const WisdomTile& t) { return t.Weight > 0; });
}

int WisdomPlayedChallenge::TotalFound() const {
    return static_cast<int>(
        std::count_if(tiles.begin(), tiles.end(), [](const WisdomTile& t) { return t.IsCollected; }));
}

std::string WisdomPlayedChallenge::WeightsPool() const {
    std::string pool;
    for (const WisdomTile& tile : tiles) {
        // The comma goes in only after a first weight: 1, 10, 10 gives "1,10,10".
        if (!pool.empty()) pool += ',';
        pool += std::to_string(tile.Weight);
    }
    return pool;
}

const WisdomPlayedChallenge* WisdomChallengeData::Find(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const WisdomPlayedChallenge& played : PlayedChallenges)
        if (played.id == id) return &played;
    return nullptr;
}

WisdomPlayedChallenge* WisdomChallengeData::Find(const std::string& id) {
    return const_cast<WisdomPlayedChallenge*>(static_cast<const WisdomChallengeData*>(this)->Find(id));
}

}  // namespace mahjong
