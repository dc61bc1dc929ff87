// A player's journey through the game binary: the first levels won by taps at the hinted
// tiles, each power-up used once through its button, a board played into a dead end and
// rescued by the no-moves popup's shuffle, and a later launch on the same data folder that
// finds level, stocks, settings and the unfinished board as they were left.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/flow/GameplayContext.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<BoardData> ReadBoard(const std::string& path) {
    return BoardData::FromJson(ReadText(path));
}

// Which tiles are still on the board: the key of a search state.
std::string OnBoardKey(const BoardData& board) {
    std::string key;
    for (const TileData& tile : board.Tiles)
        key += tile.IsOnBoard() ? '1' : '0';
    return key;
}

// Legal pairs, one after another, that leave at least `minLeft` tiles on the board and no
// free pair; the shortest such sequence.
bool SearchStuck(BoardData& board, size_t depth, Pairs& path, std::set<std::string>& seen) {
    std::vector<TilePair> pairs = board.AllCombinations();
    if (pairs.empty()) return board.TilesLeft() > 0;
    if (path.size() == depth || !seen.insert(OnBoardKey(board)).second) return false;
    for (const TilePair& pair : pairs) {
        BoardData next(board);
        next.MoveTilesToStock({next.GetTile(pair[0]->ID()), next.GetTile(pair[1]->ID())});
        path.emplace_back(pair[0]->ID(), pair[1]->ID());
        if (SearchStuck(next, depth, path, seen)) return true;
        path.pop_back();
    }
    return false;
}

std::optional<Pairs> FindStuckSequence(const BoardData& start, int minLeft) {
    for (int depth = 1; start.TilesLeft() - 2 * depth >= minLeft; ++depth) {
        BoardData board(start);
        Pairs path;
        std::set<std::string> seen;
        if (SearchStuck(board, static_cast<size_t>(depth), path, seen)) return path;
    }
    return std::nullopt;
}

// Taps both tiles of each pair, as a player would.
std::vector<std::string> TapPairs(const Pairs& pairs) {
    std::vector<std::string> lines;
    for (const auto& [first, second] : pairs) {
        lines.push_back("tap-tile " + std::to_string(first));
        lines.push_back("tap-tile " + std::to_string(second));
        lines.push_back("wait 1");
    }
    return lines;
}

// Plays the current level to its win screen by tapping the hinted pairs, then goes on.
void WinLevelByHints(std::vector<std::string>& lines, int level, int tiles) {
    lines.push_back("expect-level " + std::to_string(level));
    lines.push_back("expect-tiles-left " + std::to_string(tiles));
    for (int i = 0; i < tiles / 2; ++i) {
        lines.push_back("play-hint");
        lines.push_back("wait 1");
    }
    for (const std::string& line :
         {std::string("expect-tiles-left 0"), std::string("wait 3"), std::string("expect-screen win"),
          "expect-level " + std::to_string(level + 1), std::string("press next"), std::string("wait 3"),
          std::string("expect-screen gameplay")})
        lines.push_back(line);
}

struct TileState {
    int32_t id, x, y, layer, type, value, location, effect, freeze;
    bool faceUp;
    bool operator==(const TileState&) const = default;
};

std::vector<TileState> TileStates(const BoardData& board) {
    std::vector<TileState> states;
    for (const TileData& t : board.Tiles)
        states.push_back({t.ID(), t.X(), t.Y(), t.Layer(), static_cast<int32_t>(t.Type()), t.Value(),
                          static_cast<int32_t>(t.Location()), static_cast<int32_t>(t.Effect()),
                          t.FreezeValue(), t.IsFaceUp()});
    return states;
}

std::multiset<int32_t> BoardFaces(const BoardData& board) {
    std::multiset<int32_t> faces;
    for (const TileData* t : board.BoardTiles())
        faces.insert(t->DataId());
    return faces;
}

