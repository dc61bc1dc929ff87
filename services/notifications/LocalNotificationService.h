#pragma once
// Our stand-in for the device's local notifications: the game schedules a notification for
// a moment, replaces or cancels it by id, and lists what is pending. The player's permission
// is a switch; while it is refused nothing is scheduled. Every schedule and cancel goes to
// the event log (kind "notification": "scheduled" with id, title, body, fire_time and
// delay_seconds; "cancelled" with id).
#include <cstdint>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "services/eventlog/EventLog.h"

namespace mahjong {

struct LocalNotification {
    std::string id;
    std::string title;  // localized text as the device shows it
    std::string body;
    int64_t fireTime = 0;  // UTC seconds
};

class LocalNotificationService {
public:
    LocalNotificationService(const IClock& clock, EventLog& log, bool permissionGranted = true)
        : _clock(clock), _log(log), _permissionGranted(permissionGranted) {}

    bool PermissionGranted() const { return _permissionGranted; }
    // Refusing cancels what is pending, as a device does when notifications are turned off.
    void SetPermissionGranted(bool granted);

    // Replaces a pending notification of the same id. False (nothing scheduled) while the
    // permission is refused.
    bool Schedule(const LocalNotification& notification);
    // False when nothing of that id is pending.
    bool Cancel(const std::string& id);
    void CancelAll();
    // Pending notifications whose moment has not come, soonest first.
    std::vector<LocalNotification> Pending() const;

private:
    const IClock& _clock;
    EventLog& _log;
    bool _permissionGranted;
    std::vector<LocalNotification> _scheduled;
};

}  // namespace mahjong
