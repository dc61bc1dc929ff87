// The wisdom challenge through the whole game: the first event starts after the unlock
// level, every progression board carries its wisdom tile and can still be won, the win pays
// the piece; the twelfth piece completes the trophy and pays once even when the app dies on
// the way; an event's end, the cooldown and the next event.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/Game.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

constexpr int64_t kStart = 1767225600;  // the headless clock's start, 2026-01-01 00:00 UTC
constexpr int64_t kHour = 3600;

// Saved wisdom data: `found` pieces of `id` collected, the others still to find.
std::string WisdomData(const std::string& id, int state, int found, bool startPopupShown) {
    json tiles = json::array();
    for (int k = 0; k < 12; ++k)
        tiles.push_back({{"Id", k},
                         {"Weight", k < found ? 0 : 10},
                         {"IsRare", false},
                         {"IsCollected", k < found},
                         {"Count", k < found ? 1 : 0}});
    json played = {{"id", id},
                   {"duplicates", 0},
                   {"tiles", tiles},
                   {"StartPopupShown", startPopupShown},
                   {"EndPopupShown", false},
                   {"RewardsClaimed", false},
                   {"StartTime", kStart},
                   {"EndTime", 0}};
    return json{
        {"State", state}, {"EventId", state == 0 ? "" : id}, {"PlayedChallenges", json::array({played})}}
        .dump();
}

std::string Timer(int64_t end) {
    return json{{"startTimestamp", kStart}, {"endTimestamp", end}, {"timeOffset", json::object()}}.dump();
}

int WisdomTilesOn(const BoardData& board) {
    int count = 0;
    for (const TileData& tile : board.Tiles)
        count += tile.IsWisdomChallenge() ? 1 : 0;
    return count;
}

std::string Screen(GameHarness& h) {
    const UIStateBase* state = h.game->Core().uiSystem.currentState();
    return state ? state->Name() : "none";
}

// Frames until the named screen is current, answering the wisdom popups on the way.
bool WaitFor(GameHarness& h, const std::string& screen, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
        h.engine.StepFrame();
        if (Screen(h) == screen) return true;
    }
    return false;
}

// Frames until the named screen is current, pressing the named buttons on the way (home's
// play, the win screen's next, a popup's close).
std::string seenScreens;

bool PressUntil(GameHarness& h, const std::string& screen, const std::vector<std::string>& buttons,
                int frames = 1800) {
    seenScreens.clear();
    std::string last;
    for (int i = 0; i < frames; ++i) {
        h.engine.StepFrame();
        if (Screen(h) != last) seenScreens += (last = Screen(h)) + " ";
        if (Screen(h) == screen) return true;
        if (i % 30 == 0)
            for (const std::string& button : buttons)
                if (h.Press(button)) break;
    }
    return false;
}

struct Played {
    bool won = false;
    int wisdomTiles = 0;
    bool tutorial = false;
    std::vector<std::string> screens;  // every screen seen on the way, once
};

// Plays the dealt progression board to its end as a player would: pair after pair by the
// hint, the piece message's tap, a shuffle or a restart when stuck. Stops on the win screen.
// `onFrame` runs after every frame.
Played PlayToTheWin(GameHarness& h, DefaultRandom& random, const std::function<void()>& onFrame = {}) {
    Played played;
    played.wisdomTiles = -1;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        h.engine.StepFrame();
        if (onFrame) onFrame();
        const std::string screen = Screen(h);
        if (played.wisdomTiles < 0 && h.game->BoardShown() && !h.Dealing() && h.Data().TilesLeft() > 0) {
            played.wisdomTiles = WisdomTilesOn(h.Data());
            played.tutorial = !h.Data().TutorialId.empty();
        }
        if (played.screens.empty() || played.screens.back() != screen) played.screens.push_back(screen);
        // The completion of the event opens the collection over the win screen.
        if (screen == "win" || screen == "wisdom_collection") {
            played.won = h.Data().TilesLeft() == 0;
            return played;
        }
        if (screen == "wisdom_piece" || screen == "wisdom_started" || screen == "wisdom_info" ||
            screen == "wisdom_ended") {
            if (frame % 30 == 0) h.Press("close");
            continue;
        }
        if (screen == "no_moves") {
            if (frame % 30 == 0 && !h.Press("shuffle")) h.Press("restart");
            continue;
        }
        if (screen == "ad") {
            if (frame % 60 == 0) h.Press("close");
            continue;
        }
        if (screen == "special_offer") {
            if (frame % 30 == 0) h.game->OnBackKey();  // turned down
            continue;
        }
        if (screen == "home") {
            if (frame % 30 == 0) h.Press("play");
            continue;
        }
        if (screen == "rewards" || screen == "starter_pack" || screen == "remove_ads") {
            if (frame % 30 == 0 && !h.Press("claim")) h.Press("close");
            continue;
        }
        if (screen != "gameplay" || !h.game->BoardShown() || h.Dealing() || frame % 12 != 0) continue;
        if (!h.Board().MatchingTiles().empty()) continue;
        std::vector<TileData*> pair = h.Data().HintMove(true, -1, false, random);
        if (pair.size() == 2) h.Board().TryMatchTiles(pair, true, false, true);
    }
    return played;
}

