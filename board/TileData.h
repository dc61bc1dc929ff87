#pragma once
// One physical tile of a deal: its face, grid position, state flags and the change
// notifications that its view listens to. The view owns everything on screen; the
// view-facing operations (SetPosition, SetScale, ...) store nothing and only tell it.
#include <cstdint>

#include "board/BoardEnums.h"
#include "board/Geometry.h"
#include "board/Notification.h"
#include "board/TileChanges.h"

namespace mahjong {

namespace detail {
class CompactBoard;
class FreedomCache;
}  // namespace detail

struct TileShadow {
    Float3 ShadowPosition;
    Float2 ShadowSize;

    friend bool operator==(const TileShadow& a, const TileShadow& b) {
        return a.ShadowPosition == b.ShadowPosition && a.ShadowSize == b.ShadowSize;
    }
};

class TileData {
public:
    TileData() = default;
    // The simulation copy: face, effect, position, location, freeze count and the
    // face-up, interactable, selected, highlighted and merged flags. The clickable,
    // tutorial, adventure and side/top flags start false, the animation delay at 0.5,
    // and no subscriber comes along. Simulations recompute freedom before using it.
    TileData(const TileData& tile);
    TileData(TileData&&) noexcept = default;
    TileData& operator=(TileData&&) noexcept = default;
    // A copy is not the same tile; assigning one over a tile that has subscribers would
    // silently drop them.
    TileData& operator=(const TileData&) = delete;
    TileData(int32_t id, TileType type, int32_t value);

    int32_t ID() const { return _id; }
    int32_t Value() const { return _value; }
    TileType Type() const { return _type; }
    TileEffect Effect() const { return _tileEffect; }
    int32_t X() const { return _x; }
    int32_t Y() const { return _y; }
    int32_t Layer() const { return _layer; }
    TileLocation Location() const { return _location; }
    GridPos GridPosition() const { return {_x, _y, _layer}; }

    // Identifies a face independently of the catalogue order: Dot 3 is 3, Dragon 2 is 402.
    int32_t DataId() const { return static_cast<int32_t>(_type) * 100 + _value; }

    bool IsFrozenEffect() const { return _tileEffect == TileEffect::Frozen; }
    bool IsMemoryEffect() const { return _tileEffect == TileEffect::Memory; }
    bool IsFireworkEffect() const { return _tileEffect == TileEffect::Firework; }
    bool IsTargetTile() const { return _tileEffect == TileEffect::Target; }
    bool IsFloatingItem() const { return _tileEffect == TileEffect::FloatingItem; }
    bool IsEffectTile() const { return _tileEffect != TileEffect::Unknown; }
    bool IsOnBoard() const { return _location == TileLocation::Board; }
    bool IsInStock() const { return _location == TileLocation::Stock; }
    bool IsSpecialType() const { return _type == TileType::Flower || _type == TileType::Season; }
    bool IsWisdomChallenge() const { return _type == TileType::WisdomChallenge; }
    bool IsDailyChallenge() const { return _type == TileType::DailyChallenge; }
    bool IsFeatureType() const { return IsWisdomChallenge() || IsDailyChallenge(); }
    bool SideFree() const { return _rightFree || _leftFree; }

    // State with notification (raised only on a change, except as noted).
    bool IsFaceUp() const { return _isFaceUp; }
    void IsFaceUp(bool value);
    bool IsInteractable() const { return _isInteractable; }
    // A tutorial tile stays interactable; the notification is raised whenever the
    // requested value differs from the stored one, even if the tutorial flag kept it.
    void IsInteractable(bool value);
    bool IsSelected() const { return _isSelected; }
    void IsSelected(bool value);
    bool IsHighlighted() const { return _isHighlighted; }
    void IsHighlighted(bool value);
    int32_t FreezeValue() const { return _freezeValue; }
    // Negative values become 0. Always resets FreezeAnimationDelay to 0.5 afterwards, so
    // listeners see the delay set before the change (by RemoveFreeze).
    void FreezeValue(int32_t value);

    // Plain state, no notification.
    bool IsClickable() const { return _isClickable; }
    void IsClickable(bool value) { _isClickable = value; }
    bool IsTutorial() const { return _isTutorial; }
    void IsTutorial(bool value) { _isTutorial = value; }
    bool IsAdventure() const { return _isAdventure; }
    void IsAdventure(bool value) { _isAdventure = value; }
    bool IsMerged() const { return _isMerged; }
    void IsMerged(bool value) { _isMerged = value; }
    bool TopFree() const { return _topFree; }
    void TopFree(bool value) { SetAndNote(_topFree, value); }
    bool LeftFree() const { return _leftFree; }
    void LeftFree(bool value) { SetAndNote(_leftFree, value); }
    bool RightFree() const { return _rightFree; }
    void RightFree(bool value) { SetAndNote(_rightFree, value); }

