#pragma once
// What every tile view of a board shares: the engine pieces it animates with, the themes,
// the input rules, the player's settings and the board controller it hands taps to. The
// board view owns one and gives it to each tile view it creates.
#include <functional>
#include <optional>

#include "app/variables/ValueVariables.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/TweenManager.h"
#include "gameplay/board/ISettingsHandler.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class BoardManager;
class TileHighlightOverlay;
class UIView_Tile;

// The scene units of the gameplay screen. Its layout is in canvas units (a 1080 wide
// reference screen, like the UI); the canvas sits in the world at PlaneZ, scaled down so
// that the world units of the animations (lift of a dragged tile, gaps of a match) keep
// their proportions to the tiles.
namespace GameplayCanvas {
inline constexpr float WorldPerUnit = 0.01f;
inline constexpr float PlaneZ = 100.0f;
inline constexpr float ReferenceWidth = 1080.0f;
inline constexpr float ReferenceHeight = 1920.0f;
// The world camera frames the canvas exactly as the UI camera frames the UI.
void SyncWorldCamera(Scene& scene);
}  // namespace GameplayCanvas

// The geometry of one tile view, in its local units (the view is scaled by the board's
// tile scale). A tile is 2 x TileBaseSize: tiles of neighbouring columns touch.
namespace TileGeometry {
inline constexpr float Width = 2.4f;
inline constexpr float Height = 3.2f;
// Rims drawn around the plate (outline, shadows, selection, hint): 16 px on a 120 x 160 plate.
inline constexpr float RimWidth = Width * 152.0f / 120.0f;
inline constexpr float RimHeight = Height * 192.0f / 160.0f;
inline constexpr float UnitsPerArtPixel = Width / 120.0f;
// How far a tile of the next layer up is drawn up and to the right, and so how thick a
// tile looks: its side shows this far down and to the left of its face.
inline constexpr float LayerShiftX = 0.26f;
inline constexpr float LayerShiftY = 0.30f;
}  // namespace TileGeometry

struct TileViewContext {
    TileViewContext(TweenManager& tweens_, TaskRunner& tasks_, Scene& scene_, ThemesHandler& themes_,
                    InputsHandler& inputs_, ISettingsHandler& settings_, ISoundPlayer& sounds_,
                    IntVariable& selectedTileId_, BoolVariable& highlightFreeTiles_)
        : tweens(tweens_),
          tasks(tasks_),
          scene(scene_),
          themes(themes_),
          inputs(inputs_),
          settings(settings_),
          sounds(sounds_),
          selectedTileId(selectedTileId_),
          highlightFreeTiles(highlightFreeTiles_) {}
    TileViewContext(const TileViewContext&) = delete;
    TileViewContext& operator=(const TileViewContext&) = delete;

    TweenManager& tweens;
    TaskRunner& tasks;
    Scene& scene;
    ThemesHandler& themes;
    InputsHandler& inputs;
    ISettingsHandler& settings;
    ISoundPlayer& sounds;
    IntVariable& selectedTileId;
    BoolVariable& highlightFreeTiles;
    // Set by the board view.
    BoardManager* boardManager = nullptr;
    TileHighlightOverlay* highlightOverlay = nullptr;
    // A tile flies back to the board by undo for this long: the board view's trail.
    std::function<void(UIView_Tile&, float duration)> playUndoEffect;
    // The current adventure event's item picture, for floating items.
    std::function<std::optional<Sprite>()> floatingItemSprite;
};

}  // namespace mahjong
