// Time and reported events from outside the game: the clock's command-line forms, the
// script's advance-clock, expect-event and dump-state, and the event log of real runs of
// the binary across launches on one data folder, including a run killed mid-write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/ClockArguments.h"
#include "apps/game/EventScriptCommands.h"
#include "tests/e2e/EventLogLines.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

TEST(ClockArguments, ParseOffsetsAndLocalTimes) {
    struct Offset {
        const char* text;
        std::optional<int64_t> seconds;
    };
    // The sign and two-digit hours are required, the colon is not. "-05:30" is -(5 * 3600 + 30 *
    // 60) = -19800. 18 hours passes, one minute more is refused.
    for (const Offset& c :
         {Offset{"+00:00", 0}, Offset{"+02:00", 7200}, Offset{"-05:30", -19800}, Offset{"+0930", 34200},
          Offset{"+18:00", 64800}, Offset{"+18:01", std::nullopt}, Offset{"02:00", std::nullopt},
          Offset{"+2:00", std::nullopt}, Offset{"+02:60", std::nullopt}, Offset{"+0a:00", std::nullopt},
          Offset{"", std::nullopt}}) {
        EXPECT_EQ(ParseUtcOffset(c.text), c.seconds) << c.text;
    }
    struct Local {
        const char* text;
        std::optional<int64_t> seconds;
    };
    // No offset is applied: the time is counted as if it were UTC, so the first second of 2026
    // gives 1767225600. "T" or a space may part date and time, and seconds may be left out. A
    // trailing "Z" and times before 1970 are refused.
    for (const Local& c :
         {Local{"2026-01-01T00:00:00", 1767225600}, Local{"2026-01-01 00:00:05", 1767225605},
          Local{"2026-03-07T09:30", 1772875800}, Local{"2024-02-29T12:00:00", 1709208000},
          Local{"2025-02-29T12:00:00", std::nullopt}, Local{"2026-13-01T00:00:00", std::nullopt},
          Local{"2026-01-01T24:00:00", std::nullopt}, Local{"2026-01-01", std::nullopt},
          Local{"2026-01-01T00:00:00Z", std::nullopt}, Local{"1969-12-31T23:59:59", std::nullopt}}) {
        EXPECT_EQ(ParseLocalDateTime(c.text), c.seconds) << c.text;
    }
}

TEST(AdvanceClock, WhatExpiresDuringAJumpFiresOnTheNextFrameOnceEach) {
    Engine engine(HeadlessOptions());
    ASSERT_TRUE(engine.Init());
    int delayed = 0, periodic = 0, seconds = 0;
    engine.Tasks().DelayedCall(60, [&] { ++delayed; });
    engine.Tasks().Periodic(10, [&] { ++periodic; });
    Subscription tick = engine.Loop().AddSecondTick([&] { ++seconds; });
    engine.StepFrame();
    const double utc = engine.Clock().UtcNowSeconds();
    engine.JumpClock(3600);
    EXPECT_DOUBLE_EQ(engine.Clock().UtcNowSeconds(), utc + 3600);
    // The counters only go up, so a sum of zero means that neither the first frame nor the jump
    // ran any of the three.
    EXPECT_EQ(delayed + periodic + seconds, 0);  // nothing fires before a frame runs
    engine.StepFrame();
    EXPECT_EQ(delayed, 1);
    // The jump spans 360 periods of 10 s, yet one call is expected: missed periods are not made up
    // one by one. The second tick below behaves the same.
    EXPECT_EQ(periodic, 1);
    EXPECT_EQ(seconds, 1);
}

// This clock runs on between the calls, so times are compared within one second. The local offset
// must leave UTC as it was, and Advance must move both the UTC and the realtime reading.
TEST(AdvanceClock, TheDeviceClockStartsWhereToldAndJumps) {
    SystemClock clock;
    clock.SetUtc(1767225600.0);
    clock.SetLocalOffset(-3600);
    EXPECT_NEAR(clock.UtcNowSeconds(), 1767225600.0, 1.0);
    EXPECT_EQ(clock.LocalOffsetSeconds(), -3600);
    const double realtime = clock.RealtimeSeconds();
    clock.Advance(86400);
    EXPECT_NEAR(clock.UtcNowSeconds(), 1767225600.0 + 86400, 1.0);
    EXPECT_NEAR(clock.RealtimeSeconds(), realtime + 86400, 1.0);
}

