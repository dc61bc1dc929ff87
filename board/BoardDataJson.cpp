// The saved form of a board: one JSON object whose members are the saved fields in
// declaration order; enumerations as their integer values.
#include <cmath>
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

Json Write(const MoveData& move) {
    return Json{{"IDs", move.IDs}, {"click", move.click}, {"firework", move.firework}};
}
Json Write(const TileSetData& set) {
    return Json{{"TileSet", set.TileSet}, {"IDs", set.IDs}};
}

Json Write(const TileData& tile);

template <typename T>
Json WriteList(const std::vector<T>& items) {
    Json list = Json::array();
    for (const T& item : items)
        list.push_back(Write(item));
    return list;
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

Json Write(const TileData& tile) {
    Json object = Json::object();
    TileDataAccess::Fields(tile, [&](const char* name, const auto& field) {
        if constexpr (std::is_enum_v<std::decay_t<decltype(field)>>) {
            object[name] = Int(field);
        } else {
            object[name] = field;
        }
    });
    return object;
}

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

template <typename T>
Json WriteField(const T& field) {
    if constexpr (std::is_enum_v<T>) {
        return Int(field);
    } else if constexpr (std::is_same_v<T, Float2>) {
        return Json{{"x", field.X}, {"y", field.Y}};
    } else if constexpr (std::is_same_v<T, std::vector<TileData>> ||
                         std::is_same_v<T, std::vector<MoveData>> ||
                         std::is_same_v<T, std::vector<TileSetData>>) {
        return WriteList(field);
    } else {
        return Json(field);
    }
}

}  // namespace

std::string BoardData::ToJson(int indent) const {
    Json object = Json::object();
    BoardFields(*this, [&](const char* name, const auto& field) { object[name] = WriteField(field); });
    // Ids come from level text; a stray byte must not make saving fail.
    return object.dump(indent, ' ', false, Json::error_handler_t::replace);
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
