#include "gameplay/doubles/HeadlessTileAnimationsHandler.h"

#include <algorithm>
#include <vector>

#include "gameplay/board/BlockerProcessScope.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/DealPlan.h"

namespace mahjong {

namespace T = TileAnimationTimes;

namespace {

Float3 Offset(Float3 p, float dx) {
    return {p.X + dx, p.Y, p.Z};
}

}  // namespace

Task<> HeadlessTileAnimationsHandler::Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) {
    ++_dealsStarted;
    BlockerProcessScope blocker(_inputsHandler, BlockerProcesses::Shuffle);
    co_await Delay(T::StartDelay);

    const DealPlan plan = PrepareDeal(boardManager);
    const std::vector<TileData*>& tiles = plan.tiles;
    const std::vector<Float3>& positions = plan.positions;
    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& tile = *tiles[i];
        tile.SetBoardPosition(positions[i], static_cast<float>(T::TimeForTileToReachSpawn), false);
        tile.SetRotation({0, 0, 0}, static_cast<float>(T::TimeForTilesToRotate));
        tile.SetShadow(TileShadows::Default, static_cast<float>(T::TimeForTilesToRotate));
        tile.SetSecondShadow(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
        tile.SetOutline(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
        if ((i + 1) % T::TileConcurrentMovements == 0) {
            _haptics.LightImpact();
            co_await NextFrame();
        }
    }

    co_await Delay(T::EndDelay);
    blocker.Release();
    if (onCompleted) onCompleted();
}

bool HeadlessTileAnimationsHandler::IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const {
    return IsMatchCancelled(left, right);
}

Task<> HeadlessTileAnimationsHandler::MashTiles(BoardManager& boardManager, ITileView& first,
                                                ITileView& second) {
    ++_matchesStarted;
    TileData* firstTile = first.Tile();
    TileData* secondTile = second.Tile();
    if (!firstTile || !secondTile) co_return;

    const MatchPlan plan = PrepareMatch(boardManager, first, second, _inputsHandler, _deactivateHighlightEvent);
    ITileView* left = plan.left;
    ITileView* right = plan.right;
    TileData* leftTile = plan.leftTile;
    TileData* rightTile = plan.rightTile;
    const Float3 meeting = plan.meeting;
    const float w = plan.width;
    const float o = w + T::MashOffset;

    auto cancelled = [&] {
        if (!IsMatchAnimationCancelled(*left, *right)) return false;
        boardManager.OnTilesMatchCancelled({leftTile, rightTile});
        return true;
    };

    leftTile->SetPosition(Offset(meeting, -o), false, static_cast<float>(T::TimeToMoveToExtremities));
    rightTile->SetPosition(Offset(meeting, o), false, static_cast<float>(T::TimeToMoveToExtremities));
    co_await Delay(T::TimeToMoveToExtremities + T::TimeToWaitBeforeMash);
    if (cancelled()) co_return;

    leftTile->SetPosition(Offset(meeting, -1.5f * o), false, static_cast<float>(T::TimeToMoveFurther));
    rightTile->SetPosition(Offset(meeting, 1.5f * o), false, static_cast<float>(T::TimeToMoveFurther));
    co_await Delay(T::TimeToMoveFurther);
    if (cancelled()) co_return;

    leftTile->SetPosition(Offset(meeting, -w), false, static_cast<float>(T::TimeToMash));
    rightTile->SetPosition(Offset(meeting, w), false, static_cast<float>(T::TimeToMash));
    co_await Delay(T::TimeToMash);
    if (cancelled()) co_return;

    _haptics.LightImpact();
    for (TileData* tile : {leftTile, rightTile})
        tile->SetOpacity(0, static_cast<float>(T::TileFadeDuration), true, true);
    co_await Delay(T::TileFadeDuration);
    boardManager.OnMatchAnimationCompleted(*firstTile, *secondTile, meeting);
}

}  // namespace mahjong