int Hints(GameHarness& h) {
    return h.game->GetInventory().Resource("hint").Value();
}

// A grove already built: its upgrades would take the win screen's next button away.
void SaveBuiltGrove(const TempFolder& folder) {
    SaveBeforeStart(folder.File("data"), "PlayerData_HarmonyGrove",
                    R"({"UpgradeInProgress":false,"PlayerTiles":0,"ActiveExpansionTiles":0,)"
                    R"("RequiredUpgradesReachedCount":0,"TotalTilesSpent":0,"TotalRewardsClaimed":0,)"
                    R"("CompletedExpansions":["tea_house","koi_pond","stone_lantern","bamboo_fence","pagoda",)"
                    R"("arched_bridge","cherry_tree","rock_garden","temple","waterfall","moon_gate","pine_terrace"]})");
}

TEST(WisdomE2E, TheFirstEventStartsAtTheFirstGameAndEveryBoardCarriesAPieceThatCanBeWon) {
    TempFolder folder;
    SaveBeforeStart(folder.File("data"), "PlayerData_PlayerLevel", "5");
    SaveBuiltGrove(folder);
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    WisdomChallengeHandler& wisdom = h.game->Wisdom();
    EXPECT_EQ(wisdom.State(), FeatureState::InProgress) << "level 6 is the unlock level";
    ASSERT_TRUE(PressUntil(h, "wisdom_started", {"close", "play"})) << Screen(h);
    DefaultRandom random(20261225);
    int withPiece = 0;
    for (int board = 0; board < 12; ++board) {
        Played played = PlayToTheWin(h, random);
        std::string seen;
        for (const auto& s : played.screens)
            seen += s + " ";
        ASSERT_TRUE(played.won) << "board " << board << " on " << Screen(h) << ", seen " << seen << ", left "
                                << h.Data().TilesLeft();
        // Tutorial levels are kept free of it.
        EXPECT_EQ(played.wisdomTiles, played.tutorial ? 0 : 2) << "board " << board;
        if (!played.tutorial) ++withPiece;
        if (board == 0) {
            EXPECT_NE(std::find(played.screens.begin(), played.screens.end(), "wisdom_piece"),
                      played.screens.end())
                << "the first piece ever is presented full screen";
        } else {
            EXPECT_EQ(std::find(played.screens.begin(), played.screens.end(), "wisdom_piece"),
                      played.screens.end())
                << "later pieces fly to the top bar";
        }
        // Every won board with a piece paid it (a chest takes its duplicates from the count).
        int collected = 0;
        for (const WisdomTile& tile : wisdom.GetPlayedChallengeData()->tiles)
            collected += tile.Count;
        EXPECT_EQ(collected, withPiece);
        ASSERT_TRUE(PressUntil(h, "gameplay", {"next", "claim", "close"})) << Screen(h);
    }
    EXPECT_GE(withPiece, 8);
}

