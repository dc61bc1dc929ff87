/*
 * Builds named analytics events from the game state at the moment of the call and hands them to an
 * optional service, keeping a bounded copy in memory. Events about play on a board start from
 * BoardParameters and add their own values, the others list just what they need, and both kinds
 * end in SendEvent. Attribution names and milestones have their own service calls and their own
 * lists. Session count, return days, the last launch time and the finished first-time-user steps
 * live in saved variables, so they carry over between launches. The board, settings and themes are
 * held by pointer and must outlive their use here.
 */
#include "monetization/analytics/AnalyticsHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Saturating.h"
#include "board/Text.h"
#include "gameplay/board/BoardDataVariable.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

namespace {

// Stored times before this are "never" (the saved default is the year 1).
constexpr int64_t kYear2000 = 946684800;
// A return is measured as elapsed seconds, 86400 or more, and not as a change of calendar date.
constexpr int64_t kDaySeconds = 24 * 3600;
// The saved count goes on rising past this day; just the event stops.
constexpr int kLastReportedReturnDay = 10;

}  // namespace

// The first parameter of that name wins. An absent parameter and one whose text is empty look the
// same to the caller.
std::string AnalyticsEvent::Parameter(const std::string& parameter) const {
    for (const EventParameter& p : parameters) {
        if (p.name == parameter) return EventValueText(p.value);
    }
    return {};
}

// The clock and the level variable are kept as references, so they must outlive the handler, while
// the list of level numbers is copied. The event and the service may be null, and each use of them
// checks for that.
AnalyticsHandler::AnalyticsHandler(const Wiring& w)
    : _clock(w.clock),
      _playerLevelVariable(w.playerLevelVariable),
      _onMainInitializedEvent(w.onMainInitializedEvent),
      _service(w.service),
      _levelEvents(w.levelEvents),
      _lastPlayedTimeVariable(w.dispatcher, AnalyticsKeys::LastPlayedTime),
      _lastFtueActionTimeVariable(w.dispatcher, AnalyticsKeys::LastFtueActionTime),
      _retentionDaysVariable(w.dispatcher, AnalyticsKeys::RetentionDays, 0),
      _sessionCountVariable(w.dispatcher, AnalyticsKeys::SessionCount, 0),
      _completedFtueStepsVariable(w.dispatcher, AnalyticsKeys::CompletedFtueSteps) {}

// The clock and dispatcher used here are static, so all handlers built this way share them.
AnalyticsHandler::AnalyticsHandler(const IntVariable& playerLevelVariable)
    : AnalyticsHandler(Wiring{_fixedClock, _detachedDispatcher, playerLevelVariable}) {}

// The subscribed callback holds this, so it is dropped before the members it would touch are
// destroyed.
AnalyticsHandler::~AnalyticsHandler() {
    Disable();
}

// The second check keeps a repeated call from subscribing twice, which would count one launch as
// two sessions. Without an event this does nothing, and OnMainInitialized has to be called
// directly.
void AnalyticsHandler::Enable() {
    if (_onMainInitializedEvent && !_mainInitialized)
        _mainInitialized = _onMainInitializedEvent->SubscribeScoped([this] { OnMainInitialized(); });
}

void AnalyticsHandler::Disable() {
    _mainInitialized.Reset();
}

// The pointers lead into this object, so they are valid just as long as the handler lives.
std::vector<ReactiveVariableBase*> AnalyticsHandler::SavedVariables() {
    return {&_lastPlayedTimeVariable, &_lastFtueActionTimeVariable, &_retentionDaysVariable,
            &_sessionCountVariable, &_completedFtueStepsVariable};
}

// Each call counts as a launch: it raises the session number and replaces the last played time, so
// a second call in the same run would distort both.
void AnalyticsHandler::OnMainInitialized() {
    // The framework counts sessions; this build has no framework session, so a launch is one.
    _sessionCountVariable.Value(SaturatingAdd(_sessionCountVariable.Value(), 1));
    const int64_t now = _clock.UtcNow();
    // Read before the new time is stored below, since the gap between the two decides whether this
    // is a return day.
    const int64_t last = _lastPlayedTimeVariable.Value().unixSeconds;
    // A first launch has no earlier one to return from: it only stores its time.
    if (last >= kYear2000 && now - last >= kDaySeconds) {
        // With a saved count of 9, this launch stores 10 and sends "active_days_10"; the next
        // return stores 11 and sends nothing.
        const int days = SaturatingAdd(_retentionDaysVariable.Value(), 1);
        _retentionDaysVariable.Value(days);
        if (days <= kLastReportedReturnDay) SendEvent(fmt::format("active_days_{}", days));
    }
    // Stored on each launch, even when no day was counted. A launch 23 hours after the last one
    // therefore restarts the wait: another launch 23 hours later is again too early, though 46
    // hours have passed since the first.
    _lastPlayedTimeVariable.Value(DateTime::FromUnixSeconds(now));
}

