/*
 * Builds and drives the visible board: background, tile container, messages, pooled effects and a
 * growing pool of tile views that CreateTiles binds to tile data. Layout runs from the canvas size
 * and insets through PlaceContainer to the container's frame, and UpdateLayout repeats it when the
 * screen changes, then puts resting tiles back in place. AttachController has to come before
 * CreateTiles, or the frame is not adjusted to the height of the stacks. Activated and Deactivated
 * start and stop the timer, the selection mark and the background views.
 */
#include "gameplay/views/UIView_Board.h"

#include <algorithm>
#include <cmath>

#include "board/BoardData.h"
#include "engine/ui/UIWidgets.h"
#include "gameplay/board/BoardManager.h"

namespace mahjong {

namespace GameplayCanvas {
void SyncWorldCamera(Scene& scene) {
    Camera& camera = scene.WorldCamera();
    // The orthographic size is half the visible height in world units: a canvas 1920 high gives
    // 960 * 0.01 = 9.6. Just the camera's z is kept below; x and y go back to the centre.
    camera.SetOrthographicSize(scene.UiSize().y / 2 * WorldPerUnit);
    Vec3 p = camera.Position();
    camera.SetPosition({0, 0, p.z});
}
}  // namespace GameplayCanvas

namespace {

constexpr int kBackgroundOrder = -2000000;
constexpr int kMessageOrder = 200000000;
constexpr int kUndoEffectPool = 5;
constexpr float kFeedbackClampX = 200;
constexpr int kMatchSparks = 14;
const Color kSparkColors[] = {Color::Rgb8(255, 214, 102), Color::Rgb8(255, 250, 236),
                              Color::Rgb8(255, 168, 140), Color::Rgb8(255, 236, 170)};

Float3 ToFloat3(Vec3 v) {
    return {v.x, v.y, v.z};
}

// The function is taken by value so that the coroutine's frame owns it while it is suspended until
// the next frame.
Task<> NextFrameThen(std::function<void()> fn) {
    co_await NextFrame();
    fn();
}

TextNode::Ptr MakeMessage(const char* name, float size) {
    TextStyle style;
    style.size = size;
    style.maxWidth = 860;
    auto text = TextNode::Create(name, "", style);
    // Over everything of the board, tiles a tutorial lifts included.
    text->SetSortingLayer(UIView_Tile::TutorialSortingLayer);
    text->SetSortingOrder(kMessageOrder);
    text->SetSortingGroup(true);
    text->SetColor(Color::Rgb8(255, 250, 236));
    text->SetVisible(false);
    // A dark rounded plate behind the text: cream on it reads at better than 10:1 whatever
    // lies beneath (cream tiles, a bright sky).
    auto plate = SpriteNode::Create("plate", WhiteSprite());
    // Order -1 draws the plate under the letters. SetMessagePlate and SetMessageText find this
    // child again by its name, so the name must stay the same in all three places.
    plate->SetSortingOrder(-1);
    text->AddChild(plate);
    return text;
}

}  // namespace

UIView_Board::UIView_Board(TileViewContext& context, Localization& localization, IntVariable& playerLevel,
                           Node& worldRoot)
    : _context(context),
      _localization(localization),
      _playerLevel(playerLevel),
      _highlightOverlay(context.tweens, context.tasks, context.themes),
      _selectionOverlay(context.tweens, context.themes, context.selectedTileId,
                        [this](int id) { return FindTileView(id); }) {
    // The shared context now points into this view, through the overlay pointer and the captured
    // this; the destructor clears both.
    _context.highlightOverlay = &_highlightOverlay;
    _context.playUndoEffect = [this](UIView_Tile& tile, float duration) { PlayUndoEffect(tile, duration); };
    Scene& scene = _context.scene;
    // The layer list is replaced only when the tutorial layer has the same index as Default, so a
    // scene that already gives it an index of its own keeps its list.
    if (scene.SortingLayerIndex(UIView_Tile::TutorialSortingLayer) == scene.SortingLayerIndex("Default"))
        scene.SetSortingLayers({"Default", UIView_Tile::TutorialSortingLayer});

    _root = Node::Create("board");
    _root->SetLocalPosition({0, 0, GameplayCanvas::PlaneZ});
    _root->SetLocalScale(GameplayCanvas::WorldPerUnit);
    worldRoot.AddChild(_root);
    BuildBackground();
    _container = Node::Create("tiles_container");
    _root->AddChild(_container);
    _feedbackMessage = MakeMessage("tile_feedback_message", 54);
    _container->AddChild(_feedbackMessage);
    _gameplayMessage = MakeMessage("gameplay_message", 64);
    _root->AddChild(_gameplayMessage);
    for (int i = 0; i < kUndoEffectPool; ++i) {
        UndoEffect effect;
        effect.node = SpriteNode::Create("undo_petals");
        effect.node->SetSize({TileGeometry::RimWidth, TileGeometry::RimHeight});
        effect.node->SetBorderScale(TileGeometry::UnitsPerArtPixel);
        effect.node->SetSortingOrder(8);
        effect.node->SetColor(Color::Rgb8(255, 190, 214));
        _undoEffects.push_back(std::move(effect));
    }
    // Between the board's tiles and those a tutorial lifts onto its own layer.
    _tutorialVeil = SpriteNode::Create("tutorial_veil", WhiteSprite());
    _tutorialVeil->SetSortingLayer(UIView_Tile::TutorialSortingLayer);
    _tutorialVeil->SetSortingOrder(kBackgroundOrder);
    _tutorialVeil->SetColor(Color(0.04f, 0.07f, 0.1f, 0.55f));
    _tutorialVeil->SetSize({8000, 8000});
    _tutorialVeil->SetVisible(false);
    _root->AddChild(_tutorialVeil);
    UpdateLayout();
}

UIView_Board::~UIView_Board() {
    // These tasks capture this or raw pointers into the effect pools, so they are cancelled before
    // the members are destroyed.
    _timer.Cancel();
    _reloadNextFrame.Cancel();
    for (auto& effect : _undoEffects)
        effect.release.Cancel();
    for (auto& effect : _matchEffects)
        effect.release.Cancel();
    _selectionOverlay.Hide();
    // The views are reset while the context still has its overlay and undo callback, so a view
    // that reaches for them during its reset finds them.
    for (auto& view : _tiles)
        view->Reset();
    _context.highlightOverlay = nullptr;
    _context.playUndoEffect = nullptr;
    _root->RemoveFromParent();
}

void UIView_Board::AttachController(BoardManager& boardManager) {
    _boardManager = &boardManager;
    _context.boardManager = &boardManager;
}

// --- layout ---

Vec2 UIView_Board::CanvasSize() const {
    return _context.scene.UiSize();
}

Float2 UIView_Board::Size() const {
    return {_containerSize.x, _containerSize.y};
}

Float3 UIView_Board::StockPosition() const {
    Vec2 canvas = CanvasSize();
    // The point is given in canvas units from the screen's centre, for example y = 960 plus
    // stockAboveScreen on a canvas 1920 high, and the root's transform turns it into a world
    // position.
    return ToFloat3(_root->TransformPoint({0, canvas.y / 2 + layout.stockAboveScreen, 0}));
}

void UIView_Board::PlaceContainer() {
    Vec2 canvas = CanvasSize();
    _insets = safeArea.Compute(_context.scene, _insets);
    // The origin is the canvas centre with y up, so bars and insets are taken off towards the
    // middle. A negative _topInset lowers the top edge and a positive one raises it.
    float top = canvas.y / 2 - _insets.top - layout.topBarHeight + _topInset;
    float bottom = -canvas.y / 2 + _insets.bottom + layout.bottomBarHeight;
    float left = -canvas.x / 2 + layout.sideMargin;
    float right = canvas.x / 2 - layout.sideMargin;
    // The grid is centred; its upper layers stand out up and to the right, so the grid
    // gives them room and moves the other way by half of it, which centres what is drawn.
    _containerSize = {std::max(100.0f, right - left - _layerShift.x),
                      std::max(100.0f, top - bottom - _layerShift.y)};
    // With side edges at -500 and 500 and a shift of 40, the width is 960 and the centre -20: the
    // grid spans -500 to 460 and the upper layers use the last 40. The floor of 100 above keeps
    // the size positive on a very small screen, since the board's scale is derived from it.
    _containerCenter = {(left + right - _layerShift.x) / 2, (top + bottom - _layerShift.y) / 2};
    _container->SetLocalPosition({_containerCenter.x, _containerCenter.y, 0});
}

void UIView_Board::ReloadTilesContainer(const std::vector<TileData*>& tiles) {
    // The corrections of the previous board are cleared first, because the scale below has to be
    // measured in the plain frame. With no tiles or no controller the plain frame stays.
    _topInset = 0;
    _layerShift = {};
    PlaceContainer();
    if (tiles.empty() || !_boardManager) return;
    int top = tiles.front()->Y();
    int maxLayer = 0;
    for (const TileData* tile : tiles) {
        top = std::max(top, tile->Y());
        maxLayer = std::max(maxLayer, tile->Layer());
    }
    // Needs a second pass, as the top row is known only once all tiles have been seen. This is the
    // highest layer within that row, while maxLayer covers the whole board.
    int highest = 0;
    for (const TileData* tile : tiles)
        if (tile->Y() == top) highest = std::max(highest, tile->Layer());
    // The scale the board would have in the plain frame; a tall stack in the top row pulls
    // the board down by the height its layers add.
    const Float2 grid = _boardManager->BoardData().GridSize;
    const float w = (BoardData::TileSpacing.X + 2 * BoardData::TileSize.X) * grid.X;
    const float h = (BoardData::TileSpacing.Y + 2 * BoardData::TileSize.Y) * grid.Y;
    // The smaller ratio wins, so the grid fits in both directions; a grid without width or height
    // gives 1 instead of a division by zero.
    const float c = (w > 0 && h > 0) ? std::min(_containerSize.x / w, _containerSize.y / h) : 1.0f;
    // If TileScale * c were 50, a top row whose highest layer is 1 would give 15, moving the edge
    // up a little, and one whose highest layer is 3 would give -20 * 2 + 15 = -25, moving it down.
    _topInset = (BoardData::TileScale * c / -2.5f) * static_cast<float>(highest - 1) + 15;
    // Layer 0 does not stand out, so the layer number itself is the number of shifts. At a scale
    // of 50 and a highest layer of 4, the room needed is 0.26 * 200 = 52 to the right and 0.30 *
    // 200 = 60 upwards.
    const float shift = BoardData::TileScale * c * static_cast<float>(maxLayer);
    _layerShift = {TileGeometry::LayerShiftX * shift, TileGeometry::LayerShiftY * shift};
    PlaceContainer();
}

void UIView_Board::UpdateLayout() {
    // Stands before the early return because a tile can become a tutorial tile, or stop being one,
    // without any change of the screen.
    if (_shown) FollowTutorialTiles();
    Vec2 canvas = CanvasSize();
    Rect safe = _context.scene.SafeArea();
    if (canvas == _laidOutCanvas && safe == _laidOutSafeArea) return;
    _laidOutCanvas = canvas;
    _laidOutSafeArea = safe;
    GameplayCanvas::SyncWorldCamera(_context.scene);
    PlaceContainer();
    LayoutBackground();
    if (!_boardManager) return;
    // Tiles at rest follow the new frame; tiles in flight finish where they were sent.
    const float scale = BoardData::TileScale * _boardManager->GetBoardScaleCoef();
    for (auto& view : _tiles) {
        TileData* tile = view->Tile();
        if (!tile || view->IsDragging() || view->IsMovingOrShaking()) continue;
        if (tile->IsOnBoard() && !tile->IsMerged()) {
            tile->SetBoardPosition(_boardManager->GetPositionByGridPosition(tile->GridPosition()), 0, false);
            tile->SetScale({scale, scale, scale}, 0);
        } else if (tile->IsInStock()) {
            // The stock point depends on the canvas height, so tiles waiting there have to move
            // with it, or a taller screen could bring them into view.
            tile->SetPosition(StockPosition(), false, 0);
        }
    }
}

void UIView_Board::BuildBackground() {
    _background = SpriteNode::Create("gameplay_background");
    _background->SetSortingOrder(kBackgroundOrder);
    _backgroundItem = SpriteNode::Create("gameplay_background_item");
    _backgroundItem->SetSortingOrder(kBackgroundOrder + 2);
    _backgroundItem2 = SpriteNode::Create("gameplay_background_item2");
    // The second item has the lower order, so the first is drawn over it where they overlap.
    _backgroundItem2->SetSortingOrder(kBackgroundOrder + 1);
    for (const auto& node : {_background, _backgroundItem, _backgroundItem2}) {
        _root->AddChild(node);
        node->SetVisible(false);
        _backgroundViews.push_back(
            std::make_unique<UIView_ThemeBackgroundImage>(_context.themes, node, node->Name()));
    }
}

void UIView_Board::LayoutBackground() {
    Vec2 canvas = CanvasSize();
    // The picture covers the screen, cut at the sides or top and bottom as the shape asks.
    Vec2 art{720, 1280};
    if (const auto& sprite = _background->GetSprite()) art = sprite->PixelSize();
    // A little over the screen's size, so no row or column of the clear colour shows at an edge.
    float cover = std::max((canvas.x + 8) / art.x, (canvas.y + 8) / art.y);
    // Taking the larger ratio leaves no side uncovered. For a 1080 x 1920 canvas and 720 x 1280
    // art the ratios are 1.511 and 1.506, so the picture becomes 1088 wide and about 1934 high.
    _background->SetSize(art * cover);
    // The decorations scale with the picture: a branch reaching in at the top left, a cloud
    // drifting low on the right.
    auto place = [&](const SpriteNode::Ptr& node, Vec2 anchor, Vec2 pivot) {
        Vec2 size{300, 140};
        if (const auto& sprite = node->GetSprite()) size = sprite->PixelSize();
        size = size * cover;
        node->SetSize(size);
        node->SetPivot(pivot);
        node->SetLocalPosition({anchor.x * canvas.x / 2, anchor.y * canvas.y / 2, 0});
    };
    // Anchors run from -1 to 1 across the canvas. An anchor of 1 - 2 * d / height lands d units
    // below the top edge, since half the height times it is height / 2 - d; the other item is
    // measured from the bottom in the same way. The pivots near 0 and near 1 keep most of each
    // picture inside its side edge.
    place(_backgroundItem2, {-1, 1 - 2 * (_insets.top + layout.topBarHeight * 0.55f) / canvas.y},
          {0.02f, 0.5f});
    place(_backgroundItem, {1, -1 + 2 * (_insets.bottom + layout.bottomBarHeight * 0.9f) / canvas.y},
          {0.85f, 0.5f});
}

// --- tiles ---

void UIView_Board::CreateTiles(const std::vector<TileData*>& tiles) {
    ReloadTilesContainer(tiles);
    Vec3 stock{StockPosition().X, StockPosition().Y, StockPosition().Z};
    // The pool only grows. On a smaller board the surplus views are not touched here, so Reset has
    // to have unbound and hidden them before.
    while (_tiles.size() < tiles.size()) {
        auto view = UIView_Tile::Create(_context);
        _container->AddChild(view);
        // The Node:: qualifier calls the base class's setter directly, past any SetPosition of the
        // tile view itself.
        view->Node::SetPosition(stock);
        view->SetVisible(false);
        _tiles.push_back(view);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        _tiles[i]->SetVisible(true);
        _tiles[i]->Initialize(*tiles[i]);
    }
}

void UIView_Board::Reset() {
    // Both overlays let go before the views are reset, since their marks hang on nodes inside
    // those views.
    _highlightOverlay.ReleaseAll();
    _selectionOverlay.Detach();
    Float3 s = StockPosition();
    for (auto& view : _tiles) {
        view->Reset();
        view->Node::SetPosition({s.X, s.Y, s.Z});
        view->SetVisible(false);
    }
    ReloadView();
    // Detach took the mark down but left the listener in place; Show subscribes only if there is
    // none and looks the selected id up afresh.
    if (_shown) _selectionOverlay.Show();
}

UIView_Tile* UIView_Board::FindTileView(int32_t id) const {
    // Views without a tile are passed over, so an id whose tile is gone gives null, which the
    // selection overlay treats as no selection.
    for (const auto& view : _tiles)
        if (view->Tile() && view->Tile()->ID() == id) return view.get();
    return nullptr;
}

std::optional<Vec2> UIView_Board::TileScreenPosition(int32_t id) const {
    UIView_Tile* view = FindTileView(id);
    if (!view || !view->VisibleInHierarchy()) return std::nullopt;
    const Collider* collider = view->GetCollider();
    // Aims at the middle of the collider, which need not be the node's origin; a view without a
    // collider falls back to the origin.
    Vec2 center = collider ? collider->center : Vec2{};
    return _context.scene.WorldCamera().WorldToScreen(view->TransformPoint({center.x, center.y, 0}));
}

void UIView_Board::PlayUndoEffect(UIView_Tile& tile, float duration) {
    for (auto& effect : _undoEffects) {
        // The first idle effect is taken; with all five busy the tile flies without a trail.
        if (effect.busy) continue;
        effect.busy = true;
        effect.release.Cancel();
        effect.node->SetSprite(_context.themes.GetSpriteFromActiveAtlas("tile_hint"));
        effect.node->RemoveFromParent();
        tile.Visual()->AddChild(effect.node);
        effect.node->SetLocalPosition({});
        effect.node->SetAlpha(1);
        effect.node->SetVisible(true);
        // The fade outlasts the flight by 0.6 s and the release below by 2 s. For a flight of 0.5
        // s the trail is gone at 1.1 s and its effect is free again at 2.5 s, well after its tween
        // has ended.
        _context.tweens.Fade(effect.node, 0, duration + 0.6f)->SetEase(Ease::InQuad);
        UndoEffect* raw = &effect;
        effect.release = _context.tasks.DelayedCall(duration + 2.0, [raw] {
            raw->node->RemoveFromParent();
            raw->node->SetVisible(false);
            raw->busy = false;
        });
        return;
    }
}

Float3 UIView_Board::KeepOnScreen(Float3 world, float reach) const {
    // A canvas 1080 wide reaches 5.4 world units to each side, so a reach of 1.2 allows x from
    // -4.2 to 4.2. When the reach exceeds half the screen, std::clamp would get a lower bound
    // above its upper one, so x goes to the centre instead.
    const float half = CanvasSize().x / 2 * GameplayCanvas::WorldPerUnit - reach;
    world.X = half > 0 ? std::clamp(world.X, -half, half) : 0;
    return world;
}

void UIView_Board::PlayMatchEffect(Float3 worldPosition) {
    // Built on first use because the glow and the sparks copy their picture from _messagePlate at
    // creation. SetMessagePlate has to be called before the first match for them to show it.
    if (_matchEffects.empty()) {
        for (int i = 0; i < kUndoEffectPool; ++i) {
            MatchEffect effect;
            effect.root = Node::Create("match_effect");
            effect.root->SetSortingLayer(UIView_Tile::TutorialSortingLayer);
            effect.root->SetSortingOrder(kMessageOrder - 1);
            effect.root->SetSortingGroup(true);
            effect.root->SetVisible(false);
            effect.glow = SpriteNode::Create("flash", _messagePlate);
            effect.glow->SetColor(Color::Rgb8(255, 246, 214));
            effect.root->AddChild(effect.glow);
            for (int k = 0; k < kMatchSparks; ++k) {
                auto spark = SpriteNode::Create("spark", _messagePlate);
                spark->SetColor(kSparkColors[k % std::size(kSparkColors)]);
                spark->SetSortingOrder(1);
                effect.root->AddChild(spark);
                effect.sparks.push_back(spark);
            }
            _root->AddChild(effect.root);
            _matchEffects.push_back(std::move(effect));
        }
    }
    for (auto& effect : _matchEffects) {
        if (effect.busy) continue;
        effect.busy = true;
        // Turns the world position into the root's canvas units and drops the depth, so the effect
        // lies in the plane of the canvas.
        Vec3 at = _root->InverseTransformPoint({worldPosition.X, worldPosition.Y, worldPosition.Z});
        effect.root->SetLocalPosition({at.x, at.y, 0});
        effect.root->SetVisible(true);
        // Sized by the tiles of this board: a flash the size of the pair, and sparks that fly
        // out and fade while the tiles do, gone a moment after them.
        const float tile =
            2 * BoardData::TileSize.X * (_boardManager ? _boardManager->GetBoardScaleCoef() : 0.4f);
        auto& tweens = _context.tweens;
        // Makes a circle from a sprite with borders by setting the corner radius to half the
        // diameter: a left border of 32 px at diameter 64 gives a scale of 1. A sprite without a
        // left border is left as it is, which also avoids dividing by zero.
        auto round = [](const SpriteNode::Ptr& node, float diameter) {
            node->SetSize({diameter, diameter});
            if (const auto& sprite = node->GetSprite(); sprite && sprite->rect.border.left > 0)
                node->SetBorderScale(diameter / 2 / static_cast<float>(sprite->rect.border.left));
        };
        round(effect.glow, tile * 1.6f);
        effect.glow->SetLocalScale(0.3f);
        effect.glow->SetAlpha(0.85f);
        tweens.Scale(effect.glow, 1.2f, 0.25f)->SetEase(Ease::OutCubic);
        tweens.Fade(effect.glow, 0, 0.25f)->SetEase(Ease::InQuad);
        for (size_t k = 0; k < effect.sparks.size(); ++k) {
            const SpriteNode::Ptr& spark = effect.sparks[k];
            // Each of the 14 sparks has its own slice of the circle, about 0.449 rad. With random
            // values from 0 to 1 it strays at most half a slice, so the sparks stay spread all
            // round, and its reach lies between 0.7 and 1.5 tiles.
            const float angle = 6.2832f * (static_cast<float>(k) + 0.5f * _sparkRandom.Value()) /
                                static_cast<float>(effect.sparks.size());
            const float reach = tile * (0.7f + 0.8f * _sparkRandom.Value());
            round(spark, tile * (0.12f + 0.1f * _sparkRandom.Value()));
            spark->SetLocalPosition({});
            spark->SetLocalScale(1);
            spark->SetAlpha(1);
            const float seconds = 0.35f + 0.15f * _sparkRandom.Value();
            tweens.LocalMove(spark, {reach * std::cos(angle), reach * std::sin(angle), 0}, seconds)
                ->SetEase(Ease::OutCubic);
            tweens.Scale(spark, 0.2f, seconds)->SetEase(Ease::InQuad);
            tweens.Fade(spark, 0, seconds)->SetEase(Ease::InQuad);
        }
        MatchEffect* raw = &effect;
        effect.release.Cancel();
        // The longest spark tween takes 0.35 + 0.15 = 0.5 s, so at 0.6 s the effect is idle and
        // can be reused without old tweens working on it.
        effect.release = _context.tasks.DelayedCall(0.6, [raw] {
            raw->root->SetVisible(false);
            raw->busy = false;
        });
        return;
    }
}

// --- messages ---

void UIView_Board::ShowTileFeedback(TileFeedbackType type, Float3 position) {
    const char* key = nullptr;
    if (type == TileFeedbackType::LockedSide) key = "tile_feedback_locked_side";
    if (type == TileFeedbackType::LockedTop) key = "tile_feedback_locked_top";
    // Other feedback types show nothing and leave a message that is already up alone.
    if (!key) return;
    // The old sequence drives the same node; left running, its fade and completion would hide the
    // new text early.
    if (_feedbackSequence) _feedbackSequence->Kill();
    SetMessageText(_feedbackMessage, _localization.Get(key));
    // Clamped so that the plate stays on screen.
    Vec3 at{std::clamp(position.X, -kFeedbackClampX, kFeedbackClampX), position.Y, 0};
    // The message is a child of the container, so the position is taken in the container's local
    // units, not in world units.
    _feedbackMessage->SetLocalPosition(at);
    _feedbackMessage->SetLocalScale(0);
    _feedbackMessage->SetAlpha(1);
    _feedbackMessage->SetVisible(true);
    auto& tweens = _context.tweens;
    _feedbackSequence = tweens.CreateSequence();
    _feedbackSequence->Append(tweens.Scale(_feedbackMessage, 1, 0.2f)->SetEase(Ease::OutBack));
    // Insert places tweens at fixed times beside the first one: the text pops up until 0.2 s,
    // rises by 100 over the whole 2 s and fades from 1.5 s on, so the rise and the fade end
    // together.
    _feedbackSequence->Insert(
        0, tweens.LocalMove(_feedbackMessage, at + Vec3{0, 100, 0}, 2.0f)->SetEase(Ease::OutSine));
    _feedbackSequence->Insert(1.5f, tweens.Fade(_feedbackMessage, 0, 0.5f)->SetEase(Ease::Linear));
    std::weak_ptr<Node> node = _feedbackMessage;
    _feedbackSequence->OnComplete([node] {
        if (auto n = node.lock()) n->SetVisible(false);
    });
}

void UIView_Board::ShowMessage(const std::string& key) {
    if (_messageSequence) _messageSequence->Kill();
    SetMessageText(_gameplayMessage, _localization.Get(key));
    // This message hangs under the root, not the container, so it is moved to the container's
    // current centre on each call.
    _gameplayMessage->SetLocalPosition({_containerCenter.x, _containerCenter.y, 0});
    _gameplayMessage->SetLocalScale(0);
    _gameplayMessage->SetAlpha(1);
    _gameplayMessage->SetVisible(true);
    auto& tweens = _context.tweens;
    _messageSequence = tweens.CreateSequence();
    _messageSequence->Append(tweens.Scale(_gameplayMessage, 1, 0.3f)->SetEase(Ease::OutBack));
    // The steps run one after another: 0.3 s growing, 0.5 s shaking, 1 s at rest and 0.3 s
    // shrinking, 2.1 s in all before the node is hidden.
    _messageSequence->Append(tweens.PunchRotation(_gameplayMessage, {0, 0, 10}, 0.5f, 10, 1));
    _messageSequence->AppendInterval(1.0f);
    _messageSequence->Append(tweens.Scale(_gameplayMessage, 0, 0.3f)->SetEase(Ease::InBack));
    std::weak_ptr<Node> node = _gameplayMessage;
    _messageSequence->OnComplete([node] {
        if (auto n = node.lock()) n->SetVisible(false);
    });
}

void UIView_Board::ReloadTopBar() {
    if (onReloadTopBar) onReloadTopBar();
}

void UIView_Board::SetMessagePlate(const Sprite& plate, Color color) {
    // Kept because PlayMatchEffect also uses this sprite, for its glow and sparks.
    _messagePlate = plate;
    for (const TextNode::Ptr& message : {_feedbackMessage, _gameplayMessage}) {
        if (auto* node = dynamic_cast<SpriteNode*>(message->Find("plate"))) {
            node->SetSprite(plate);
            node->SetColor(color);
            node->SetAlpha(0.92f);
        }
    }
}

void UIView_Board::SetMessageText(const TextNode::Ptr& node, const std::string& text) {
    node->SetText(text);
    auto* plate = dynamic_cast<SpriteNode*>(node->Find("plate"));
    if (!plate) return;
    const TextStyle& style = node->Style();
    // Without a measuring function the width is estimated at 0.55 of the font size per byte, up to
    // the style's maximum. At size 54, 20 bytes give 594 x 64.8, and the padding below makes the
    // plate 669.6 x 113.4.
    Vec2 size = measureText
                    ? measureText(text, style)
                    : Vec2{std::min(style.maxWidth, 0.55f * style.size * static_cast<float>(text.size())),
                           style.size * 1.2f};
    size = size + Vec2{style.size * 1.4f, style.size * 0.9f};
    plate->SetSize(size);
    // Rounded ends: the corner radius is half the plate's height.
    if (const auto& sprite = plate->GetSprite(); sprite && sprite->rect.border.Any())
        plate->SetBorderScale(size.y / 2 / static_cast<float>(sprite->rect.border.left));
}

void UIView_Board::FollowTutorialTiles() {
    bool any = false;
    for (const auto& view : _tiles) {
        const TileData* tile = view->Tile();
        const bool lifted = tile && tile->IsTutorial() && tile->IsOnBoard();
        // Set on each view at each call, so a tile that has left the board or the tutorial drops
        // back; the veil below changes only when the first tile is lifted or the last one
        // released.
        view->SetTutorialOverlay(lifted);
        any = any || lifted;
    }
    if (any == _tutorialShown) return;
    _tutorialShown = any;
    // A fade-out still running would hide the veil at its end, even after a new tutorial tile had
    // brought it back.
    _context.tweens.KillTweensOf(_tutorialVeil.get());
    if (any) {
        _tutorialVeil->SetAlpha(0);
        _tutorialVeil->SetVisible(true);
        _context.tweens.Fade(_tutorialVeil, 1, 0.3f);
    } else {
        std::weak_ptr<Node> veil = _tutorialVeil;
        _context.tweens.Fade(_tutorialVeil, 0, 0.3f)->OnComplete([veil] {
            if (auto node = veil.lock()) node->SetVisible(false);
        });
    }
}

// --- the screen ---

void UIView_Board::Activated() {
    _shown = true;
    // Forgetting the canvas of the last layout keeps UpdateLayout from returning early. _shown is
    // set before it so that tutorial tiles are followed in the same pass.
    _laidOutCanvas = {};
    UpdateLayout();
    for (auto& view : _backgroundViews)
        view->Activated();
    // UpdateLayout placed the background before its views were activated. Sizes come from the
    // sprites the nodes hold, so a picture set during activation needs this second pass.
    LayoutBackground();
    _selectionOverlay.Show();
    _reloadNextFrame.Cancel();
    // The previous task is cancelled first, so activating twice in a row leaves a single reload
    // pending.
    _reloadNextFrame = _context.tasks.Start(NextFrameThen([this] { ReloadView(); }));
    _timer.Cancel();
    // Counts whole seconds into the board's TimeSpent. Deactivated cancels it, so time spent away
    // from the screen is not counted.
    _timer = _context.tasks.Periodic(1.0, [this] { UpdateTimer(); });
    _root->SetVisible(true);
}

void UIView_Board::Deactivated() {
    _shown = false;
    _timer.Cancel();
    _reloadNextFrame.Cancel();
    _selectionOverlay.Hide();
    for (auto& view : _backgroundViews)
        view->Deactivated();
}

void UIView_Board::UpdateTimer() {
    if (_boardManager) _boardManager->BoardData().TimeSpent += 1;
}

void UIView_Board::ReloadView() {
    if (!_boardManager) return;
    const BoardData& board = _boardManager->BoardData();
    // Level 0 of a progression game hides both bars. The power-ups bar is also hidden in the
    // effect_tiles tutorial, at whatever level it runs.
    bool firstLevel = _playerLevel.Value() == 0 && board.IsProgressionGame();
    if (topBar) topBar->SetVisible(!firstLevel);
    if (powerUpsBar) powerUpsBar->SetVisible(!firstLevel && board.TutorialId != "effect_tiles");
}

}  // namespace mahjong
