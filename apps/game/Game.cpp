#include "apps/game/Game.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/storage/SqlitePreferencesStore.h"
#include "apps/game/EventScriptCommands.h"
#include "features/wisdom/WinQuotes.h"
#include "levels/LevelsRecords.h"
#include "base/Log.h"

namespace mahjong {

namespace {

// The events whose pictures the game ships (content/art/wisdom).
std::vector<WisdomChallengeAssets> WisdomEventAssets() {
    std::vector<WisdomChallengeAssets> assets;
    for (const char* id : {"crane", "lotus", "mountain", "dragon"})
        assets.push_back(WisdomChallengeAssets::For(id));
    return assets;
}

std::vector<ReactiveVariableBase*> Join(std::vector<ReactiveVariableBase*> variables,
                                        const std::vector<ReactiveVariableBase*>& more) {
    variables.insert(variables.end(), more.begin(), more.end());
    return variables;
}

// Names as the power-up buttons and the settings toggles carry them ("hint", "sounds").
std::optional<PowerUps> PowerUpByName(const std::string& name) {
    for (PowerUps powerUp : AllPowerUps)
        if (name == PowerUpName(powerUp)) return powerUp;
    return std::nullopt;
}

std::optional<Settings> SettingByName(const std::string& name) {
    for (int i = 0; i < kSettingsCount; ++i)
        if (name == SettingLabelKey(static_cast<Settings>(i))) return static_cast<Settings>(i);
    return std::nullopt;
}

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
    if (!text) return levels;
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        Log::Error("{} is not a JSON array of level numbers", path);
        return levels;
    }
    for (const auto& level : json)
        if (level.is_number_integer()) levels.push_back(level.get<int>());
    return levels;
}

// The grove art's layout, which is also the grove's area map; empty when missing.
HarmonyGroveLayout ReadGroveLayout(const Assets& assets) {
    std::optional<std::string> text = assets.ReadText("art/grove/layout.json");
    std::optional<HarmonyGroveLayout> layout = text ? HarmonyGroveLayout::Parse(*text) : std::nullopt;
    if (!layout) Log::Error("The grove has no layout: it shows no expansions");
    return layout.value_or(HarmonyGroveLayout{});
}

// An expansion picture and its growth map from the content, for the asset delivery.
ExpansionPicturePtr LoadExpansionPicture(const Assets& assets, const std::string& address) {
    const std::optional<std::filesystem::path> picturePath = assets.Resolve("art/grove/" + address + ".png");
    const std::optional<std::filesystem::path> erosionPath =
        assets.Resolve("art/grove/" + address + "_erosion.png");
    if (!picturePath || !erosionPath) return nullptr;
    std::optional<Image> picture = Image::LoadFile(picturePath->string());
    std::optional<Image> erosion = Image::LoadFile(erosionPath->string());
    if (!picture) return nullptr;
    auto loaded = std::make_shared<HarmonyGroveExpansionPicture>();
    loaded->texture = std::make_shared<Texture>(*picture, "grove_" + address);
    loaded->picture = std::move(*picture);
    // Without a growth map the picture appears whole.
    loaded->erosion = erosion ? std::move(*erosion) : Image(loaded->picture.Width(), loaded->picture.Height());
    return loaded;
}

// Where remote configuration is fetched from when the command line names no server.
struct RemoteServerSetting {
    std::string url;
    double timeoutSeconds = 10.0;
};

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
    if (json.contains("url") && json["url"].is_string()) setting.url = json["url"].get<std::string>();
    if (json.contains("timeout_seconds") && json["timeout_seconds"].is_number()) {
        const double timeout = json["timeout_seconds"].get<double>();
        if (timeout > 0 && timeout <= 120) setting.timeoutSeconds = timeout;
    }
    return setting;
}

}  // namespace

