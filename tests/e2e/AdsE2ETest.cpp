// The game binary on the simulated ad network: rewarded ads for empty power-ups under each
// network state, interstitials at the level moments the remote record allows, the
// level-progress chest with its doubled claim, and the special ad offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

class AdsE2ETest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override { std::filesystem::create_directories(folder.Path() / "data"); }

    void RemoteConfig(const std::string& json) {
        std::ofstream(folder.File("data/remote_config.json")) << json;
    }

    // Start-up, then levels 1 and 2 won by hints (the power-ups bar shows from level 3). The
    // last level's win screen is left open.
    static std::vector<std::string> WinFirstLevels(int levels) {
        std::vector<std::string> lines = {"wait 3", "press play", "wait 4"};
        for (int level = 1; level <= levels; ++level) {
            lines.push_back("expect-level " + std::to_string(level));
            for (int i = 0; i < 40; ++i) {
                lines.push_back("play-hint");
                lines.push_back("wait 1");
            }
            lines.push_back("wait 3");
            if (level < levels) {
                for (const char* line : {"expect-screen win", "press next", "wait 4"})
                    lines.push_back(line);
            }
        }
        return lines;
    }

    static void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    }
};

TEST_F(AdsE2ETest, AnEmptyPowerUpPaysOnlyForARewardedAdWatchedToTheEnd) {
    // Three hints per watched ad, so a paid ad leaves two after the one it uses.
    RemoteConfig(R"({"power_ups_data": {"power_ups": [
        {"name": "hint", "order": 0, "value_by_ad": 3, "initial_count": 1, "power": 1},
        {"name": "undo", "order": 1, "value_by_ad": 1, "initial_count": 3, "power": 1},
        {"name": "shuffle", "order": 2, "value_by_ad": 1, "initial_count": 2, "power": 1},
        {"name": "bomb", "order": 3, "value_by_ad": 1, "initial_count": 1, "power": 2}]}})");
    std::vector<std::string> lines = WinFirstLevels(2);
    Append(lines,
           {"press next", "wait 4", "expect-screen gameplay", "expect-counter hint 1", "press hint", "wait 1",
            "play-hint", "wait 2", "expect-counter hint 0",
            // No ad to show: the no-ad popup, nothing granted.
            "ads no-fill", "press hint", "wait 1", "expect-screen no_ad", "expect-counter hint 0",
            "press close", "wait 1", "expect-screen gameplay",
            // Offline: the no-connection popup.
            "ads offline", "press hint", "wait 1", "expect-screen no_connection", "press close", "wait 1",
            // An ad closed before its end pays nothing.
            "ads fill", "press hint", "wait 1", "expect-screen ad", "press close", "wait 1",
            "expect-screen gameplay", "expect-counter hint 0",
            // Watched to the end: three hints, one of them used at once.
            "press hint", "wait 1", "expect-screen ad", "wait 5", "wait 1", "expect-screen gameplay",
            "expect-counter hint 2", "quit"});
    GameRun run = RunGame(folder, lines, "rewarded");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(AdsE2ETest, InterstitialsShowOnlyAtAllowedMomentsAndNeverBeforeTheFirstLevelOfARun) {
    RemoteConfig(
        R"({"ads_system_config": {"interstitial_start": 0, "min_time_between_ads": 0, "banner_start": 100},
                     "interstitial_placements": {"Progression": ["level_start", "level_end"], "Daily": [],
                                                 "Adventure": []}})");
    // The first start of the run shows none; the win does, then the next level's start.
    std::vector<std::string> lines = {"wait 3", "press play", "wait 4", "expect-screen gameplay"};
    for (int i = 0; i < 6; ++i)
        Append(lines, {"play-hint", "wait 1"});
    Append(lines, {"wait 2", "expect-screen ad", "wait 4", "press close", "wait 3", "expect-screen win",
                   "press next", "wait 2", "expect-screen ad", "wait 4", "press close", "wait 2",
                   "expect-screen gameplay", "expect-level 2", "play-hint", "wait 1", "quit"});
    GameRun first = RunGame(folder, lines, "first");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // A new run resumes the board (looked up as a start): still the first level of the run.
    GameRun second =
        RunGame(folder, {"wait 3", "press play", "wait 4", "expect-screen gameplay", "quit"}, "second");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
}

TEST_F(AdsE2ETest, TheProgressChestPaysAfterItsLevelsOnceEvenWhenTheGameStopsWithThePopupOpen) {
    RemoteConfig(R"({"progress_rewards": {"enabled": true, "unlock_level": 1, "onboarding": [],
        "after_onboarding": [{"levels": 2, "ad_reward_multiplier": 2,
                              "rewards": {"itemEntries": [{"item": "undo", "amount": 2, "id": 0}]}}]}})");
    std::vector<std::string> lines = WinFirstLevels(1);
    // One level of two: no chest yet.
    Append(lines, {"expect-screen win", "wait 2", "expect-screen win", "press next", "wait 4"});
    for (int i = 0; i < 40; ++i)
        Append(lines, {"play-hint", "wait 1"});
    Append(lines, {"wait 3", "expect-screen rewards", "expect-counter undo 3", "quit"});
    GameRun first = RunGame(folder, lines, "first");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    for (const char* name : {"second", "third"}) {
        GameRun next =
            RunGame(folder, {"wait 3", "expect-screen home", "expect-counter undo 5", "quit"}, name);
        EXPECT_EQ(next.exitCode, 0) << name << ": " << next.errors;
    }
}

