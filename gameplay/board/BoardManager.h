#pragma once
// The board controller: holds the three saved boards (progression, daily, adventure), deals
// a board into tile views and lays it out, turns taps and drops into match attempts,
// carries a match through its animation to the stock, collects floating items, fires
// fireworks, shows the feedback for blocked tiles, finishes nearly solved boards by itself
// and tells the game flow when a move is complete.
//
// One long-lived instance, wired by reference at start-up. Every operation runs on the
// main thread; the deal, the match and the auto-complete run as tasks on the frame loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/events/GenericEvent.h"
#include "app/events/SimpleEvent.h"
#include "app/remote/RecordVariable_Configurable.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/ValueVariables.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "engine/Haptics.h"
#include "engine/Task.h"
#include "gameplay/board/AutoCompleteData.h"
#include "gameplay/board/BoardDataVariable.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/IBoardView.h"
#include "gameplay/board/IGameFlow.h"
#include "gameplay/board/IPowerUpsHandler.h"
#include "gameplay/board/ISettingsHandler.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/board/ITileAnimationsHandler.h"
#include "gameplay/board/IWisdomChallengeHandler.h"
#include "gameplay/board/TileFeedbackData.h"
#include "gameplay/input/InputsHandler.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

using AutoCompleteDataVariable_Configurable = RecordVariable_Configurable<AutoCompleteData>;
using TileFeedbackDataVariable_Configurable = RecordVariable_Configurable<TileFeedbackData>;

class BoardManager {
public:
    // Everything the controller works with; all of it outlives the controller.
    struct Wiring {
        BoardDataVariable& boardDataVariable;
        BoardDataVariable& boardDataDailyChallengeVariable;
        BoardDataVariable& boardDataAdventuresVariable;
        // The game flow; it is built after the controller and used only once both exist.
        IGameFlow& gameFlow;
        IWisdomChallengeHandler& wisdomChallengeHandler;
        ITileAnimationsHandler& tileAnimationsHandler;
        InputsHandler& inputsHandler;
        ISettingsHandler& settingsHandler;
        IAnalyticsHandler& analyticsHandler;
        BoolVariable& feedbackRedBlinking;
        IntVariable& playerLevel;
        BoolVariable& highlightFreeTiles;
        IntVariable& selectedTileIdVariable;
        UIStateBase& dailyTilesCollectedState;
        IntVariable& levelsStartedInSessionVariable;
        IntVariable& totalFlowerCollectedVariable;
        IntVariable& totalMemoryCollectedVariable;
        SimpleEvent& boardDataChangedEvent;
        IntEvent& onWisdomChallengeTileCollectedEvent;
        SimpleEvent& onGameplayReadyEvent;
        SimpleEvent& onBoardInitializedEvent;
        const AutoCompleteDataVariable_Configurable& autoCompleteConfig;
        const TileFeedbackDataVariable_Configurable& feedbackConfig;
        const TilesCollectionsDefinitionVariable_Configurable& tilesCollectionsDefinitionConfig;
        const TilesCollectionsProgressionVariable_Configurable& tilesCollectionsProgressionConfig;
        IBoardView& boardView;
        TaskRunner& tasks;
        IRandom& random;
        IHaptics& haptics;
        ISoundPlayer& sounds;
    };

    explicit BoardManager(Wiring wiring);
    BoardManager(const BoardManager&) = delete;
    BoardManager& operator=(const BoardManager&) = delete;
    ~BoardManager();

    // The power-ups, which also hold the controller; set once at wiring time. Without a
    // power-ups handler a matched firework pair fires nothing.
    void SetPowerUpsHandler(IPowerUpsHandler* powerUpsHandler) { _powerUpsHandler = powerUpsHandler; }

    // Enables the three board variables (each saves itself on the board-changed event).
    void Enable();
    void Disable();

    // --- board slots ---
    mahjong::GameType ActiveGameType() const { return _activeGameType; }
    void SwitchGameType(mahjong::GameType gameType) { _activeGameType = gameType; }
    // The board of the active slot.
    mahjong::BoardData& BoardData();
    const mahjong::BoardData& BoardData() const;
    // The adventure slot's board whatever the active slot.
    mahjong::BoardData& AdventureBoardData() { return _boardDataAdventuresVariable.ValueRef(); }
    BoardDataVariable& ActiveBoardVariable();
    const BoardDataVariable& ActiveBoardVariable() const;
    IBoardView& BoardView() { return _boardView; }
    // A callback on every change of any of the three board variables; the handle removes it.
    int SubscribeDataChanged(std::function<void()> action);
    void UnsubscribeDataChanged(int handle);

    // --- board and layout ---
    // Deals a new board from a level record into views and lays it out. False (logged) when
    // the level cannot be dealt; the board is then left without views.
    bool InitializeBoard(LevelData& level, bool animate);
    // Shows the saved board of the active slot again.
    void RestoreBoard();
    void InitializeTilesOnBoard(bool animate);
    // The board is in place: gameplay-ready and gameplay-started.
    void OnGameplayReady();
    // Releases every tile view; a running deal, match or auto-complete of the old board is
    // stopped with it.
    void ResetBoard();
    float GetBoardScaleCoef() const;
    Float3 GetPositionByGridPosition(const GridPos& position) const;
    // Resets the board view and saves all three slots.
    void LeaveGameplay();