RemoteConfigService::Options Game::RemoteOptions(const std::string& contentRoot,
                                                 const std::filesystem::path& dataDir,
                                                 IPreferencesStore* cache, const Assets& assets,
                                                 const GameRunOptions& run) {
    RemoteConfigService::Options options;
    // The server: the command line's, else the content setting's (none by default).
    const RemoteServerSetting server = ReadRemoteServerSetting(assets);
    const std::string url = run.remoteConfigUrl.empty() ? server.url : run.remoteConfigUrl;
    const double timeout =
        run.remoteConfigTimeoutSeconds > 0 ? run.remoteConfigTimeoutSeconds : server.timeoutSeconds;
    if (!url.empty()) options.fetcher = MakeRemoteConfigFetcher(url, timeout);
    options.defaultsPaths = {contentRoot + "/config"};
    options.overridePath = (dataDir / RemoteConfigService::kOverrideFileName).string();
    options.cache = cache;
    return options;
}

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
              return _adsContext.delayedCalls.After(seconds, std::move(fn));
          }),
      _groveScreens({_shell.screens, _core, _game.boardManager, _game.gameplayManager, _grove, _groveLayout,
                     _rewards.rewardsHandler, _shell.homeScreen, engine.Haptics(), _hud.win, &_reachability}) {
    _shell.screens.Add(_specialOfferView);
    if (std::optional<std::string> catalogue = engine.GetAssets().ReadText("services/store_products.json"))
        _storeService.LoadCatalogue(*catalogue);
    // The simulated store and ad network report to the event log.
    const auto toParameters = [](const std::vector<std::pair<std::string, std::string>>& params) {
        EventParameters parameters;
        for (const auto& [name, value] : params)
            parameters.emplace_back(name, value);
        return parameters;
    };
    _storeService.SetEventSink([this, toParameters](const std::string& name, const StoreService::Params& params) {
        _eventLog.Write(EventKinds::Purchase, name, toParameters(params));
    });
    _adsContext.network.SetEventSink(
        [this, toParameters](const std::string& name, const AdNetworkSimulator::Params& params) {
            _eventLog.Write(EventKinds::Ad, name, toParameters(params));
        });
    _hud.readyQueue.popups.starterPackPopup = [this] {
        return _offers.starterPack.TryShowPopup(false, "level_start");
    };
    _hud.readyQueue.popups.removeAdsPopup = [this] { return _adsContext.noAds.TryToShowRemoveAdsPopup(); };
    if (!run.eventsLogPath.empty()) _eventLog.Open(run.eventsLogPath);
    _analytics.SetBoardManager(&_game.boardManager);
    _analytics.SetSettings(&_core.settingsHandler);
    _analytics.SetThemes(&_themes);
    _analytics.SetAdventureBoard(&_core.boardDataAdventuresVariable);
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
    _adsContext.network.SetReachability(&_reachability);
    HarmonyGroveHandler::Links groveLinks;
    groveLinks.groveState = &_groveScreens.groveState;
    groveLinks.delivery = &_groveDelivery;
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
    _analytics.totalExpansionsComplete = [this] {
        return static_cast<int>(_grove.Data().CompletedExpansions.size());
    };
    _hud.win.grove = {[this] { return _grove.CanPlay(); }, [this] { return _grove.HasEnoughTilesForUpgrade(); },
                      &_grove, [this](bool adventure) { _grove.ShowHarmonyGrove(false, adventure); }};
    _shell.mainStateInitializer.groveUpgradePending = [this] { return _grove.UpgradePending(); };
    _shell.mainStateInitializer.openGrove = [this] { _grove.ShowHarmonyGrove(true, false); };
    _rewards.rewardsHandler.SetGroveRewardsClaimed([this] { _grove.OnRewardsClaimed(); });
    _wiring.push_back(
        _initializer.mainInitHandled.SubscribeScoped([this] { _grove.OnSystemsInitialized(); }));
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] { ScheduleDailyReminder(); }));
    // The adventure event: its levels and rewards go through the adventure gameplay, a won
    // adventure board counts for its step, and the event follows the clock once a second.
    _adventures.Connect({&_game.gameplayManager, &_game.boardManager, &_rewards.rewardsHandler, &engine.Haptics(),
                         &_adventuresSystem});
    _adventuresSystem.SetGameplay(&_adventures);
    _adventuresSystem.sendEvent = [this](const std::string& name, EventParameters parameters) {
        _analytics.SendEvent(name, std::move(parameters));
    };
    _wiring.push_back(_core.onGameCompletedEvent.SubscribeScoped([this] {
        const BoardData& board = _game.boardManager.BoardData();
        if (board.IsAdventureGame()) _adventuresSystem.OnLevelWon(board.Level, board.ProgressionId);
    }));
    _wiring.push_back(_core.onGameRestartedEvent.SubscribeScoped([this] {
        const BoardData& board = _game.boardManager.BoardData();
        if (board.IsAdventureGame()) _adventuresSystem.OnLevelRestarted(board.Level);
    }));
    // From the end of loading, so that the launch's own reports come first.
    _wiring.push_back(_shell.onGameLoadedEvent.SubscribeScoped([this] {
        _adventuresSystem.Tick();
        _adventuresTicks = _core.timeUpdater.Register([this] { _adventuresSystem.Tick(); });
    }));
    _themes.adventureCollectionName = [this]() -> std::string {
        const std::optional<ProgressionData> step = _adventures.GetProgressionData(
            _adventuresSystem.CurrentProgressionData().id, _adventuresSystem.CurrentStep());
        return step ? step->collection_name : std::string();
    };
    _wiring.push_back(
        _adventuresSystem.currentEventChanged.SubscribeScoped([this] { _themes.LoadTilesCollection(); }));
    _hud.win.openAdventure = [this] { _adventureScreens.mapState.Activate(); };
    _groveScreens.grove.SetAdventureState(&_adventureScreens.mapState);
    _groveScreens.homeButton.SetFirstGameCondition(&_shell.conditionIsFirstGame);
    WireWisdom();
    _animations.playMatchEffect = [this](Float3 at) { _boardView.PlayMatchEffect(at); };
    _animations.keepOnScreen = [this](Float3 at, float reach) { return _boardView.KeepOnScreen(at, reach); };
    _themes.activeBoard = [this]() -> const BoardData* { return &_game.boardManager.BoardData(); };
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
    _wiring.push_back(_shell.onGameLoadedEvent.SubscribeScoped([this] { _loaded = true; }));
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] {
        _adsContext.OnSystemsInitialized();
        _offers.OnSystemsInitialized();
        _rewards.OnSystemsInitialized();
    }));
    // While an ad shows, back closes it when it may be closed and is swallowed otherwise; back
    // on the special offer turns it down.
    _shell.backHandlers.push_back([this] {
        UIStateBase* current = _core.uiSystem.currentState();
        if (current == &_offers.storeState) {
            _offers.sheet.OnBack();
            return true;
        }
        if (current == &_adsContext.adState) {
            _adsContext.placeholder.Close();
            return true;
        }
        if (current == &_specialOffers.offerState) {
            _specialOffers.handler.RejectedButtonClicked();
            return true;
        }
        return current == &_rewards.rewardsState;  // a reward is claimed, not dismissed
    });
    UIBehaviour_TestTools& tools = _shell.testToolsScreen;
    tools.EnableSimulator(_core.levelsReader);
    tools.AddFeatureAction("add_no_ads_day", "+1 ad-free day", [this] { _adsContext.noAds.AddNoAdsDays(1); });
    tools.AddFeatureAction("remove_no_ads_day", "-1 ad-free day", [this] { _adsContext.noAds.AddNoAdsDays(-1); });
    tools.AddFeatureAction("load_special_offer", "Special offer", [this] { _specialOffers.handler.ShowForTesting(); });
    _hud.readyQueue.popups.trySpecialAdOffers = [this] { _specialOffers.handler.TryToShowPopup(); };
    _hud.bannerHeight = [this] { return _adsContext.ads.GetBannerHeight(_engine.GetScene().UiSize().y); };
    _hud.bannerVisible = [this] { return _adsContext.network.BannerVisible(); };
    ProgressRewardsHandler& progress = _rewards.progressRewardsHandler;
    _hud.win.progressRewards = {
        .isAvailable = [&progress](int level) { return progress.IsAvailable(level); },
        .position = [&progress](int level) { return progress.GetProgressionLevel(level); },
        .levels = [&progress](int level) { auto data = progress.GetRewardData(level); return data ? data->levels : 0; },
        .openChest = [this](int level) { _rewards.OpenProgressChest(level); }};
    _boardView.safeArea.bannerHeight = [this] {
        return _adsContext.ads.GetBannerHeight(_engine.GetScene().UiSize().y);
    };
    // The no-moves popup in its river race form has no close button: back keeps it open.
    _shell.closeBlocked = [this](const UIStateBase& state) {
        return &state == &_core.noMovesState && !_hud.noMoves.showsClose;
    };
    _boardView.SetMessagePlate(_shell.screens.Art().Rounded(), ShellColors::MessagePlate);
    _fireworks.sprite = _shell.screens.Art().Disc();
    _boardView.measureText = [&engine](const std::string& text, const TextStyle& style) {
        return engine.GetFonts().Measure(text, style);
    };
    _wiring.push_back(_core.uiSystem.onStateChanged.SubscribeScoped(
        [this](UIStateBase* state, bool isPopup) { OnStateChanged(state, isPopup); }));
    _updateHook = engine.Loop().AddUpdate([this] {
        _updaters.Tick(_engine.Loop().DeltaTime());
        WatchSaveProblem();
    });
    _lateHook = engine.Loop().AddLateUpdate([this] { FollowScreen(); });
    _inputBlocker = engine.GetInput().AddBlocker([this] { return _inputsBlocker.Blocks(); });
    _engine.GetRenderer().SetClearColor(Color::Rgb8(38, 52, 60));
    _engine.GetLocalization().Load("en");
    FollowScreen();
}