// The game in this process with a script runner on it.
struct ScriptedGame {
    explicit ScriptedGame(const std::filesystem::path& dataDir) : h(dataDir) {
        h.game->RegisterScriptCommands(runner);
    }
    // Empty when every line ran; else the runner's error.
    std::string Run(const std::vector<std::string>& lines) {
        std::stringstream script, errors;
        for (const std::string& line : lines)
            script << line << "\n";
        return runner.Run(script, errors) == 0 ? std::string() : errors.str();
    }
    void TapAt(Vec2 at) {
        h.engine.GetInput().PointerDown(0, at);
        h.engine.StepFrame();
        h.engine.GetInput().PointerUp(0, at);
        h.engine.StepFrame();
    }
    GameHarness h;
    ScriptRunner runner;
};

// A dead end within reach of the current board that leaves at least `minLeft` tiles. Not
// every deal has one; the restart button deals the level afresh until one does.
std::optional<Pairs> ReachableDeadEnd(ScriptedGame& g, int minLeft) {
    std::optional<Pairs> stuck = FindStuckSequence(g.h.Data(), minLeft);
    const int tiles = g.h.Data().TilesLeft();
    for (int restarts = 0; !stuck && restarts < 30; ++restarts) {
        if (!g.Run({"press restart", "wait 3", "expect-screen gameplay"}).empty()) return std::nullopt;
        if (g.h.Data().TilesLeft() != tiles) return std::nullopt;
        stuck = FindStuckSequence(g.h.Data(), minLeft);
    }
    return stuck;
}

// The third level's layout deals its committed seed on every restart, and that seed was
// picked because no random play gets stuck on it. The dead-end tests play the level at a
// difficulty that has no seed for it instead, so each restart draws a new deal.
void DrawSeedsForTheThirdLevel(const std::filesystem::path& data) {
    std::ifstream levels(std::string(MAHJONG_CONTENT_DIR) + "/levels/regular/12x12.txt");
    std::string line;
    while (std::getline(levels, line) && line.rfind("10002|", 0) != 0) {
    }
    std::stringstream seeds(line.substr(6, line.find('|', 6) - 6));
    const char* const names[] = {"VeryEasy", "Easy", "Medium", "Hard", "VeryHard"};
    std::string drawn;
    std::string seed;
    for (int d = 0; std::getline(seeds, seed, ',') && d < 5; ++d) {
        if (seed == "-1") drawn = names[d];
    }
    ASSERT_FALSE(drawn.empty()) << "every difficulty of level 10002 has a seed: " << line;
    std::ifstream in(std::string(MAHJONG_CONTENT_DIR) + "/config/levels_progression.json");
    nlohmann::json record = nlohmann::json::parse(in);
    ASSERT_EQ(record["onboarding"][2]["levels"][0], 10002);
    record["onboarding"][2]["difficulty"] = drawn;
    std::filesystem::create_directories(data);
    std::ofstream(data / "remote_config.json") << nlohmann::json{{"levels_progression", record}}.dump();
}

class JourneyE2ETest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path Data() const { return folder.Path() / "data"; }
};

