// mahjong-tool daily: the keys of a date and the level the game deals for it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/storage/MemoryPreferencesStore.h"
#include "apps/tool/Tool.h"
#include "tests/board/TestRandom.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// Runs the tool's daily command in process and checks its JSON against what the game itself
// answers for the same date. Each run gets its own output streams, and its exit status, output and
// error text come back together, so a failing check can print the error text beside it. The first
// test compares fixed keys and then asks a started game for the seed and level id. The second
// covers a content folder without buckets and dates that must be refused.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // A new random source for each run, so no run depends on how many draws an earlier one made.
    ScriptedRandom random(3);
    const int status = RunTool(args, out, err, random);
    return {status, out.str(), err.str()};
}

TEST(DailyTool, GivesTheKeysAndTheLevelTheGameDeals) {
    MemoryPreferencesStore store;
    GameFixture app(store);
    app.Start();
    struct Case {
        const char* date;
        const char* dateKey;
        const char* monthKey;
        int level;
    };
    // Keys join year, month and day without padding, so 2025-03-07 gives 202537. The level number
    // is the year times 1000 plus the day of the year: 31 + 28 + 7 = 66 gives 2025066.
    for (const Case& c :
         {Case{"2025-03-07", "202537", "20253", 2025066}, Case{"2025-12-31", "20251231", "202512", 2025365},
          Case{"2025-01-11", "2025111", "20251", 2025011}}) {
        const ToolRun run = Tool({"daily", "--date", c.date});
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        const DateTime date = DateTime::Parse(c.date);
        EXPECT_EQ(json["date"], c.date);
        EXPECT_EQ(json["date_key"], c.dateKey);
        EXPECT_EQ(json["month_key"], c.monthKey);
        EXPECT_EQ(json["level_number"], c.level);
        EXPECT_EQ(json["seed"], DailyChallengeHandler::DateSeed(date));
        EXPECT_EQ(json["level_id"], app.daily.DrawLevelId(date));
        // The bucket is the level id without its last four digits, by integer division.
        EXPECT_EQ(json["bucket"], std::stoi(app.daily.DrawLevelId(date)) / 10000);
    }
}

TEST(DailyTool, NoBucketsGiveNullsAndBadDatesExitTwo) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("daily_tool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "config");
    std::ofstream(content / "config" / "daily_challenge.json")
        << R"({"enabled": true, "unlock_level": 1, "buckets": [], "difficulty": "Easy"})";
    const ToolRun run = Tool({"daily", "--date", "2025-03-07", "--content", content.string()});
    // Removed before the first ASSERT, which would leave the test early and the folder behind.
    std::filesystem::remove_all(content);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_TRUE(json["bucket"].is_null());
    EXPECT_TRUE(json["level_id"].is_null());
    EXPECT_EQ(json["date_key"], "202537");

    // 2025-02-30 has the right form but is no real day, while 2025-3-7 lacks the padding. Counting
    // newlines checks that a refusal is exactly one line of error text.
    for (const char* bad : {"2025-02-30", "2025-3-7", "07/03/2025", "tomorrow", ""}) {
        const ToolRun wrong = Tool({"daily", "--date", bad});
        EXPECT_EQ(wrong.status, 2) << bad;
        EXPECT_TRUE(wrong.out.empty());
        EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << wrong.err;
    }
}

}  // namespace
}  // namespace mahjong::testing