Game::~Game() {
    _shell.Disable();
    _updateHook.Reset();
    _lateHook.Reset();
    _inputBlocker.Reset();
    // Routines of the game may hold references to what goes below.
    _engine.Tasks().CancelAll();
    _engine.Tweens().KillAll();
}

void Game::Start() {
    _core.Enable();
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
    _initializer.AddMainSystem(_storage);
    _initializer.AddMainSystem(_core.remoteConfigSystem);
    _initializer.AddMainSystem(_core.uiSystem);
    _initializer.Start();
}

void Game::WireWisdom() {
    WisdomChallengeHandler::Links links;
    links.playerLevel = &_core.playerLevelVariable;
    links.analytics = &_analytics;
    links.rewards = &_rewards.rewardsHandler;
    links.activeBoard = [this] { return &_game.boardManager.BoardData(); };
    links.mainSystemsInitialized = [this] { return _initializer.MainSystemsInitialized(); };
    links.localize = [this](const std::string& key) { return _shell.screens.Text(key); };
    links.sendStarted = [this] { _analytics.SendWisdomChallengeStartedEvent(); };
    links.sendEnded = [this](const std::string& status, int found, int hours) {
        _analytics.SendWisdomChallengeEndedEvent(status, found, hours);
    };
    links.sendPieceFound = [this](int id, const std::string& type, int total, const std::string& pool,
                                  int played) {
        _analytics.SendWisdomChallengePieceFoundEvent(id, type, total, pool, played);
    };
    _wisdom.Connect(std::move(links));
    _analytics.wisdomEventId = [this] { return _wisdom.Data().EventId; };
    _wisdom.onDataSaved = [this] { ScheduleWisdomNotification(); };
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] {
        _wisdom.Initialize();
        ScheduleWisdomNotification();
    }));
    GameplayReadyQueue::Popups& popups = _hud.readyQueue.popups;
    // The event's pieces come on progression boards only: its news waits for one.
    popups.wisdomEndedPopup = [this] {
        return _game.boardManager.BoardData().IsProgressionGame() && _wisdom.TryShowEndedPopup();
    };
    popups.wisdomStartedPopup = [this] {
        return _game.boardManager.BoardData().IsProgressionGame() && _wisdom.TryShowStartedPopup();
    };
    popups.wisdomPlayedChallenges = [this] {
        return static_cast<int>(_wisdom.Data().PlayedChallenges.size());
    };
    _hud.win.wisdom = {
        .onGameCompleted = [this] { return _wisdom.OnGameCompleted(_game.boardManager.BoardData()); },
        .claimDuplicates = [this] { _wisdom.TryClaimDuplicateRewards(); },
        .isDuplicate =
            [this](int id) {
                const WisdomTile* tile = _wisdom.GetTile(id);
                return tile && tile->Count > 1;
            },
        .completedEvent =
            [this] {
                const WisdomPlayedChallenge* played = _wisdom.GetPlayedChallengeData();
                const FeatureState state = _wisdom.State();
                return played && played->IsCompleted() &&
                       (state == FeatureState::InProgress || state == FeatureState::Ended);
            },
        .playCompletion = [this] { _wisdomScreens.collection.PlayCompletion(_wisdom.Data().EventId); }};
    _hud.win.pickQuote = [this] {
        return WinQuotes::Pick(_quotesConfig.Value(), _quoteIndexVariable, _random);
    };
    _hud.topBar.isWisdomPieceNew = [this](int id) {
        const WisdomTile* tile = _wisdom.GetTile(id);
        return _wisdom.State() == FeatureState::InProgress && tile && !tile->IsCollected;
    };
    _themes.wisdomChallengeDarkIcon = [this]() -> std::optional<Sprite> {
        const WisdomChallengeAssets* assets = _wisdom.GetAssets(_wisdom.Data().EventId);
        if (!assets) return std::nullopt;
        return _engine.GetAssets().LoadSprite(UIView_WisdomProgressView::IconAtlas, assets->DarkIcon);
    };
    _themes.isRareWisdomTile = [this](const TileData& tile) {
        const WisdomTile* piece = _wisdom.GetTile(tile.Value());
        return piece && piece->IsRare;
    };
}

