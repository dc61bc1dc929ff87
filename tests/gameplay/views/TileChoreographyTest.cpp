// The scene's tile animations and the headless ones run one choreography: the same steps in
// the same order at the same times, and a board reset stops both at the same point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/storage/MemoryPreferencesStore.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// Runs one game, with scene or headless animations, and records its choreography steps so that two
// runs can be compared. The step callback captures this object, so it must stay where it was
// constructed.
struct Side {
    explicit Side(bool scene) : app(store, 7, scene) {
        app.Start();
        Choreography().onStep = [this](const TileChoreographyStep& step) {
            TileChoreographyStep relative = step;
            // Times are stored relative to the last Begin call, because the comparison of whole
            // steps includes them.
            relative.time -= start;
            steps.push_back(relative);
        };
    }
    TileChoreography& Choreography() {
        return app.useSceneAnimations ? app.sceneAnimations.Choreography() : app.animations.Choreography();
    }
    void Begin() {
        steps.clear();
        start = app.tasks.Now();
    }

    // The store is declared before the game because the game is constructed from it.
    MemoryPreferencesStore store;
    GameFixture app;
    std::vector<TileChoreographyStep> steps;
    double start = 0;
};

long Count(const std::vector<TileChoreographyStep>& steps, const std::string& what) {
    return std::count_if(steps.begin(), steps.end(),
                         [&](const TileChoreographyStep& s) { return s.what == what; });
}

std::vector<std::string> Names(const std::vector<TileChoreographyStep>& steps) {
    std::vector<std::string> names;
    for (const TileChoreographyStep& step : steps)
        names.push_back(step.what);
    return names;
}

TEST(TileChoreographyTest, TheSceneAndTheHeadlessSideDealAndMatchAlike) {
    Side scene(true), headless(false);
    for (Side* side : {&scene, &headless}) {
        // Begin comes right before the action, so steps from startup are dropped and time zero is
        // the same on both sides.
        side->Begin();
        side->app.DealLayout(kRowAndStack, GameType::Progression, LevelObjective::unknown, true);
    }
    ASSERT_FALSE(scene.steps.empty());
    EXPECT_EQ(scene.steps, headless.steps);
    EXPECT_EQ(scene.steps.back().what, "completed");
    EXPECT_EQ(Count(scene.steps, "fly"), 6);

    for (Side* side : {&scene, &headless}) {
        side->Begin();
        side->app.TapPair(0, 4);
        side->app.frames.Advance(1.0);
    }
    EXPECT_EQ(scene.steps, headless.steps);
    // Two tiles take part, so the movement and fade steps come in pairs, while the sound, haptic,
    // effect and completion steps occur once for the match.
    EXPECT_EQ(Names(scene.steps), (std::vector<std::string>{"apart", "apart", "further", "further", "mash",
                                                            "mash", SoundCues::TilesMatched, "haptic", "fade",
                                                            "fade", "effect", "completed"}));
    // Only the scene plays the sounds.
    EXPECT_NE(std::find(scene.app.sounds.played.begin(), scene.app.sounds.played.end(),
                        std::string(SoundCues::TilesMatched)),
              scene.app.sounds.played.end());
    EXPECT_EQ(std::find(headless.app.sounds.played.begin(), headless.app.sounds.played.end(),
                        std::string(SoundCues::TilesMatched)),
              headless.app.sounds.played.end());
}

TEST(TileChoreographyTest, AResetStopsBothDealsAtTheSameStep) {
    Side scene(true), headless(false);
    for (Side* side : {&scene, &headless}) {
        side->app.DealLayout(kRowAndStack);
        // Recording starts after the first deal, which only puts a board in place for the second
        // one to replace.
        side->Begin();
        std::optional<LevelData> level =
            LevelData::TryParse(kRowAndStack, LevelDifficulty::Medium, side->app.random);
        // The assert guards the dereference below, since parsing may give no level.
        ASSERT_TRUE(level);
        level->InitializeConfigs(LevelType::Specific, 0, "", LevelObjective::unknown, "");
        side->app.board().InitializeBoard(*level, true);
        side->app.frames.Advance(0.35);      // past the start delay, into the flights
        side->app.DealLayout(kRowAndStack);  // a new board resets the view
        side->app.frames.Advance(1.0);
    }
    ASSERT_FALSE(scene.steps.empty());
    EXPECT_EQ(scene.steps, headless.steps);
    EXPECT_EQ(Count(scene.steps, "fly"), 6);
    EXPECT_EQ(Count(scene.steps, "completed"), 0) << "the reset deal never completes";
    // An animated deal blocks input under this process name. A deal that is cut short must still
    // release it, or the new board would ignore taps.
    for (Side* side : {&scene, &headless})
        EXPECT_FALSE(side->app.core.inputsHandler.HasProcess(BlockerProcesses::Shuffle));
}

TEST(TileChoreographyTest, AnUndoStopsBothMatchesAtTheSameStep) {
    Side scene(true), headless(false);
    for (Side* side : {&scene, &headless}) {
        side->app.DealLayout(kRowAndStack);
        side->Begin();
        side->app.TapPair(0, 4);
        // A tenth of a second falls after both tiles have moved apart and before the next step, so
        // the undo interrupts a match that is really under way.
        side->app.frames.Advance(0.1);
        // The move is taken out of the history first, then both tiles are put back on the board,
        // which is what cancels the running match.
        side->app.boardData().RemoveLastMove();
        side->app.board().MoveTilesToBoard(std::vector<int32_t>{0, 4}, false, true);
        side->app.frames.Advance(1.0);
    }
    EXPECT_EQ(scene.steps, headless.steps);
    // The cancellation is recorded once for the pair, and none of the later steps may follow even
    // though a full second passes.
    EXPECT_EQ(Names(scene.steps), (std::vector<std::string>{"apart", "apart", "cancelled"}));
}

}  // namespace
}  // namespace mahjong::testing