// MissingEvent returns an empty string on a match and otherwise the text of the failure. Wanted
// values are given as text even where the event holds a number.
TEST(ExpectEvent, NamesTheClosestEventsWhenNoneMatches) {
    std::vector<EventRecord> events = {
        {0, EventKinds::Analytics, "level_start", {{"attempt", 1}, {"start_source", "home"}}},
        {0, EventKinds::Analytics, "ftue_action", {{"step", "first_app_start"}}},
        {0, EventKinds::Analytics, "level_start", {{"attempt", 2}, {"start_source", "restart"}}},
    };
    EXPECT_EQ(MissingEvent(events, "level_start", {{"attempt", "2"}}), "");
    EXPECT_EQ(MissingEvent(events, "ftue_action", {}), "");
    // Attempt 2 is in the third event and "home" in the first; one event must meet all the
    // parameters, so this is a miss that reports two candidates.
    const std::string wrong =
        MissingEvent(events, "level_start", {{"attempt", "2"}, {"start_source", "home"}});
    EXPECT_NE(wrong.find("found 2 level_start event(s)"), std::string::npos) << wrong;
    // The list of names runs from the newest back and gives a repeated name once: three events
    // make two names.
    const std::string missing = MissingEvent(events, "level_win", {});
    EXPECT_NE(missing.find("there is no level_win event (latest events: level_start, ftue_action)"),
              std::string::npos)
        << missing;
}

// --- runs of the binary ---

std::string Quote(const std::string& text) {
    // Single quotes stop the shell from splitting or expanding a path; they work only for text
    // without a single quote in it.
    return "'" + text + "'";
}

// Used by the kill test, which starts the binary itself instead of through RunGame and so has its
// process id. The extra text goes in unquoted and may hold several options.
std::string Command(const TempFolder& folder, const std::string& script, const std::string& extra) {
    return std::string(MAHJONG_GAME_BINARY) + " --headless --data-dir " + Quote(folder.File("data")) +
           " --content " + Quote(MAHJONG_CONTENT_DIR) + " --script " + Quote(script) + " --events-log " +
           Quote(folder.File("events.jsonl")) + " " + extra;
}

std::string WriteScript(const TempFolder& folder, const std::string& name,
                        const std::vector<std::string>& lines) {
    const std::string path = folder.File(name + ".txt");
    std::ofstream out(path);
    for (const auto& line : lines)
        out << line << "\n";
    return path;
}

// A headless run of the binary that appends to the folder's event log.
GameRun RunLogged(const TempFolder& folder, const std::vector<std::string>& lines, const std::string& name,
                  const std::string& extra) {
    return RunGame(folder, lines, name, MAHJONG_CONTENT_DIR,
                   "--events-log " + Quote(folder.File("events.jsonl")) + " " + extra);
}

// Every line of the log; a line that is not JSON fails the test.
std::vector<json> ReadLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    // Read as one text first, because getline gives the last line alike with or without its
    // newline, and the check below needs to know. A missing or empty log passes and gives no
    // events.
    all << in.rdbuf();
    const std::string text = all.str();
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the log ends inside a line";
    std::vector<json> lines;
    std::istringstream split(text);
    std::string line;
    while (std::getline(split, line)) {
        json event = json::parse(line, nullptr, false);
        EXPECT_FALSE(event.is_discarded()) << "not JSON: " << line.substr(0, 120);
        // Every launch schedules or cancels the daily reminder; the daily tests check it.
        if (!event.is_discarded() && event["kind"] == "notification") continue;
        if (!event.is_discarded()) lines.push_back(std::move(event));
    }
    return lines;
}

std::vector<std::string> ParamNames(const json& event) {
    std::vector<std::string> names;
    for (const json& p : event["params"])
        names.push_back(p[0].get<std::string>());
    return names;
}

// Index of the first event at or after `from` of that kind and name; -1 when none.
int Find(const std::vector<json>& log, const std::string& kind, const std::string& name, int from = 0) {
    // Pass the last index plus one to get the next match. After a -1 that sum is 0 and the search
    // starts again at the front.
    for (int i = from; i < static_cast<int>(log.size()); ++i)
        if (log[i]["kind"] == kind && log[i]["name"] == name) return i;
    return -1;
}

std::vector<std::string> PlayFirstLevelByHints() {
    std::vector<std::string> lines = {"wait 5", "expect-screen home", "press play",
                                      "wait 2", "expect-level 1",     "expect-tiles-left 12"};
    // Each hint takes a pair, so six clear the twelve tiles.
    for (int pair = 0; pair < 6; ++pair) {
        lines.push_back("play-hint");
        lines.push_back("wait 1");
    }
    lines.insert(lines.end(), {"wait 3", "expect-screen win"});
    return lines;
}

class EventsE2ETest : public ::testing::Test {
protected:
    TempFolder folder;
};