void Game::ScheduleWisdomNotification() {
    const std::optional<ManagedLocalNotification> next = _wisdom.NextEventNotification();
    const int64_t at = next ? _engine.Clock().UtcNow() + next->delaySeconds : 0;
    // Saves come often; the device is asked again only when the moment changes.
    if (std::llabs(at - _wisdomNotificationAt) < 2) return;
    _wisdomNotificationAt = at;
    if (!next) {
        _notifications.Cancel(WisdomChallengeHandler::NotificationId);
        return;
    }
    _notifications.Schedule({WisdomChallengeHandler::NotificationId, next->title, next->message, at});
}

void Game::ScheduleDailyReminder() {
    const std::optional<ManagedLocalNotification> reminder = _daily.DailyChallengeDontMissNotification();
    if (!reminder) {
        _notifications.Cancel(DailyChallengeHandler::ReminderId);
        return;
    }
    _notifications.Schedule({DailyChallengeHandler::ReminderId, reminder->title, reminder->message,
                             _engine.Clock().UtcNow() + reminder->delaySeconds});
}

void Game::OnStateChanged(UIStateBase*, bool) {
    // The board is live while its screen is on screen, also under a popup (pause, no moves).
    const bool shown = _core.uiSystem.IsShown(_core.gameplayState);
    if (shown && !_boardView.IsShown()) _boardView.Activated();
    if (!shown && _boardView.IsShown()) _boardView.Deactivated();
}

