#pragma once
// Field JSON for plain record structs: one member per listed field, named as the field and
// written in the listed order; reading builds a fresh record in which members that are
// absent (or null) keep the struct's construction defaults. Nested records, vectors and
// maps with string keys nest naturally; enumerations are their integer values.
//
//   struct NoAdsOffersData { bool enabled = false; int min_level = 0; };
//   MAHJONG_JSON_RECORD(NoAdsOffersData, enabled, min_level)
//
// Use the macro at namespace scope in the record's namespace. A member of the wrong type,
// or text that is not a JSON object, throws (nlohmann::json::exception or
// std::invalid_argument), which the variables treat as unreadable text.
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace mahjong {

using OrderedJson = nlohmann::ordered_json;

namespace detail {
template <class J>
void RequireObject(const J& j, const char* type) {
    if (!j.is_object()) throw std::invalid_argument(std::string("a ") + type + " must be a JSON object");
}
}  // namespace detail

// Text form of any JSON-convertible value. Invalid UTF-8 in strings is replaced rather than
// thrown, so writing a value never fails.
template <class T>
std::string ToJsonText(const T& value) {
    return OrderedJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Throws on malformed text or a member of the wrong type.
template <class T>
T FromJsonText(const std::string& text) {
    return OrderedJson::parse(text).template get<T>();
}

// Reads a record, logging and falling back to the construction defaults when the text is
// unreadable. For content defaults and other text the game ships.
template <class T>
T RecordFromTextOr(const std::string& text, const std::string& what, T fallback = T{}) {
    try {
        return FromJsonText<T>(text);
    } catch (const std::exception& e) {
        Log::Error("Could not read {} ({}); using built-in defaults", what, e.what());
        return fallback;
    }
}

}  // namespace mahjong

#define MAHJONG_JSON_TO_MEMBER_(m) mahjong_json_j[#m] = mahjong_json_r.m;
#define MAHJONG_JSON_FROM_MEMBER_(m)                                              \
    if (auto mahjong_json_it = mahjong_json_j.find(#m);                           \
        mahjong_json_it != mahjong_json_j.end() && !mahjong_json_it->is_null()) { \
        mahjong_json_it->get_to(mahjong_json_fresh.m);                            \
    }

#define MAHJONG_JSON_RECORD(Type, ...)                                                                       \
    template <class BasicJson, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0> \
    void to_json(BasicJson& mahjong_json_j, const Type& mahjong_json_r) {                                    \
        mahjong_json_j = BasicJson::object();                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MAHJONG_JSON_TO_MEMBER_, __VA_ARGS__))                      \
    }                                                                                                        \
    template <class BasicJson, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0> \
    void from_json(const BasicJson& mahjong_json_j, Type& mahjong_json_r) {                                  \
        ::mahjong::detail::RequireObject(mahjong_json_j, #Type);                                             \
        Type mahjong_json_fresh{};                                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MAHJONG_JSON_FROM_MEMBER_, __VA_ARGS__))                    \
        mahjong_json_r = std::move(mahjong_json_fresh);                                                      \
    }
