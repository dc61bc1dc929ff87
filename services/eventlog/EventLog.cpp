#include "services/eventlog/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/variables/DateTime.h"
#include "base/Log.h"

namespace mahjong {

namespace {

nlohmann::ordered_json ValueJson(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            // JSON has no infinities or NaN; a real that is not finite is written as null.
            if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(v)) return nullptr;
            }
            return v;
        },
        value);
}

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Cuts a last line that lacks its line end: what a full disk or a crash of another writer
// may have left.
void DropPartialTail(int fd, const std::string& path) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return;
    off_t end = info.st_size;
    char last = 0;
    if (pread(fd, &last, 1, end - 1) != 1 || last == '\n') return;
    // Find the last line end, reading backwards in blocks.
    char block[4096];
    off_t keep = 0;
    for (off_t at = end; at > 0 && keep == 0;) {
        const off_t from = at > static_cast<off_t>(sizeof block) ? at - static_cast<off_t>(sizeof block) : 0;
        const ssize_t got = pread(fd, block, static_cast<size_t>(at - from), from);
        if (got <= 0) return;
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (block[i] == '\n') {
                keep = from + i + 1;
                break;
            }
        }
        at = from;
    }
    if (ftruncate(fd, keep) == 0) {
        Log::Warning("Event log {}: dropped an unfinished last line", path);
    }
}

}  // namespace

std::string EventValueText(const EventValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return Dump(ValueJson(value));
}

std::optional<std::string> EventRecord::Parameter(const std::string& parameter) const {
    for (const EventParameter& p : params) {
        if (p.name == parameter) return EventValueText(p.value);
    }
    return std::nullopt;
}

EventLog::~EventLog() {
    if (_fd >= 0) close(_fd);
}

bool EventLog::Open(const std::string& path) {
    if (_fd >= 0) close(_fd);
    _fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) {
        Log::Error("Event log {} cannot be opened: {}", path, std::strerror(errno));
        return false;
    }
    _path = path;
    DropPartialTail(_fd, path);
    return true;
}

std::string EventLog::TimeText(int64_t utcSeconds) {
    const DateTime t = DateTime::FromUnixSeconds(utcSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.Year(), t.Month(), t.Day(), t.Hour(),
                       t.Minute(), t.Second());
}

std::string EventLog::Line(const EventRecord& record) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const EventParameter& p : record.params)
        params.push_back(nlohmann::ordered_json::array({p.name, ValueJson(p.value)}));
    nlohmann::ordered_json line = {{"time", TimeText(record.time)},
                                   {"kind", record.kind},
                                   {"name", record.name},
                                   {"params", std::move(params)}};
    return Dump(line);
}

std::string EventLog::PageSafeLine(std::string line, int64_t fileSize) {
    // The kernel copies a write one page of the file at a time and a fatal signal may stop it
    // between two pages: a line that lies within one page is written whole or not at all.
    // So no line starts in the last kPageTail bytes of a page: a line that would leave less
    // room than that is padded with blanks (JSON allows them after the value) to the page's
    // end. Lines up to kPageTail long therefore never cross a page boundary.
    const int64_t used = fileSize % kPage;
    const int64_t room = kPage - used;
    const int64_t length = static_cast<int64_t>(line.size()) + 1;
    if (length <= room && room - length < kPageTail) line.append(static_cast<size_t>(room - length), ' ');
    line += '\n';
    return line;
}

void EventLog::Write(const std::string& kind, const std::string& name, EventParameters params) {
    EventRecord record{_clock.UtcNow(), kind, name, std::move(params)};
    if (_fd >= 0) {
        struct stat info {};
        const int64_t size = fstat(_fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
        // The whole line in one write: O_APPEND puts it at the end in one piece.
        const std::string line = PageSafeLine(Line(record), size);
        size_t written = 0;
        while (written < line.size()) {
            const ssize_t n = write(_fd, line.data() + written, line.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Log::Error("Event log {}: write failed: {}", _path, std::strerror(errno));
                // A piece of a line would break the one after it: cut it off again.
                if (written > 0) DropPartialTail(_fd, _path);
                break;
            }
            written += static_cast<size_t>(n);
        }
    }
    if (_records.size() >= kKeptInMemory)
        _records.erase(_records.begin(), _records.begin() + kKeptInMemory / 10);
    _records.push_back(std::move(record));
}

}  // namespace mahjong
