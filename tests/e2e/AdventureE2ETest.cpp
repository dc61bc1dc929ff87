// The adventure event through the game binary with a set clock: from home to the map and its
// first step, an objective board played to its win, the same layout after a restart, the
// unfinished step resumed after a relaunch, the step's reward doubled by a watched ad, the
// step marked done, and the event closing and a new one opening as the clock moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameHarness.h"
#include "tests/e2e/NodeBounds.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

// An event open from 2026-01-01 for a week, then a day's pause; a reward after every step.
// Its progression: a memory board and a floating-items board (or the other way round),
// drawn from that bucket.
std::string RemoteConfig(int bucket, int floatingItems, bool floatingFirst) {
    auto step = [bucket](int id, const char* objective, json effects) {
        return json{{"id", id},
                    {"type", "generated"},
                    {"levels", json::array()},
                    {"buckets", {bucket}},
                    {"tile_scheme", 0},
                    {"difficulty", "Easy"},
                    {"objective", objective},
                    {"tutorial", ""},
                    {"highlight_free_tile", false},
                    {"force_difficulty_label", ""},
                    {"effect_tiles", effects},
                    {"collection_name", ""}};
    };
    const json none = json::array();
    const json config = {
        {"adventure_event",
         {{"enabled", true},
          {"unlock_level", 1},
          {"first_start", 1767225600},
          {"duration_seconds", 604800},
          {"pause_seconds", 86400},
          {"progressions", {"e2e_adventure"}},
          {"steps", 0},
          {"reward_every_steps", 1},
          {"step_rewards", {{"itemEntries", {{{"item", "hint"}, {"amount", 2}, {"id", 0}}}}}},
          {"final_rewards", {{"itemEntries", {{{"item", "bomb"}, {"amount", 1}, {"id", 0}}}}}}}},
        {"levels_progression_variations",
         {{"data",
           {{{"variation_id", "e2e_adventure"},
             {"onboarding",
              {step(floatingFirst ? 2 : 1, "memory_tiles",
                    {{"memory", {4, 4}},
                     {"firework", none},
                     {"target_tiles_pairs", none},
                     {"floating_items", none}}),
               step(floatingFirst ? 1 : 2, "floating_items",
                    {{"memory", none},
                     {"firework", none},
                     {"target_tiles_pairs", none},
                     {"floating_items", {floatingItems, floatingItems}}})}},
             {"after_onboarding", none}}}}}}};
    return config.dump();
}

json ReadJson(const TempFolder& folder, const std::string& name) {
    std::ifstream in(folder.File(name));
    return json::parse(in, nullptr, false);
}

// The faces and places of a board's tiles, in id order: the deal as it was made.
std::vector<std::string> Layout(const json& board) {
    std::vector<std::string> layout;
    for (const json& tile : board["Tiles"])
        layout.push_back(
            json::array({tile["_id"], tile["_type"], tile["_value"], tile["_x"], tile["_y"], tile["_layer"]})
                .dump());
    return layout;
}

int InStock(const json& board) {
    int count = 0;
    for (const json& tile : board["Tiles"])
        if (tile["_location"] == 2) ++count;  // taken off the board
    return count;
}

// The places of a board's tiles, sorted.
std::vector<std::string> Places(const json& board) {
    std::vector<std::string> places;
    for (const json& tile : board["Tiles"])
        places.push_back(json::array({tile["_x"], tile["_y"], tile["_layer"]}).dump());
    std::sort(places.begin(), places.end());
    return places;
}

// From home through the map's play button to the step's dealt board.
bool PlayCurrentStep(GameHarness& h) {
    if (!h.WaitForLoaded()) return false;
    for (int i = 0; i < 300 && !h.OnHome(); ++i)
        h.engine.StepFrame();
    if (!h.Press("adventure")) return false;
    h.Seconds(1);
    if (!h.Press("play")) return false;
    for (int i = 0; i < 600 && (!h.game->BoardShown() || h.Dealing() || h.Data().Tiles.empty()); ++i)
        h.engine.StepFrame();
    h.Seconds(1);
    return h.game->BoardShown();
}

