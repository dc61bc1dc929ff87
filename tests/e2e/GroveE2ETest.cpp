// The harmony grove through the game binary: a win pays tiles, the win screen offers the
// grove once the (remotely lowered) threshold is reached, the watched multiply ad pays the
// board's tiles again, holding the spend button spends in its accelerating steps, completes
// an expansion and keeps the rest, the chest pays when the tiles run out; a relaunch with an
// upgrade pending opens the grove; a picture that cannot be fetched comes later.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/Game.h"
#include "tests/e2e/EventLogLines.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

// Runs the grove from prepared data and checks what it leaves behind. Each test creates the data
// folder, writes a remote configuration into it and, where needed, a saved grove state; these must
// be on disk before the game starts. The first two tests then play a script through the binary and
// read back its event log, the first also dumped state, while the last one asks an in-process game
// directly. The configuration's numbers are the basis of the expected sums, so changing one means
// changing the other. An expansion built with an empty reward has its rewards switched off and an
// empty item list.
json Expansion(const std::string& id, int tiles, const std::string& reward) {
    return {
        {"id", id},
        {"tiles_required", tiles},
        {"rewards_enabled", !reward.empty()},
        {"rewards",
         {{"itemEntries",
           reward.empty() ? json::array() : json::array({{{"item", reward}, {"amount", 2}, {"id", 0}}})}}}};
}

// The first upgrade opens at 2000 tiles; the first expansion needs 1500 tiles, the second 5000.
void WriteRemoteConfig(const TempFolder& folder) {
    // In these nested braces a list of string-led pairs becomes a JSON object and other lists
    // become arrays, so {2000} is a one-element array and the reward item sits in an array of one
    // object.
    json grove = {{"enabled", true},
                  {"enabled_adventures", true},
                  {"unlock_level", 1},
                  {"unlock_level_icon", 1},
                  {"tiles_required_for_upgrade", {2000}},
                  {"expansions",
                   {Expansion("tea_house", 1500, "hint"), Expansion("koi_pond", 5000, "shuffle"),
                    Expansion("stone_lantern", 100, ""), Expansion("bamboo_fence", 100, ""),
                    Expansion("pagoda", 100, "")}},
                  {"rewards_upgrade_enabled", true},
                  {"rewards_upgrade_unlock_level", 1},
                  {"rewards_upgrade", {{"itemEntries", {{{"item", "undo"}, {"amount", 1}, {"id", 0}}}}}}};
    // Tap mode is off because the script holds the spend button, and automatic advance is off
    // because it presses next itself.
    json flow = {{"hide_double_on_first_reward", false},
                 {"button_mode_is_tap", false},
                 {"enable_auto_next_level", false},
                 {"enable_hg_tutorial", false}};
    // The data folder must already exist, as the stream does not create it and would fail
    // silently. The temporary stream closes at the end of the statement, so the file is complete
    // before a game reads it.
    std::ofstream(folder.File("data/remote_config.json"))
        << json{{"harmony_grove_config", grove},
                {"harmony_grove_flow_config", flow},
                {"extra_tiles_data", {{"enabled", true}, {"level_unlock", 1}, {"extra_tiles_multiplier", 2}}}}
               .dump();
}

// The name must be the one given to RunGrove, which derives the log's path in the same way.
std::vector<json> Events(const TempFolder& folder, const std::string& name) {
    return ReadEventLog(folder.File(name + ".jsonl"));
}

// Values keep the order of the events, so callers can read them as a sequence. A matching event
// whose parameter is not a number makes the conversion throw.
std::vector<int> Counts(const std::vector<json>& events, const std::string& name, const std::string& param) {
    std::vector<int> counts;
    for (const json& event : events)
        if (event["name"] == name) counts.push_back(Param(event, param).get<int>());
    return counts;
}

json Saved(const TempFolder& folder, const std::string& file) {
    std::ifstream in(folder.File(file));
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a missing or malformed file gives a discarded JSON value instead
    // of throwing here.
    return json::parse(text.str(), nullptr, false);
}

// The extra arguments reach the shell as they are, so the log's path is quoted here.
GameRun RunGrove(const TempFolder& folder, const std::vector<std::string>& lines, const std::string& name) {
    return RunGame(folder, lines, name, MAHJONG_CONTENT_DIR,
                   "--size 390x844 --events-log '" + folder.File(name + ".jsonl") + "'");
}

