#pragma once
// The one place where the game names its analytics events. No analytics service is wired
// in this build: events, attribution milestones and partner milestones are kept in memory
// (tests and the debug tools read them) and logged at debug level.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/variables/ValueVariables.h"
#include "gameplay/board/IAnalyticsHandler.h"

namespace mahjong {

class BoardManager;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;  // in order, values as text

    // The value of a parameter; empty when absent.
    std::string Parameter(const std::string& parameter) const;
};

class AnalyticsHandler final : public IAnalyticsHandler {
public:
    explicit AnalyticsHandler(const IntVariable& playerLevelVariable)
        : _playerLevelVariable(playerLevelVariable) {}

    // The board controller whose current board the board parameters describe; set at wiring
    // time (it is created after this handler).
    void SetBoardManager(const BoardManager* boardManager) { _boardManager = boardManager; }

    void SendFtueEvent(const std::string& step, bool checkLevel = false) override;
    void SendLevelStartEvent(bool isNewLevel, const std::string& source) override;
    void SendLevelWinEvent() override;
    void SendLevelStuckEvent() override;
    void SendLevelStuckActionEvent(const std::string& action) override;
    void SendWayfarerMilestone(const std::string& id) override;
    void SendEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    // Events of that name, oldest first.
    std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
    const std::vector<std::string>& AttributionEvents() const { return _attributionEvents; }
    const std::vector<std::string>& Milestones() const { return _milestones; }

private:
    std::vector<std::pair<std::string, std::string>> BoardParameters() const;

    const IntVariable& _playerLevelVariable;
    const BoardManager* _boardManager = nullptr;
    std::set<std::string> _completedFtueSteps;
    std::vector<AnalyticsEvent> _events;
    std::vector<std::string> _attributionEvents;
    std::vector<std::string> _milestones;
};

}  // namespace mahjong