// Frames until the board just started is dealt and shown.
bool WaitForDeal(GameHarness& h) {
    for (int i = 0; i < 10; ++i)
        h.engine.StepFrame();
    for (int i = 0; i < 600 && (!h.game->BoardShown() || h.Dealing() || h.Data().Tiles.empty()); ++i)
        h.engine.StepFrame();
    return h.game->BoardShown() && !h.Data().Tiles.empty();
}

class AdventureE2ETest : public ::testing::Test {
protected:
    // The small layouts of bucket 1 leave random hints no room to get stuck.
    void SetUp() override { Configure(1, 2, false); }
    void Configure(int bucket, int floatingItems, bool floatingFirst) {
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.File("data/remote_config.json"))
            << RemoteConfig(bucket, floatingItems, floatingFirst);
    }
    GameRun Run(const std::vector<std::string>& lines, const std::string& name, const std::string& now) {
        return RunGame(folder, lines, name, MAHJONG_CONTENT_DIR,
                       "--events-log '" + folder.File("events.jsonl") + "' --now " + now);
    }
    TempFolder folder;
};

TEST_F(AdventureE2ETest, AStepIsPlayedRestartedResumedWonRewardedAndTheEventMovesOn) {
    // From home to the map and the first step; a restart deals the same layout again.
    GameRun run = Run({"wait 4",
                       "expect-screen home",
                       "press adventure",
                       "wait 1",
                       "expect-screen adventure",
                       "press play",
                       "wait 4",
                       "expect-screen gameplay",
                       "dump-board " + folder.File("dealt.json"),
                       "press restart",
                       "wait 4",
                       "expect-screen gameplay",
                       "dump-board " + folder.File("restarted.json"),
                       "play-hint",
                       "wait 3",
                       "dump-board " + folder.File("left.json"),
                       "expect-event adventure_started",
                       "expect-event adventure_level_start step=1",
                       "expect-event adventure_level_restart step=1",
                       "quit"},
                      "first", "2026-01-02T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const json dealt = ReadJson(folder, "dealt.json"), restarted = ReadJson(folder, "restarted.json");
    EXPECT_EQ(dealt["GameType"], restarted["GameType"]);
    EXPECT_EQ(restarted["Objective"], dealt["Objective"]);
    EXPECT_EQ(restarted["Id"], dealt["Id"]);
    EXPECT_EQ(restarted["Attempt"], 2);
    // The same layout: the same places (a generated level's faces are dealt afresh).
    EXPECT_EQ(Places(restarted), Places(dealt));

    // A relaunch resumes the unfinished step as it was left; played on, it is won and its
    // reward doubles after a watched ad; the map marks the step done.
    std::vector<std::string> lines = {"wait 4",
                                      "press adventure",
                                      "wait 1",
                                      "press play",
                                      "wait 4",
                                      "expect-screen gameplay",
                                      "dump-board " + folder.File("resumed.json")};
    for (int pair = 0; pair < 80; ++pair)
        lines.insert(lines.end(), {"play-hint", "wait 0.6"});
    lines.insert(lines.end(), {"wait 8",
                               "expect-screen win",
                               "expect-event adventure_level_win step=1",
                               "wait 6",
                               "press next",
                               "wait 1",
                               "expect-screen rewards",
                               "dump-state Rewards_Pending " + folder.File("reward.json"),
                               "wait 3",
                               "expect-counter hint 3",
                               "press double",
                               "wait 1",
                               "expect-screen ad",
                               "wait 6",
                               "expect-counter hint 7",
                               "wait 4",
                               "expect-screen adventure",
                               "dump-state PlayerData_AdventureEvent " + folder.File("progress.json"),
                               "screenshot " + folder.File("map_done.png"),
                               "quit"});
    run = Run(lines, "second", "2026-01-02T11:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const json left = ReadJson(folder, "left.json"), resumed = ReadJson(folder, "resumed.json");
    EXPECT_EQ(resumed["Id"], left["Id"]);
    EXPECT_EQ(resumed["Attempt"], left["Attempt"]);
    EXPECT_EQ(Layout(resumed), Layout(left));
    EXPECT_GT(InStock(left), 0);
    EXPECT_GE(InStock(resumed), InStock(left));
    const json reward = json::parse(ReadJson(folder, "reward.json").dump());
    ASSERT_FALSE(reward["pending"].empty());
    EXPECT_EQ(reward["pending"][0]["viewType"], 0);  // the gift box
    EXPECT_EQ(reward["pending"][0]["multiplier"], 2);
    EXPECT_EQ(reward["pending"][0]["placement"], "adventure");
    const json progress = ReadJson(folder, "progress.json");
    EXPECT_EQ(progress["StepsCompleted"], 1);
    EXPECT_EQ(progress["EventIndex"], 0);

    // Past the event's end its steps close; a day later the next event opens afresh.
    run = Run({"wait 4", "press adventure", "wait 1", "expect-screen adventure", "advance-clock 520000",
               "wait 2", "expect-event adventure_ended steps_completed=1",
               "dump-state PlayerData_AdventureEvent " + folder.File("ended.json"), "advance-clock 86400",
               "wait 2", "expect-event adventure_started event_id=1",
               "dump-state PlayerData_AdventureEvent " + folder.File("next.json"), "quit"},
              "third", "2026-01-02T12:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadJson(folder, "ended.json")["EndReported"], true);
    const json next = ReadJson(folder, "next.json");
    EXPECT_EQ(next["EventIndex"], 1);
    EXPECT_EQ(next["StepsCompleted"], 0);
}

// In this process: the floating items go as they come free, and the game is won when the
// last one goes, with tiles still on the board (the clean-up takes them afterwards).
TEST_F(AdventureE2ETest, AFloatingItemsBoardIsWonAtNoItemsWithTilesLeft) {
    Configure(600, 3, true);
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(PlayCurrentStep(h));
    BoardData& board = h.Data();
    ASSERT_EQ(board.Objective, LevelObjective::floating_items);
    const auto itemsLeft = [&] {
        int n = 0;
        for (const TileData* tile : board.AdventureTiles())
            if (tile->IsOnBoard()) ++n;
        return n;
    };
    ASSERT_GT(itemsLeft(), 0);
    DefaultRandom random(3);
    int tilesWhenWon = -1, restarts = 0;
    for (int pair = 0; pair < 300 && tilesWhenWon < 0; ++pair) {
        std::vector<TileData*> hint = board.HintMove(true, -1, false, random);
        if (hint.size() < 2) {
            // Stuck before the last item: the same layout again, as the player would.
            ASSERT_LT(++restarts, 4);
            h.game->Flow().RestartGame("test");
            for (int i = 0; i < 600 && (h.Dealing() || !h.game->BoardShown()); ++i)
                h.engine.StepFrame();
            h.Seconds(1);
            continue;
        }
        const int32_t first = hint[0]->ID(), second = hint[1]->ID();
        for (int32_t id : {first, second}) {
            auto at = h.View().TileScreenPosition(id);
            ASSERT_TRUE(at);
            h.engine.Tap(*at);
            h.engine.StepFrame();
        }
        h.Seconds(0.8);
        if (itemsLeft() == 0) tilesWhenWon = board.TilesLeft();
    }
    ASSERT_GT(tilesWhenWon, 0) << "the items were gone only with the last tiles";
    EXPECT_TRUE(board.GameFinished());
    for (int i = 0; i < 900 && !h.game->Core().uiSystem.IsCurrent(h.game->Core().winState); ++i)
        h.engine.StepFrame();
    EXPECT_TRUE(h.game->Core().uiSystem.IsCurrent(h.game->Core().winState));
    EXPECT_EQ(h.game->Adventure().Data().StepsCompleted, 1);
}

// With the daily challenge, the grove, the wisdom event and the adventure all on home, every
// top button with its caption is on screen, clear of the others, and takes a tap.
TEST_F(AdventureE2ETest, HomeShowsEveryFeatureButtonClearOfTheOthersOnPhoneScreens) {
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(fmt::format("{}x{}", w, h));
        TempFolder data;
        std::filesystem::copy_file(folder.File("data/remote_config.json"), data.File("remote_config.json"));
        GameHarness game(data.Path(), w, h);
        ASSERT_TRUE(game.WaitForLoaded());
        const UIBehaviour_Home& home = game.game->Shell().homeScreen;
        auto allShown = [&] {
            for (const char* name : UIBehaviour_Home::FeatureNames)
                if (!home.FeatureButton(name)->Visible()) return false;
            return true;
        };
        for (int i = 0; i < 600 && !(game.OnHome() && allShown()); ++i)
            game.engine.StepFrame();
        ASSERT_TRUE(game.OnHome());
        ASSERT_TRUE(allShown());
        game.Seconds(1);
        std::vector<std::pair<std::string, Rect>> buttons;
        for (const char* name : {"settings", "themes", "daily", "grove", "wisdom", "adventure"}) {
            const Node* button = nullptr;
            for (const Node::Ptr& node : home.TopBar()->Children())
                if (node->Name() == name) button = node.get();
            if (!button) button = home.FeatureButton(name).get();
            ASSERT_NE(button, nullptr) << name;
            buttons.emplace_back(name, ShownBounds(*button));
            EXPECT_TRUE(game.game->Shell().Buttons().ScreenPosition(name)) << name << " takes no tap";
        }
        const Rect screen = game.engine.GetScene().SafeAreaInUi();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Rect& r = buttons[i].second;
            EXPECT_TRUE(Inside(r, screen)) << buttons[i].first << " leaves the screen";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].second))
                    << buttons[i].first << " overlaps " << buttons[j].first;
        }
    }
}

