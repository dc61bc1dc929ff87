#pragma once
// The wisdom challenge: timed events, one after another, each a trophy cut into twelve
// pieces. While an event runs every eligible progression board carries one wisdom tile
// standing for a piece drawn by weight; winning the board collects it. All twelve complete
// the event and pay its rewards; every so many duplicates pay a chest. Between events lies
// a cooldown; each event is offered once.
//
// The state machine (CheckState) has four rules: locked -> started once the player reaches
// the unlock level, started -> ended when the timer runs out or every piece is found,
// cooldown -> started when the cooldown runs out. Ended -> cooldown is not timed: it
// happens at the next game start or when the collection plays an event's completion.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/remote/RecordVariable_Configurable.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/TimerWithOffsetVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "features/daily/DailyChallengeHandler.h"
#include "features/rewards/RewardsHandler.h"
#include "features/wisdom/WisdomChallengeConfig.h"
#include "features/wisdom/WisdomChallengeData.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/IWisdomChallengeHandler.h"

namespace mahjong {

using WisdomChallengeVariable_Configurable = RecordVariable_Configurable<WisdomChallengeConfig>;
using OnboardingQuotesVariable_Configurable = RecordVariable_Configurable<OnboardingQuotesConfig>;

namespace WisdomChallengeStates {
inline constexpr const char* Main = "wisdom";
inline constexpr const char* Collection = "wisdom_collection";
inline constexpr const char* Start = "wisdom_started";
inline constexpr const char* End = "wisdom_ended";
inline constexpr const char* Info = "wisdom_info";
}  // namespace WisdomChallengeStates

namespace WisdomChallengePlacements {
inline constexpr const char* Completed = "wisdom_challenge_completed";
inline constexpr const char* Duplicates = "wisdom_challenge_event_duplicates";
}  // namespace WisdomChallengePlacements

class WisdomChallengeHandler final : public IWisdomChallengeHandler {
public:
    static constexpr const char* NotificationId = "wisdom_challenge_started";

    WisdomChallengeHandler(const IClock& clock, Dispatcher& dispatcher, TimeUpdater& timeUpdater,
                           UISystem& uiSystem, const RecordVariable<WisdomChallengeConfig>& config,
                           IRandom& random, std::vector<WisdomChallengeAssets> assets);

    // Collaborators made after the handler; each may stay unset in tests.
    struct Links {
        IntVariable* playerLevel = nullptr;
        IAnalyticsHandler* analytics = nullptr;
        RewardsHandler* rewards = nullptr;
        // The board a game is being started or restored on.
        std::function<BoardData*()> activeBoard;
        std::function<bool()> mainSystemsInitialized;
        std::function<std::string(const std::string&)> localize;
        std::function<void()> sendStarted;
        std::function<void(const std::string& status, int found, int hours)> sendEnded;
        std::function<void(int id, const std::string& type, int total, const std::string& pool, int played)>
            sendPieceFound;
    };
    void Connect(Links links) { _links = std::move(links); }

    // Subscribes to the timer and the player level; Initialize follows the systems' start.
    void Enable();
    void Disable();
    void Initialize();

    const WisdomChallengeConfig& GlobalConfig() const { return _config.Value(); }
    const WisdomChallengeData& Data() const { return _data.Value(); }
    WisdomChallengeDataVariable& DataVariable() { return _data; }
    TimerWithOffsetVariable& Timer() { return _timer; }
    const WisdomChallengeEventData* EventConfig() const;
    bool IsActive() const { return _config.Value().enabled; }
    bool IsLevelUnlocked() const;
    bool HasEvent() const { return !Data().EventId.empty(); }
    FeatureState State() const { return Data().GetState(); }
    bool CanBePlayed() const;
    int TotalTilesCollected() const;
    int Duration() const;
    int Cooldown() const { return _config.Value().cooldown_hours; }
    bool TimerExpired() const;

    UIStateBase& MainState() { return _mainState; }
    UIStateBase& CollectionState() { return _collectionState; }
    UIStateBase& StartState() { return _startState; }
    UIStateBase& EndState() { return _endState; }
    UIStateBase& InfoState() { return _infoState; }
    StringVariable& CollectionInfoId() { return _infoId; }

    const WisdomPlayedChallenge* GetPlayedChallengeData() const { return Data().Find(Data().EventId); }
    const WisdomPlayedChallenge* GetPlayedChallengeData(const std::string& id) const {
        return Data().Find(id);
    }
    const WisdomPlayedChallenge* GetPreviousChallengeData() const {
        return Data().Find(Data().PreviousEventId);
    }
    bool HasAssets(const std::string& id) const { return GetAssets(id) != nullptr; }
    const WisdomChallengeAssets* GetAssets(const std::string& id) const;
    std::string GetLocalizedTitle(const std::string& id) const;
    std::string GetLocalizedDescription(const std::string& id) const;
    std::string GetLocalizedShortDescription(const std::string& id) const;
    const WisdomTile* GetTile(int id) const;
    std::string GetNextEventId() const;

    void OnGameStarted() override;
    std::optional<TileDataSimplified> GetNextTile() override;
    // Once per won board; the piece the board held (nothing without one).
    std::optional<int> OnGameCompleted(const BoardData& board);
    void CollectTile(int id);
    void TryClaimRewards();
    // Opens the chest when enough duplicates were found; true when it opened.
    bool TryClaimDuplicateRewards();

    void CheckState();
    void SetState(FeatureState state);
    bool TryShowStartedPopup();
    bool TryShowEndedPopup();
    void ShowDetailedInfoForCollection(const std::string& id) { _infoId.Value(id); }
    // The event the ended popup speaks of: the one whose end it announces.
    std::string EndedPopupEventId() const;
    // Opens the rewards popup for what is pending (the completion rewards stored at the win).
    void OpenPendingRewards();
    // The notification that announces the next event; none without one.
    std::optional<ManagedLocalNotification> NextEventNotification() const;

    [[nodiscard]] Subscription SubscribeScoped(std::function<void()> action) {
        return _data.SubscribeScoped(std::move(action));
    }
    void Save();

    std::vector<ReactiveVariableBase*> SavedVariables() { return {&_data, &_timer}; }

    // Raised after every save: the notification is made again.
    std::function<void()> onDataSaved;

private:
    void MoveToNextEvent();
    void RefreshAssets();
    void StartChallenge(const WisdomChallengeEventData* event);
    WisdomPlayedChallenge* Current() { return _data.ValueRef().Find(_data.Value().EventId); }
    int64_t LocalNow() const { return _clock.LocalNow(); }
    std::string Localized(const std::string& key) const;

    const IClock& _clock;
    const RecordVariable<WisdomChallengeConfig>& _config;
    IRandom& _random;
    std::vector<WisdomChallengeAssets> _assets;
    WisdomChallengeDataVariable _data;
    TimerWithOffsetVariable _timer;
    StringVariable _infoId;
    UIState _mainState;
    UIState _collectionState;
    UIStatePopup _startState;
    UIStatePopup _endState;
    UIStatePopup _infoState;
    Links _links;
    std::vector<Subscription> _subscriptions;
    std::string _endedPopupId;
};

}  // namespace mahjong
