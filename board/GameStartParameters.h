#pragma once
// The request to start a game, built by the game flow and by the features that start
// games.
#include <cstdint>
#include <string>

#include "board/BoardEnums.h"

namespace mahjong {

class BoardData;

struct GameStartParameters {
    GameType gameType = GameType::Unknown;
    std::string source;  // where the start came from, for analytics
    int32_t level = -1;  // -1: from the player's progress or the saved board
    std::string id;      // empty: the catalogue chooses, or the saved layout is kept
    LevelDifficulty difficulty = LevelDifficulty::Unknown;
    LevelObjective objective = LevelObjective::unknown;
    std::string tilesCollectionName;
    std::string progressionId;

    GameStartParameters(GameType gameType, std::string source);
    // Starts the same game again: type, level, id, difficulty, objective, collection and
    // progression come from the board.
    GameStartParameters(const BoardData& boardData, std::string source);
};

}  // namespace mahjong
