#pragma once
// The enumerations of the board model. All are saved and configured as their integer
// values, so the values are part of the saved form and must never change.
#include <cstdint>

namespace mahjong {

enum class TileType : int32_t {
    Dot = 0,
    Bamboo = 1,
    Symbol = 2,
    Wind = 3,
    Dragon = 4,
    Flower = 5,  // any two flowers match
    Season = 6,  // any two seasons match
    WisdomChallenge = 7,
    DailyChallenge = 8,
    Firework = 9,
};

enum class TileEffect : int32_t {
    Unknown = -1,  // no effect
    Frozen = 0,
    Memory = 1,
    Firework = 2,
    Target = 3,
    FloatingItem = 4,
};

enum class TileLocation : int32_t {
    Unknown = 0,
    Board = 1,
    Stock = 2,  // removed from the board: matched or collected
};

enum class LevelDifficulty : int32_t {
    Unknown = -1,
    VeryEasy = 0,
    Easy = 1,
    Medium = 2,
    Hard = 3,
    VeryHard = 4,
};

enum class LevelType : int32_t {
    Specific = 0,
    Generated = 1,
};

// Enumerators are the words used in configuration and analytics.
enum class LevelObjective : int32_t {
    unknown = 0,
    memory_tiles = 1,
    frozen_tiles = 2,
    firework_tiles = 3,
    collection_tiles = 4,
    floating_items = 5,
    target_tiles = 6,
};

// There is no value 1.
enum class GameType : int32_t {
    Unknown = -1,
    Progression = 0,
    Daily = 2,
    Adventure = 3,
};

// Enumerator names as written in the code ("VeryEasy", "memory_tiles"); "" for a value
// outside the enumeration.
const char* ToString(TileType value);
const char* ToString(TileEffect value);
const char* ToString(TileLocation value);
const char* ToString(LevelDifficulty value);
const char* ToString(LevelType value);
const char* ToString(LevelObjective value);
const char* ToString(GameType value);

}  // namespace mahjong
