// The saved form of a board: one JSON object whose members are the saved fields in
// declaration order; enumerations as their integer values.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"
#include "board/BoardData.h"

namespace mahjong {

using Json = nlohmann::ordered_json;

namespace {

// A member of the wrong type or range; the message starts with the member's path.
class SavedFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const char* expected) {
    throw SavedFormError(fmt::format("member \"{}\": expected {}", path, expected));
}

std::string Child(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

std::string Item(const std::string& path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

template <typename Int>
Int ReadInteger(const Json& value, const std::string& path, const char* expected) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
            Fail(path, expected);
        return static_cast<Int>(value.get<uint64_t>());
    }
    if (!value.is_number_integer()) Fail(path, expected);
    const int64_t v = value.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) Fail(path, expected);
    return static_cast<Int>(v);
}

// Reads each member that is present with read(value, path); absent members are left alone.
template <typename Read>
void Member(const Json& object, std::string_view name, const std::string& path, Read read) {
    auto it = object.find(name);
    if (it != object.end()) read(*it, Child(path, name));
}

void Read(const Json& v, const std::string& path, int32_t& out) {
    out = ReadInteger<int32_t>(v, path, "a 32-bit integer");
}
void Read(const Json& v, const std::string& path, int64_t& out) {
    out = ReadInteger<int64_t>(v, path, "a 64-bit integer");
}
void Read(const Json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) Fail(path, "true or false");
    out = v.get<bool>();
}
void Read(const Json& v, const std::string& path, std::string& out) {
    if (!v.is_string()) Fail(path, "a string");
    out = v.get<std::string>();
}
void Read(const Json& v, const std::string& path, float& out) {
    if (!v.is_number()) Fail(path, "a number");
    const auto f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) Fail(path, "a number in single-precision range");
    out = f;
}
template <typename Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
void Read(const Json& v, const std::string& path, Enum& out) {
    out = static_cast<Enum>(ReadInteger<int32_t>(v, path, "an integer enumeration value"));
}
void Read(const Json& v, const std::string& path, Float2& out) {
    if (!v.is_object()) Fail(path, "an object with \"x\" and \"y\"");
    Member(v, "x", path, [&](const Json& m, const std::string& p) { Read(m, p, out.X); });
    Member(v, "y", path, [&](const Json& m, const std::string& p) { Read(m, p, out.Y); });
}
template <typename T>
void Read(const Json& v, const std::string& path, std::vector<T>& out);

void Read(const Json& v, const std::string& path, MoveData& out) {
    if (!v.is_object()) Fail(path, "a move object");
    Member(v, "IDs", path, [&](const Json& m, const std::string& p) { Read(m, p, out.IDs); });
    Member(v, "click", path, [&](const Json& m, const std::string& p) { Read(m, p, out.click); });
    Member(v, "firework", path, [&](const Json& m, const std::string& p) { Read(m, p, out.firework); });
}
void Read(const Json& v, const std::string& path, TileSetData& out) {
    if (!v.is_object()) Fail(path, "a tile set object");
    Member(v, "TileSet", path, [&](const Json& m, const std::string& p) { Read(m, p, out.TileSet); });
    Member(v, "IDs", path, [&](const Json& m, const std::string& p) { Read(m, p, out.IDs); });
}
void Read(const Json& v, const std::string& path, TileData& out);

template <typename T>
void Read(const Json& v, const std::string& path, std::vector<T>& out) {
    if (!v.is_array()) Fail(path, "an array");
    out.clear();
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        T item;
        Read(v[i], Item(path, i), item);
        out.push_back(std::move(item));
    }
}

template <typename Enum>
int32_t Int(Enum value) {
    return static_cast<int32_t>(value);
}

}  // namespace

// Reads and writes the private saved fields of a tile.
struct TileDataAccess {
    // The saved members of a tile, in saved order.
    template <typename Tile, typename Visit>
    static void Fields(Tile& t, Visit visit) {
        visit("_id", t._id);
        visit("_value", t._value);
        visit("_type", t._type);
        visit("_tileEffect", t._tileEffect);
        visit("_x", t._x);
        visit("_y", t._y);
        visit("_layer", t._layer);
        visit("_location", t._location);
        visit("_isFaceUp", t._isFaceUp);
        visit("_isInteractable", t._isInteractable);
        visit("_isClickable", t._isClickable);
        visit("_isAdventure", t._isAdventure);
        visit("_isSelected", t._isSelected);
        visit("_isHighlighted", t._isHighlighted);
        visit("_isMerged", t._isMerged);
        visit("_topFree", t._topFree);
        visit("_leftFree", t._leftFree);
        visit("_rightFree", t._rightFree);
        visit("_freezeValue", t._freezeValue);
    }
};