// Returns copies, so the result stays valid when later events push old ones out of the kept list.
std::vector<AnalyticsEvent> AnalyticsHandler::EventsNamed(const std::string& name) const {
    std::vector<AnalyticsEvent> named;
    for (const AnalyticsEvent& event : _events) {
        if (event.name == name) named.push_back(event);
    }
    return named;
}

void AnalyticsHandler::SendEvent(const std::string& name, EventParameters parameters) {
    Log::Debug("Analytics event {}", name);
    // The service gets the parameters first, because they are moved into the kept list below and
    // are no longer usable after that.
    if (_service) _service->LogEvent(name, parameters);
    // At 2000 kept events the oldest 200 go at once, leaving 1800 before the new one is added.
    // Erasing at the front shifts the rest of the vector, so doing it in batches makes that cost
    // rare.
    if (_events.size() >= kKeptEvents) _events.erase(_events.begin(), _events.begin() + kKeptEvents / 10);
    _events.push_back({name, std::move(parameters)});
}

// Attribution events carry a name and no parameters. At the limit just the oldest entry goes, so
// the list stays at kKeptEvents.
void AnalyticsHandler::TrackAttribution(const std::string& name) {
    if (_service) _service->TrackAttributionEvent(name);
    if (_attributionEvents.size() >= kKeptEvents) _attributionEvents.erase(_attributionEvents.begin());
    _attributionEvents.push_back(name);
}

// The id is passed on unchanged and kept in a list of its own; it does not go through SendEvent
// and so never shows up in Events().
void AnalyticsHandler::SendWayfarerMilestone(const std::string& id) {
    if (_service) _service->FireMilestone(id);
    if (_milestones.size() >= kKeptEvents) _milestones.erase(_milestones.begin());
    _milestones.push_back(id);
}

// Null removes the current source, including one set by SetBoardSource.
void AnalyticsHandler::SetBoardManager(const BoardManager* boardManager) {
    if (!boardManager) {
        _board = nullptr;
        return;
    }
    // The manager is asked again on each use, so events follow its current board data. The manager
    // must outlive this source or be cleared first.
    _board = [boardManager]() -> const BoardData* { return &boardManager->BoardData(); };
}

int AnalyticsHandler::AdventureLevel() const {
    return _adventureBoard ? _adventureBoard->Value().Level : 0;
}

// Both branches must list the same names in the same order, so that an event has the same shape
// with or without a board. The progression level is real in both, as it comes from the player and
// not from the board.
EventParameters AnalyticsHandler::BoardParameters() const {
    const BoardData* current = Board();
    if (!current) {
        // No board has been laid out: the board's neutral values.
        return {{"mode", ToLowerAscii(ToString(GameType::Unknown))},
                {"level_id", ""},
                {"seed", 0},
                {"progression_level", ProgressionLevel()},
                {"difficulty", ToLowerAscii(ToString(LevelDifficulty::Unknown))},
                {"tile_scheme", 0},
                {"total_pairs", 0},
                {"distinct_pairs", 0}};
    }
    const BoardData& board = *current;
    return {
        {"mode", ToLowerAscii(ToString(board.GameType))},
        {"level_id", board.Id},
        {"seed", static_cast<int64_t>(board.Seed)},
        {"progression_level", ProgressionLevel()},
        {"difficulty", ToLowerAscii(ToString(board.Difficulty))},
        {"tile_scheme", static_cast<int64_t>(board.TilesScheme)},
        {"total_pairs", static_cast<int64_t>(board.PairsTotal())},
        {"distinct_pairs", static_cast<int64_t>(board.GetDistinctPairsCount())},
    };
}