    // Sets the face only.
    void Initialize(TileType type, int32_t value);
    // Places a fresh tile on the board: face up, free on all sides, interactable,
    // clickable, not highlighted, merged or adventure.
    void Initialize(const GridPos& position);
    // Moves the tile on the grid without touching anything else (shuffles, deals).
    void SetPositionOnLayer(const GridPos& position);
    void SetLocation(TileLocation location) { SetAndNote(_location, location); }
    // Firework turns the face into Firework 1; Memory turns the tile face down; Frozen
    // sets the freeze count to 4 without notification.
    void SetEffectType(TileEffect effect);
    void RemoveFreeze(int32_t value, float animationDelay);

    // View-facing operations: each only raises its notification.
    void SetPosition(Float3 position, bool local, float duration) const {
        OnPositionChanged.Raise(position, local, duration);
    }
    void SetBoardPosition(Float3 position, float duration, bool byUndo) const {
        OnBoardPositionChanged.Raise(position, duration, byUndo);
    }
    void SetTileOffset(Float3 offset, float duration) const { OnTileOffsetChanged.Raise(offset, duration); }
    void SetScale(Float3 scale, float duration) const { OnScaleChanged.Raise(scale, duration); }
    void SetRotation(Float3 rotation, float duration) const { OnRotationChanged.Raise(rotation, duration); }
    void SetShadow(TileShadow shadow, float duration) const { OnShadowChanged.Raise(shadow, duration); }
    void SetSecondShadow(bool enabled, float duration) const {
        OnSecondShadowChanged.Raise(enabled, duration);
    }
    void SetOutline(bool value, float duration) const { OnOutlineChanged.Raise(value, duration); }
    void SetOpacity(float opacity, float duration, bool secondShadow, bool outline) const {
        OnOpacityChanged.Raise(opacity, duration, secondShadow, outline);
    }
    void SetIgnoreRayCast(bool ignore) const { OnIgnoreRayCastChanged.Raise(ignore); }

private:
    // The saved form reads and writes the fields directly.
    friend struct TileDataAccess;
    // The freedom cache watches the tiles of its board through _changes.
    friend class detail::FreedomCache;
    // Simulations on compact records write their result back in one pass.
    friend class detail::CompactBoard;

    template <typename T>
    void SetAndNote(T& field, T value) {
        if (field == value) return;
        field = value;
        _changes.Note(this);
    }

    // Saved fields, in saved order.
    int32_t _id = 0;
    int32_t _value = 0;
    TileType _type = TileType::Dot;
    TileEffect _tileEffect = TileEffect::Unknown;
    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _layer = 0;
    TileLocation _location = TileLocation::Unknown;
    bool _isFaceUp = false;
    bool _isInteractable = false;
    bool _isClickable = false;
    bool _isAdventure = false;
    bool _isSelected = false;
    bool _isHighlighted = false;
    bool _isMerged = false;
    bool _topFree = false;
    bool _leftFree = false;
    bool _rightFree = false;
    int32_t _freezeValue = 0;

    bool _isTutorial = false;

    // Reports changes of what the freedom cache reads (face, position, location, effect,
    // freeze count, freedom and interactable flags) to the board that watches the tile.
    detail::TileChangeLink _changes;

public:
    // Declared after the rule fields, which the hot paths read, so that those lead the record
    // and share its first cache line.

    // Seconds a view waits before it animates a change of the freeze count. Not saved.
    float FreezeAnimationDelay = 0.5f;

    // Change notifications, never saved or copied. Subscribing does not change the tile,
    // so subscribing to a const tile is allowed.
    mutable Notification<> OnFaceUpStateChanged;
    mutable Notification<> OnInteractableStateChanged;
    mutable Notification<> OnSelectedStateChanged;
    mutable Notification<> OnHighlightedStateChanged;
    mutable Notification<> OnFreezeValueChanged;
    mutable Notification<Float3, bool, float> OnPositionChanged;       // position, local, duration
    mutable Notification<Float3, float, bool> OnBoardPositionChanged;  // position, duration, byUndo
    mutable Notification<Float3, float> OnTileOffsetChanged;           // offset, duration
    mutable Notification<Float3, float> OnScaleChanged;                // scale, duration
    mutable Notification<Float3, float> OnRotationChanged;             // rotation, duration
    mutable Notification<TileShadow, float> OnShadowChanged;           // shadow, duration
    mutable Notification<bool, float> OnSecondShadowChanged;           // enabled, duration
    mutable Notification<bool, float> OnOutlineChanged;                // value, duration
    // opacity, duration, secondShadow, outline
    mutable Notification<float, float, bool, bool> OnOpacityChanged;
    mutable Notification<bool> OnIgnoreRayCastChanged;      // ignore
    mutable Notification<Float3, bool, float> AddPosition;  // delta, local, duration; raised by animations
};

}  // namespace mahjong
