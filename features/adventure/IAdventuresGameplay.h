#pragma once
// What the adventure event asks of the game: start or resume a level of its map, show the
// rewards it grants, and the extra parameters of its level events.
#include <string>

#include "app/config/ItemEntryArray.h"
#include "gameplay/flow/IAdventuresSystem.h"
#include "services/eventlog/EventParameter.h"

namespace mahjong {

class IAdventuresGameplay {
public:
    virtual ~IAdventuresGameplay() = default;
    virtual void StartLevel(int level, const AdventureProgressionData& progressionData) = 0;
    virtual void ReceiveRewards(const ItemEntryArray& rewards) = 0;
    virtual bool IsAdventureGameInProgress() const = 0;
    virtual EventParameters AdventureLevelStartParameters() const = 0;
    virtual EventParameters AdventureLevelRestartParameters() const = 0;
    virtual EventParameters AdventureLevelEndParameters() const = 0;
};

}  // namespace mahjong
