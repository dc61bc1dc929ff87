/*
 * Builds the complete game object in one constructor, starts it, keeps it in step with the engine
 * and takes it down again. The helpers at the top read content files while members are being
 * constructed, and turn missing or malformed content into defaults or null. The constructor body
 * then joins finished parts with callbacks that hold this, and hooks the game into the engine's
 * loop. Start comes after construction: it enables the parts in order, then hands three systems to
 * the initializer. From there the update hook ticks the updaters and polls for save problems, UI
 * state changes switch the board view, and the late hook refits the layout.
 */
#include "apps/game/Game.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "app/storage/SqlitePreferencesStore.h"
#include "levels/LevelsRecords.h"
#include "base/Log.h"

namespace mahjong {

namespace {

// The events whose pictures the game ships (content/art/wisdom).
std::vector<WisdomChallengeAssets> WisdomEventAssets() {
    std::vector<WisdomChallengeAssets> assets;
    // An event whose id is not listed here has no pictures in the set handed to _wisdom, so a new
    // event needs its id added as well as its art.
    for (const char* id : {"crane", "lotus", "mountain", "dragon"})
        assets.push_back(WisdomChallengeAssets::For(id));
    return assets;
}

// Takes the first list by value and appends to that copy, so neither argument changes. The result
// keeps the order, first list then second, and does not remove duplicates. It holds plain
// pointers, so the variables must outlive whatever keeps the list; the constructor nests these
// calls to collect the saved variables of every context for _gameData.
std::vector<ReactiveVariableBase*> Join(std::vector<ReactiveVariableBase*> variables,
                                        const std::vector<ReactiveVariableBase*>& more) {
    variables.insert(variables.end(), more.begin(), more.end());
    return variables;
}

// Runs in the initializer list just before the store is opened, because the folder has to exist by
// then. A folder that is already there is not an error. A failure is only logged and the path is
// returned all the same, so the game still starts and the store has to cope with the missing
// folder.
std::string PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) Log::Warning("Data folder {} could not be created: {}", dir.string(), error.message());
    return dir.string();
}

// Level numbers whose start is an analytics milestone: a JSON array of numbers.
std::vector<int> ReadLevelEvents(const Assets& assets) {
    const char* path = "analytics/level_events.json";
    std::optional<std::string> text = assets.ReadText(path);
    std::vector<int> levels;
    // A missing file is accepted without a log line and means no milestones; only a file that is
    // present but malformed is reported.
    if (!text) return levels;
    // With exceptions turned off, broken text gives a discarded value instead of throwing. That
    // value is not an array, so syntax errors and wrong top-level types both end in the one error
    // branch below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        Log::Error("{} is not a JSON array of level numbers", path);
        return levels;
    }
    // Entries of other types are skipped one by one without spoiling the list: [1, 2.5, "3", 10]
    // yields 1 and 10. Order and duplicates are kept as written.
    for (const auto& level : json)
        if (level.is_number_integer()) levels.push_back(level.get<int>());
    return levels;
}

// The grove art's layout, which is also the grove's area map; empty when missing.
HarmonyGroveLayout ReadGroveLayout(const Assets& assets) {
    std::optional<std::string> text = assets.ReadText("art/grove/layout.json");
    // A missing file and text that does not parse both end as an empty optional, so one check and
    // one log line cover the two cases.
    std::optional<HarmonyGroveLayout> layout = text ? HarmonyGroveLayout::Parse(*text) : std::nullopt;
    if (!layout) Log::Error("The grove has no layout: it shows no expansions");
    // The default layout keeps construction going: _grove takes its area map from this value in
    // the initializer list.
    return layout.value_or(HarmonyGroveLayout{});
}

