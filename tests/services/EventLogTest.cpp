// The event log's JSON lines: typed parameters in their order, whole lines across a killed
// writer and across a tail that an earlier run left unfinished.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "services/eventlog/EventLog.h"
#include "tests/app/TempDir.h"

namespace mahjong {
namespace {

// Reads in binary so that line ends stay as written. An unfinished tail is returned as a last line
// just like a whole one, so only endsWithNewline tells the two apart.
std::vector<std::string> Lines(const std::string& path, bool* endsWithNewline = nullptr) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // An empty or absent file counts as whole, which also keeps back() from being called on an
    // empty string.
    if (endsWithNewline) *endsWithNewline = text.empty() || text.back() == '\n';
    std::vector<std::string> lines;
    std::istringstream split(text);
    std::string line;
    while (std::getline(split, line))
        lines.push_back(line);
    return lines;
}

TEST(EventLogTest, WritesOneJsonLinePerEventWithTypedParametersInOrder) {
    testing::TempDir dir;
    FakeClock clock(1767225605.0);  // 2026-01-01 00:00:05 UTC
    EventLog log(clock);
    ASSERT_TRUE(log.Open(dir.File("events.jsonl")));
    // The name "zeta" and the mixed types show that the order given is kept. The parameters are
    // written as an array of pairs, because the members of a JSON object carry no order.
    log.Write(
        EventKinds::Analytics, "level_start",
        {{"mode", "progression"}, {"seed", int64_t{42}}, {"sounds", true}, {"ratio", 0.5}, {"zeta", 1}});
    clock.Advance(60);
    log.Write(EventKinds::Milestone, "level_win");

    const auto lines = Lines(dir.File("events.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":"2026-01-01T00:00:05Z","kind":"analytics","name":"level_start","params":)"
                        R"([["mode","progression"],["seed",42],["sounds",true],["ratio",0.5],["zeta",1]]})");
    EXPECT_EQ(lines[1],
              R"({"time":"2026-01-01T00:01:05Z","kind":"milestone","name":"level_win","params":[]})");

    ASSERT_EQ(log.Records().size(), 2u);
    // In memory, a typed value is read back as text; a name that was not logged gives an empty
    // result.
    EXPECT_EQ(log.Records()[0].Parameter("seed"), "42");
    EXPECT_EQ(log.Records()[0].Parameter("sounds"), "true");
    EXPECT_EQ(log.Records()[0].Parameter("mode"), "progression");
    EXPECT_FALSE(log.Records()[0].Parameter("missing"));
}

TEST(EventLogTest, AppendsToAnEarlierRunAndCutsAnUnfinishedTail) {
    testing::TempDir dir;
    const std::string path = dir.File("events.jsonl");
    // The temporary stream is closed at the end of this statement, so both the whole line and the
    // cut one are in the file before the log opens it.
    std::ofstream(path, std::ios::binary) << R"({"time":"x","kind":"analytics","name":"a","params":[]})"
                                          << "\n"
                                          << R"({"time":"x","kind":"analyt)";
    FakeClock clock;
    EventLog log(clock);
    ASSERT_TRUE(log.Open(path));
    log.Write(EventKinds::Notification, "scheduled", {{"id", "daily"}, {"text", "quote \" and \\ and \n"}});
    bool whole = false;
    const auto lines = Lines(path, &whole);
    EXPECT_TRUE(whole);
    // One line from the earlier run and one new: the cut tail is gone, not joined to the new
    // event.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"][1][1], "quote \" and \\ and \n");
    // Only this run's events are in memory.
    EXPECT_EQ(log.Records().size(), 1u);
}

TEST(EventLogTest, ANonFiniteRealIsWrittenAsNull) {
    FakeClock clock;
    EventLog log(clock);
    // Dividing by zero gives infinity, which JSON cannot express. The log is never opened here, so
    // the event is checked in memory alone.
    log.Write(EventKinds::Analytics, "e", {{"r", 1.0 / 0.0}});
    EXPECT_EQ(log.Records()[0].Parameter("r"), "null");
}

TEST(EventLogTest, LinesUpToThePageTailNeverCrossAPageBoundary) {
    std::mt19937 random(7);
    // The longest body is one short of the tail, leaving room for the newline.
    std::uniform_int_distribution<int> length(1, static_cast<int>(EventLog::kPageTail) - 1);
    int64_t size = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string line =
            EventLog::PageSafeLine(std::string(static_cast<size_t>(length(random)), 'x'), size);
        ASSERT_EQ(line.back(), '\n');
        // The line's first byte is at size and its last at size + length - 1; both must fall in
        // the same page.
        ASSERT_EQ(size / EventLog::kPage, (size + static_cast<int64_t>(line.size()) - 1) / EventLog::kPage)
            << "line " << i << " of " << line.size() << " bytes at " << size;
        // Advances by the returned length, not the body's, because that is what the file would
        // grow by.
        size += static_cast<int64_t>(line.size());
    }
    // A longer line goes out as it is.
    EXPECT_EQ(EventLog::PageSafeLine(std::string(3000, 'x'), 2000).size(), 3001u);
}

[[noreturn]] void RunWriter(const std::string& path) {
    FakeClock clock;
    EventLog log(clock);
    // The forked child leaves through _exit, so the test runner's exit handlers and copied output
    // buffers are not run or flushed a second time.
    if (!log.Open(path)) _exit(3);
    std::mt19937 random(static_cast<unsigned>(getpid()));
    std::uniform_int_distribution<int> length(100, 900);  // as long as real events, and longer
    // The limit ends the child by itself should the parent stop before killing it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (long n = 0; std::chrono::steady_clock::now() < deadline; ++n)
        log.Write(EventKinds::Analytics, "tick", {{"n", n}, {"padding", std::string(length(random), 'p')}});
    _exit(0);
}

TEST(EventLogTest, AKilledWriterLeavesOnlyWholeLines) {
    testing::TempDir dir;
    // All rounds share this file, so each writer opens what a killed one left behind.
    const std::string path = dir.File("events.jsonl");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(200, 20000);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        // A failed fork returns -1, and kill with -1 would signal every process this user may
        // signal.
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(path);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing is written while the file is read, and
        // leaves no zombie.
        waitpid(child, &status, 0);

        bool whole = false;
        const auto lines = Lines(path, &whole);
        ASSERT_TRUE(whole) << "round " << round;
        for (const auto& line : lines)
            ASSERT_TRUE(nlohmann::json::accept(line)) << "round " << round << ": " << line.substr(0, 80);
    }
}

}  // namespace
}  // namespace mahjong
