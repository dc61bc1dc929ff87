#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"

namespace mahjong {
namespace {

std::string Nested(int depth, char open, char close, const std::string& inner = "1") {
    std::string member = open == '{' ? "\"a\":" : "";
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string(1, open) + member;
    text += open == '{' ? inner : inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(BoundedJson, NestingIsBoundedForArraysAndObjects) {
    const JsonLimits limits;
    for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
        SCOPED_TRACE(open);
        EXPECT_TRUE(ParseBoundedJson<nlohmann::ordered_json>(Nested(limits.maxDepth, open, close)));
        std::string error;
        // Deep enough to overflow a recursive writer's stack.
        EXPECT_FALSE(ParseBoundedJson<nlohmann::ordered_json>(Nested(200000, open, close), &error));
        EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
        EXPECT_FALSE(ParseBoundedJson<nlohmann::json>(Nested(limits.maxDepth + 1, open, close)));
    }
}

TEST(BoundedJson, ManyKeysKeepTheirOrderAndDuplicatesTakeTheLastValueInTheFirstPlace) {
    std::string text = "{";
    const int count = 100000;
    for (int i = count - 1; i >= 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":\"again\",\"k99999\":null}";
    // 100,000 keys read in linear time; a linear look-up per key would take minutes here.
    auto json = ParseBoundedJson<nlohmann::ordered_json>(text);
    ASSERT_TRUE(json);
    ASSERT_EQ(json->size(), static_cast<size_t>(count));
    EXPECT_EQ(json->begin().key(), "k99999");
    EXPECT_TRUE(json->begin().value().is_null());
    EXPECT_EQ((*json)["k5"], "again");
    EXPECT_EQ((*json)["k6"], 6);
    EXPECT_EQ((--json->end()).key(), "k0");

    // A small object with a duplicate, below the size at which the index starts.
    auto small = ParseBoundedJson<nlohmann::ordered_json>(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->dump(), R"({"b":3,"a":2})");
    auto sorted = ParseBoundedJson<nlohmann::json>(R"({"b":1,"a":[true,{"c":null}],"b":3})");
    ASSERT_TRUE(sorted);
    EXPECT_EQ(sorted->dump(), R"({"a":[true,{"c":null}],"b":3})");
}

TEST(BoundedJson, SizeAndSyntaxErrorsAreReported) {
    std::string error;
    EXPECT_FALSE(ParseBoundedJson<nlohmann::json>(std::string(100, ' ') + "1", &error, {64, 8}));
    EXPECT_NE(error.find("more than the 64 allowed"), std::string::npos) << error;
    EXPECT_FALSE(ParseBoundedJson<nlohmann::json>("{\"a\": }", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseBoundedJson<nlohmann::json>("", &error));
    // Malformed text throws the reader's own error, which points at the byte at fault.
    try {
        ParseBoundedJsonOrThrow<nlohmann::ordered_json>("[1, 2,, 3]");
        FAIL() << "no exception";
    } catch (const nlohmann::json::parse_error& e) {
        EXPECT_EQ(e.byte, 7u);
    }
    EXPECT_THROW(ParseBoundedJsonOrThrow<nlohmann::ordered_json>(Nested(100, '[', ']')),
                 std::invalid_argument);
    // Huge numbers: beyond every integer they read as floats, beyond a double they are refused.
    auto huge = ParseBoundedJson<nlohmann::json>("[" + std::string(300, '9') + ", -1e300]");
    ASSERT_TRUE(huge);
    EXPECT_TRUE((*huge)[0].is_number_float());
    for (const char* text : {"1e999999", "-1e999999", "[1, 1e400]"})
        EXPECT_FALSE(ParseBoundedJson<nlohmann::json>(text)) << text;
    EXPECT_FALSE(ParseBoundedJson<nlohmann::json>(std::string(400, '9')));
}

}  // namespace
}  // namespace mahjong
