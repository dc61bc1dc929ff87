#pragma once
// A board view without a scene, for tests and headless runs. Tile views follow their
// tiles' notifications (positions land at once; a move or a shake keeps the tile "moving"
// for its duration on the clock, as a tween would) and apply the same input refusal rules
// as the real views, so taps and drops reach the board controller as a player's would.
// The tiles container sits at the world origin, so local and world positions agree.
// The view must go before the boards whose tiles it watches.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "board/TileData.h"
#include "gameplay/board/IBoardView.h"
#include "gameplay/board/ISettingsHandler.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {

class HeadlessBoardView;

class HeadlessTileView final : public ITileView {
public:
    static constexpr double SelectSlideSeconds = 0.5;
    static constexpr double WobbleSeconds = 0.5;
    static constexpr Float3 TileFeedbackOffset{0.0f, 50.0f, 0.0f};

    explicit HeadlessTileView(HeadlessBoardView& board) : _board(board) {}
    ~HeadlessTileView() override { Release(); }
    HeadlessTileView(const HeadlessTileView&) = delete;
    HeadlessTileView& operator=(const HeadlessTileView&) = delete;

    void Initialize(TileData& tile);
    // Unsubscribes and parks the view at the stock.
    void Reset();

    TileData* Tile() const override { return _tile; }
    Float3 WorldPosition() const override { return _position; }
    Float3 LocalPosition() const override { return _position; }
    Float3 WorldScale() const override { return _scale; }
    void Wobble(const std::vector<TileFeedbackType>& types) override;
    void HighlightBlock() override { ++_blinks; }
    void ResetVisualState() override;

    // The refusal rule of a press on the tile.
    bool BlockClick() const;
    // A press and release on the tile without dragging.
    void Tap();
    // A drag of this tile released over target (null: over no tile).
    void DragOnto(HeadlessTileView* target);

    bool IsMoving() const;
    float Opacity() const { return _opacity; }
    bool IgnoresRayCast() const { return _ignoreRayCast; }
    int Wobbles() const { return _wobbles; }
    int Blinks() const { return _blinks; }

private:
    void Release();
    void MoveFor(double seconds);
    void OnSelectedStateChanged();

    HeadlessBoardView& _board;
    TileData* _tile = nullptr;
    std::vector<Subscription> _subscriptions;
    Float3 _position;
    Float3 _boardPosition;
    Float3 _tileOffset;
    Float3 _scale{1.0f, 1.0f, 1.0f};
    float _opacity = 1.0f;
    bool _ignoreRayCast = false;
    bool _isSelected = false;
    double _movingUntil = 0.0;
    int _wobbles = 0;
    int _blinks = 0;
};

class HeadlessBoardView final : public IBoardView {
public:
    struct FeedbackShown {
        TileFeedbackType type;
        Float3 position;
    };

    HeadlessBoardView(const IClock& clock, IntVariable& selectedTileIdVariable, InputsHandler& inputsHandler,
                      ISettingsHandler& settingsHandler, Float2 size = {1080.0f, 1400.0f});
    HeadlessBoardView(const HeadlessBoardView&) = delete;
    HeadlessBoardView& operator=(const HeadlessBoardView&) = delete;

    void AttachController(BoardManager& boardManager) override { _boardManager = &boardManager; }
    Float2 Size() const override { return _size; }
    Float3 StockPosition() const override { return {0.0f, -2000.0f, 0.0f}; }
    Float3 SpawnTop() const override { return {0.0f, 1600.0f, 0.0f}; }
    Float3 SpawnLeft() const override { return {-1200.0f, 0.0f, 0.0f}; }
    Float3 SpawnRight() const override { return {1200.0f, 0.0f, 0.0f}; }
    Float3 SpawnBottom() const override { return {0.0f, -1600.0f, 0.0f}; }

    void CreateTiles(const std::vector<TileData*>& tiles) override;
    void Reset() override;
    ITileView* GetTileView(int32_t id) override { return GetHeadlessTileView(id); }
    HeadlessTileView* GetHeadlessTileView(int32_t id);

    void ShowTileFeedback(TileFeedbackType type, Float3 position) override {
        _feedbackShown.push_back({type, position});
    }
    void ShowMessage(const std::string& key) override { _messages.push_back(key); }
    void ReloadTopBar() override { ++_topBarReloads; }

    BoardManager* Controller() const { return _boardManager; }
    const IClock& Clock() const { return _clock; }
    InputsHandler& Inputs() { return _inputsHandler; }
    IntVariable& SelectedTileId() { return _selectedTileIdVariable; }
    ISettingsHandler& SettingsHandler() { return _settingsHandler; }

    // What the board showed, oldest first.
    const std::vector<FeedbackShown>& FeedbackShownList() const { return _feedbackShown; }
    const std::vector<std::string>& Messages() const { return _messages; }
    int TopBarReloads() const { return _topBarReloads; }
    // Views in use (initialised with a tile).
    size_t ActiveViews() const;

private:
    void OnTileSelectionChanged();

    const IClock& _clock;
    IntVariable& _selectedTileIdVariable;
    InputsHandler& _inputsHandler;
    ISettingsHandler& _settingsHandler;
    Float2 _size;
    BoardManager* _boardManager = nullptr;
    std::vector<std::unique_ptr<HeadlessTileView>> _tiles;  // grown on demand, never shrunk
    Subscription _selectionSubscription;
    std::vector<FeedbackShown> _feedbackShown;
    std::vector<std::string> _messages;
    int _topBarReloads = 0;
};

}  // namespace mahjong
