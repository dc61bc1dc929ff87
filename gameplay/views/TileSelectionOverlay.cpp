/*
 * Moves one mark node between tile views as the selected id changes. Show subscribes to the id and
 * runs Refresh, which looks up the view, hangs the mark on its body and starts the pulse. Detach
 * takes the mark down but keeps listening, while Hide also ends the subscription.
 */
#include "gameplay/views/TileSelectionOverlay.h"

#include "gameplay/views/UIView_Tile.h"

namespace mahjong {

TileSelectionOverlay::TileSelectionOverlay(TweenManager& tweens, ThemesHandler& themes,
                                           IntVariable& selectedTileId,
                                           std::function<UIView_Tile*(int id)> findTileView)
    : _tweens(tweens),
      _themes(themes),
      _selectedTileId(selectedTileId),
      _findTileView(std::move(findTileView)) {
    _mark = SpriteNode::Create("selection");
    _mark->SetSize({TileGeometry::RimWidth, TileGeometry::RimHeight});
    _mark->SetBorderScale(TileGeometry::UnitsPerArtPixel);
    // Above every part of the tile.
    _mark->SetSortingOrder(9);
    _mark->SetVisible(false);
}

TileSelectionOverlay::~TileSelectionOverlay() {
    Hide();
    _mark->RemoveFromParent();
}

void TileSelectionOverlay::Show() {
    // Calling Show again keeps the one listener and just refreshes.
    if (!_listener) _listener = _selectedTileId.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

void TileSelectionOverlay::Hide() {
    _listener.Reset();
    Detach();
}

void TileSelectionOverlay::Detach() {
    if (_pulse) _pulse->Kill();
    _pulse.reset();
    _mark->SetVisible(false);
    _mark->RemoveFromParent();
}

void TileSelectionOverlay::Refresh() {
    UIView_Tile* view = _findTileView ? _findTileView(_selectedTileId.Value()) : nullptr;
    if (!view) {
        Detach();
        return;
    }
    // Already pulsing on this body, so a repeated refresh does not make the pulse jump back to
    // full alpha. If the pulse has ended, the mark is attached afresh.
    if (_mark->Parent() == view->Body().get() && IsPulsing()) return;
    Detach();
    _mark->SetSprite(_themes.GetSpriteFromActiveAtlas("tile_select"));
    view->Body()->AddChild(_mark);
    _mark->SetLocalPosition({});
    _mark->SetLocalRotation({});
    _mark->SetLocalScale(1);
    _mark->SetAlpha(1);
    _mark->SetVisible(true);
    _pulse = _tweens.CreateSequence();
    _pulse->Append(_tweens.Fade(_mark, PulseLowAlpha, PulseHalfDuration)->SetEase(Ease::InQuint));
    _pulse->Append(_tweens.Fade(_mark, 1, PulseHalfDuration)->SetEase(Ease::OutQuint));
    _pulse->SetLoops(-1);
}

}  // namespace mahjong
