// Which level moments may show an interstitial, and under which ad name.
#include <gtest/gtest.h>

#include "app/core/FrameStepper.h"
#include "monetization/ads/AdsDisplayHandler.h"

namespace mahjong {
namespace {

// Has no value for any key and ends a fetch at once as failed, so the placements stay at the
// defaults handed to them in the test.
class NoRemoteValues final : public IRemoteConfigService {
public:
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string&) const override { return false; }
    Subscription Fetch(std::function<void(bool)> onComplete) override {
        onComplete(false);
        return {};
    }
    std::optional<std::string> GetPresetValue(const std::string&) const override { return std::nullopt; }
    void SetAttributionFinal() override {}
};

// One level moment and the ad name it should ask for. An empty name means the request is recorded
// but asks for no ad.
struct AdCase {
    LevelInterstitialPlacement placement;
    GameType gameType;
    int levelsStarted;
    const char* adName;
};

TEST(AdsDisplayHandlerTest, LevelMomentsListedForTheGameTypeAskForAnAdAfterTheFirstLevel) {
    FakeFrameLoop loop;
    NoRemoteValues remote;
    RemoteConfigSystem system(remote, loop.clock, loop.updaters);
    // The lists stand in the order progression, daily, adventure. Only progression lists
    // level_start, which the restore cases below depend on.
    InterstitialPlacementsDataVariable_Configurable placements(
        loop.dispatcher, system, ConfigKeys::InterstitialPlacements,
        InterstitialPlacementsData{{"level_start", "level_end"}, {"level_end"}, {}});
    placements.Enable();
    IntVariable levelsStarted(loop.dispatcher, "levels_started");
    AdsDisplayHandler ads(levelsStarted, placements);

    using P = LevelInterstitialPlacement;
    // A restore is looked up as level_start but keeps its own name in the ad. So level_restore
    // gives level_restore_progression for progression and nothing for daily, whose list has only
    // level_end.
    for (const AdCase& c : {
             AdCase{P::level_end, GameType::Progression, 1, "level_end_progression"},
             AdCase{P::level_end, GameType::Progression, 0, ""},  // the run's first level
             AdCase{P::level_restore, GameType::Progression, 3, "level_restore_progression"},  // as a start
             AdCase{P::level_restart, GameType::Progression, 3, ""},
             AdCase{P::level_end, GameType::Daily, 2, "level_end_daily"},
             AdCase{P::level_restore, GameType::Daily, 2, ""},
             AdCase{P::level_end, GameType::Adventure, 2, ""},  // no placements listed
             AdCase{P::level_end, GameType::Unknown, 2, ""},
         }) {
        levelsStarted.Value(c.levelsStarted);
        int closed = 0;
        ads.ShowLevelInterstitial(c.placement, c.gameType, [&] { ++closed; });
        // The close callback must run exactly once whether or not an ad was asked for, since the
        // caller goes on from there.
        EXPECT_EQ(closed, 1);
        ASSERT_FALSE(ads.LevelInterstitialRequests().empty());
        EXPECT_EQ(ads.LevelInterstitialRequests().back().adName, c.adName)
            << ToString(c.placement) << " " << ToString(c.gameType) << " " << c.levelsStarted;
    }
    // The callback may be left out, and the request is still recorded.
    ads.ShowLevelInterstitial(P::level_quit, GameType::Progression);  // no close callback
    EXPECT_EQ(ads.LevelInterstitialRequests().back().placement, P::level_quit);
}

}  // namespace
}  // namespace mahjong
