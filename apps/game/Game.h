#pragma once
// The game's composition root: every handler, variable, event and screen state is created
// here once, in dependency order, and wired by reference. The engine drives it: the app's
// per-frame updaters tick in an update hook, the board's layout follows the screen in a
// late hook.
//
// The app shell opens on the loading screen, which waits for the systems, its bar and the
// themes; the home screen follows (or, on a first launch when the remote configuration says
// so, the first level). Home's play button resumes the saved progression board or deals the
// player's current level. Around the board: the top bar, the power-up bar, the no-moves
// popup and the win screen, whose next button leads on to the next level.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core/FrameUpdaters.h"
#include "app/facade/Facade.h"
#include "app/storage/IPreferencesStore.h"
#include "app/storage/StorageSystem.h"
#include "app/storage/TessalyGameData.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "base/Random.h"
#include "base/Saturating.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "features/adventure/AdventureScreens.h"
#include "features/adventure/AdventuresGameplayLogic.h"
#include "features/adventure/AdventuresSystem.h"
#include "features/daily/DailyChallengeHandler.h"
#include "features/daily/DailyChallengeScreens.h"
#include "features/grove/HarmonyGroveHandler.h"
#include "features/grove/HarmonyGroveScreens.h"
#include "features/rewards/RewardsContext.h"
#include "features/riverrace/RiverRaceSystem.h"
#include "features/wisdom/WisdomChallengeHandler.h"
#include "features/wisdom/WisdomChallengeScreens.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/HudContext.h"
#include "gameplay/input/InputsBlocker.h"
#include "gameplay/powerups/PowerUpsContext.h"
#include "gameplay/powerups/SceneFireworksAnimator.h"
#include "gameplay/screens/HudScreens.h"
#include "gameplay/screens/ShellContext.h"
#include "gameplay/shell/ShellGameFlow.h"
#include "gameplay/themes/ThemesHandler.h"
#include "gameplay/views/TileAnimationsHandler.h"
#include "gameplay/views/UIView_Board.h"
#include "monetization/ads/AdsContext.h"
#include "monetization/ads/SpecialAdOffersHandler.h"
#include "monetization/ads/UIBehaviour_SpecialAdOffer.h"
#include "monetization/analytics/AnalyticsHandler.h"
#include "monetization/noads/NoAdsHandler.h"
#include "monetization/offers/OfferScreens.h"
#include "monetization/offers/OffersContext.h"
#include "services/analytics/EventLogAnalyticsService.h"
#include "services/eventlog/EventLog.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace mahjong {

// Sound cues by name, played as audio/sfx/<cue>.
class EngineSoundPlayer final : public ISoundPlayer {
public:
    explicit EngineSoundPlayer(Audio& audio) : _audio(audio) {}
    void PlaySound(const std::string& cue) override { _audio.Play({"sfx/" + cue, 0.05f, 1}); }

private:
    Audio& _audio;
};

// Keys of the saved theme choices.
namespace ThemeKeys {
inline constexpr const char* TileFaceId = "Themes_TileFaceId";
inline constexpr const char* BackgroundId = "Themes_BackgroundId";
}  // namespace ThemeKeys

// What a run's command line sets beyond the engine's options.
struct GameRunOptions {
    std::string eventsLogPath;              // --events-log: appended JSON lines; empty: kept in memory only
    std::string remoteConfigUrl;            // --remote-config: empty for the content setting's URL
    double remoteConfigTimeoutSeconds = 0;  // --remote-config-timeout: 0 for the content setting's
};

