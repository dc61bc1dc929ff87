/*
 * Loads key-to-text tables from JSON and looks up or formats their texts. Both ways of loading
 * parse into a separate table and swap it in only once it is complete, so a failed load leaves the
 * active language alone. Listeners are told after the swap.
 */
#include "engine/Localization.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"

#include "base/Log.h"
#include "engine/Assets.h"

namespace mahjong {

// The name becomes part of a file path, so only letters, digits, '-' and '_' pass; separators and
// dots do not.
bool Localization::ValidName(const std::string& language) {
    bool valid = !language.empty() && language.size() <= 16;
    for (char c : language)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') valid = false;
    if (!valid) Log::Warning("Refused language code \"{}\"", language);
    return valid;
}

bool Localization::Load(const std::string& language, const std::string& folder,
                        const std::string& underneath) {
    if (!ValidName(language) || !_assets) return false;
    auto text = _assets->ReadText(folder + "/" + language + ".json");
    if (!text) return false;
    auto table = Parse(language, *text);
    if (!table) return false;
    // The fallback is optional: if its name is refused or its file is absent or unparsable, the
    // load still succeeds with the gaps left open.
    if (!underneath.empty() && underneath != language && ValidName(underneath)) {
        auto baseText = _assets->ReadText(folder + "/" + underneath + ".json");
        auto base = baseText ? Parse(underneath, *baseText) : std::nullopt;
        size_t filled = 0;
        if (base)
            for (auto& [key, value] : *base)
                if (table->emplace(key, std::move(value)).second) ++filled;
        if (filled > 0) Log::Info("{} texts of {} are missing and read {}", filled, language, underneath);
    }
    Install(language, std::move(*table));
    return true;
}

std::optional<Localization::Table> Localization::Parse(const std::string& language, std::string_view json) {
    // A parse without a result becomes a discarded value, so one check covers both that and a
    // wrong top-level type.
    auto doc = ParseBoundedJson<nlohmann::json>(json).value_or(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Localization table {} is not a JSON object", language);
        return std::nullopt;
    }
    Table table;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    return table;
}

bool Localization::LoadFromText(const std::string& language, std::string_view json) {
    auto table = Parse(language, json);
    if (!table) return false;
    Install(language, std::move(*table));
    return true;
}

void Localization::Install(const std::string& language, Table table) {
    _table = std::move(table);
    _language = language;
    // Called last so that a listener calling Get or Language already sees the new table.
    if (onLoaded) onLoaded(_language);
}

std::string Localization::Get(std::string_view key) const {
    auto it = _table.find(key);
    return it != _table.end() ? it->second : std::string(key);
}

// Works in one pass and does not rescan inserted arguments, so a "{1}" inside an argument stays
// text. "{0} of {1}" with 3 and 10 gives "3 of 10", while "{{0}}" gives "{0}".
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
            // Four digits at most keeps the number within what stoul can convert; "{12345}" is
            // left as written.
            bool digits = !inner.empty() && inner.size() <= 4;
            for (char d : inner)
                digits = digits && std::isdigit(static_cast<unsigned char>(d));
            if (digits) {
                size_t index = std::stoul(std::string(inner));
                if (index < args.size()) {
                    out += args[index];
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by a '{' that starts no usable placeholder; the characters after it are
        // then scanned as usual.
        out += c;
    }
    return out;
}

}  // namespace mahjong
