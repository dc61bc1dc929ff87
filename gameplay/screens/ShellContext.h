#pragma once
// The app shell, composed: loading, home, settings, languages, the generic popup (the quit
// dialog), the test tools and the level overlay, with their handlers and records.
//
// How the game's composition root wires it (GameplayCore core, GameplayContext game):
//
//   Facade facade;                                        // the framework's command bus
//   ShellVariables shellVariables(dispatcher);            // before the save group
//   TessalyGameData gameData("game", core.SavedVariables() + shellVariables.SavedVariables() + ...);
//   StorageSystem storage(store, updaters, {true, {&gameData}});
//   ShellGameFlow shellFlow({game.gameplayManager, core.levelsReader, core.gameplayState,
//                            core.playerLevelVariable, core.debugSeedVariable,
//                            core.debugDifficultyVariable, core.debugReviewLevelsVariable});
//   ShellContext shell(ShellWiring::For(engine, core, facade, initializer, storage, themes,
//                                       analytics, shellFlow, sounds, shellVariables),
//                      {.testDevice = debugFlag, .deviceLanguage = DeviceLanguage()});
//   core.Enable(); ...; themes.Enable(); shell.Enable(); gameData.Enable();
//   initializer: storage, core.remoteConfigSystem, core.uiSystem; initializer.Start();
//   shell.RegisterScriptCommands(runner);                 // press NAME, expect-screen NAME, back
//
// shell.Enable() makes the loading screen current, so it comes after core.Enable() (which
// makes home current). The loading screen then waits for the systems, its bar and the
// themes; the home screen (or a first game) follows. The system back key goes to OnBackKey.
// The UI works in units of the 1080 x 1920 reference screen (the root's UI reference).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/conditions/Condition_IsFirstGame.h"
#include "app/config/RemoteRecords.h"
#include "app/events/SimpleEvent.h"
#include "app/facade/Facade.h"
#include "app/storage/StorageSystem.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "app/ui/UISystem.h"
#include "engine/Engine.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/board/ISoundPlayer.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/screens/UIBehaviour_GenericPopup.h"
#include "gameplay/screens/UIBehaviour_Home.h"
#include "gameplay/screens/UIBehaviour_Languages.h"
#include "gameplay/screens/UIBehaviour_Loading.h"
#include "gameplay/screens/UIBehaviour_Pause.h"
#include "gameplay/screens/UIBehaviour_Settings.h"
#include "gameplay/screens/UIBehaviour_TestTools.h"
#include "gameplay/screens/UIBehaviour_Themes.h"
#include "gameplay/screens/UIView_LevelOverlay.h"
#include "gameplay/shell/AttributionData.h"
#include "gameplay/shell/GenericPopup.h"
#include "gameplay/shell/IShellGameFlow.h"
#include "gameplay/shell/LoadingManager.h"
#include "gameplay/shell/LocalizationService.h"
#include "gameplay/shell/MainStateInitializer.h"
#include "gameplay/shell/PlayerDataHandler.h"
#include "gameplay/shell/SettingsHandler.h"
#include "gameplay/shell/TestDeviceService.h"
#include "gameplay/shell/UIView_ApplicationVersion.h"
#include "gameplay/themes/ThemesHandler.h"
#include "levels/ContentFiles.h"

namespace mahjong {

class GameplayCore;
class ScriptRunner;

// The shell's saved variables; they belong in the game's save group.
struct ShellVariables {
    explicit ShellVariables(Dispatcher& dispatcher);
    ShellVariables(const ShellVariables&) = delete;
    ShellVariables& operator=(const ShellVariables&) = delete;

    std::vector<ReactiveVariableBase*> SavedVariables();