void Game::FollowScreen() {
    Scene& scene = _engine.GetScene();
    Vec2 screen{static_cast<float>(scene.ScreenWidth()), static_cast<float>(scene.ScreenHeight())};
    if (screen != _screen) {
        _screen = screen;
        // The reference screen fits inside the window: wider windows match its height.
        bool wide = screen.x * GameplayCanvas::ReferenceHeight > screen.y * GameplayCanvas::ReferenceWidth;
        scene.SetUiReferenceResolution({GameplayCanvas::ReferenceWidth, GameplayCanvas::ReferenceHeight},
                                       wide ? 1.0f : 0.0f);
    }
    _boardView.UpdateLayout();
}

bool Game::BoardShown() const {
    return _boardView.IsShown() && _core.uiSystem.IsCurrent(_core.gameplayState);
}

bool Game::TapTile(int32_t id) {
    auto at = _boardView.TileScreenPosition(id);
    if (!at) return false;
    _engine.Tap(*at);
    return true;
}

void Game::WatchSaveProblem() {
    if (_saveNoticeShown || !_loaded) return;
    const SaveProblem problem = _store->Problem();
    if (problem == SaveProblem::None) return;
    // Once a session: the player can do nothing about it from inside the game.
    _saveNoticeShown = true;
    const char* message = problem == SaveProblem::OtherCopy  ? "save_problem_other_copy"
                          : problem == SaveProblem::ReadOnly ? "save_problem_read_only"
                                                             : "save_problem_failing";
    Log::Warning("Progress cannot be saved; telling the player ({})", message);
    _shell.genericPopup.Show({"save_problem_title", message, {{"ok", "ok", PopupButtonStyle::Green, {}}}});
}

