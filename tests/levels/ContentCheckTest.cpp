// The content check: the shipped content passes, and a copy with one fault is reported
// with the file and line of the fault, also through mahjong-tool validate-content.
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/tool/Tool.h"
#include "base/Log.h"
#include "levels/ContentCheck.h"
#include "levels/JsonLines.h"
#include "tests/levels/LevelsTestSupport.h"

namespace mahjong {
namespace {

std::string Problems(const ContentCheckResult& result) {
    std::string text;
    for (const ContentProblem& problem : result.problems)
        text += problem.ToString() + "\n";
    return text;
}

// Level files, lines and buckets have lower bounds and may grow; the record count is exact, so a
// new record changes it here and in the summary pattern of PrintsOneSummaryLineWhenAllIsWell.
TEST(ContentCheck, TheShippedContentPasses) {
    ScopedLogCapture quiet;
    const ContentCheckResult result = CheckContent(ContentFiles(MAHJONG_CONTENT_DIR));
    EXPECT_TRUE(result.Passed()) << Problems(result);
    EXPECT_GT(result.levelFiles, 5);
    EXPECT_GT(result.levelLines, 100);
    EXPECT_GT(result.buckets, 10);
    EXPECT_EQ(result.records, 6);
}

// A faulty line must yield exactly one problem, so each row keeps the rest of its line sound; a
// check that also reported a follow-on fault would fail here.
TEST(LevelStringCheck, EachFaultOfALineIsNamed) {
    struct Case {
        const char* line;
        const char* problem;  // part of the one problem expected; null for a sound line
    };
    // Fields are split at "|" and count from 0: id, seeds, faces, one match list for each face,
    // then the layers from 0 up. Without faces, layer 1 is field 4; the faces "1;35" bring the two
    // lists "0;1" and "2;3", which name tile positions, and layer 1 moves to field 6.
    const Case cases[] = {
        {"10001|-1,-1,-1,-1,-1|||0;2", nullptr},
        {"10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6", nullptr},
        {"", "empty line"},
        {"10001 -1,-1", "no \"|\""},
        {"1001|-1,-1,-1,-1,-1|||0;2", "is not bucket * 10000 + n"},
        {" 10001|-1,-1,-1,-1,-1|||0;2", "is not bucket * 10000 + n"},
        {"10001|-1,-1,-1,x,-1|||0;2", "seed entry 3 of field 1 is not an integer"},
        {"10001|-1,-1,-1,-1,-1|||0;2;4", "has 3 tiles"},
        {"10001|-1,-1,-1,-1,-1|||0;0", "second tile on x 0, y 0, layer 1"},
        {"10001|-1,-1,-1,-1,-1||0;2|", "layer 0 (field 3) holds tiles"},
        {"10001|-1,-1,-1,-1,-1||||", "the level has no tiles"},
        {"10001|-1,-1,-1,-1,-1|||0;2;x;4;6", "entry \"x\" of field 4 is not an integer"},
        {"10001|-1,-1,-1,-1,-1|||0;600602", "has no effect digit 1 to 5"},
        {"10001|-1,-1,-1,-1,-1|||0;10002", "has a digit in the 10^4 place"},
        {"10001|-1,-1,-1,-1,-1|1;43|0|1||0;2", "face 43 of field 2"},
        {"10001|-1,-1,-1,-1,-1|1|0;1;2||0;2;4;6", "position 3 is in 0 match lists"},
        {"10001|-1,-1,-1,-1,-1|1;2|0;1", "only 1 match lists"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = CheckLevelString(c.line);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << c.line << ": " << ::testing::PrintToString(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.line << ": " << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.line << ": " << problems[0];
    }
}

TEST(JsonLines, ValuesAreFoundByPointer) {
    const std::string text = "{\n  \"a\": [1,\n    2],\n  \"b\": {\"c/d\": \"x\"},\n  \"e\":\n    {}\n}";
    const JsonLines lines(text);
    EXPECT_EQ(lines.LineOf(""), 1);
    EXPECT_EQ(lines.LineOf("/a/0"), 2);
    EXPECT_EQ(lines.LineOf("/a/1"), 3);
    // In a JSON pointer "~1" stands for a slash inside a key, so this finds the member "c/d" of b.
    EXPECT_EQ(lines.LineOf("/b/c~1d"), 4);
    EXPECT_EQ(lines.LineOf("/e"), 6);
    EXPECT_EQ(lines.LineOf("/a/7"), 2);  // the closest enclosing value
    EXPECT_EQ(JsonLines::LineAt(text, text.find("\"e\"")), 5);
    // Deep nesting is recorded as far as it goes and never recursed into without end.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(JsonLines(deep).LineOf("/0/0/0"), 1);
}

// One fault put into a copy of the shipped content, and where the check must find it.
struct Fault {
    // Becomes the suffix of the test's name, so names must stay distinct once spaces and
    // punctuation have turned into underscores.
    const char* name;
    const char* file;  // relative to the content folder
    std::string (*apply)(std::string text);
    const char* problem;  // part of the message
    int line;             // expected line; 0 when any line will do
};

// Lines count from 1 here, while the vectors indexed in the table's lambdas count from 0. A line
// past the end throws from at().
std::string ReplaceLine(std::string text, int line, const std::string& replacement) {
    std::vector<std::string> lines = SplitLevelLines(text);
    lines.at(static_cast<std::size_t>(line - 1)) = replacement;
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\n" : "") + lines[i];
    return joined;
}

// The replacing edits search for a text of the shipped file. If it is gone, find gives npos and
// replace throws std::out_of_range, so the case fails at the edit itself. The number passed to
// replace is the length of the text sought, such as 7 for [10002], and must change with it.
const Fault kFaults[] = {
    {"line without separator", "levels/regular/16x16.txt",
     [](std::string t) { return ReplaceLine(std::move(t), 3, "30003 no separator"); }, "no \"|\"", 3},
    {"odd tile count", "levels/regular/14x16.txt",
     [](std::string t) {
         const std::string line = SplitLevelLines(t).at(4);
         return ReplaceLine(std::move(t), 5, line + ";9900");
     },
     "tiles are taken in pairs", 5},
    {"empty last line", "levels/daily/16x16.txt", [](std::string t) { return t + "\n"; }, "empty line", 0},
    {"tile on layer 0", "levels/specific.txt",
     [](std::string t) {
         std::string line = SplitLevelLines(t).at(1);
         const std::size_t layerZero = line.find("||");
         line.replace(layerZero, 2, "|2000|");
         return ReplaceLine(std::move(t), 2, line);
     },
     "layer 0", 2},
    {"malformed record default", "config/tiles_schemes.json",
     [](std::string t) { return t.replace(t.find("\"id\": 2"), 7, "\"id\": 2,,"); }, "not JSON", 0},
    {"progression level that does not exist", "config/levels_progression.json",
     [](std::string t) { return t.replace(t.find("[10002]"), 7, "[10099]"); }, "level 10099 does not exist",
     0},
    {"record member of the wrong type", "config/effect_tiles_parameters.json",
     [](std::string t) { return t.replace(t.find("[5, 4"), 5, "[\"5\", 4"); }, "does not read as the record",
     1},
    {"reward item that is no resource", "config/special_ad_offers.json",
     [](std::string t) { return t.replace(t.find("\"bomb\""), 6, "\"Bomb\""); },
     "item \"Bomb\" is no inventory resource", 26},
    {"bucket without a level file", "levels/buckets.json",
     [](std::string t) { return t.replace(t.find("\"x\": 12, \"y\": 12"), 16, "\"x\": 12, \"y\": 10"); },
     "has no level file levels/regular/12x10.txt", 2},
};

class ContentFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ContentFaults, AreReportedWithTheirFileAndLine) {
    const Fault& fault = GetParam();
    TempDir content;
    CopyShippedContent(content);
    const std::string before = ReadFile(content, fault.file);
    ASSERT_FALSE(before.empty()) << fault.file;
    WriteFile(content, fault.file, fault.apply(before));

    std::ostringstream out;
    std::ostringstream err;
    ScriptedRandom random;
    const int status = RunTool({"validate-content", "--content", content.Path().string()}, out, err, random);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out.str(), "");
    const std::string path = (content.Path() / fault.file).string();
    const std::regex place(std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           (fault.line ? ":" + std::to_string(fault.line) : std::string(":[0-9]+")) + ": .*" +
                           std::regex_replace(fault.problem, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
    EXPECT_TRUE(std::regex_search(err.str(), place)) << fault.name << "\n" << err.str();
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, ContentFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names. The cast is needed because isalnum is undefined
                                 // for a negative char.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(ValidateContentTool, PrintsOneSummaryLineWhenAllIsWell) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRandom random;
    EXPECT_EQ(RunTool({"validate-content", "--content", MAHJONG_CONTENT_DIR}, out, err, random), 0)
        << err.str();
    // regex_match has to cover the whole output, so extra text before or after the summary line
    // fails.
    EXPECT_TRUE(
        std::regex_match(out.str(), std::regex("[0-9]+ level files with [0-9]+ lines, [0-9]+ buckets and 6 "
                                               "records checked: 0 problems\n")))
        << out.str();
    EXPECT_EQ(err.str(), "");

    std::ostringstream out2;
    std::ostringstream err2;
    // A missing folder has the status 2 of its own, while the fault cases above ask only for a
    // status other than 0.
    EXPECT_EQ(RunTool({"validate-content", "--content", "/no/such/folder"}, out2, err2, random), 2);
    EXPECT_NE(err2.str().find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace mahjong
