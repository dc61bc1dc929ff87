#pragma once
// The face catalogue and the conversions between face numbers and faces, plus the
// enumeration lists and the parsers of configuration words.
#include <cstdint>
#include <string_view>
#include <vector>

#include "board/BoardEnums.h"
#include "board/TileDataSimplified.h"

namespace mahjong {

namespace GameData {

// Number of faces in the catalogue (types Dot to Season).
inline constexpr int32_t CatalogueSize = 42;

// Highest face value of a type: 9, 9, 9, 4, 3, 4, 4, 12 for Dot .. WisdomChallenge.
// Throws std::invalid_argument naming "tileType" for DailyChallenge, Firework and any
// value outside the enumeration.
int32_t GetMaxValueForTileType(TileType tileType);

// All 42 faces of Dot .. Season, type by type and value by value, weight 0. A new list
// on every call.
std::vector<TileDataSimplified> GetAllTiles();

// Face number (1-based catalogue position) to face. Numbers above 42 give Dot 1; 0 and
// below give a Dot with that number as its value.
TileDataSimplified GetTileDataById(int32_t id);

// Every value of the enumeration, ascending.
const std::vector<TileType>& AllTileTypes();
const std::vector<GameType>& AllGameTypes();
const std::vector<LevelDifficulty>& AllDifficulties();

// Empty text gives Medium; otherwise trimmed, blanks removed and lower-cased, then
// matched against the lower-cased names; no match gives VeryEasy.
LevelDifficulty ParseLevelDifficulty(std::string_view text);
// Exactly "specific" or "generated"; anything else gives Specific.
LevelType ParseLevelType(std::string_view text);
// Exactly one of the objective words; anything else gives unknown.
LevelObjective ParseLevelObjective(std::string_view text);

}  // namespace GameData

}  // namespace mahjong
