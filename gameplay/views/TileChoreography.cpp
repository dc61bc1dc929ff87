/*
 * Runs the deal and the match as coroutines that issue tile operations with durations and then
 * wait on the task runner. Deal launches tiles in small groups and moves every launched one
 * through its landing steps from a single loop. Match moves a pair in stages and asks after each
 * wait whether it was cancelled, so it ends by reporting either completion or cancellation to the
 * board manager. Both record their steps through Note.
 */
#include "gameplay/views/TileChoreography.h"

#include <vector>

#include "gameplay/board/BlockerProcessScope.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/DealPlan.h"
#include "gameplay/board/ITileAnimationsHandler.h"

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
// Times count from the start of the tile's flight. The second shadow begins one fade length after
// the turn has ended.
constexpr double kSecondShadowAt = kTurnAt + T::TimeForTilesToRotate + T::TimeForSecondShadowToFadeIn;
// Two fade lengths on: one for the second shadow to fade in, one as a gap.
constexpr double kOutlineAt = kSecondShadowAt + 2 * T::TimeForSecondShadowToFadeIn;

}  // namespace

void TileChoreography::Note(const char* what, int32_t tile, double seconds) const {
    if (onStep) onStep({_tasks.Now(), what, tile, seconds});
}

Task<> TileChoreography::Deal(BoardManager& boardManager, std::function<void()> onCompleted, Stage stage) {
    BlockerProcessScope blocker(_inputsHandler, BlockerProcesses::Shuffle);
    co_await Delay(T::StartDelay);
    Note(SoundCues::TilesDistributed);
    if (stage.sounds) stage.sounds->PlaySound(SoundCues::TilesDistributed);

    DealPlan plan = PrepareDeal(boardManager);
    std::vector<TileData*>& tiles = plan.tiles;
    const std::vector<Float3>& positions = plan.positions;

    // Advances every landing whose next step is due; true while any is unfinished.
    std::vector<Landing> landings;
    landings.reserve(tiles.size());
    auto advanceLandings = [&] {
        const double now = _tasks.Now();
        bool pending = false;
        for (Landing& l : landings) {
            // The tiny addition keeps a step from slipping a frame when rounding leaves the
            // difference just under its due time.
            const double t = now - l.start + 1e-9;
            if (l.step == 0 && t >= kTurnAt) {
                Note("turn", l.tile->ID(), T::TimeForTilesToRotate);
                l.tile->SetRotation({0, 0, 0}, static_cast<float>(T::TimeForTilesToRotate));
                l.tile->SetShadow(TileShadows::Default, static_cast<float>(T::TimeForTilesToRotate));
                l.step = 1;
            }
            // A separate test rather than an else, so after a long frame one call can take several
            // overdue steps, still in order.
            if (l.step == 1 && t >= kSecondShadowAt) {
                Note("second_shadow", l.tile->ID(), T::TimeForSecondShadowToFadeIn);
                l.tile->SetSecondShadow(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
                l.step = 2;
            }
            if (l.step == 2 && t >= kOutlineAt) {
                Note("outline", l.tile->ID(), T::TimeForSecondShadowToFadeIn);
                l.tile->SetOutline(true, static_cast<float>(T::TimeForSecondShadowToFadeIn));
                l.step = 3;
            }
            pending = pending || l.step < 3;
        }
        return pending;
    };

    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& tile = *tiles[i];
        Note("fly", tile.ID(), T::TimeForTileToReachSpawn);
        tile.SetBoardPosition(positions[i], static_cast<float>(T::TimeForTileToReachSpawn), false);
        // Each tile keeps its own start time, so tiles launched later also land later.
        landings.push_back({&tile, _tasks.Now(), 0});
        // Tiles launched earlier may be due to turn while others are still being sent off.
        advanceLandings();
        // Counts from one, so with a group of two the pause follows the second, fourth and sixth
        // tile; an incomplete last group gets no haptic or pause.
        if ((i + 1) % T::TileConcurrentMovements == 0) {
            Note("haptic");
            _haptics.LightImpact();
            // At least one frame: two tiles start per frame.
            co_await Delay(T::MillisBetweenTileMovements / 1000.0);
            advanceLandings();
        }
    }
    // Every tile is in flight by now; this polls once a frame until the last outline has started.
    // An empty deal passes straight through.
    while (advanceLandings())
        co_await NextFrame();

    co_await Delay(T::EndDelay);
    // Released by hand before the callback, so that onCompleted runs with this deal's input block
    // already lifted.
    blocker.Release();
    Note("completed");
    if (onCompleted) onCompleted();
}

Task<> TileChoreography::Match(BoardManager& boardManager, ITileView& first, ITileView& second, Stage stage) {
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
    const Float3 meeting =
        stage.keepOnScreen ? stage.keepOnScreen(plan.meeting, 1.5f * o + w / 2) : plan.meeting;

    // Must be asked after every wait, since the board can change while the routine is suspended.
    // It tells the board manager itself, so the caller only has to return.
    auto cancelled = [&] {
        if (!IsMatchCancelled(*left, *right)) return false;
        Note("cancelled");
        boardManager.OnTilesMatchCancelled({leftTile, rightTile});
        return true;
    };
    auto moveApart = [&](const char* step, float distance, double duration) {
        Note(step, leftTile->ID(), duration);
        leftTile->SetPosition(Offset(meeting, -distance), false, static_cast<float>(duration));
        Note(step, rightTile->ID(), duration);
        rightTile->SetPosition(Offset(meeting, distance), false, static_cast<float>(duration));
    };

    moveApart("apart", o, T::TimeToMoveToExtremities);
    co_await Delay(T::TimeToMoveToExtremities + T::TimeToWaitBeforeMash);
    if (cancelled()) co_return;
    moveApart("further", 1.5f * o, T::TimeToMoveFurther);
    co_await Delay(T::TimeToMoveFurther);
    if (cancelled()) co_return;
    moveApart("mash", w, T::TimeToMash);
    co_await Delay(T::TimeToMash);
    if (cancelled()) co_return;

    Note(SoundCues::TilesMatched);
    if (stage.sounds) stage.sounds->PlaySound(SoundCues::TilesMatched);
    Note("haptic");
    _haptics.LightImpact();
    for (TileData* tile : {leftTile, rightTile}) {
        Note("fade", tile->ID(), T::TileFadeDuration);
        tile->SetOpacity(0, static_cast<float>(T::TileFadeDuration), true, true);
    }
    Note("effect");
    if (stage.playMatchEffect) stage.playMatchEffect(meeting);
    co_await Delay(T::TileFadeDuration);
    // An undo during the fade still counts, and the match is then not reported as completed.
    if (cancelled()) co_return;
    Note("completed");
    // Passes the tiles in the caller's order, not in the plan's left and right order.
    boardManager.OnMatchAnimationCompleted(*firstTile, *secondTile, meeting);
}

}  // namespace mahjong
