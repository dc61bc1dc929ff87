#pragma once
// What a browser test asks the running game, in test builds of the page only (the hook
// answers nothing in other builds): the current screen, where a button or the hint's tiles
// are in page (CSS) pixels, the level shown and the tiles left.
#include "apps/game/Game.h"
#include "engine/Engine.h"

namespace mahjong {

void InstallTestHook(Engine& engine, Game& game);

}  // namespace mahjong
