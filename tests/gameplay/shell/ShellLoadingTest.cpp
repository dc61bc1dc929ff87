/*
 * Checks the way from launch to the first screen at two levels. LoadingRig builds a loading
 * manager by itself and fires its three conditions directly (systems ready, bar full, themes
 * loaded), so a test decides their order. The ShellStartTest cases run the whole shell without a
 * window through ShellHarness, step frames or seconds, and then look at the resulting screen,
 * analytics steps and sounds. Remote values and a shared preferences store go in through the
 * harness constructor, so they are in place before start-up reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ShellTest.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "gameplay/screens/UIBehaviour_Loading.h"
#include "gameplay/shell/LoadingManager.h"
#include "gameplay/shell/ShellKeys.h"

namespace mahjong {
namespace {

using testing::HarnessOptions;
using testing::RecordingAnalytics;
using testing::ShellHarness;

// A system that is ready only when the test says so.
class ManualSystem final : public _tessalySystem {
public:
    // Initialize() is empty, so starting the initializer leaves this system pending until Ready()
    // marks it initialized.
    ManualSystem() : _tessalySystem("manual") {}
    void Initialize() override {}
    void Ready() { MarkInitialized(); }
};

// The answer is a plain field, so the rig can choose between a first and a later game before the
// manager starts.
struct Truth final : Condition {
    bool valid = true;
    bool IsValid() const override { return valid; }
};

// The loading manager alone: the three conditions are driven by hand.
struct LoadingRig {
    // Members are built in declaration order and later ones take earlier ones as arguments: the
    // clock must precede the task runner, and everything in the manager's argument list must
    // precede the manager.
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks{clock};
    Assets assets{MAHJONG_CONTENT_DIR};
    TessalyAutoInitializer initializer;
    ManualSystem system;
    IntVariable faceId{dispatcher, "face", 0};
    IntVariable backgroundId{dispatcher, "background", 0};
    IntVariable playerLevel{dispatcher, "level", 0};
    BoolVariable highlight{dispatcher, "highlight", false};
    ThemesHandler themes{assets, tasks, initializer, faceId, backgroundId, playerLevel, highlight};
    RecordingAnalytics analytics;
    Truth firstGame;
    SimpleEvent barFilled;
    SimpleEvent gameLoaded;
    LoadingManager manager{{initializer, themes, analytics, firstGame, barFilled, gameLoaded}};
    Node::Ptr content = Node::Create("loading");
    int loadedCount = 0;

    // The first-game answer and the counting subscription are set before anything starts, so a
    // load that happened during start-up would be counted too.
    explicit LoadingRig(bool isFirstGame = true) {
        firstGame.valid = isFirstGame;
        initializer.AddMainSystem(system);
        subscriptions.push_back(gameLoaded.SubscribeScoped([this] { ++loadedCount; }));
        manager.SetContent(content);
        manager.Start();
        initializer.Start();
    }
    void SystemsReady() { system.Ready(); }
    void BarFull() { barFilled.Invoke(); }
    // Imitates a finished theme load by setting the flag as well as raising the event, so it is
    // seen both by code that polls and by code that listens.
    void ThemesLoaded() {
        themes.IsInitialized = true;
        themes.OnInitialized.Invoke();
    }
    // Declared last and therefore destroyed first, so the handler that captures the rig is gone
    // before gameLoaded and loadedCount are.
    std::vector<Subscription> subscriptions;
};

// Runs all six orders of the three triggers. The array starts sorted as 0, 1, 2, which
// next_permutation needs to visit every order; it returns false after 2, 1, 0 and ends the loop.
TEST(LoadingManagerTest, TheThreeConditionsInAnyOrderLoadExactlyOnce) {
    using Step = void (LoadingRig::*)();
    const std::array<Step, 3> steps{&LoadingRig::SystemsReady, &LoadingRig::BarFull,
                                    &LoadingRig::ThemesLoaded};
    std::array<int, 3> order{0, 1, 2};
    do {
        LoadingRig rig;
        const std::string name = fmt::format("order {}", fmt::join(order, ""));
        for (int step : order) {
            // Checked before each trigger, so the count must still be zero after none, one and two
            // of the conditions.
            EXPECT_EQ(rig.loadedCount, 0) << name;
            (rig.*steps[static_cast<size_t>(step)])();
        }
        EXPECT_EQ(rig.loadedCount, 1) << name;
        EXPECT_TRUE(rig.manager.Loaded()) << name;
        EXPECT_FALSE(rig.content->Visible()) << name;
        // Later triggers are ignored.
        rig.BarFull();
        rig.ThemesLoaded();
        EXPECT_EQ(rig.loadedCount, 1) << name;
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(LoadingManagerTest, ThemesThatNeverLoadKeepTheLoadingScreenUp) {
    LoadingRig rig;
    rig.SystemsReady();
    rig.BarFull();
    // The bar fires twice on purpose: with the systems that makes three triggers, but a repeat
    // must not stand in for the missing themes.
    rig.BarFull();
    EXPECT_EQ(rig.loadedCount, 0);
    EXPECT_TRUE(rig.content->Visible());
}

// Making the systems ready is enough for the report; the bar and the themes never fire here, so it
// does not wait for loading to complete.
TEST(LoadingManagerTest, OnlyAFirstGameReportsTheFirstAppStart) {
    LoadingRig first;
    first.SystemsReady();
    EXPECT_EQ(first.analytics.ftueSteps, std::vector<std::string>{"first_app_start"});
    LoadingRig later(false);
    later.SystemsReady();
    EXPECT_TRUE(later.analytics.ftueSteps.empty());
}

// The whole start-up, headless.
// The bar takes a short minimum when the game is ready at once, and otherwise waits for it,
// still moving, without ever filling ahead of it.
TEST(ShellStartTest, TheLoadingBarFollowsTheGamesReadiness) {
    ShellHarness quick;
    quick.Start();
    // Half the minimum is too early to leave. The next wait adds a full minimum, so 1.5 times the
    // minimum has passed when home is expected, which leaves room for the screen change.
    quick.Seconds(UIBehaviour_Loading::MinFillSeconds / 2);
    EXPECT_EQ(quick.CurrentScreen(), "loading");
    quick.Seconds(UIBehaviour_Loading::MinFillSeconds);
    EXPECT_EQ(quick.CurrentScreen(), "home");

    ShellHarness slow;
    slow.Start();
    bool ready = false;
    // Replaces the readiness check with a local flag, so the wait lasts as long as the test wants.
    slow.shell->loadingScreen.SetReadiness([&ready] { return ready; });
    slow.Seconds(3);
    EXPECT_EQ(slow.CurrentScreen(), "loading");
    // After three seconds the bar must have passed the middle yet stay at or below WaitingShare,
    // the part it may fill while the game is not ready.
    EXPECT_GT(slow.shell->loadingScreen.BarValue(), 0.5f);
    EXPECT_LE(slow.shell->loadingScreen.BarValue(), UIBehaviour_Loading::WaitingShare);
    ready = true;
    // Once the flag flips, the rest of the bar and the change of screen must fit into three
    // frames.
    slow.Frames(3);
    EXPECT_EQ(slow.CurrentScreen(), "home");
}

TEST(ShellStartTest, FirstLaunchWithTheFlagOnGoesStraightIntoTheFirstGame) {
    HarnessOptions options;
    options.remoteValues[ConfigKeys::FirstLaunchToGameplay] = "true";
    ShellHarness app(nullptr, options);
    app.StartAndLoad();
    EXPECT_EQ(app.flow.calls, std::vector<std::string>{"start home"});
    EXPECT_EQ(app.CurrentScreen(), "gameplay");
    EXPECT_EQ(app.analytics.Count("first_app_start"), 1);

    // Later in the run the player reaches the home screen: a later showing.
    app.home.Activate();
    app.Frames(2);
    // Home was skipped at launch, so reaching it from the game does not count as the first home
    // menu and brings the top bar and the home sound at once.
    EXPECT_EQ(app.analytics.Count("first_home_menu"), 0);
    EXPECT_TRUE(app.shell->homeScreen.TopBar()->Visible());
    EXPECT_EQ(app.sounds.Count(ShellSounds::Home), 1);
}

TEST(ShellStartTest, FirstLaunchWithTheFlagOffShowsHomeWithoutTheTopBar) {
    ShellHarness app;
    app.Start();
    app.Frames(3);
    EXPECT_EQ(app.CurrentScreen(), "loading") << "the bar is still filling";
    app.Seconds(2);
    EXPECT_EQ(app.CurrentScreen(), "home");
    EXPECT_TRUE(app.flow.calls.empty());
    EXPECT_EQ(app.analytics.Count("first_home_menu"), 1);
    EXPECT_FALSE(app.shell->homeScreen.TopBar()->Visible());
    EXPECT_EQ(app.sounds.Count(ShellSounds::SplashToHome), 1);
    EXPECT_EQ(app.sounds.Count(ShellSounds::Home), 0) << "no home sound on the first showing";

    // Back from settings: a later showing, with the top bar and the home sound.
    app.shell->settingsState.Activate();
    app.ui.Back();
    app.Frames(1);
    EXPECT_TRUE(app.shell->homeScreen.TopBar()->Visible());
    EXPECT_EQ(app.sounds.Count(ShellSounds::Home), 1);
    EXPECT_EQ(app.analytics.Count("first_home_menu"), 1);
}

TEST(ShellStartTest, ALaterLaunchIsNoFirstGameEvenWithTheFlagOn) {
    auto store = std::make_shared<MemoryPreferencesStore>();
    {
        // The inner scope ends the first run before the second one opens the same store; the
        // shared pointer keeps the store alive between them.
        ShellHarness first(store);
        first.StartAndLoad();
    }
    HarnessOptions options;
    options.remoteValues[ConfigKeys::FirstLaunchToGameplay] = "true";
    ShellHarness second(store, options);
    second.StartAndLoad();
    EXPECT_EQ(second.CurrentScreen(), "home");
    EXPECT_TRUE(second.flow.calls.empty());
    // The flag is on in this run, yet what the first run saved is enough to suppress both the
    // first-game path and its analytics steps.
    EXPECT_TRUE(second.analytics.ftueSteps.empty());
    EXPECT_TRUE(second.shell->homeScreen.TopBar()->Visible());
}

TEST(ShellStartTest, AReadyGroveUpgradeOpensTheGroveInsteadOfTheSplashSound) {
    ShellHarness app;
    int opened = 0;
    // Both hooks are replaced before the start, because the decision between grove and splash
    // sound is made while the home screen comes up during loading.
    app.shell->mainStateInitializer.groveUpgradePending = [] { return true; };
    app.shell->mainStateInitializer.openGrove = [&opened] { ++opened; };
    app.StartAndLoad();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(app.sounds.Count(ShellSounds::SplashToHome), 0);
}

TEST(ShellStartTest, PlayButtonsNeverRiseAboveTheirLimit) {
    ShellHarness app;
    app.StartAndLoad();
    const Node* area = app.shell->homeScreen.Root()->Find("play_buttons_anchor/play_buttons");
    ASSERT_NE(area, nullptr);
    // The untouched position is the baseline for both halves: a reload must keep it when there is
    // room and lower it when there is not.
    const float restY = area->LocalPosition().y;
    app.shell->mainStateInitializer.ReloadView();
    app.Frames(2);
    EXPECT_EQ(area->LocalPosition().y, restY) << "room enough on a 9:16 screen";

    // A short UI squeezes the bottom-anchored play buttons up into the title.
    app.engine.GetScene().SetUiReferenceResolution({1080, 1080}, 1);
    app.Frames(1);
    app.shell->mainStateInitializer.ReloadView();
    app.Frames(2);
    // A smaller y is lower on the screen, so the area has been pushed down from its resting place.
    EXPECT_LT(area->LocalPosition().y, restY);
    const Node* top = app.shell->homeScreen.Root()->Find("play_buttons_anchor/play_buttons/play_buttons_top");
    const Node* limit = app.shell->homeScreen.Root()->Find("play_buttons_top_limit");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(limit, nullptr);
    // The check compares world positions because the two nodes have different parents; the small
    // margin absorbs float rounding.
    EXPECT_LE(top->Position().y, limit->Position().y + 0.01f);
}

}  // namespace
}  // namespace mahjong