namespace {

void Read(const Json& v, const std::string& path, TileData& out) {
    if (!v.is_object()) Fail(path, "a tile object");
    TileDataAccess::Fields(out, [&](const char* name, auto& field) {
        Member(v, name, path, [&](const Json& m, const std::string& p) { Read(m, p, field); });
    });
}

// The saved members of a board, in saved order.
template <typename Board, typename Visit>
void BoardFields(Board& b, Visit visit) {
    visit("Id", b.Id);
    visit("Seed", b.Seed);
    visit("Level", b.Level);
    visit("GameType", b.GameType);
    visit("Difficulty", b.Difficulty);
    visit("Objective", b.Objective);
    visit("TutorialId", b.TutorialId);
    visit("Attempt", b.Attempt);
    visit("Tiles", b.Tiles);
    visit("ProgressionId", b.ProgressionId);
    visit("TilesScheme", b.TilesScheme);
    visit("TilesCollectionName", b.TilesCollectionName);
    visit("TilesSets", b.TilesSets);
    visit("Moves", b.Moves);
    visit("WinnableMoves", b.WinnableMoves);
    visit("GridSize", b.GridSize);
    visit("GameStarted", b.GameStarted);
    visit("GameCanceled", b.GameCanceled);
    visit("GameRestored", b.GameRestored);
    visit("RewardsClaimed", b.RewardsClaimed);
    visit("ForceHighlightFreeTile", b.ForceHighlightFreeTile);
    visit("PowerUpsUsage", b.PowerUpsUsage);
    visit("StuckTotal", b.StuckTotal);
    visit("TimeSpent", b.TimeSpent);
    visit("GameSaveTimestamp", b.GameSaveTimestamp);
}

// Prints the saved form straight from the fields, character for character as the JSON
// library dumps the same document (ordered members, `indent` spaces a level, compact
// when negative), without building the document first: a 144-tile board is 75 KB of
// text, and building it was most of what saving a board cost. Text goes through a small
// buffer so that each piece is a copy, not a call into the string.
class SavedFormWriter {
public:
    SavedFormWriter(std::string& out, int indent) : _out(out), _indent(indent) {}
    SavedFormWriter(const SavedFormWriter&) = delete;
    SavedFormWriter& operator=(const SavedFormWriter&) = delete;

    template <typename Fill>
    void Object(Fill fill) {
        Open('{');
        fill();
        Close('}');
    }

    // Hands what is still buffered to the output; the writer can go on afterwards.
    void Flush() {
        _out.append(_buffer, _used);
        _used = 0;
    }

    // Member names are the field names above, which need no escaping.
    template <typename T>
    void Member(const char* name, const T& value) {
        const std::size_t length = std::strlen(name);
        const std::size_t spaces = _indent >= 0 ? Spaces() : 0;
        // ",\n", the indentation, the quoted name and "": "" in one go when they fit.
        if (spaces + length + 6 <= sizeof _buffer - _used) {
            char* at = _buffer + _used;
            if (!_empty) *at++ = ',';
            _empty = false;
            if (_indent >= 0) {
                *at++ = '\n';
                std::memset(at, ' ', spaces);
                at += spaces;
            }
            *at++ = '"';
            std::memcpy(at, name, length);
            at += length;
            *at++ = '"';
            *at++ = ':';
            if (_indent >= 0) *at++ = ' ';
            _used = static_cast<std::size_t>(at - _buffer);
        } else {
            NextItem();
            Put('"');
            Put(name, length);
            if (_indent >= 0) {
                Put("\": ", 3);
            } else {
                Put("\":", 2);
            }
        }
        Value(value);
    }

