/*
 * Sends messages to the installed sink or, without one, those at or above the minimum level to
 * stderr. Both settings are process-wide and guarded by one mutex.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace mahjong {
namespace {

std::mutex& SinkMutex() {
    // Built on first use, so logging works even from another file's static initialisers.
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

LogSink Log::SetSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    MinLevel() = level;
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        // Called with the mutex held, so the sink must not log or swap sinks itself.
        Sink()(level, message);  // a capturing sink sees every level
        return;
    }
    if (level < MinLevel()) return;
    // The precision bounds the print, as a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

ScopedLogCapture::ScopedLogCapture() {
    _previous = Log::SetSink([this](LogLevel, std::string_view line) { _lines.emplace_back(line); });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(_previous)); }

bool ScopedLogCapture::Contains(std::string_view text) const {
    for (const auto& line : _lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace mahjong
