#pragma once
// One small logger for developer messages. Every layer logs through it; tests may
// install a sink to capture lines. Messages are never shown to the player.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace mahjong {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {

// Replaces the sink (nullptr restores the default: stderr). Returns the previous one.
LogSink SetSink(LogSink sink);
// Lines below this level are dropped before reaching the sink.
void SetMinLevel(LogLevel level);
void Write(LogLevel level, std::string_view message);

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace Log

// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    bool Contains(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace mahjong
