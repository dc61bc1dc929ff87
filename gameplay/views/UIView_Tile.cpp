/*
 * Draws one board tile as a small stack of sprites and keeps it in step with the TileData it is
 * bound to. Initialize binds a pooled view and subscribes to the tile's notifications; from then
 * on changes in the data arrive as calls that start tweens or repaint, until Reset unbinds it.
 * Pointer events go the other way: a press becomes a tap or a drag, and its outcome is handed to
 * the board manager, whose decisions come back through the tile's notifications. Most looks and
 * movements keep their own tween handle, which is killed before a new one starts.
 */
#include "gameplay/views/UIView_Tile.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Log.h"
#include "board/BoardData.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/views/TileHighlightOverlay.h"

namespace mahjong {

namespace {

constexpr float kFaceTurnDuration = 0.2f;
constexpr float kSelectionMoveDuration = 0.5f;
constexpr float kReleaseMoveDuration = 0.3f;
constexpr float kLongPressLiftDuration = 0.3f;
constexpr float kDragLiftDuration = 0.2f;
constexpr float kResetVisualDuration = 0.25f;
// Four copies stand at 0.25, 0.5, 0.75 and 1 of a layer's depth.
constexpr int kSideCopies = 4;
// Sorting: tiles of a higher layer above lower ones; within a layer a tile above and to the
// left of another, whose side it covers. Tiles in flight (dragged, matched) above the board.
constexpr int kOrderPerLayer = 1000000;
// With X and Y from 0 to 999 the row and column part stays below one layer step: layer 2, Y 10, X
// 4 gives 2000000 + 989000 + 995 = 2989995. A coordinate beyond 999 would spill into the
// neighbouring layer's range.
constexpr int kOrderPerRow = 1000;
// Above every board order as long as there are fewer than 100 layers: layer 99 reaches 99999999 at
// most.
constexpr int kOrderInFlight = 100000000;
// Layer spacing of the board in tile units: the depth a tile's side and shadows stand for.
constexpr float kLayerDepth = -BoardData::TileSpacing.Z / BoardData::TileScale;
// Sideways and downward shift for each unit of shadow depth, used by ShadowLocalPosition.
constexpr Vec2 kShadowShiftPerDepth{0.55f, 0.65f};

Vec3 ToVec3(Float3 v) {
    return {v.X, v.Y, v.Z};
}
Float3 TileFloat3(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Drops whatever alpha a tint carries. Opacity is applied separately by ApplyOpacity, so a plate
// colour read back in the middle of a fade must not carry its transparency into the next look.
Color Rgb(Color c) {
    return c.WithAlpha(1);
}

}  // namespace

UIView_Tile::UIView_Tile(TileViewContext& context) : Node("tile"), _context(context) {}

// The tweens, tasks and subscriptions this view holds end with it.
UIView_Tile::~UIView_Tile() = default;

// The movement tweens call shared_from_this, so a view has to be owned by a shared_ptr. The nodes
// are built only after make_shared has returned, because shared_from_this does not work inside a
// constructor.
UIView_Tile::Ptr UIView_Tile::Create(TileViewContext& context) {
    auto view = std::make_shared<UIView_Tile>(context);
    view->Build();
    return view;
}

void UIView_Tile::Build() {
    using namespace TileGeometry;
    // Orders 0 to 7 set below rank the parts of a single tile, from the soft shadow up to the
    // outline. The rank among tiles is set on this node by UpdateSortingAndShift.
    SetSortingGroup(true);
    _visual = Node::Create("visual");
    AddChild(_visual);

    // The soft shadow turns with the tile's rest rotation (a quarter turn about z) and is
    // scaled by the shadow presets; its sprite turns back so the picture stays upright and
    // covers the plate with its rim at the default preset.
    _shadow = Node::Create("shadow");
    _shadow->SetLocalPosition(ShadowLocalPosition(DefaultShadows));
    _shadow->SetLocalRotation(_shadowRotation);
    _shadow->SetLocalScale({DefaultShadows.ShadowSize.X, DefaultShadows.ShadowSize.Y, 1});
    _shadowSprite = SpriteNode::Create("sprite");
    _shadowSprite->SetLocalRotation({0, 0, -90});
    // The sprite lies a quarter turn off its parent, so its width runs along the parent's Y axis
    // and its height along X. That is why RimWidth is divided by ShadowSize.Y and RimHeight by
    // ShadowSize.X: the parent's scale multiplies them back to exactly the rim size.
    _shadowSprite->SetSize({RimWidth / DefaultShadows.ShadowSize.Y, RimHeight / DefaultShadows.ShadowSize.X});
    _shadowSprite->SetBorderScale(UnitsPerArtPixel);
    _shadow->AddChild(_shadowSprite);
    _shadow->SetSortingOrder(0);
    _visual->AddChild(_shadow);

    // The strong shadow hugs the foot of the tile's side.
    _secondShadow = SpriteNode::Create("second_shadow");
    _secondShadow->SetSize({RimWidth, RimHeight});
    _secondShadow->SetBorderScale(UnitsPerArtPixel);
    // One and a half layer shifts, half a shift beyond the lowest side copy, so the shadow shows
    // past the foot of the tile.
    _secondShadow->SetLocalPosition({-LayerShiftX * 1.5f, -LayerShiftY * 1.5f, kLayerDepth});
    _secondShadow->SetSortingOrder(1);
    _visual->AddChild(_secondShadow);

    // Copies of the side picture down to one layer's depth: the thickness of the tile.
    for (int i = 1; i <= kSideCopies; ++i) {
        float f = static_cast<float>(i) / kSideCopies;
        auto side = SpriteNode::Create(fmt::format("side_{}", i));
        side->SetSize({Width, Height});
        side->SetLocalPosition({-LayerShiftX * f, -LayerShiftY * f, kLayerDepth * f});
        side->SetSortingOrder(2);
        _visual->AddChild(side);
        _sides.push_back(side);
    }

    // Everything that turns over with the tile hangs on the body. The sides and both shadows stay
    // outside it, so SetFaceUpState can turn the body alone and treat the soft shadow separately.
    _body = Node::Create("body");
    _visual->AddChild(_body);
    _plate = SpriteNode::Create("plate");
    _plate->SetSize({Width, Height});
    _plate->SetSortingOrder(3);
    _body->AddChild(_plate);
    _face = SpriteNode::Create("face");
    _face->SetSize({Width, Height});
    // When the body is turned 180 degrees about y, the face and the frame disappear and the plate
    // shows its back sprite instead.
    _face->SetHideBackFace(true);
    _face->SetSortingOrder(4);
    _body->AddChild(_face);
    _frame = SpriteNode::Create("frame");
    _frame->SetSize({Width, Height});
    _frame->SetHideBackFace(true);
    _frame->SetSortingOrder(5);
    _frame->SetVisible(false);
    _body->AddChild(_frame);
    _freeze = SpriteNode::Create("freeze");
    _freeze->SetSize({Width, Height});
    _freeze->SetSortingOrder(6);
    _freeze->SetVisible(false);
    _body->AddChild(_freeze);
    _outline = SpriteNode::Create("outline");
    _outline->SetSize({RimWidth, RimHeight});
    _outline->SetBorderScale(UnitsPerArtPixel);
    _outline->SetSortingOrder(7);
    _body->AddChild(_outline);

    // The collider covers the plate without the rim. Its centre is not fixed here:
    // UpdateSortingAndShift moves it along with the picture.
    Collider collider;
    collider.layer = ColliderLayer;
    collider.size = {Width, Height};
    SetCollider(collider);

    // The handler lives in this node, and input holds the node while it calls it.
    PointerHandler& pointer = Pointer();
    pointer.onPress = [this](const PointerEvent& e) { OnPointerDown(e.world); };
    pointer.onDrag = [this](const PointerEvent& e) { OnPointerDrag(e.world); };
    pointer.onRelease = [this](const PointerEvent& e) { OnPointerUp(e.world, e.cancelled); };
}

// --- the tile ---

void UIView_Tile::Initialize(TileData& tile) {
    // Subscriptions to a previous tile must end before _tile changes, or its notifications would
    // repaint this view with the new tile's data.
    Unsubscribe();
    _tile = &tile;
    // Taken over from the tile without Select, so that binding an already selected tile starts no
    // selection move; SetSelected only moves when this flag and the tile disagree.
    _isSelected = tile.IsSelected();
    _tileOffset = {};
    _ignoreRayCast = false;
    ReloadTileFace();
    SetFaceUpState();
    SetOpacity(1, 0, true, true);
    // A pooled view may still show the looks of its previous tile: apply, whatever they were.
    SetColorTransition(0, true);
    SetIgnoreRayCast(false);
    SetHighlightedState();
    Subscribe();
    // Runs after Subscribe, so that a selection change made here reaches this view like any later
    // one.
    OnTileSelectionChanged();
    UpdateSortingAndShift();
    SetName(fmt::format("tile_{}_{}", ToString(tile.Type()), tile.Value()));
}

// Makes the view ready for the pool. Subscriptions go first so that nothing below can be answered
// by a notification, and the highlight is taken off while _tile is still set. Colours, opacity and
// face are left as they are; Initialize applies them afresh for the next tile.
void UIView_Tile::Reset() {
    Unsubscribe();
    if (_context.highlightOverlay) _context.highlightOverlay->Unhighlight(*this);
    _tile = nullptr;
    _isDragging = false;
    _isClicking = false;
    _isSelected = false;
    KillMovement();
    if (_rotateTween) _rotateTween->Kill();
    if (_scaleTween) _scaleTween->Kill();
    if (_punchTween) _punchTween->Kill();
    if (_dragOffsetTween) _dragOffsetTween->Kill();
    _longPressTask.Cancel();
    _freezeTask.Cancel();
    StopBlink();
    SetTutorialOverlay(false);
    SetName("tile");
}

void UIView_Tile::Subscribe() {
    if (!_tile) return;
    TileData& t = *_tile;
    // Each handle ends its subscription, and stays harmless if the tile went first.
    auto simple = [this](Notification<>& n, void (UIView_Tile::*method)()) {
        _tileSubscriptions.push_back(n.Subscribe([this, method] { (this->*method)(); }));
    };
    simple(t.OnFaceUpStateChanged, &UIView_Tile::SetFaceUpState);
    simple(t.OnInteractableStateChanged, &UIView_Tile::SetColor);
    simple(t.OnSelectedStateChanged, &UIView_Tile::SetSelected);
    simple(t.OnHighlightedStateChanged, &UIView_Tile::SetHighlightedState);
    simple(t.OnFreezeValueChanged, &UIView_Tile::AnimateFreezeView);
    auto watch = [this](auto& notification, auto callback) {
        _tileSubscriptions.push_back(notification.Subscribe(std::move(callback)));
    };
    watch(t.OnPositionChanged, [this](Float3 p, bool l, float d) { SetPosition(p, l, d); });
    watch(t.OnBoardPositionChanged, [this](Float3 p, float d, bool u) { SetBoardPosition(p, d, u); });
    watch(t.OnTileOffsetChanged, [this](Float3 o, float d) { SetTileOffset(o, d); });
    watch(t.AddPosition, [this](Float3 p, bool l, float d) { AddPosition(p, l, d); });
    watch(t.OnScaleChanged, [this](Float3 s, float d) { SetScale(s, d); });
    watch(t.OnRotationChanged, [this](Float3 r, float d) { SetRotation(r, d); });
    watch(t.OnShadowChanged, [this](TileShadow s, float d) { SetShadow(s, d); });
    watch(t.OnSecondShadowChanged, [this](bool on, float d) { SetSecondShadow(on, d); });
    watch(t.OnOutlineChanged, [this](bool on, float d) { SetOutline(on, d); });
    watch(t.OnOpacityChanged,
          [this](float o, float d, bool second, bool outline) { SetOpacity(o, d, second, outline); });
    watch(t.OnIgnoreRayCastChanged, [this](bool ignore) { SetIgnoreRayCast(ignore); });
    // These three sources belong to the shared context and outlive a single tile, so each has its
    // own handle that Unsubscribe resets.
    _selectionListener = _context.selectedTileId.SubscribeScoped([this] { OnTileSelectionChanged(); });
    _highlightSettingListener = _context.highlightFreeTiles.SubscribeScoped([this] { SetColor(); });
    _assetsListener = _context.themes.OnTileAssetsLoaded.SubscribeScoped([this] { ReloadTileFace(); });
}

void UIView_Tile::Unsubscribe() {
    _tileSubscriptions.clear();
    _selectionListener.Reset();
    _highlightSettingListener.Reset();
    _assetsListener.Reset();
}

// --- ITileView ---

Float3 UIView_Tile::WorldPosition() const {
    return TileFloat3(Position());
}

Float3 UIView_Tile::LocalPosition() const {
    return TileFloat3(Node::LocalPosition());
}

Float3 UIView_Tile::WorldScale() const {
    return TileFloat3(LossyScale());
}

// Looks only at tweens. A drag writes the position directly and has killed the move tween, so a
// tile being dragged does not count as moving and BlockClick does not cut off its own drag.
bool UIView_Tile::IsMovingOrShaking() const {
    return (_moveTween && _moveTween->IsActive()) || (_punchTween && _punchTween->IsActive());
}

// A tile that already moves or shakes gets neither a second shake nor a second message. The
// feedback position is in the parent's coordinates, raised by tileFeedbackOffset.
void UIView_Tile::Wobble(const std::vector<TileFeedbackType>& types) {
    if (IsMovingOrShaking()) return;
    _punchTween = _context.tweens.PunchRotation(std::static_pointer_cast<Node>(shared_from_this()),
                                                {0, 0, 10}, 0.5f, 10, 1);
    if (_tile && _context.boardManager)
        _context.boardManager->ShowTileFeedback(*_tile, types,
                                                TileFloat3(Node::LocalPosition() + tileFeedbackOffset));
}

void UIView_Tile::HighlightBlock() {
    StopBlink();
    // A colour fade still running lands first: the blink shows over the settled look.
    if (_colorTween) _colorTween->Kill();
    // _materials is up to date only once a colour change has landed, and the OnKill of the fade
    // does that. Copying it before the kill would bring back the old colours after the blink.
    _blinkRemembered = _materials;
    _blinkTask = _context.tasks.Start(BlinkRoutine(_context.themes.GetTileBlockingMaterials()));
}

void UIView_Tile::PaintBody(Color top, Color bottom) {
    _plate->SetColor(Rgb(top));
    for (auto& side : _sides)
        side->SetColor(Rgb(bottom));
}

// Clearing the remembered look makes a second call harmless, whether the blink ran out or was
// stopped.
void UIView_Tile::RestoreRememberedBody() {
    if (_blinkRemembered) PaintBody(_blinkRemembered->Top.Tint, _blinkRemembered->Bottom.Tint);
    _blinkRemembered.reset();
}

// Paints plate and sides in one tint at a time and runs through the whole list in each round, so
// the blink lasts rounds times materials times BlockingAnimationBlinkDuration. An empty list never
// waits and goes straight to the restore. The list is taken by value because the coroutine needs
// it after the caller has returned.
Task<> UIView_Tile::BlinkRoutine(std::vector<TileMaterial> materials) {
    for (int round = 0; round < BlockingAnimationBlinks; ++round) {
        for (const TileMaterial& material : materials) {
            PaintBody(material.Tint, material.Tint);
            co_await Delay(BlockingAnimationBlinkDuration);
        }
    }
    RestoreRememberedBody();
}

// A cancelled routine does not get to its own last line, so the body is restored here. Calls that
// are about to change colour or opacity come through here first, otherwise the next blink step
// would paint over them.
void UIView_Tile::StopBlink() {
    if (!IsBlinking()) return;
    _blinkTask.Cancel();
    RestoreRememberedBody();
}

// Fades opacity and colours back over a quarter of a second but sets rotation, scale and shadows
// at once. The scale returns to the last target given to SetScale, not to 1. The shadow rotation
// is reapplied because it depends on the tile's own rotation, which has just become zero.
void UIView_Tile::ResetVisualState() {
    SetOpacity(1, kResetVisualDuration, true, true);
    if (_rotateTween) _rotateTween->Kill();
    if (_bodyRotateTween) _bodyRotateTween->Kill();
    _body->SetLocalRotation({});
    SetLocalRotation({});
    ApplyShadowRotation();
    if (_scaleTween) _scaleTween->Kill();
    SetLocalScale(_defaultSize);
    SetColorTransition(kResetVisualDuration, true);
    SetShadow(DefaultShadows, 0);
    SetSecondShadow(true, 0);
    SetOutline(true, 0);
}

// --- looks ---

void UIView_Tile::ReloadTileFace() {
    if (!_tile) return;
    const ThemesHandler& themes = _context.themes;
    const TileData& tile = *_tile;
    _shadowSprite->SetSprite(themes.GetTileShadowSprite(true));
    _secondShadow->SetSprite(themes.GetTileShadowSprite(false));
    _secondShadow->SetVisible(!tile.IsFloatingItem());
    _outline->SetSprite(themes.GetTileOutlineSprite());
    _plate->SetSprite(themes.GetSpriteFromActiveAtlas("tile_body"));
    _plate->SetBackSprite(themes.GetSpriteFromActiveAtlas("tile_back"));
    for (auto& side : _sides)
        side->SetSprite(themes.GetSpriteFromActiveAtlas("tile_side"));

    std::string tileSet;
    if (_context.boardManager) tileSet = _context.boardManager->BoardData().GetTileSetForTile(tile.ID());
    std::optional<Sprite> face;
    if (tile.IsFloatingItem())
        face = _context.floatingItemSprite ? _context.floatingItemSprite() : std::nullopt;
    else
        face = themes.GetTileFace(tile.Type(), tile.Value(), tileSet);
    _face->SetSprite(face);
    _face->SetVisible(face.has_value());
    // Our face art fills the plate and keeps its own margin; wisdom pieces and floating items
    // keep their relative sizes.
    float faceScale = 1.0f;
    if (tile.IsWisdomChallenge()) faceScale = 0.7f;
    // Checked last, so the floating item's scale wins if a tile is both.
    if (tile.IsFloatingItem()) faceScale = 1.25f;
    _face->SetLocalScale(faceScale);

    std::optional<Sprite> frame;
    if (tile.IsWisdomChallenge() || tile.IsDailyChallenge() || tile.IsFireworkEffect())
        frame = themes.GetWisdomChallengeSprite(tile);
    _frame->SetSprite(frame);
    _frame->SetVisible(frame.has_value());

    bool body = !tile.IsFloatingItem();
    _plate->SetVisible(body);
    for (auto& side : _sides)
        side->SetVisible(body);
    SetColorTransition(0, true);
    ShowFreezeStage(false);
}

void UIView_Tile::SetFaceUpState() {
    if (!_tile) return;
    // A selected or merged tile shows its face even when the data says it lies face down, so the
    // player can see what was picked.
    _faceShown = _tile->IsFaceUp() || _tile->IsSelected() || _tile->IsMerged();
    if (_bodyRotateTween) _bodyRotateTween->Kill();
    _bodyRotateTween =
        _context.tweens.Rotate(_body, _faceShown ? Vec3{0, 0, 0} : Vec3{0, 180, 0}, kFaceTurnDuration);
    // The shadow turns over with the body; its rest rotation is what it keeps while the
    // whole tile turns.
    if (_shadowRotateTween) _shadowRotateTween->Kill();
    // Starting from the current value rather than from the other rest pose lets a turn that is
    // interrupted continue without a jump. From {0, 0, 90} to {0, 180, 90}, the halfway step is
    // {0, 90, 90}.
    Vec3 from = _shadowRotation;
    Vec3 to = _faceShown ? Vec3{0, 0, 90} : Vec3{0, 180, 90};
    _shadowRotateTween = _context.tweens.Value(0, 1, kFaceTurnDuration, [this, from, to](float t) {
        _shadowRotation = Lerp(from, to, t);
        ApplyShadowRotation();
    });
    // The outline sits on whichever side of the plate faces the viewer.
    _outline->SetLocalPosition({0, 0, _faceShown ? -0.01f : 0.01f});
}

// Reads the colours from the sprites instead of from the last target, so a fade starts from what
// is on screen. Plate and first side stand for the whole body.
UIView_Tile::Look UIView_Tile::CurrentLook() const {
    Look look;
    look.materials = _materials;
    look.materials.Top.Tint = Rgb(_plate->GetColor());
    if (!_sides.empty()) look.materials.Bottom.Tint = Rgb(_sides.front()->GetColor());
    look.face = _face->GetColor();
    look.feature = _frame->GetColor();
    look.outline = _outline->GetColor();
    return look;
}

// Dereferences _tile without a check; the caller has to make sure that a tile is bound.
UIView_Tile::Look UIView_Tile::TargetLook(bool blocked) const {
    const ThemesHandler& themes = _context.themes;
    Look look;
    look.materials = themes.GetTileMaterials(*_tile);
    look.face = themes.GetFaceColor(blocked);
    look.feature = themes.GetWisdomColor(blocked);
    look.outline = themes.GetOutlineColor(blocked);
    return look;
}

void UIView_Tile::ApplyLook(const Look& look) {
    PaintBody(look.materials.Top.Tint, look.materials.Bottom.Tint);
    _face->SetColor(look.face);
    _frame->SetColor(look.feature);
    _freeze->SetColor(look.face);
    _outline->SetColor(look.outline);
}

// Brings the tile to the look its dimmed state asks for. Without force nothing happens while that
// state is unchanged, so a running blink or fade goes on. With force it repaints anyway, as new
// sprites, a reused view or a changed highlight need.
void UIView_Tile::SetColorTransition(float duration, bool force) {
    if (!_tile) return;
    bool blocked = _context.themes.IsDimmed(*_tile);
    if (blocked == _lockState && !force) return;
    StopBlink();
    _lockState = blocked;
    // A fade cut short lands on its own end first.
    if (_colorTween) _colorTween->Kill();
    // Blink and old fade must be finished by now: CurrentLook below reads the sprites, and a blink
    // tint still on them would become the start of the new fade.
    Look target = TargetLook(blocked);
    if (duration <= 0) {
        ApplyLook(target);
        _materials = target.materials;
        return;
    }
    Look from = CurrentLook();
    _colorTween = _context.tweens.Value(0, 1, duration, [this, from, target](float t) {
        Look look = target;
        look.materials.Top.Tint = Lerp(from.materials.Top.Tint, target.materials.Top.Tint, t);
        look.materials.Bottom.Tint = Lerp(from.materials.Bottom.Tint, target.materials.Bottom.Tint, t);
        look.face = Lerp(from.face, target.face, t);
        look.feature = Lerp(from.feature, target.feature, t);
        look.outline = Lerp(from.outline, target.outline, t);
        ApplyLook(look);
    });
    // Landing in OnKill means that a fade that is cut short also ends on its exact target and
    // leaves _materials in agreement with the sprites, which HighlightBlock relies on.
    _colorTween->SetEase(Ease::Linear).OnKill([this, target] {
        ApplyLook(target);
        _materials = target.materials;
    });
}

void UIView_Tile::SetHighlightedState() {
    if (!_tile) return;
    // Forced because the materials are chosen from the whole tile: a highlight can change them
    // while the dimmed state stays the same.
    SetColorTransition(0.25f, true);
    if (!_context.highlightOverlay) return;
    if (_tile->IsHighlighted())
        _context.highlightOverlay->Highlight(*this);
    else
        _context.highlightOverlay->Unhighlight(*this);
}

void UIView_Tile::AnimateFreezeView() {
    if (!_tile) return;
    _freezeTask.Cancel();
    // The previous wait is cancelled, and the stage is read only after the delay. Two changes
    // within one delay therefore show as a single step to the latest value.
    _freezeTask = _context.tasks.Start(FreezeRoutine(_tile->FreezeAnimationDelay));
}

Task<> UIView_Tile::FreezeRoutine(float delay) {
    co_await Delay(delay);
    ShowFreezeStage(true);
}

void UIView_Tile::ShowFreezeStage(bool animate) {
    if (!_tile) return;
    auto sprite = _context.themes.GetTileFreezeSprite(_tile->FreezeValue());
    bool wasShown = _freeze->Visible();
    _freeze->SetSprite(sprite);
    _freeze->SetVisible(sprite.has_value());
    // A stage that cracks or melts gives a small jolt in place of the ice particles.
    if (animate && (wasShown || sprite)) {
        if (_freezePunch) _freezePunch->Kill(true);
        _freezePunch = _context.tweens.PunchScale(_body, {0.12f, 0.12f, 0}, 0.35f, 8, 0.6f);
    }
}

// --- movement ---

void UIView_Tile::KillMovement() {
    if (_moveTween) _moveTween->Kill();
    _moveTween.Abandon();
}

void UIView_Tile::MoveLocal(Vec3 to, float duration, Ease ease) {
    KillMovement();
    if (duration <= 0) {
        Node::SetLocalPosition(to);
        return;
    }
    _moveTween = _context.tweens.LocalMove(std::static_pointer_cast<Node>(shared_from_this()), to, duration);
    _moveTween->SetEase(ease);
}

void UIView_Tile::SetPosition(Float3 position, bool local, float duration) {
    KillMovement();
    // A position change often means that the tile joins or leaves the board, so its draw order is
    // brought up to date before it moves.
    UpdateSortingAndShift();
    Vec3 p = ToVec3(position);
    if (duration <= 0) {
        if (local)
            Node::SetLocalPosition(p);
        else
            Node::SetPosition(p);
        return;
    }
    auto self = std::static_pointer_cast<Node>(shared_from_this());
    _moveTween =
        local ? _context.tweens.LocalMove(self, p, duration) : _context.tweens.Move(self, p, duration);
    _moveTween->SetEase(Ease::Linear);
}

void UIView_Tile::SetBoardPosition(Float3 position, float duration, bool byUndo) {
    // _tilePosition is the resting place without the offset, and both are kept apart so either can
    // change alone. Position (100, 200) with offset (0, 30) puts the tile at (100, 230); clearing
    // the offset later brings it back to (100, 200).
    _tilePosition = position;
    Vec3 p = ToVec3(position) + ToVec3(_tileOffset);
    SetPosition(TileFloat3(p), true, duration);
    if (byUndo && _context.playUndoEffect) _context.playUndoEffect(*this, duration);
}

// Adds to where the tile is now, not to where it was heading, and SetPosition drops the rest of a
// running move: at x 50 on the way to 100, a delta of 10 ends at 60. The resting place in
// _tilePosition stays untouched.
void UIView_Tile::AddPosition(Float3 delta, bool local, float duration) {
    Vec3 d = ToVec3(delta);
    Vec3 to = local ? Node::LocalPosition() + d : Position() + d;
    SetPosition(TileFloat3(to), local, duration);
}

void UIView_Tile::SetTileOffset(Float3 offset, float duration) {
    _tileOffset = offset;
    MoveLocal(ToVec3(_tilePosition) + ToVec3(offset), duration, Ease::OutQuad);
}

void UIView_Tile::SetScale(Float3 scale, float duration) {
    // Recorded even when the change is animated, so ResetVisualState returns to the intended size
    // and not to a value from the middle of the tween.
    _defaultSize = ToVec3(scale);
    if (_scaleTween) _scaleTween->Kill();
    if (duration <= 0) {
        SetLocalScale(_defaultSize);
        return;
    }
    _scaleTween =
        _context.tweens.Scale(std::static_pointer_cast<Node>(shared_from_this()), _defaultSize, duration);
}

void UIView_Tile::SetRotation(Float3 rotation, float duration) {
    if (_rotateTween) _rotateTween->Kill();
    if (duration <= 0) {
        SetLocalRotation(ToVec3(rotation));
        ApplyShadowRotation();
        return;
    }
    auto keepShadow = [this] { ApplyShadowRotation(); };
    _rotateTween = _context.tweens.Rotate(std::static_pointer_cast<Node>(shared_from_this()),
                                          ToVec3(rotation), duration);
    // The shadow is corrected after each step, and once more on the kill, so that it also fits the
    // angle at which the turn stops.
    _rotateTween->OnUpdate(keepShadow).OnKill(keepShadow);
}

void UIView_Tile::ApplyShadowRotation() {
    // The shadow lies on the table: when the tile turns, it keeps its rest world rotation.
    Vec3 tileRotation = Node::LocalRotation();
    if (tileRotation == Vec3{}) {
        _shadow->SetLocalRotation(_shadowRotation);
        return;
    }
    // Undoes the tile's turn and then applies the rest rotation. With the tile turned 30 degrees
    // about z and a rest rotation of 90, the shadow gets 60 locally and still lies at 90. The
    // shortcut above skips this matrix round trip for an unturned tile.
    Mat4 local = Mat4::RotationEuler(tileRotation).Inverse() * Mat4::RotationEuler(_shadowRotation);
    _shadow->SetLocalRotation(local.EulerDegrees());
}

// For a shadow position of (0, 0, 2) the result is (-1.1, -1.3, 2).
Vec3 UIView_Tile::ShadowLocalPosition(const TileShadow& shadow) {
    // The light falls from the upper right: the deeper the shadow lies, the further down and
    // to the left it shows.
    const Float3& p = shadow.ShadowPosition;
    return {p.X - kShadowShiftPerDepth.x * p.Z, p.Y - kShadowShiftPerDepth.y * p.Z, p.Z};
}

void UIView_Tile::SetShadow(TileShadow shadow, float duration) {
    if (_shadowTween) _shadowTween->Kill();
    Vec3 toPosition = ShadowLocalPosition(shadow);
    Vec3 toScale{shadow.ShadowSize.X, shadow.ShadowSize.Y, 1};
    if (duration <= 0) {
        _shadow->SetLocalPosition(toPosition);
        _shadow->SetLocalScale(toScale);
        return;
    }
    Vec3 fromPosition = _shadow->LocalPosition();
    Vec3 fromScale = _shadow->LocalScale();
    // Held weakly, so the tween does not keep the shadow node alive and its steps do nothing once
    // the node is gone.
    std::weak_ptr<Node> shadowNode = _shadow;
    _shadowTween = _context.tweens.Value(0, 1, duration,
                                         [shadowNode, fromPosition, toPosition, fromScale, toScale](float t) {
                                             if (auto s = shadowNode.lock()) {
                                                 s->SetLocalPosition(Lerp(fromPosition, toPosition, t));
                                                 s->SetLocalScale(Lerp(fromScale, toScale, t));
                                             }
                                         });
    _shadowTween->SetEase(Ease::OutCirc);
}

void UIView_Tile::SetSecondShadow(bool enabled, float duration) {
    if (_secondShadowTween) _secondShadowTween->Kill();
    // Full strength for this shadow is _secondShadowOpacity, the same factor that ApplyOpacity
    // uses, so both paths agree on the visible value.
    float to = enabled ? _secondShadowOpacity : 0.0f;
    if (duration <= 0) {
        _secondShadow->SetAlpha(to);
        return;
    }
    _secondShadowTween = _context.tweens.Fade(_secondShadow, to, duration);
    _secondShadowTween->SetEase(Ease::Linear);
}

void UIView_Tile::SetOutline(bool enabled, float duration) {
    if (_outlineTween) _outlineTween->Kill();
    float to = enabled ? 1.0f : 0.0f;
    if (duration <= 0) {
        _outline->SetAlpha(to);
        return;
    }
    _outlineTween = _context.tweens.Fade(_outline, to, duration);
    _outlineTween->SetEase(Ease::Linear);
}

void UIView_Tile::SetOpacity(float opacity, float duration, bool secondShadow, bool outline) {
    // The blink paints opaque tints and would fight the fade. Fades of the strong shadow and the
    // outline are killed only when the flags say this change drives them too; otherwise they carry
    // on by themselves.
    StopBlink();
    if (_opacityTween) _opacityTween->Kill();
    if (secondShadow && _secondShadowTween) _secondShadowTween->Kill();
    if (outline && _outlineTween) _outlineTween->Kill();
    if (duration <= 0) {
        ApplyOpacity(opacity, secondShadow, outline);
        return;
    }
    _opacityTween = _context.tweens.Value(
        _opacity, opacity, duration,
        [this, secondShadow, outline](float v) { ApplyOpacity(v, secondShadow, outline); });
    _opacityTween->SetEase(Ease::Linear);
}

void UIView_Tile::ApplyOpacity(float v, bool secondShadow, bool outline) {
    // Stored as given while the sprites get it clamped: 1.2 is remembered as 1.2 and drawn as 1.
    // The shadows scale by their own strength, so at 0.5 each shows half of its normal darkness.
    _opacity = v;
    float a = std::clamp(v, 0.0f, 1.0f);
    _plate->SetAlpha(a);
    for (auto& side : _sides)
        side->SetAlpha(a);
    _face->SetAlpha(a);
    _frame->SetAlpha(a);
    _freeze->SetAlpha(a);
    _shadowSprite->SetAlpha(_shadowOpacity * a);
    if (secondShadow) _secondShadow->SetAlpha(_secondShadowOpacity * a);
    if (outline) _outline->SetAlpha(a);
}

// With the collider off the tile takes no pointer input and is not found as a drop target. It also
// counts as in flight and is drawn above the board.
void UIView_Tile::SetIgnoreRayCast(bool ignore) {
    _ignoreRayCast = ignore;
    if (Collider* c = GetCollider()) c->enabled = !ignore;
    UpdateSortingAndShift();
}

// Shifts the picture instead of the node, so the node's local position stays the plain board
// position that the movement code works with. The collider centre gets the same shift, or taps on
// upper layers would miss: a tile on layer 2 is drawn, and hit, two layer shifts away. Has to run
// again whenever dragging, ray casting, layer or board membership changes.
void UIView_Tile::UpdateSortingAndShift() {
    if (!_tile) return;
    const int layer = _tile->Layer();
    Vec3 shift{TileGeometry::LayerShiftX * static_cast<float>(layer),
               TileGeometry::LayerShiftY * static_cast<float>(layer), 0};
    _visual->SetLocalPosition(shift);
    if (Collider* c = GetCollider()) c->center = shift.XY();
    bool inFlight = _isDragging || _ignoreRayCast || !_tile->IsOnBoard();
    SetSortingOrder(inFlight
                        ? kOrderInFlight
                        : layer * kOrderPerLayer + (999 - _tile->Y()) * kOrderPerRow + (999 - _tile->X()));
}

// --- selection ---

void UIView_Tile::OnTileSelectionChanged() {
    // Each bound view compares the shared selected id with its own, so choosing one tile also
    // deselects the one before.
    if (_tile) _tile->IsSelected(_context.selectedTileId.Value() == _tile->ID());
}

// The tile's notification may repeat a state this view already has; the comparison keeps that from
// restarting the move.
void UIView_Tile::SetSelected() {
    if (!_tile) return;
    bool selected = _tile->IsSelected();
    if (selected != _isSelected) {
        if (selected)
            Select(true);
        else
            Deselect(true);
    }
    SetFaceUpState();
}

void UIView_Tile::Select(bool move) {
    _isSelected = true;
    StopBlink();
    // A dragged tile follows the pointer, and a selection move would pull it away.
    if (move && !_isDragging) MoveToSelectionPosition();
}

void UIView_Tile::Deselect(bool move) {
    _isSelected = false;
    // A tile that has merged or left the board is moved by others, and sending it back to its
    // place would interrupt that flight.
    if (move && _tile && _tile->IsOnBoard() && !_tile->IsMerged())
        MoveLocal(ToVec3(_tilePosition) + ToVec3(_tileOffset), kSelectionMoveDuration, Ease::OutQuad);
}

// Moves the tile by selectOffset only when exactly one side is free, with the sign chosen by that
// side. With both or neither free the shift is zero, and the call still brings a displaced tile
// back to its place.
void UIView_Tile::MoveToSelectionPosition() {
    if (!_tile) return;
    Vec3 shift{};
    if (_tile->LeftFree() && !_tile->RightFree()) shift = -selectOffset;
    if (_tile->RightFree() && !_tile->LeftFree()) shift = selectOffset;
    MoveLocal(ToVec3(_tilePosition) + shift + ToVec3(_tileOffset), kSelectionMoveDuration, Ease::OutQuad);
}

void UIView_Tile::SetTutorialOverlay(bool on) {
    SetSortingLayer(on ? TutorialSortingLayer : "Default");
}

// --- pointer input ---

bool UIView_Tile::BlockClick() const {
    if (!_tile) return true;
    return !_tile->IsInteractable() || !_tile->IsClickable() || _context.inputs.GameplayBlocked() ||
           _tile->IsMerged() || IsMovingOrShaking() || _tile->IsFloatingItem();
}

void UIView_Tile::OnPointerDown(Vec3 pointerWorld) {
    if (BlockClick()) return;
    _isDragging = false;
    _isClicking = true;
    _mouseDownPosition = pointerWorld;
    Vec3 p = Position();
    // Keeps the tile under the finger at the point where it was gripped: a tile at (14, 18)
    // pressed at (10, 20) gets the offset (4, -2).
    _dragOffset = Vec3{p.x, p.y, 0} - pointerWorld;
    _longPressTask.Cancel();
    if (!_context.settings.GetValue(Settings::DragAndDrop)) return;
    _longPressTask = _context.tasks.DelayedCall(LongPressSeconds, [this] {
        // Asked again because the press may have ended, turned into a drag or become blocked
        // during the wait.
        if (!_isClicking || _isDragging || BlockClick()) return;
        BeginDrag(kLongPressLiftDuration);
    });
}

void UIView_Tile::BeginDrag(float liftDuration) {
    // Must be set before the selection changes: that change can lead to Select, which leaves the
    // tile in place only while this flag is on. The draw order below depends on it as well.
    _isDragging = true;
    _context.sounds.PlaySound(SoundCues::SelectFirst);
    if (_tile) _context.selectedTileId.Value(_tile->ID());
    KillMovement();
    UpdateSortingAndShift();
    if (_dragOffsetTween) _dragOffsetTween->Kill();
    // The offset glides from the grip point to DragLiftHeight above the pointer, so the tile does
    // not jump when the drag begins.
    _dragOffsetTween =
        _context.tweens.To<Vec3>([this] { return _dragOffset; }, [this](Vec3 v) { _dragOffset = v; },
                                 Vec3{0, DragLiftHeight, 0}, liftDuration);
}

void UIView_Tile::OnPointerDrag(Vec3 pointerWorld) {
    if (!_isClicking || !_context.settings.GetValue(Settings::DragAndDrop) || BlockClick()) return;
    if (!_isDragging) {
        // Up to and including dragThreshold, measured from the point of the press, the gesture is
        // still a tap.
        if ((pointerWorld - _mouseDownPosition).XY().Length() <= dragThreshold) return;
        BeginDrag(kDragLiftDuration);
    }
    Node::SetPosition(Vec3{pointerWorld.x, pointerWorld.y, DraggedTileZ} + _dragOffset);
}

void UIView_Tile::OnPointerUp(Vec3 /*pointerWorld*/, bool cancelled) {
    _longPressTask.Cancel();
    if (!_tile) return EndPress();
    BoardManager* controller = _context.boardManager;
    if (BlockClick()) {
        if (_isDragging) {
            MoveToSelectionPosition();
        } else if (!cancelled && controller) {
            // What a refused tap does (a shake, the blocked-tile feedback or nothing) is the
            // controller's decision.
            controller->OnTileTapped(*_tile, IsMovingOrShaking());
        }
        return EndPress();
    }
    // The press began while the tile was blocked and it has become free since: such a release
    // counts neither as a tap nor as a drop.
    if (!_isClicking) return EndPress();
    // The way home starts before the controller is told, so that any movement the controller
    // orders replaces it and not the other way round.
    MoveLocal(ToVec3(_tilePosition) + ToVec3(_tileOffset), kReleaseMoveDuration, Ease::OutQuad);
    bool dragged = _isDragging;
    TileData* target = dragged ? FindDropTarget() : nullptr;
    TileData& tile = *_tile;
    // Ends the drag before the controller runs, so that a selection change it causes can move the
    // tile again. Target and tile are taken beforehand because the flags, and possibly _tile,
    // change from here on.
    EndPress();
    if (!controller) return;
    if (dragged) {
        controller->OnTileDropped(tile, target);
        // The controller may have unbound this view or given it another tile, hence the
        // comparison. A tile dropped on nothing that is still selected goes to its selection
        // position instead of its resting place.
        if (!target && _tile == &tile && tile.IsSelected()) MoveToSelectionPosition();
    } else if (!cancelled) {
        controller->OnTileTapped(tile, false);
    }
}

void UIView_Tile::EndPress() {
    _isDragging = false;
    _isClicking = false;
    if (_dragOffsetTween) _dragOffsetTween->Kill();
    UpdateSortingAndShift();
}

TileData* UIView_Tile::FindDropTarget() const {
    const Collider* collider = GetCollider();
    if (!collider || !_tile) return nullptr;
    Vec2 c = collider->center;
    // Probes the centre and four corners at three quarters of the half size: a collider 80 wide is
    // probed 30 units to either side. A drop therefore counts when the tiles overlap clearly, even
    // if the centre misses.
    float hx = collider->size.x / 2 * 0.75f, hy = collider->size.y / 2 * 0.75f;
    const Vec2 points[] = {c, c + Vec2{-hx, -hy}, c + Vec2{hx, -hy}, c + Vec2{hx, hy}, c + Vec2{-hx, hy}};
    std::vector<const UIView_Tile*> hits;
    for (Vec2 local : points) {
        Vec3 origin = TransformPoint({local.x, local.y, 0});
        for (const RaycastHit& hit :
             _context.scene.Raycast(SceneRoot::World, origin, Vec3::Forward(), 2000, {ColliderLayer})) {
            auto* view = dynamic_cast<const UIView_Tile*>(hit.node);
            if (!view || view == this || !view->Tile()) continue;
            // Several rays can hit the same tile; it is listed once.
            if (std::find(hits.begin(), hits.end(), view) == hits.end()) hits.push_back(view);
        }
    }
    std::vector<const UIView_Tile*> candidates;
    for (const auto* view : hits)
        if (view->Tile()->IsInteractable() && view->Tile()->IsClickable()) candidates.push_back(view);
    // Tiles that are clickable but not interactable count only when no interactable one was hit.
    if (candidates.empty())
        for (const auto* view : hits)
            if (view->Tile()->IsClickable()) candidates.push_back(view);
    if (candidates.empty()) return nullptr;
    const UIView_Tile* best = nullptr;
    float bestDistance = 0;
    // Distances use the node positions, which leave out the layer shift, so tiles of different
    // layers are compared by their board places.
    Vec2 me = Position().XY();
    for (const auto* view : candidates) {
        float d = (view->Position().XY() - me).Length();
        if (d > 0 && (!best || d < bestDistance)) {
            best = view;
            bestDistance = d;
        }
    }
    // No best means that each candidate lies at distance zero; the first one hit is then taken.
    return (best ? best : candidates.front())->Tile();
}

}  // namespace mahjong