// Three launches write to one log. The test reads it whole after each one and tells later events
// from earlier ones by the length noted before.
TEST_F(EventsE2ETest, LaunchesOnOneFolderReportTheFirstLevelRestartsAndReturnDaysOnce) {
    // A fresh install at 10:00 local time, two hours east of UTC.
    std::vector<std::string> first = PlayFirstLevelByHints();
    first.insert(first.end(), {"expect-event level_win", "press next", "wait 3", "expect-level 2",
                               "press restart", "wait 3", "expect-event level_start attempt=2", "quit"});
    GameRun run = RunLogged(folder, first, "first", "--now 2026-03-01T10:00:00 --utc-offset +02:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<json> log = ReadLog(folder.File("events.jsonl"));
    ASSERT_FALSE(log.empty());
    // --now is local time: 10:00 less the offset of two hours is 08:00 in the log.
    EXPECT_EQ(log[0]["time"], "2026-03-01T08:00:00Z");
    EXPECT_EQ(log[0]["kind"], "analytics");
    EXPECT_EQ(log[0]["name"], "ftue_action");
    EXPECT_EQ(Param(log[0], "step"), "first_app_start");
    EXPECT_EQ(Param(log[0], "time_spent_since_last_ftue_action"), 0);

    const int start = Find(log, "analytics", "level_start");
    ASSERT_GT(start, 0);
    const std::vector<std::string> names = ParamNames(log[start]);
    const std::vector<std::string> board = {"mode",       "level_id",    "seed",        "progression_level",
                                            "difficulty", "tile_scheme", "total_pairs", "distinct_pairs"};
    // Stops the test before begin() + 8 could run past the end. More names may follow the eight
    // compared.
    ASSERT_GE(names.size(), board.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), board);
    EXPECT_EQ(Param(log[start], "mode"), "progression");
    EXPECT_EQ(Param(log[start], "progression_level"), 1);
    EXPECT_EQ(Param(log[start], "attempt"), 1);
    EXPECT_EQ(Param(log[start], "start_source"), "home");

    const int complete = Find(log, "attribution", "level_complete", start);
    const int win = Find(log, "analytics", "level_win", start);
    ASSERT_GT(complete, start);
    // Next to each other in this list, from which ReadLog has dropped the notifications.
    EXPECT_EQ(win, complete + 1);
    // A missing parameter fails too, since Param then gives null, which is no integer.
    for (const char* counted : {"shuffles_used", "bombs_used", "hints_used", "undos_used"})
        EXPECT_TRUE(Param(log[win], counted).is_number_integer()) << counted;
    EXPECT_GT(Param(log[win], "time_spent").get<int>(), 0);
    EXPECT_GT(Find(log, "milestone", "level_win", win), win);

    // The first level_start after the win opens level 2; the restart is the one after it. If the
    // inner search found nothing, the outer one would give an index before the win, which the next
    // line refuses.
    const int restart = Find(log, "analytics", "level_start", Find(log, "analytics", "level_start", win) + 1);
    ASSERT_GT(restart, win);
    EXPECT_EQ(Param(log[restart], "attempt"), 2);
    EXPECT_EQ(Param(log[restart], "progression_level"), 2);
    EXPECT_EQ(Find(log, "analytics", "active_days_1"), -1);
    const size_t firstRunLines = log.size();

    // 23 hours later: not a day of return.
    run = RunLogged(folder, {"wait 5", "expect-screen home", "quit"}, "second",
                    "--now 2026-03-02T09:00:00 --utc-offset +02:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    log = ReadLog(folder.File("events.jsonl"));
    for (size_t i = firstRunLines; i < log.size(); ++i)
        EXPECT_EQ(log[i]["name"].get<std::string>().rfind("active_days", 0), std::string::npos) << log[i];
    const size_t secondRunLines = log.size();

    // 25 hours after the second launch: the first day of return, once. The script's own
    // checks see this run's events only.
    run = RunLogged(
        folder,
        {"wait 5", "expect-event active_days_1",
         "dump-state Analytics_RetentionDays " + folder.File("days.txt"),
         "dump-state Analytics_CompletedFtueSteps " + folder.File("steps.txt"), "expect-event level_start"},
        "third", "--now 2026-03-03T10:00:00 --utc-offset +02:00");
    // The script's last line is meant to fail: the log on disk holds level_start events from the
    // first launch, but this run sent none. The dumps stand before it so that they are written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("expected event level_start; there is no level_start event (latest events: "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("active_days_1"), std::string::npos) << run.errors;
    log = ReadLog(folder.File("events.jsonl"));
    ASSERT_EQ(log.size(), secondRunLines + 1);
    EXPECT_EQ(log.back()["name"], "active_days_1");
    EXPECT_EQ(log.back()["time"], "2026-03-03T08:00:00Z");
    std::ifstream days(folder.File("days.txt"));
    std::string text;
    days >> text;
    EXPECT_EQ(text, "1");
    std::ifstream steps(folder.File("steps.txt"));
    std::stringstream stepsText;
    stepsText << steps.rdbuf();
    EXPECT_NE(stepsText.str().find("first_app_start"), std::string::npos) << stepsText.str();

    // No first-time-user step twice across the three launches.
    std::set<std::string> seen;
    for (const json& event : log) {
        if (event["name"] != "ftue_action") continue;
        const std::string step = Param(event, "step").get<std::string>();
        EXPECT_TRUE(seen.insert(step).second) << "step sent twice: " << step;
    }
    EXPECT_TRUE(seen.count("first_home_menu"));
    EXPECT_TRUE(seen.count("collected_pair_1"));
}

// Every round starts the game on the same data folder and log, kills it at a random moment and
// then reads the whole log, so a broken line from an earlier round would still show.
TEST_F(EventsE2ETest, AGameKilledWhileWritingLeavesOnlyWholeLines) {
    // A run that reports all the time: the first level, then restart after restart.
    std::vector<std::string> lines = PlayFirstLevelByHints();
    lines.insert(lines.end(), {"press next", "wait 3"});
    for (int i = 0; i < 2000; ++i) {
        lines.push_back("press restart");
        lines.push_back("wait 0.2");
    }
    const std::string script = WriteScript(folder, "restarts", lines);
    const std::string command = Command(folder, script, "") + " 2>/dev/null";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMillis(300, 2500);
    // Six kills at least; a slow (sanitizer) build that wrote little by then gets more rounds.
    for (int round = 0; round < 6 || (round < 30 && ReadLog(folder.File("events.jsonl")).size() <= 10u);
         ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With "exec" the shell is replaced by the game and the child's id is the game's own.
            // Without it the kill could end just the shell and leave the game writing to the log.
            execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            // Reached only if sh could not be started. _exit ends the child at once, so that it
            // does not go on running the tests as a second copy.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMillis(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the process is gone, so that it cannot write while the log is read or share
        // the folder with the next round's game; it also clears the zombie.
        waitpid(child, &status, 0);
        ReadLog(folder.File("events.jsonl"));  // every line JSON, the last one whole
        // ReadLog only records failures; this stops at the round that caused one.
        if (::testing::Test::HasFailure()) FAIL() << "round " << round;
    }
    // An empty log passes ReadLog, so this makes sure there was something to check.
    EXPECT_GT(ReadLog(folder.File("events.jsonl")).size(), 10u);
}

}  // namespace
}  // namespace mahjong::testing

