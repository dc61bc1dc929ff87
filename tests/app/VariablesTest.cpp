/*
 * Checks the typed variables: how a set value is announced, which text it is saved as, and what a
 * variable holds after loading text that is missing, odd or unreadable. The fixture's fake loop
 * owns the dispatcher, which keeps queued notifications until Step, so a test can look at a
 * variable before and after delivery. Serialized_Load and Serialized_Save are the two ends of the
 * text path, and the dirty mark between them decides whether a save produces new text. Most checks
 * compare the written form, since that is what ends up in the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/FrameStepper.h"
#include "app/variables/DictionaryVariable.h"
#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Log.h"

namespace mahjong {

struct SampleRecord {
    int count = 7;  // a construction default that differs from zero
    std::string label;
    std::vector<int> items;
};
MAHJONG_JSON_RECORD(SampleRecord, count, label, items)

namespace {

// GoogleTest builds a new fixture for each test, so no queued notification carries over from one
// test to another.
class VariablesTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
};

TEST_F(VariablesTest, SetNotifiesOnTheNextPassOncePerSetWithTheLatestValue) {
    IntVariable level(loop.dispatcher, "PlayerData_Level");
    std::vector<int> seen;
    Subscription sub1 = level.SubscribeScoped([&](const int& v) { seen.push_back(v); });

    level.Value(1);
    level.Value(2);
    EXPECT_EQ(level.Value(), 2);  // read back at once
    EXPECT_TRUE(seen.empty());    // never inside the setter
    EXPECT_TRUE(level.isDirty());

    loop.Step();
    // Two sets queue two calls, but the value is read at delivery: both calls see 2 and the 1 is
    // never reported.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    loop.Step();
    EXPECT_EQ(seen.size(), 2u);
}

// The setter doesn't compare with the old value, so subscribers can't take a call as proof of a
// change.
TEST_F(VariablesTest, SettingAnEqualValueStillNotifies) {
    BoolVariable flag(loop.dispatcher, "flag", true);
    int calls = 0;
    Subscription sub2 = flag.SubscribeScoped([&] { ++calls; });
    flag.Value(true);
    loop.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(VariablesTest, ForceSerializeNotifiesAtOnceAndMarksDirty) {
    RecordVariable<SampleRecord> record(loop.dispatcher, "record");
    int calls = 0;
    int displayCalls = 0;
    Subscription sub3 = record.SubscribeScoped([&] { ++calls; });
    Subscription sub4 = record.OnDisplayValueChanged.SubscribeScoped([&] { ++displayCalls; });
    // Clears the dirty mark first, so that the mark checked at the end can only come from
    // ForceSerialize.
    record.Serialized_Save();
    ASSERT_FALSE(record.isDirty());

    record.ValueRef().label = "edited in place";
    record.ForceSerialize();
    // The loop was never stepped: unlike a set, ForceSerialize calls both kinds of subscriber
    // before it returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(displayCalls, 1);
    EXPECT_TRUE(record.isDirty());
    EXPECT_NE(record.Serialized_Save().find("edited in place"), std::string::npos);
}

TEST_F(VariablesTest, SerializedSaveWritesOnlyWhenDirtyAndFiresOnSave) {
    IntVariable coins(loop.dispatcher, "coins", 5);
    int saves = 0;
    Subscription onSave = coins.AddOnSave([&] { ++saves; });
    EXPECT_EQ(coins.Serialized(), "5");
    coins.Value(42);
    EXPECT_EQ(coins.Serialized_Save(), "42");
    EXPECT_FALSE(coins.isDirty());
    coins.ValueRef() = 43;  // changed without marking dirty: the last text stands
    EXPECT_EQ(coins.Serialized_Save(), "42");
    // The handler ran for both calls, including the second, which had nothing new to write.
    EXPECT_EQ(saves, 2);
}

struct TextCase {
    const char* text;
    std::string expected;  // the value read back, in its written form
};

TEST_F(VariablesTest, BoolTextIsCaseInsensitiveAndAnythingElseIsFalse) {
    const TextCase cases[] = {{"True", "True"}, {"true", "True"}, {" TRUE ", "True"}, {"False", "False"},
                              {"yes", "False"}, {"1", "False"},   {"truex", "False"}};
    for (const auto& c : cases) {
        // Starts as true, so a False below comes from the text and not from the default.
        BoolVariable v(loop.dispatcher, "b", true);
        v.Serialized_Load(c.text);
        EXPECT_EQ(v.DisplayValue(), c.expected) << c.text;
    }
}

TEST_F(VariablesTest, IntTextIsDecimalAndAnythingElseIsZero) {
    // 2147483648 is one more than an int holds and gives 0 instead of being clamped, while
    // -2147483648 is the lowest int and still fits. Spaces around the number and a single sign are
    // accepted.
    const TextCase cases[] = {
        {"12", "12"},        {"-5", "-5"}, {"+7", "7"},  {" 3 ", "3"},  {"12a", "0"},
        {"2147483648", "0"}, {"1.5", "0"}, {"+-1", "0"}, {"0x10", "0"}, {"-2147483648", "-2147483648"}};
    for (const auto& c : cases) {
        // Starts at 99, so a 0 shows that the text was read as zero rather than replaced by the
        // default.
        IntVariable v(loop.dispatcher, "i", 99);
        v.Serialized_Load(c.text);
        EXPECT_EQ(v.DisplayValue(), c.expected) << c.text;
    }
}

TEST_F(VariablesTest, EmptyStoredTextCountsAsAbsent) {
    StringVariable name(loop.dispatcher, "name", "default");
    // No text is treated like a missing key, so a saved empty string can't be told from one never
    // saved.
    name.Serialized_Load("");
    EXPECT_EQ(name.Value(), "default");
    name.Serialized_Load("Ann");
    EXPECT_EQ(name.Value(), "Ann");
    EXPECT_FALSE(name.isDirty());  // just loaded: not written back until it changes
}

TEST_F(VariablesTest, DateTimeWritesInvariantTextAndReadsItBack) {
    DateTimeVariable when(loop.dispatcher, "when");
    // A date that was never set is the first moment of year 1, not the Unix epoch.
    EXPECT_EQ(when.DisplayValue(), "01/01/0001 00:00:00");
    when.Value(DateTime::FromCivil(2026, 2, 28, 13, 5, 9));
    EXPECT_EQ(when.Serialized_Save(), "02/28/2026 13:05:09");

    // Slashed dates are month first: 2/3/2024 is the third of February. One second before the
    // epoch gives -1, so negative times must survive as well.
    const std::pair<const char*, int64_t> reads[] = {
        {"02/28/2026 13:05:09", DateTime::FromCivil(2026, 2, 28, 13, 5, 9).unixSeconds},
        {"2/3/2024", DateTime::FromCivil(2024, 2, 3).unixSeconds},
        {"2024-02-29T23:59:59Z", DateTime::FromCivil(2024, 2, 29, 23, 59, 59).unixSeconds},
        {"01/01/1970 00:00:00", 0},
        {"12/31/1969 23:59:59", -1},
    };
    for (const auto& [text, seconds] : reads) {
        DateTimeVariable v(loop.dispatcher, "d");
        v.Serialized_Load(text);
        EXPECT_EQ(v.Value().unixSeconds, seconds) << text;
        // Writing the loaded value and parsing it again must give the same moment, whichever form
        // it was read from.
        EXPECT_EQ(DateTime::Parse(v.Value().ToText()), v.Value()) << text;
    }
}

TEST_F(VariablesTest, UnreadableTextLogsAndFallsBackToTheDefaultWithoutNotifying) {
    // A day that February lacks, a word, a thirteenth month and a two-digit year.
    const char* bad[] = {"02/30/2026 10:00:00", "yesterday", "2026-13-01", "1/1/26"};
    for (const char* text : bad) {
        DateTimeVariable v(loop.dispatcher, "PlayerData_LastPlayed", DateTime::FromCivil(2025, 6, 1));
        int calls = 0;
        Subscription sub5 = v.SubscribeScoped([&] { ++calls; });
        ScopedLogCapture log;
        v.Serialized_Load(text);
        // Gives a wrongly queued notification its chance to arrive before the calls are counted.
        loop.Step();
        EXPECT_EQ(v.Value(), DateTime::FromCivil(2025, 6, 1)) << text;
        EXPECT_EQ(calls, 0) << text;
        EXPECT_FALSE(v.isDirty());
        // The message names the variable, the rejected text and the default in its written form.
        EXPECT_TRUE(log.Contains(std::string("Error deserializing PlayerData_LastPlayed with value ") + text +
                                 " and default value 06/01/2025 00:00:00 with exception"))
            << text;
    }
}

TEST_F(VariablesTest, LanguageIsSavedByName) {
    LanguageVariable language(loop.dispatcher, "language");
    EXPECT_EQ(language.Value(), Language::English);
    language.Serialized_Load("French");
    EXPECT_EQ(language.Value(), Language::French);
    // A number is accepted on loading as well, but saving always writes the name.
    language.Serialized_Load("19");
    EXPECT_EQ(language.Value(), Language::Icelandic);
    language.Value(Language::ChineseTraditional);
    EXPECT_EQ(language.Serialized_Save(), "ChineseTraditional");

    ScopedLogCapture log;
    // An unknown name goes back to the default, English, rather than keeping the
    // ChineseTraditional set before.
    language.Serialized_Load("Klingon");
    EXPECT_EQ(language.Value(), Language::English);
    EXPECT_TRUE(log.Contains("Error deserializing language"));
}

TEST_F(VariablesTest, RecordMissingMembersTakeConstructionDefaultsNotTheConfiguredDefault) {
    // The configured default of 100 differs from the 7 a new SampleRecord starts with, which shows
    // where a missing member is taken from.
    RecordVariable<SampleRecord> record(loop.dispatcher, "record", SampleRecord{100, "configured", {1, 2}});
    EXPECT_EQ(record.Value().count, 100);
    EXPECT_EQ(record.Serialized(), R"({"count":100,"label":"configured","items":[1,2]})");

    // The count is absent and becomes 7, the null list ends up empty, and the unknown key is
    // ignored.
    record.Serialized_Load(R"({"label":"loaded","items":null,"unknown":true})");
    EXPECT_EQ(record.Value().count, 7);
    EXPECT_EQ(record.Value().label, "loaded");
    EXPECT_TRUE(record.Value().items.empty());
}

TEST_F(VariablesTest, MalformedRecordResetsToItsDefault) {
    // Broken JSON, two valid documents that aren't objects, a member of the wrong type and a list
    // with one wrong element: each fails the record as a whole.
    const char* bad[] = {"{not json", "[]", "42", R"({"count":"many"})", R"({"items":[1,"x"]})"};
    for (const char* text : bad) {
        RecordVariable<SampleRecord> record(loop.dispatcher, "record", SampleRecord{1, "default", {}});
        // A good load first moves the count to 5, so the return to 1 proves a reset and not just a
        // value left alone.
        record.Serialized_Load(R"({"count":5})");
        ASSERT_EQ(record.Value().count, 5);
        ScopedLogCapture log;
        record.Serialized_Load(text);
        EXPECT_EQ(record.Value().label, "default") << text;
        EXPECT_EQ(record.Value().count, 1) << text;
        EXPECT_TRUE(log.Contains("Error deserializing record")) << text;
    }
}

TEST_F(VariablesTest, SetDefaultValueGivesAFreshCopyWithoutNotifying) {
    RecordVariable<SampleRecord> record(loop.dispatcher, "record", SampleRecord{3, "d", {9}});
    int calls = 0;
    Subscription sub6 = record.SubscribeScoped([&] { ++calls; });
    // Edits the live value only. If it shared its list with the default, the reset below would
    // bring back 9 and 10.
    record.ValueRef().items.push_back(10);
    record.SetDefaultValue();
    loop.Step();
    EXPECT_EQ(record.Value().items, std::vector<int>{9});
    EXPECT_EQ(record.DefaultValue().items, std::vector<int>{9});
    EXPECT_EQ(calls, 0);
}

TEST_F(VariablesTest, DictionaryAndListTextForms) {
    DictionaryVariable_LongInt perDay(loop.dispatcher, "rewarded_by_day");
    perDay.ValueRef()[20260101] = 3;
    perDay.ValueRef()[-4] = 1;
    perDay.ForceSerialize();
    // JSON object keys are texts, so the numeric keys are written in quotes.
    EXPECT_EQ(perDay.Serialized_Save(), R"({"-4":1,"20260101":3})");
    // This key doesn't fit in 32 bits.
    perDay.Serialized_Load(R"({"9000000000":2})");
    EXPECT_EQ(perDay.Get(9000000000), 2);
    // The second argument is returned for a key that is absent.
    EXPECT_EQ(perDay.Get(1, -1), -1);
    ScopedLogCapture log;
    // One key that isn't a number fails the whole dictionary, which falls back to its empty
    // default.
    perDay.Serialized_Load(R"({"day":2})");
    EXPECT_TRUE(perDay.Value().empty());
    EXPECT_TRUE(log.Contains("Error deserializing rewarded_by_day"));

    ListVariable_String steps(loop.dispatcher, "ftue_steps");
    EXPECT_TRUE(steps.AddUnique("first_app_start"));
    // The result tells whether the text was added; a duplicate leaves the list as it was.
    EXPECT_FALSE(steps.AddUnique("first_app_start"));
    EXPECT_EQ(steps.Serialized_Save(), R"(["first_app_start"])");
    steps.Serialized_Load(R"(["a","b"])");
    EXPECT_TRUE(steps.Contains("b"));
}

TEST_F(VariablesTest, InvalidUtf8IsWrittenWithoutThrowing) {
    RecordVariable<SampleRecord> record(loop.dispatcher, "record");
    // The byte 0xff occurs in no valid UTF-8 text. The space after it ends the escape, which would
    // otherwise take in the b that follows.
    record.ValueRef().label = std::string("bad \xff byte");
    // The edit went through ValueRef, so the variable has to be told that it changed.
    record.SetDirty();
    EXPECT_NO_THROW(record.Serialized_Save());
    RecordVariable<SampleRecord> copy(loop.dispatcher, "copy");
    copy.Serialized_Load(record.Serialized());
    // Only the part before the bad byte is compared; what takes the place of that byte is left
    // open.
    EXPECT_EQ(copy.Value().label.substr(0, 4), "bad ");
}

TEST_F(VariablesTest, CloudStorageKeyDropsThePlayerDataPrefix) {
    IntVariable level(loop.dispatcher, "PlayerData_Level");
    EXPECT_TRUE(level.IsPlayerData());
    EXPECT_EQ(level.CloudStorageKey(), "Level");
    IntVariable other(loop.dispatcher, "coins", 0, "Coins");
    // The prefix is dropped from the middle of a key too: cloud_PlayerData_coins becomes
    // cloud_coins. It doesn't turn the variable into player data.
    other.SetCloudStorageKey("cloud_PlayerData_coins");
    EXPECT_FALSE(other.IsPlayerData());
    EXPECT_EQ(other.CloudStorageKey(), "cloud_coins");
    EXPECT_EQ(other.FileId(), "systems");
}

TEST_F(VariablesTest, EachSubscriptionEndsOnItsOwnWithItsHandle) {
    int reloads = 0;
    int lastValue = -1;
    IntVariable level(loop.dispatcher, "level");
    // A handler may take no argument or the new value; each subscription has its own handle.
    Subscription reload = level.SubscribeScoped([&] { ++reloads; });
    Subscription value = level.SubscribeScoped([&](const int& v) { lastValue = v; });
    level.Value(4);
    loop.Step();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(lastValue, 4);
    // Ends only this subscription: the count of reloads stays at 1 while the other handler goes on
    // to see 5.
    reload.Reset();
    level.Value(5);
    loop.Step();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(lastValue, 5);
    EXPECT_EQ(level.SubscriberCount(), 1u);
}

TEST_F(VariablesTest, PendingNotificationOfADestroyedVariableIsSkipped) {
    int calls = 0;
    {
        IntVariable temporary(loop.dispatcher, "temporary");
        // At the closing brace the subscription goes first and then the variable, while the queued
        // notification stays in the dispatcher, which outlives both. Delivering it must not reach
        // the dead variable.
        Subscription sub7 = temporary.SubscribeScoped([&] { ++calls; });
        temporary.Value(1);
    }
    loop.Step();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace mahjong
