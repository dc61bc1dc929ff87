#pragma once
// A reported event's parameters: a name and a value of one of four kinds, in the order sent.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mahjong {

// A parameter's value: text, integer, bool or real.
using EventValue = std::variant<std::string, int64_t, bool, double>;

struct EventParameter {
    std::string name;
    EventValue value;

    EventParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    EventParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    EventParameter(std::string n, T v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    EventParameter(std::string n, bool v) : name(std::move(n)), value(v) {}
    EventParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};
using EventParameters = std::vector<EventParameter>;

// A value as scripts and tests compare it: text as it is, numbers and bools as JSON writes them.
std::string EventValueText(const EventValue& value);

}  // namespace mahjong