#ifdef MAHJONG_HAVE_HTTPLIB
#include <httplib.h>

namespace mahjong::testing {
namespace {

// The game fetches from a server on 127.0.0.1 and keeps what a good answer brought for the
// next run; a server that fails or answers slowly leaves it in place and the run goes on.
TEST_F(EventsE2ETest, RemoteConfigurationFromAServerIsCachedAndSurvivesABadServer) {
    httplib::Server server;
    server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"e2e_marker": "from the server"})", "application/json");
    });
    server.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"e2e_marker\": ", "application/json");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Three seconds against the timeout of one that every run is given.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        res.set_content(R"({"e2e_marker": "too late"})", "application/json");
    });
    // Bound before the thread starts, so the port is known when the address is built. Listening
    // blocks until stop(), hence the thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::string cache = folder.File("cache.txt");
    auto run = [&](const std::string& path) {
        // Removes the dump of the run before, so that text found afterwards comes from this run.
        // The data folder is kept, and with it the cached answer.
        std::remove(cache.c_str());
        GameRun r =
            RunLogged(folder, {"wait-remote-config 20", "wait 1", "dump-state remote_config_cache " + cache},
                      "remote", "--remote-config " + base + path + " --remote-config-timeout 1");
        std::ifstream in(cache);
        std::stringstream text;
        text << in.rdbuf();
        return std::make_pair(r, text.str());
    };
    // Has to come first: the failing runs below look for the text this one put in the cache.
    auto [good, goodCache] = run("/good");
    EXPECT_EQ(good.exitCode, 0) << good.errors;
    EXPECT_NE(goodCache.find("from the server"), std::string::npos) << goodCache;
    for (const char* path : {"/error", "/malformed", "/slow"}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        auto [bad, badCache] = run(path);
        EXPECT_EQ(bad.exitCode, 0) << bad.errors;
        EXPECT_NE(bad.errors.find("Remote configuration fetch failed"), std::string::npos) << bad.errors;
        // The slow answer carries another text, so finding this one also shows that the late
        // answer was not kept.
        EXPECT_NE(badCache.find("from the server"), std::string::npos) << badCache;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    }
    // stop() makes listen_after_bind return, and join() waits for that. Keep the checks above as
    // EXPECTs: an early return would destroy a thread not yet joined, which ends the program.
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace mahjong::testing
#endif
