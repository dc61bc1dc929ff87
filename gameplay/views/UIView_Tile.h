#pragma once
// One tile on screen. It draws a TileData and turns the tile's notifications into movement,
// rotation, shadows, opacity and colours, and it turns pointer input on the tile into taps
// and drags for the board controller.
//
// Parts, bottom to top: the soft shadow (which keeps its rest world rotation while the tile
// turns), the strong second shadow, the side (the body's thickness, down and to the left),
// the body (its back shows when it is turned over), the face, the feature frame, the freeze
// stage and the outline. The whole tile is one sorting group; a tile of a higher layer is
// drawn shifted up and to the right, so stacks read as height.
//
// Movement, rotation, scale and punch tweens of one view replace each other, and every colour
// change stops a running blink.
#include <memory>
#include <optional>
#include <vector>

#include "app/core/CallbackList.h"
#include "board/TileData.h"
#include "engine/SpriteNode.h"
#include "engine/Task.h"
#include "gameplay/board/ITileView.h"
#include "gameplay/themes/TileMaterial.h"
#include "gameplay/views/TileViewContext.h"

namespace mahjong {

class UIView_Tile : public Node, public ITileView {
public:
    using Ptr = std::shared_ptr<UIView_Tile>;

    static constexpr float BlockingAnimationBlinkDuration = 0.33f;
    static constexpr int BlockingAnimationBlinks = 2;
    static constexpr float LongPressSeconds = 0.6f;
    static constexpr float DragLiftHeight = 1.5f;  // world units above the pointer
    static constexpr float DraggedTileZ = 90.0f;   // world z of a dragged tile
    static constexpr const char* ColliderLayer = "tile";
    static constexpr const char* TutorialSortingLayer = "TutorialOverlayTiles";
    static constexpr TileShadow DefaultShadows{{0.0f, 0.03f, 0.48f}, {1.2f, 0.9f}};

    explicit UIView_Tile(TileViewContext& context);
    ~UIView_Tile() override;
    static Ptr Create(TileViewContext& context);

    // --- the tile ---
    void Initialize(TileData& tile);
    void Reset();
    TileData* Tile() const override { return _tile; }
    bool IsDragging() const { return _isDragging; }
    bool IsClicking() const { return _isClicking; }

    // --- ITileView ---
    Float3 WorldPosition() const override;
    Float3 LocalPosition() const override;
    Float3 WorldScale() const override;
    void Wobble(const std::vector<TileFeedbackType>& types) override;
    void HighlightBlock() override;
    void ResetVisualState() override;

    // --- reactions to the tile ---
    void ReloadTileFace();
    void SetFaceUpState();
    void SetColor() { SetColorTransition(0.25f, false); }
    void SetColorTransition(float duration, bool force);
    void SetSelected();
    void SetHighlightedState();
    void AnimateFreezeView();
    void SetPosition(Float3 position, bool local, float duration);
    void SetBoardPosition(Float3 position, float duration, bool byUndo);
    void AddPosition(Float3 delta, bool local, float duration);
    void SetTileOffset(Float3 offset, float duration);
    void SetScale(Float3 scale, float duration);
    void SetRotation(Float3 rotation, float duration);
    void SetShadow(TileShadow shadow, float duration);
    void SetSecondShadow(bool enabled, float duration);
    void SetOutline(bool enabled, float duration);
    void SetOpacity(float opacity, float duration, bool secondShadow, bool outline);
    void SetIgnoreRayCast(bool ignore);
    void OnTileSelectionChanged();

    void Select(bool move);
    void Deselect(bool move);
    void MoveToSelectionPosition();
    void SetTutorialOverlay(bool on);
    void SetDragClick(bool drag, bool click) {
        _isDragging = drag;
        _isClicking = click;
    }

    // --- pointer input (world pointer positions) ---
    bool BlockClick() const;
    void OnPointerDown(Vec3 pointerWorld);
    void OnPointerDrag(Vec3 pointerWorld);
    void OnPointerUp(Vec3 pointerWorld, bool cancelled);
    // The tile under a dragged tile, by five rays into the screen; null when none.
    TileData* FindDropTarget() const;
    // Where the tile's shadow sits for a preset: its depth shows as a shift down and left.
    static Vec3 ShadowLocalPosition(const TileShadow& shadow);

