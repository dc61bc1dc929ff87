#pragma once
// The one place where the game names its analytics events. Each event gets the common
// parameters it lists, read fresh from the current state (the eight board parameters first:
// mode, level_id, seed, progression_level, difficulty, tile_scheme, total_pairs,
// distinct_pairs), and goes to the analytics service; attribution events and partner
// milestones go the same way. The handler also counts days of return ("active_days_N") and
// reports each first-time-user step once per install.
//
// The latest events are also kept in memory (kKeptEvents), for tests and the debug tools.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/events/SimpleEvent.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "base/Saturating.h"
#include "gameplay/board/ISettingsHandler.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/eventlog/EventParameter.h"

namespace mahjong {

class BoardManager;
class BoardData;
class BoardDataVariable;
class ThemesHandler;

struct AnalyticsEvent {
    std::string name;
    EventParameters parameters;  // in order

    // The value of a parameter as text; empty when absent.
    std::string Parameter(const std::string& parameter) const;
};

// Keys of the handler's saved variables.
namespace AnalyticsKeys {
inline constexpr const char* LastPlayedTime = "Analytics_LastPlayedTime";
inline constexpr const char* LastFtueActionTime = "Analytics_LastFtueActionTime";
inline constexpr const char* RetentionDays = "Analytics_RetentionDays";
inline constexpr const char* CompletedFtueSteps = "Analytics_CompletedFtueSteps";
inline constexpr const char* SessionCount = "Analytics_SessionCount";
}  // namespace AnalyticsKeys

class AnalyticsHandler final : public IAnalyticsHandler {
public:
    struct Wiring {
        const IClock& clock;
        Dispatcher& dispatcher;
        const IntVariable& playerLevelVariable;
        // Raised once per launch when the main systems are ready; may be null (tests).
        SimpleEvent* onMainInitializedEvent = nullptr;
        // Where events go besides memory; may be null.
        IAnalyticsService* service = nullptr;
        // Level numbers whose start is a milestone ("level_{0}"), content.
        std::vector<int> levelEvents = {};
    };

    explicit AnalyticsHandler(const Wiring& w);
    // Tests that need nothing but the level: a fixed clock, nowhere to send.
    explicit AnalyticsHandler(const IntVariable& playerLevelVariable);
    ~AnalyticsHandler() override;
    AnalyticsHandler(const AnalyticsHandler&) = delete;
    AnalyticsHandler& operator=(const AnalyticsHandler&) = delete;

    // Collaborators created after this handler, set at wiring time; each may stay unset (its
    // parameters then take their neutral values).
    void SetBoardManager(const BoardManager* boardManager);
    // Any other source of the current board (tests); null for none.
    void SetBoardSource(std::function<const BoardData*()> board) { _board = std::move(board); }
    void SetSettings(const ISettingsHandler* settings) { _settings = settings; }
    void SetThemes(const ThemesHandler* themes) { _themes = themes; }
    void SetAdventureBoard(const BoardDataVariable* board) { _adventureBoard = board; }
    // The grove's completed expansions and the current wisdom challenge's id; until those
    // features report them, 0 and "".
    std::function<int()> totalExpansionsComplete;
    std::function<std::string()> wisdomEventId;

    // Subscribes to the main-initialized event.
    void Enable();
    void Disable();
    // The saved variables, for the save group.
    std::vector<ReactiveVariableBase*> SavedVariables();

    void SendFtueEvent(const std::string& step, bool checkLevel = false) override;
    void SendLevelStartEvent(bool isNewLevel, const std::string& source) override;
    void SendLevelWinEvent() override;
    void SendLevelStuckEvent() override;
    void SendLevelStuckActionEvent(const std::string& action) override;
    void SendPowerUpEvent(const std::string& type, const std::string& source);
    void SendWisdomChallengeStartedEvent();
    void SendWisdomChallengeEndedEvent(const std::string& status, int piecesFound, int durationHours);
    void SendWisdomChallengePieceFoundEvent(int pieceId, const std::string& type, int totalPiecesFound,
                                            const std::string& piecesPool, int progressionLevelsPlayed);
    void SendHarmonyTilesCollectedEvent(int count);
    void SendHarmonyTilesSpentEvent(int tilesSpent);
    void SendHarmonyExpansionCompleteEvent(const std::string& expansionId);
    void SendHarmonyGroveActionEvent(const std::string& action, bool openedFromHome);
    // day, month, year of the completed day; isCurrentDay: it is today.
    void SendDailyChallengeDayCompleteEvent(int day, int month, int year, bool isCurrentDay);
    void SendDailyChallengeMonthCompleteEvent(int month, int year, int totalMonthCompleted,
                                              bool isCurrentMonth);
    void SendSpecialAdOfferEvent(const std::string& status, const std::string& type);
    void SendRewardActionEvent(const std::string& action, const std::string& placement);
    void SendStarterPackEvent(const std::string& action, const std::string& location);
    void SendWayfarerMilestone(const std::string& id) override;
    void SendEvent(const std::string& name, EventParameters parameters = {});

    // Return days: on each launch a day or more after the previous one (also run by the
    // main-initialized event).
    void OnMainInitialized();

    static constexpr size_t kKeptEvents = 2000;
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    // Events of that name, oldest first.
    std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
    const std::vector<std::string>& AttributionEvents() const { return _attributionEvents; }
    const std::vector<std::string>& Milestones() const { return _milestones; }
    int RetentionDays() const { return _retentionDaysVariable.Value(); }
    int SessionNumber() const { return _sessionCountVariable.Value(); }

private:
    // The eight board parameters, in their order.
    EventParameters BoardParameters() const;
    int ProgressionLevel() const { return SaturatingAdd(_playerLevelVariable.Value(), 1); }
    int AdventureLevel() const;
    int TotalExpansionsComplete() const { return totalExpansionsComplete ? totalExpansionsComplete() : 0; }
    std::string EventId() const { return wisdomEventId ? wisdomEventId() : std::string(); }
    void TrackAttribution(const std::string& name);

    static inline FakeClock _fixedClock{};
    static inline Dispatcher _detachedDispatcher{};

    const IClock& _clock;
    const IntVariable& _playerLevelVariable;
    SimpleEvent* _onMainInitializedEvent;
    IAnalyticsService* _service;
    std::vector<int> _levelEvents;
    const BoardData* Board() const { return _board ? _board() : nullptr; }

    std::function<const BoardData*()> _board;
    const ISettingsHandler* _settings = nullptr;
    const ThemesHandler* _themes = nullptr;
    const BoardDataVariable* _adventureBoard = nullptr;

    DateTimeVariable _lastPlayedTimeVariable;
    DateTimeVariable _lastFtueActionTimeVariable;
    IntVariable _retentionDaysVariable;
    IntVariable _sessionCountVariable;
    ListVariable_String _completedFtueStepsVariable;
    Subscription _mainInitialized;

    std::vector<AnalyticsEvent> _events;
    std::vector<std::string> _attributionEvents;
    std::vector<std::string> _milestones;
};

}  // namespace mahjong
