#pragma once
// The saved form of a board as it was first written: the whole JSON document built with
// the JSON library and then dumped. The yardstick that the board's direct writer must
// match character for character; slow on purpose, never used by the game.
#include <string>

#include "board/BoardData.h"

namespace mahjong::reference {

// What BoardData::ToJson(indent) printed through the library's document.
std::string SavedFormThroughDocument(const BoardData& board, int indent = -1);

}  // namespace mahjong::reference