    // --- player input ---
    // Every tap a tile view sees (a press released over its tile, not a drag): the one
    // place that decides what a tap does. Nothing while input is blocked or for a merged or
    // unclickable tile; a shake for a floating item; the blocked-tile feedback for a tile
    // that is not free; nothing for a free tile whose view is still moving; else the tap
    // rules of OnTileClicked.
    void OnTileTapped(TileData& tile, bool viewMoving);
    // The tap rules: select, deselect, match or explain a blocked tile.
    void OnTileClicked(TileData& tile);
    // A dragged tile released over target (null when over no tile): a match attempt.
    void OnTileDropped(TileData& dragged, TileData* target);

    // --- moves ---
    bool TryMatchTiles(const std::vector<TileData*>& tiles, bool byClick, bool byFirework,
                       bool checkInteractable);
    // Two different tiles that match.
    bool IsMatchable(const TileData& candidate, const TileData& tile) const;
    void OnTilesStartMatch(const std::vector<TileData*>& tiles);
    void OnTilesMatchCancelled(const std::vector<TileData*>& tiles);
    void OnTilesMatched(const std::vector<TileData*>& tiles);
    void OnTilesMovedToStock(const std::vector<TileData*>& tiles);
    void OnWisdomTilesMatched(const std::vector<TileData*>& tiles);
    void MoveTilesToStock(const std::vector<TileData*>& tiles);
    void MoveTilesToStock(const std::vector<int32_t>& tileIds);
    void MoveTilesToBoard(const std::vector<int32_t>& tileIds, bool moveOnly, bool byUndo);
    void MoveTilesToBoard(const std::vector<TileData*>& tiles, bool moveOnly, bool byUndo);
    void MoveTilesToBoardData(const std::vector<TileData*>& tiles);
    void PlayDailyTilesCollectedAnimation();
    // The match animation of a pair has played out (its tiles met at meetingPoint).
    void OnMatchAnimationCompleted(TileData& first, TileData& second, Float3 meetingPoint);
    // Tiles whose match is still being animated.
    const std::vector<TileData*>& MatchingTiles() const { return _matchingTiles; }

    // --- feedback ---
    void WobbleTiles(const std::vector<TileData*>& tiles);
    void ShowTileFeedback(TileData& tile, const std::vector<TileFeedbackType>& types, Float3 position);

    // Plays the hinted pair as a tap move (debug and automation).
    void NextMove(bool smartMove);

    // --- auto-complete ---
    bool TryAutoCompleteGame();
    Task<> ShowAutoCompleteGameAnimation(bool realMoves, double delay);

    // After every completed match.
    CallbackList<> OnMoveCompletedEvent;
    // When a firework has ended (raised by the power-ups).
    CallbackList<> OnFireworkUsedEvent;
    // The tiles of the current board are about to go (a new deal, a restore, leaving):
    // routines elsewhere that hold them stop here.
    CallbackList<> OnBoardResetEvent;

    static constexpr const char* AutoCompleteMessageKey = "autocomplete_message";

private:
    void CreateTileViews();
    // The board's tiles with those ids; ids not on the board are skipped.
    std::vector<TileData*> TilesWithIds(const std::vector<int32_t>& tileIds);
    void StartMatchAnimation(TileData& first, TileData& second);
    void ForgetFinishedTasks();
    void SendCollectionMilestones(const std::vector<TileData*>& tiles);
    void CollectFreeFloatingItems();
    TileData* RandomTile(const std::vector<TileData*>& tiles);

    BoardDataVariable& _boardDataVariable;
    BoardDataVariable& _boardDataDailyChallengeVariable;
    BoardDataVariable& _boardDataAdventuresVariable;
    mahjong::GameType _activeGameType = mahjong::GameType::Progression;
    IGameFlow& _gameFlow;
    IWisdomChallengeHandler& _wisdomChallengeHandler;
    ITileAnimationsHandler& _tileAnimationsHandler;
    InputsHandler& _inputsHandler;
    ISettingsHandler& _settingsHandler;
    IAnalyticsHandler& _analyticsHandler;
    IPowerUpsHandler* _powerUpsHandler = nullptr;
    BoolVariable& _feedbackRedBlinking;
    IntVariable& _playerLevel;
    BoolVariable& _highlightFreeTiles;
    IntVariable& _selectedTileIdVariable;
    UIStateBase& _dailyTilesCollectedState;
    IntVariable& _levelsStartedInSessionVariable;
    IntVariable& _totalFlowerCollectedVariable;
    IntVariable& _totalMemoryCollectedVariable;
    SimpleEvent& _boardDataChangedEvent;
    IntEvent& _onWisdomChallengeTileCollectedEvent;
    SimpleEvent& _onGameplayReadyEvent;
    SimpleEvent& _onBoardInitializedEvent;
    const AutoCompleteDataVariable_Configurable& _autoCompleteConfig;
    const TileFeedbackDataVariable_Configurable& _feedbackConfig;
    const TilesCollectionsDefinitionVariable_Configurable& _tilesCollectionsDefinitionConfig;
    const TilesCollectionsProgressionVariable_Configurable& _tilesCollectionsProgressionConfig;
    IBoardView& _boardView;
    TaskRunner& _tasks;
    IRandom& _random;
    IHaptics& _haptics;
    ISoundPlayer& _sounds;

    std::vector<TileData*> _matchingTiles;
    // Routines that act on the current board's tiles; stopped when the board view resets.
    Task<> _dealTask;
    Task<> _autoCompleteTask;
    std::vector<Task<>> _matchTasks;
    std::map<int, std::vector<Subscription>> _dataChangedSubscriptions;
    int _nextDataChangedHandle = 1;
};

}  // namespace mahjong