// An expansion picture and its growth map from the content, for the asset delivery.
ExpansionPicturePtr LoadExpansionPicture(const Assets& assets, const std::string& address) {
    // The address is the bare picture name: "x" stands for art/grove/x.png, with its growth map in
    // art/grove/x_erosion.png.
    const std::optional<std::filesystem::path> picturePath = assets.Resolve("art/grove/" + address + ".png");
    const std::optional<std::filesystem::path> erosionPath =
        assets.Resolve("art/grove/" + address + "_erosion.png");
    if (!picturePath || !erosionPath) return nullptr;
    std::optional<Image> picture = Image::LoadFile(picturePath->string());
    std::optional<Image> erosion = Image::LoadFile(erosionPath->string());
    if (!picture) return nullptr;
    auto loaded = std::make_shared<HarmonyGroveExpansionPicture>();
    // The texture has to be made before the next line moves the image out of the optional; after
    // the move there would be no pixels left to build it from.
    loaded->texture = std::make_shared<Texture>(*picture, "grove_" + address);
    loaded->picture = std::move(*picture);
    // Without a growth map the picture appears whole.
    loaded->erosion = erosion ? std::move(*erosion) : Image(loaded->picture.Width(), loaded->picture.Height());
    return loaded;
}

// Where remote configuration is fetched from when the command line names no server.
struct RemoteServerSetting {
    // Stays empty unless the content names a server; RemoteOptions then sets no fetcher, unless
    // the command line gives a URL.
    std::string url;
    double timeoutSeconds = 10.0;
};

// Starts from the defaults and overwrites only fields that pass their checks, so each failure
// leaves a usable setting. A file with a good URL and a bad timeout still supplies the URL.
RemoteServerSetting ReadRemoteServerSetting(const Assets& assets) {
    const char* path = "services/remote_config.json";
    RemoteServerSetting setting;
    std::optional<std::string> text = assets.ReadText(path);
    if (!text) return setting;
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("{} is not a JSON object", path);
        return setting;
    }
    // The type is tested before get, since get would throw on a mismatch, and contains comes first
    // because the bracket operator on a mutable object would insert a null entry for an absent
    // key.
    if (json.contains("url") && json["url"].is_string()) setting.url = json["url"].get<std::string>();
    if (json.contains("timeout_seconds") && json["timeout_seconds"].is_number()) {
        const double timeout = json["timeout_seconds"].get<double>();
        // Accepts more than 0 and up to 120 inclusive. A value of 0, -5 or 300 is ignored and the
        // default of 10 stays.
        if (timeout > 0 && timeout <= 120) setting.timeoutSeconds = timeout;
    }
    return setting;
}

}  // namespace

// Static because it is called from the initializer list while most members do not exist yet:
// everything it needs comes in as an argument. The cache pointer comes from _store, which is
// declared above _remote, so it is open before this call and is destroyed after the service that
// uses it.
RemoteConfigService::Options Game::RemoteOptions(const std::string& contentRoot,
                                                 const std::filesystem::path& dataDir,
                                                 IPreferencesStore* cache, const Assets& assets,
                                                 const GameRunOptions& run) {
    RemoteConfigService::Options options;
    // The server: the command line's, else the content setting's (none by default).
    const RemoteServerSetting server = ReadRemoteServerSetting(assets);
    // URL and timeout are chosen independently. A command line that gives only a URL still uses
    // the content's timeout, and one that gives only a timeout applies it to the content's URL.
    const std::string url = run.remoteConfigUrl.empty() ? server.url : run.remoteConfigUrl;
    const double timeout =
        run.remoteConfigTimeoutSeconds > 0 ? run.remoteConfigTimeoutSeconds : server.timeoutSeconds;
    // Without a URL the fetcher stays unset; the defaults, override and cache below are filled in
    // either way.
    if (!url.empty()) options.fetcher = MakeRemoteConfigFetcher(url, timeout);
    options.defaultsPaths = {contentRoot + "/config"};
    options.overridePath = (dataDir / RemoteConfigService::kOverrideFileName).string();
    options.cache = cache;
    return options;
}

