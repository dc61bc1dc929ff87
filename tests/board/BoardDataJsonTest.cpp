/*
 * These tests fix the JSON text that a BoardData is saved as and read back from. PlayedBoard deals
 * a level and fills further fields by hand, and several tests send that board through ToJson and
 * then FromJson, which gives back an empty optional and an error text when it refuses the input.
 * The checks go from member order and a lossless round trip to defaults, refusals and damaged
 * bytes. The last test compares the writer with a reference writer at several indentations.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "board/BoardData.h"
#include "board/LevelData.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/ReferenceSavedForm.h"

namespace mahjong {
namespace {

// The example level dealt, then played on a little so every kind of field has content.
BoardData PlayedBoard() {
    ScriptedRandom random;
    LevelData level("10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6", LevelDifficulty::Easy);
    level.ParseLevelData(random);
    level.InitializeConfigs(LevelType::Specific, 0);
    BoardData board;
    // The start parameters go in before the level, because the level then sets its own id and
    // objective but leaves the game type alone. That is why the saved GameType is still Daily,
    // checked below as 2.
    board.Initialize(GameStartParameters(GameType::Daily, "test"));
    board.Initialize(level, {}, random);
    board.TutorialId = "tutorial \"one\"\n";
    board.Tiles[0].SetLocation(TileLocation::Stock);
    board.Tiles[0].IsMerged(true);
    board.Tiles[3].IsSelected(true);
    board.Tiles[3].IsAdventure(true);
    // The two moves differ in id order and in both flags, so a reader that mixed up Moves with
    // WinnableMoves, or click with firework, would change the text on the second write.
    board.Moves.emplace_back(std::vector<int32_t>{0, 3}, true, false);
    board.WinnableMoves.emplace_back(std::vector<int32_t>{3, 0}, false, true);
    board.TilesSets.emplace_back("jade", std::vector<int32_t>{0, 1});
    // A set without ids makes the writer print an empty array inside an object. The last test also
    // writes into TilesSets[1], so this second entry has to exist.
    board.TilesSets.emplace_back("", std::vector<int32_t>{});
    // 11.5 has an exact binary form and can be compared with ==, while 0.3 has none and exercises
    // the printing of rounded floats.
    board.GridSize = {11.5f, 0.3f};
    board.PowerUpsUsage = {1, 0, 2, 0};
    board.GameSaveTimestamp = 4102444800;  // beyond 32 bits
    board.TimeSpent = 95;
    return board;
}

// The keys come out in text order because ordered_json keeps the order of insertion. The plain
// json type sorts its keys, which would hide a member written in the wrong place.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(SavedBoard, MembersInFieldOrder) {
    nlohmann::ordered_json saved = nlohmann::ordered_json::parse(PlayedBoard().ToJson());
    EXPECT_EQ(Keys(saved), (std::vector<std::string>{"Id",
                                                     "Seed",
                                                     "Level",
                                                     "GameType",
                                                     "Difficulty",
                                                     "Objective",
                                                     "TutorialId",
                                                     "Attempt",
                                                     "Tiles",
                                                     "ProgressionId",
                                                     "TilesScheme",
                                                     "TilesCollectionName",
                                                     "TilesSets",
                                                     "Moves",
                                                     "WinnableMoves",
                                                     "GridSize",
                                                     "GameStarted",
                                                     "GameCanceled",
                                                     "GameRestored",
                                                     "RewardsClaimed",
                                                     "ForceHighlightFreeTile",
                                                     "PowerUpsUsage",
                                                     "StuckTotal",
                                                     "TimeSpent",
                                                     "GameSaveTimestamp"}));
    EXPECT_EQ(Keys(saved["Tiles"][0]),
              (std::vector<std::string>{"_id", "_value", "_type", "_tileEffect", "_x", "_y", "_layer",
                                        "_location", "_isFaceUp", "_isInteractable", "_isClickable",
                                        "_isAdventure", "_isSelected", "_isHighlighted", "_isMerged",
                                        "_topFree", "_leftFree", "_rightFree", "_freezeValue"}));
    EXPECT_EQ(Keys(saved["Moves"][0]), (std::vector<std::string>{"IDs", "click", "firework"}));
    EXPECT_EQ(Keys(saved["TilesSets"][0]), (std::vector<std::string>{"TileSet", "IDs"}));
    EXPECT_EQ(Keys(saved["GridSize"]), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(saved["GameType"], 2) << "enumerations as integers";
    // Tile 2 comes from the position 100004 in the level text, which deals a Frozen tile at x 4
    // with freeze value 4. Frozen is therefore the enumerator written as 0.
    EXPECT_EQ(saved["Tiles"][2]["_tileEffect"], 0);
    EXPECT_EQ(saved["Tiles"][2]["_freezeValue"], 4);
    EXPECT_EQ(saved["GridSize"]["x"], 11.5);
}

TEST(SavedBoard, WriteReadWriteGivesTheSameText) {
    BoardData board = PlayedBoard();
    for (int indent : {-1, 2}) {
        // An indent of -1 gives one compact line and 2 gives a multi-line text, so the reader
        // meets the same board with and without whitespace between the tokens.
        const std::string text = board.ToJson(indent);
        std::string error;
        std::optional<BoardData> read = BoardData::FromJson(text, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->ToJson(indent), text);
    }
    std::optional<BoardData> read = BoardData::FromJson(board.ToJson());
    ASSERT_TRUE(read);
    // The fields are also checked by value, since equal texts alone would not reveal a loss that
    // happens on the first write. Cut to a signed 32-bit number, for example, 4102444800 would
    // turn into -192522496.
    EXPECT_EQ(read->GameSaveTimestamp, 4102444800);
    EXPECT_TRUE(read->Tiles[3].IsSelected() && read->Tiles[3].IsAdventure());
    EXPECT_TRUE(read->Tiles[0].IsMerged() && read->Tiles[0].IsInStock());
    EXPECT_EQ(read->Tiles[2].FreezeValue(), 4);
    EXPECT_TRUE(read->GameStarted);
    EXPECT_EQ(read->TutorialId, "tutorial \"one\"\n");
}

TEST(SavedBoard, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    std::optional<BoardData> board =
        BoardData::FromJson(R"({"Id":"5","Tiles":[{"_id":3,"_x":4}],"Later":{"a":[1]}})");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->Id, "5");
    EXPECT_EQ(board->Seed, -1);
    EXPECT_EQ(board->GameType, GameType::Progression);
    // The defaults are those of a freshly constructed board, not those of Reset, which sets
    // GameStarted to true and fills PowerUpsUsage with four zeros.
    EXPECT_FALSE(board->GameStarted);
    EXPECT_TRUE(board->PowerUpsUsage.empty());
    ASSERT_EQ(board->Tiles.size(), 1u);
    EXPECT_EQ(board->Tiles[0].ID(), 3);
    EXPECT_EQ(board->Tiles[0].X(), 4);
    EXPECT_EQ(board->Tiles[0].Effect(), TileEffect::Unknown);
    // The delay is not among the saved tile members, so a tile that was read can get it from its
    // own default alone.
    EXPECT_FLOAT_EQ(board->Tiles[0].FreezeAnimationDelay, 0.5f);

    ASSERT_TRUE(BoardData::FromJson("{}"));
    // Whitespace around the object is accepted, and a nested object may leave out members just as
    // the outer one may: here GridSize has no y.
    ASSERT_TRUE(BoardData::FromJson(" \n{\"GridSize\":{\"x\":3}}\n"));
}

TEST(SavedBoard, UnreadableTextIsAnErrorNamingTheMember) {
    // Each text is paired with a fragment its error must contain. The numbers sit just outside
    // their field's range or far beyond it: 4294967296 is 2^32 and would wrap to 0 in 32 bits,
    // -2147483649 is one below the smallest int32_t, 18446744073709551615 is 2^64 - 1 and would
    // become -1 as an int64_t, and 1e300 exceeds the largest float, about 3.4e38. Wrong kinds are
    // refused rather than converted, so 1 is no boolean and "5" is no integer.
    const std::pair<const char*, const char*> cases[] = {
        {"", "JSON"},
        {"{", "JSON"},
        {"{} trailing", "JSON"},
        {"[]", "not a JSON object"},
        {"\"board\"", "not a JSON object"},
        {R"({"Seed":"5"})", "\"Seed\""},
        {R"({"Seed":1.5})", "\"Seed\""},
        {R"({"Seed":4294967296})", "\"Seed\""},
        {R"({"Seed":-2147483649})", "\"Seed\""},
        {R"({"Id":null})", "\"Id\""},
        {R"({"GameStarted":1})", "\"GameStarted\""},
        {R"({"GameType":"Daily"})", "\"GameType\""},
        {R"({"GameSaveTimestamp":18446744073709551615})", "\"GameSaveTimestamp\""},
        {R"({"Tiles":{}})", "\"Tiles\""},
        {R"({"Tiles":[{"_id":1},{"_x":true}]})", "\"Tiles[1]._x\""},
        {R"({"Tiles":[7]})", "\"Tiles[0]\""},
        {R"({"Moves":[{"IDs":[1,"a"]}]})", "\"Moves[0].IDs[1]\""},
        {R"({"TilesSets":[{"TileSet":3}]})", "\"TilesSets[0].TileSet\""},
        {R"({"GridSize":[1,2]})", "\"GridSize\""},
        {R"({"GridSize":{"x":1e300}})", "\"GridSize.x\""},
        {R"({"PowerUpsUsage":[0,0.5]})", "\"PowerUpsUsage[1]\""},
    };
    for (const auto& [text, mentions] : cases) {
        std::string error;
        EXPECT_FALSE(BoardData::FromJson(text, &error)) << text;
        // Searching for a fragment leaves the rest of the wording free to change. The path is
        // fixed, though: list indexes count from 0, so the bad _x in the second tile is reported
        // as Tiles[1]._x.
        EXPECT_NE(error.find(mentions), std::string::npos) << text << " -> " << error;
    }
}

TEST(SavedBoard, DeeplyNestedOrHostileTextDoesNotCrash) {
    // The brackets are never closed, so this text is invalid as well as deep. A reader that called
    // itself once per bracket could run out of stack before it noticed the missing end.
    std::string deep(100000, '[');
    EXPECT_FALSE(BoardData::FromJson(deep));
    // Thirty arrays inside the object make 31 levels, which must still be accepted. Lowering the
    // depth limit below that would break this check.
    std::string nested = "{\"Later\":" + std::string(30, '[') + std::string(30, ']') + "}";
    EXPECT_TRUE(BoardData::FromJson(nested)) << "unknown members are skipped whatever they hold";
    // Deeper than any record nests: unreadable, before anything walks it.
    std::string error;
    nested = "{\"Later\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    EXPECT_FALSE(BoardData::FromJson(nested, &error));
    // This text is well-formed apart from its depth, so the message has to show that the depth
    // limit was the reason for refusing it.
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // The byte 0xFF cannot occur in UTF-8, and the reader refuses it even inside a string. The
    // writer treats the same byte differently, as the next test shows.
    EXPECT_FALSE(BoardData::FromJson(std::string("{\"Id\":\"\xff\"}")));
}

TEST(SavedBoard, StrayBytesInTextFieldsDoNotStopSaving) {
    BoardData board;
    board.Id = "10003\xff";
    // ToJson must replace the bad byte instead of copying it or throwing. Copied unchanged, it
    // would produce a save that FromJson refuses to load. The one byte comes back as the three
    // bytes EF BF BD.
    std::optional<BoardData> read = BoardData::FromJson(board.ToJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Id, "10003\xEF\xBF\xBD") << "replaced by U+FFFD";
}

// The board's writer prints what the JSON library prints for the same document, character
// for character: every indentation, every kind of member, and the texts and numbers whose
// printing is not plain.
TEST(SavedBoard, WritesWhatTheDocumentDumpWrites) {
    std::vector<std::pair<std::string, BoardData>> boards;
    boards.emplace_back("empty", BoardData());
    boards.emplace_back("played", PlayedBoard());

    // One board per text and one per number that needs care.
    const char withNul[] = "nul \0 and \x01 \x1f \x7f";
    // Besides quotes, backslashes and control characters, the list holds valid multi-byte
    // characters and several ways to break UTF-8: a lone byte, a sequence cut off at the end, one
    // cut off by a following character, an overlong form and a surrogate. The length passed for
    // withNul keeps the zero byte inside the text and drops the terminator; without a length the
    // string would end after "nul ".
    const std::string texts[] = {"",
                                 "plain text 0123",
                                 "say \"quoted\"",
                                 "back\\slash",
                                 "tab\tnew line\ncarriage return\rback\bform\f",
                                 std::string(withNul, sizeof withNul - 1),
                                 "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x80\x84 \xc3\xa9",
                                 "stray \xff byte",
                                 "cut \xe6\x97",
                                 "\xe6\x97 cut then quote \"",
                                 "\xc0\xaf overlong",
                                 "\xed\xa0\x80 surrogate"};
    for (const std::string& text : texts) {
        BoardData board = PlayedBoard();
        // The same text goes into the first member, into an object within a list and into a plain
        // member further on, so escaping is compared at different depths.
        board.Id = text;
        board.TilesSets[1].TileSet = text;
        board.TilesCollectionName = text;
        boards.emplace_back("text " + text, std::move(board));
    }
    // The values around 16777216, which is 2^24, lie where a float stops holding each whole
    // number; -16777217.0f is already rounded to -16777216. Infinity and NaN have no JSON form,
    // and the library prints them as null.
    const float numbers[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -3.0f,
                             8.5f,
                             0.1f,
                             1e-7f,
                             123456.5f,
                             16777215.0f,
                             16777216.0f,
                             -16777217.0f,
                             1e15f,
                             1e20f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::nanf("")};
    for (float number : numbers) {
        BoardData board;
        // The negated copy in y tests each number with both signs, and the two halves of GridSize
        // with different values.
        board.GridSize = {number, -number};
        boards.emplace_back("grid size " + std::to_string(number), std::move(board));
    }
    BoardData extremes = PlayedBoard();
    // The smallest int32_t has no positive counterpart in its own type, so an integer printer that
    // simply negates its input would overflow here. The int64_t minimum below sets the same trap.
    extremes.Seed = std::numeric_limits<int32_t>::min();
    extremes.Level = std::numeric_limits<int32_t>::max();
    extremes.GameSaveTimestamp = std::numeric_limits<int64_t>::min();
    extremes.TimeSpent = -1;
    extremes.GameType = static_cast<GameType>(-7);
    extremes.PowerUpsUsage = {std::numeric_limits<int32_t>::min(), -1, 0};
    extremes.Moves.emplace_back(std::vector<int32_t>{}, false, false);
    boards.emplace_back("extremes", std::move(extremes));
    BoardData late;
    late.GameSaveTimestamp = std::numeric_limits<int64_t>::max();
    late.TilesSets.emplace_back();
    boards.emplace_back("empty lists inside", std::move(late));

    for (const auto& [name, board] : boards) {
        // Indent 0 is a case of its own: it breaks lines without leading spaces, whereas -1 does
        // not break them at all. With 2 fixed boards, 12 texts, 18 numbers and 2 boards of
        // extremes, the loops make 34 * 5 = 170 comparisons.
        for (int indent : {-1, 0, 1, 2, 4}) {
            EXPECT_EQ(board.ToJson(indent), reference::SavedFormThroughDocument(board, indent))
                << name << ", indent " << indent;
        }
    }
}

}  // namespace
}  // namespace mahjong