TEST(WisdomE2E, TheTwelfthPieceCompletesTheTrophyAndPaysOnceAlsoWhenTheAppDiesOnTheWay) {
    TempFolder folder;
    const auto data = folder.File("data");
    SaveBeforeStart(data, "PlayerData_PlayerLevel", "8");
    SaveBeforeStart(data, WisdomChallengeKeys::Data, WisdomData("crane", 1, 11, true));
    SaveBeforeStart(data, WisdomChallengeKeys::Timer, Timer(kStart + 100 * kHour));
    int hintsBefore = 0, hintsPending = 0;
    {
        GameHarness h(data);
        ASSERT_TRUE(h.WaitForLoaded());
        ASSERT_EQ(h.game->Wisdom().Data().EventId, "crane");
        hintsBefore = Hints(h);
        ASSERT_TRUE(PressUntil(h, "gameplay", {"close", "play"})) << seenScreens;
        DefaultRandom random(7);
        const Played played = PlayToTheWin(h, random);
        std::string seen;
        for (const auto& screen : played.screens)
            seen += screen + " ";
        ASSERT_TRUE(played.won) << seen;
        EXPECT_EQ(played.wisdomTiles, 2);
        // The result, then the collection and the trophy's info with the rewards popup over it.
        ASSERT_TRUE(WaitFor(h, "rewards", 60 * 20)) << Screen(h);
        EXPECT_TRUE(h.game->Core().uiSystem.IsShown(h.game->Wisdom().CollectionState()));
        EXPECT_TRUE(h.game->Wisdom().GetPlayedChallengeData("crane")->RewardsClaimed);
        EXPECT_EQ(h.game->Wisdom().State(), FeatureState::Cooldown);
        EXPECT_EQ(h.game->Wisdom().Data().EventId, "lotus");
        const RewardsHandler& rewards = h.game->Rewards().rewardsHandler;
        EXPECT_EQ(rewards.Front()->placement, "wisdom_challenge_completed");
        // Everything pending is granted at the next start: what it holds in hints.
        ASSERT_EQ(rewards.PendingCount(), 1u);
        for (const ItemEntry& entry : rewards.Front()->rewards.itemEntries)
            if (entry.item == "hint") hintsPending += entry.amount;
        h.Seconds(1);  // the save of this frame
    }                  // the app dies with the popup open
    EXPECT_GE(hintsPending, 3);
    for (int run = 0; run < 2; ++run) {
        GameHarness h(data);
        ASSERT_TRUE(h.WaitForLoaded());
        h.Seconds(2);
        EXPECT_EQ(Hints(h), hintsBefore + hintsPending) << "run " << run;
        EXPECT_EQ(h.game->Rewards().rewardsHandler.PendingCount(), 0u);
        EXPECT_NE(Screen(h), "rewards");
        EXPECT_EQ(h.game->Wisdom().State(), FeatureState::Cooldown);
    }
}

TEST(WisdomE2E, AfterTheEventsEndTheEndedPopupThenTheNextEventAfterTheCooldown) {
    TempFolder folder;
    const auto data = folder.File("data");
    SaveBeforeStart(data, "PlayerData_PlayerLevel", "8");
    SaveBeforeStart(data, WisdomChallengeKeys::Data, WisdomData("crane", 1, 4, true));
    SaveBeforeStart(data, WisdomChallengeKeys::Timer, Timer(kStart + kHour));
    GameHarness h(data);
    ASSERT_TRUE(h.WaitForLoaded());
    WisdomChallengeHandler& wisdom = h.game->Wisdom();
    ASSERT_EQ(wisdom.State(), FeatureState::InProgress);
    h.engine.JumpClock(kHour + 5);
    h.Seconds(2);
    EXPECT_EQ(wisdom.State(), FeatureState::Ended);
    ASSERT_TRUE(PressUntil(h, "wisdom_ended", {"close", "play"})) << seenScreens;
    EXPECT_EQ(wisdom.State(), FeatureState::Cooldown);
    EXPECT_EQ(wisdom.Data().EventId, "lotus");
    EXPECT_EQ(WisdomTilesOn(h.Data()), 0) << "no piece is dealt during the cooldown";
    ASSERT_TRUE(h.Press("close"));
    ASSERT_TRUE(WaitFor(h, "gameplay"));

    h.engine.JumpClock(24 * kHour + 5);
    h.Seconds(2);
    EXPECT_EQ(wisdom.State(), FeatureState::InProgress);
    EXPECT_EQ(wisdom.Data().EventId, "lotus");
    EXPECT_EQ(wisdom.Data().PreviousEventId, "crane");
    // The next game: its started popup.
    h.game->Flow().StartGame(GameStartParameters(GameType::Progression, "test"));
    ASSERT_TRUE(PressUntil(h, "wisdom_started", {"close"})) << seenScreens;
    EXPECT_EQ(WisdomTilesOn(h.Data()), 2);
}

