/*
 * Runs the command-line tool in-process through RunTool, with string streams for its output and an
 * injected random generator, and checks the exit status and both texts. Tool captures one run, and
 * Board reads the printed JSON back into a BoardData. The sweeps at the end cover the shipped
 * catalogue: one compares the tool's output with boards built directly, the other compares two
 * writers of the saved form. Dealt text can be compared only when both sides draw the same random
 * sequence, so equal generator seeds are part of the set-up.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/tool/DealCommand.h"
#include "apps/tool/Tool.h"
#include "apps/tool/ToolCatalogue.h"
#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/GameStartParameters.h"
#include "tests/board/RulesTestSupport.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/ReferenceSavedForm.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

// The fields are the id, five seed entries, two faces, two match lists of tile indices, an empty
// field and four positions. Seed entry 0 belongs to very easy and entry 1 to easy, so dealing at
// easy picks 512. The third position, 100004, is the tile expected to be frozen.
constexpr const char* kExample = "10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6";

// A generated level of that many positions in one layer, two grid units apart.
std::string ManyPositions(std::size_t count) {
    std::string level = "1|-1||";
    // Fifty positions fill a row before the next begins: i = 51 gives 1 * 200 + 1 * 2 = 202. Only
    // the first position goes without a separator.
    for (std::size_t i = 0; i < count; ++i)
        level += (i ? ";" : "") + std::to_string((i / 50) * 2 * 100 + (i % 50) * 2);
    return level;
}

// Throws as a programming error deep in the deal would (an .at() out of range).
class FaultyRandom final : public IRandom {
public:
    int Range(int, int) override { throw std::out_of_range("vector::_M_range_check"); }
    float Value() override { throw std::out_of_range("vector::_M_range_check"); }
};

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each call builds its own generator, so two runs with the same arguments and randomSeed draw the
// same values. The level's seed is separate: it comes from the level text or from --seed.
ToolRun Tool(const std::vector<std::string>& args, uint32_t randomSeed = 1) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRandom random(randomSeed);
    int status = RunTool(args, out, err, random);
    return {status, out.str(), err.str()};
}

// A failed parse is recorded without ending the test, and the caller gets a default board, so
// check the tile count before indexing.
BoardData Board(const ToolRun& run) {
    std::string error;
    std::optional<BoardData> board = BoardData::FromJson(run.out, &error);
    EXPECT_TRUE(board) << error;
    return board ? std::move(*board) : BoardData();
}

TEST(ToolDeal, ExampleLevelPrintsTheSavedBoard) {
    ToolRun run = Tool({"deal", "--level", kExample, "--difficulty", "easy"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    BoardData board = Board(run);
    // Reading the output and writing it again must give the same text, plus the one line end the
    // tool adds.
    EXPECT_EQ(board.ToJson(2) + "\n", run.out) << "the output is the saved form";
    EXPECT_EQ(board.Seed, 512);
    EXPECT_EQ(board.Difficulty, LevelDifficulty::Easy);
    EXPECT_EQ(board.GameType, GameType::Progression);
    EXPECT_EQ(board.Level, -1);
    ASSERT_EQ(board.Tiles.size(), 4u);
    // The four tiles stand in a row, so only the two ends have a free side.
    const bool interactable[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board.Tiles[i].Layer(), 1);
        EXPECT_EQ(board.Tiles[i].IsInteractable(), interactable[i]) << i;
    }
    EXPECT_EQ(board.Tiles[2].Effect(), TileEffect::Frozen);
    // Tile 1 is written without an effect, so its neighbours alone block it, unlike the frozen
    // tile 2.
    EXPECT_FALSE(board.Tiles[1].LeftFree() || board.Tiles[1].RightFree());
}

TEST(ToolDeal, OptionsReachTheBoard) {
    BoardData board = Board(Tool({"deal", "--level", kExample, "--seed", "-7", "--game-type", "adventure",
                                  "--objective", "memory_tiles"}));
    EXPECT_EQ(board.Seed, -7);
    EXPECT_EQ(board.Difficulty, LevelDifficulty::Medium) << "default difficulty";
    EXPECT_EQ(board.GameType, GameType::Adventure);
    EXPECT_EQ(board.Objective, LevelObjective::memory_tiles);

    EXPECT_EQ(Board(Tool({"deal", "--level", kExample, "--game-type", "daily"})).GameType, GameType::Daily);
    EXPECT_EQ(Board(Tool({"deal", "--level", kExample, "--difficulty", "Very Hard"})).Difficulty,
              LevelDifficulty::VeryHard);
}

TEST(ToolDeal, BadInputIsOneLineOnStderrAndStatusTwo) {
    // Each case pairs the arguments with a fragment its message must contain, so a refusal for
    // some other reason does not pass. For example, 1|1||0;2;4 has three positions, which cannot
    // be paired off, and 99999999999 does not fit a 32-bit seed. ManyPositions goes two over the
    // limit, not one, so that the count stays even and the odd-count refusal cannot answer
    // instead. /dev/zero has no end, so it must be turned down by its file type.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"deal", "--level", "10003"}, "\"|\""},
        {{"deal", "--level", "1|1|1|0;x|0;2"}, "match list 0"},
        {{"deal", "--level", "1|x|1|0;1|0;2", "--difficulty", "very easy"}, "seed entry 0"},
        {{"deal", "--level", "1|1|1|0;1|0;0"}, "second tile"},
        {{"deal", "--level", kExample, "--seed", "12a"}, "--seed"},
        {{"deal", "--level", kExample, "--seed", "99999999999"}, "--seed"},
        {{"deal", "--level", kExample, "--colour", "red"}, "--colour"},
        {{"deal", "--level", kExample, "--game-type", "weekly"}, "weekly"},
        {{"deal", "--level", "1|1||0;2;4"}, "even number of tile positions"},
        {{"deal", "--id", "10099"}, "--id 10099: no such level"},
        {{"deal", "--level", kExample, "--id", "10003"}, "exactly one"},
        {{"deal"}, "exactly one"},
        {{"shuffle"}, "unknown sub-command \"shuffle\""},
        {{}, "subcommand"},
        {{"deal", "--level", "bad\nid|1|1|0;1|0;2"}, "level id \"bad id\""},
        // Faces and codes that are not integers are skipped; a level left without tiles is not dealt.
        {{"deal", "--level", "10003|-1||\u0660;\u0662"}, "--level: the level has no tiles"},
        {{"deal", "--level", "10003|-1||"}, "no tiles"},
        {{"deal", "--level", ManyPositions(kMaxDealPositions + 2)}, "more than the 1000 the tool deals"},
        {{"deal", "--level", "1|-1||" + std::string(kMaxDealLevelBytes, ';')}, "bytes, more than the"},
        {{"deal", "--level-file", "/nonexistent/level.txt"}, "--level-file /nonexistent/level.txt"},
        {{"deal", "--level-file", "/dev/zero"}, "not a regular file"},
        {{"deal", "--level-file", "/tmp"}, "not a regular file"},
        {{"deal", "--level-file", "/dev/null", "--level", kExample}, "exactly one"},
    };
    for (const auto& [args, mentions] : cases) {
        ToolRun run = Tool(args);
        // One case passes no arguments, and back() on an empty vector is undefined.
        std::string shown = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        // Exactly one line end, even for the level id that holds a line break: the message shows
        // it as a space.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
        EXPECT_NE(run.err.find(mentions), std::string::npos) << shown << ": " << run.err;
    }
}

TEST(ToolDeal, GeneratedLayoutsAreDealtWithTheirWinnableMoves) {
    // The 36-tile pyramid without faces; the seed fixes positions and moves, the engine
    // draws the faces.
    const std::string level = testlayouts::GeneratedLevelString("30002", 4711, testlayouts::Pyramid36());
    // The level is the same and only the generator seed differs, so any difference comes from the
    // engine's draws.
    ToolRun first = Tool({"deal", "--level", level}, 1);
    ToolRun second = Tool({"deal", "--level", level}, 2);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    BoardData a = Board(first);
    BoardData b = Board(second);
    EXPECT_EQ(a.Seed, 4711);
    ASSERT_EQ(a.Tiles.size(), 36u);
    ASSERT_EQ(b.Tiles.size(), 36u);
    for (std::size_t i = 0; i < a.Tiles.size(); ++i) {
        EXPECT_EQ(a.Tiles[i].ID(), static_cast<int32_t>(i));
        EXPECT_EQ(a.Tiles[i].GridPosition(), b.Tiles[i].GridPosition()) << "tile " << i;
    }
    // 36 tiles taken two at a time make 18 moves.
    EXPECT_EQ(a.WinnableMoves.size(), 18u);
    EXPECT_EQ(a.WinnableMoves, b.WinnableMoves);
    // The faces were drawn separately for the two boards, so the shared moves have to be tried on
    // each.
    EXPECT_TRUE(ClearedByWinnableMoves(a));
    EXPECT_TRUE(ClearedByWinnableMoves(b));

    // --seed replaces the level's seed.
    BoardData other = Board(Tool({"deal", "--level", level, "--seed", "4712"}));
    EXPECT_EQ(other.Seed, 4712);
    // 4711 and 4712 must lead to different solutions, which shows the option reaches the
    // generation and is not merely stored.
    EXPECT_NE(other.WinnableMoves, a.WinnableMoves);
    EXPECT_TRUE(ClearedByWinnableMoves(other));
}

TEST(ToolDeal, ALevelFileDealsAsTheSameLevelOnTheCommandLine) {
    const std::string level = testlayouts::GeneratedLevelString("30002", 4711, testlayouts::Pyramid36());
    const std::string path = ::testing::TempDir() + "tool-deal-level.txt";
    // Binary mode writes the CR LF unchanged on every platform. The stream is a temporary, so the
    // file is flushed and closed when this statement ends, before the tool opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level << "\r\n";
    ToolRun fromFile = Tool({"deal", "--level-file", path});
    ToolRun inline_ = Tool({"deal", "--level", level});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // Both runs use the default randomSeed of 1, so equal text shows that the line end was
    // dropped.
    EXPECT_EQ(fromFile.out, inline_.out);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level << "\n" << kExample << "\n";
    ToolRun twoLines = Tool({"deal", "--level-file", path});
    EXPECT_EQ(twoLines.status, 2);
    EXPECT_NE(twoLines.err.find("more than one line"), std::string::npos) << twoLines.err;
    std::remove(path.c_str());
}

// Only bad input is exit 2: a fault of the tool is reported as such, with exit 1.
TEST(ToolDeal, AProgrammingErrorIsAnInternalErrorNotBadInput) {
    // Tool is not used here because it brings its own working generator.
    std::ostringstream out;
    std::ostringstream err;
    FaultyRandom random;
    const int status = RunTool({"deal", "--level", "10003|-1|1;35|0;1|2;3||0;2;100004;6"}, out, err, random);
    EXPECT_EQ(status, 1) << err.str();
    EXPECT_NE(err.str().find("internal error"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST(ToolDeal, HelpGoesToStdout) {
    ToolRun run = Tool({"deal", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--level"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// A named sub-command is set up alone; its help and a wrong option still read as the
// whole tool's would.
TEST(ToolDeal, EachSubCommandRunsWhenNamedFirst) {
    for (const char* name : {"deal", "count-levels", "validate-content", "rate", "find-seeds", "review",
                             "find-unsolvable", "solve", "survey-solvable", "daily"}) {
        ToolRun help = Tool({name, "--help"});
        EXPECT_EQ(help.status, 0) << name << ": " << help.err;
        EXPECT_NE(help.out.find(std::string("mahjong-tool ") + name), std::string::npos) << name;
        ToolRun wrong = Tool({name, "--no-such-option"});
        EXPECT_EQ(wrong.status, 2) << name;
        EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << name << ": " << wrong.err;
    }
    ToolRun all = Tool({"--help"});
    EXPECT_NE(all.out.find("survey-solvable"), std::string::npos) << all.out;
    ToolRun two = Tool({"deal", "count-levels"});
    EXPECT_EQ(two.status, 2) << two.err;
    EXPECT_EQ(Tool({"deal", "--no-such-option"}).err,
              "mahjong-tool: The following argument was not expected: --no-such-option\n");
}

// Passes the draws on to a generator that can be swapped, so that one catalogue can draw
// from a fresh generator for each level.
class ForwardingRandom final : public IRandom {
public:
    // Not owned, and null until the test sets it. Both draws go through it unchecked, so it must
    // point to a live generator before the first draw.
    IRandom* target = nullptr;
    int Range(int min, int max) override { return target->Range(min, max); }
    float Value() override { return target->Value(); }
};

// A level of the whole catalogue dealt with the deal command's defaults; none for an id
// that does not deal.
std::optional<BoardData> CatalogueBoard(ToolCatalogue& catalogue, const std::string& id, IRandom& random,
                                        std::optional<int32_t> seed = std::nullopt) {
    std::optional<LevelData> level = catalogue.Reader().GetLevelData(id, 0, LevelDifficulty::Medium);
    if (!level) return std::nullopt;
    if (seed) level->Seed = *seed;
    // Set before the parameters below are filled, since they copy the objective from the level.
    level->Objective = GameData::ParseLevelObjective("");
    GameStartParameters parameters(GameType::Progression, "tool");
    parameters.difficulty = LevelDifficulty::Medium;
    parameters.objective = level->Objective;
    BoardData board;
    board.Initialize(parameters);
    board.Initialize(*level, {}, random);
    return std::optional<BoardData>(std::move(board));
}

// What `deal --id ID` printed when it loaded the whole catalogue.
std::string FullCatalogueDeal(ToolCatalogue& catalogue, const std::string& id, IRandom& random) {
    // An empty string marks an id that does not deal. A dealt board ends in a line break, so the
    // two cannot be confused.
    std::optional<BoardData> board = CatalogueBoard(catalogue, id, random);
    return board ? board->ToJson(2) + "\n" : std::string();
}

// The ids of every level line of the shipped catalogue.
std::vector<std::string> ShippedIds(const LevelsContent& content) {
    std::vector<std::string> ids;
    auto addIds = [&](const LevelTextFile& file) {
        // A line without a bar holds no level and is passed over. Repeated ids are kept.
        for (const std::string& line : file.lines)
            if (line.find('|') != std::string::npos) ids.push_back(LevelIdOf(line));
    };
    addIds(content.specific);
    for (const std::vector<LevelTextFile>& family : content.families)
        for (const LevelTextFile& file : family)
            addIds(file);
    return ids;
}

// Dealing by id reads only the level's own bucket file and records; every shipped level
// must still come out bit for bit as from the whole catalogue, engine draws included.
TEST(ToolDeal, EveryShippedIdDealsAsFromTheWholeCatalogue) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    ForwardingRandom random;
    // The generator has no target yet, so building the catalogue must not draw from it.
    ToolCatalogue catalogue(DefaultContentDir(), random);
    const std::vector<std::string> ids = ShippedIds(catalogue.Reader().Content());
    ASSERT_GT(ids.size(), 400u);

    std::size_t dealt = 0;
    for (const std::string& id : ids) {
        // The first id uses 17, and the seed grows by one after each level dealt; an id that does
        // not deal leaves it unchanged. Both sides get the same value, so their draws run in step.
        const uint32_t seed = static_cast<uint32_t>(dealt) + 17;
        ScriptedRandom before(seed);
        // This generator lives for one pass only, so the target is set anew each time, ahead of
        // the deal. Draws by the catalogue and by the board then advance the same sequence, as in
        // a fresh tool run.
        random.target = &before;
        const std::string expected = FullCatalogueDeal(catalogue, id, before);
        ToolRun run = Tool({"deal", "--id", id}, seed);
        // An id the whole catalogue cannot deal must be refused by the tool as bad input.
        if (expected.empty()) {
            EXPECT_EQ(run.status, 2) << id;
            continue;
        }
        ASSERT_EQ(run.status, 0) << id << ": " << run.err;
        EXPECT_EQ(run.out, expected) << id;
        ++dealt;
    }
    EXPECT_GT(dealt, 400u);
}

// The saved form is printed straight from the board; it must read as the JSON library's
// dump of the same document for every shipped level, as dealt and part-way through play
// (tiles taken, frozen tiles thawing, selections and power-ups).
TEST(ToolDeal, EveryShippedBoardIsWrittenAsTheDocumentDumpWritesIt) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    // One generator runs on through the whole sweep. That is enough here, since both writers get
    // the same board and no second deal has to match.
    ScriptedRandom random(5);
    ToolCatalogue catalogue(DefaultContentDir(), random);
    std::size_t boards = 0;
    for (const std::string& id : ShippedIds(catalogue.Reader().Content())) {
        // Two seeds per id double the boards, hence the bound of 800 below.
        for (int32_t seed : {7, 90001}) {
            std::optional<BoardData> board = CatalogueBoard(catalogue, id, random, seed);
            if (!board) continue;
            ++boards;
            EXPECT_EQ(board->ToJson(2), reference::SavedFormThroughDocument(*board, 2)) << id;
            EXPECT_EQ(board->ToJson(), reference::SavedFormThroughDocument(*board)) << id;

            // Half the recorded solution played, then a tile selected and highlighted.
            const std::size_t half = board->WinnableMoves.size() / 2;
            // Half rounds down: 7 recorded moves would play 3.
            for (std::size_t m = 0; m < half; ++m) {
                std::vector<TileData*> tiles;
                for (int32_t tileId : board->WinnableMoves[m].IDs)
                    if (TileData* t = board->GetTile(tileId)) tiles.push_back(t);
                if (tiles.empty()) continue;
                board->MoveTilesToStock(tiles);
                board->AddMove(tiles, m % 2 == 0, false);
            }
            std::vector<TileData*> left = board->BoardTiles();
            // front() and back() need at least one tile; a single tile left would be both selected
            // and highlighted.
            if (!left.empty()) {
                left.front()->IsSelected(true);
                left.back()->IsHighlighted(true);
            }
            board->UsePowerUp(PowerUps::Hint);
            board->GameStarted = true;
            board->TimeSpent = 61;
            EXPECT_EQ(board->ToJson(2), reference::SavedFormThroughDocument(*board, 2)) << id << " in play";
        }
    }
    EXPECT_GT(boards, 800u);
}

}  // namespace
}  // namespace mahjong
