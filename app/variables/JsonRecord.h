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
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"
#include "base/Log.h"

namespace mahjong {

using OrderedJson = nlohmann::ordered_json;

namespace detail {
template <class J>
void RequireObject(const J& j, const char* type) {
    if (!j.is_object()) throw std::invalid_argument(std::string("a ") + type + " must be a JSON object");
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// The JSON reader turns a number into an integer with a plain conversion, which wraps or
// is undefined for a value outside the integer's range; such a number is refused instead.
template <class Int, class J>
void RequireIntegerRange(const J& j) {
    // Whole numbers convert with wrap-around (4294967297 would read as 1): refused too.
    if (j.is_number_unsigned()) {
        const auto value = j.template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            throw std::out_of_range("the number " + j.dump() + " does not fit an integer member");
        return;
    }
    if (j.is_number_integer()) {
        const auto value = j.template get<std::int64_t>();
        if (std::is_unsigned_v<Int> ? value < 0
                                    : (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
                                       value > static_cast<std::int64_t>(std::numeric_limits<Int>::max())))
            throw std::out_of_range("the number " + j.dump() + " does not fit an integer member");
        return;
    }
    if (!j.is_number_float()) return;
    // A value converts when its whole part lies in the range: strictly between min - 1 and
    // max + 1 (both computed in double; NaN and infinities fail the comparison).
    constexpr double below =
        std::is_signed_v<Int> ? static_cast<double>(std::numeric_limits<Int>::min()) - 1.0 : -1.0;
    constexpr double above = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    const double value = j.template get<double>();
    if (!(value > below && value < above)) {
        throw std::out_of_range("the number " + j.dump() + " does not fit an integer member");
    }
}

// Reads a value as get_to does, refusing numbers that do not fit an integer target, also
// inside arrays and objects of such values. Records go to their own from_json.
template <class J, class T>
void ReadJsonValue(const J& j, T& out) {
    if constexpr (std::is_enum_v<T>) {
        RequireIntegerRange<std::underlying_type_t<T>>(j);
        j.get_to(out);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        RequireIntegerRange<T>(j);
        j.get_to(out);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        if (!j.is_array()) {
            j.get_to(out);  // throws the reader's own type error
            return;
        }
        T items;
        items.reserve(j.size());
        for (const auto& element : j) {
            typename T::value_type item{};
            ReadJsonValue(element, item);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) {
            j.get_to(out);
            return;
        }
        T items;
        for (auto it = j.begin(); it != j.end(); ++it)
            ReadJsonValue(it.value(), items[it.key()]);
        out = std::move(items);
    } else {
        j.get_to(out);
    }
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
    T value{};
    detail::ReadJsonValue(ParseBoundedJsonOrThrow<OrderedJson>(text), value);
    return value;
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
        ::mahjong::detail::ReadJsonValue(*mahjong_json_it, mahjong_json_fresh.m); \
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
