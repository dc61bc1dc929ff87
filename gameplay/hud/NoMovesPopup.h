#pragma once
// The no-moves popup: opened by the end-of-move check on a stuck board, it offers a
// shuffle (thawing frozen tiles when only that helps), else the bomb, a shuffle pack to buy
// when the shuffle counter is empty, and a restart. Its state is read by its view.
#include <string>

#include "app/ui/UISystem.h"
#include "app/variables/ValueVariables.h"
#include "engine/Task.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/powerups/PowerUpsContext.h"

namespace mahjong {

class NoMovesPopup {
public:
    static constexpr float ShuffleYWithOffer = -175;
    static constexpr float ShuffleY = -445;
    // From this opening on the popup shows the large icon and no description.
    static constexpr int LargeIconFromOpening = 4;

    struct Wiring {
        UISystem& uiSystem;
        UIStateBase& noMovesState;
        UIStateBase& gameplayState;
        BoardManager& boardManager;
        GameplayManager& gameplayManager;
        PowerUpsContext& powerUps;
        IntVariable& playerLevelVariable;
        IntVariable& noMovesShownCountVariable;
        IAdsDisplayHandler& adsDisplayHandler;
        IAnalyticsHandler& analyticsHandler;
        IRiverRaceSystem& riverRaceSystem;
        TaskRunner& tasks;
    };

    explicit NoMovesPopup(Wiring wiring);
    NoMovesPopup(const NoMovesPopup&) = delete;
    NoMovesPopup& operator=(const NoMovesPopup&) = delete;
    ~NoMovesPopup();

    void Enable();
    void Disable();

    // What the popup offers now.
    void ReloadView();
    // The restart button: reports the stuck action, restarts and closes the popup.
    void OnRestartGameButtonClicked();

    // --- view state ---
    bool showsShuffle = false;
    bool showsThawShuffle = false;
    bool showsBomb = false;
    bool showsBuyOffer = false;
    bool showsClose = true;
    bool showsContinue = false;
    bool showsDescription = true;
    bool showsLargeIcon = false;
    bool showsWisdomIcon = false;
    float shuffleY = ShuffleY;
    std::string titleKey = "no_moves";
    std::string restartKey = "restart";
    std::string descriptionKey = "no_moves_description";
    // Set while the panel slides in (1 s delay, then 0.5 s).
    bool slidingIn = false;

private:
    void OnOpened();
    void CloseAfterHelp();
    Task<> SlideIn();
    Task<> Restart();

    UISystem& _uiSystem;
    UIStateBase& _noMovesState;
    UIStateBase& _gameplayState;
    BoardManager& _boardManager;
    GameplayManager& _gameplayManager;
    PowerUpsContext& _powerUps;
    IntVariable& _playerLevelVariable;
    IntVariable& _noMovesShownCountVariable;
    IAdsDisplayHandler& _adsDisplayHandler;
    IAnalyticsHandler& _analyticsHandler;
    IRiverRaceSystem& _riverRaceSystem;
    TaskRunner& _tasks;
    std::string _placement;
    std::vector<Subscription> _subscriptions;
    Task<> _slideTask;
    Task<> _restartTask;
};

}  // namespace mahjong