// An adventure board's top bar names the step and counts no pairs; the grove opened from
// its win leads back to the adventure's map.
TEST_F(AdventureE2ETest, AnAdventureBoardShowsItsStepAndItsGroveLeadsBackToTheMap) {
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(PlayCurrentStep(h));
    ASSERT_TRUE(h.Data().IsAdventureGame());
    const HudGameplayScreen& hud = h.game->HudScreens().gameplay;
    EXPECT_EQ(hud.LevelLabel().Text(), "Step 1");
    EXPECT_FALSE(hud.PairsShown());

    h.game->Grove().ShowHarmonyGrove(false, true);
    h.Seconds(1);
    ASSERT_TRUE(h.game->Core().uiSystem.IsCurrent(h.game->GroveScreens().groveState));
    ASSERT_TRUE(h.Press("play"));
    h.Seconds(1);
    EXPECT_TRUE(h.game->Core().uiSystem.IsCurrent(h.game->AdventureViews().mapState));
}

// The places of a board's tiles, sorted.
std::vector<std::string> Places(const BoardData& board) {
    std::vector<std::string> places;
    for (const TileData& tile : board.Tiles)
        places.push_back(
            fmt::format("{},{},{}", tile.GridPosition().X, tile.GridPosition().Y, tile.GridPosition().Layer));
    std::sort(places.begin(), places.end());
    return places;
}

