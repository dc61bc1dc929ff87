// Every shipped localization table against the English one, and which languages the
// player is offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/conditions/Condition.h"
#include "app/facade/Facade.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "base/Dispatcher.h"
#include "engine/Assets.h"
#include "engine/Fonts.h"
#include "engine/Localization.h"
#include "gameplay/shell/LocalizationService.h"

namespace mahjong {
namespace {

namespace fs = std::filesystem;

// MAHJONG_CONTENT_DIR is set by the build, so the shipped tables are read whatever the working
// folder is.
const fs::path kTables = fs::path(MAHJONG_CONTENT_DIR) / "localization";

// Parses without exceptions: a missing or malformed file gives a discarded value, for which
// is_object() is false, so the caller can fail with the file's name. The ordered type keeps the
// file's key order, and reports list keys in that order.
nlohmann::ordered_json ReadTable(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

// What a translation must keep as it stands: placeholders, tags and line breaks.
std::multiset<std::string> Markup(const std::string& text) {
    // Matches numbered placeholders, anything between angle brackets, and line breaks.
    // "<b>{0}</b>" followed by a line break gives four entries, while "{name}" gives none because
    // only digits count.
    static const std::regex kMarkup(R"(\{\d+\}|<[^>]*>|\n)");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kMarkup); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    // The set is sorted, so a translation may reorder its placeholders: "{1} of {0}" equals "{0}
    // of {1}".
    return found;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

TEST(LocalizationTablesTest, EveryTableKeepsInStepWithEnglish) {
    const nlohmann::ordered_json english = ReadTable(kTables / "en.json");
    ASSERT_TRUE(english.is_object());
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(kTables)) {
        // English is the reference and isn't compared with itself; files that aren't JSON are
        // passed over and not counted.
        if (entry.path().extension() != ".json" || entry.path().filename() == "en.json") continue;
        ++tables;
        const std::string name = entry.path().filename().string();
        const nlohmann::ordered_json table = ReadTable(entry.path());
        ASSERT_TRUE(table.is_object()) << name << " is not a JSON object";
        std::vector<std::string> missing, empty, extra, markup;
        for (auto it = english.begin(); it != english.end(); ++it) {
            const auto found = table.find(it.key());
            // The order of these checks matters: get would throw on a missing or non-string entry,
            // and an empty text would otherwise be reported as changed markup. A key lands in one
            // list at most.
            if (found == table.end() || !found->is_string()) {
                missing.push_back(it.key());
            } else if (found->get<std::string>().empty()) {
                empty.push_back(it.key());
            } else if (Markup(found->get<std::string>()) != Markup(it.value().get<std::string>())) {
                markup.push_back(it.key());
            }
        }
        for (auto it = table.begin(); it != table.end(); ++it)
            if (!english.contains(it.key())) extra.push_back(it.key());
        // Expectations, not assertions, so one run reports the problems of all tables that parse.
        EXPECT_TRUE(missing.empty()) << name << " lacks the keys " << Joined(missing) << " of en.json";
        EXPECT_TRUE(empty.empty()) << name << " has empty texts for " << Joined(empty);
        EXPECT_TRUE(markup.empty()) << name << " changes the placeholders, tags or line breaks of "
                                    << Joined(markup);
        EXPECT_TRUE(extra.empty()) << name << " has keys that en.json lacks: " << Joined(extra);
    }
    // Without this count, a folder holding few or no translations would pass, as the loop would
    // have little to check.
    EXPECT_GE(tables, 7) << "tables besides English";
}

TEST(LocalizationTablesTest, MarkupIsCountedNotJustSeen) {
    EXPECT_EQ(Markup("{0} x{1}"), (std::multiset<std::string>{"{0}", "{1}"}));
    // A plain set would see these two texts as equal; a multiset notices the lost repetition.
    EXPECT_NE(Markup("{0} {0}"), Markup("{0}"));
    EXPECT_NE(Markup("<sprite name=\"ad\"> +5"), Markup("+5"));
    EXPECT_EQ(Markup("a\nb"), (std::multiset<std::string>{"\n"}));
}

// The service on a content folder of its own.
class OfferedLanguagesTest : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the table is fully on disk
    // before a Service reads it.
    void Write(const std::string& name, const nlohmann::json& table) {
        fs::create_directories(_root / "localization");
        std::ofstream(_root / "localization" / name) << table.dump();
    }
    void TearDown() override { fs::remove_all(_root); }

