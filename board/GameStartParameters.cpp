/*
 * Fills a start request either from a game type alone, leaving the other fields at their defaults,
 * or from the values of an existing board.
 */
#include "board/GameStartParameters.h"

#include <utility>

#include "board/BoardData.h"

namespace mahjong {

// Inside the initializers the parameter hides the member, so the move takes the argument.
GameStartParameters::GameStartParameters(GameType gameType, std::string source)
    : gameType(gameType), source(std::move(source)) {}

GameStartParameters::GameStartParameters(const BoardData& boardData, std::string source)
    : gameType(boardData.GameType),
      source(std::move(source)),
      level(boardData.Level),
      id(boardData.Id),
      difficulty(boardData.Difficulty),
      objective(boardData.Objective),
      tilesCollectionName(boardData.TilesCollectionName),
      progressionId(boardData.ProgressionId) {}

}  // namespace mahjong
