/*
 * Alternates engine frames with the optional hook on the calling thread until quit is requested.
 */
#ifndef __EMSCRIPTEN__
#include "engine/platform/MainLoop.h"

#include <SDL.h>

namespace mahjong {

void RunMainLoop(Engine& engine, std::function<void()> afterFrame) {
    while (!engine.QuitRequested()) {
        engine.Frame();
        if (afterFrame) afterFrame();
        double wait = engine.Loop().SecondsUntilNextUpdate();
        // The cast drops fractions: 0.0167 s sleeps 16 ms. Shorter waits than the threshold just
        // loop again.
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
}

}  // namespace mahjong
#endif
