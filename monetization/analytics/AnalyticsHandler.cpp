#include "monetization/analytics/AnalyticsHandler.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Saturating.h"
#include "board/Text.h"
#include "gameplay/board/BoardManager.h"

namespace mahjong {

std::string AnalyticsEvent::Parameter(const std::string& parameter) const {
    for (const auto& [name, value] : parameters) {
        if (name == parameter) return value;
    }
    return {};
}

std::vector<AnalyticsEvent> AnalyticsHandler::EventsNamed(const std::string& name) const {
    std::vector<AnalyticsEvent> named;
    for (const AnalyticsEvent& event : _events) {
        if (event.name == name) named.push_back(event);
    }
    return named;
}

void AnalyticsHandler::SendEvent(const std::string& name,
                                 std::vector<std::pair<std::string, std::string>> parameters) {
    Log::Debug("Analytics event {}", name);
    _events.push_back({name, std::move(parameters)});
}

std::vector<std::pair<std::string, std::string>> AnalyticsHandler::BoardParameters() const {
    const std::string level = std::to_string(SaturatingAdd(_playerLevelVariable.Value(), 1));
    if (!_boardManager) return {{"progression_level", level}};
    const BoardData& board = _boardManager->BoardData();
    return {
        {"mode", ToLowerAscii(ToString(board.GameType))},
        {"level_id", board.Id},
        {"seed", std::to_string(board.Seed)},
        {"progression_level", level},
        {"difficulty", ToLowerAscii(ToString(board.Difficulty))},
        {"tile_scheme", std::to_string(board.TilesScheme)},
        {"total_pairs", std::to_string(board.PairsTotal())},
        {"distinct_pairs", std::to_string(board.GetDistinctPairsCount())},
    };
}

void AnalyticsHandler::SendFtueEvent(const std::string& step, bool checkLevel) {
    if (_completedFtueSteps.count(step)) return;
    if (checkLevel && _playerLevelVariable.Value() > 9) return;
    _completedFtueSteps.insert(step);
    SendEvent("ftue_action", {{"step", step}});
}

void AnalyticsHandler::SendLevelStartEvent(bool isNewLevel, const std::string& source) {
    auto parameters = BoardParameters();
    const int attempt = _boardManager ? std::max(1, _boardManager->BoardData().Attempt) : 1;
    parameters.emplace_back("attempt", std::to_string(attempt));
    parameters.emplace_back("start_source", source);
    SendEvent("level_start", std::move(parameters));
    if (isNewLevel) _attributionEvents.push_back("new_level");
}

void AnalyticsHandler::SendLevelWinEvent() {
    _attributionEvents.push_back("level_complete");
    auto parameters = BoardParameters();
    if (_boardManager) {
        const BoardData& board = _boardManager->BoardData();
        parameters.emplace_back("no_moves_shown", std::to_string(board.StuckTotal));
        parameters.emplace_back("tile_move_type", board.GetTileMoveType());
        parameters.emplace_back("time_spent", std::to_string(board.TimeSpent));
    }
    SendEvent("level_win", std::move(parameters));
}

void AnalyticsHandler::SendLevelStuckEvent() {
    auto parameters = BoardParameters();
    if (_boardManager) {
        parameters.emplace_back("pairs_collected",
                                std::to_string(_boardManager->BoardData().PairsCollected()));
    }
    SendEvent("level_stuck", std::move(parameters));
}

void AnalyticsHandler::SendLevelStuckActionEvent(const std::string& action) {
    auto parameters = BoardParameters();
    parameters.emplace_back("action", action);
    SendEvent("level_stuck_action", std::move(parameters));
}

void AnalyticsHandler::SendWayfarerMilestone(const std::string& id) {
    _milestones.push_back(id);
}

}  // namespace mahjong
