// The wisdom challenge's screens in the running game: the first piece's presentation with its
// glow, sparkles and (for a rare piece) stars, cleared when the tap sends the piece on; the
// collection's trophies in grey-scale until their event is completed; the completion's
// scroll fade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/game/Game.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

constexpr int64_t kStart = 1767225600;  // the headless clock's start
constexpr int64_t kHour = 3600;

json Played(const std::string& id, int found, bool rare) {
    json tiles = json::array();
    for (int k = 0; k < 12; ++k)
        tiles.push_back({{"Id", k},
                         {"Weight", k < found ? 0 : 10},
                         {"IsRare", rare},
                         {"IsCollected", k < found},
                         {"Count", k < found ? 1 : 0}});
    return {{"id", id},
            {"duplicates", 0},
            {"tiles", tiles},
            {"StartPopupShown", true},
            {"EndPopupShown", false},
            {"RewardsClaimed", found == 12},
            {"StartTime", kStart},
            {"EndTime", 0}};
}

void SaveWisdom(const std::filesystem::path& data, const std::string& current, json played) {
    SaveBeforeStart(data, "PlayerData_PlayerLevel", "8");
    SaveBeforeStart(data, WisdomChallengeKeys::Data,
                    json{{"State", 1}, {"EventId", current}, {"PlayedChallenges", played}}.dump());
    SaveBeforeStart(data, WisdomChallengeKeys::Timer,
                    json{{"startTimestamp", kStart},
                         {"endTimestamp", kStart + 100 * kHour},
                         {"timeOffset", json::object()}}
                        .dump());
}

std::string Screen(GameHarness& h) {
    const UIStateBase* state = h.game->Core().uiSystem.currentState();
    return state ? state->Name() : "none";
}

// Matches hinted pairs until the wisdom pair has been matched and its presentation is up.
bool PlayToThePresentation(GameHarness& h) {
    DefaultRandom random(7);
    for (int frame = 0; frame < 60 * 300; ++frame) {
        h.engine.StepFrame();
        if (Screen(h) == "wisdom_piece") return true;
        if (Screen(h) == "no_moves" && frame % 30 == 0 && !h.Press("shuffle")) h.Press("restart");
        // Offers and other popups on the way are turned down.
        if (Screen(h) != "gameplay" && Screen(h) != "no_moves" && frame % 30 == 0) h.Press("close");
        if (Screen(h) != "gameplay" || !h.game->BoardShown() || h.Dealing() || frame % 12 != 0) continue;
        if (!h.Board().MatchingTiles().empty()) continue;
        // The wisdom pair first, when it is free.
        std::vector<TileData*> pair = h.Data().HintMove(true, -1, false, random);
        if (pair.size() == 2) h.Board().TryMatchTiles(pair, true, false, true);
    }
    return false;
}

class FirstPiece : public ::testing::TestWithParam<bool> {};

TEST_P(FirstPiece, ThePresentationGlowsSparklesAndShowsStarsOnlyForARarePieceThenClears) {
    const bool rare = GetParam();
    TempFolder folder;
    SaveWisdom(folder.File("data"), "crane", json::array({Played("crane", 0, rare)}));
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    ASSERT_TRUE(h.WaitForBoard());
    ASSERT_TRUE(PlayToThePresentation(h)) << Screen(h);
    UIView_WisdomTileCollectedMessage& message = h.game->WisdomScreens().message;
    EXPECT_EQ(message.Running(), UIView_WisdomTileCollectedMessage::Kind::FirstPiece);
    int mostBursts = 0;
    for (int i = 0; i < 95; ++i) {  // past the 1.5 s before the tap is taken
        h.engine.StepFrame();
        mostBursts = std::max(mostBursts, message.LiveBursts());
    }
    EXPECT_GE(mostBursts, rare ? 2 : 1) << "sparkles, and stars for a rare piece";
    EXPECT_EQ(message.StarsShown(), rare ? 3 : 0);
    auto& haptics = static_cast<LogHaptics&>(h.engine.Haptics());
    const size_t before = haptics.History().size();
    ASSERT_TRUE(h.Press("close"));
    for (int i = 0; i < 120 && Screen(h) != "gameplay"; ++i)
        h.engine.StepFrame();
    EXPECT_EQ(Screen(h), "gameplay");
    EXPECT_EQ(message.Running(), UIView_WisdomTileCollectedMessage::Kind::None);
    EXPECT_EQ(message.LiveBursts(), 0);
    EXPECT_EQ(message.StarsShown(), 0);
    ASSERT_GT(haptics.History().size(), before);
    EXPECT_EQ(haptics.History()[before], "medium") << "the tap";
    EXPECT_EQ(haptics.History().back(), "light") << "the piece lands in its slot";
}

INSTANTIATE_TEST_SUITE_P(RareOrNot, FirstPiece, ::testing::Bool());

TEST(WisdomCollection, TrophiesAreGreyUntilTheirEventIsCompletedAndTheCompletionFadesTheItemsIn) {
    TempFolder folder;
    SaveWisdom(folder.File("data"), "lotus",
               json::array({Played("crane", 12, false), Played("lotus", 3, false)}));
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    UIBehaviour_WisdomChallengeCollection& collection = h.game->WisdomScreens().collection;
    h.game->Wisdom().CollectionState().Activate();
    for (int i = 0; i < 10; ++i)
        h.engine.StepFrame();
    ASSERT_EQ(Screen(h), "wisdom_collection");
    EXPECT_EQ(collection.ItemTrophies(),
              (std::vector<std::string>{"trophy_crane", "trophy_lotus_grey", "trophy_mountain_grey",
                                        "trophy_dragon_grey"}));
    // The completion plays the scroll fade: the items come in transparent and end opaque.
    collection.PlayCompletion("crane");
    bool faded = false;
    for (int i = 0; i < 60; ++i) {
        h.engine.StepFrame();
        faded = faded || collection.ItemAlpha(0) < 0.5f;
    }
    EXPECT_TRUE(faded);
    for (int i = 0; i < 120; ++i)
        h.engine.StepFrame();
    EXPECT_FLOAT_EQ(collection.ItemAlpha(0), 1);
}

}  // namespace
}  // namespace mahjong::testing
