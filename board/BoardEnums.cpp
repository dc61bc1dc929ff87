/*
 * Turns values of the board enumerations into text by their position in a table. Each ToString
 * hands Name its own table and the lowest value of its enumeration, so a table has to list the
 * names in the order of the values. The results point to string literals, so callers need not free
 * or copy them.
 */
#include "board/BoardEnums.h"

#include <cstddef>

namespace mahjong {

namespace {

// names[i] is the name of the value first + i; "" marks a gap.
template <typename Enum, std::size_t N>
const char* Name(Enum value, int first, const char* const (&names)[N]) {
    // With first = -1, the value 3 reads entry 4. A value below first gives a negative index,
    // which must be caught before the cast to size_t.
    const int index = static_cast<int>(value) - first;
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : "";
}

}  // namespace

const char* ToString(TileType value) {
    static const char* const names[] = {"Dot",    "Bamboo", "Symbol",          "Wind",           "Dragon",
                                        "Flower", "Season", "WisdomChallenge", "DailyChallenge", "Firework"};
    return Name(value, 0, names);
}

const char* ToString(TileEffect value) {
    static const char* const names[] = {"Unknown", "Frozen", "Memory", "Firework", "Target", "FloatingItem"};
    return Name(value, -1, names);
}

const char* ToString(TileLocation value) {
    static const char* const names[] = {"Unknown", "Board", "Stock"};
    return Name(value, 0, names);
}

const char* ToString(LevelDifficulty value) {
    static const char* const names[] = {"Unknown", "VeryEasy", "Easy", "Medium", "Hard", "VeryHard"};
    return Name(value, -1, names);
}

const char* ToString(LevelType value) {
    static const char* const names[] = {"Specific", "Generated"};
    return Name(value, 0, names);
}

const char* ToString(LevelObjective value) {
    static const char* const names[] = {"unknown",        "memory_tiles",     "frozen_tiles",
                                        "firework_tiles", "collection_tiles", "floating_items",
                                        "target_tiles"};
    return Name(value, 0, names);
}

const char* ToString(GameType value) {
    // The empty entry stands for value 1 and keeps Daily, value 2, at index 3.
    static const char* const names[] = {"Unknown", "Progression", "", "Daily", "Adventure"};
    return Name(value, -1, names);
}

}  // namespace mahjong
