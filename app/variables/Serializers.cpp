#include "app/variables/Serializers.h"

#include <cctype>
#include <string_view>

namespace mahjong {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool BoolSerializer::FromText(const std::string& text) {
    const std::string_view t = Trim(text);
    if (t.size() != 4) return false;
    const char* word = "true";
    for (size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
    }
    return true;
}

int IntSerializer::FromText(const std::string& text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return 0;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    return value;
}

Language LanguageSerializer::FromText(const std::string& text) {
    if (auto language = ParseLanguage(Trim(text))) return *language;
    throw std::invalid_argument("'" + text + "' is not a language");
}

}  // namespace mahjong
