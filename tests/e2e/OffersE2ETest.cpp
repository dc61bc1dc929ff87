// The game binary on the simulated store: the remove-ads purchase through the store's sheet
// (bought, cancelled, failed) and what it changes across a restart, the automatic remove-ads
// popup on its interstitial counts, and the starter pack's window and cooldowns over
// launches on a moving clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using json = nlohmann::json;

class OffersE2ETest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override { std::filesystem::create_directories(folder.Path() / "data"); }
    void RemoteConfig(const std::string& json) {
        std::ofstream(folder.File("data/remote_config.json")) << json;
    }

    GameRun Run(const std::vector<std::string>& lines, const std::string& name,
                const std::string& extra = "") {
        return RunGame(folder, lines, name, MAHJONG_CONTENT_DIR,
                       "--events-log '" + folder.File("events.jsonl") + "' " + extra);
    }
    // The events of the log from line `from` on.
    std::vector<json> Log(size_t from = 0) {
        std::ifstream in(folder.File("events.jsonl"));
        std::vector<json> events;
        std::string line;
        for (size_t i = 0; std::getline(in, line); ++i)
            if (i >= from) events.push_back(json::parse(line));
        return events;
    }
    static int Count(const std::vector<json>& log, const std::string& name, const std::string& param = "",
                     const std::string& value = "") {
        int count = 0;
        for (const json& e : log) {
            if (e["name"] != name) continue;
            bool matches = param.empty();
            for (const json& p : e["params"])
                if (p[0] == param && p[1] == value) matches = true;
            count += matches ? 1 : 0;
        }
        return count;
    }
    // Wins the level on screen by hints; with an interstitial at its end, closes it.
    static void WinLevel(std::vector<std::string>& lines, bool adAtEnd) {
        for (int i = 0; i < 40; ++i) {
            lines.push_back("play-hint");
            lines.push_back("wait 1");
        }
        if (adAtEnd) {
            for (const char* line : {"wait 1", "expect-screen ad", "wait 5", "press close"})
                lines.push_back(line);
        }
        lines.push_back("wait 3");
        lines.push_back("expect-screen win");
    }
};

constexpr const char* kRemoveAdsCode = "com.mahjong.remove_ads";

TEST_F(OffersE2ETest, RemovedAdsStayRemovedAcrossARestartAndACancelledOrFailedPurchaseChangesNothing) {
    RemoteConfig(R"({"no_ads_offers": {"enabled": true, "min_level": 0, "popup_min_level": 100,
                                       "pop_up_frequency": [1]},
                     "starter_pack": {"active": false},
                     "ads_system_config": {"interstitial_start": 0, "min_time_between_ads": 0, "banner_start": 0},
                     "interstitial_placements": {"Progression": ["level_end"], "Daily": [], "Adventure": []}})");
    std::vector<std::string> first = {"wait 3", "expect-screen home", "press remove_ads", "wait 1",
                                      "expect-screen remove_ads"};
    // Cancelled in the store, then failed: the sheet says so, ads stay.
    for (const char* mode : {"cancel", "fail"}) {
        for (const std::string& line :
             {std::string("store ") + mode, std::string("press buy"), std::string("wait 1"),
              std::string("expect-screen store"), std::string("press buy"), std::string("wait 1"),
              std::string("expect-screen store"), std::string("press close"), std::string("wait 1"),
              std::string("expect-screen remove_ads")})
            first.push_back(line);
    }
    // The player's own cancel on the sheet just closes it.
    for (const char* line :
         {"store ok", "press buy", "wait 1", "press cancel", "wait 1", "expect-screen remove_ads",
          "press close", "wait 1", "expect-screen home", "press play", "wait 4", "expect-screen gameplay",
          "wait 2", "expect-event banner_shown", "quit"})
        first.push_back(line);
    GameRun run = Run(first, "before");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<json> log = Log();
    EXPECT_EQ(Count(log, "purchase_cancelled", "product", kRemoveAdsCode), 2);
    EXPECT_EQ(Count(log, "purchase_failed", "product", kRemoveAdsCode), 1);
    EXPECT_EQ(Count(log, "purchase_bought"), 0);

    // Bought: the ads-removed popup, the banner goes.
    const size_t boughtFrom = log.size();
    run = Run(
        {"wait 3", "expect-screen home", "press remove_ads", "wait 1", "press buy", "wait 1",
         "expect-screen store", "press buy", "wait 1", "expect-screen ads_removed", "press close", "wait 1",
         "expect-screen home", "expect-event purchase_bought product=com.mahjong.remove_ads", "quit"},
        "buy");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(Log(boughtFrom), "purchase_request", "price", "$4.99"), 1);

    // A new launch: no banner on the board, and the interstitial of the win is refused.
    const size_t afterFrom = Log().size();
    std::vector<std::string> after = {"wait 3",
                                      "expect-event purchase_restored product=com.mahjong.remove_ads",
                                      "press play", "wait 4", "expect-screen gameplay"};
    WinLevel(after, false);
    after.push_back("quit");
    run = Run(after, "after");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    log = Log(afterFrom);
    EXPECT_EQ(Count(log, "banner_shown"), 0);
    EXPECT_EQ(Count(log, "ad_shown"), 0);
    EXPECT_EQ(Count(log, "ad_refused", "reason", "conditions_violated_NO_ADS_PURCHASED"), 1);
}

