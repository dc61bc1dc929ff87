// The local notification stand-in: schedule, replace, cancel and list, the permission
// switch, and what it writes to the event log.
#include <gtest/gtest.h>

#include "services/notifications/LocalNotificationService.h"

namespace mahjong {
namespace {

std::vector<std::string> Ids(const std::vector<LocalNotification>& notifications) {
    std::vector<std::string> ids;
    for (const auto& n : notifications)
        ids.push_back(n.id);
    return ids;
}

// Flattens each record to kind:name:id, such as "notification:cancelled:daily", so that a whole
// log can be compared in one expectation, order included.
std::vector<std::string> Logged(const EventLog& log) {
    std::vector<std::string> lines;
    for (const EventRecord& r : log.Records())
        lines.push_back(r.kind + ":" + r.name + ":" + r.Parameter("id").value_or(""));
    return lines;
}

TEST(LocalNotificationServiceTest, SchedulesReplacesCancelsAndListsWhatIsPendingSoonestFirst) {
    // This start is midnight UTC on 1 January 2026, so a delay of 86400 seconds gives the fire
    // time 2026-01-02T00:00:00Z expected below.
    FakeClock clock(1767225600.0);
    EventLog log(clock);
    LocalNotificationService notifications(clock, log);
    EXPECT_TRUE(notifications.Schedule({"daily", "Daily", "A new day", 1767225600 + 7200}));
    EXPECT_TRUE(notifications.Schedule({"wisdom", "Wisdom", "Ends soon", 1767225600 + 3600}));
    EXPECT_TRUE(notifications.Schedule({"daily", "Daily", "A new day", 1767225600 + 86400}));  // replaces
    // The second "daily" moved that notification from 2 hours to 24 hours ahead. It now comes
    // after "wisdom" at 1 hour, and it is listed once.
    EXPECT_EQ(Ids(notifications.Pending()), (std::vector<std::string>{"wisdom", "daily"}));
    EXPECT_EQ(log.Records().back().Parameter("fire_time"), "2026-01-02T00:00:00Z");
    EXPECT_EQ(log.Records().back().Parameter("delay_seconds"), "86400");

    // 4000 seconds is past the 3600 of "wisdom" but well short of the 86400 of "daily".
    clock.Advance(4000);  // the wisdom one has fired
    EXPECT_EQ(Ids(notifications.Pending()), std::vector<std::string>{"daily"});
    EXPECT_TRUE(notifications.Cancel("daily"));
    EXPECT_FALSE(notifications.Cancel("daily"));
    EXPECT_TRUE(notifications.Pending().empty());
    // Only scheduling and the successful cancel leave records. Replacing "daily" logs a second
    // scheduled line and no cancelled one; the firing of "wisdom" and the second Cancel() log
    // nothing.
    EXPECT_EQ(Logged(log),
              (std::vector<std::string>{"notification:scheduled:daily", "notification:scheduled:wisdom",
                                        "notification:scheduled:daily", "notification:cancelled:daily"}));
}

TEST(LocalNotificationServiceTest, ARefusedPermissionSchedulesNothingAndCancelsWhatWasPending) {
    FakeClock clock;
    EventLog log(clock);
    LocalNotificationService notifications(clock, log);
    ASSERT_TRUE(notifications.Schedule({"daily", "Daily", "A new day", clock.UtcNow() + 60}));
    // Withdrawing the permission cancels what is pending and logs it as an ordinary cancel. The
    // refused Schedule() that follows adds no record.
    notifications.SetPermissionGranted(false);
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_FALSE(notifications.Schedule({"wisdom", "Wisdom", "Ends soon", clock.UtcNow() + 60}));
    EXPECT_EQ(Logged(log),
              (std::vector<std::string>{"notification:scheduled:daily", "notification:cancelled:daily"}));
    notifications.SetPermissionGranted(true);
    EXPECT_TRUE(notifications.Schedule({"wisdom", "Wisdom", "Ends soon", clock.UtcNow() + 60}));
}

}  // namespace
}  // namespace mahjong
