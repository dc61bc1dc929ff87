#pragma once
// The win screen: once per won board it plays its sequence (bursts, ornaments, ribbon,
// quote, buttons, level badge) and offers the next step. A tap hurries the sequence to its
// final state; `next` starts the next level.
#include <string>

#include "app/ui/UISystem.h"
#include "base/Random.h"
#include "engine/Task.h"
#include "gameplay/flow/GameplayContext.h"

namespace mahjong {

class WinScreen {
public:
    static constexpr int TotalQuotes = 183;

    // The steps of the sequence, in order.
    enum class Step { Idle, Bursts, Ornaments, Ribbon, Quote, Buttons, LevelBadge, Done };

    struct Wiring {
        UISystem& uiSystem;
        UIStateBase& winState;
        BoardManager& boardManager;
        GameplayManager& gameplayManager;
        TaskRunner& tasks;
        IRandom& random;
    };

    explicit WinScreen(Wiring wiring);
    WinScreen(const WinScreen&) = delete;
    WinScreen& operator=(const WinScreen&) = delete;
    ~WinScreen();

    void Enable();
    void Disable();

    // Picks the quote shown under the title.
    void ReloadQuoteView();
    // Completes the running step at once and skips every later wait.
    void SetFinalState();
    // Stops the sequence where it is.
    void SkipAnimation();
    // The next button: the next level of the progression.
    void OnNextClicked();

    Step step = Step::Idle;
    std::string quoteKey;
    bool buttonsShown = false;
    // Sequences started so far (one per won board).
    int runs = 0;

private:
    void OnShown();
    Task<> Sequence();
    Task<> Wait(double seconds);

    UISystem& _uiSystem;
    UIStateBase& _winState;
    BoardManager& _boardManager;
    GameplayManager& _gameplayManager;
    TaskRunner& _tasks;
    IRandom& _random;
    bool _hurry = false;
    std::vector<Subscription> _subscriptions;
    Task<> _sequence;
};

}  // namespace mahjong
