#pragma once
// The deal and the match without tweens: the same steps, waits, tile operations and
// blocker process as the animated handler, with every movement requested through the
// tiles' view operations. Tests and headless runs see the game's ordering on a fake clock.
#include <functional>

#include "app/events/SimpleEvent.h"
#include "engine/Haptics.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

class HeadlessTileAnimationsHandler final : public ITileAnimationsHandler {
public:
    // deactivateHighlightEvent: the effect-tiles tutorial's event (may be null).
    HeadlessTileAnimationsHandler(InputsHandler& inputsHandler, IHaptics& haptics,
                                  SimpleEvent* deactivateHighlightEvent = nullptr)
        : _inputsHandler(inputsHandler),
          _haptics(haptics),
          _deactivateHighlightEvent(deactivateHighlightEvent) {}

    Task<> Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) override;
    Task<> MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) override;
    bool IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const override;

    int DealsStarted() const { return _dealsStarted; }
    int MatchesStarted() const { return _matchesStarted; }

private:
    InputsHandler& _inputsHandler;
    IHaptics& _haptics;
    SimpleEvent* _deactivateHighlightEvent;
    int _dealsStarted = 0;
    int _matchesStarted = 0;
};

}  // namespace mahjong