TEST_F(OffersE2ETest, TheRemoveAdsPopupFollowsExactlyTheInterstitialsItsFrequenciesName) {
    RemoteConfig(R"({"no_ads_offers": {"enabled": true, "min_level": 0, "popup_min_level": 0,
                                       "pop_up_frequency": [1, 2]},
                     "starter_pack": {"active": false},
                     "ads_system_config": {"interstitial_start": 0, "min_time_between_ads": 0, "banner_start": 100},
                     "interstitial_placements": {"Progression": ["level_end"], "Daily": [], "Adventure": []}})");
    // Interstitials: 1 after level 1, 2 after level 2, 3 after level 3. The popup opens at
    // the start of level 2 (1 >= 0 + 1) and of level 4 (3 >= 1 + 2), not of level 3.
    std::vector<std::string> lines = {"wait 3", "press play", "wait 4", "expect-screen gameplay"};
    WinLevel(lines, true);
    for (const char* line : {"press next", "wait 4", "expect-screen remove_ads", "press close", "wait 1",
                             "expect-screen gameplay", "expect-level 2"})
        lines.push_back(line);
    WinLevel(lines, true);
    for (const char* line : {"press next", "wait 4", "expect-screen gameplay", "expect-level 3"})
        lines.push_back(line);
    WinLevel(lines, true);
    for (const char* line : {"press next", "wait 4", "expect-screen remove_ads", "expect-level 4", "quit"})
        lines.push_back(line);
    GameRun run = Run(lines, "frequency");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(Log(), "ad_shown"), 3);
}

TEST_F(OffersE2ETest, TheStarterPackKeepsItsCooldownsAndItsWindowOverLaunches) {
    RemoteConfig(
        R"({"no_ads_offers": {"enabled": false, "min_level": 0, "popup_min_level": 0, "pop_up_frequency": []},
                     "starter_pack": {"active": true, "code": "com.mahjong.starter_pack", "locale": "starter_pack",
                                      "rewards": [{"itemName": "undo", "amount": 2}], "daysNoAds": 1,
                                      "min_level": 1, "popup_cooldown": [1, 2], "duration": 10}})");
    const std::vector<std::string> reshowHome = {"press settings", "wait 1", "back", "wait 2"};
    // 09:00: the window opens and the first popup shows on the home screen.
    GameRun run = Run({"wait 3", "expect-screen starter_pack",
                       "expect-event starter_pack_popup action=show trigger_location=home", "press close",
                       "wait 1", "quit"},
                      "first", "--now 2026-03-01T09:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // 09:30: within the first cooldown (1 h); at 10:00 the second popup.
    std::vector<std::string> second = {"wait 3", "expect-screen home", "advance-clock 1800"};
    second.insert(second.end(), reshowHome.begin(), reshowHome.end());
    for (const char* line : {"expect-screen starter_pack", "press close", "wait 1", "quit"})
        second.push_back(line);
    run = Run(second, "second", "--now 2026-03-01T09:30:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // 11:30: within the second cooldown (2 h from 10:00); at 12:00 the third popup, and a
    // purchase of the pack that the store turns down grants nothing.
    std::vector<std::string> third = {"wait 3", "expect-screen home", "advance-clock 1800"};
    third.insert(third.end(), reshowHome.begin(), reshowHome.end());
    for (const char* line :
         {"expect-screen starter_pack", "store fail", "press buy", "wait 1", "press buy", "wait 1",
          "expect-screen store", "press close", "wait 1", "expect-screen starter_pack",
          "expect-event starter_pack_popup action=buy trigger_location=home", "press close", "wait 1",
          "quit"})
        third.push_back(line);
    run = Run(third, "third", "--now 2026-03-01T11:30:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // 19:01: the ten-hour window has ended; no popup any more, also after the cooldown.
    std::vector<std::string> ended = {"wait 3", "expect-screen home"};
    ended.insert(ended.end(), reshowHome.begin(), reshowHome.end());
    for (const char* line : {"expect-screen home", "quit"})
        ended.push_back(line);
    run = Run(ended, "ended", "--now 2026-03-01T19:01:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(Log(), "starter_pack_popup", "action", "show"), 3);
}

TEST_F(OffersE2ETest, ABoughtStarterPackGrantsItsItemsAndItsAdFreeDaysOnce) {
    RemoteConfig(
        R"({"no_ads_offers": {"enabled": true, "min_level": 0, "popup_min_level": 100, "pop_up_frequency": []},
                     "starter_pack": {"active": true, "code": "com.mahjong.starter_pack", "locale": "starter_pack",
                                      "rewards": [{"itemName": "undo", "amount": 2}], "daysNoAds": 1,
                                      "min_level": 1, "popup_cooldown": [1], "duration": 10}})");
    GameRun run = Run({"wait 3", "expect-screen starter_pack", "press buy", "wait 1", "expect-screen store",
                       "press buy", "wait 1", "expect-screen home", "expect-counter undo 5",
                       "expect-event purchase_bought product=com.mahjong.starter_pack", "quit"},
                      "buy");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Bought: never offered again; the ad-free day runs.
    run = Run(
        {"wait 3", "expect-screen home", "press remove_ads", "wait 1", "expect-screen ads_removed", "quit"},
        "after");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

}  // namespace
}  // namespace mahjong::testing
