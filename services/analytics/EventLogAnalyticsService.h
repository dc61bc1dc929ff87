#pragma once
// Our stand-in for the analytics back ends: every call becomes a line of the event log
// (kinds "analytics", "attribution" and "milestone").
#include "services/analytics/IAnalyticsService.h"
#include "services/eventlog/EventLog.h"

namespace mahjong {

class EventLogAnalyticsService final : public IAnalyticsService {
public:
    explicit EventLogAnalyticsService(EventLog& log) : _log(log) {}

    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        _log.Write(EventKinds::Analytics, name, parameters);
    }
    void TrackAttributionEvent(const std::string& name) override {
        _log.Write(EventKinds::Attribution, name);
    }
    void FireMilestone(const std::string& id) override { _log.Write(EventKinds::Milestone, id); }

private:
    EventLog& _log;
};

}  // namespace mahjong
