#pragma once
// Where the player came from, as the attribution service reports it. The game reads only
// the network and the campaign.
#include <string>

#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"

namespace mahjong {

struct AttributionData {
    std::string network;
    std::string campaign;
    bool operator==(const AttributionData&) const = default;
};
MAHJONG_JSON_RECORD(AttributionData, network, campaign)

using AttributionDataVariable = RecordVariable<AttributionData>;

}  // namespace mahjong