    // The process id keeps test processes running side by side out of each other's folder. Within
    // one process, TearDown clears it between tests.
    fs::path _root = fs::temp_directory_path() / ("mahjong_languages_" + std::to_string(::getpid()));
};

struct NotFirstGame : Condition {
    bool IsValid() const override { return false; }
};

// The localization service and what it is wired to, on the tables of a content folder.
struct Service {
    explicit Service(const fs::path& content, Language saved = Language::English)
        : assets(content), localization(&assets), language(dispatcher, "Language", saved) {}
    // Members are built in this order and destroyed in reverse. The service holds on to the
    // others, so it must stay last, and assets and dispatcher must come before the members built
    // from them.
    Assets assets;
    Localization localization;
    Dispatcher dispatcher;
    Facade facade;
    LanguageVariable language;
    TessalyAutoInitializer initializer;
    NotFirstGame firstGame;
    LocalizationService service{localization, assets, facade, language, initializer, firstGame};
};

TEST_F(OfferedLanguagesTest, OnlyCompleteTablesAreOfferedByTheirOwnNames) {
    Write("en.json", {{"play", "Play"}, {"english", "English"}, {"french", "French"}, {"german", "German"}});
    Write("fr.json",
          {{"play", "Jouer"}, {"english", "Anglais"}, {"french", "Français"}, {"german", "Allemand"}});
    // German lacks a key, Italian has an empty text: neither is complete.
    Write("de.json", {{"play", "Spielen"}, {"english", "Englisch"}, {"german", "Deutsch"}});
    Write("it.json", {{"play", ""}, {"english", "Inglese"}, {"french", "Francese"}, {"german", "Tedesco"}});
    Service s(_root);

    // English and French hold all four keys with text. German lacks "french" and Italian has an
    // empty "play", so both are left out, and an empty text counts as missing below.
    EXPECT_EQ(s.service.OfferedLanguages(), (std::vector<Language>{Language::English, Language::French}));
    EXPECT_EQ(s.service.OwnName(Language::French), "Français");
    EXPECT_EQ(s.service.MissingKeys(Language::German), (std::vector<std::string>{"french"}));
    EXPECT_EQ(s.service.MissingKeys(Language::Italian), (std::vector<std::string>{"play"}));
    EXPECT_EQ(s.service.MissingKeys(Language::Thai).size(), 4u) << "no table lacks every key";

    // A saved incomplete language still loads, its missing texts in English.
    s.service.Enable();
    s.language.Value(Language::German);
    // The language change is delivered through the dispatcher, so it has to be drained before the
    // loaded language is checked.
    s.dispatcher.Drain();
    EXPECT_EQ(s.service.LoadedLanguage(), Language::German);
    EXPECT_EQ(s.localization.Get("play"), "Spielen");
    // The German table has no "french", so the English text stands in, while "play" above comes
    // from the German one.
    EXPECT_EQ(s.localization.Get("french"), "French");
    s.service.Disable();
}

// The Japanese table is complete, so only the fonts can rule the language out. It is also the
// saved language, which shows that loading falls back to English.
TEST_F(OfferedLanguagesTest, ALanguageNoFontShowsIsNeitherOfferedNorLoaded) {
    Write("en.json", {{"english", "English"}, {"japanese", "Japanese"}});
    Write("ja.json", {{"english", "英語"}, {"japanese", "日本語"}});
    Service s(_root, Language::Japanese);
    // Fonts that find no file at all: nothing can be shown.
    const fs::path empty = _root / "no_fonts";
    fs::create_directories(empty);
    Fonts fonts{FontLocator(empty)};
    fonts.SetFallbacks({}, {});
    // The fonts must be set before Enable, which loads the saved language. They are declared after
    // the service and so destroyed before it, hence Disable while they still exist.
    s.service.fonts = &fonts;
    // Some systems supply a Japanese font despite the empty folder, and then the case can't be set
    // up.
    if (fonts.CanShow("日本語")) GTEST_SKIP() << "a system font folder shows Japanese";
    EXPECT_EQ(s.service.OfferedLanguages(), (std::vector<Language>{Language::English}));
    s.service.Enable();
    EXPECT_EQ(s.service.LoadedLanguage(), Language::English);
    s.service.Disable();
}

TEST(LocalizationTablesTest, TheShippedLanguagesAreOfferedWhenTheirFontsAreInstalled) {
    Service s(MAHJONG_CONTENT_DIR);
    Fonts fonts;
    s.service.fonts = &fonts;
    const std::vector<Language> offered = s.service.OfferedLanguages();
    for (Language l : {Language::English, Language::French, Language::German, Language::Italian,
                       Language::Portuguese, Language::Russian, Language::Spanish}) {
        // The message lists missing keys; an empty list points to the fonts instead of the table.
        EXPECT_NE(std::find(offered.begin(), offered.end(), l), offered.end())
            << LanguageName(l) << " lacks " << Joined(s.service.MissingKeys(l));
    }
    // One text covers Japanese, simplified Chinese and Korean. Skipping ends the test here, but
    // failures from the loop above still count.
    if (!fonts.CanShow("日本語简体中文한국어"))
        GTEST_SKIP() << "no CJK font installed (scripts/deps.sh installs one)";
    for (Language l : {Language::Japanese, Language::Korean, Language::ChineseSimplified})
        EXPECT_NE(std::find(offered.begin(), offered.end(), l), offered.end())
            << LanguageName(l) << " lacks " << Joined(s.service.MissingKeys(l));
    EXPECT_EQ(s.service.OwnName(Language::German), "Deutsch");
    EXPECT_EQ(s.service.OwnName(Language::Japanese), "日本語");
}

}  // namespace
}  // namespace mahjong