// Members are built in the order the header declares them, whatever the order written here, so an
// initializer may use only members declared above its own. Callbacks that reach later members,
// such as the power-ups' first-game check on _shell, are fine to store here but must not be called
// before construction gets that far. When adding a member, place it in the header below everything
// it refers to.
Game::Game(Engine& engine, const std::filesystem::path& dataDir, bool testDevice, const GameRunOptions& run)
    : _engine(engine),
      _eventLog(engine.Clock()),
      _analyticsService(_eventLog),
      _notifications(engine.Clock(), _eventLog),
      _store(OpenPreferencesStore(PrepareDataDir(dataDir), &engine.Clock())),
      _remote(engine.MainDispatcher(), RemoteOptions(engine.GetAssets().ContentRoot().string(), dataDir,
                                                     _store.get(), engine.GetAssets(), run)),
      _sounds(engine.GetAudio()),
      _platform{engine.Clock(),
                engine.MainDispatcher(),
                _updaters,
                engine.Tasks(),
                _remote,
                _random,
                engine.Haptics(),
                _sounds,
                engine.GetAssets().ContentRoot().string()},
      _core(_platform),
      _wisdomConfig(engine.MainDispatcher(), _core.remoteConfigSystem, ConfigKeys::WisdomChallenge,
                    ReadContentDefault<WisdomChallengeConfig>(_core.content, ConfigKeys::WisdomChallenge)),
      _quotesConfig(engine.MainDispatcher(), _core.remoteConfigSystem, ConfigKeys::OnboardingQuotes,
                    ReadContentDefault<OnboardingQuotesConfig>(_core.content, ConfigKeys::OnboardingQuotes)),
      _quoteIndexVariable(engine.MainDispatcher(), WisdomChallengeKeys::OnboardingQuoteIndex, 0),
      _wisdom(engine.Clock(), engine.MainDispatcher(), _core.timeUpdater, _core.uiSystem, _wisdomConfig,
              _random, WisdomEventAssets()),
      _dailyConfig(engine.MainDispatcher(), _core.remoteConfigSystem, ConfigKeys::DailyChallenge,
                   ReadContentDefault<DailyChallengeConfig>(_core.content, ConfigKeys::DailyChallenge)),
      _daily(engine.Clock(), engine.MainDispatcher(), _core.levelsReader, _dailyConfig,
             _core.dailyChallengeState),
      _groveConfig(engine.MainDispatcher(), _core.remoteConfigSystem, ConfigKeys::HarmonyGrove,
                   ReadContentDefault<HarmonyGroveConfig>(_core.content, ConfigKeys::HarmonyGrove)),
      _groveFlowConfig(engine.MainDispatcher(), _core.remoteConfigSystem, ConfigKeys::HarmonyGroveFlow,
                       ReadContentDefault<HarmonyGroveFlowConfig>(_core.content, ConfigKeys::HarmonyGroveFlow)),
      _groveLayout(ReadGroveLayout(engine.GetAssets())),
      _grove(engine.MainDispatcher(), _groveConfig, _groveFlowConfig, _core.playerLevelVariable,
             _groveLayout.AreaMap()),
      _adventures(_core.levelsReader, _core.levelsRecords.levelsProgressionVariations, _random),
      _adsContext(_platform, _core),
      _analytics({engine.Clock(), engine.MainDispatcher(), _core.playerLevelVariable,
                  &_initializer.mainInitHandled, &_analyticsService, ReadLevelEvents(engine.GetAssets())}),
      _adventuresSystem(engine.Clock(), engine.MainDispatcher(), _core.remoteConfigSystem,
                        _core.levelsRecords.levelsProgressionVariations,
                        ReadContentDefault<AdventureEventConfig>(_core.content, AdventureKeys::Config)),
      _shellVariables(engine.MainDispatcher()),
      _tileFaceIdVariable(engine.MainDispatcher(), ThemeKeys::TileFaceId, 0),
      _backgroundIdVariable(engine.MainDispatcher(), ThemeKeys::BackgroundId, 0),
      _themes(engine.GetAssets(), engine.Tasks(), _initializer, _tileFaceIdVariable, _backgroundIdVariable,
              _core.playerLevelVariable, _core.settingsHandler.Variable(Settings::HighlightFreeTiles)),
      _viewContext(engine.Tweens(), engine.Tasks(), engine.GetScene(), _themes, _core.inputsHandler,
                   _core.settingsHandler, _sounds, _core.selectedTileIdVariable,
                   _core.settingsHandler.Variable(Settings::HighlightFreeTiles)),
      _boardView(_viewContext, engine.GetLocalization(), _core.playerLevelVariable,
                 engine.GetScene().World()),
      _animations(engine.Tasks(), _core.inputsHandler, engine.Haptics(), _sounds),
      _game(_platform, _core,
            {_wisdom, _daily, _grove, _adventures, _adsContext.ads, _adsContext.noAds, _analytics, _riverRace, _adventuresSystem},
            _boardView, _animations),
      _shellFlow({_game.gameplayManager, _core.levelsReader, _core.gameplayState, _core.playerLevelVariable,
                  _core.debugSeedVariable, _core.debugDifficultyVariable, _core.debugReviewLevelsVariable}),
      _inventory(engine.MainDispatcher()),
      _rewards(_platform, _core, _inventory),
      _specialOffers(engine.MainDispatcher(), _core.remoteConfigSystem,
                     ReadContentDefault<SpecialAdOffersData>(_core.content, ConfigKeys::SpecialAdOffers),
                     _core.playerLevelVariable, _adsContext.ads, _rewards.rewardsHandler, _core.uiSystem,
                     [this](const std::string& status, const std::string& type) {
                         // _analytics is declared before _specialOffers, so it exists when this
                         // callback is stored and is destroyed after its holder. The same holds
                         // for the analytics callbacks given to the offers, power-ups and rewards
                         // views below.
                         _analytics.SendSpecialAdOfferEvent(status, type);
                     }),
      _fireworks(engine),
      _storeService(engine.MainDispatcher(), _store.get(), &engine.Clock()),
      _offers(_platform, _core, _adsContext, _storeService, _inventory,
              [this](const std::string& action, const std::string& location) {
                  _analytics.SendStarterPackEvent(action, location);
              }),
      _powerUps(_platform, _core, _game,
                {_inventory, _analytics, _adsContext.ads, _fireworks, _initializer.mainInitHandled,
                 [this] { return _shell.conditionIsFirstGame.IsValid(); },
                 [this](const std::string& placement, const std::string& source) {
                     _analytics.SendPowerUpEvent(placement, source);
                 }}),
      _hud(_platform, _core, _game, _powerUps, {_storeService, _inventory, _adsContext.ads, _analytics, _riverRace}),
      _gameData("game", Join(Join(Join(Join(_core.SavedVariables(), _shellVariables.SavedVariables()),
                                       _powerUps.SavedVariables()),
                                  Join(_hud.SavedVariables(), _analytics.SavedVariables())),
                             Join(Join(Join(_adsContext.SavedVariables(), _rewards.SavedVariables()),
                                       Join(_specialOffers.handler.SavedVariables(), _offers.SavedVariables())),
                                  {&_tileFaceIdVariable, &_backgroundIdVariable, &_daily.DataVariable(),
                                   &_adventuresSystem.DataVariable(), &_wisdom.DataVariable(), &_wisdom.Timer(),
                                   &_quoteIndexVariable, &_grove.DataVariable()}))),
      _storage(*_store, _updaters, {true, {&_gameData}}),
      _shell(ShellWiring::For(engine, _core, _facade, _initializer, _storage, _themes, _analytics, _shellFlow,
                              _sounds, _shellVariables),
             {.version = {}, .testDevice = testDevice, .deviceLanguage = DeviceLanguage()}),
      _hudViews(_shell.screens, _core, _hud, _powerUps, _shell.pauseState),
      _adsViews(_shell.screens, _adsContext),
      _rewardsViews(_shell.screens, _rewards,
                    {.rewardsHandler = _rewards.rewardsHandler,
                     .rewardedAds = _adsContext.ads,
                     .inputsHandler = _core.inputsHandler,
                     .delayConfig = _hud.delayNoAdOptionConfig,
                     .random = _random,
                     .sendRewardAction =
                         [this](const std::string& action, const std::string& placement) {
                             _analytics.SendRewardActionEvent(action, placement);
                         },
                     .sendMilestone = [this](const std::string& id) { _analytics.SendWayfarerMilestone(id); }}),
      _specialOfferView(_shell.screens, _specialOffers.offerState, _specialOffers.handler, _core.inputsHandler,
                        _random),
      _inputsBlocker(_core.inputsHandler.Processes(), nullptr),
      _dailyScreens(
          {_shell.screens, _core, _game.boardManager, _daily, _themes, _shell.homeScreen, engine.Haptics()}),
      _adventureScreens({_shell.screens, _core, _game.boardManager, _adventuresSystem, _themes, _shell.homeScreen,
                         engine.Haptics()}),
      _wisdomScreens({_shell.screens, _core, _game.boardManager, _wisdom, _themes, _shell.homeScreen,
                      engine.Haptics(), _hud.win, _hud.topBar}),
      _offersViews(_shell.screens, _offers, _adsContext.noAds, _storeService),
      _homeOfferButtons(_shell.screens, _shell.homeScreen, _core.homeState, _offers, _adsContext.noAds,
                        _core.playerLevelVariable, _adsContext.delayedCalls),
      _groveDelivery(
          _reachability,
          [&engine](const std::string& address) { return LoadExpansionPicture(engine.GetAssets(), address); },
          [this](double seconds, std::function<void()> fn) {
              // The delivery's delays run on the ads context's delayed calls, which are built
              // earlier and therefore outlive the delivery.
              return _adsContext.delayedCalls.After(seconds, std::move(fn));
          }),
      _groveScreens({_shell.screens, _core, _game.boardManager, _game.gameplayManager, _grove, _groveLayout,
                     _rewards.rewardsHandler, _shell.homeScreen, engine.Haptics(), _hud.win, &_reachability}) {
    _shell.screens.Add(_specialOfferView);
    WireAnalytics(run);
    WireGrove();
    WireDaily();
    WireAdventure();
    WireWisdom();
    // _animations is built without a reference to the board view, so its two needs from the view
    // are supplied here as callbacks.
    _animations.playMatchEffect = [this](Float3 at) { _boardView.PlayMatchEffect(at); };
    _animations.keepOnScreen = [this](Float3 at, float reach) { return _boardView.KeepOnScreen(at, reach); };
    _themes.activeBoard = [this]() -> const BoardData* { return &_game.boardManager.BoardData(); };
    // These references name objects inside _core, not locals, so the lambdas that capture them
    // stay valid after the constructor returns. Value() is read inside the lambdas at each call,
    // so a changed configuration takes effect without wiring them again.
    const TilesCollectionsProgressionVariable_Configurable& progression =
        _core.levelsRecords.tilesCollectionsProgression;
    const TilesCollectionsDefinitionVariable_Configurable& definitions =
        _core.levelsRecords.tilesCollectionsDefinition;
    _themes.collectionNameForLevel = [&progression](int level) {
        return progression.Value().GetTilesCollectionName(level);
    };
    _themes.usedTileSetIds = [&definitions](const std::string& name) {
        return definitions.Value().GetUsedTileSetsIds(name);
    };
    // _loaded also opens the gate in WatchSaveProblem, which stays quiet until the loading screen
    // is done. The subscription lives in _wiring and ends with it.
    _wiring.push_back(_shell.onGameLoadedEvent.SubscribeScoped([this] { _loaded = true; }));
    _shell.testToolsScreen.EnableSimulator(_core.levelsReader);
    WireOffersAndAds();
    // As with the references above, the lambdas capture the handler inside _rewards, not this
    // local name. The levels callback answers 0 when a level has no reward data.
    ProgressRewardsHandler& progress = _rewards.progressRewardsHandler;
    _hud.win.progressRewards = {
        .isAvailable = [&progress](int level) { return progress.IsAvailable(level); },
        .position = [&progress](int level) { return progress.GetProgressionLevel(level); },
        .levels = [&progress](int level) { auto data = progress.GetRewardData(level); return data ? data->levels : 0; },
        .openChest = [this](int level) { _rewards.OpenProgressChest(level); }};
    // The no-moves popup in its river race form has no close button: back keeps it open.
    _shell.closeBlocked = [this](const UIStateBase& state) {
        return &state == &_core.noMovesState && !_hud.noMoves.showsClose;
    };
    // The board view and the fireworks are declared before the shell that owns this art, so they
    // can get their sprites only now.
    _boardView.SetMessagePlate(_shell.screens.Art().Rounded(), ShellColors::MessagePlate);
    _fireworks.sprite = _shell.screens.Art().Disc();
    _boardView.measureText = [&engine](const std::string& text, const TextStyle& style) {
        return engine.GetFonts().Measure(text, style);
    };
    // Subscribed after all members exist, because OnStateChanged uses both the UI system and the
    // board view.
    _wiring.push_back(_core.uiSystem.onStateChanged.SubscribeScoped(
        [this](UIStateBase* state, bool isPopup) { OnStateChanged(state, isPopup); }));
    _updateHook = engine.Loop().AddUpdate([this] {
        // Ticking comes before the save check, so a problem that arises in the store during this
        // tick is reported in the same frame.
        _updaters.Tick(_engine.Loop().DeltaTime());
        WatchSaveProblem();
    });
    _lateHook = engine.Loop().AddLateUpdate([this] { FollowScreen(); });
    _inputBlocker = engine.GetInput().AddBlocker([this] { return _inputsBlocker.Blocks(); });
    _engine.GetRenderer().SetClearColor(Color::Rgb8(38, 52, 60));
    _engine.GetLocalization().Load("en");
    // Sets the UI scale and board layout once at the end of construction, so they do not have to
    // wait for the first late update.
    FollowScreen();
}