// A restart deals the same layout again in every game type alike; in all of them a generated
// level draws its faces afresh (and its arrangement too where the level leaves its seed to be
// drawn), while a hand-made level keeps its faces.
TEST_F(AdventureE2ETest, ARestartKeepsTheLayoutInEveryGameType) {
    for (const char* type : {"progression", "daily", "adventure"}) {
        SCOPED_TRACE(type);
        TempFolder data;
        std::filesystem::copy_file(folder.File("data/remote_config.json"), data.File("remote_config.json"));
        const bool adventure = std::string(type) == "adventure";
        if (!adventure) SaveBeforeStart(data.Path(), "PlayerData_PlayerLevel", "30");  // a generated level
        GameHarness h(data.Path());
        if (adventure) {
            ASSERT_TRUE(PlayCurrentStep(h));
        } else {
            ASSERT_TRUE(h.WaitForLoaded());
            h.Seconds(2);
            if (std::string(type) == "daily")
                ASSERT_TRUE(h.game->Daily().StartGame(h.game->Daily().CurrentDate()));
            else
                h.game->Flow().StartGame(GameStartParameters(GameType::Progression, "play"));
            ASSERT_TRUE(WaitForDeal(h));
        }
        const BoardData dealt = h.Data();
        h.game->Flow().RestartGame("restart");
        // Dealt again, whatever shows over the board (an interstitial of the restart).
        for (int i = 0; i < 600 && (i < 10 || h.Dealing() || h.Data().Attempt == dealt.Attempt); ++i)
            h.engine.StepFrame();
        const BoardData& restarted = h.Data();
        EXPECT_EQ(restarted.GameType, dealt.GameType);
        EXPECT_EQ(restarted.Id, dealt.Id);
        EXPECT_EQ(restarted.Attempt, dealt.Attempt + 1);
        EXPECT_EQ(Places(restarted), Places(dealt));
    }
}

}  // namespace
}  // namespace mahjong::testing