    // --- parts, for the overlays and tests ---
    // The turning part: the plate and everything drawn on it.
    const Node::Ptr& Body() const { return _body; }
    const SpriteNode::Ptr& Plate() const { return _plate; }
    const SpriteNode::Ptr& Face() const { return _face; }
    const SpriteNode::Ptr& Frame() const { return _frame; }
    const SpriteNode::Ptr& Freeze() const { return _freeze; }
    const SpriteNode::Ptr& Outline() const { return _outline; }
    const SpriteNode::Ptr& ShadowSprite() const { return _shadowSprite; }
    const Node::Ptr& ShadowNode() const { return _shadow; }
    const SpriteNode::Ptr& SecondShadow() const { return _secondShadow; }
    const std::vector<SpriteNode::Ptr>& Sides() const { return _sides; }
    // Holds every drawn part; shifted by the tile's layer.
    const Node::Ptr& Visual() const { return _visual; }
    const TileMaterials& ShownMaterials() const { return _materials; }
    bool LockState() const { return _lockState; }
    bool IsBlinking() const { return _blinkTask.Valid() && !_blinkTask.IsDone(); }
    bool IsMovingOrShaking() const;
    Float3 BoardPosition() const { return _tilePosition; }
    Float3 TileOffset() const { return _tileOffset; }
    Vec3 DragOffset() const { return _dragOffset; }
    float Opacity() const { return _opacity; }

    Vec3 selectOffset{50, 0, 0};
    Vec3 tileFeedbackOffset{0, 50, 0};
    float dragThreshold = 0.1f;

private:
    struct Look {
        TileMaterials materials;
        Color face, feature, outline;
    };

    void Build();
    void Subscribe();
    void Unsubscribe();
    void KillMovement();
    void MoveLocal(Vec3 to, float duration, Ease ease);
    void ApplyLook(const Look& look);
    Look CurrentLook() const;
    Look TargetLook(bool blocked) const;
    void StopBlink();
    // The plate and its side in the colours of a look.
    void PaintBody(Color top, Color bottom);
    void RestoreRememberedBody();
    void ApplyOpacity(float v, bool secondShadow, bool outline);
    void ApplyShadowRotation();
    void UpdateSortingAndShift();
    void BeginDrag(float liftDuration);
    void EndPress();
    Task<> BlinkRoutine(std::vector<TileMaterial> materials);
    Task<> FreezeRoutine(float delay);
    void ShowFreezeStage(bool animate);

    TileViewContext& _context;
    TileData* _tile = nullptr;
    std::vector<Subscription> _tileSubscriptions;
    Subscription _selectionListener;
    Subscription _highlightSettingListener;
    Subscription _assetsListener;

    Node::Ptr _visual;
    Node::Ptr _shadow;
    SpriteNode::Ptr _shadowSprite;
    SpriteNode::Ptr _secondShadow;
    std::vector<SpriteNode::Ptr> _sides;
    Node::Ptr _body;
    SpriteNode::Ptr _plate;
    SpriteNode::Ptr _face;
    SpriteNode::Ptr _frame;
    SpriteNode::Ptr _freeze;
    SpriteNode::Ptr _outline;

    Float3 _tilePosition;
    Float3 _tileOffset;
    Vec3 _dragOffset;
    Vec3 _mouseDownPosition;
    bool _isClicking = false;
    bool _isDragging = false;
    bool _isSelected = false;
    bool _lockState = false;
    bool _ignoreRayCast = false;
    bool _faceShown = true;
    Vec3 _shadowRotation{0, 0, 90};
    float _shadowOpacity = 0.55f;
    float _secondShadowOpacity = 0.4f;
    Vec3 _defaultSize = Vec3::One();
    float _opacity = 1;
    float _secondShadowAlpha = 1;  // 0..1 of its rest opacity
    float _outlineAlpha = 1;
    TileMaterials _materials;
    std::optional<TileMaterials> _blinkRemembered;

    ScopedTween _moveTween;
    ScopedTween _rotateTween;
    ScopedTween _scaleTween;
    ScopedTween _punchTween;
    ScopedTween _bodyRotateTween;
    ScopedTween _shadowRotateTween;
    ScopedTween _shadowTween;
    ScopedTween _secondShadowTween;
    ScopedTween _outlineTween;
    ScopedTween _opacityTween;
    ScopedTween _colorTween;
    ScopedTween _dragOffsetTween;
    ScopedTween _freezePunch;
    ScopedTask<> _blinkTask;
    ScopedTask<> _freezeTask;
    ScopedTask<> _longPressTask;
};

}  // namespace mahjong
