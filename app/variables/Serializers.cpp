/*
 * Reads saved text back into bool, int and language values, ignoring surrounding blanks.
 */
#include "app/variables/Serializers.h"

#include <string_view>

#include "app/core/Text.h"

namespace mahjong {

bool BoolSerializer::FromText(const std::string& text) {
    return EqualsIgnoringCase(TrimBlanks(text), "true");
}

int IntSerializer::FromText(const std::string& text) {
    std::string_view t = TrimBlanks(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is stripped by hand; without this
        // check "+-5" would read as -5.
        if (!t.empty() && t.front() == '-') return 0;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    return value;
}

Language LanguageSerializer::FromText(const std::string& text) {
    if (auto language = ParseLanguage(TrimBlanks(text))) return *language;
    // Serialized_Load catches this and returns to the default.
    throw std::invalid_argument("'" + text + "' is not a language");
}

}  // namespace mahjong
