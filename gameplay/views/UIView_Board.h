#pragma once
// The board on the gameplay screen: one tile view per tile inside a tiles container that the
// board is scaled into, the stock point where removed tiles go, four spawn points a deal flies
// in from, the background of the chosen theme, and the blocked-tile and gameplay messages.
//
// The board lives in the world, on a canvas of UI units (GameplayCanvas): its layout follows
// the UI's safe area, and the bars around it (top bar, power-ups) are UI nodes it only shows
// and hides. Tile views are pooled: a deal reuses them and creates more only for a board with
// more tiles than any before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "engine/Localization.h"
#include "engine/TextNode.h"
#include "engine/ui/UIWidgets.h"
#include "gameplay/board/IBoardView.h"
#include "gameplay/themes/UIView_ThemeBackground.h"
#include "gameplay/views/GameplaySafeArea.h"
#include "gameplay/views/TileHighlightOverlay.h"
#include "gameplay/views/TileSelectionOverlay.h"
#include "gameplay/views/UIView_Tile.h"

namespace mahjong {

class UIView_Board : public IBoardView {
public:
    // Canvas units of the frame around the tiles container.
    struct Layout {
        float sideMargin = 40;
        float topBarHeight = 250;      // below the top of the safe area
        float bottomBarHeight = 300;   // above the bottom inset
        float spawnDistance = 700;     // beyond the container's edges
        float stockAboveScreen = 600;  // the stock point, above the screen's top edge
    };

    UIView_Board(TileViewContext& context, Localization& localization, IntVariable& playerLevel,
                 Node& worldRoot);
    ~UIView_Board() override;
    UIView_Board(const UIView_Board&) = delete;
    UIView_Board& operator=(const UIView_Board&) = delete;

    // --- IBoardView ---
    void AttachController(BoardManager& boardManager) override;
    Float2 Size() const override;
    Float3 StockPosition() const override;
    Float3 SpawnTop() const override { return {0, _containerSize.y / 2 + layout.spawnDistance, 0}; }
    Float3 SpawnLeft() const override { return {-_containerSize.x / 2 - layout.spawnDistance, 0, 0}; }
    Float3 SpawnRight() const override { return {_containerSize.x / 2 + layout.spawnDistance, 0, 0}; }
    Float3 SpawnBottom() const override { return {0, -_containerSize.y / 2 - layout.spawnDistance, 0}; }
    void CreateTiles(const std::vector<TileData*>& tiles) override;
    void Reset() override;
    ITileView* GetTileView(int32_t id) override { return FindTileView(id); }
    void ShowTileFeedback(TileFeedbackType type, Float3 position) override;
    void ShowMessage(const std::string& key) override;
    void ReloadTopBar() override;

    // --- the screen ---
    // Shown: lays out, follows the selection, reloads on the next frame and counts the time.
    void Activated();
    void Deactivated();
    bool IsShown() const { return _shown; }
    void ReloadView();
    void ReloadTilesContainer(const std::vector<TileData*>& tiles);
    // A world point moved sideways so that `reach` either side of it is on screen.
    Float3 KeepOnScreen(Float3 world, float reach) const;
    // The burst where a matched pair vanished (world position), from a pool of five.
    void PlayMatchEffect(Float3 worldPosition);
    // One second of play on the board.
    void UpdateTimer();
    // The rounded plate drawn behind the messages, and its colour.
    void SetMessagePlate(const Sprite& plate, Color color);
    // Measures a text as it will be drawn (for the plates); unset: an estimate.
    std::function<Vec2(const std::string&, const TextStyle&)> measureText;
    // Follows a change of the screen size or safe area: the frame, then the tiles on it.
    void UpdateLayout();

    UIView_Tile* FindTileView(int32_t id) const;
    const std::vector<UIView_Tile::Ptr>& TileViews() const { return _tiles; }
    // Where a tile of the board would be drawn now, in screen pixels (the centre of its face).
    std::optional<Vec2> TileScreenPosition(int32_t id) const;

    const Node::Ptr& Root() const { return _root; }
    const Node::Ptr& TilesContainer() const { return _container; }
    TileHighlightOverlay& HighlightOverlay() { return _highlightOverlay; }
    TileSelectionOverlay& SelectionOverlay() { return _selectionOverlay; }
    const TextNode::Ptr& FeedbackMessage() const { return _feedbackMessage; }
    const TextNode::Ptr& GameplayMessage() const { return _gameplayMessage; }
    // The container's top inset from the last ReloadTilesContainer.
    float TopInset() const { return _topInset; }
    // The room the upper layers' shift takes (canvas units), from the same reload.
    Vec2 LayerShift() const { return _layerShift; }

    Layout layout;
    GameplaySafeArea safeArea;
    // The bars around the board, shown and hidden by ReloadView (optional).
    Node::Ptr topBar;
    Node::Ptr powerUpsBar;
    std::function<void()> onReloadTopBar;

private:
    void BuildBackground();
    void LayoutBackground();
    void PlaceContainer();
    void PlayUndoEffect(UIView_Tile& tile, float duration);
    void SetMessageText(const TextNode::Ptr& node, const std::string& text);
    // Tiles a tutorial lifts go over a veil that dims the rest of the board.
    void FollowTutorialTiles();
    Vec2 CanvasSize() const;

    TileViewContext& _context;
    Localization& _localization;
    IntVariable& _playerLevel;
    BoardManager* _boardManager = nullptr;

    Node::Ptr _root;
    Node::Ptr _container;
    SpriteNode::Ptr _background;
    SpriteNode::Ptr _backgroundItem;
    SpriteNode::Ptr _backgroundItem2;
    std::vector<std::unique_ptr<UIView_ThemeBackgroundImage>> _backgroundViews;
    TextNode::Ptr _feedbackMessage;
    TextNode::Ptr _gameplayMessage;
    std::shared_ptr<Sequence> _feedbackSequence;
    std::shared_ptr<Sequence> _messageSequence;
    std::vector<UIView_Tile::Ptr> _tiles;
    TileHighlightOverlay _highlightOverlay;
    TileSelectionOverlay _selectionOverlay;
    struct UndoEffect {
        SpriteNode::Ptr node;
        Task<> release;
        bool busy = false;
    };
    std::vector<UndoEffect> _undoEffects;
    struct MatchEffect {
        Node::Ptr root;
        SpriteNode::Ptr glow;
        std::vector<SpriteNode::Ptr> sparks;
        Task<> release;
        bool busy = false;
    };
    std::vector<MatchEffect> _matchEffects;

    SpriteNode::Ptr _tutorialVeil;
    // Round pieces of the effects; a plain square until the plate is set.
    Sprite _messagePlate = WhiteSprite();
    DefaultRandom _sparkRandom;
    bool _tutorialShown = false;
    Vec2 _containerSize{1000, 1200};
    // Room the layers' up-and-right shift takes, in canvas units, for the board dealt.
    Vec2 _layerShift;
    Vec2 _containerCenter;
    float _topInset = 0;
    LayoutInsets _insets;
    Vec2 _laidOutCanvas;
    Rect _laidOutSafeArea;
    bool _shown = false;
    Task<> _timer;
    Task<> _reloadNextFrame;
    Subscription _backgroundListener;
};

}  // namespace mahjong
