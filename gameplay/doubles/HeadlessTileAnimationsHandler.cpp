/*
 * Counts each deal and each match, then hands the work to one shared choreography, passing an
 * empty last argument. The counters rise before the choreography is called, so they tell how many
 * were started, not how many finished.
 */
#include "gameplay/doubles/HeadlessTileAnimationsHandler.h"

#include "gameplay/board/DealPlan.h"

namespace mahjong {

Task<> HeadlessTileAnimationsHandler::Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) {
    ++_dealsStarted;
    return _choreography.Deal(boardManager, std::move(onCompleted), {});
}

bool HeadlessTileAnimationsHandler::IsMatchAnimationCancelled(const ITileView& left,
                                                              const ITileView& right) const {
    return IsMatchCancelled(left, right);
}

Task<> HeadlessTileAnimationsHandler::MashTiles(BoardManager& boardManager, ITileView& first,
                                                ITileView& second) {
    ++_matchesStarted;
    return _choreography.Match(boardManager, first, second, {});
}

}  // namespace mahjong