    LanguageVariable language;
    IntVariable playerDisplayedLevel;
    AttributionDataVariable attribution;
    AttributionDataVariable cachedAttribution;
    AttributionDataVariable debugAttribution;
};

struct ShellWiring {
    Engine& engine;
    Facade& facade;
    TessalyAutoInitializer& initializer;
    StorageSystem& storage;
    RemoteConfigSystem& remoteConfigSystem;
    const ContentFiles& content;
    UISystem& uiSystem;
    UIStateBase& homeState;
    UIStateBase& gameplayState;
    IntVariable& playerLevelVariable;
    SettingsHandler::Variables settingsVariables;
    // May be null: the settings then have no auto-complete row.
    const AutoCompleteDataVariable_Configurable* autoCompleteConfig;
    ThemesHandler& themesHandler;
    IAnalyticsHandler& analyticsHandler;
    IShellGameFlow& gameFlow;
    ISoundPlayer& sounds;
    ShellVariables& variables;

    // The wiring on the game's core (its UI system, states, player level, settings
    // variables, auto-complete record, remote configuration and content).
    static ShellWiring For(Engine& engine, GameplayCore& core, Facade& facade,
                           TessalyAutoInitializer& initializer, StorageSystem& storage,
                           ThemesHandler& themesHandler, IAnalyticsHandler& analyticsHandler,
                           IShellGameFlow& gameFlow, ISoundPlayer& sounds, ShellVariables& variables);
};

struct ShellOptions {
    // Empty: the build's version.
    std::string version;
    // Started with --debug: a test device.
    bool testDevice = false;
    // A first launch takes this language when it has a table.
    std::optional<Language> deviceLanguage;
};

class ShellContext {
public:
    ShellContext(ShellWiring wiring, ShellOptions options = {});
    ~ShellContext();
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

    // Records, handlers and screens come alive; the loading screen becomes current.
    void Enable();
    void Disable();

    // The system back key, as on Android: closes the top popup, pauses a board, goes back to
    // the previous screen (home when there is none), and on the home screen opens the quit
    // dialog. False when it had nothing to do.
    bool OnBackKey();
    // Asked first by the back key, newest first; one that returns true has handled it (the
    // screens of features above the shell: an ad that is showing, say).
    std::vector<std::function<bool()>> backHandlers;
    // Popups the back key must leave open now (unset: none).
    std::function<bool(const UIStateBase&)> closeBlocked;
    // press NAME, expect-screen NAME and back (the system back key) for headless scripts.
    void RegisterScriptCommands(ScriptRunner& runner);
    ScreenButtons& Buttons() { return screens.Buttons(); }

    ShellWiring wiring;

    // Remote records.
    SettingsDefaultsVariable_Configurable settingsDefaultsConfig;
    DebugMenuDataVariable_Configurable debugMenuConfig;
    SupportMessageConfigurable supportMessageConfig;
    BoolVariable_Configurable firstLaunchToGameplayConfig;
    BoolVariable_Configurable testDeviceConfig;

    // Screens states.
    UIState loadingState;
    UIState settingsState;
    UIState languagesState;
    UIStatePopup genericPopupState;
    UIStatePopup testToolsState;
    UIStatePopup pauseState;
    UIState themesState;

    SimpleEvent onLoadingBarFilledEvent;
    SimpleEvent onGameLoadedEvent;
    SimpleEvent onMainScreenShownEvent;
    BoolVariable levelOverlayVariable;
    Condition_IsFirstGame conditionIsFirstGame;

    // Handlers.
    LocalizationService localizationService;
    TestDeviceService testDeviceService;
    SettingsHandler settingsHandler;
    PlayerDataHandler playerDataHandler;
    LoadingManager loadingManager;
    MainStateInitializer mainStateInitializer;
    GenericPopup genericPopup;
    QuitDialog quitDialog;
    UIView_ApplicationVersion applicationVersion;

    // Views.
    ScreenHost screens;
    UIBehaviour_Loading loadingScreen;
    UIBehaviour_Home homeScreen;
    UIBehaviour_Settings settingsScreen;
    UIBehaviour_Languages languagesScreen;
    UIBehaviour_GenericPopup genericPopupScreen;
    UIBehaviour_TestTools testToolsScreen;
    UIView_LevelOverlay levelOverlay;
    UIBehaviour_Pause pauseScreen;
    UIBehaviour_Themes themesScreen;

private:
    void ApplyDeviceSettings();

    std::vector<Subscription> _deviceSettings;
    bool _enabled = false;
};

}  // namespace mahjong