    void Value(bool value) {
        if (value) {
            Put("true", 4);
        } else {
            Put("false", 5);
        }
    }
    void Value(int32_t value) { Integer(value); }
    void Value(int64_t value) { Integer(value); }
    void Value(const std::string& value) { String(value); }
    template <typename Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
    void Value(Enum value) {
        Integer(Int(value));
    }
    void Value(const Float2& value) {
        Object([&] {
            Member("x", value.X);
            Member("y", value.Y);
        });
    }
    // Saved as the double the library would hold.
    void Value(float value) { Number(static_cast<double>(value)); }
    void Value(const MoveData& move) {
        Object([&] {
            Member("IDs", move.IDs);
            Member("click", move.click);
            Member("firework", move.firework);
        });
    }
    void Value(const TileSetData& set) {
        Object([&] {
            Member("TileSet", set.TileSet);
            Member("IDs", set.IDs);
        });
    }
    void Value(const TileData& tile);
    template <typename T>
    void Value(const std::vector<T>& items) {
        Open('[');
        for (const T& item : items) {
            NextItem();
            Value(item);
        }
        Close(']');
    }

private:
    void Open(char bracket) {
        Put(bracket);
        ++_depth;
        _empty = true;
    }
    // An empty object or array stays "{}" or "[]" in both forms.
    void Close(char bracket) {
        --_depth;
        if (!_empty && _indent >= 0) Indent();
        Put(bracket);
        _empty = false;
    }
    void NextItem() {
        if (!_empty) Put(',');
        _empty = false;
        if (_indent >= 0) Indent();
    }
    void Indent() {
        Put('\n');
        std::size_t spaces = Spaces();
        while (spaces > 0) {
            if (_used == sizeof _buffer) Flush();
            const std::size_t n = std::min(spaces, sizeof _buffer - _used);
            std::memset(_buffer + _used, ' ', n);
            _used += n;
            spaces -= n;
        }
    }

    std::size_t Spaces() const {
        return static_cast<std::size_t>(_depth) * static_cast<std::size_t>(_indent);
    }

    template <typename Whole>
    void Integer(Whole value) {
        if (sizeof _buffer - _used < 24) Flush();
        _used = static_cast<std::size_t>(std::to_chars(_buffer + _used, _buffer + sizeof _buffer, value).ptr -
                                         _buffer);
    }

    // Whole numbers of single-precision range print as the library prints them ("12.0",
    // "-0.0"); anything else is rare in a board (the grid size) and goes through the library.
    void Number(double value) {
        if (value == std::trunc(value) && std::fabs(value) < 16777216.0) {
            if (std::signbit(value)) Put('-');
            Integer(static_cast<int64_t>(std::fabs(value)));
            Put(".0", 2);
            return;
        }
        const std::string text = Json(value).dump();
        Put(text.data(), text.size());
    }

    // Plain printable ASCII is copied; anything that needs escaping or may not be valid
    // UTF-8 is left to the library, with its replacement of stray bytes.
    void String(const std::string& text) {
        const bool plain = std::all_of(text.begin(), text.end(),
                                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
        if (plain) {
            Put('"');
            Put(text.data(), text.size());
            Put('"');
            return;
        }
        const std::string escaped = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        Put(escaped.data(), escaped.size());
    }

    void Put(char c) {
        if (_used == sizeof _buffer) Flush();
        _buffer[_used++] = c;
    }
    void Put(const char* text, std::size_t size) {
        if (size > sizeof _buffer - _used) {
            Flush();
            if (size > sizeof _buffer) {
                _out.append(text, size);
                return;
            }
        }
        std::memcpy(_buffer + _used, text, size);
        _used += size;
    }

    std::string& _out;
    const int _indent;
    int _depth = 0;
    bool _empty = true;
    std::size_t _used = 0;
    char _buffer[4096];
};

void SavedFormWriter::Value(const TileData& tile) {
    Object([&] {
        TileDataAccess::Fields(tile, [&](const char* name, const auto& field) { Member(name, field); });
    });
}

}  // namespace

std::string BoardData::ToJson(int indent) const {
    std::string out;
    // A dealt board takes about 350 characters a tile (its recorded moves included) in the
    // compact form and 580 indented by two.
    out.reserve(1024 +
                Tiles.size() * (indent < 0 ? 360 : 400 + 90 * static_cast<std::size_t>(std::min(indent, 8))));
    SavedFormWriter writer(out, indent);
    writer.Object([&] {
        BoardFields(*this, [&](const char* name, const auto& field) { writer.Member(name, field); });
    });
    writer.Flush();
    return out;
}

std::optional<BoardData> BoardData::FromJson(std::string_view text, std::string* error) {
    try {
        std::string reason;
        const std::optional<Json> parsed = ParseBoundedJson<Json>(text, &reason);
        if (!parsed) throw SavedFormError(fmt::format("not readable as JSON: {}", reason));
        const Json& root = *parsed;
        if (!root.is_object()) throw SavedFormError("the saved board is not a JSON object");
        BoardData board;
        BoardFields(board, [&](const char* name, auto& field) {
            Member(root, name, "", [&](const Json& m, const std::string& p) { Read(m, p, field); });
        });
        // Moved, never copied: the copy constructor is the partial simulation copy.
        return std::optional<BoardData>(std::move(board));
    } catch (const SavedFormError& e) {
        if (error) *error = e.what();
    } catch (const Json::exception& e) {
        if (error) *error = fmt::format("not readable as JSON: {}", e.what());
    }
    return std::nullopt;
}

}  // namespace mahjong