Game::~Game() {
    // The shell is disabled while every other member is still alive. The two hooks and the input
    // blocker go next, since their callbacks hold this and the engine, which outlives the game,
    // could otherwise call into a half-destroyed object.
    _shell.Disable();
    _updateHook.Reset();
    _lateHook.Reset();
    _inputBlocker.Reset();
    // Routines of the game may hold references to what goes below.
    _engine.Tasks().CancelAll();
    // Tweens belong to the engine too, so destroying the game's members would not stop them from
    // touching views that are gone.
    _engine.Tweens().KillAll();
}

void Game::Start() {
    // The core goes first because the variables and handlers below were built on its systems and
    // state.
    _core.Enable();
    // Configuration variables are enabled ahead of the handlers that read them: _dailyConfig
    // before _daily, _wisdomConfig before _wisdom. Keep a new feature's pair in the same order.
    _dailyConfig.Enable();
    _wisdomConfig.Enable();
    _quotesConfig.Enable();
    _wisdom.Enable();
    _groveConfig.Enable();
    _groveFlowConfig.Enable();
    _adsContext.Enable();
    _rewards.Enable();
    _specialOffers.Enable();
    _offers.Enable();
    _daily.Enable();
    _adventuresSystem.Enable();
    _game.Enable();
    _powerUps.Enable();
    _hud.Enable();
    _themes.Enable();
    _inputsBlocker.Start();
    // Before the shell: a launch counts as a session before the first steps are reported.
    _analytics.Enable();
    // After the core, which makes home current: the shell opens on the loading screen.
    _shell.Enable();
    // On the home screen, which the shell builds as it is enabled.
    _homeOfferButtons.Build();
    _gameData.Enable();
    // All three main systems are added before the initializer is started: storage first, then the
    // remote configuration, then the UI.
    _initializer.AddMainSystem(_storage);
    _initializer.AddMainSystem(_core.remoteConfigSystem);
    _initializer.AddMainSystem(_core.uiSystem);
    _initializer.Start();
}

