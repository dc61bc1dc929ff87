// The wisdom challenge's screens in the running game: the first piece's presentation with its
// glow, sparkles and (for a rare piece) stars, cleared when the tap sends the piece on; the
// duplicate note over the matched tile; the result card on the win screen clear of the bars
// and the ribbon; the collection's trophies in grey-scale until their event is completed; the
// completion's scroll fade; a duplicate's count due to step up after the game has gone.
#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "apps/game/Game.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/NodeBounds.h"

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

// Matches hinted pairs (the wisdom pair first, when it is free) until `done` holds.
bool PlayUntil(GameHarness& h, const std::function<bool()>& done) {
    DefaultRandom random(7);
    for (int frame = 0; frame < 60 * 300; ++frame) {
        h.engine.StepFrame();
        if (done()) return true;
        if (Screen(h) == "no_moves" && frame % 30 == 0 && !h.Press("shuffle")) h.Press("restart");
        // Offers and other popups on the way are turned down.
        if (Screen(h) != "gameplay" && Screen(h) != "no_moves" && frame % 30 == 0) h.Press("close");
        if (Screen(h) != "gameplay" || !h.game->BoardShown() || h.Dealing() || frame % 12 != 0) continue;
        if (!h.Board().MatchingTiles().empty()) continue;
        std::vector<TileData*> pair = h.Data().HintMove(true, -1, false, random);
        if (pair.size() == 2) h.Board().TryMatchTiles(pair, true, false, true);
    }
    return false;
}

