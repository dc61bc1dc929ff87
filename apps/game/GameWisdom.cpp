// The composition root's wiring of the wisdom challenge.
#include "apps/game/Game.h"

#include "features/wisdom/WinQuotes.h"

namespace mahjong {

// Links the wisdom challenge to the game, then gives the HUD, the themes and analytics small
// callbacks into it. The callbacks look up tiles and event data afresh, so they follow a change of
// event without being wired again.
void Game::WireWisdom() {
    WisdomChallengeHandler::Links links;
    links.playerLevel = &_core.playerLevelVariable;
    links.analytics = &_analytics;
    links.rewards = &_rewards.rewardsHandler;
    // Returns the address of the board's data as it is at the call, so the handler should ask
    // again rather than keep it.
    links.activeBoard = [this] { return &_game.boardManager.BoardData(); };
    links.mainSystemsInitialized = [this] { return _initializer.MainSystemsInitialized(); };
    links.localize = [this](const std::string& key) { return _shell.screens.Text(key); };
    links.sendStarted = [this] { _analytics.SendWisdomChallengeStartedEvent(); };
    links.sendEnded = [this](const std::string& status, int found, int hours) {
        _analytics.SendWisdomChallengeEndedEvent(status, found, hours);
    };
    links.sendPieceFound = [this](int id, const std::string& type, int total, const std::string& pool,
                                  int played) {
        _analytics.SendWisdomChallengePieceFoundEvent(id, type, total, pool, played);
    };
    _wisdom.Connect(std::move(links));
    _analytics.wisdomEventId = [this] { return _wisdom.Data().EventId; };
    _wisdom.onDataSaved = [this] { ScheduleWisdomNotification(); };
    // Initialize must come first: the notification is worked out from the challenge's state.
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] {
        _wisdom.Initialize();
        ScheduleWisdomNotification();
    }));
    GameplayReadyQueue::Popups& popups = _hud.readyQueue.popups;
    // The event's pieces come on progression boards only: its news waits for one.
    popups.wisdomEndedPopup = [this] {
        // The board test stands first so that TryShowEndedPopup is not even called on other
        // boards, and the news stays available for a later one.
        return _game.boardManager.BoardData().IsProgressionGame() && _wisdom.TryShowEndedPopup();
    };
    popups.wisdomStartedPopup = [this] {
        return _game.boardManager.BoardData().IsProgressionGame() && _wisdom.TryShowStartedPopup();
    };
    popups.wisdomPlayedChallenges = [this] {
        return static_cast<int>(_wisdom.Data().PlayedChallenges.size());
    };
    _hud.win.wisdom = {
        .onGameCompleted = [this] { return _wisdom.OnGameCompleted(_game.boardManager.BoardData()); },
        .claimDuplicates = [this] { _wisdom.TryClaimDuplicateRewards(); },
        .isDuplicate =
            [this](int id) {
                const WisdomTile* tile = _wisdom.GetTile(id);
                // A first copy gives a Count of 1 and is no duplicate; from 2 on it is. An unknown
                // id gives false.
                return tile && tile->Count > 1;
            },
        .completedEvent =
            [this] {
                // Needs a played record that is completed and an event in progress or ended; in
                // any other state the win screen is told there is no completed event.
                const WisdomPlayedChallenge* played = _wisdom.GetPlayedChallengeData();
                const FeatureState state = _wisdom.State();
                return played && played->IsCompleted() &&
                       (state == FeatureState::InProgress || state == FeatureState::Ended);
            },
        .playCompletion = [this] { _wisdomScreens.collection.PlayCompletion(_wisdom.Data().EventId); }};
    _hud.win.pickQuote = [this] {
        return WinQuotes::Pick(_quotesConfig.Value(), _quoteIndexVariable, _random);
    };
    _hud.topBar.isWisdomPieceNew = [this](int id) {
        const WisdomTile* tile = _wisdom.GetTile(id);
        // A piece counts as new only while the event is in progress and before it is collected; an
        // id without a tile is not new.
        return _wisdom.State() == FeatureState::InProgress && tile && !tile->IsCollected;
    };
    _themes.wisdomChallengeDarkIcon = [this]() -> std::optional<Sprite> {
        const WisdomChallengeAssets* assets = _wisdom.GetAssets(_wisdom.Data().EventId);
        if (!assets) return std::nullopt;
        return _engine.GetAssets().LoadSprite(UIView_WisdomProgressView::IconAtlas, assets->DarkIcon);
    };
    _themes.isRareWisdomTile = [this](const TileData& tile) {
        // The tile's Value serves as the wisdom tile id; a value without a wisdom tile is simply
        // not rare.
        const WisdomTile* piece = _wisdom.GetTile(tile.Value());
        return piece && piece->IsRare;
    };
}

void Game::ScheduleWisdomNotification() {
    const std::optional<ManagedLocalNotification> next = _wisdom.NextEventNotification();
    // An absolute time, so calls at different moments can be compared: second 1000 with 500 to go
    // and second 1100 with 400 to go both give 1500, and the second call returns early. A
    // difference of 1 second is tolerated as rounding; 2 or more goes through. Zero stands for no
    // notification.
    const int64_t at = next ? _engine.Clock().UtcNow() + next->delaySeconds : 0;
    // Saves come often; the device is asked again only when the moment changes.
    if (std::llabs(at - _wisdomNotificationAt) < 2) return;
    // Stored before the branch, so a cancellation is remembered as well and is not repeated on
    // every save.
    _wisdomNotificationAt = at;
    if (!next) {
        _notifications.Cancel(WisdomChallengeHandler::NotificationId);
        return;
    }
    _notifications.Schedule({WisdomChallengeHandler::NotificationId, next->title, next->message, at});
}

}  // namespace mahjong