void Game::RegisterScriptCommands(ScriptRunner& runner) {
    using Result = ScriptRunner::Result;
    AddEngineCommands(runner, _engine);
    _shell.RegisterScriptCommands(runner);
    AddEventScriptCommands(
        runner, _engine, _eventLog,
        [this](const std::string& key) -> std::optional<std::string> {
            if (!_store->HasKey(key)) return std::nullopt;
            return _store->GetString(key);
        },
        _notifications);
    runner.Register(
        "wait-remote-config",
        [this](const ScriptRunner::Args& a) {
            double limit = 0;
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], limit) || limit < 0 || limit > 600)
                return Result::BadArguments("expected a number of seconds");
            // Real seconds: the answer comes from the network, whatever the game's clock says.
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
            while (_remote.FetchInFlight() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                _engine.StepFrame();
            }
            if (_remote.FetchInFlight())
                return Result::Fail(
                    1, fmt::format("the remote configuration fetch is still running after {} s", a[0]));
            return Result::Continue();
        },
        "wait-remote-config SECONDS");
    runner.Register(
        "expect-daily",
        [this](const ScriptRunner::Args& a) {
            // A day's state on the calendar (new, started or done), or "selected": the
            // calendar's chosen day.
            if (a.size() != 2 || (a[1] != "new" && a[1] != "started" && a[1] != "done" && a[1] != "selected"))
                return Result::BadArguments("expected a date YYYY-MM-DD and new, started, done or selected");
            DateTime date;
            try {
                date = DateTime::Parse(a[0]);
            } catch (const std::exception&) {
                return Result::BadArguments(fmt::format("\"{}\" is not a date", a[0]));
            }
            if (a[1] == "selected") {
                const std::string found = DailyChallengeData::IsoDay(_daily.CurrentDate());
                if (found != DailyChallengeData::IsoDay(date))
                    return Result::Fail(1, fmt::format("expected {} selected, found {}", a[0], found));
                return Result::Continue();
            }
            const PlayedChallenge* played = _daily.Data().GetPlayedChallenge(date);
            const char* found = !played ? "new" : played->completed ? "done" : "started";
            if (a[1] != found)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-daily YYYY-MM-DD new|started|done|selected");
    runner.Register(
        "expect-level",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], expected))
                return Result::BadArguments("expected a level number");
            const int found = DisplayedLevel();
            if (found != expected)
                return Result::Fail(1, fmt::format("expected level {}, found level {}", expected, found));
            return Result::Continue();
        },
        "expect-level N");
    runner.Register(
        "tap-tile",
        [this](const ScriptRunner::Args& a) {
            long id = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], id))
                return Result::BadArguments("expected a tile id");
            if (!TapTile(static_cast<int32_t>(id)))
                return Result::Fail(1, fmt::format("tile {} is not on screen", id));
            return Result::Continue();
        },
        "tap-tile ID");
    runner.Register(
        "play-hint",
        [this](const ScriptRunner::Args& a) {
            if (!a.empty()) return Result::BadArguments("takes no arguments");
            if (!BoardShown()) return Result::Continue();
            std::vector<TileData*> pair = _game.boardManager.BoardData().HintMove(true, -1, false, _random);
            if (pair.size() < 2) return Result::Continue();
            int32_t first = pair[0]->ID(), second = pair[1]->ID();
            TapTile(first);
            TapTile(second);
            return Result::Continue();
        },
        "play-hint");
    runner.Register(
        "expect-tiles-left",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], expected))
                return Result::BadArguments("expected a number of tiles");
            int found = _game.boardManager.BoardData().TilesLeft();
            if (found != expected)
                return Result::Fail(1, fmt::format("expected {} tiles left, found {}", expected, found));
            return Result::Continue();
        },
        "expect-tiles-left N");
    runner.Register(
        "expect-counter",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 2 || !ScriptRunner::ParseInt(a[1], expected))
                return Result::BadArguments("expected a power-up name and a number");
            std::optional<PowerUps> powerUp = PowerUpByName(a[0]);
            if (!powerUp) return Result::BadArguments(fmt::format("no power-up \"{}\"", a[0]));
            const int found = _powerUps.handler.GetPowerUpCount(*powerUp);
            if (found != expected)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", expected, a[0], found));
            return Result::Continue();
        },
        "expect-counter NAME N");
    runner.Register(
        "expect-setting",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 2 || (a[1] != "on" && a[1] != "off"))
                return Result::BadArguments("expected a setting name and on or off");
            std::optional<Settings> setting = SettingByName(a[0]);
            if (!setting) return Result::BadArguments(fmt::format("no setting \"{}\"", a[0]));
            const char* found = _core.settingsHandler.GetValue(*setting) ? "on" : "off";
            if (a[1] != found)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-setting NAME on|off");
    runner.Register(
        "ads",
        [this](const ScriptRunner::Args& a) {
            std::optional<AdNetworkMode> mode = a.size() == 1 ? ParseAdNetworkMode(a[0]) : std::nullopt;
            if (!mode) return Result::BadArguments("expected fill, no-fill or offline");
            _adsContext.network.SetMode(*mode);
            return Result::Continue();
        },
        "ads fill|no-fill|offline");
    runner.Register(
        "store",
        [this](const ScriptRunner::Args& a) {
            std::optional<StoreMode> mode = a.size() == 1 ? ParseStoreMode(a[0]) : std::nullopt;
            if (!mode) return Result::BadArguments("expected ok, cancel or fail");
            _storeService.SetMode(*mode);
            return Result::Continue();
        },
        "store ok|cancel|fail");
    runner.Register(
        "hold",
        [this](const ScriptRunner::Args& a) {
            double seconds = 0;
            if (a.size() != 2 || !ScriptRunner::ParseDouble(a[1], seconds) || seconds < 0 || seconds > 600)
                return Result::BadArguments("expected a button name and a number of seconds");
            const std::optional<Vec2> at = _shell.screens.Buttons().ScreenPosition(a[0]);
            if (!at) return Result::Fail(1, fmt::format("no button \"{}\" on screen", a[0]));
            // Press, hold while the frames run, release where it was pressed.
            _engine.GetInput().PointerDown(0, *at);
            const long frames = std::lround(seconds / FrameLoop::kFrameSeconds);
            for (long i = 0; i < std::max(1L, frames); ++i)
                _engine.StepFrame();
            _engine.GetInput().PointerUp(0, *at);
            _engine.StepFrame();
            return Result::Continue();
        },
        "hold NAME SECONDS");
    runner.Register(
        "expect-grove-picture",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 2 || (a[1] != "loaded" && a[1] != "missing"))
                return Result::BadArguments("expected an expansion id and loaded or missing");
            const char* found = _grove.CachedExpansion(a[0]) ? "loaded" : "missing";
            if (a[1] != found) return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-grove-picture ID loaded|missing");
    runner.Register(
        "grove-zoom",
        [this](const ScriptRunner::Args& a) {
            double size = 0;
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], size) || size <= 0 || size > 100)
                return Result::BadArguments("expected the camera's half height in grove units");
            _groveScreens.grove.ZoomTo(static_cast<float>(size), 0.3f);
            return Result::Continue();
        },
        "grove-zoom SIZE");
    runner.Register(
        "grove-delivery",
        [this](const ScriptRunner::Args& a) {
            // The grove pictures' delivery: answering, or failing every fetch.
            if (a.size() != 1 || (a[0] != "ok" && a[0] != "fail"))
                return Result::BadArguments("expected ok or fail");
            _groveDelivery.failing = a[0] == "fail";
            return Result::Continue();
        },
        "grove-delivery ok|fail");
    runner.Register(
        "dump-board",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 1) return Result::BadArguments("expected a file path");
            std::ofstream out(a[0], std::ios::binary | std::ios::trunc);
            out << _game.boardManager.BoardData().ToJson(2) << "\n";
            if (!out.flush()) return Result::Fail(1, fmt::format("could not write {}", a[0]));
            return Result::Continue();
        },
        "dump-board PATH");
}

}  // namespace mahjong
