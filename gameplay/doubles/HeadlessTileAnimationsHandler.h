#pragma once
// The deal and the match without a scene: the tile choreography the animated handler runs
// (same steps, waits, tile operations and blocker process), with no sounds, burst or
// on-screen meeting point. Headless tile views apply each operation at once, so tests see
// the game's ordering and timing on a fake clock without tweens.
#include <functional>

#include "app/events/SimpleEvent.h"
#include "engine/Haptics.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/views/TileChoreography.h"

namespace mahjong {

class HeadlessTileAnimationsHandler final : public ITileAnimationsHandler {
public:
    // deactivateHighlightEvent: the effect-tiles tutorial's event (may be null).
    HeadlessTileAnimationsHandler(TaskRunner& tasks, InputsHandler& inputsHandler, IHaptics& haptics,
                                  SimpleEvent* deactivateHighlightEvent = nullptr)
        : _choreography(tasks, inputsHandler, haptics, deactivateHighlightEvent) {}

    Task<> Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) override;
    Task<> MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) override;
    bool IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const override;

    int DealsStarted() const { return _dealsStarted; }
    int MatchesStarted() const { return _matchesStarted; }
    TileChoreography& Choreography() { return _choreography; }

private:
    TileChoreography _choreography;
    int _dealsStarted = 0;
    int _matchesStarted = 0;
};

}  // namespace mahjong