bool PlayToThePresentation(GameHarness& h) {
    return PlayUntil(h, [&] { return Screen(h) == "wisdom_piece"; });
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
    // The glow is drawn from a picture made for its size: stretched at most four times.
    const SpriteNode& glow = *message.Glow();
    ASSERT_TRUE(glow.Visible() && glow.GetSprite());
    EXPECT_GE(glow.GetSprite()->rect.w * 4, glow.Size().x);
    EXPECT_GE(glow.GetSprite()->rect.h * 4, glow.Size().y);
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

// The note starts a little above where it is anchored (a tile's top) and rises by NoteRise;
// near an edge it moves in so that the whole note stays on screen all the way.
TEST(DuplicateNote, StartsAboveTheTileAndStaysOnScreenNearEdges) {
    const Rect screen{-540, 0, 1080, 1920};
    const Vec2 note{400, 60};
    const float rise = UIView_WisdomTileCollectedMessage::NoteRise;
    struct Case {
        const char* where;
        Vec2 tileTop;
        float x;     // the note's centre
        bool above;  // false where the screen's top leaves no room above the tile
    };
    for (const Case& c : {Case{"middle", {100, 900}, 100, true}, Case{"left edge", {-520, 900}, -316, true},
                          Case{"right edge", {530, 900}, 316, true}, Case{"top", {0, 1900}, 0, false},
                          Case{"below the screen", {0, -300}, 0, true}}) {
        SCOPED_TRACE(c.where);
        const Vec2 at = UIView_WisdomTileCollectedMessage::NoteStart(c.tileTop, note, rise, screen);
        EXPECT_FLOAT_EQ(at.x, c.x);
        const Rect start{at.x - note.x / 2, at.y - note.y / 2, note.x, note.y};
        EXPECT_TRUE(Inside(start, screen));
        EXPECT_TRUE(Inside({start.x, start.y + rise, note.x, note.y}, screen)) << "at the end of the rise";
        if (c.above) {
            EXPECT_GT(start.y, c.tileTop.y) << "above the tile";
        }
    }
}

// A duplicate found in play: the note shows above the matched tile, on screen.
TEST(DuplicateNote, ShowsAboveTheMatchedTile) {
    TempFolder folder;
    // Eleven pieces found and only those drawn: the board's piece is a duplicate.
    json played = Played("crane", 11, false);
    for (json& tile : played["tiles"])
        tile["Weight"] = tile["IsCollected"].get<bool>() ? 10 : 0;
    SaveWisdom(folder.File("data"), "crane", json::array({played}));
    GameHarness h(folder.File("data"), 390, 844);
    ASSERT_TRUE(h.WaitForLoaded());
    ASSERT_TRUE(h.WaitForBoard());
    UIView_WisdomTileCollectedMessage& message = h.game->WisdomScreens().message;
    ASSERT_TRUE(PlayUntil(
        h, [&] { return message.Running() == UIView_WisdomTileCollectedMessage::Kind::Duplicate; }));
    const TileData* wisdom = h.Data().WisdomChallengeTile();
    ASSERT_NE(wisdom, nullptr);
    UIView_Tile* tile = h.TileView(wisdom->ID());
    ASSERT_NE(tile, nullptr);
    Scene& scene = h.engine.GetScene();
    const Vec3 tileAt = tile->Position();
    const Vec2 tileOnScreen = scene.WorldCamera().WorldToScreen(tileAt);
    const Vec2 noteOnScreen = scene.GetCamera(SceneRoot::Ui).WorldToScreen(message.Note()->Position());
    EXPECT_LT(noteOnScreen.y, tileOnScreen.y) << "above it (screen y grows downwards)";
    EXPECT_NEAR(noteOnScreen.x, tileOnScreen.x, 390 / 3.0f);
    EXPECT_GE(noteOnScreen.y, 0);
    h.Seconds(2);
    EXPECT_EQ(message.Running(), UIView_WisdomTileCollectedMessage::Kind::None) << "the pair goes on";
}

// On the win screen the piece's card keeps clear of the level progress bar, the grove's
// tiles bar, the buttons and the ribbon, and stays on screen.
TEST(WisdomResult, TheCardKeepsClearOfTheBarsAndTheRibbonOnPhoneScreens) {
    for (const auto& [w, hgt] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(fmt::format("{}x{}", w, hgt));
        TempFolder folder;
        SaveWisdom(folder.File("data"), "crane", json::array({Played("crane", 3, false)}));
        GameHarness h(folder.File("data"), w, hgt);
        ASSERT_TRUE(h.WaitForLoaded());
        ASSERT_TRUE(h.WaitForBoard());
        const WinScreen& win = h.game->Hud().win;
        ASSERT_TRUE(PlayUntil(h, [&] { return Screen(h) == "win" && win.step == WinScreen::Step::Done; }));
        ASSERT_TRUE(win.wisdomResultShown);
        ASSERT_TRUE(win.progressBarShown);
        const Rect card = ShownBounds(*h.game->WisdomScreens().result.Card());
        EXPECT_TRUE(Inside(card, h.engine.GetScene().SafeAreaInUi()));
        int others = 0;
        for (const Node::Ptr& node : h.game->HudScreens().win.Root()->Children()) {
            if (!node->Visible() || node->Name() == "hurry" || node->Name() == "bursts" ||
                node->Name() == "quote_card")
                continue;
            ++others;
            EXPECT_FALSE(Overlap(card, ShownBounds(*node))) << node->Name();
        }
        EXPECT_GE(others, 3) << "the ribbon, the progress bar and a button at least";
        const Node::Ptr& groveBar = h.game->GroveScreens().tilesBar.Root();
        if (groveBar && groveBar->VisibleInHierarchy()) {
            EXPECT_FALSE(Overlap(card, ShownBounds(*groveBar))) << "the grove's tiles bar";
        }
    }
}

// A duplicate's count on the result card steps up half a second after it shows; a game
// closed within that half second leaves nothing behind for the engine to run.
TEST(WisdomResult, AGameClosedBeforeTheDuplicateCountStepsUpLeavesNothingToRun) {
    TempFolder folder;
    json played = Played("crane", 3, false);
    for (json& tile : played["tiles"])  // only collected pieces can be found: a duplicate
        tile["Weight"] = tile["IsCollected"].get<bool>() ? 10 : 0;
    SaveWisdom(folder.File("data"), "crane", json::array({played}));
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    ASSERT_TRUE(h.WaitForBoard());
    const WinScreen& win = h.game->Hud().win;
    ASSERT_TRUE(PlayUntil(h, [&] { return h.game->WisdomScreens().result.Card()->Visible(); }));
    const WisdomTile* tile = h.game->Wisdom().GetTile(win.wisdomPiece);
    ASSERT_TRUE(tile && tile->Count > 1) << "the card shows a duplicate";
    h.game.reset();
    for (int frame = 0; frame < 60; ++frame)
        h.engine.StepFrame();
}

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

// Each picture in the atlas its view draws from: one sent to another atlas would draw as
// nothing, on home, on the board or in the screens.
TEST(WisdomAtlases, EveryEventsPicturesAreInTheAtlasTheirViewsDrawFrom) {
    TempFolder folder;
    GameHarness h(folder.File("data"));
    Assets assets(MAHJONG_CONTENT_DIR);
    using View = UIView_WisdomProgressView;
    const std::vector<WisdomChallengeEventData>& events = h.game->Wisdom().GlobalConfig().events;
    ASSERT_FALSE(events.empty());
    for (const WisdomChallengeEventData& event : events) {
        SCOPED_TRACE(event.id);
        const WisdomChallengeAssets* art = h.game->Wisdom().GetAssets(event.id);
        ASSERT_NE(art, nullptr);
        EXPECT_TRUE(assets.LoadSprite(View::Atlas, art->Trophy));
        EXPECT_TRUE(assets.LoadSprite(View::Atlas, art->Trophy + "_grey"));
        EXPECT_TRUE(assets.LoadSprite(View::IconAtlas, art->LightIcon));
        EXPECT_TRUE(assets.LoadSprite(View::IconAtlas, art->DarkIcon));
        for (int k = 1; k <= 12; ++k)
            EXPECT_TRUE(assets.LoadSprite(View::PieceAtlas, fmt::format("piece_{}_{:02}", event.id, k))) << k;
    }
    for (const char* effect : {"glow", "star", "sparkle"})
        EXPECT_TRUE(assets.LoadSprite(View::IconAtlas, effect)) << effect;
}

}  // namespace
}  // namespace mahjong::testing
