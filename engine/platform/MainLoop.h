#pragma once
// The front end's frame loop, the one piece that differs between a desktop and a browser.
//
// Desktop: calls Engine::Frame until the engine asks to quit, sleeping until the next
// update is due, then returns. Browser: each frame is a callback of the page's animation
// frame and control goes back to the browser between them; the call never returns (main's
// stack stays as it is, so what main created lives on), and after each frame the saved-state
// folder is written to the browser's storage when a save changed it.
#include <functional>

#include "engine/Engine.h"

namespace mahjong {

// afterFrame runs after each engine frame (the front end's per-frame checks).
void RunMainLoop(Engine& engine, std::function<void()> afterFrame = {});

}  // namespace mahjong
