#pragma once
// The deal and the match as one choreography: the order of the tile operations, their
// durations, the waits between them and where a cancelled run stops. The animated handler
// and the headless one both run it; tiles are driven only through their view operations,
// which the scene's tile views turn into tweens and the headless ones apply at once.
//
// Deal: two tiles start per frame, in the order layer up, row down, column right; each flies
// in over the nearest edge of the board turned edge-on, then turns flat, and its second
// shadow and outline fade in. Match: the pair flies apart, a little further, slams together
// at its meeting point and fades out; an undo that puts a tile back on the board cancels
// the rest. Every step of one tile lives in the routine that started it, so cancelling the
// routine (a board reset) stops the whole animation.
#include <cstdint>
#include <functional>
#include <string>

#include "app/events/SimpleEvent.h"
#include "board/Geometry.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

class BoardManager;
class ITileView;

namespace SoundCues {
inline constexpr const char* TilesDistributed = "tiles_distributed";
inline constexpr const char* TilesMatched = "tiles_matched";
}  // namespace SoundCues

// One step as the choreography takes it, for comparing runs.
struct TileChoreographyStep {
    double time = 0;   // the task runner's clock
    std::string what;  // a tile operation, "haptic", a sound cue, "effect", "completed", "cancelled"
    int32_t tile = -1;
    double seconds = 0;  // the operation's duration
    friend bool operator==(const TileChoreographyStep& a, const TileChoreographyStep& b) {
        return a.time == b.time && a.what == b.what && a.tile == b.tile && a.seconds == b.seconds;
    }
};

class TileChoreography {
public:
    // What a side shows besides the tiles; what is unset is skipped (a headless run).
    struct Stage {
        ISoundPlayer* sounds = nullptr;
        // The burst where a pair vanished (world position).
        std::function<void(Float3)> playMatchEffect;
        // A meeting point (world) moved so that `reach` either side of it stays on screen.
        std::function<Float3(Float3, float reach)> keepOnScreen;
    };

    // deactivateHighlightEvent: the effect-tiles tutorial's event (may be null).
    TileChoreography(TaskRunner& tasks, InputsHandler& inputsHandler, IHaptics& haptics,
                     SimpleEvent* deactivateHighlightEvent)
        : _tasks(tasks),
          _inputsHandler(inputsHandler),
          _haptics(haptics),
          _deactivateHighlightEvent(deactivateHighlightEvent) {}

    // Holds the blocker process "shuffle" while it runs; onCompleted at the end.
    Task<> Deal(BoardManager& boardManager, std::function<void()> onCompleted, Stage stage);
    // Ends in BoardManager::OnMatchAnimationCompleted, or OnTilesMatchCancelled on an undo.
    Task<> Match(BoardManager& boardManager, ITileView& first, ITileView& second, Stage stage);

    // Sees every step as it is taken (unset: nothing is recorded).
    std::function<void(const TileChoreographyStep&)> onStep;

private:
    void Note(const char* what, int32_t tile = -1, double seconds = 0) const;

    TaskRunner& _tasks;
    InputsHandler& _inputsHandler;
    IHaptics& _haptics;
    SimpleEvent* _deactivateHighlightEvent;
};

}  // namespace mahjong
