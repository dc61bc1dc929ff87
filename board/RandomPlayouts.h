#pragma once
// Random playouts of one board, as the difficulty simulator plays them: at every step the
// pair HintMove(false, -1, false) gives, moved to stock, on a copy of the board that was
// checked for freedom first. The board is read once into compact records; each playout
// starts from a copy of those, so many playouts of one board cost no board copies. The
// playouts may run on several threads at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardData.h"

namespace mahjong {

class IRandom;

namespace detail {
class CompactBoard;
}

class RandomPlayouts {
public:
    explicit RandomPlayouts(const BoardData& board);
    ~RandomPlayouts();
    RandomPlayouts(const RandomPlayouts&) = delete;
    RandomPlayouts& operator=(const RandomPlayouts&) = delete;

    // Appends each move to moves as its tile count followed by its tile ids; the last move
    // is empty when play got stuck. True when the board was cleared.
    bool PlayOut(IRandom& random, std::vector<int32_t>& moves) const;

private:
    // Null for boards the compact records cannot hold exactly: those play on a copy of
    // the board.
    std::unique_ptr<detail::CompactBoard> _start;
    std::unique_ptr<BoardData> _board;
};

}  // namespace mahjong
