/*
 * Holds notifications in memory in the order they were scheduled and records each schedule and
 * cancel in the event log. Time alone does not shrink the list: an entry whose moment has passed
 * stays until it is replaced or cancelled, and Pending leaves it out of its answer.
 */
#include "services/notifications/LocalNotificationService.h"

#include <algorithm>

namespace mahjong {

void LocalNotificationService::SetPermissionGranted(bool granted) {
    _permissionGranted = granted;
    if (!granted) CancelAll();
}

bool LocalNotificationService::Schedule(const LocalNotification& notification) {
    if (!_permissionGranted) return false;
    auto same = [&](const LocalNotification& n) { return n.id == notification.id; };
    // A replaced entry goes without a "cancelled" event; the log gets just the new "scheduled"
    // one.
    _scheduled.erase(std::remove_if(_scheduled.begin(), _scheduled.end(), same), _scheduled.end());
    _scheduled.push_back(notification);
    // With a fire time of 1000 and the clock at 940, delay_seconds is 60; a past moment gives a
    // negative delay.
    _log.Write(EventKinds::Notification, "scheduled",
               {{"id", notification.id},
                {"title", notification.title},
                {"body", notification.body},
                {"fire_time", EventLog::TimeText(notification.fireTime)},
                {"delay_seconds", notification.fireTime - _clock.UtcNow()}});
    return true;
}

bool LocalNotificationService::Cancel(const std::string& id) {
    auto it = std::find_if(_scheduled.begin(), _scheduled.end(),
                           [&](const LocalNotification& n) { return n.id == id; });
    if (it == _scheduled.end()) return false;
    _scheduled.erase(it);
    _log.Write(EventKinds::Notification, "cancelled", {{"id", id}});
    return true;
}

void LocalNotificationService::CancelAll() {
    while (!_scheduled.empty()) {
        // A copy, because Cancel still writes the id to the log after erasing the element that
        // held it.
        const std::string id = _scheduled.front().id;
        Cancel(id);
    }
}

std::vector<LocalNotification> LocalNotificationService::Pending() const {
    const int64_t now = _clock.UtcNow();
    std::vector<LocalNotification> pending;
    for (const LocalNotification& n : _scheduled)
        if (n.fireTime > now) pending.push_back(n);
    // Stable, so notifications with equal fire times keep the order in which they were scheduled.
    std::stable_sort(
        pending.begin(), pending.end(),
        [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    return pending;
}

}  // namespace mahjong