TEST(GroveE2E, WinsPayTheGroveWhereHeldSpendsCompleteAnExpansionAndTheChestPays) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("data"));
    // The configuration and the save go into the same data folder, and both must be there before
    // the binary starts.
    WriteRemoteConfig(folder);
    // Tiles from earlier boards, just short of the upgrade: the next win opens it.
    SaveBeforeStart(folder.File("data"), "PlayerData_HarmonyGrove",
                    R"({"UpgradeInProgress":false,"PlayerTiles":1990,"ActiveExpansionTiles":0,)"
                    R"("RequiredUpgradesReachedCount":0,"TotalTilesSpent":0,"TotalRewardsClaimed":0,)"
                    R"("CompletedExpansions":[]})");
    std::vector<std::string> lines = {"wait 4", "expect-screen home", "press play", "wait 3",
                                      "expect-screen gameplay"};
    // One hint clears one pair, so this is enough for boards of up to 120 tiles and the script
    // need not know the size. Hints left over after the win must not fail the run.
    for (int pair = 0; pair < 60; ++pair)
        lines.insert(lines.end(), {"play-hint", "wait 0.6"});
    // The order carries the test: multiply comes before next so that its tiles are owned on
    // entering the grove, and the first dump is taken between the holds, when one expansion is
    // done and the surplus is unspent.
    lines.insert(lines.end(), {"wait 3",
                               "expect-screen win",
                               "expect-event harmony_tiles_collected",
                               "wait 2",
                               "press multiply",
                               "wait 6",
                               "expect-screen win",
                               "wait 3",
                               "press next",
                               "wait 2",
                               "expect-screen grove",
                               "hold spend 4",
                               "wait 5",
                               "dump-state PlayerData_HarmonyGrove " + folder.File("after_first.json"),
                               "expect-event harmony_expansion_complete expansion_id=tea_house",
                               "hold spend 5",
                               "wait 2",
                               "expect-screen rewards",
                               "dump-state PlayerData_HarmonyGrove " + folder.File("after_second.json"),
                               "press claim",
                               "wait 2",
                               "expect-screen grove",
                               "quit"});
    const GameRun run = RunGrove(folder, lines, "play");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<json> events = Events(folder, "play");
    const std::vector<int> collected = Counts(events, "harmony_tiles_collected", "tiles_collected");
    ASSERT_EQ(collected.size(), 2u) << "the win, then the multiply ad";
    EXPECT_GT(collected[0], 0);
    EXPECT_EQ(collected[1], collected[0]) << "x2 pays the board's tiles once more";
    // If the win paid 12 tiles, the ad pays 12 more and the player owns 1990 + 24 = 2014.
    const int owned = 1990 + collected[0] * 2;

    const json first = Saved(folder, "after_first.json");
    EXPECT_EQ(first["CompletedExpansions"], json::array({"tea_house"}));
    // Tiles may sit with the player or already in the next expansion, so the two are added up.
    // With 2014 owned, 514 remain after the 1500.
    EXPECT_EQ(first["PlayerTiles"].get<int>() + first["ActiveExpansionTiles"].get<int>(), owned - 1500)
        << "the surplus stays with the player";

    // The first hold: 1500 × 0.0002 × 1.1^n rounded up, one step every 0.03 s, the last cut
    // to what the expansion still needed.
    const std::vector<int> spent = Counts(events, "harmony_tiles_spent", "tiles_spent");
    // The steps are rebuilt with the same float arithmetic, multiplying f each time, since
    // rounding up can turn a tiny deviation into a whole tile. 0.0002 × 1500 is 0.3, so the first
    // 13 steps spend 1 tile each and the 14th, at about 1.04, spends 2.
    std::vector<int> expected;
    float f = 0.0002f;
    int total = 0;
    while (total < 1500) {
        // The cut makes the steps add up to exactly 1500, which also ends the loop.
        const int n = std::min(static_cast<int>(std::ceil(f * 1500.0f)), 1500 - total);
        expected.push_back(n);
        total += n;
        f *= 1.1f;
    }
    // Guards the iterator ranges below: the whole first hold and 14 steps of the second must be in
    // the log.
    ASSERT_GE(spent.size(), expected.size() + 14);
    EXPECT_EQ(std::vector<int>(spent.begin(), spent.begin() + static_cast<long>(expected.size())), expected);
    // The second hold starts over on the 5000-tile expansion.
    const std::vector<int> second(spent.begin() + static_cast<long>(expected.size()),
                                  spent.begin() + static_cast<long>(expected.size()) + 14);
    // 0.0002 × 5000 is 1, so the steps follow 1.1^n rounded up: 1.1 to 1.95 give seven 2s, 2.14 to
    // 2.85 four 3s, then 3.14 and 3.45 give 4. Had the rate carried on from the first hold, the
    // steps would be far larger.
    EXPECT_EQ(second, (std::vector<int>{1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4}));

    const json after = Saved(folder, "after_second.json");
    EXPECT_EQ(after["PlayerTiles"], 0);
    // Everything owned has been spent, 1500 on the first expansion and the rest on the second,
    // which stays incomplete at 5000.
    EXPECT_EQ(after["TotalTilesSpent"], owned);
    EXPECT_FALSE(after["UpgradeInProgress"].get<bool>());
    // The chest of the completed expansion, claimed plainly.
    bool chest = false, claimed = false;
    // The flags only gather whether each event occurred; their order in the log is not checked.
    for (const json& event : events) {
        chest = chest || event["name"] == "harmony_chest";
        claimed = claimed ||
                  (event["name"] == "harmony_grove_action" && Param(event, "action") == "reward_claimed");
    }
    EXPECT_TRUE(chest);
    EXPECT_TRUE(claimed);
}