TEST_F(AdsE2ETest, ADoubledChestClaimPaysTwiceAfterAWatchedAd) {
    RemoteConfig(R"({"progress_rewards": {"enabled": true, "unlock_level": 2, "onboarding": [],
        "after_onboarding": [{"levels": 1, "ad_reward_multiplier": 2,
                              "rewards": {"itemEntries": [{"item": "undo", "amount": 2, "id": 0}]}}]}})");
    std::vector<std::string> lines = WinFirstLevels(2);
    Append(lines, {"wait 1", "expect-screen rewards", "wait 3", "press double", "wait 1", "expect-screen ad",
                   "wait 6", "expect-counter undo 7", "wait 4", "expect-screen win", "quit"});
    GameRun run = RunGame(folder, lines, "double");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(AdsE2ETest, TheSpecialOfferShowsAtItsLevelOnceAndNotAgainAfterItIsTurnedDown) {
    RemoteConfig(R"({"special_ad_offers": {"unlock_level": 2, "frequency": 2, "offers": [
        {"id": "undo_gift", "ads_watched": 1, "ads_watched_days": 1,
         "rewards": {"itemEntries": [{"item": "undo", "amount": 2, "id": 0}]}}]}})");
    std::vector<std::string> lines = WinFirstLevels(1);
    Append(lines, {"expect-screen win", "press next", "wait 3", "expect-screen special_offer", "press close",
                   "wait 1", "expect-screen gameplay", "press restart", "wait 4", "expect-screen gameplay",
                   "expect-counter undo 3", "quit"});
    GameRun first = RunGame(folder, lines, "first");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    GameRun second =
        RunGame(folder, {"wait 3", "press play", "wait 4", "expect-screen gameplay", "quit"}, "second");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
}

TEST_F(AdsE2ETest, AnAcceptedSpecialOfferPaysAfterTheAd) {
    RemoteConfig(R"({"special_ad_offers": {"unlock_level": 2, "frequency": 2, "offers": [
        {"id": "undo_gift", "ads_watched": 1, "ads_watched_days": 1,
         "rewards": {"itemEntries": [{"item": "undo", "amount": 2, "id": 0}]}}]}})");
    std::vector<std::string> lines = WinFirstLevels(1);
    Append(lines, {"expect-screen win", "press next", "wait 3", "expect-screen special_offer", "press claim",
                   "wait 1", "expect-screen ad", "wait 6", "wait 3", "expect-screen gameplay",
                   "expect-counter undo 5", "quit"});
    GameRun run = RunGame(folder, lines, "accepted");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(AdsE2ETest, AnAdFreeDayRefusesInterstitialsAndHidesTheBannerUntilItRunsOut) {
    RemoteConfig(
        R"({"ads_system_config": {"interstitial_start": 0, "min_time_between_ads": 0, "banner_start": 0},
                     "interstitial_placements": {"Progression": ["level_start", "level_end"], "Daily": [],
                                                 "Adventure": []}})");
    // Five quick taps on the version label open the test tools of a test device.
    std::vector<std::string> lines = {"wait 3", "press settings", "wait 1"};
    for (int i = 0; i < 5; ++i)
        Append(lines, {"press version", "wait 0.1"});
    Append(lines, {"wait 1", "press add_no_ads_day", "press close", "wait 1", "back", "wait 1", "press play",
                   "wait 4", "expect-screen gameplay"});
    for (int i = 0; i < 6; ++i)
        Append(lines, {"play-hint", "wait 1"});
    Append(lines, {"wait 3", "expect-screen win",
                   "expect-event ad_refused reason=conditions_violated_NO_ADS_PURCHASED",
                   // The day runs out: the next start shows an interstitial, the game a banner.
                   "advance-clock 86400", "wait 2", "press next", "wait 2", "expect-screen ad", "wait 4",
                   "press close", "wait 2", "expect-screen gameplay", "expect-event banner_shown", "quit"});
    GameRun run = RunGame(folder, lines, "ad_free", MAHJONG_CONTENT_DIR,
                          "--debug --events-log '" + folder.File("events.jsonl") + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream log(folder.File("events.jsonl"));
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    const size_t shown = text.find("\"banner_shown\"");
    ASSERT_NE(shown, std::string::npos);
    EXPECT_LT(text.find("\"ad_refused\""), shown) << "no banner while the day ran";
}

}  // namespace
}  // namespace mahjong::testing