class Game {
public:
    // dataDir: where the saved state lives (created when missing). testDevice: the test
    // tools are open to this run (--debug).
    Game(Engine& engine, const std::filesystem::path& dataDir, bool testDevice = false,
         const GameRunOptions& run = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Enables everything and starts the systems; the loading screen shows until they and the
    // themes are ready.
    void Start();
    // The loading screen has finished.
    bool Loaded() const { return _loaded; }
    // The system back key (Escape on a desktop): false when it had nothing to do.
    bool OnBackKey() { return _shell.OnBackKey(); }

    // wait, tap, screenshot and quit from the engine, the shell's press, expect-screen and
    // back, plus the game's commands: expect-level, tap-tile, play-hint, expect-tiles-left,
    // expect-counter NAME N (a power-up's stock), expect-setting NAME on|off and dump-board
    // PATH (the live board in its saved JSON form).
    void RegisterScriptCommands(ScriptRunner& runner);
    // The level number the player sees (the saved level counts from zero).
    int DisplayedLevel() const { return SaturatingAdd(_core.playerLevelVariable.Value(), 1); }

    BoardManager& Board() { return _game.boardManager; }
    GameplayManager& Flow() { return _game.gameplayManager; }
    UIView_Board& BoardView() { return _boardView; }
    ThemesHandler& Themes() { return _themes; }
    GameplayCore& Core() { return _core; }
    EventLog& Events() { return _eventLog; }
    AnalyticsHandler& Analytics() { return _analytics; }
    LocalNotificationService& Notifications() { return _notifications; }
    ShellContext& Shell() { return _shell; }
    AdsContext& Ads() { return _adsContext; }
    DailyChallengeHandler& Daily() { return _daily; }
    DailyChallengeScreens& DailyScreens() { return _dailyScreens; }
    AdventuresSystem& Adventure() { return _adventuresSystem; }
    AdventureScreens& AdventureViews() { return _adventureScreens; }
    WisdomChallengeHandler& Wisdom() { return _wisdom; }
    Inventory& GetInventory() { return _inventory; }
    RewardsContext& Rewards() { return _rewards; }
    WisdomChallengeScreens& WisdomScreens() { return _wisdomScreens; }
    HarmonyGroveHandler& Grove() { return _grove; }
    ExpansionDelivery& GroveDelivery() { return _groveDelivery; }
    StoreService& Store() { return _storeService; }
    OffersContext& Offers() { return _offers; }
    HudViews& HudScreens() { return _hudViews; }
    HudContext& Hud() { return _hud; }
    HarmonyGroveScreens& GroveScreens() { return _groveScreens; }
    // The board is on screen and the deal is over: taps can reach it.
    bool BoardShown() const;

private:
    static RemoteConfigService::Options RemoteOptions(const std::string& contentRoot,
                                                      const std::filesystem::path& dataDir,
                                                      IPreferencesStore* cache, const Assets& assets,
                                                      const GameRunOptions& run);
    void OnStateChanged(UIStateBase* state, bool isPopup);
    void FollowScreen();
    // Tells the player once when progress cannot be saved.
    void WatchSaveProblem();
    // Schedules the daily reminder anew, or cancels it when today's day is won.
    void ScheduleDailyReminder();
    // Schedules the announcement of the next wisdom event anew when it changed.
    void ScheduleWisdomNotification();
    // Each feature's links, callbacks and subscriptions, in a file of its own (GameDaily.cpp,
    // ...). The constructor's order of calls is the order in which the features hear the
    // events they share (main systems initialized, game loaded).
    void WireAnalytics(const GameRunOptions& run);
    void WireGrove();
    void WireDaily();
    void WireAdventure();
    void WireWisdom();
    void WireOffersAndAds();
    // Taps a tile of the board through the input path; false when it is not on screen.
    bool TapTile(int32_t id);

    Engine& _engine;
    EventLog _eventLog;
    EventLogAnalyticsService _analyticsService;
    LocalNotificationService _notifications;
    std::unique_ptr<IPreferencesStore> _store;
    FrameUpdaters _updaters;
    RemoteConfigService _remote;
    DefaultRandom _random;
    EngineSoundPlayer _sounds;
    GameplayPlatform _platform;
    TessalyAutoInitializer _initializer;
    GameplayCore _core;

    WisdomChallengeVariable_Configurable _wisdomConfig;
    OnboardingQuotesVariable_Configurable _quotesConfig;
    IntVariable _quoteIndexVariable;
    WisdomChallengeHandler _wisdom;
    DailyChallengeVariable_Configurable _dailyConfig;
    DailyChallengeHandler _daily;
    HarmonyGroveConfigVariable_Configurable _groveConfig;
    HarmonyGroveFlowConfigVariable_Configurable _groveFlowConfig;
    HarmonyGroveLayout _groveLayout;
    HarmonyGroveHandler _grove;
    AdventuresGameplayLogic _adventures;
    AdsContext _adsContext;
    AnalyticsHandler _analytics;
    RiverRaceSystem _riverRace;
    AdventuresSystem _adventuresSystem;
    Facade _facade;
    ShellVariables _shellVariables;

    IntVariable _tileFaceIdVariable;
    IntVariable _backgroundIdVariable;
    ThemesHandler _themes;
    TileViewContext _viewContext;
    UIView_Board _boardView;
    TileAnimationsHandler _animations;
    GameplayContext _game;
    ShellGameFlow _shellFlow;
    Inventory _inventory;
    RewardsContext _rewards;
    SpecialAdOffersContext _specialOffers;
    // The store is the local stand-in.
    SceneFireworksAnimator _fireworks;
    StoreService _storeService;
    OffersContext _offers;
    PowerUpsContext _powerUps;
    HudContext _hud;

    TessalyGameData _gameData;
    StorageSystem _storage;
    ShellContext _shell;
    HudViews _hudViews;
    AdsViews _adsViews;
    RewardsViews _rewardsViews;
    UIBehaviour_SpecialAdOffer _specialOfferView;
    // The full-screen touch blocker: while any blocker process runs, the engine's input
    // ignores presses everywhere (board, buttons, popups).
    InputsBlocker _inputsBlocker;
    Subscription _inputBlocker;
    DailyChallengeScreens _dailyScreens;
    AdventureScreens _adventureScreens;
    WisdomChallengeScreens _wisdomScreens;
    OffersViews _offersViews;
    HomeOfferButtons _homeOfferButtons;
    // The device's connection, switched with the simulated ad network's offline mode.
    Reachability _reachability;
    ExpansionDelivery _groveDelivery;
    HarmonyGroveScreens _groveScreens;

    bool _loaded = false;
    bool _saveNoticeShown = false;
    int64_t _wisdomNotificationAt = -1;
    Subscription _lateHook;
    Subscription _updateHook;
    // The composition's own subscriptions; last, so that they end first.
    Subscription _adventuresTicks;
    std::vector<Subscription> _wiring;
    Vec2 _screen;
};

}  // namespace mahjong
