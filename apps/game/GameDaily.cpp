// The composition root's wiring of the daily challenge.
#include "apps/game/Game.h"

namespace mahjong {

// Each callback captures this and looks up the board, screens or analytics when it is called. The
// finished links are moved into Connect, so dailyLinks must not be read after that line.
void Game::WireDaily() {
    DailyChallengeHandler::Links dailyLinks;
    dailyLinks.gameFlow = &_game.gameplayManager;
    dailyLinks.analytics = &_analytics;
    dailyLinks.playerLevel = &_core.playerLevelVariable;
    dailyLinks.rewardsState = &_dailyScreens.monthTrophyState;
    dailyLinks.collectionsState = &_dailyScreens.trophiesState;
    dailyLinks.sendDayComplete = [this](int day, int month, int year, bool current) {
        _analytics.SendDailyChallengeDayCompleteEvent(day, month, year, current);
    };
    dailyLinks.sendMonthComplete = [this](int month, int year, int total, bool current) {
        _analytics.SendDailyChallengeMonthCompleteEvent(month, year, total, current);
    };
    dailyLinks.localize = [this](const std::string& key) { return _shell.screens.Text(key); };
    _daily.Connect(std::move(dailyLinks));
    _daily.onReminderChanged = [this] { ScheduleDailyReminder(); };
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] { ScheduleDailyReminder(); }));
}

// Runs after main initialisation and again on each change the handler reports. It uses one fixed
// id for both scheduling and cancelling, so a reminder that no longer applies can be withdrawn
// without remembering what was scheduled.
void Game::ScheduleDailyReminder() {
    const std::optional<ManagedLocalNotification> reminder = _daily.DailyChallengeDontMissNotification();
    if (!reminder) {
        _notifications.Cancel(DailyChallengeHandler::ReminderId);
        return;
    }
    // The handler gives a delay, the device wants a moment: at UTC second 1000 a delay of 3600
    // gives 4600.
    _notifications.Schedule({DailyChallengeHandler::ReminderId, reminder->title, reminder->message,
                             _engine.Clock().UtcNow() + reminder->delaySeconds});
}

}  // namespace mahjong
