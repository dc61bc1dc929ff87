/*
 * Hands the deal and the match to the choreography, building a new Stage for each call so that
 * callbacks set after construction are used from the next run on.
 */
#include "gameplay/views/TileAnimationsHandler.h"

#include "gameplay/board/DealPlan.h"

namespace mahjong {

Task<> TileAnimationsHandler::Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) {
    return _choreography.Deal(boardManager, std::move(onCompleted), Stage());
}

bool TileAnimationsHandler::IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const {
    return IsMatchCancelled(left, right);
}

Task<> TileAnimationsHandler::MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) {
    return _choreography.Match(boardManager, first, second, Stage());
}

}  // namespace mahjong
