#pragma once
// The deal and the match on screen. Both drive tiles only through the tiles' view
// operations, which the tile views turn into tweens.
//
// Deal: two tiles start per frame, in the order layer up, row down, column right; each flies
// in over the nearest edge of the board turned edge-on, then turns flat, and its second
// shadow and outline fade in. Match: the pair flies apart, a little further, slams together
// at its meeting point and fades out; an undo that puts a tile back on the board cancels
// the rest. Every step of one tile lives in the routine that started it, so cancelling the
// routine (a board reset) stops the whole animation.
#include <functional>

#include "app/events/SimpleEvent.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

namespace SoundCues {
inline constexpr const char* TilesDistributed = "tiles_distributed";
inline constexpr const char* TilesMatched = "tiles_matched";
}  // namespace SoundCues

class TileAnimationsHandler final : public ITileAnimationsHandler {
public:
    // deactivateHighlightEvent: the effect-tiles tutorial's event (may be null).
    TileAnimationsHandler(TaskRunner& tasks, InputsHandler& inputsHandler, IHaptics& haptics,
                          ISoundPlayer& sounds, SimpleEvent* deactivateHighlightEvent = nullptr)
        : _tasks(tasks),
          _inputsHandler(inputsHandler),
          _haptics(haptics),
          _sounds(sounds),
          _deactivateHighlightEvent(deactivateHighlightEvent) {}

    Task<> Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) override;
    Task<> MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) override;
    bool IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const override;

    // The burst where a pair vanished (world position); the board view supplies it.
    std::function<void(Float3)> playMatchEffect;
    // A meeting point (world) moved so that `reach` either side of it stays on screen; unset:
    // kept as it is.
    std::function<Float3(Float3, float reach)> keepOnScreen;

private:
    TaskRunner& _tasks;
    InputsHandler& _inputsHandler;
    IHaptics& _haptics;
    ISoundPlayer& _sounds;
    SimpleEvent* _deactivateHighlightEvent;
};

}  // namespace mahjong
