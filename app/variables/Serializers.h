#pragma once
// The text forms of the variable kinds. Each serializer has ToText and FromText; FromText
// throws when the text cannot be read at all (the variable then logs and falls back to its
// default), while the bool and int forms read unparsable text as false and 0.
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/variables/DateTime.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/Language.h"

namespace mahjong {

struct BoolSerializer {
    static std::string ToText(bool value) { return value ? "True" : "False"; }
    // Case-insensitive "true" (surrounding blanks ignored); anything else is false.
    static bool FromText(const std::string& text);
};

struct IntSerializer {
    static std::string ToText(int value) { return std::to_string(value); }
    // Optional sign and decimal digits (surrounding blanks ignored); anything else,
    // including values outside 32 bits, is 0.
    static int FromText(const std::string& text);
};

struct StringSerializer {
    static std::string ToText(const std::string& value) { return value; }
    static std::string FromText(const std::string& text) { return text; }
};

struct DateTimeSerializer {
    static std::string ToText(DateTime value) { return value.ToText(); }
    static DateTime FromText(const std::string& text) { return DateTime::Parse(text); }
};

struct LanguageSerializer {
    static std::string ToText(Language value) { return std::string(LanguageName(value)); }
    static Language FromText(const std::string& text);
};

// Field JSON (records) and general JSON (lists, timers): both are the JSON form of the value.
template <class T>
struct JsonSerializer {
    static std::string ToText(const T& value) { return ToJsonText(value); }
    static T FromText(const std::string& text) { return FromJsonText<T>(text); }
};

// A JSON object whose member names are the decimal keys.
template <class K, class V>
struct IntegerKeyMapSerializer {
    static std::string ToText(const std::map<K, V>& map) {
        OrderedJson j = OrderedJson::object();
        for (const auto& [key, value] : map)
            j[std::to_string(key)] = value;
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    static std::map<K, V> FromText(const std::string& text) {
        const OrderedJson j = ParseBoundedJsonOrThrow<OrderedJson>(text);
        if (!j.is_object()) throw std::invalid_argument("a dictionary must be a JSON object");
        std::map<K, V> map;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& name = it.key();
            K key{};
            auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), key);
            if (ec != std::errc() || end != name.data() + name.size()) {
                throw std::invalid_argument("dictionary key '" + name + "' is not an integer");
            }
            detail::ReadJsonValue(it.value(), map[key]);
        }
        return map;
    }
};

}  // namespace mahjong