// Through the binary with a set clock and its event log.
TEST(WisdomE2E, TheBinaryDealsThePieceAndLogsItsFind) {
    TempFolder folder;
    const auto data = folder.File("data");
    SaveBeforeStart(data, "PlayerData_PlayerLevel", "5");
    // An earlier event's piece: this one flies to the top bar without stopping play.
    json earlier = json::parse(WisdomData("dragon", 0, 1, true));
    earlier["PlayedChallenges"][0]["EndTime"] = kStart - 10;
    earlier["PlayedChallenges"][0]["EndPopupShown"] = true;
    SaveBeforeStart(data, WisdomChallengeKeys::Data, earlier.dump());
    std::vector<std::string> lines = {"ads no-fill",
                                      "wait 4",
                                      "expect-screen starter_pack",
                                      "press close",
                                      "wait 1",
                                      "expect-screen home",
                                      "press play",
                                      "wait-screen wisdom_started 10",
                                      "press close",
                                      "wait 1",
                                      "expect-screen gameplay",
                                      "dump-board " + folder.File("board.json")};
    for (int pair = 0; pair < 90; ++pair) {
        lines.push_back("play-hint");
        lines.push_back("wait 0.6");
    }
    lines.insert(lines.end(),
                 {"wait 8", "expect-tiles-left 0", "expect-event ancestors_started event_id=crane",
                  "expect-event ancestors_piece_found event_id=crane", "quit"});
    std::string line;
    const GameRun run =
        RunGame(folder, lines, "binary", MAHJONG_CONTENT_DIR,
                "--now 2026-03-01T10:00:00 --events-log '" + folder.File("events.jsonl") + "'");
    std::string failure;
    for (std::istringstream errors(run.errors); std::getline(errors, line);)
        if (line.find("[info]") == std::string::npos && line.find("[debug]") == std::string::npos)
            failure += line + "\n";
    ASSERT_EQ(run.exitCode, 0) << failure;

    std::ifstream boardIn(folder.File("board.json"));
    json board = json::parse(boardIn);
    int wisdomTiles = 0;
    for (const json& tile : board["Tiles"])
        wisdomTiles += tile["_type"] == static_cast<int>(TileType::WisdomChallenge) ? 1 : 0;
    EXPECT_EQ(wisdomTiles, 2);

    std::ifstream log(folder.File("events.jsonl"));
    bool found = false, announced = false;
    while (std::getline(log, line)) {
        json event = json::parse(line, nullptr, false);
        if (event.is_discarded()) continue;
        if (event["kind"] == "notification" && event["name"] == "scheduled" &&
            event["params"][0][1] == WisdomChallengeHandler::NotificationId)
            announced = true;
        if (event["name"] != "ancestors_piece_found") continue;
        found = true;
        std::map<std::string, json> params;
        for (const json& pair : event["params"])
            params[pair[0].get<std::string>()] = pair[1];
        EXPECT_TRUE(params["type"] == "new" || params["type"] == "new_rare") << line;
        const std::string pool = params["pieces_pool"].get<std::string>();
        EXPECT_EQ(std::count(pool.begin(), pool.end(), ','), 11) << pool;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(announced) << "the next event's notification";
}

// While a found piece sits in the top bar's slot the level text has faded out; on the next
// board it comes back.
TEST(WisdomE2E, TheTopBarsLevelTextGivesWayToThePieceInItsSlot) {
    TempFolder folder;
    SaveBeforeStart(folder.File("data"), "PlayerData_PlayerLevel", "5");
    SaveBuiltGrove(folder);
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    ASSERT_TRUE(PressUntil(h, "wisdom_started", {"close", "play"})) << Screen(h);
    const GameplayTopBar& top = h.game->Hud().topBar;
    const HudGameplayScreen& hud = h.game->HudScreens().gameplay;
    DefaultRandom random(20261225);
    bool faded = false, reachedSlot = false;
    const Played played = PlayToTheWin(h, random, [&] {
        if (!top.wisdomSlotShown || Screen(h) != "gameplay") return;
        faded = faded || hud.LevelAlpha() == 0;
        reachedSlot = true;
    });
    ASSERT_TRUE(played.won) << Screen(h);
    ASSERT_TRUE(reachedSlot) << "the piece never reached the slot";
    EXPECT_TRUE(faded);
    ASSERT_TRUE(PressUntil(h, "gameplay", {"next", "claim", "close"})) << Screen(h);
    h.Seconds(2);
    EXPECT_FALSE(top.wisdomSlotShown);
    EXPECT_EQ(hud.LevelAlpha(), 1);
}

}  // namespace
}  // namespace mahjong::testing
