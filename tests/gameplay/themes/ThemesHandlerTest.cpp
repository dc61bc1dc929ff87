/*
 * Checks theme loading, sprite lookup and material choice against the real content directory, on a
 * clock the tests step by hand. A fixture builds the handler from its own dispatcher, task runner
 * and variables, and lends it a board. Loading starts only after the handler is enabled and the
 * initializer's main-init event has fired, and it moves on only as frames are stepped. Tests that
 * ask just for names or materials skip that start, since those answers need no loaded atlas. The
 * last test drives the toggle and background views through the same handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/systems/TessalyAutoInitializer.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "board/BoardData.h"
#include "board/TileData.h"
#include "engine/Assets.h"
#include "engine/Task.h"
#include "gameplay/themes/ThemesHandler.h"
#include "gameplay/themes/UIToggle_Theme.h"
#include "gameplay/themes/UIView_ThemeBackground.h"

namespace mahjong {
namespace {

// Member order matters here: the handler is constructed from the assets, task runner, initializer
// and variables, so they must be declared above it. Destruction runs the other way, so the
// subscriptions at the bottom go before the handler whose events they listen to.
class ThemesHandlerTest : public ::testing::Test {
protected:
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks{clock};
    Assets assets{MAHJONG_CONTENT_DIR};
    TessalyAutoInitializer initializer;
    IntVariable faceId{dispatcher, "ThemeFaceId", 0};
    IntVariable backgroundId{dispatcher, "ThemeBackgroundId", 0};
    IntVariable playerLevel{dispatcher, "PlayerLevel", 0};
    BoolVariable highlightFreeTiles{dispatcher, "HighlightFreeTiles", false};
    ThemesHandler themes{assets, tasks, initializer, faceId, backgroundId, playerLevel, highlightFreeTiles};
    BoardData board;
    // These counters start at zero for each test, because gtest builds a new fixture every time.
    // They move only through subscriptions, so a test that enables the handler itself must
    // subscribe for the ones it reads.
    int initialized = 0, backgroundsLoaded = 0, tileAssetsLoaded = 0;

    void SetUp() override {
        // The handler gets the board through a callback that returns the fixture's own object. A
        // test can therefore change the objective or the highlight flag later and see the next
        // query follow it.
        themes.activeBoard = [this] { return &board; };
    }

    // Time moves first, then queued variable changes are delivered, then tasks run, so a task
    // stepped in this frame sees both the new time and the new values.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            dispatcher.Drain();
            tasks.Step();
        }
    }

    // Subscribing comes before the main-init event, so the loads done at startup are counted too.
    // For that reason tests compare with a count taken afterwards instead of with zero.
    void EnableAndInitialize() {
        themes.Enable();
        subscriptions.push_back(themes.OnInitialized.SubscribeScoped([this] { ++initialized; }));
        subscriptions.push_back(themes.OnBackgroundLoaded.SubscribeScoped([this] { ++backgroundsLoaded; }));
        subscriptions.push_back(themes.OnTileAssetsLoaded.SubscribeScoped([this] { ++tileAssetsLoaded; }));
        initializer.mainInitHandled.Invoke();
        Frames(4);
    }

    // Every tile gets id 0 and the same grid cell, which is enough because the handler is asked
    // about one tile at a time. Passing false for the last argument makes a blocked tile.
    static TileData Tile(TileType type, int value, bool interactable = true) {
        TileData tile(0, type, value);
        tile.Initialize(GridPos{0, 0, 0});
        tile.IsInteractable(interactable);
        return tile;
    }
    std::vector<Subscription> subscriptions;
};

TEST_F(ThemesHandlerTest, FaceNamesUseTheLowerCaseTypeAndTwoDigits) {
    // Values are padded to two digits, so 7 becomes 07 while 12 stays as it is. The type name is
    // lowered as a whole, without a separator between its words.
    EXPECT_EQ(ThemesHandler::FaceSpriteName(TileType::Dot, 7), "dot_07");
    EXPECT_EQ(ThemesHandler::FaceSpriteName(TileType::Bamboo, 9), "bamboo_09");
    EXPECT_EQ(ThemesHandler::FaceSpriteName(TileType::WisdomChallenge, 12), "wisdomchallenge_12");
    EXPECT_EQ(ThemesHandler::TileAtlasAddress("1"), "tiles/tiles_assets_1");
    EXPECT_EQ(ThemesHandler::BackgroundAtlasAddress(3), "backgrounds/background_3");
}

TEST_F(ThemesHandlerTest, InitializesAfterMainInitWithTheChosenBackgroundAndFaceSet) {
    // The choice is stored before the handler is enabled, as a saved setting would be, so the
    // first load must already pick background 2 and not the default 0.
    backgroundId.Value(2);
    themes.Enable();
    subscriptions.push_back(themes.OnInitialized.SubscribeScoped([this] { ++initialized; }));
    EXPECT_FALSE(themes.IsInitialized);
    Frames(3);
    EXPECT_FALSE(themes.IsInitialized) << "nothing loads before the systems are up";
    initializer.mainInitHandled.Invoke();
    Frames(4);
    ASSERT_TRUE(themes.IsInitialized);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(themes.GetBackgroundSprite("gameplay_background"));
    EXPECT_TRUE(themes.GetBackgroundSprite("gameplay_background_item2"));
    // The list has a slot for every background id from 0 to 4, loaded or not. Slot 0 stays empty
    // because only the chosen background was loaded.
    EXPECT_EQ(themes.BackgroundAssets.size(), 5u);
    EXPECT_TRUE(themes.BackgroundAssets[0].empty());
    // Face sets are keyed by their id as text, so the default face id 0 is found under "0",
    // whereas backgrounds are indexed by number.
    ASSERT_EQ(themes.TileAssets.count("0"), 1u);
    // 42 faces, the fixed sprites and the body art.
    EXPECT_EQ(themes.TileAssets["0"].size(), 42u + 20u);
}

TEST_F(ThemesHandlerTest, FaceLookupsFallBackToTheChosenSet) {
    EnableAndInitialize();
    // An empty set name asks for the player's chosen set.
    auto chosen = themes.GetTileFace(TileType::Dot, 7, "");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "dot_07");
    // A set that is not loaded (or does not exist) draws with the chosen one.
    auto unloaded = themes.GetTileFace(TileType::Dot, 7, "1");
    ASSERT_TRUE(unloaded);
    // A face name carries no set number, so comparing names would prove nothing here. The texture
    // tells which atlas the sprite came from.
    EXPECT_EQ(unloaded->texture, chosen->texture);
    EXPECT_FALSE(themes.GetSpriteFromActiveAtlas("no_such_sprite"));

    // The load is a task and makes progress only once it is on the runner and frames pass.
    // Afterwards the lookup that fell back above returns set 1's own sprite.
    tasks.Start(themes.LoadTileAssets("1"));
    Frames(2);
    auto own = themes.GetTileFace(TileType::Dot, 7, "1");
    ASSERT_TRUE(own);
    EXPECT_NE(own->texture, chosen->texture);
}

TEST_F(ThemesHandlerTest, FeatureTilesUseTheirOwnFacesAndFrames) {
    EnableAndInitialize();
    EXPECT_EQ(themes.GetTileFace(TileType::Firework, 1, "")->name, "tile_firework");
    // For daily tiles the value picks the half: 1 gives yin and 2 gives yang.
    EXPECT_EQ(themes.GetTileFace(TileType::DailyChallenge, 1, "")->name, "tile_daily_yin");
    EXPECT_EQ(themes.GetTileFace(TileType::DailyChallenge, 2, "")->name, "tile_daily_yang");
    EXPECT_FALSE(themes.GetTileFace(TileType::WisdomChallenge, 3, "")) << "no wisdom event running";

    // A null frame name in a row means the tile must get no frame at all.
    struct Case {
        TileType type;
        TileEffect effect;
        bool rare;
        const char* frame;
    };
    // Rarity decides the frame only for wisdom tiles. The firework row shows that a plain Dot gets
    // the gold frame from its effect alone, and the last row shows that without an effect it gets
    // none.
    const Case cases[] = {
        {TileType::WisdomChallenge, TileEffect::Unknown, true, "tile_frame_gold"},
        {TileType::WisdomChallenge, TileEffect::Unknown, false, "tile_frame_beige"},
        {TileType::DailyChallenge, TileEffect::Unknown, false, "tile_frame_wooden"},
        {TileType::Dot, TileEffect::Firework, false, "tile_frame_gold"},
        {TileType::Dot, TileEffect::Unknown, false, nullptr},
    };
    for (const Case& c : cases) {
        // The callback is replaced for each row. It captures a reference to the array element, not
        // to a loop copy, so it stays valid until the test body ends.
        themes.isRareWisdomTile = [&c](const TileData&) { return c.rare; };
        TileData tile = Tile(c.type, 1);
        tile.SetEffectType(c.effect);
        auto frame = themes.GetWisdomChallengeSprite(tile);
        if (!c.frame) {
            EXPECT_FALSE(frame);
            continue;
        }
        // This must be an assert and not an expect, because the next line dereferences the sprite.
        ASSERT_TRUE(frame) << c.frame;
        EXPECT_EQ(frame->name, c.frame);
    }
    EXPECT_EQ(themes.GetWisdomChallengeSprite(true, true)->name, "tile_frame_blue");
    EXPECT_EQ(themes.GetWisdomChallengeSprite(false, true)->name, "tile_frame_light_blue");
    // The freeze number is padded like a face value, so 3 gives 03. Zero means not frozen and
    // yields no sprite.
    EXPECT_EQ(themes.GetTileFreezeSprite(3)->name, "tile_frozen_03");
    EXPECT_FALSE(themes.GetTileFreezeSprite(0));
    EXPECT_EQ(themes.GetTileShadowSprite(true)->name, "tile_shadow_soft");
    EXPECT_EQ(themes.GetTileShadowSprite(false)->name, "tile_shadow_strong");
}

TEST_F(ThemesHandlerTest, BlockedTilesLookBlockedOnlyWhileFreeTilesAreHighlighted) {
    TileData blocked = Tile(TileType::Dot, 1, false);
    TileData free = Tile(TileType::Dot, 1, true);
    // With highlighting off, a blocked tile must be given the same materials as a free one, so the
    // player gets no hint from its look.
    EXPECT_EQ(themes.GetTopMaterial(blocked), themes.GetDefaultTopMaterial(false));
    EXPECT_EQ(themes.GetBottomMaterial(blocked), themes.GetBottomMaterial());

    // No frame is stepped after the change: the handler reads the variable's current value when it
    // is asked for a material.
    highlightFreeTiles.Value(true);
    EXPECT_EQ(themes.GetTopMaterial(blocked), themes.GetDefaultTopMaterial(true));
    EXPECT_EQ(themes.GetTopMaterial(free), themes.GetDefaultTopMaterial(false));
    EXPECT_NE(themes.GetBottomMaterial(blocked), themes.GetBottomMaterial());

    highlightFreeTiles.Value(false);
    // The board can force the blocked look even while the player's setting is off, so the two
    // sources are tested apart.
    board.ForceHighlightFreeTile = true;
    EXPECT_TRUE(themes.IsDimmed(blocked));
    EXPECT_FALSE(themes.IsDimmed(free));
    // The blocked look is darker, and so are the blocked colours.
    Color normal = themes.GetDefaultTopMaterial(false).Tint, locked = themes.GetDefaultTopMaterial(true).Tint;
    // The three channels are summed to compare brightness. The margin of 0.5 keeps a barely
    // visible difference from passing.
    EXPECT_LT(locked.r + locked.g + locked.b, normal.r + normal.g + normal.b - 0.5f);
    Color face = themes.GetFaceColor(true);
    EXPECT_LT(face.r + face.g + face.b, 2.5f);
}

TEST_F(ThemesHandlerTest, TopMaterialTakesTheFirstRuleThatApplies) {
    // Value 1 counts as rare in this test, so the two wisdom rows below differ only in their
    // value.
    themes.isRareWisdomTile = [](const TileData& t) { return t.Value() == 1; };
    board.Objective = LevelObjective::target_tiles;
    struct Case {
        TileType type;
        int value;
        TileEffect effect;
        bool adventure;
        bool highlighted;
        const char* material;
    };
    // Rows run from the strongest rule to the weakest. The first tile is both highlighted and an
    // adventure tile, and the highlight wins. The fifth is an adventure tile with a firework
    // effect, and the effect wins. The sixth drops the effect, which lets the adventure look
    // through.
    const Case cases[] = {
        {TileType::Dot, 1, TileEffect::Unknown, true, true, "tile_highlighted"},
        {TileType::WisdomChallenge, 1, TileEffect::Unknown, false, false, "tile_wisdom"},
        {TileType::WisdomChallenge, 2, TileEffect::Unknown, false, false, "tile_wisdom_regular"},
        {TileType::DailyChallenge, 1, TileEffect::Unknown, false, false, "tile_daily"},
        {TileType::Dot, 3, TileEffect::Firework, true, false, "tile_wisdom"},
        {TileType::Dot, 3, TileEffect::Unknown, true, false, "tile_adventure"},
        {TileType::Dot, 3, TileEffect::Unknown, false, false, "tile"},
    };
    for (const Case& c : cases) {
        TileData tile = Tile(c.type, c.value);
        tile.SetEffectType(c.effect);
        tile.IsAdventure(c.adventure);
        tile.IsHighlighted(c.highlighted);
        EXPECT_EQ(themes.GetTopMaterial(tile).Name, c.material);
    }
    board.Objective = LevelObjective::memory_tiles;
    TileData adventure = Tile(TileType::Dot, 3);
    adventure.IsAdventure(true);
    EXPECT_EQ(themes.GetTopMaterial(adventure).Name, "tile")
        << "adventure looks only for target and frozen boards";
    // Each look is told apart from the plain tile.
    EXPECT_NE(themes.GetHighlightedMaterial().Tint, themes.GetDefaultTopMaterial(false).Tint);
    EXPECT_NE(themes.GetAdventureTopMaterial(false).Tint, themes.GetDefaultTopMaterial(false).Tint);
    // A blocker's blink alternates between looks, so at least two are needed, and the next line
    // reads the first one by index.
    ASSERT_GE(themes.GetTileBlockingMaterials().size(), 2u);
    Color red = themes.GetTileBlockingMaterials()[0].Tint;
    EXPECT_GT(red.r, red.g + 0.4f) << "a blocker blinks red";
}

TEST_F(ThemesHandlerTest, ALoadedBackgroundCallsBackAtOnce) {
    EnableAndInitialize();
    int before = backgroundsLoaded;
    themes.SetBackgroundId(0);
    EXPECT_EQ(backgroundsLoaded, before + 1) << "already loaded: no frame to wait";
    // Background 4 has not been loaded yet, so the count must stay put until frames have run the
    // load. Together with the immediate call above, that makes two.
    themes.SetBackgroundId(4);
    EXPECT_EQ(backgroundsLoaded, before + 1);
    Frames(2);
    EXPECT_EQ(backgroundsLoaded, before + 2);
    EXPECT_EQ(themes.BackgroundId(), 4);
    EXPECT_TRUE(themes.GetBackgroundSprite("gameplay_background"));
}

TEST_F(ThemesHandlerTest, AMissingFaceSetStaysAbsentAndCallsNothing) {
    EnableAndInitialize();
    int before = tileAssetsLoaded;
    // There is no set 7 to load. A failed load must neither raise the loaded event nor leave an
    // empty entry under its key.
    themes.SetFaceId(7);
    Frames(2);
    EXPECT_EQ(tileAssetsLoaded, before);
    EXPECT_EQ(themes.TileAssets.count("7"), 0u);
}

TEST_F(ThemesHandlerTest, ASavedChoiceThatNoLongerLoadsFallsBackToTheFirstSet) {
    // Both ids are beyond what the content offers and are stored before startup. The handler must
    // still finish initialising and must write 0 back as the choice.
    faceId.Value(9);
    backgroundId.Value(12);
    EnableAndInitialize();
    ASSERT_TRUE(themes.IsInitialized);
    EXPECT_EQ(themes.TilesFaceId(), 0);
    EXPECT_EQ(themes.BackgroundId(), 0);
    EXPECT_TRUE(themes.GetTileFace(TileType::Wind, 2, ""));
}

TEST_F(ThemesHandlerTest, CollectionsOfTheCurrentLevelLoadTheirSetsOnceInitialized) {
    std::vector<int> askedLevels;
    themes.collectionNameForLevel = [&](int level) {
        askedLevels.push_back(level);
        return level >= 5 ? std::string("jade_garden") : std::string();
    };
    themes.usedTileSetIds = [](const std::string& name) {
        return name == "jade_garden" ? std::vector<std::string>{"1"} : std::vector<std::string>{};
    };
    // The variable holds 4 and the handler is expected to ask for 5, so the stored level counts
    // from zero and the lookup from one. Passing the raw value would find no collection.
    playerLevel.Value(4);
    themes.LoadTilesCollection();
    EXPECT_TRUE(askedLevels.empty()) << "not before initialisation";
    EnableAndInitialize();
    ASSERT_FALSE(askedLevels.empty());
    EXPECT_EQ(askedLevels.back(), 5) << "the player-visible level";
    Frames(2);
    EXPECT_EQ(themes.TileAssets.count("1"), 1u);
}

TEST_F(ThemesHandlerTest, ToggleAndBackgroundViewsFollowTheChoice) {
    EnableAndInitialize();
    auto classic = UIToggle_Theme::Create(themes, ThemeType::Face, 0, {200, 260}, std::nullopt, std::nullopt,
                                          std::nullopt);
    auto porcelain = UIToggle_Theme::Create(themes, ThemeType::Face, 1, {200, 260}, std::nullopt,
                                            std::nullopt, std::nullopt);
    classic->Activated();
    porcelain->Activated();
    EXPECT_TRUE(classic->IsOn());
    EXPECT_FALSE(porcelain->IsOn());
    // Switching a toggle on starts a load, so the new choice is checked only after frames have
    // passed. The other toggle must then switch itself off without being touched.
    porcelain->SwitchOn();
    Frames(2);
    EXPECT_EQ(themes.TilesFaceId(), 1);
    EXPECT_TRUE(porcelain->IsOn());
    EXPECT_FALSE(classic->IsOn());
    EXPECT_EQ(themes.TileAssets.count("1"), 1u);

    auto image = SpriteNode::Create("background");
    UIView_ThemeBackgroundImage view(themes, image, "gameplay_background");
    auto enabled = Node::Create("only_on_2");
    // This node is shown only while background 2 is chosen, so it starts hidden.
    UIView_ThemeBackgroundGraphicEnabler enabler(themes, enabled, 2);
    view.Activated();
    enabler.Activated();
    // The first sprite is kept so that later checks can compare textures, as both backgrounds use
    // the same sprite name.
    auto first = image->GetSprite();
    ASSERT_TRUE(first);
    EXPECT_FALSE(enabled->Visible());
    themes.SetBackgroundId(2);
    Frames(2);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_NE(image->GetSprite()->texture, first->texture);
    EXPECT_TRUE(enabled->Visible());
    // The view is switched off before the choice goes back to 0. If it still followed the handler,
    // its texture would equal the first one again and the last check would fail.
    view.Deactivated();
    themes.SetBackgroundId(0);
    EXPECT_NE(image->GetSprite()->texture, first->texture) << "a hidden view does not redraw";
}

}  // namespace
}  // namespace mahjong