TEST(GroveE2E, ARelaunchWithAnUpgradePendingOpensTheGroveAndAMissingPictureComesLater) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("data"));
    WriteRemoteConfig(folder);
    // The saved upgrade is in progress with 40 tiles in hand, so the script expects the grove
    // without pressing anything first.
    SaveBeforeStart(folder.File("data"), "PlayerData_HarmonyGrove",
                    R"({"UpgradeInProgress":true,"PlayerTiles":40,"ActiveExpansionTiles":5,)"
                    R"("RequiredUpgradesReachedCount":1,"TotalTilesSpent":5,"TotalRewardsClaimed":0,)"
                    R"("CompletedExpansions":[]})");
    // The picture is checked twice while ads are offline, to show that it stays missing, and is
    // loaded a second after they fill again. The failed delivery followed by a spend must leave
    // the player on the grove screen.
    const GameRun run =
        RunGrove(folder,
                 {"ads offline", "wait 4", "expect-screen grove", "expect-grove-picture tea_house missing",
                  "wait 2", "expect-grove-picture tea_house missing", "ads fill", "wait 1",
                  "expect-grove-picture tea_house loaded", "grove-delivery fail", "press spend", "wait 1",
                  "expect-screen grove", "quit"},
                 "relaunch");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    bool accessed = false;
    // Both parameters must match on one event, so other grove actions in the log don't count.
    for (const json& event : Events(folder, "relaunch"))
        accessed =
            accessed || (event["name"] == "harmony_grove_action" && Param(event, "action") == "accessed" &&
                         Param(event, "access_point") == "home_screen");
    EXPECT_TRUE(accessed);
}

// Below the first level, home's grove button opens only for a player who has played before.
TEST(GroveE2E, HomesButtonAtLevelZeroIsLockedOnlyOnTheFirstGame) {
    // A new folder for each round keeps the save of one from reaching the other.
    for (const bool playedBefore : {false, true}) {
        SCOPED_TRACE(playedBefore ? "played before" : "first game");
        TempFolder folder;
        std::filesystem::create_directories(folder.File("data"));
        WriteRemoteConfig(folder);
        // The record holds only zeros and false, so it is the presence of a save, not progress in
        // it, that sets the two rounds apart.
        if (playedBefore)
            SaveBeforeStart(folder.File("data"), "PlayerData_HarmonyGrove",
                            R"({"UpgradeInProgress":false,"PlayerTiles":0,"ActiveExpansionTiles":0,)"
                            R"("RequiredUpgradesReachedCount":0,"TotalTilesSpent":0,"TotalRewardsClaimed":0,)"
                            R"("CompletedExpansions":[]})");
        GameHarness h(folder.Path() / "data");
        // WaitForBoard would press play and leave home, so the test waits only for loading to
        // finish.
        ASSERT_TRUE(h.WaitForLoaded());
        ASSERT_EQ(h.game->Core().playerLevelVariable.Value(), 0);
        // The icon is unlocked in both rounds, so a locked button cannot be put down to that
        // check.
        ASSERT_TRUE(h.game->Grove().IsLevelIconUnlocked());
        EXPECT_EQ(h.game->GroveScreens().homeButton.Unlocked(), playedBefore);
    }
}

}  // namespace
}  // namespace mahjong::testing
