#pragma once
// The analytics, attribution and partner-rewards services as the game's analytics handler
// sees them: an event with its parameters, an attribution event, a partner milestone.
// Fire-and-forget: delivery is the service's business.
#include <string>

#include "services/eventlog/EventParameter.h"

namespace mahjong {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const EventParameters& parameters) = 0;
    virtual void TrackAttributionEvent(const std::string& name) = 0;
    virtual void FireMilestone(const std::string& id) = 0;
};

}  // namespace mahjong
