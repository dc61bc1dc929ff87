/*
 * Pins down the state rules of a single tile: which setters notify, which values are clamped or
 * reset, and what placing, copying and moving a tile keep. Most tests attach a StateCounts to a
 * tile, change the tile and compare the counters with the number of real changes. The counters
 * must be attached after the setup changes, or those would be counted too.
 */
#include "board/TileData.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace mahjong {
namespace {

// Counts the raises of the five state notifications.
struct StateCounts {
    int faceUp = 0, interactable = 0, selected = 0, highlighted = 0, freeze = 0;

    // The handlers capture this, so a StateCounts must stay at the address where it was built;
    // copying or moving one would leave the handlers counting in the old object.
    explicit StateCounts(TileData& tile) {
        subscriptions.push_back(tile.OnFaceUpStateChanged.Subscribe([this] { ++faceUp; }));
        subscriptions.push_back(tile.OnInteractableStateChanged.Subscribe([this] { ++interactable; }));
        subscriptions.push_back(tile.OnSelectedStateChanged.Subscribe([this] { ++selected; }));
        subscriptions.push_back(tile.OnHighlightedStateChanged.Subscribe([this] { ++highlighted; }));
        subscriptions.push_back(tile.OnFreezeValueChanged.Subscribe([this] { ++freeze; }));
    }
    // Keeps the subscription handles together with the counters. It is declared after them, so it
    // is destroyed before them.
    std::vector<Subscription> subscriptions;
};

TEST(TileData, ConstructionDefaultsAndDataId) {
    TileData blank;
    EXPECT_EQ(blank.Effect(), TileEffect::Unknown);
    EXPECT_EQ(blank.Location(), TileLocation::Unknown);
    EXPECT_EQ(blank.Type(), TileType::Dot);
    EXPECT_FLOAT_EQ(blank.FreezeAnimationDelay, 0.5f);

    // The data id is the type's number times 100 plus the value: Dot is type 0, so Dot 3 gives 3,
    // and Dragon is type 4, so Dragon 2 gives 402.
    EXPECT_EQ(TileData(0, TileType::Dot, 3).DataId(), 3);
    EXPECT_EQ(TileData(0, TileType::Dragon, 2).DataId(), 402);
    TileData t(7, TileType::Season, 4);
    EXPECT_EQ(t.ID(), 7);
    EXPECT_TRUE(t.IsSpecialType());
    EXPECT_FALSE(t.IsFeatureType());
    EXPECT_TRUE(TileData(0, TileType::WisdomChallenge, 1).IsFeatureType());
    EXPECT_TRUE(TileData(0, TileType::DailyChallenge, 1).IsFeatureType());
}

// Runs one sequence over four setters, false, true, true, false, through a table that pairs each
// setter with its own counter. A new setter with the same rule needs only a new row.
TEST(TileData, StateSettersNotifyOnlyOnChange) {
    struct Case {
        const char* name;
        std::function<void(TileData&, bool)> set;
        std::function<int(const StateCounts&)> count;
    };
    const Case cases[] = {
        {"IsFaceUp", [](TileData& t, bool v) { t.IsFaceUp(v); },
         [](const StateCounts& c) { return c.faceUp; }},
        {"IsSelected", [](TileData& t, bool v) { t.IsSelected(v); },
         [](const StateCounts& c) { return c.selected; }},
        {"IsHighlighted", [](TileData& t, bool v) { t.IsHighlighted(v); },
         [](const StateCounts& c) { return c.highlighted; }},
        {"IsInteractable", [](TileData& t, bool v) { t.IsInteractable(v); },
         [](const StateCounts& c) { return c.interactable; }},
    };
    for (const Case& c : cases) {
        TileData tile;
        StateCounts counts(tile);
        // The four states start out false, so this first call changes nothing and must stay
        // silent.
        c.set(tile, false);
        EXPECT_EQ(c.count(counts), 0) << c.name;
        c.set(tile, true);
        c.set(tile, true);
        EXPECT_EQ(c.count(counts), 1) << c.name;
        // Going back to false is a real change again and brings the count to 2.
        c.set(tile, false);
        EXPECT_EQ(c.count(counts), 2) << c.name;
    }
}

TEST(TileData, TutorialTileStaysInteractableButStillNotifies) {
    TileData tile;
    StateCounts counts(tile);
    tile.IsInteractable(true);
    tile.IsTutorial(true);
    // The tutorial flag makes the tile keep answering true, yet the call still raises the
    // notification: one for the change to true above, one for this attempt.
    tile.IsInteractable(false);
    EXPECT_TRUE(tile.IsInteractable());
    EXPECT_EQ(counts.interactable, 2);
}

TEST(TileData, FreezeValueClampsAndResetsTheAnimationDelay) {
    TileData tile;
    StateCounts counts(tile);
    // Starts at a value that the test never sets as a delay, so a listener that did not run would
    // show.
    float delaySeen = -1.0f;
    Subscription sub1 = tile.OnFreezeValueChanged.Subscribe([&] { delaySeen = tile.FreezeAnimationDelay; });

    // Clamped to 0, which is already the value, so there is no change to report.
    tile.FreezeValue(-3);
    EXPECT_EQ(tile.FreezeValue(), 0);
    EXPECT_EQ(counts.freeze, 0);

    tile.FreezeValue(3);
    EXPECT_EQ(counts.freeze, 1);
    tile.FreezeAnimationDelay = 2.0f;
    tile.FreezeValue(3);  // same value: no notification, delay back to 0.5
    EXPECT_EQ(counts.freeze, 1);
    EXPECT_FLOAT_EQ(tile.FreezeAnimationDelay, 0.5f);

    // Order matters here: the delay is set to 1.25, the count goes from 3 to 2 and raises the
    // notification, and only then does the delay fall back to 0.5. A listener can therefore read
    // the delay meant for this very change.
    tile.RemoveFreeze(1, 1.25f);
    EXPECT_EQ(tile.FreezeValue(), 2);
    EXPECT_FLOAT_EQ(delaySeen, 1.25f) << "listeners see the delay set before the change";
    EXPECT_FLOAT_EQ(tile.FreezeAnimationDelay, 0.5f);

    // Taking 5 from 2 stops at 0. This is the third real change, after 0 to 3 and 3 to 2.
    tile.RemoveFreeze(5, 0.0f);
    EXPECT_EQ(tile.FreezeValue(), 0);
    EXPECT_EQ(counts.freeze, 3);
}

TEST(TileData, SetEffectType) {
    TileData tile(1, TileType::Bamboo, 5);
    // Placing the tile turns it face up, which gives the Memory effect below a state to change.
    // The counters are attached afterwards, so this placement is not counted.
    tile.Initialize(GridPos{2, 4, 1});
    StateCounts counts(tile);

    tile.SetEffectType(TileEffect::Frozen);
    EXPECT_EQ(tile.FreezeValue(), 4);
    EXPECT_EQ(counts.freeze, 0) << "freezing sets the count directly";
    EXPECT_TRUE(tile.IsFrozenEffect());

    // Memory turns the tile face down through the notifying path, unlike the freeze count above.
    tile.SetEffectType(TileEffect::Memory);
    EXPECT_FALSE(tile.IsFaceUp());
    EXPECT_EQ(counts.faceUp, 1);
    EXPECT_TRUE(tile.IsMemoryEffect());

    tile.SetEffectType(TileEffect::Target);
    EXPECT_TRUE(tile.IsTargetTile());
    EXPECT_EQ(tile.DataId(), 105) << "target keeps the face";

    // Firework replaces the face, so the old Bamboo 5 is lost: type 9 with value 1 gives data id
    // 901.
    tile.SetEffectType(TileEffect::Firework);
    EXPECT_EQ(tile.Type(), TileType::Firework);
    EXPECT_EQ(tile.Value(), 1);
    EXPECT_EQ(tile.DataId(), 901);
    EXPECT_TRUE(tile.IsEffectTile());
}

TEST(TileData, InitializeOnPositionPlacesAFreshTile) {
    TileData tile(3, TileType::Wind, 2);
    // These flags are set before the counters are attached; what is counted below comes from
    // Initialize alone.
    tile.IsMerged(true);
    tile.IsAdventure(true);
    tile.IsHighlighted(true);
    StateCounts counts(tile);
    tile.Initialize(GridPos{6, 8, 2});
    EXPECT_EQ(tile.GridPosition(), (GridPos{6, 8, 2}));
    EXPECT_TRUE(tile.IsFaceUp() && tile.TopFree() && tile.LeftFree() && tile.RightFree());
    EXPECT_TRUE(tile.IsInteractable() && tile.IsClickable() && tile.IsOnBoard());
    EXPECT_FALSE(tile.IsHighlighted() || tile.IsMerged() || tile.IsAdventure());
    EXPECT_EQ(counts.faceUp, 1);
    // The one raise is the highlight being switched off.
    EXPECT_EQ(counts.highlighted, 1);
    EXPECT_EQ(counts.interactable, 1);
    tile.Initialize(GridPos{0, 0, 1});
    EXPECT_EQ(counts.interactable, 1) << "already interactable: no second notification";
    EXPECT_EQ(tile.DataId(), 302) << "the face is kept";

    tile.SetPositionOnLayer(GridPos{4, 2, 3});
    EXPECT_EQ(tile.GridPosition(), (GridPos{4, 2, 3}));
    // The sum is still the three raises of the first placement: neither the second placement nor
    // the move to another layer adds one.
    EXPECT_EQ(counts.interactable + counts.faceUp + counts.highlighted, 3);
}

TEST(TileData, SimulationCopyLeavesFreedomClickAndSubscribersBehind) {
    TileData source(9, TileType::Symbol, 7);
    // Makes the tile free and clickable, so the false values expected in the copy show that these
    // flags are left behind and were not false in the source already.
    source.Initialize(GridPos{2, 2, 1});
    source.SetEffectType(TileEffect::Frozen);
    source.IsSelected(true);
    source.IsHighlighted(true);
    source.IsMerged(true);
    source.IsAdventure(true);
    source.IsTutorial(true);
    source.SetLocation(TileLocation::Stock);
    source.FreezeAnimationDelay = 3.0f;
    int raised = 0;
    Subscription sub2 = source.OnSelectedStateChanged.Subscribe([&] { ++raised; });

    TileData copy(source);
    EXPECT_EQ(copy.ID(), 9);
    // Symbol is type 2, so value 7 gives 207.
    EXPECT_EQ(copy.DataId(), 207);
    EXPECT_EQ(copy.Effect(), TileEffect::Frozen);
    EXPECT_EQ(copy.FreezeValue(), 4);
    EXPECT_EQ(copy.GridPosition(), (GridPos{2, 2, 1}));
    EXPECT_EQ(copy.Location(), TileLocation::Stock);
    EXPECT_TRUE(copy.IsFaceUp() && copy.IsInteractable() && copy.IsSelected() && copy.IsHighlighted() &&
                copy.IsMerged());
    EXPECT_FALSE(copy.IsClickable() || copy.IsTutorial() || copy.IsAdventure() || copy.TopFree() ||
                 copy.LeftFree() || copy.RightFree());
    EXPECT_FLOAT_EQ(copy.FreezeAnimationDelay, 0.5f);
    // The copy was selected, so this is a real change; the source's listener must not hear of it.
    copy.IsSelected(false);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(copy.OnSelectedStateChanged.Count(), 0u);
}

TEST(TileData, ViewOperationsOnlyForwardTheirArguments) {
    TileData tile;
    std::string seen;
    Subscription sub3 = tile.OnPositionChanged.Subscribe([&](Float3 p, bool local, float d) {
        seen += "pos " + std::to_string(p.X) + (local ? " local " : " world ") + std::to_string(d) + ";";
    });
    Subscription sub4 = tile.OnOpacityChanged.Subscribe([&](float o, float d, bool second, bool outline) {
        seen += "opacity " + std::to_string(o) + " " + std::to_string(d) + (second ? " 2nd" : "") +
                (outline ? " outline" : "") + ";";
    });
    TileShadow shadow{{1, 2, 3}, {4, 5}};
    Subscription sub5 = tile.OnShadowChanged.Subscribe(
        [&](TileShadow s, float) { seen += s == shadow ? "shadow;" : "wrong shadow;"; });
    tile.SetPosition({1.5f, 0, 0}, true, 0.25f);
    tile.SetOpacity(0.5f, 1.0f, true, false);
    tile.SetShadow(shadow, 0.1f);
    tile.SetScale({2, 2, 2}, 1.0f);  // no subscriber: nothing happens
    // std::to_string prints floats with six decimals, hence 0.250000 for 0.25. The order of the
    // parts also shows that listeners run during the call itself.
    EXPECT_EQ(seen, "pos 1.500000 local 0.250000;opacity 0.500000 1.000000 2nd;shadow;");
    EXPECT_EQ(tile.GridPosition(), (GridPos{0, 0, 0})) << "nothing is stored";
}

TEST(TileData, MovingATileKeepsItsSubscribers) {
    TileData tile;
    int raised = 0;
    Subscription sub6 = tile.OnSelectedStateChanged.Subscribe([&] { ++raised; });
    // In contrast to a copy, a move takes the listeners along. The handler captures only the
    // counter, not the tile, so it stays valid after the move.
    TileData moved(std::move(tile));
    moved.IsSelected(true);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace mahjong
