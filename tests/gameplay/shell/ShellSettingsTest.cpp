/*
 * Checks the player's settings from stored variable to screen and engine: first-launch defaults,
 * toggles, conditional rows and the language choice. Most cases start a whole shell through
 * ShellHarness, open a screen by activating its state and press buttons by name. One case builds
 * SettingsHandler alone in order to count notifications. Where a choice must outlast a run, two
 * harnesses share one preferences store, one after the other.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "app/core/FrameStepper.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "engine/Haptics.h"

namespace mahjong {
namespace {

using testing::HarnessOptions;
using testing::ShellHarness;

// Reads the settings by casting 0 to kSettingsCount - 1 to the enum, so the expected arrays list
// them in enum order: sounds, music, vibrations, free tile highlight, auto-complete, drag and
// drop.
std::array<bool, kSettingsCount> Values(const SettingsHandler& settings) {
    std::array<bool, kSettingsCount> values{};
    for (int i = 0; i < kSettingsCount; ++i)
        values[static_cast<size_t>(i)] = settings.GetValue(static_cast<Settings>(i));
    return values;
}

// A mix of on and off values, so that a default applied to the wrong setting shows up in the
// comparison.
constexpr const char* kRemoteDefaults =
    R"({"sounds": false, "music": false, "vibrations": true, "highlight_free_tiles": false,
        "auto_complete": false, "drag_and_drop": true})";

TEST(ShellSettingsTest, FirstLaunchDefaultsAreAppliedOnceAndLaterLaunchesKeepThePlayersChoices) {
    auto store = std::make_shared<MemoryPreferencesStore>();
    HarnessOptions options;
    options.remoteValues[ConfigKeys::SettingsDefaults] = kRemoteDefaults;
    {
        ShellHarness first(store, options);
        first.StartAndLoad();
        SettingsHandler& settings = first.shell->settingsHandler;
        EXPECT_EQ(Values(settings),
                  (std::array<bool, kSettingsCount>{false, false, true, false, false, true}));
        EXPECT_FALSE(first.engine.GetAudio().SoundEnabled()) << "the engine follows the setting";
        // Both new values differ from the remote defaults, so applying the defaults again in the
        // second launch would undo them visibly.
        settings.SetValue(Settings::Music, true);
        settings.SetValue(Settings::DragAndDrop, false);
        // Lets the changes reach the store before the harness is destroyed at the end of the
        // scope.
        first.Frames(2);
    }
    ShellHarness second(store, options);
    second.StartAndLoad();
    // The second run gets the same remote defaults, yet only the two edited entries differ from
    // the first result: music is now true and drag and drop false.
    EXPECT_EQ(Values(second.shell->settingsHandler),
              (std::array<bool, kSettingsCount>{false, true, true, false, false, false}));
}

// The handler alone: which first-launch writes notify.
TEST(ShellSettingsTest, SoundMusicAndVibrationsAreWrittenOnlyWhenTheyDiffer) {
    FakeFrameLoop loop;
    testing::FakeRemoteConfig remote(loop.dispatcher);
    RemoteConfigSystem remoteSystem(remote, loop.clock, loop.updaters);
    // The fallback defaults are all true and so are the variables below, which means that no
    // setting needs to change. Any notification must then come from a write of an equal value.
    SettingsDefaultsVariable_Configurable defaults(loop.dispatcher, remoteSystem,
                                                   ConfigKeys::SettingsDefaults,
                                                   SettingsDefaultsData{true, true, true, true, true, true});
    // Each variable lives behind its own pointer, so the raw addresses handed to the handler and
    // the subscriptions stay valid for the whole test.
    std::array<std::unique_ptr<BoolVariable>, kSettingsCount> owned;
    SettingsHandler::Variables variables{};
    std::array<int, kSettingsCount> notified{};
    std::vector<Subscription> listening;
    for (int i = 0; i < kSettingsCount; ++i) {
        owned[i] = std::make_unique<BoolVariable>(loop.dispatcher, "setting_" + std::to_string(i), true);
        variables[i] = owned[i].get();
        // The index is captured by value because the loop variable changes; the counters are
        // captured by reference so the test can read them.
        listening.push_back(owned[i]->SubscribeScoped([&notified, i] { ++notified[i]; }));
    }
    TessalyAutoInitializer initializer;
    struct : Condition {
        bool IsValid() const override { return true; }
    } firstGame;
    SettingsHandler handler(variables, initializer, firstGame, defaults);
    // The handler has to be enabled before the initializer starts, so that it is already listening
    // when start-up completes.
    handler.Enable();
    initializer.Start();
    loop.Step();
    // The first three settings are compared before writing and stay silent. The other three are
    // written regardless, and each write notifies once although the value was already true.
    EXPECT_EQ(notified, (std::array<int, kSettingsCount>{0, 0, 0, 1, 1, 1}));
}

TEST(ShellSettingsTest, TogglesShowAndWriteTheirVariables) {
    ShellHarness app;
    app.StartAndLoad();
    app.shell->settingsState.Activate();
    app.Frames(1);
    BoolVariable& music = app.settings.Variable(Settings::Music);
    BoolVariable& vibrations = app.settings.Variable(Settings::Vibrations);
    // The toggle check below means something only if music starts on, so the test stops here
    // otherwise.
    ASSERT_TRUE(music.Value());
    ASSERT_TRUE(app.Press("music"));
    EXPECT_FALSE(music.Value());
    EXPECT_FALSE(app.engine.GetAudio().MusicEnabled());
    ASSERT_TRUE(app.Press("vibrations"));
    EXPECT_FALSE(vibrations.Value());
    EXPECT_FALSE(app.engine.Haptics().Enabled());

    // A change made elsewhere shows the next time the screen opens.
    app.ui.Back();
    // Written while the settings screen is closed, so the toggle can show it only by reading the
    // variable again on opening.
    music.Value(true);
    app.shell->settingsState.Activate();
    app.Frames(1);
    // The cast yields null both for a missing node and for one of another type, and the assertion
    // stops the test before it is used.
    auto* toggle = dynamic_cast<UIToggle*>(app.shell->settingsScreen.Root()->Find("panel/music/music"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
}

// The row compares min_level with the level number, which is the stored level plus one. With a
// minimum of 3, stored level 2 gives 3 and shows the row, while 1 gives 2 and hides it. A disabled
// record hides it even at level 50.
TEST(ShellSettingsTest, TheAutoCompleteAndSupportRowsFollowTheirRecords) {
    struct Case {
        const char* autoComplete;
        int playerLevel;
        bool supportActive;
        bool autoCompleteShown;
    };
    const Case cases[] = {
        {R"({"enabled": true, "min_level": 3})", 2, false, true},   // level number 3
        {R"({"enabled": true, "min_level": 3})", 1, false, false},  // level number 2
        {R"({"enabled": false, "min_level": 0})", 50, true, false},
        {R"({"enabled": true, "min_level": 0})", 0, true, true},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.remoteValues[ConfigKeys::AutoCompleteData] = c.autoComplete;
        options.remoteValues[ConfigKeys::SupportMessage] = c.supportActive ? R"({"isActive": true})" : "";
        ShellHarness app(nullptr, options);
        app.StartAndLoad();
        app.playerLevel.Value(c.playerLevel);
        app.shell->settingsState.Activate();
        app.Frames(1);
        const UIBehaviour_Settings& screen = app.shell->settingsScreen;
        const std::string name = std::string(c.autoComplete) + " level " + std::to_string(c.playerLevel);
        EXPECT_EQ(app.Reachable("auto_complete"), c.autoCompleteShown) << name;
        EXPECT_EQ(app.Reachable("support"), c.supportActive) << name;
        // Every hidden row must also give up its spacing. In the second case both rows are hidden,
        // so the list is two row heights and two spacings shorter than measured; in the last case
        // nothing is taken off.
        const int hidden = (c.autoCompleteShown ? 0 : 1) + (c.supportActive ? 0 : 1);
        EXPECT_FLOAT_EQ(screen.ListHeight(), screen.MeasuredHeight() - static_cast<float>(hidden) *
                                                                           (UIBehaviour_Settings::RowHeight +
                                                                            UIBehaviour_Settings::Spacing))
            << name;
    }
}

TEST(ShellSettingsTest, LanguageButtonsNameTheirLanguageInItsOwnWordsAndSwitchTheTable) {
    EXPECT_EQ(LanguageLabelKey(Language::Icelandic), "tagalog");
    EXPECT_EQ(LanguageLabelKey(Language::ChineseSimplified), "chinesesimplified");
    // One language in the enum cannot be selected, hence one fewer than the full count.
    EXPECT_EQ(SelectableLanguages().size(), static_cast<size_t>(kLanguageCount - 1));

    auto store = std::make_shared<MemoryPreferencesStore>();
    {
        ShellHarness app(store);
        app.StartAndLoad();
        int changes = 0;
        // The subscription is held in a local so that it lasts for the block and counts each
        // language change.
        Subscription languageChanges = app.facade.AddSubscriber(LocalizationEvents::LanguageChanged,
                                                                [&changes](const std::any&) { ++changes; });
        app.shell->languagesState.Activate();
        app.Frames(1);
        const auto& buttons = app.shell->languagesScreen.Buttons();
        ASSERT_EQ(buttons.size(), app.shell->localizationService.OfferedLanguages().size());
        // Returns null when no button exists for the language, which lets the test check for
        // absence as well as for labels.
        const auto button = [&buttons](Language language) {
            const auto it = std::find_if(buttons.begin(), buttons.end(),
                                         [language](const auto& b) { return b.language == language; });
            return it == buttons.end() ? nullptr : it->button;
        };
        EXPECT_EQ(button(Language::Thai), nullptr) << "no table, no button";
        ASSERT_NE(button(Language::French), nullptr);
        EXPECT_EQ(button(Language::French)->Label()->Text(), "Français");
        EXPECT_EQ(button(Language::English)->Label()->Text(), "English");

        // Press() needs a screen position for the button, so the list is scrolled first and given
        // a frame to settle.
        app.shell->languagesScreen.ScrollTo(Language::Spanish);
        app.Frames(1);
        ASSERT_TRUE(app.Press("spanish"));
        EXPECT_EQ(app.variables.language.Value(), Language::Spanish);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(app.facade.Execute<std::string>(LocalizationCommands::Localize, std::string("settings")),
                  "Ajustes");
        EXPECT_EQ(app.facade.Execute<std::string>(LocalizationCommands::LocalizeFormatted,
                                                  LocalizeFormattedArgument{"level_number", {"7"}}),
                  "Nivel 7");
        EXPECT_EQ(button(Language::French)->Label()->Text(), "Français") << "own names stay";
        EXPECT_EQ(button(Language::Spanish)->Label()->Text(), "Español");

        // A saved language without a table of its own reads English.
        app.shell->languagesScreen.Select(Language::Thai);
        app.Frames(1);
        EXPECT_EQ(app.shell->localizationService.LoadedLanguage(), Language::English);
        EXPECT_EQ(app.engine.GetLocalization().Get("settings"), "Settings");
        // Goes back to Spanish before the run ends, since the next launch reads the last saved
        // choice and is expected to start in Spanish.
        app.shell->languagesScreen.Select(Language::Spanish);
        app.Frames(2);
    }
    ShellHarness next(store);
    next.StartAndLoad();
    EXPECT_EQ(next.engine.GetLocalization().Get("play"), "Jugar") << "the choice is saved";
}

TEST(ShellSettingsTest, AFirstLaunchTakesTheDevicesLanguageWhenItIsOffered) {
    for (Language device : {Language::Spanish, Language::French, Language::Thai}) {
        ShellHarness app;
        // Has to be set before the start, where a first launch picks its language. Without a store
        // argument each pass gets a new empty one, so every pass is a first launch.
        app.shell->localizationService.deviceLanguage = device;
        app.StartAndLoad();
        // Spanish and French have tables and are taken as they are; Thai has none, so English is
        // used.
        EXPECT_EQ(app.variables.language.Value(), device == Language::Thai ? Language::English : device)
            << LanguageName(device);
    }
}

}  // namespace
}  // namespace mahjong
