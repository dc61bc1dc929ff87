#pragma once
// The win screen: once per won board it plays its sequence (bursts, ornaments, ribbon,
// quote, the multiply-tiles offer, level badge, the feature steps, the next buttons) and
// offers the next step. A tap hurries the sequence to its final state.
//
// The multiply-tiles offer shows while the harmony grove can be played: a rewarded ad pays
// the board's collected tiles again (`ExtraTilesData`). While it shows, the next buttons
// take their small form and, when the delay record asks for it, stay hidden for a while so
// that the offer is seen first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/DelayNoAdOptionData.h"
#include "app/ui/UISystem.h"
#include "app/variables/RecordVariable.h"
#include "base/Random.h"
#include "engine/Task.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/ExtraTilesData.h"
#include "gameplay/powerups/IRewardedAds.h"

namespace mahjong {

class WinScreen {
public:
    static constexpr int TotalQuotes = 183;
    static constexpr const char* MultiplyPlacement = "multiply_tiles_collected";
    static constexpr float NextButtonsFadeSeconds = 0.3f;
    // The band the screen leaves to a feature's result card (the wisdom piece) with its
    // shadow, in UI units from the safe area's edges: above the next buttons, the grove's
    // tiles bar and the level progress bar with its chest, below the ribbon with its title and
    // the ornaments at its sides, with a little air.
    static constexpr float ResultBandBottom = 665;
    static constexpr float ResultBandTop = 585;

    // The steps of the sequence, in order. The river race, grove, wisdom and progress-rewards
    // steps belong to features whose views are not built: the sequence passes them at once.
    enum class Step {
        Idle,
        Bursts,
        Ornaments,
        Ribbon,
        AdventureGroveTiles,
        Quote,
        BottomButtons,
        LevelBadge,
        RiverRace,
        GroveTiles,
        WisdomResult,
        ProgressRewards,
        NextButtons,
        Done
    };
    // Where the next button leads.
    enum class NextButton { Play, Adventure, Grove };

    // What the win screen asks of the harmony grove. Without `canPlay` the grove cannot be
    // played and its offers stay hidden.
    struct Grove {
        std::function<bool()> canPlay;
        // Enough tiles for the next upgrade: the grove button replaces the play button.
        std::function<bool()> hasTilesForUpgrade;
        // Receives the multiplied tiles; also says whether adventures pay the grove.
        IHarmonyGroveHandler* handler = nullptr;
        // The grove button: opens the grove (after an adventure, to go back to it).
        std::function<void(bool adventure)> open;
    };

    // What the win screen asks of the level-progress chest, by the board's zero-based level.
    // Without `isAvailable` the bar stays hidden.
    struct ProgressRewards {
        std::function<bool(int)> isAvailable;
        // The level's one-based position in its run of levels, and the run's length.
        std::function<int(int)> position;
        std::function<int(int)> levels;
        // Winning this level completes its run: the chest opens.
        std::function<void(int)> openChest;
    };

    // What the win screen asks of the wisdom challenge. Without `onGameCompleted` no board
    // pays a piece.
    struct Wisdom {
        // The won board is told once; the piece it paid, if any.
        std::function<std::optional<int>()> onGameCompleted;
        // After the result of a duplicate: the duplicates chest when enough were found.
        std::function<void()> claimDuplicates;
        std::function<bool(int)> isDuplicate;
        // The piece completed the event: the collection plays its completion.
        std::function<bool()> completedEvent;
        std::function<void()> playCompletion;
    };

    struct Wiring {
        UISystem& uiSystem;
        UIStateBase& winState;
        BoardManager& boardManager;
        GameplayManager& gameplayManager;
        IntVariable& playerLevelVariable;
        IAnalyticsHandler& analyticsHandler;
        IRewardedAds& rewardedAds;
        const RecordVariable<ExtraTilesData>& extraTilesConfig;
        const RecordVariable<DelayNoAdOptionData>& delayConfig;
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
    // The offer and the next buttons for the won board.
    void ReloadButtonsView();
    // Completes the running step at once and skips every later wait.
    void SetFinalState();
    // Stops the sequence where it is.
    void SkipAnimation();
    // The next buttons: the next level (or home after an adventure or for the grove, whose
    // screens are not built).
    void OnNextClicked();
    // The multiply button: a rewarded ad, then the extra tiles.
    void OnMultiplyClicked();

    Step step = Step::Idle;
    // The steps of the last run, in the order they were entered.
    std::vector<Step> stepsRun;
    std::string quoteKey;

    NextButton nextButton = NextButton::Play;
    // The large form stands alone; the small one sits beside the offer.
    bool nextButtonsLarge = true;
    bool buttonsShown = false;
    bool buttonsClickable = false;
    // Seconds the next buttons take to fade in when they appear (0: at once).
    float buttonsFadeSeconds = 0;

    // The multiply offer is available for this board (shown from the bottom buttons' step).
    bool offerShown = false;
    int offerMultiplier = 2;
    // The board's tiles as paid: 1, or the multiplier once the ad paid.
    int tilesMultiplier = 1;
    // Sequences started so far (one per won board).
    int runs = 0;

    Grove grove;
    ProgressRewards progressRewards;
    // Opens the adventure map after an adventure win; unset: the next button goes home.
    std::function<void()> openAdventure;
    Wisdom wisdom;
    // The quote of a win; without it a regular quote is drawn uniformly.
    std::function<std::string()> pickQuote;
    // The piece the won board paid (-1: none), and whether its result is on screen.
    int wisdomPiece = -1;
    bool wisdomResultShown = false;
    // The progress bar of the won board: shown, and the position it shows out of its run
    // (one less until the win is counted).
    bool progressBarShown = false;
    int progressBarPosition = 0;
    int progressBarLevels = 0;

private:
    void ReloadProgressBar(const BoardData& board);
    Task<> ProgressRewardsStep();
    Task<> WisdomStep();
    // What follows the result: the duplicates chest, the completion; once per board.
    void WisdomFollowUp();
    void OnShown();
    Task<> Sequence();
    Task<> Wait(double seconds);
    void Enter(Step s);
    bool GroveOpenForThisBoard() const;
    // The next buttons' turn: at once, or after the delay while the offer shows.
    void ShowNextButtons();
    void RevealNextButtons(float fadeSeconds);

    UISystem& _uiSystem;
    UIStateBase& _winState;
    BoardManager& _boardManager;
    GameplayManager& _gameplayManager;
    IntVariable& _playerLevelVariable;
    IAnalyticsHandler& _analyticsHandler;
    IRewardedAds& _rewardedAds;
    const RecordVariable<ExtraTilesData>& _extraTilesConfig;
    const RecordVariable<DelayNoAdOptionData>& _delayConfig;
    TaskRunner& _tasks;
    IRandom& _random;
    bool _hurry = false;
    bool _adPending = false;
    bool _paid = false;
    bool _wisdomFollowedUp = true;
    int _progressLevel = 0;
    std::vector<Subscription> _subscriptions;
    Task<> _sequence;
    Task<> _buttonsDelay;
    // Lets an ad answer that arrives after this screen is gone find nothing.
    // The multiply ad's answer; it ends with the screen.
    Subscription _adWait;
};

}  // namespace mahjong
