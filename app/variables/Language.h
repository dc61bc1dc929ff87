#pragma once
// The languages of the platform's language list, numbered as the platform numbers them
// (saved and configured values rely on these numbers). Saved by enumerator name.
#include <optional>
#include <string_view>

namespace mahjong {

enum class Language {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

inline constexpr int kLanguageCount = 43;

// The enumerator's name ("English"); "Unknown" for values outside the list.
std::string_view LanguageName(Language language);
// By exact enumerator name, or by its number written in decimal.
std::optional<Language> ParseLanguage(std::string_view text);

}  // namespace mahjong