// Ignores its arguments and asks the UI system instead, so the result does not depend on which
// state or popup changed.
void Game::OnStateChanged(UIStateBase*, bool) {
    // The board is live while its screen is on screen, also under a popup (pause, no moves).
    const bool shown = _core.uiSystem.IsShown(_core.gameplayState);
    // Comparing the wanted state with the view's own makes repeated events harmless. Opening pause
    // over the board leaves shown true and the view already shown, so neither line acts; leaving
    // for home makes shown false and deactivates the view once.
    if (shown && !_boardView.IsShown()) _boardView.Activated();
    if (!shown && _boardView.IsShown()) _boardView.Deactivated();
}

void Game::FollowScreen() {
    Scene& scene = _engine.GetScene();
    Vec2 screen{static_cast<float>(scene.ScreenWidth()), static_cast<float>(scene.ScreenHeight())};
    // The scale is set again only when the window size changes, although this runs every frame.
    if (screen != _screen) {
        _screen = screen;
        // The reference screen fits inside the window: wider windows match its height.
        bool wide = screen.x * GameplayCanvas::ReferenceHeight > screen.y * GameplayCanvas::ReferenceWidth;
        // The last argument picks the side to match: 1 for height, 0 for width. The test above
        // compares the two aspect ratios by cross-multiplying, which avoids dividing by a zero
        // height. Say the reference were 1000 by 2000: a 1200 by 1200 window gives 2,400,000
        // against 1,200,000, so it is wide and matches height, while 500 by 1500 gives 1,000,000
        // against 1,500,000 and matches width.
        scene.SetUiReferenceResolution({GameplayCanvas::ReferenceWidth, GameplayCanvas::ReferenceHeight},
                                       wide ? 1.0f : 0.0f);
    }
    // Outside the size check on purpose: the board's layout is refreshed on each call, even when
    // the window has not changed.
    _boardView.UpdateLayout();
}

