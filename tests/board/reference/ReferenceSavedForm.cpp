/*
 * Builds the saved form of a board as a complete JSON document in memory and then prints it. The
 * Write overloads turn moves, tile sets and tiles into objects, List gathers them into arrays, and
 * SavedFormThroughDocument places these among the board's own members. The ordered JSON type keeps
 * members in insertion order, so the order of the assignments is the order in the text.
 */
#include "tests/board/reference/ReferenceSavedForm.h"

#include <nlohmann/json.hpp>

namespace mahjong::reference {

namespace {

using Json = nlohmann::ordered_json;

// Enums are saved as their numbers, so renumbering an enumerator changes the saved text.
template <typename Enum>
int32_t Int(Enum value) {
    return static_cast<int32_t>(value);
}

Json Write(const MoveData& move) {
    return Json{{"IDs", move.IDs}, {"click", move.click}, {"firework", move.firework}};
}

Json Write(const TileSetData& set) {
    return Json{{"TileSet", set.TileSet}, {"IDs", set.IDs}};
}

// Member by member through the public accessors, so that the member list is written out
// a second time here rather than shared with the writer under test.
Json Write(const TileData& t) {
    Json o = Json::object();
    o["_id"] = t.ID();
    o["_value"] = t.Value();
    o["_type"] = Int(t.Type());
    o["_tileEffect"] = Int(t.Effect());
    o["_x"] = t.X();
    o["_y"] = t.Y();
    o["_layer"] = t.Layer();
    o["_location"] = Int(t.Location());
    o["_isFaceUp"] = t.IsFaceUp();
    o["_isInteractable"] = t.IsInteractable();
    o["_isClickable"] = t.IsClickable();
    o["_isAdventure"] = t.IsAdventure();
    o["_isSelected"] = t.IsSelected();
    o["_isHighlighted"] = t.IsHighlighted();
    o["_isMerged"] = t.IsMerged();
    o["_topFree"] = t.TopFree();
    o["_leftFree"] = t.LeftFree();
    o["_rightFree"] = t.RightFree();
    o["_freezeValue"] = t.FreezeValue();
    return o;
}

template <typename T>
Json List(const std::vector<T>& items) {
    // Starts as an explicit array so that an empty vector is written as [] and not as null.
    Json list = Json::array();
    for (const T& item : items)
        list.push_back(Write(item));
    return list;
}

}  // namespace

std::string SavedFormThroughDocument(const BoardData& b, int indent) {
    Json o = Json::object();
    o["Id"] = b.Id;
    o["Seed"] = b.Seed;
    o["Level"] = b.Level;
    o["GameType"] = Int(b.GameType);
    o["Difficulty"] = Int(b.Difficulty);
    o["Objective"] = Int(b.Objective);
    o["TutorialId"] = b.TutorialId;
    o["Attempt"] = b.Attempt;
    o["Tiles"] = List(b.Tiles);
    o["ProgressionId"] = b.ProgressionId;
    o["TilesScheme"] = b.TilesScheme;
    o["TilesCollectionName"] = b.TilesCollectionName;
    o["TilesSets"] = List(b.TilesSets);
    o["Moves"] = List(b.Moves);
    o["WinnableMoves"] = List(b.WinnableMoves);
    // A braced list of pairs that each start with a string becomes an object, here with members x
    // and y.
    o["GridSize"] = Json{{"x", b.GridSize.X}, {"y", b.GridSize.Y}};
    o["GameStarted"] = b.GameStarted;
    o["GameCanceled"] = b.GameCanceled;
    o["GameRestored"] = b.GameRestored;
    o["RewardsClaimed"] = b.RewardsClaimed;
    o["ForceHighlightFreeTile"] = b.ForceHighlightFreeTile;
    o["PowerUpsUsage"] = b.PowerUpsUsage;
    o["StuckTotal"] = b.StuckTotal;
    o["TimeSpent"] = b.TimeSpent;
    o["GameSaveTimestamp"] = b.GameSaveTimestamp;
    // A negative indent gives one compact line. Non-ASCII text is kept as UTF-8, and invalid bytes
    // are replaced with U+FFFD where the default handler would throw.
    return o.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace mahjong::reference
