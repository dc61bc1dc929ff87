/*
 * Gives test scripts commands to move the clock, check the event log, save a variable's text to a
 * file and answer the notification permission. Each handler checks the form of its arguments
 * before acting, and a failed check or write ends with code 1 and a message. The handlers keep
 * references to the engine, the log and the notification service, so these must live as long as
 * the commands can run.
 */
#include "apps/game/EventScriptCommands.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Engine.h"

namespace mahjong {

namespace {

// How many mismatched parameters the event has; the fewest is the closest.
size_t Mismatches(const EventRecord& event, const std::vector<std::pair<std::string, std::string>>& params) {
    size_t count = 0;
    for (const auto& [name, value] : params) {
        std::optional<std::string> found = event.Parameter(name);
        // A missing parameter counts the same as a wrong value. Values are compared as text, so
        // "1" and "1.0" differ, and extra parameters of the event are ignored.
        if (!found || *found != value) ++count;
    }
    return count;
}

}  // namespace

std::string MissingEvent(const std::vector<EventRecord>& events, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& params) {
    std::vector<const EventRecord*> named;
    for (const EventRecord& event : events) {
        if (event.name != name) continue;
        // One full match settles the check, and the empty text means success. Without parameters,
        // the first event of that name matches.
        if (Mismatches(event, params) == 0) return {};
        named.push_back(&event);
    }
    std::string expected = name;
    for (const auto& [key, value] : params)
        expected += fmt::format(" {}={}", key, value);
    if (named.empty()) {
        // The names seen last, each once, newest first.
        std::vector<std::string> recent;
        // The limit of twelve applies to names collected, not events visited, so repeated events
        // do not use it up.
        for (auto it = events.rbegin(); it != events.rend() && recent.size() < 12; ++it)
            if (std::find(recent.begin(), recent.end(), it->name) == recent.end()) recent.push_back(it->name);
        return fmt::format("expected event {}; there is no {} event (latest events: {})", expected, name,
                           recent.empty() ? std::string("none") : fmt::format("{}", fmt::join(recent, ", ")));
    }
    // The closest ones: fewest mismatches, the newest first among equals.
    std::stable_sort(named.begin(), named.end(), [&](const EventRecord* a, const EventRecord* b) {
        return Mismatches(*a, params) < Mismatches(*b, params);
    });
    std::string found;
    // At most three events are listed, while the count in the message covers all events of that
    // name.
    for (size_t i = 0; i < named.size() && i < 3; ++i)
        found += "\n  " + EventLog::Line(*named[i]);
    return fmt::format("expected event {}; found {} {} event(s), the closest:{}", expected, named.size(),
                       name, found);
}

void AddEventScriptCommands(ScriptRunner& runner, Engine& engine, const EventLog& events,
                            SavedTextLookup savedText, LocalNotificationService& notifications) {
    using Result = ScriptRunner::Result;
    runner.Register(
        "advance-clock",
        [&engine](const ScriptRunner::Args& a) {
            double seconds = 0;
            // Up to ten years: far enough for any timer, near enough to keep dates valid.
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], seconds) || seconds < 0 ||
                seconds > 10.0 * 366 * 86400)
                return Result::BadArguments("expected a number of seconds");
            // The limit above works out to 316,224,000 seconds, ten years of 366 days; negative
            // jumps are refused too, so this command cannot turn the clock back.
            engine.JumpClock(seconds);
            return Result::Continue();
        },
        "advance-clock SECONDS");
    runner.Register(
        "expect-event",
        [&events](const ScriptRunner::Args& a) {
            if (a.empty()) return Result::BadArguments("expected an event name");
            std::vector<std::pair<std::string, std::string>> params;
            for (size_t i = 1; i < a.size(); ++i) {
                // Only the first equals sign splits, so "a=b=c" gives the name "a" and the value
                // "b=c". An empty value is allowed, an empty name is not.
                const size_t eq = a[i].find('=');
                if (eq == std::string::npos || eq == 0)
                    return Result::BadArguments(fmt::format("\"{}\" is not PARAM=VALUE", a[i]));
                params.emplace_back(a[i].substr(0, eq), a[i].substr(eq + 1));
            }
            std::string missing = MissingEvent(events.Records(), a[0], params);
            if (!missing.empty()) return Result::Fail(1, missing);
            return Result::Continue();
        },
        "expect-event NAME [PARAM=VALUE ...]");
    runner.Register(
        "dump-state",
        [savedText = std::move(savedText)](const ScriptRunner::Args& a) {
            if (a.size() != 2) return Result::BadArguments("expected a variable key and a file path");
            // Looked up before the file is opened, because opening truncates it: an unknown key
            // leaves an existing file untouched.
            std::optional<std::string> text = savedText(a[0]);
            if (!text) return Result::Fail(1, fmt::format("no saved variable \"{}\"", a[0]));
            std::ofstream out(a[1], std::ios::binary | std::ios::trunc);
            out << *text;
            // Flushing here brings out write errors before success is reported. A file that could
            // not be opened ends up here as well, since its stream is already in a failed state.
            if (!out.flush()) return Result::Fail(1, fmt::format("could not write {}", a[1]));
            return Result::Continue();
        },
        "dump-state KEY PATH");
    runner.Register(
        "notifications",
        [&notifications](const ScriptRunner::Args& a) {
            if (a.size() != 1 || (a[0] != "granted" && a[0] != "refused"))
                return Result::BadArguments("expected granted or refused");
            notifications.SetPermissionGranted(a[0] == "granted");
            return Result::Continue();
        },
        "notifications granted|refused");
}

}  // namespace mahjong
