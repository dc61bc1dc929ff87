#include "engine/Localization.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"

#include "base/Log.h"
#include "engine/Assets.h"

namespace mahjong {

bool Localization::Load(const std::string& language, const std::string& folder) {
    bool valid = !language.empty() && language.size() <= 16;
    for (char c : language)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') valid = false;
    if (!valid) {
        Log::Warning("Refused language code \"{}\"", language);
        return false;
    }
    if (!_assets) return false;
    auto text = _assets->ReadText(folder + "/" + language + ".json");
    if (!text) return false;
    return LoadFromText(language, *text);
}

bool Localization::LoadFromText(const std::string& language, std::string_view json) {
    auto doc = ParseBoundedJson<nlohmann::json>(json).value_or(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Localization table {} is not a JSON object", language);
        return false;
    }
    std::map<std::string, std::string, std::less<>> table;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    _table = std::move(table);
    _language = language;
    return true;
}

std::string Localization::Get(std::string_view key) const {
    auto it = _table.find(key);
    return it != _table.end() ? it->second : std::string(key);
}

std::string Localization::FormatIndexed(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            std::string_view inner =
                close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
            bool digits = !inner.empty() && inner.size() <= 4;
            for (char d : inner)
                digits = digits && std::isdigit(static_cast<unsigned char>(d));
            if (digits) {
                size_t index = std::stoul(std::string(inner));
                if (index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace mahjong
