#pragma once
// The record of what the game tells the outside world: analytics and attribution events,
// partner milestones, ad requests and outcomes, purchases, local notifications. Our stand-ins
// for those services write here; the handlers above them never see it.
//
// One EventLog lives in the composition root and is handed by reference to every stand-in.
// With a file open (--events-log) each event is appended as one JSON line:
//   {"time": "2026-01-01T00:00:05Z", "kind": "analytics", "name": "level_start",
//    "params": [["mode", "progression"], ["seed", 42], ...]}
// Each line goes out in a single write that stays within one page of the file (see
// PageSafeLine), so a run killed at any moment leaves whole lines: the last event may be
// missing, never half of it. The events of this run are also kept
// in memory for scripts that check them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "services/eventlog/EventParameter.h"

namespace mahjong {

namespace EventKinds {
inline constexpr const char* Analytics = "analytics";
inline constexpr const char* Attribution = "attribution";
inline constexpr const char* Milestone = "milestone";
inline constexpr const char* Ad = "ad";
inline constexpr const char* Purchase = "purchase";
inline constexpr const char* Notification = "notification";
}  // namespace EventKinds

struct EventRecord {
    int64_t time = 0;  // UTC seconds
    std::string kind;
    std::string name;
    EventParameters params;

    // The value of a parameter as text; null when the event has no such parameter.
    std::optional<std::string> Parameter(const std::string& name) const;
};

class EventLog {
public:
    explicit EventLog(const IClock& clock) : _clock(clock) {}
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends to the file from now on (created when missing). A tail left without its line
    // end by an earlier run is cut off first, so the file stays whole lines. False (logged)
    // when the file cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const { return _fd >= 0; }

    // Records the event now, in the order of the calls. Main thread only.
    void Write(const std::string& kind, const std::string& name, EventParameters params = {});

    // This run's events, oldest first: the last kKeptInMemory or a few more (the oldest
    // tenth goes when the limit is reached).
    const std::vector<EventRecord>& Records() const { return _records; }
    static constexpr size_t kKeptInMemory = 10000;

    // The JSON line of an event, without its line end.
    static std::string Line(const EventRecord& record);
    // "2026-01-01T00:00:05Z".
    static std::string TimeText(int64_t utcSeconds);
    // The line as it is appended to a file of that size: with its line end, and padded with
    // blanks where that keeps the next line within one page.
    static constexpr int64_t kPage = 4096;
    static constexpr int64_t kPageTail = 1024;
    static std::string PageSafeLine(std::string line, int64_t fileSize);

private:
    const IClock& _clock;
    int _fd = -1;
    std::string _path;
    std::vector<EventRecord> _records;
};

}  // namespace mahjong
