/*
 * Plays a board to its end with random pairs, on one of two representations chosen in the
 * constructor. Exactly one of the two pointers is set afterwards, and PlayOut branches on it,
 * copying the stored start so that it stays unchanged for the next playout.
 */
#include "board/RandomPlayouts.h"

#include <array>

#include "board/CompactBoard.h"

namespace mahjong {

RandomPlayouts::RandomPlayouts(const BoardData& board) : _start(std::make_unique<detail::CompactBoard>()) {
    if (_start->Load(board, false)) {
        // Every playout's copy is checked first; that draws nothing, so it is done once.
        _start->CheckAll();
    } else {
        _start.reset();
        _board = std::make_unique<BoardData>(board);
    }
}

RandomPlayouts::~RandomPlayouts() = default;

bool RandomPlayouts::PlayOut(IRandom& random, std::vector<int32_t>& moves) const {
    if (!_start) {
        BoardData copy(*_board);
        copy.CheckInteractableTiles();
        for (;;) {
            const std::vector<TileData*> pair = copy.HintMove(false, -1, false, random);
            copy.MoveTilesToStock(pair);
            moves.push_back(static_cast<int32_t>(pair.size()));
            for (const TileData* t : pair)
                moves.push_back(t->ID());
            // An empty pair has already been recorded as a lone 0 by now, which marks the stuck
            // end.
            if (pair.empty() || !copy.HasAnyTileOnBoard()) break;
        }
        return !copy.HasAnyTileOnBoard();
    }
    detail::CompactBoard board(*_start);
    std::array<uint32_t, 2> pair{};
    for (;;) {
        // Without a pair, the copy's removal of nothing would change nothing.
        if (!board.PickPair(-1, random, pair)) {
            // Records the same lone 0 as the branch above, so both give one move format.
            moves.push_back(0);
            break;
        }
        board.Take(pair.data(), 2);
        moves.push_back(2);
        moves.push_back(board.IdOf(pair[0]));
        moves.push_back(board.IdOf(pair[1]));
        // Leaving before another pick keeps a cleared board's record free of a closing 0.
        if (board.OnBoard() == 0) break;
    }
    return board.OnBoard() == 0;
}

}  // namespace mahjong
