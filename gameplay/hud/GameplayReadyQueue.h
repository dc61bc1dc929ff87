#pragma once
// What happens when a dealt board becomes ready: the start-of-game popups, one after the
// other, each waiting for the previous one to close, then the tutorial. The features whose
// popups belong here (app review, wisdom challenge, river race, special offers, starter
// pack, remove-ads) are asked through the hooks; an empty hook shows nothing.
//
// While the gameplay screen is shown, switching to the empty popup returns to the game.
#include <functional>
#include <vector>

#include "engine/Task.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/GameplayTutorial.h"

namespace mahjong {

class GameplayReadyQueue {
public:
    // Each returns whether it showed a popup.
    struct Popups {
        std::function<void()> askForReview;
        std::function<bool()> wisdomEndedPopup;
        std::function<bool()> wisdomStartedPopup;
        // The wisdom challenge's played events: the first one gets a moment more.
        std::function<int()> wisdomPlayedChallenges;
        std::function<bool()> riverRaceEndedPopup;
        std::function<bool()> riverRaceStartedPopup;
        std::function<void()> trySpecialAdOffers;
        std::function<bool()> starterPackPopup;
        std::function<bool()> removeAdsPopup;
    };

    GameplayReadyQueue(GameplayCore& core, GameplayTutorial& tutorial, TaskRunner& tasks, Popups popups = {});
    GameplayReadyQueue(const GameplayReadyQueue&) = delete;
    GameplayReadyQueue& operator=(const GameplayReadyQueue&) = delete;
    ~GameplayReadyQueue();

    void Enable();
    void Disable();
    bool Running() const { return !_routine.IsDone(); }

    Popups popups;

private:
    Task<> Run();
    Task<> WaitUnpaused();
    static bool Ask(const std::function<bool()>& popup) { return popup && popup(); }

    GameplayCore& _core;
    GameplayTutorial& _tutorial;
    TaskRunner& _tasks;
    std::vector<Subscription> _subscriptions;
    Task<> _routine;
    ScopedTask<> _activate;  // the gameplay state's return, one frame after the last popup
};

}  // namespace mahjong