// Asks for the gameplay state to be current, where OnStateChanged settles for it being shown, and
// also needs the view itself to be active.
bool Game::BoardShown() const {
    return _boardView.IsShown() && _core.uiSystem.IsCurrent(_core.gameplayState);
}

// Looks up where the tile is on screen and taps that point through the engine, not the board
// directly. True means only that a tap was sent; whether the tile reacted is for the caller to
// check.
bool Game::TapTile(int32_t id) {
    auto at = _boardView.TileScreenPosition(id);
    if (!at) return false;
    _engine.Tap(*at);
    return true;
}

void Game::WatchSaveProblem() {
    // Runs every frame, so the cheap flags come first. Because the problem is polled, one that
    // began during loading is still found afterwards if it persists.
    if (_saveNoticeShown || !_loaded) return;
    const SaveProblem problem = _store->Problem();
    if (problem == SaveProblem::None) return;
    // Once a session: the player can do nothing about it from inside the game.
    _saveNoticeShown = true;
    // The last branch takes every value other than None, OtherCopy and ReadOnly, so a value added
    // to SaveProblem would show the failing message until it gets a case here.
    const char* message = problem == SaveProblem::OtherCopy  ? "save_problem_other_copy"
                          : problem == SaveProblem::ReadOnly ? "save_problem_read_only"
                                                             : "save_problem_failing";
    Log::Warning("Progress cannot be saved; telling the player ({})", message);
    _shell.genericPopup.Show({"save_problem_title", message, {{"ok", "ok", PopupButtonStyle::Green, {}}}});
}


}  // namespace mahjong