// Sends a step once and then remembers it as completed. The two early returns change nothing, so a
// step held back by the level check can still be sent by a later call that passes.
void AnalyticsHandler::SendFtueEvent(const std::string& step, bool checkLevel) {
    if (_completedFtueStepsVariable.Contains(step)) return;
    // This compares the stored level, which is one below the reported progression level: 9 still
    // passes and is reported as 10, while 10 is held back.
    if (checkLevel && _playerLevelVariable.Value() > 9) return;
    const int64_t now = _clock.UtcNow();
    const int64_t last = _lastFtueActionTimeVariable.Value().unixSeconds;
    // Zero when no earlier step has a time, and also when the clock has been set back, so the
    // value is never negative.
    const int64_t sinceLast = last < kYear2000 ? 0 : std::max<int64_t>(0, now - last);
    const BoardData* board = Board();
    SendEvent("ftue_action", {{"step", step},
                              {"time_spent_since_last_ftue_action", sinceLast},
                              {"level_id", board ? board->Id : std::string()},
                              {"seed", board ? static_cast<int64_t>(board->Seed) : int64_t{0}},
                              {"tile_scheme", board ? static_cast<int64_t>(board->TilesScheme) : int64_t{0}},
                              {"session_number", _sessionCountVariable.Value()}});
    // Written after the event is built, because the event needs the time of the previous step.
    _lastFtueActionTimeVariable.Value(DateTime::FromUnixSeconds(now));
    _completedFtueStepsVariable.AddUnique(step);
}

// Sends "level_start" with the board, the player's settings and the look of the table, then the
// attribution events and the level milestone that may go with it.
void AnalyticsHandler::SendLevelStartEvent(bool isNewLevel, const std::string& source) {
    EventParameters parameters = BoardParameters();
    // Without a settings handler each switch is reported as off.
    auto setting = [this](Settings s) { return _settings ? _settings->GetValue(s) : false; };
    parameters.emplace_back("sounds", setting(Settings::Sounds));
    parameters.emplace_back("music", setting(Settings::Music));
    parameters.emplace_back("vibrations", setting(Settings::Vibrations));
    parameters.emplace_back("highlight_free_tiles", setting(Settings::HighlightFreeTiles));
    parameters.emplace_back("tile_set", _themes ? _themes->TilesFaceId() : 0);
    parameters.emplace_back("background", _themes ? _themes->BackgroundId() : 0);
    // Attempts are reported from 1 upwards, so a board whose count is still 0 gives 1.
    const int attempt = Board() ? std::max(1, Board()->Attempt) : 1;
    parameters.emplace_back("attempt", attempt);
    parameters.emplace_back("start_source", source);
    parameters.emplace_back("adventure_level", AdventureLevel());
    SendEvent("level_start", std::move(parameters));
    if (isNewLevel) TrackAttribution("new_level");
    const int level = ProgressionLevel();
    // The list is matched against the progression level, which is the stored level plus one. With
    // a stored level of 4 and 5 in the list, "level_5" goes out both as attribution and as an
    // event without parameters. This step does not depend on isNewLevel.
    if (std::find(_levelEvents.begin(), _levelEvents.end(), level) != _levelEvents.end()) {
        const std::string milestone = fmt::format("level_{}", level);
        TrackAttribution(milestone);
        SendEvent(milestone);
    }
}

// The attribution event goes out before "level_win". Without a board the usage counts, the stuck
// count and the time are 0.
void AnalyticsHandler::SendLevelWinEvent() {
    TrackAttribution("level_complete");
    EventParameters parameters = BoardParameters();
    const BoardData* board = Board();
    auto used = [board](PowerUps p) { return board ? board->GetPowerUpUsage(p) : 0; };
    parameters.emplace_back("shuffles_used", used(PowerUps::Shuffle));
    parameters.emplace_back("bombs_used", used(PowerUps::Bomb));
    parameters.emplace_back("hints_used", used(PowerUps::Hint));
    parameters.emplace_back("undos_used", used(PowerUps::Undo));
    parameters.emplace_back("no_moves_shown", board ? board->StuckTotal : 0);
    parameters.emplace_back("tile_move_type", board ? board->GetTileMoveType() : std::string("tap_2"));
    parameters.emplace_back("time_spent", board ? board->TimeSpent : 0);
    parameters.emplace_back("adventure_level", AdventureLevel());
    SendEvent("level_win", std::move(parameters));
}

// Reports the pairs collected so far beside the board's total_pairs, so progress can be read from
// the one event.
void AnalyticsHandler::SendLevelStuckEvent() {
    EventParameters parameters = BoardParameters();
    parameters.emplace_back("pairs_collected", Board() ? Board()->PairsCollected() : 0);
    parameters.emplace_back("adventure_level", AdventureLevel());
    SendEvent("level_stuck", std::move(parameters));
}

void AnalyticsHandler::SendLevelStuckActionEvent(const std::string& action) {
    EventParameters parameters = BoardParameters();
    parameters.emplace_back("action", action);
    parameters.emplace_back("adventure_level", AdventureLevel());
    SendEvent("level_stuck_action", std::move(parameters));
}

void AnalyticsHandler::SendPowerUpEvent(const std::string& type, const std::string& source) {
    EventParameters parameters = BoardParameters();
    parameters.emplace_back("type", type);
    parameters.emplace_back("source", source);
    parameters.emplace_back("adventure_level", AdventureLevel());
    SendEvent("power_up", std::move(parameters));
}

