#pragma once
// The two long tile animations: the deal and the match. Both move tiles only through the
// tiles' view operations and run as tasks beside the frame loop.
#include <functional>

#include "board/TileData.h"
#include "engine/Task.h"

namespace mahjong {

// Timings of the two animations, in seconds.
namespace TileAnimationTimes {
// Match.
inline constexpr double TimeToMoveToExtremities = 0.2;
inline constexpr double TimeToWaitBeforeMash = 0.04;
inline constexpr double TimeToMoveFurther = 0.12;
inline constexpr double TimeToMash = 0.08;
inline constexpr double TileFadeDuration = 0.12;
inline constexpr float MashOffset = 0.75f;  // world units added to the tile width
// Deal.
inline constexpr double StartDelay = 0.3;
inline constexpr double TimeForTileToReachSpawn = 0.1;
inline constexpr double TileRotationDelay = 0.04;
inline constexpr double TimeForTilesToRotate = 0.06;
inline constexpr double TimeForSecondShadowToFadeIn = 0.03;
inline constexpr int TileConcurrentMovements = 2;
inline constexpr int MillisBetweenTileMovements = 4;
inline constexpr double EndDelay = 0.1;
}  // namespace TileAnimationTimes

// Shadows of a tile at rest and while it flies in from each side.
namespace TileShadows {
inline constexpr TileShadow Default{{0.0f, 0.03f, 0.48f}, {1.2f, 0.9f}};
inline constexpr TileShadow Top{{0.0f, 1.3f, -0.4f}, {0.86f, 0.9f}};
inline constexpr TileShadow Bottom{{0.0f, -1.75f, 0.375f}, {0.9f, 0.9f}};
inline constexpr TileShadow Left{{-0.835f, 0.18f, -0.05f}, {1.14f, 0.61f}};
inline constexpr TileShadow Right{{1.55f, 0.35f, -0.08f}, {1.14f, 0.61f}};
}  // namespace TileShadows

// Where a tile enters the board from during a deal: the grid is cut by its two diagonals
// into four triangles, and a tile comes in over the edge of its triangle.
enum class DealEntrySide { Top, Right, Left, Bottom };
inline DealEntrySide GetDealEntrySide(const GridPos& position, Float2 gridSize) {
    if (gridSize.X <= 0) return DealEntrySide::Bottom;
    const float x = static_cast<float>(position.X);
    const float y = static_cast<float>(position.Y);
    const bool a = 0.5f * y > gridSize.Y - 0.5f * x * gridSize.Y / gridSize.X;
    const bool b = 0.5f * y > 0.5f * x * gridSize.Y / gridSize.X;
    if (a && b) return DealEntrySide::Top;
    if (a) return DealEntrySide::Right;
    if (b) return DealEntrySide::Left;
    return DealEntrySide::Bottom;
}

class BoardManager;
class ITileView;

class ITileAnimationsHandler {
public:
    virtual ~ITileAnimationsHandler() = default;

    // The board controller cancels a running deal or match when its board view is reset;
    // a cancelled task stops where it is and must release its blocker process.
    //
    // Flies every tile of the active board into place, holding the blocker process "shuffle"
    // meanwhile; onCompleted runs at the end.
    virtual Task<> Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) = 0;
    // Apart, further, slam and fade; then BoardManager::OnMatchAnimationCompleted. An undo
    // that puts either tile back on the board cancels the rest through
    // BoardManager::OnTilesMatchCancelled.
    virtual Task<> MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) = 0;
    // Either view's tile is on the board again.
    virtual bool IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const = 0;
};

}  // namespace mahjong
