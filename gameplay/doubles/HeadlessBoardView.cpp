/*
 * Plays the part of the board's views by tracking state instead of drawing. Each tile view
 * subscribes to its tile's notifications and turns their durations into one end time on the clock,
 * which IsMoving compares with the present. Taps, drops and wobbles go out to the attached
 * controller, and do nothing there until one is attached. Selection travels the other way: the
 * shared variable changes, the board view updates every shown tile, and each tile notifies its
 * view.
 */
#include "gameplay/doubles/HeadlessBoardView.h"

#include <algorithm>

#include "board/BoardData.h"
#include "gameplay/board/BoardManager.h"

namespace mahjong {

namespace {

Float3 Add(Float3 a, Float3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

// The subscription ends with its handle, and is harmless if the tile went first.
template <class N, class F>
Subscription Watch(N& notification, F&& callback) {
    return notification.Subscribe(std::forward<F>(callback));
}

}  // namespace

// --- tile view ---

void HeadlessTileView::Initialize(TileData& tile) {
    // Drops the subscriptions to the previous tile first; without this a reused view would follow
    // two tiles at once.
    Reset();
    _tile = &tile;
    _opacity = 1.0f;
    _ignoreRayCast = false;
    _tileOffset = {};
    // Taken from the tile so that only a later change of selection starts a slide.
    _isSelected = tile.IsSelected();
    _subscriptions.push_back(Watch(tile.OnPositionChanged, [this](Float3 position, bool, float duration) {
        _position = position;
        MoveFor(duration);
    }));
    // The board position and the offset are stored apart so that either can change alone: board X
    // 100 with offset X 20 gives 120, and an offset of 0 then gives 100 again.
    _subscriptions.push_back(
        Watch(tile.OnBoardPositionChanged, [this](Float3 position, float duration, bool) {
            _boardPosition = position;
            _position = Add(position, _tileOffset);
            MoveFor(duration);
        }));
    _subscriptions.push_back(Watch(tile.OnTileOffsetChanged, [this](Float3 offset, float duration) {
        _tileOffset = offset;
        _position = Add(_boardPosition, offset);
        MoveFor(duration);
    }));
    // Moves only the current position, so the next board position or offset notification
    // overwrites the added delta.
    _subscriptions.push_back(Watch(tile.AddPosition, [this](Float3 delta, bool, float duration) {
        _position = Add(_position, delta);
        MoveFor(duration);
    }));
    _subscriptions.push_back(Watch(tile.OnScaleChanged, [this](Float3 scale, float) { _scale = scale; }));
    _subscriptions.push_back(
        Watch(tile.OnOpacityChanged, [this](float opacity, float, bool, bool) { _opacity = opacity; }));
    _subscriptions.push_back(
        Watch(tile.OnIgnoreRayCastChanged, [this](bool ignore) { _ignoreRayCast = ignore; }));
    _subscriptions.push_back(Watch(tile.OnSelectedStateChanged, [this] { OnSelectedStateChanged(); }));
}

void HeadlessTileView::Release() {
    _subscriptions.clear();
    _tile = nullptr;
}

void HeadlessTileView::Reset() {
    Release();
    // Ends a move in progress, so a reused view does not start out as moving.
    _movingUntil = 0.0;
    _position = _board.StockPosition();
}

void HeadlessTileView::MoveFor(double seconds) {
    // The latest end wins: a 0.5 s move begun at 10.0 ends at 10.5, and a 0.1 s move begun at 10.2
    // does not shorten it. A zero duration changes nothing.
    if (seconds > 0) _movingUntil = std::max(_movingUntil, _board.Clock().RealtimeSeconds() + seconds);
}

bool HeadlessTileView::IsMoving() const {
    return _board.Clock().RealtimeSeconds() < _movingUntil;
}

void HeadlessTileView::OnSelectedStateChanged() {
    // Ignores notifications that repeat the known state, which would otherwise extend the move.
    if (!_tile || _tile->IsSelected() == _isSelected) return;
    _isSelected = _tile->IsSelected();
    // A selected tile slides away from its blocked side; a deselected one slides back.
    if (_isSelected || (_tile->IsOnBoard() && !_tile->IsMerged())) MoveFor(SelectSlideSeconds);
}

void HeadlessTileView::Wobble(const std::vector<TileFeedbackType>& types) {
    // Since a wobble itself counts as movement, a second one within WobbleSeconds is neither
    // counted nor shown as feedback.
    if (!_tile || IsMoving()) return;
    ++_wobbles;
    MoveFor(WobbleSeconds);
    if (BoardManager* controller = _board.Controller()) {
        controller->ShowTileFeedback(*_tile, types, Add(LocalPosition(), TileFeedbackOffset));
    }
}

void HeadlessTileView::ResetVisualState() {
    _opacity = 1.0f;
}

bool HeadlessTileView::BlockClick() const {
    return !_tile || !_tile->IsInteractable() || !_tile->IsClickable() || _board.Inputs().GameplayBlocked() ||
           _tile->IsMerged() || IsMoving() || _tile->IsFloatingItem();
}

// BlockClick is not consulted: the tap reaches the controller even while the tile moves, with that
// state passed along.
void HeadlessTileView::Tap() {
    BoardManager* controller = _board.Controller();
    if (_tile && controller) controller->OnTileTapped(*_tile, IsMoving());
}

void HeadlessTileView::DragOnto(HeadlessTileView* target) {
    BoardManager* controller = _board.Controller();
    // Tested before the tile is selected, because the slide that selection starts would make
    // BlockClick refuse the drag.
    if (!_tile || !controller || !_board.SettingsHandler().GetValue(Settings::DragAndDrop) || BlockClick())
        return;
    // Lifting the tile makes it the selection.
    _board.SelectedTileId().Value(_tile->ID());
    // Released over nothing, over itself or over a parked view, the tile stays selected and no
    // drop is reported.
    TileData* targetTile = target && target != this ? target->Tile() : nullptr;
    if (targetTile) controller->OnTileDropped(*_tile, targetTile);
}

// --- board view ---

HeadlessBoardView::HeadlessBoardView(const IClock& clock, IntVariable& selectedTileIdVariable,
                                     InputsHandler& inputsHandler, ISettingsHandler& settingsHandler,
                                     Float2 size)
    : _clock(clock),
      _selectedTileIdVariable(selectedTileIdVariable),
      _inputsHandler(inputsHandler),
      _settingsHandler(settingsHandler),
      _size(size) {
    _selectionSubscription = _selectedTileIdVariable.SubscribeScoped([this] { OnTileSelectionChanged(); });
}

void HeadlessBoardView::CreateTiles(const std::vector<TileData*>& tiles) {
    // Views are held by pointer, so growing the vector does not move them and the callbacks that
    // captured their address stay valid.
    while (_tiles.size() < tiles.size())
        _tiles.push_back(std::make_unique<HeadlessTileView>(*this));
    for (size_t i = 0; i < tiles.size(); ++i)
        _tiles[i]->Initialize(*tiles[i]);
}

void HeadlessBoardView::Reset() {
    for (auto& view : _tiles)
        view->Reset();
}

HeadlessTileView* HeadlessBoardView::GetHeadlessTileView(int32_t id) {
    // Parked views have no tile and are skipped, so an id is found only while its tile is shown.
    for (auto& view : _tiles) {
        if (view->Tile() && view->Tile()->ID() == id) return view.get();
    }
    return nullptr;
}

size_t HeadlessBoardView::ActiveViews() const {
    return static_cast<size_t>(
        std::count_if(_tiles.begin(), _tiles.end(), [](const auto& v) { return v->Tile(); }));
}

void HeadlessBoardView::OnTileSelectionChanged() {
    const int selected = _selectedTileIdVariable.Value();
    for (auto& view : _tiles) {
        // Writes both true and false, so the previous selection is cleared in the same pass; an id
        // that matches no shown tile deselects them all.
        if (TileData* tile = view->Tile()) tile->IsSelected(tile->ID() == selected);
    }
}

}  // namespace mahjong
