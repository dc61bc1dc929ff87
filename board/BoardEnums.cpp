#include "board/BoardEnums.h"

namespace mahjong {

const char* ToString(TileType value) {
    switch (value) {
        case TileType::Dot: return "Dot";
        case TileType::Bamboo: return "Bamboo";
        case TileType::Symbol: return "Symbol";
        case TileType::Wind: return "Wind";
        case TileType::Dragon: return "Dragon";
        case TileType::Flower: return "Flower";
        case TileType::Season: return "Season";
        case TileType::WisdomChallenge: return "WisdomChallenge";
        case TileType::DailyChallenge: return "DailyChallenge";
        case TileType::Firework: return "Firework";
    }
    return "";
}

const char* ToString(TileEffect value) {
    switch (value) {
        case TileEffect::Unknown: return "Unknown";
        case TileEffect::Frozen: return "Frozen";
        case TileEffect::Memory: return "Memory";
        case TileEffect::Firework: return "Firework";
        case TileEffect::Target: return "Target";
        case TileEffect::FloatingItem: return "FloatingItem";
    }
    return "";
}

const char* ToString(TileLocation value) {
    switch (value) {
        case TileLocation::Unknown: return "Unknown";
        case TileLocation::Board: return "Board";
        case TileLocation::Stock: return "Stock";
    }
    return "";
}

const char* ToString(LevelDifficulty value) {
    switch (value) {
        case LevelDifficulty::Unknown: return "Unknown";
        case LevelDifficulty::VeryEasy: return "VeryEasy";
        case LevelDifficulty::Easy: return "Easy";
        case LevelDifficulty::Medium: return "Medium";
        case LevelDifficulty::Hard: return "Hard";
        case LevelDifficulty::VeryHard: return "VeryHard";
    }
    return "";
}

const char* ToString(LevelType value) {
    switch (value) {
        case LevelType::Specific: return "Specific";
        case LevelType::Generated: return "Generated";
    }
    return "";
}

const char* ToString(LevelObjective value) {
    switch (value) {
        case LevelObjective::unknown: return "unknown";
        case LevelObjective::memory_tiles: return "memory_tiles";
        case LevelObjective::frozen_tiles: return "frozen_tiles";
        case LevelObjective::firework_tiles: return "firework_tiles";
        case LevelObjective::collection_tiles: return "collection_tiles";
        case LevelObjective::floating_items: return "floating_items";
        case LevelObjective::target_tiles: return "target_tiles";
    }
    return "";
}

const char* ToString(GameType value) {
    switch (value) {
        case GameType::Unknown: return "Unknown";
        case GameType::Progression: return "Progression";
        case GameType::Daily: return "Daily";
        case GameType::Adventure: return "Adventure";
    }
    return "";
}

}  // namespace mahjong