TEST_F(JourneyE2ETest, WinsUsesEveryPowerUpGetsStuckRecoversAndLaterLaunchesFindItAllAsLeft) {
    std::vector<TileState> left;
    std::string leftId;
    int leftTiles = 0;
    DrawSeedsForTheThirdLevel(Data());
    {
        // A setting switched at home, then the first two levels won by hinted taps.
        ScriptedGame g(Data());
        std::vector<std::string> lines = {"expect-screen loading",
                                          "wait 5",
                                          "expect-screen home",
                                          "expect-level 1",
                                          "expect-setting sounds on",
                                          "press settings",
                                          "wait 1",
                                          "expect-screen settings",
                                          "press sounds",
                                          "wait 1",
                                          "expect-setting sounds off",
                                          "press back",
                                          "wait 1",
                                          "expect-screen home",
                                          "press play",
                                          "wait 2",
                                          "expect-screen gameplay"};
        WinLevelByHints(lines, 1, 12);
        WinLevelByHints(lines, 2, 12);
        lines.insert(lines.end(), {"expect-level 3", "expect-tiles-left 16"});
        ASSERT_EQ(g.Run(lines), "");
    }
    {
        // Back on the third level after switching auto-complete off: on a board this small it
        // would finish the dead end below by itself.
        ScriptedGame g(Data());
        BoardData& board = g.h.Data();
        ASSERT_EQ(g.Run({"wait 5", "expect-screen home", "expect-level 3", "press settings", "wait 1",
                         "expect-setting auto_complete on", "press auto_complete", "wait 1",
                         "expect-setting auto_complete off", "press back", "wait 1", "press play", "wait 2",
                         "expect-screen gameplay", "expect-tiles-left 16"}),
                  "");

        // Hint, undo and shuffle through their buttons on the gameplay bar.
        ASSERT_EQ(g.Run({"expect-counter hint 3", "expect-counter undo 3", "expect-counter shuffle 2",
                         "expect-counter bomb 1", "press hint", "wait 0.5", "expect-counter hint 2"}),
                  "");
        std::vector<TileData*> lit = board.HighlightedTiles();
        ASSERT_EQ(lit.size(), 2u) << "the hint lights a pair";
        EXPECT_TRUE(BoardData::CanMatchTiles(*lit[0], *lit[1]));
        EXPECT_TRUE(lit[0]->IsInteractable() && lit[1]->IsInteractable());

        ASSERT_EQ(g.Run({"play-hint", "wait 1", "expect-tiles-left 14"}), "");
        ASSERT_FALSE(board.Moves.empty());
        const std::vector<int32_t> taken = board.Moves.back().IDs;
        ASSERT_EQ(g.Run({"press undo", "wait 1", "expect-counter undo 2", "expect-tiles-left 16"}), "");
        for (int32_t id : taken)
            EXPECT_TRUE(board.GetTile(id)->IsOnBoard()) << "the undone pair is back";

        const std::vector<TileState> unshuffled = TileStates(board);
        const std::multiset<int32_t> faces = BoardFaces(board);
        ASSERT_EQ(g.Run({"press shuffle", "wait 2", "expect-counter shuffle 1", "expect-tiles-left 16"}), "");
        EXPECT_FALSE(TileStates(board) == unshuffled) << "the shuffle moved nothing";
        EXPECT_EQ(BoardFaces(board), faces) << "a shuffle rearranges the same faces";
        EXPECT_TRUE(board.Moves.empty()) << "undo cannot go back across a shuffle";

        // A dead end that leaves the bomb something to do.
        std::optional<Pairs> stuck = ReachableDeadEnd(g, 8);
        ASSERT_TRUE(stuck) << "no deal of this level could be played into a dead end";

        // Played by taps; the no-moves popup's shuffle gets the game going again.
        const int stuckTiles = 16 - 2 * static_cast<int>(stuck->size());
        ASSERT_EQ(g.Run(TapPairs(*stuck)), "");
        ASSERT_EQ(g.Run({"expect-tiles-left " + std::to_string(stuckTiles), "wait 3",
                         "expect-screen no_moves", "press shuffle", "wait 2", "expect-screen gameplay",
                         "expect-counter shuffle 0", "expect-tiles-left " + std::to_string(stuckTiles)}),
                  "");
        EXPECT_FALSE(board.AllCombinations().empty()) << "the shuffle freed a pair";

        // The bomb: two pairs go by themselves.
        leftTiles = stuckTiles - 4;
        ASSERT_EQ(g.Run({"press bomb", "wait 2", "expect-counter bomb 0",
                         "expect-tiles-left " + std::to_string(leftTiles)}),
                  "");
        left = TileStates(board);
        leftId = board.Id;
    }

    // The game binary on the same folder: level, stocks, settings and the board as left.
    const std::string found = folder.File("found.json"), played = folder.File("played.json");
    GameRun run1 = RunGame(folder,
                           {"wait 5",
                            "expect-screen home",
                            "expect-level 3",
                            "expect-setting sounds off",
                            "expect-counter hint 2",
                            "expect-counter undo 2",
                            "expect-counter shuffle 0",
                            "expect-counter bomb 0",
                            "press settings",
                            "wait 1",
                            "press music",
                            "wait 1",
                            "press back",
                            "wait 1",
                            "press play",
                            "wait 1",
                            "expect-screen gameplay",
                            "expect-tiles-left " + std::to_string(leftTiles),
                            "dump-board " + found,
                            "play-hint",
                            "wait 1",
                            "dump-board " + played,
                            "quit"},
                           "first");
    ASSERT_EQ(run1.exitCode, 0) << run1.errors;
    std::optional<BoardData> foundBoard = ReadBoard(found);
    ASSERT_TRUE(foundBoard);
    EXPECT_EQ(foundBoard->Id, leftId);
    EXPECT_TRUE(TileStates(*foundBoard) == left) << "tiles, places, faces or stock differ";

    // And once more: what that run changed is kept too.
    std::optional<BoardData> playedBoard = ReadBoard(played);
    ASSERT_TRUE(playedBoard);
    const std::string again = folder.File("again.json");
    GameRun run2 = RunGame(
        folder,
        {"wait 5", "expect-screen home", "expect-level 3", "expect-setting sounds off",
         "expect-setting music off", "expect-counter hint 2", "press play", "wait 1",
         "expect-tiles-left " + std::to_string(playedBoard->TilesLeft()), "dump-board " + again, "quit"},
        "second");
    ASSERT_EQ(run2.exitCode, 0) << run2.errors;
    std::optional<BoardData> againBoard = ReadBoard(again);
    ASSERT_TRUE(againBoard);
    EXPECT_TRUE(TileStates(*againBoard) == TileStates(*playedBoard));
}

