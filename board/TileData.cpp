/*
 * Changes a tile's state and reports each kind of change to those who depend on it. Listeners hear
 * through notifications, while the freedom cache learns through _changes which tiles to look at
 * again. Some setters do both, some only one, so a new write to a field the cache reads needs its
 * own Note.
 */
#include "board/TileData.h"

namespace mahjong {

// _changes and the notifications are left out, so a copy starts unwatched and without listeners. A
// new field must be listed here, or copies get its default.
TileData::TileData(const TileData& tile)
    : _id(tile._id),
      _value(tile._value),
      _type(tile._type),
      _tileEffect(tile._tileEffect),
      _x(tile._x),
      _y(tile._y),
      _layer(tile._layer),
      _location(tile._location),
      _isFaceUp(tile._isFaceUp),
      _isInteractable(tile._isInteractable),
      _isSelected(tile._isSelected),
      _isHighlighted(tile._isHighlighted),
      _isMerged(tile._isMerged),
      _freezeValue(tile._freezeValue) {}

TileData::TileData(int32_t id, TileType type, int32_t value) : _id(id) {
    Initialize(type, value);
}

namespace {
// Stores a changed flag, then tells the listeners.
void SetAndNotify(bool& field, bool value, const Notification<>& changed) {
    if (field == value) return;
    // Stored before the notification, so that listeners already read the new value.
    field = value;
    changed.Raise();
}
}  // namespace

void TileData::IsFaceUp(bool value) {
    SetAndNotify(_isFaceUp, value, OnFaceUpStateChanged);
}

void TileData::IsInteractable(bool value) {
    if (_isInteractable == value) return;
    _isInteractable = _isTutorial || value;
    _changes.Note(this);
    OnInteractableStateChanged.Raise();
}

void TileData::IsSelected(bool value) {
    SetAndNotify(_isSelected, value, OnSelectedStateChanged);
}

void TileData::IsHighlighted(bool value) {
    SetAndNotify(_isHighlighted, value, OnHighlightedStateChanged);
}

void TileData::FreezeValue(int32_t value) {
    // Clamped before the comparison: a count of 1 reduced by 2 becomes 0 and notifies, but
    // reducing a count of 0 notifies nobody.
    if (value < 0) value = 0;
    if (value != _freezeValue) {
        _freezeValue = value;
        _changes.Note(this);
        OnFreezeValueChanged.Raise();
    }
    FreezeAnimationDelay = 0.5f;
}

void TileData::Initialize(TileType type, int32_t value) {
    _type = type;
    _value = value;
    _changes.Note(this);  // the face decides the match class the freedom cache keeps
}

void TileData::Initialize(const GridPos& position) {
    _changes.Note(this);
    SetPositionOnLayer(position);
    // Listeners may run here, while the location and the free flags still hold their old values.
    IsFaceUp(true);
    _topFree = true;
    _leftFree = true;
    _rightFree = true;
    IsHighlighted(false);
    if (!_isInteractable) {
        _isInteractable = true;
        OnInteractableStateChanged.Raise();
    }
    _isMerged = false;
    _isClickable = true;
    _isAdventure = false;
    _location = TileLocation::Board;
}

void TileData::SetPositionOnLayer(const GridPos& position) {
    _x = position.X;
    _y = position.Y;
    _layer = position.Layer;
    _changes.Note(this);
}

void TileData::SetEffectType(TileEffect effect) {
    _tileEffect = effect;
    _changes.Note(this);
    // Nothing from an earlier effect is undone: a Frozen tile that gets another effect keeps its
    // freeze count.
    switch (effect) {
        case TileEffect::Firework:
            Initialize(TileType::Firework, 1);
            break;
        case TileEffect::Memory:
            IsFaceUp(false);
            break;
        case TileEffect::Frozen:
            _freezeValue = 4;
            break;
        default:
            break;
    }
}

void TileData::RemoveFreeze(int32_t value, float animationDelay) {
    FreezeAnimationDelay = animationDelay;
    FreezeValue(_freezeValue - value);
}

}  // namespace mahjong
