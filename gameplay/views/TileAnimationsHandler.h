#pragma once
// The deal and the match on screen: the tile choreography with the scene's sounds, match
// burst and on-screen meeting point. The tile views turn its operations into tweens.
#include <functional>

#include "app/events/SimpleEvent.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/views/TileChoreography.h"

namespace mahjong {

class TileAnimationsHandler final : public ITileAnimationsHandler {
public:
    // deactivateHighlightEvent: the effect-tiles tutorial's event (may be null).
    TileAnimationsHandler(TaskRunner& tasks, InputsHandler& inputsHandler, IHaptics& haptics,
                          ISoundPlayer& sounds, SimpleEvent* deactivateHighlightEvent = nullptr)
        : _sounds(sounds), _choreography(tasks, inputsHandler, haptics, deactivateHighlightEvent) {}

    Task<> Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) override;
    Task<> MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) override;
    bool IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const override;

    // The burst where a pair vanished (world position); the board view supplies it.
    std::function<void(Float3)> playMatchEffect;
    // A meeting point (world) moved so that `reach` either side of it stays on screen; unset:
    // kept as it is.
    std::function<Float3(Float3, float reach)> keepOnScreen;

    TileChoreography& Choreography() { return _choreography; }

private:
    TileChoreography::Stage Stage() { return {&_sounds, playMatchEffect, keepOnScreen}; }

    ISoundPlayer& _sounds;
    TileChoreography _choreography;
};

}  // namespace mahjong
