#pragma once
// The analytics reports that the game flow and the board controller send.
#include <string>

namespace mahjong {

class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
    // A first-time-user step, reported once per install; with checkLevel only while the
    // player is on one of the first ten levels.
    virtual void SendFtueEvent(const std::string& step, bool checkLevel = false) = 0;
    virtual void SendLevelStartEvent(bool isNewLevel, const std::string& source) = 0;
    virtual void SendLevelWinEvent() = 0;
    virtual void SendLevelStuckEvent() = 0;
    virtual void SendLevelStuckActionEvent(const std::string& action) = 0;
    // A partner-app milestone ("level_win", "collect_2_flower_tiles", ...).
    virtual void SendWayfarerMilestone(const std::string& id) = 0;
};

}  // namespace mahjong
