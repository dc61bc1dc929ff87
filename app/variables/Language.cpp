/*
 * Converts languages to their saved names and back through one name table, accepting decimal
 * numbers as a second input form.
 */
#include "app/variables/Language.h"

#include <charconv>

namespace mahjong {
namespace {

// Indexed by the enumerator's number, so the order must match the enum exactly; a swapped pair
// would silently change what saved names mean. The last entry also answers for numbers outside the
// list.
constexpr std::string_view kNames[kLanguageCount] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view LanguageName(Language language) {
    const int index = static_cast<int>(language);
    return index >= 0 && index < kLanguageCount ? kNames[index] : kNames[kLanguageCount - 1];
}

std::optional<Language> ParseLanguage(std::string_view text) {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (kNames[i] == text) return static_cast<Language>(i);
    }
    int number = -1;
    // The number must take up the whole text: "10" gives English, while "10x", "43" and empty text
    // end in nullopt.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && number >= 0 && number < kLanguageCount) {
        return static_cast<Language>(number);
    }
    return std::nullopt;
}

}  // namespace mahjong
