/*
 * Maps face numbers to faces by walking kCatalogueTypes and the highest value of each type, and
 * turns configuration words into enumeration values. GetAllTiles and GetTileDataById share that
 * order, so the face at list index i has face number i + 1. The word parsers fall back to a fixed
 * value for text they do not recognise, whereas GetMaxValueForTileType throws for a type without a
 * maximum.
 */
#include "board/GameData.h"

#include <stdexcept>
#include <string>

#include "board/Text.h"

namespace mahjong {

namespace {
// The catalogue types in catalogue order.
constexpr TileType kCatalogueTypes[] = {TileType::Dot,    TileType::Bamboo, TileType::Symbol, TileType::Wind,
                                        TileType::Dragon, TileType::Flower, TileType::Season};
}  // namespace

namespace GameData {

int32_t GetMaxValueForTileType(TileType tileType) {
    switch (tileType) {
        case TileType::Dot:
        case TileType::Bamboo:
        case TileType::Symbol:
            return 9;
        case TileType::Wind:
            return 4;
        case TileType::Dragon:
            return 3;
        case TileType::Flower:
        case TileType::Season:
            return 4;
        case TileType::WisdomChallenge:
            return 12;
        case TileType::DailyChallenge:
        case TileType::Firework:
            break;
    }
    // Reached by the two types that break out above and, as the switch has no default, by numbers
    // outside the enumeration.
    throw std::invalid_argument("tileType: no maximum face value for tile type " +
                                std::to_string(static_cast<int32_t>(tileType)));
}

std::vector<TileDataSimplified> GetAllTiles() {
    std::vector<TileDataSimplified> tiles;
    tiles.reserve(CatalogueSize);
    for (TileType type : kCatalogueTypes) {
        int32_t max = GetMaxValueForTileType(type);
        for (int32_t value = 1; value <= max; ++value)
            tiles.emplace_back(type, value, 0);
    }
    return tiles;
}

// Subtracts the size of each type until the rest fits: 30 becomes 21, 12 and 3 after Dot, Bamboo
// and Symbol, which gives Wind 3. Zero and negative numbers already pass the first comparison, so
// they come out as a Dot.
TileDataSimplified GetTileDataById(int32_t id) {
    int32_t remaining = id;
    for (TileType type : kCatalogueTypes) {
        int32_t max = GetMaxValueForTileType(type);
        if (max >= remaining) return TileDataSimplified(type, remaining);
        remaining -= max;
    }
    return TileDataSimplified(TileType::Dot, 1);
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new enumerator has to be added by hand.
const std::vector<TileType>& AllTileTypes() {
    static const std::vector<TileType> values = {
        TileType::Dot,     TileType::Bamboo,          TileType::Symbol,
        TileType::Wind,    TileType::Dragon,          TileType::Flower,
        TileType::Season,  TileType::WisdomChallenge, TileType::DailyChallenge,
        TileType::Firework};
    return values;
}

const std::vector<GameType>& AllGameTypes() {
    static const std::vector<GameType> values = {GameType::Unknown, GameType::Progression, GameType::Daily,
                                                 GameType::Adventure};
    return values;
}

// ParseLevelDifficulty searches this list, so a difficulty left out here could not be read from
// text.
const std::vector<LevelDifficulty>& AllDifficulties() {
    static const std::vector<LevelDifficulty> values = {LevelDifficulty::Unknown, LevelDifficulty::VeryEasy,
                                                        LevelDifficulty::Easy,    LevelDifficulty::Medium,
                                                        LevelDifficulty::Hard,    LevelDifficulty::VeryHard};
    return values;
}

LevelDifficulty ParseLevelDifficulty(std::string_view text) {
    if (text.empty()) return LevelDifficulty::Medium;
    std::string compact;
    // "Very Hard" is compared as "veryhard". Text made of blanks alone is not empty, so it passes
    // the test above and goes on to the name match.
    for (char c : TrimWhite(text)) {
        if (c != ' ') compact.push_back(c);
    }
    compact = ToLowerAscii(compact);
    for (LevelDifficulty difficulty : AllDifficulties()) {
        if (compact == ToLowerAscii(ToString(difficulty))) return difficulty;
    }
    return LevelDifficulty::VeryEasy;
}

LevelType ParseLevelType(std::string_view text) {
    // "specific" needs no test of its own, since it gives the same result as the fallback.
    if (text == "generated") return LevelType::Generated;
    return LevelType::Specific;
}

LevelObjective ParseLevelObjective(std::string_view text) {
    static constexpr LevelObjective kObjectives[] = {
        LevelObjective::unknown,        LevelObjective::memory_tiles,     LevelObjective::frozen_tiles,
        LevelObjective::firework_tiles, LevelObjective::collection_tiles, LevelObjective::floating_items,
        LevelObjective::target_tiles};
    for (LevelObjective objective : kObjectives) {
        if (text == ToString(objective)) return objective;
    }
    return LevelObjective::unknown;
}

}  // namespace GameData

}  // namespace mahjong
