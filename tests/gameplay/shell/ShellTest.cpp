/*
 * Builds and drives a whole shell without window or sound for the tests. The constructor wires the
 * real engine, storage and shell to recorded or settable substitutes, but nothing runs until
 * Start(), which leaves tests room to change hooks first. After that every step goes through the
 * engine's frame loop, which also ticks the updaters, so time passes only when a test asks for
 * frames.
 */
#include "ShellTest.h"

#include <gtest/gtest.h>

#include "gameplay/views/TileViewContext.h"

namespace mahjong::testing {

namespace {

EngineOptions HeadlessOptions(const HarnessOptions& options) {
    EngineOptions o;
    o.headless = true;
    o.width = options.width;
    o.height = options.height;
    o.contentRoot = MAHJONG_CONTENT_DIR;
    o.audio = false;
    return o;
}

// Collects plain pointers to variables owned by the harness, so those must outlive the game data
// that saves them. A variable left out of this list would not be carried from one run to the next.
std::vector<ReactiveVariableBase*> Saved(SettingsVariablesHandler& settings, ShellVariables& variables,
                                         IntVariable& playerLevel) {
    std::vector<ReactiveVariableBase*> saved = variables.SavedVariables();
    for (BoolVariable& setting : settings.Variables())
        saved.push_back(&setting);
    saved.push_back(&playerLevel);
    return saved;
}

}  // namespace

// A null store is replaced by a new empty one, which makes the run a first launch. The engine
// reads the options member because o has been moved from by then.
ShellHarness::ShellHarness(std::shared_ptr<MemoryPreferencesStore> s, HarnessOptions o)
    : store(s ? std::move(s) : std::make_shared<MemoryPreferencesStore>()),
      options(std::move(o)),
      engine(HeadlessOptions(options)),
      remote(engine.MainDispatcher()),
      remoteConfigSystem(remote, engine.Clock(), updaters, 3.0),
      content(MAHJONG_CONTENT_DIR),
      home(ui, "home"),
      gameplay(ui, "gameplay"),
      playerLevel(engine.MainDispatcher(), "PlayerData_PlayerLevel", 0),
      settings(engine.MainDispatcher(),
               ReadContentDefault<SettingsDefaultsData>(content, ConfigKeys::SettingsDefaults)),
      autoComplete(engine.MainDispatcher(), remoteConfigSystem, ConfigKeys::AutoCompleteData,
                   ReadContentDefault<AutoCompleteData>(content, ConfigKeys::AutoCompleteData)),
      faceId(engine.MainDispatcher(), "Themes_TileFaceId", 0),
      backgroundId(engine.MainDispatcher(), "Themes_BackgroundId", 0),
      themes(engine.GetAssets(), engine.Tasks(), initializer, faceId, backgroundId, playerLevel,
             settings.Variable(Settings::HighlightFreeTiles)),
      flow(gameplay),
      variables(engine.MainDispatcher()) {
    remote.values = options.remoteValues;
    // A constructor cannot use the fatal ASSERT macros, so a failed start is recorded and
    // construction goes on.
    EXPECT_TRUE(engine.Init());
    ui.AddRootState(gameplay);
    gameData = std::make_unique<TessalyGameData>("game", Saved(settings, variables, playerLevel));
    storage =
        std::make_unique<StorageSystem>(*store, updaters, TessalyGameConfig_Storage{true, {gameData.get()}});
    // The settings pointers below must follow the order of the Settings enum, because the handler
    // looks them up by index.
    ShellWiring wiring{
        .engine = engine,
        .facade = facade,
        .initializer = initializer,
        .storage = *storage,
        .remoteConfigSystem = remoteConfigSystem,
        .content = content,
        .uiSystem = ui,
        .homeState = home,
        .gameplayState = gameplay,
        .playerLevelVariable = playerLevel,
        .settingsVariables = {&settings.Variable(Settings::Sounds), &settings.Variable(Settings::Music),
                              &settings.Variable(Settings::Vibrations),
                              &settings.Variable(Settings::HighlightFreeTiles),
                              &settings.Variable(Settings::AutoComplete),
                              &settings.Variable(Settings::DragAndDrop)},
        .autoCompleteConfig = &autoComplete,
        .themesHandler = themes,
        .analyticsHandler = analytics,
        .gameFlow = flow,
        .sounds = sounds,
        .variables = variables,
    };
    ShellOptions shellOptions;
    shellOptions.version = "1.2.3";
    shellOptions.testDevice = options.testDevice;
    shell = std::make_unique<ShellContext>(wiring, shellOptions);
    // Ties the updaters to the engine's loop, so storage and remote config advance with the same
    // frame time as the rest.
    _updateHook = engine.Loop().AddUpdate([this] { updaters.Tick(engine.Loop().DeltaTime()); });
    Resize(options.width, options.height);
}

// The order matters: first the tick stops, then tasks and tweens are dropped while the objects
// they may refer to still exist, and then the shell goes before the members it was wired to.
ShellHarness::~ShellHarness() {
    _updateHook.Reset();
    engine.Tasks().CancelAll();
    engine.Tweens().KillAll();
    shell.reset();
}

void ShellHarness::Resize(int width, int height) {
    engine.SetScreenSize(width, height);
    Scene& scene = engine.GetScene();
    // Compares the two aspect ratios by cross-multiplying instead of dividing. A screen wider than
    // the reference is fitted by height, any other, including an equal one, by width.
    const bool wide = static_cast<float>(width) * GameplayCanvas::ReferenceHeight >
                      static_cast<float>(height) * GameplayCanvas::ReferenceWidth;
    scene.SetUiReferenceResolution({GameplayCanvas::ReferenceWidth, GameplayCanvas::ReferenceHeight},
                                   wide ? 1.0f : 0.0f);
}

// Variables and shell are enabled and the main systems registered before the initializer starts,
// so none of them misses the start-up signals.
void ShellHarness::Start() {
    autoComplete.Enable();
    if (options.enableThemes) themes.Enable();
    shell->Enable();
    gameData->Enable();
    initializer.AddMainSystem(*storage);
    initializer.AddMainSystem(remoteConfigSystem);
    initializer.AddMainSystem(ui);
    initializer.Start();
}

void ShellHarness::StartAndLoad() {
    Start();
    // The limit of 600 frames keeps a load that never finishes from hanging the test; the caller's
    // own checks then fail.
    for (int i = 0; i < 600 && !shell->loadingManager.Loaded(); ++i)
        engine.StepFrame();
    // Two more frames let the change to the next screen take effect.
    Frames(2);
}

void ShellHarness::Frames(int count) {
    for (int i = 0; i < count; ++i)
        engine.StepFrame();
}

// Sends a real touch to the button's position, with down and up in separate frames so that input
// sees both. It returns false if the button has no screen position; true means the touch was sent,
// not that it had an effect.
bool ShellHarness::Press(const std::string& name) {
    const auto at = shell->Buttons().ScreenPosition(name);
    if (!at) return false;
    engine.GetInput().PointerDown(0, *at);
    engine.StepFrame();
    engine.GetInput().PointerUp(0, *at);
    engine.StepFrame();
    return true;
}

std::string ShellHarness::CurrentScreen() const {
    const UIStateBase* current = ui.currentState();
    return current ? current->Name() : "none";
}

}  // namespace mahjong::testing