TEST_F(JourneyE2ETest, TheNoMovesPopupClosesBackToTheBoardAndItsRestartDealsAfresh) {
    SaveBeforeStart(Data(), GameplayKeys::PlayerLevel, "2");  // the third level: sixteen tiles
    DrawSeedsForTheThirdLevel(Data());
    ScriptedGame g(Data());
    ASSERT_EQ(g.Run({"wait 5", "expect-screen home", "expect-level 3", "press play", "wait 2",
                     "expect-screen gameplay", "expect-tiles-left 16"}),
              "");
    g.h.game->Core().settingsHandler.Variable(Settings::AutoComplete).Value(false);
    auto intoADeadEnd = [&g]() -> int {
        std::optional<Pairs> stuck = ReachableDeadEnd(g, 2);
        if (!stuck) return -1;
        const int left = 16 - 2 * static_cast<int>(stuck->size());
        if (!g.Run(TapPairs(*stuck)).empty()) return -1;
        return g.Run({"wait 3", "expect-screen no_moves"}).empty() ? left : -1;
    };

    // Closed, the popup leaves the dead end as it was.
    const int left = intoADeadEnd();
    ASSERT_GT(left, 0);
    ASSERT_EQ(g.Run({"press close", "wait 1", "expect-screen gameplay",
                     "expect-tiles-left " + std::to_string(left)}),
              "");
    EXPECT_TRUE(g.h.Data().AllCombinations().empty());

    // Its restart deals the level afresh.
    ASSERT_EQ(g.Run({"press restart", "wait 3", "expect-screen gameplay", "expect-tiles-left 16"}), "");
    ASSERT_GT(intoADeadEnd(), 0);
    ASSERT_EQ(g.Run({"press restart", "wait 3", "expect-screen gameplay", "expect-level 3",
                     "expect-tiles-left 16"}),
              "");
    EXPECT_FALSE(g.h.Data().AllCombinations().empty());
}

}  // namespace
}  // namespace mahjong::testing
