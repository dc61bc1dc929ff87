// The composition root's wiring of the harmony grove.
#include "apps/game/Game.h"

namespace mahjong {

// Connects the grove in both directions: groveLinks carries what the grove asks or reports, and
// the assignments after Connect let other features query or open the grove. groveLinks is moved
// from at Connect, so new links must be set before it.
void Game::WireGrove() {
    HarmonyGroveHandler::Links groveLinks;
    groveLinks.groveState = &_groveScreens.groveState;
    groveLinks.delivery = &_groveDelivery;
    // Asked at call time, because the current board changes while this wiring stays in place.
    groveLinks.currentBoardIsAdventure = [this] { return _game.boardManager.BoardData().IsAdventureGame(); };
    groveLinks.sendTilesCollected = [this](int count) { _analytics.SendHarmonyTilesCollectedEvent(count); };
    groveLinks.sendTilesSpent = [this](int count) { _analytics.SendHarmonyTilesSpentEvent(count); };
    groveLinks.sendExpansionComplete = [this](const std::string& id) {
        _analytics.SendHarmonyExpansionCompleteEvent(id);
    };
    groveLinks.sendGroveAction = [this](const std::string& action, bool fromHome) {
        _analytics.SendHarmonyGroveActionEvent(action, fromHome);
    };
    groveLinks.sendFtue = [this](const std::string& step) { _analytics.SendFtueEvent(step); };
    groveLinks.sendMilestone = [this](const std::string& id) { _analytics.SendWayfarerMilestone(id); };
    _grove.Connect(std::move(groveLinks));
    // Analytics asks for the count when it needs it, so no second copy has to be kept in step with
    // the grove's data.
    _analytics.totalExpansionsComplete = [this] {
        return static_cast<int>(_grove.Data().CompletedExpansions.size());
    };
    // The win screen passes on its own adventure flag and false first; the main state's opener
    // below passes true, then false.
    _hud.win.grove = {[this] { return _grove.CanPlay(); },
                      [this] { return _grove.HasEnoughTilesForUpgrade(); }, &_grove,
                      [this](bool adventure) { _grove.ShowHarmonyGrove(false, adventure); }};
    _shell.mainStateInitializer.groveUpgradePending = [this] { return _grove.UpgradePending(); };
    _shell.mainStateInitializer.openGrove = [this] { _grove.ShowHarmonyGrove(true, false); };
    _rewards.rewardsHandler.SetGroveRewardsClaimed([this] { _grove.OnRewardsClaimed(); });
    _wiring.push_back(
        _initializer.mainInitHandled.SubscribeScoped([this] { _grove.OnSystemsInitialized(); }));
    _groveScreens.homeButton.SetFirstGameCondition(&_shell.conditionIsFirstGame);
}

}  // namespace mahjong
