/*
 * Checks what the shell derives from player data: the displayed level, the attribution used for
 * targeting, and the debug tools open to test devices. The attribution cases move between three
 * variables: the cached one holds what was reported, the debug one holds the tester's choice, and
 * the live one is the result, which takes the debug choice on a test device. The remaining cases
 * drive real buttons through the harness and read the current screen or the recorded game flow
 * calls.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "gameplay/shell/ShellKeys.h"

namespace mahjong {
namespace {

using testing::HarnessOptions;
using testing::ShellHarness;

// Changes the one flag and leaves the other options at their defaults, so a difference between two
// runs comes from the device type.
HarnessOptions TestDevice(bool on) {
    HarnessOptions options;
    options.testDevice = on;
    return options;
}

TEST(ShellPlayerDataTest, TheDisplayedLevelIsThePlayerLevelPlusOne) {
    ShellHarness app;
    app.StartAndLoad();
    EXPECT_EQ(app.variables.playerDisplayedLevel.Value(), 1);
    // The stored level counts from zero: 0 is shown as 1, and 41 as 42. The frames that follow let
    // the button label catch up with the variable.
    app.playerLevel.Value(41);
    app.Frames(2);
    EXPECT_EQ(app.variables.playerDisplayedLevel.Value(), 42);
    EXPECT_EQ(app.shell->homeScreen.PlayButton()->Label()->Text(), "Level 42");
}

TEST(ShellPlayerDataTest, TheDebugAttributionBecomesLiveOnlyOnATestDevice) {
    for (bool testDevice : {false, true}) {
        ShellHarness app(nullptr, TestDevice(testDevice));
        app.StartAndLoad();
        // Gives the merge something to fall back on: the debug choice names a network but no
        // campaign, so the live value becomes Meta Ads with the cached campaign organic.
        app.variables.cachedAttribution.Value({"Organic", "organic"});
        app.shell->playerDataHandler.SetPlayerAttributionData({"Meta Ads", ""});
        EXPECT_EQ(app.variables.debugAttribution.Value(), (AttributionData{"Meta Ads", ""}));
        if (testDevice) {
            EXPECT_EQ(app.variables.attribution.Value(), (AttributionData{"Meta Ads", "organic"}))
                << "an empty field falls back to the cached attribution";
            EXPECT_TRUE(app.remote.attributionFinal) << "remote records re-synced";
        } else {
            // On a player device the debug choice is still stored, but the live attribution keeps
            // its empty default and the remote records are not marked final.
            EXPECT_EQ(app.variables.attribution.Value(), AttributionData{});
            EXPECT_FALSE(app.remote.attributionFinal);
        }
    }
}

TEST(ShellPlayerDataTest, AnAttributionUpdateIsCachedAndTheDebugChoiceAppliedAgain) {
    ShellHarness app(nullptr, TestDevice(true));
    app.StartAndLoad();
    // This also makes the live value TikTok, so the first update event below finds live and debug
    // equal and leaves the cache empty.
    app.shell->playerDataHandler.SetPlayerAttributionData({"TikTok", "launch_global"});
    // The service reports what it matches itself: nothing to do.
    app.facade.RaiseEvent(AttributionEvents::OnAttributionUpdate);
    EXPECT_EQ(app.variables.cachedAttribution.Value(), AttributionData{});
    // It reports something else: that is cached, and the debug choice wins again.
    app.variables.attribution.Value({"Google Ads", "retarget_lapsed"});
    app.facade.RaiseEvent(AttributionEvents::OnAttributionUpdate);
    EXPECT_EQ(app.variables.cachedAttribution.Value(), (AttributionData{"Google Ads", "retarget_lapsed"}));
    EXPECT_EQ(app.variables.attribution.Value(), (AttributionData{"TikTok", "launch_global"}));
}

TEST(ShellPlayerDataTest, RestartingWithAnAttributionStartsTheNextLaunchAsANewPlayer) {
    auto store = std::make_shared<MemoryPreferencesStore>();
    {
        ShellHarness app(store, TestDevice(true));
        app.StartAndLoad();
        app.playerLevel.Value(30);
        app.Frames(2);
        // Written straight to the store so that the wipe has a saved preset to spare; of the keys
        // present, this one and the debug attribution are expected to remain.
        store->SetString(ShellKeys::SavedPresetPreference, "ua_test");
        app.shell->playerDataHandler.SetPlayerAttributionData({"AppLovin", "playable_test"});
        app.shell->playerDataHandler.RestartGameWithSelectedAttribution();
        EXPECT_TRUE(app.engine.QuitRequested());
        // Nothing written between the wipe and the end of the run survives.
        app.playerLevel.Value(31);
        // These frames give storage the chance to write level 31. If saving were still on after
        // the restart request, a third key would turn up below.
        app.Frames(3);
        std::vector<std::string> keys = store->Keys();
        EXPECT_EQ(keys, (std::vector<std::string>{ShellKeys::DebugAttributionPreference,
                                                  ShellKeys::SavedPresetPreference}));
        // Looks at the committed entries as well, since the next launch depends on what was really
        // written out and not on pending values.
        EXPECT_EQ(store->Committed().size(), 2u);
    }
    ShellHarness next(store, TestDevice(true));
    next.StartAndLoad();
    // Zero shows that neither level 30 from before the wipe nor 31 from after it reached the new
    // run.
    EXPECT_EQ(next.playerLevel.Value(), 0);
    EXPECT_EQ(next.analytics.Count("first_app_start"), 1) << "a new player";
    EXPECT_EQ(next.variables.debugAttribution.Value(), (AttributionData{"AppLovin", "playable_test"}));
    EXPECT_EQ(next.variables.attribution.Value(), (AttributionData{"AppLovin", "playable_test"}));
    EXPECT_FALSE(store->HasKey(ShellKeys::DebugAttributionPreference)) << "picked up once";
    EXPECT_EQ(store->GetString(ShellKeys::SavedPresetPreference), "ua_test");
}

// Version label clicks, on the settings screen.
class VersionLabelTest : public ::testing::TestWithParam<bool> {};

TEST_P(VersionLabelTest, TheFifthQuickClickOpensTheTestToolsOnATestDeviceOnly) {
    const bool testDevice = GetParam();
    ShellHarness app(nullptr, TestDevice(testDevice));
    app.StartAndLoad();
    app.shell->settingsState.Activate();
    app.Frames(1);
    EXPECT_EQ(app.shell->applicationVersion.IsTestDevice(), testDevice);
    // Half a second between clicks is quick enough to keep the count going, so this reaches four,
    // one short of opening the tools.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(app.Press("version"));
        app.Seconds(0.5);
    }
    EXPECT_EQ(app.CurrentScreen(), "settings") << "four clicks do nothing";
    // A slow click starts the count again.
    app.Seconds(1.2);
    // After the long pause this click counts as number one instead of five, so the screen stays.
    ASSERT_TRUE(app.Press("version"));
    EXPECT_EQ(app.CurrentScreen(), "settings");
    // Four more clicks bring the new count to five. A test device then opens the tools, while a
    // player device stays on the settings.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(app.Press("version"));
    EXPECT_EQ(app.CurrentScreen(), testDevice ? ShellStates::TestTools : ShellStates::Settings);
}

// Bool() supplies false and true, so the test body runs once for each kind of device, and the
// lambda gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(Devices, VersionLabelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TestDevice" : "PlayerDevice"; });

TEST(ShellPlayerDataTest, ARemoteFlagMakesATestDeviceToo) {
    HarnessOptions options;
    options.remoteValues[ShellConfigKeys::TestDevice] = "true";
    ShellHarness app(nullptr, options);
    app.StartAndLoad();
    EXPECT_TRUE(app.facade.Execute<bool>(GamesManagerCommands::IsQADevice));
    // The counterpart with neither the option nor the remote flag, which shows that the flag made
    // the difference.
    ShellHarness player;
    player.StartAndLoad();
    EXPECT_FALSE(player.facade.Execute<bool>(GamesManagerCommands::IsQADevice));
}

TEST(ShellPlayerDataTest, TheTestToolsBrowseLevelsAndWinTheGame) {
    ShellHarness app(nullptr, TestDevice(true));
    app.StartAndLoad();
    app.shell->testToolsState.Activate();
    app.Seconds(0.5);
    UIBehaviour_TestTools& tools = app.shell->testToolsScreen;
    EXPECT_EQ(tools.LevelId(), "10001");
    // One step takes the level from 10001 to 10002, two steps reach the difficulty Easy and two
    // more the seed 1; play_level then passes all three to the game flow in one call.
    ASSERT_TRUE(app.Press("level_next"));
    ASSERT_TRUE(app.Press("difficulty_next"));
    ASSERT_TRUE(app.Press("difficulty_next"));
    ASSERT_TRUE(app.Press("seed_next"));
    ASSERT_TRUE(app.Press("seed_next"));
    ASSERT_TRUE(app.Press("play_level"));
    EXPECT_EQ(app.flow.calls.back(), "debug 10002 Easy 1");
    EXPECT_EQ(app.CurrentScreen(), "gameplay");

    // The overlay over the game, then win-now.
    app.shell->levelOverlayVariable.Value(true);
    // The board is filled in by hand so the overlay has known values to print, and the frame lets
    // it refresh its text.
    app.flow.board.Id = "10002";
    app.flow.board.Seed = 1;
    app.Frames(1);
    const UILabel::Ptr& overlay = app.shell->levelOverlay.Label();
    EXPECT_TRUE(overlay->VisibleInHierarchy());
    // Searching backwards from position 0 can match at the very start alone, so this is a
    // starts-with test. The difficulty's value is left open.
    EXPECT_EQ(overlay->Text().rfind("Level ID\n10002\nDifficulty\n", 0), 0u) << overlay->Text();
    EXPECT_NE(overlay->Text().find("Seed\n1\nTiles Scheme\n"), std::string::npos);
    app.shell->testToolsState.Activate();
    app.Seconds(0.5);
    ASSERT_TRUE(app.Press("win_now"));
    EXPECT_EQ(app.flow.calls.back(), "win");
    EXPECT_EQ(app.CurrentScreen(), "gameplay");
}

TEST(ShellPlayerDataTest, ThePickerListsStartWithTheCachedAttribution) {
    ShellHarness app(nullptr, TestDevice(true));
    app.StartAndLoad();
    app.variables.cachedAttribution.Value({"Organic", "spring"});
    const auto networks = app.shell->testToolsScreen.Networks();
    ASSERT_GE(networks.size(), 2u);
    EXPECT_EQ(networks[0], "Organic");
    // The configured networks follow the cached one, so their first entry sits at index 1.
    EXPECT_EQ(networks[1], app.shell->debugMenuConfig.Value().attribution_networks.at(0));
    app.shell->testToolsState.Activate();
    app.Seconds(0.5);
    // The cached campaign spring heads its list, so one step forward lands on the first configured
    // campaign.
    ASSERT_TRUE(app.Press("campaign_next"));
    EXPECT_EQ(app.variables.debugAttribution.Value().campaign,
              app.shell->debugMenuConfig.Value().attribution_campaigns.at(0));
}

}  // namespace
}  // namespace mahjong