// The event id is asked for at each send and is empty while no source for it is set.
void AnalyticsHandler::SendWisdomChallengeStartedEvent() {
    SendEvent("ancestors_started", {{"event_id", EventId()},
                                    {"progression_level", ProgressionLevel()},
                                    {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendWisdomChallengeEndedEvent(const std::string& status, int piecesFound,
                                                     int durationHours) {
    SendEvent("ancestors_ended", {{"event_id", EventId()},
                                  {"progression_level", ProgressionLevel()},
                                  {"status", status},
                                  {"pieces_found", piecesFound},
                                  {"duration_hours", durationHours},
                                  {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendWisdomChallengePieceFoundEvent(int pieceId, const std::string& type,
                                                          int totalPiecesFound, const std::string& piecesPool,
                                                          int progressionLevelsPlayed) {
    SendEvent("ancestors_piece_found", {{"event_id", EventId()},
                                        {"progression_level", ProgressionLevel()},
                                        {"piece_id", pieceId},
                                        {"type", type},
                                        {"total_piece_found", totalPiecesFound},
                                        {"pieces_pool", piecesPool},
                                        {"progression_levels_played", progressionLevelsPlayed},
                                        {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendHarmonyTilesCollectedEvent(int count) {
    SendEvent("harmony_tiles_collected", {{"progression_level", ProgressionLevel()},
                                          {"total_expansions_complete", TotalExpansionsComplete()},
                                          {"tiles_collected", count},
                                          {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendHarmonyTilesSpentEvent(int tilesSpent) {
    SendEvent("harmony_tiles_spent", {{"progression_level", ProgressionLevel()},
                                      {"total_expansions_complete", TotalExpansionsComplete()},
                                      {"tiles_spent", tilesSpent},
                                      {"adventure_level", AdventureLevel()}});
}

// The total is read while sending, so it includes this expansion only if the caller's count was
// raised before this call.
void AnalyticsHandler::SendHarmonyExpansionCompleteEvent(const std::string& expansionId) {
    SendEvent("harmony_expansion_complete", {{"progression_level", ProgressionLevel()},
                                             {"total_expansions_complete", TotalExpansionsComplete()},
                                             {"expansion_id", expansionId},
                                             {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendHarmonyGroveActionEvent(const std::string& action, bool openedFromHome) {
    SendEvent("harmony_grove_action", {{"progression_level", ProgressionLevel()},
                                       {"total_expansions_complete", TotalExpansionsComplete()},
                                       {"action", action},
                                       {"access_point", openedFromHome ? "home_screen" : "progression"},
                                       {"adventure_level", AdventureLevel()}});
}

// Day and month are padded to two digits: 5, 3, 2024 becomes "05-03-2024".
void AnalyticsHandler::SendDailyChallengeDayCompleteEvent(int day, int month, int year, bool isCurrentDay) {
    SendEvent("day_complete", {{"progression_level", ProgressionLevel()},
                               {"daily_day", fmt::format("{:02}-{:02}-{}", day, month, year)},
                               {"is_current_day", isCurrentDay},
                               {"adventure_level", AdventureLevel()}});
}

// The month is sent without a day: 3, 2024 becomes "03-2024".
void AnalyticsHandler::SendDailyChallengeMonthCompleteEvent(int month, int year, int totalMonthCompleted,
                                                            bool isCurrentMonth) {
    SendEvent("month_complete", {{"progression_level", ProgressionLevel()},
                                 {"month", fmt::format("{:02}-{}", month, year)},
                                 {"total_month_completed", totalMonthCompleted},
                                 {"is_current_month", isCurrentMonth},
                                 {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendSpecialAdOfferEvent(const std::string& status, const std::string& type) {
    SendEvent("special_offer", {{"status", status}, {"type", type}});
}

// The placement is sent under the name "chest". Without a board the mode is that of
// GameType::Unknown.
void AnalyticsHandler::SendRewardActionEvent(const std::string& action, const std::string& placement) {
    const std::string mode = ToLowerAscii(ToString(Board() ? Board()->GameType : GameType::Unknown));
    SendEvent("reward_action", {{"action", action},
                                {"chest", placement},
                                {"mode", mode},
                                {"progression_level", ProgressionLevel()},
                                {"adventure_level", AdventureLevel()}});
}

void AnalyticsHandler::SendStarterPackEvent(const std::string& action, const std::string& location) {
    SendEvent("starter_pack_popup", {{"action", action}, {"trigger_location", location}});
}

}  // namespace mahjong
