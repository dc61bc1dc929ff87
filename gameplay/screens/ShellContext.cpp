/*
 * Builds the shell's records, handlers and screens from one bundle of references, starts and stops
 * them in a fixed order, and answers the system back key. The constructor connects the objects and
 * hands the screens to their host; Enable then brings up the records, the handlers that refer to
 * them and the screens, and finally starts loading and activates the loading state. Disable stops
 * loading, the screens and the handlers, and the destructor runs it too. Sound, music and
 * vibration settings reach the engine through subscriptions held between those two calls. The back
 * key is answered from the UI system's current state.
 */
#include "gameplay/screens/ShellContext.h"

#include "engine/ScriptRunner.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/shell/ShellKeys.h"
#include "levels/LevelsRecords.h"

#ifndef MAHJONG_APP_VERSION
// Taken by the ShellContext constructor when ShellOptions::version is empty; a build that defines
// the macro itself keeps its own value.
#define MAHJONG_APP_VERSION "0.0.0"
#endif

namespace mahjong {

namespace {

// Reads the default of an on/off record from the content files, at the path derived from its key.
// Without such a file the default is false, so the first launch to gameplay and the test device
// flag are off until content or remote configuration turns them on.
bool ReadContentBool(const ContentFiles& content, const std::string& key) {
    const std::optional<std::string> text = content.ReadText(ContentDefaultPath(key));
    if (!text) return false;
    return BoolSerializer::FromText(*text);
}

}  // namespace

// --- ShellVariables ---

ShellVariables::ShellVariables(Dispatcher& dispatcher)
    : language(dispatcher, ShellKeys::Language, Language::English),
      playerDisplayedLevel(dispatcher, ShellKeys::DisplayedLevel, 1),
      attribution(dispatcher, ShellKeys::Attribution),
      cachedAttribution(dispatcher, ShellKeys::CachedAttribution),
      debugAttribution(dispatcher, ShellKeys::DebugAttribution) {}

// The pointers lead to this object's own members, so it has to outlive any save group that keeps
// them. A variable added to the struct has to be listed here as well, or the group never learns of
// it.
std::vector<ReactiveVariableBase*> ShellVariables::SavedVariables() {
    return {&language, &playerDisplayedLevel, &attribution, &cachedAttribution, &debugAttribution};
}

// Takes what the game's core owns from the core and the rest from the caller. Nearly all fields
// are plain references, so the arguments must outlive both the wiring and the ShellContext made
// from it.
ShellWiring ShellWiring::For(Engine& engine, GameplayCore& core, Facade& facade,
                             TessalyAutoInitializer& initializer, StorageSystem& storage,
                             ThemesHandler& themesHandler, IAnalyticsHandler& analyticsHandler,
                             IShellGameFlow& gameFlow, ISoundPlayer& sounds, ShellVariables& variables) {
    SettingsVariablesHandler& settings = core.settingsHandler;
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new field goes to the same place in both.
    return ShellWiring{
        .engine = engine,
        .facade = facade,
        .initializer = initializer,
        .storage = storage,
        .remoteConfigSystem = core.remoteConfigSystem,
        .content = core.content,
        .uiSystem = core.uiSystem,
        .homeState = core.homeState,
        .gameplayState = core.gameplayState,
        .playerLevelVariable = core.playerLevelVariable,
        .settingsVariables = {&settings.Variable(Settings::Sounds), &settings.Variable(Settings::Music),
                              &settings.Variable(Settings::Vibrations),
                              &settings.Variable(Settings::HighlightFreeTiles),
                              &settings.Variable(Settings::AutoComplete),
                              &settings.Variable(Settings::DragAndDrop)},
        .autoCompleteConfig = &core.autoCompleteConfig,
        .themesHandler = themesHandler,
        .analyticsHandler = analyticsHandler,
        .gameFlow = gameFlow,
        .sounds = sounds,
        .variables = variables,
    };
}

// --- ShellContext ---

ShellContext::ShellContext(ShellWiring w, ShellOptions options)
    : wiring(w),
      settingsDefaultsConfig(
          w.engine.MainDispatcher(), w.remoteConfigSystem, ConfigKeys::SettingsDefaults,
          ReadContentDefault<SettingsDefaultsData>(w.content, ConfigKeys::SettingsDefaults)),
      debugMenuConfig(w.engine.MainDispatcher(), w.remoteConfigSystem, ConfigKeys::DebugMenu,
                      ReadContentDefault<DebugMenuDataConfig>(w.content, ConfigKeys::DebugMenu)),
      supportMessageConfig(w.engine.MainDispatcher(), w.remoteConfigSystem, ConfigKeys::SupportMessage,
                           ReadContentDefault<SupportMessageData>(w.content, ConfigKeys::SupportMessage)),
      firstLaunchToGameplayConfig(w.engine.MainDispatcher(), w.remoteConfigSystem,
                                  ConfigKeys::FirstLaunchToGameplay,
                                  ReadContentBool(w.content, ConfigKeys::FirstLaunchToGameplay)),
      testDeviceConfig(w.engine.MainDispatcher(), w.remoteConfigSystem, ShellConfigKeys::TestDevice,
                       ReadContentBool(w.content, ShellConfigKeys::TestDevice)),
      loadingState(w.uiSystem, ShellStates::Loading),
      settingsState(w.uiSystem, ShellStates::Settings),
      languagesState(w.uiSystem, ShellStates::Languages),
      genericPopupState(w.uiSystem, ShellStates::GenericPopup),
      testToolsState(w.uiSystem, ShellStates::TestTools),
      pauseState(w.uiSystem, ShellStates::Pause),
      themesState(w.uiSystem, ShellStates::Themes),
      levelOverlayVariable(w.engine.MainDispatcher(), "debug_level_overlay", false),
      conditionIsFirstGame(w.storage),
      localizationService(w.engine.GetLocalization(), w.engine.GetAssets(), w.facade, w.variables.language,
                          w.initializer, conditionIsFirstGame),
      testDeviceService(w.facade, testDeviceConfig, options.testDevice),
      settingsHandler(w.settingsVariables, w.initializer, conditionIsFirstGame, settingsDefaultsConfig),
      playerDataHandler({w.playerLevelVariable, w.variables.playerDisplayedLevel, w.variables.attribution,
                         w.variables.cachedAttribution, w.variables.debugAttribution, w.initializer,
                         w.remoteConfigSystem, w.facade, w.storage}),
      loadingManager({w.initializer, w.themesHandler, w.analyticsHandler, conditionIsFirstGame,
                      onLoadingBarFilledEvent, onGameLoadedEvent}),
      mainStateInitializer({w.gameFlow, w.analyticsHandler, conditionIsFirstGame, firstLaunchToGameplayConfig,
                            onMainScreenShownEvent, w.homeState, w.playerLevelVariable, onGameLoadedEvent,
                            w.sounds, w.engine.Tasks()}),
      genericPopup(w.uiSystem, genericPopupState),
      quitDialog(w.uiSystem, w.homeState, genericPopup),
      applicationVersion(w.facade, w.engine.Clock(), testToolsState,
                         options.version.empty() ? MAHJONG_APP_VERSION : options.version),
      screens(w.engine, w.uiSystem, localizationService),
      loadingScreen(screens, loadingState, onLoadingBarFilledEvent),
      homeScreen(screens, w.homeState,
                 {mainStateInitializer, w.gameFlow, w.analyticsHandler, w.engine.Haptics(), w.themesHandler,
                  w.playerLevelVariable, w.variables.playerDisplayedLevel, settingsState, themesState}),
      settingsScreen(screens, settingsState,
                     {settingsHandler, w.autoCompleteConfig, supportMessageConfig, w.playerLevelVariable,
                      w.variables.language, languagesState, applicationVersion, w.themesHandler}),
      languagesScreen(screens, languagesState, w.variables.language, w.themesHandler),
      genericPopupScreen(screens, genericPopup),
      testToolsScreen(screens, testToolsState,
                      {playerDataHandler, debugMenuConfig, w.gameFlow, levelOverlayVariable}),
      levelOverlay(screens, w.gameplayState, w.gameFlow, levelOverlayVariable),
      pauseScreen(screens, pauseState, {w.homeState, settingsState, themesState}),
      themesScreen(screens, themesState, w.themesHandler) {
    // The order of the members in the header matters for the list above: handlers take references
    // to records, states and events declared before them, and screens take references to handlers.
    // Destruction runs the other way, so the screens go before the handlers they use.
    localizationService.deviceLanguage = options.deviceLanguage;
    localizationService.fonts = &w.engine.GetFonts();
    w.uiSystem.AddRootState(loadingState);
    w.uiSystem.AddRootState(w.homeState);
    // The callbacks below outlive the constructor's parameter w. Capturing this local reference
    // binds them to the engine object itself, so they stay valid after the constructor returns.
    Engine& engine = w.engine;
    const auto quit = [&engine] { engine.RequestQuit(); };
    playerDataHandler.quitApp = quit;
    quitDialog.quitApp = quit;
    mainStateInitializer.startMusic = [&engine] { engine.GetAudio().PlayMusic(ShellSounds::HomeMusic); };
    // The host is not enabled yet, so Add only records the pointers and the nodes are built later,
    // in Enable. The order of this list is the order in which the host builds, refreshes and lays
    // out the screens.
    for (ShellScreen* screen : std::initializer_list<ShellScreen*>{
             &loadingScreen, &homeScreen, &settingsScreen, &languagesScreen, &genericPopupScreen,
             &testToolsScreen, &levelOverlay, &pauseScreen, &themesScreen})
        screens.Add(*screen);
}

// Runs while all members still exist, so the host hides its screens before they are destroyed; its
// own destructor, which comes after theirs, then finds nothing left to do.
ShellContext::~ShellContext() {
    Disable();
}

// A second call without a Disable between does nothing. The records go first because services
// enabled after them hold references to them: testDeviceService to testDeviceConfig,
// settingsHandler to settingsDefaultsConfig.
void ShellContext::Enable() {
    if (_enabled) return;
    _enabled = true;
    settingsDefaultsConfig.Enable();
    debugMenuConfig.Enable();
    supportMessageConfig.Enable();
    firstLaunchToGameplayConfig.Enable();
    testDeviceConfig.Enable();

    localizationService.Enable();
    testDeviceService.Enable();
    settingsHandler.Enable();
    playerDataHandler.Enable();
    mainStateInitializer.Enable();
    ApplyDeviceSettings();

    screens.Enable();  // builds the screens: the loading visuals exist from here on
    // The two need each other: the manager gets content that exists only once the screens are
    // built, and the screen asks the manager whether it is ready. Both links are made before
    // loading starts and before the screen is shown.
    loadingManager.SetContent(loadingScreen.Content());
    loadingScreen.SetReadiness([this] { return loadingManager.Ready(); });
    loadingManager.Start();
    // Comes last because the host has to be listening for state changes by now; its Refresh is
    // what puts the loading screen on display.
    loadingState.Activate();
}

// Screens are hidden while the handlers they use are still enabled, and the handlers then stop in
// the reverse of their starting order.
void ShellContext::Disable() {
    if (!_enabled) return;
    _enabled = false;
    loadingManager.Stop();
    screens.Disable();
    // Without this a later Enable would add a second set of subscriptions beside the first, and
    // each change would be applied twice.
    _deviceSettings.clear();
    mainStateInitializer.Disable();
    playerDataHandler.Disable();
    settingsHandler.Disable();
    testDeviceService.Disable();
    localizationService.Disable();
}

// Pushes three settings to audio and haptics, once now and again on each change, so the engine
// agrees with the settings before the player touches them.
void ShellContext::ApplyDeviceSettings() {
    Engine& engine = wiring.engine;
    auto follow = [this](Settings setting, std::function<void(bool)> apply) {
        BoolVariable& variable = settingsHandler.Variable(setting);
        apply(variable.Value());
        // The callable is moved into the subscription here, so the direct call with the current
        // value has to come before this line.
        _deviceSettings.push_back(variable.SubscribeScoped(
            std::function<void(const bool&)>([apply = std::move(apply)](const bool& on) { apply(on); })));
    };
    follow(Settings::Sounds, [&engine](bool on) { engine.GetAudio().SetSoundEnabled(on); });
    follow(Settings::Music, [&engine](bool on) { engine.GetAudio().SetMusicEnabled(on); });
    follow(Settings::Vibrations, [&engine](bool on) { engine.Haptics().SetEnabled(on); });
}

// The first case that matches ends the search. With the pause popup open over a board the current
// state is the popup, not gameplayState, so a second press closes the popup instead of activating
// it again.
bool ShellContext::OnBackKey() {
    // A handler that returns false passes the key to the one added before it, and in the end to
    // the shell's own cases. Handlers must not add to or remove from this list while they run, as
    // that can invalidate the iterators.
    for (auto it = backHandlers.rbegin(); it != backHandlers.rend(); ++it)
        if ((*it)()) return true;
    UISystem& ui = wiring.uiSystem;
    UIStateBase* current = ui.currentState();
    if (current == nullptr) return false;
    if (current == &loadingState) return false;
    // Home and gameplay are compared by address ahead of the general cases, because back must open
    // the quit dialog or the pause popup there rather than leave the screen.
    if (current == &wiring.homeState) return quitDialog.OnQuitButton();
    if (current == &wiring.gameplayState) {
        pauseState.Activate();
        return true;
    }
    if (current->IsPopup()) {
        // A popup that offers no way out of its own (no close button) keeps the player's choice.
        if (closeBlocked && closeBlocked(*current)) return true;
        ui.Close(*current);
        return true;
    }
    // True means the UI system returned to an earlier state. Otherwise home is activated below, so
    // from here on the key counts as handled either way.
    if (ui.Back()) return true;
    // A screen with nothing beneath it (the win screen, a feature's screen): home.
    wiring.homeState.Activate();
    return true;
}

// The back command captures this object, so the runner must not execute it after the shell is
// gone.
void ShellContext::RegisterScriptCommands(ScriptRunner& runner) {
    AddButtonScriptCommands(runner, wiring.engine, screens.Buttons(), wiring.uiSystem);
    runner.Register(
        "back",
        [this](const ScriptRunner::Args& a) {
            if (!a.empty()) return ScriptRunner::Result::BadArguments("takes no arguments");
            // The result is ignored on purpose of the command's contract: back during loading does
            // nothing and the script still continues. The frame stepped afterwards lets the change
            // pass through a layout before the next command.
            OnBackKey();
            wiring.engine.StepFrame();
            return ScriptRunner::Result::Continue();
        },
        "back");
}

}  // namespace mahjong
