#include "gameplay/views/TileAnimationsHandler.h"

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

// The landing of one tile after its flight began: turn flat with the rest shadow, then the
// second shadow, then the outline, each after its gap.
struct Landing {
    TileData* tile = nullptr;
    double start = 0;
    int step = 0;
};

constexpr double kTurnAt = T::TileRotationDelay;
constexpr double kSecondShadowAt = kTurnAt + T::TimeForTilesToRotate + T::TimeForSecondShadowToFadeIn;
constexpr double kOutlineAt = kSecondShadowAt + 2 * T::TimeForSecondShadowToFadeIn;

// Advances every landing whose next step is due; true while any is unfinished.
bool AdvanceLandings(std::vector<Landing>& landings, double now) {
    bool pending = false;
    for (Landing& l : landings) {
        double t = now - l.start + 1e-9;
        if (l.step == 0 && t >= kTurnAt) {
            l.tile->SetRotation({0, 0, 0}, static_cast<float>(T::TimeForTilesToRotate));
            l.tile->SetShadow(TileShadows::Default, static_cast<float>(T::TimeForTilesToRotate));
            l.step = 1;
        }
        if (l.step == 1 && t >= kSecondShadowAt) {
            l.tile->SetSecondShadow(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
            l.step = 2;
        }
        if (l.step == 2 && t >= kOutlineAt) {
            l.tile->SetOutline(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
            l.step = 3;
        }
        pending = pending || l.step < 3;
    }
    return pending;
}

}  // namespace

Task<> TileAnimationsHandler::Shuffle(BoardManager& boardManager, std::function<void()> onCompleted) {
    BlockerProcessScope blocker(_inputsHandler, BlockerProcesses::Shuffle);
    co_await Delay(T::StartDelay);
    _sounds.PlaySound(SoundCues::TilesDistributed);

    DealPlan plan = PrepareDeal(boardManager);
    std::vector<TileData*>& tiles = plan.tiles;
    const std::vector<Float3>& positions = plan.positions;

    std::vector<Landing> landings;
    landings.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& tile = *tiles[i];
        tile.SetBoardPosition(positions[i], static_cast<float>(T::TimeForTileToReachSpawn), false);
        landings.push_back({&tile, _tasks.Now(), 0});
        AdvanceLandings(landings, _tasks.Now());
        if ((i + 1) % T::TileConcurrentMovements == 0) {
            _haptics.LightImpact();
            // At least one frame: two tiles start per frame.
            co_await Delay(T::MillisBetweenTileMovements / 1000.0);
            AdvanceLandings(landings, _tasks.Now());
        }
    }
    while (AdvanceLandings(landings, _tasks.Now()))
        co_await NextFrame();

    co_await Delay(T::EndDelay);
    blocker.Release();
    if (onCompleted) onCompleted();
}

bool TileAnimationsHandler::IsMatchAnimationCancelled(const ITileView& left, const ITileView& right) const {
    return IsMatchCancelled(left, right);
}

Task<> TileAnimationsHandler::MashTiles(BoardManager& boardManager, ITileView& first, ITileView& second) {
    TileData* firstTile = first.Tile();
    TileData* secondTile = second.Tile();
    if (!firstTile || !secondTile) co_return;

    const MatchPlan plan =
        PrepareMatch(boardManager, first, second, _inputsHandler, _deactivateHighlightEvent);
    ITileView* left = plan.left;
    ITileView* right = plan.right;
    TileData* leftTile = plan.leftTile;
    TileData* rightTile = plan.rightTile;
    const float w = plan.width;
    const float o = w + T::MashOffset;
    // Far apart, the tiles swing out by 1.5 o on either side: not beyond the screen's edges.
    const Float3 meeting = keepOnScreen ? keepOnScreen(plan.meeting, 1.5f * o + w / 2) : plan.meeting;

    auto cancelled = [&] {
        if (!IsMatchAnimationCancelled(*left, *right)) return false;
        boardManager.OnTilesMatchCancelled({leftTile, rightTile});
        return true;
    };
    auto moveApart = [&](float distance, double duration) {
        leftTile->SetPosition(Offset(meeting, -distance), false, static_cast<float>(duration));
        rightTile->SetPosition(Offset(meeting, distance), false, static_cast<float>(duration));
    };

    moveApart(o, T::TimeToMoveToExtremities);
    co_await Delay(T::TimeToMoveToExtremities + T::TimeToWaitBeforeMash);
    if (cancelled()) co_return;
    moveApart(1.5f * o, T::TimeToMoveFurther);
    co_await Delay(T::TimeToMoveFurther);
    if (cancelled()) co_return;
    moveApart(w, T::TimeToMash);
    co_await Delay(T::TimeToMash);
    if (cancelled()) co_return;

    _sounds.PlaySound(SoundCues::TilesMatched);
    _haptics.LightImpact();
    for (TileData* tile : {leftTile, rightTile})
        tile->SetOpacity(0, static_cast<float>(T::TileFadeDuration), true, true);
    if (playMatchEffect) playMatchEffect(meeting);
    co_await Delay(T::TileFadeDuration);
    if (cancelled()) co_return;
    boardManager.OnMatchAnimationCompleted(*firstTile, *secondTile, meeting);
}

}  // namespace mahjong
