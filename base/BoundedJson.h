#pragma once
// Reading JSON that comes from outside (remote values and their cache, saved records,
// content, script and tool inputs). nlohmann's own reader has two weak spots for such text:
// `ordered_json` looks object keys up linearly, so an object of n keys costs n^2, and the
// recursive writer and some readers overflow the stack on deep nesting. This reader builds
// the same document in linear time, refuses nesting deeper than a bound and text larger
// than a bound, and never throws for bad text.
//
// Include it only where nlohmann_json is linked.
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mahjong {

struct JsonLimits {
    // Far beyond any record of the game (a saved board of the largest layouts is a few
    // hundred kilobytes), small enough to parse in well under a frame's budget of a second.
    std::size_t maxBytes = 4u << 20;
    // Records nest five or six levels deep; the bound leaves ample room.
    int maxDepth = 64;
};

namespace detail {

template <class Json>
class BoundedJsonBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;
    using object_t = typename Json::object_t;

    BoundedJsonBuilder(Json& root, int maxDepth) : _root(root), _maxDepth(maxDepth) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(number_integer_t value) { return Add(value); }
    bool number_unsigned(number_unsigned_t value) { return Add(value); }
    bool number_float(number_float_t value, const string_t&) { return Add(value); }
    bool string(string_t& value) { return Add(std::move(value)); }
    bool binary(binary_t& value) { return Add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        Frame& frame = _stack.back();
        auto& object = frame.node->template get_ref<object_t&>();
        if constexpr (kOrderedObjects) {
            // ordered_map is a vector of members underneath.
            auto& members = static_cast<typename object_t::Container&>(object);
            // Duplicates keep their first place and take the last value, as nlohmann does.
            // Small objects are searched; larger ones get an index, so n keys cost n.
            if (frame.index.empty() && members.size() >= kIndexFrom) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    frame.index.emplace(members[i].first, i);
            }
            std::size_t at = members.size();
            if (frame.index.empty()) {
                for (std::size_t i = 0; i < members.size() && at == members.size(); ++i)
                    if (members[i].first == name) at = i;
            } else if (auto found = frame.index.find(name); found != frame.index.end()) {
                at = found->second;
            }
            if (at == members.size()) {
                if (!frame.index.empty()) frame.index.emplace(name, at);
                members.emplace_back(std::move(name), nullptr);
            }
            _member = &members[at].second;
        } else {
            _member = &object[std::move(name)];
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        if (const auto* syntax = dynamic_cast<const nlohmann::detail::parse_error*>(&e))
            syntaxError.emplace(*syntax);
        return false;
    }

    std::string error;
    // Kept so that callers can point at the byte at fault.
    std::optional<nlohmann::detail::parse_error> syntaxError;

private:
    // ordered_map keeps its members in a vector; std::map finds keys by itself.
    static constexpr bool kOrderedObjects =
        !std::is_same_v<object_t, std::map<string_t, Json, typename object_t::key_compare,
                                           typename object_t::allocator_type>>;
    static constexpr std::size_t kIndexFrom = 16;

    struct Frame {
        Json* node;
        std::unordered_map<string_t, std::size_t> index;
    };

    template <class Value>
    Json* Place(Value&& value) {
        if (_stack.empty()) {
            _root = Json(std::forward<Value>(value));
            return &_root;
        }
        Json* parent = _stack.back().node;
        if (parent->is_array()) {
            auto& items = parent->template get_ref<typename Json::array_t&>();
            items.emplace_back(std::forward<Value>(value));
            return &items.back();
        }
        *_member = Json(std::forward<Value>(value));
        return _member;
    }

    template <class Value>
    bool Add(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }

    bool Open(Json container) {
        if (static_cast<int>(_stack.size()) >= _maxDepth) {
            error = "nested deeper than " + std::to_string(_maxDepth) + " levels";
            return false;
        }
        _stack.push_back(Frame{Place(std::move(container)), {}});
        return true;
    }

    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    int _maxDepth;
    std::vector<Frame> _stack;
    Json* _member = nullptr;
};

template <class Json>
std::optional<Json> ParseBoundedJson(std::string_view text, std::string* error,
                                     std::optional<nlohmann::detail::parse_error>* syntaxError,
                                     JsonLimits limits) {
    auto fail = [&](std::string reason) -> std::optional<Json> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) {
        return fail("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(limits.maxBytes) + " allowed");
    }
    Json root;
    detail::BoundedJsonBuilder<Json> builder(root, limits.maxDepth);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (ok) return root;
    if (syntaxError != nullptr && builder.syntaxError) syntaxError->emplace(*builder.syntaxError);
    return fail(builder.error.empty() ? std::string("not JSON") : builder.error);
}

}  // namespace detail

// The document, or none with the reason in *error.
template <class Json>
std::optional<Json> ParseBoundedJson(std::string_view text, std::string* error = nullptr,
                                     JsonLimits limits = {}) {
    return detail::ParseBoundedJson<Json>(text, error, nullptr, limits);
}

// Malformed text throws nlohmann's parse_error (which names the byte at fault); text too
// large or too deep throws std::invalid_argument.
template <class Json>
Json ParseBoundedJsonOrThrow(std::string_view text, JsonLimits limits = {}) {
    std::string error;
    std::optional<nlohmann::detail::parse_error> syntaxError;
    std::optional<Json> json = detail::ParseBoundedJson<Json>(text, &error, &syntaxError, limits);
    if (syntaxError) throw *syntaxError;
    if (!json) throw std::invalid_argument(error);
    return std::move(*json);
}

}  // namespace mahjong
