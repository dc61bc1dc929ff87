/*
 * Tests the Facade, which passes commands and events between services and callers by name, and the
 * UISystem, which keeps a history of UI states. The Facade tests register handlers under an
 * owner's address and check results, waiting requests and what is left after an owner goes. The UI
 * tests share a fixture that writes each transition into a list of strings, so the order of
 * notifications can be compared along with the history.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/facade/Commands.h"
#include "app/facade/Facade.h"
#include "app/ui/UISystem.h"

namespace mahjong {
namespace {

TEST(Facade, ACommandNobodyHandlesYieldsTheDefault) {
    Facade facade;
    // The default is a value-initialised result: an empty string here, false below.
    EXPECT_EQ(facade.Execute<std::string>(LocalizationCommands::Localize, std::string("play")), "");
    EXPECT_FALSE(facade.Execute<bool>(GamesManagerCommands::IsQADevice));
    facade.Execute(AppReviewCommands::AskForReview);  // nothing happens
}

TEST(Facade, ExecuteRunsEveryServiceAndReturnsTheLastResult) {
    Facade facade;
    // The two integers serve only as distinct addresses that name the owners; their values are not
    // used.
    int serviceA = 0;
    int serviceB = 0;
    std::vector<std::string> tracked;
    facade.RegisterCommand(
        AttributionCommands::TrackEvent,
        [&](const std::any& arg) {
            tracked.push_back("a:" + std::any_cast<std::string>(arg));
            return CommandResult{};
        },
        &serviceA);
    facade.RegisterCommand(
        AttributionCommands::TrackEvent,
        [&](const std::any& arg) {
            tracked.push_back("b:" + std::any_cast<std::string>(arg));
            return CommandResult{};
        },
        &serviceB);
    facade.RegisterCommand(
        LocalizationCommands::LocalizeFormatted,
        [](const std::any& arg) {
            const auto& a = std::any_cast<const LocalizeFormattedArgument&>(arg);
            return CommandResult{a.key + "(" + a.arguments.at(0) + ")"};
        },
        &serviceA);

    // Wrapped in std::string because std::any keeps the exact type: a bare literal would be held
    // as a const char*, and the handlers' any_cast to std::string would throw.
    facade.Execute(AttributionCommands::TrackEvent, std::string("level_5"));
    // Both services ran, in the order they registered.
    EXPECT_EQ(tracked, (std::vector<std::string>{"a:level_5", "b:level_5"}));
    EXPECT_EQ(facade.Execute<std::string>(LocalizationCommands::LocalizeFormatted,
                                          LocalizeFormattedArgument{"level_x", {"5"}}),
              "level_x(5)");
    // Asking for a result of another type gives that type's default.
    EXPECT_FALSE(
        facade.Execute<bool>(LocalizationCommands::LocalizeFormatted, LocalizeFormattedArgument{"k", {"1"}}));

    // One call takes away both commands of this owner. LocalizeFormatted had no other handler and
    // is no longer supported, while TrackEvent still has serviceB's.
    facade.UnregisterCommands(&serviceA);
    EXPECT_FALSE(facade.Supports(LocalizationCommands::LocalizeFormatted));
    EXPECT_TRUE(facade.Supports(AttributionCommands::TrackEvent));
}

TEST(Facade, LazyCommandsAreAnsweredOnceAServiceCanAnswer) {
    Facade facade;
    std::vector<bool> answers;
    // The handles are kept in variables because a request lasts only as long as its handle. The
    // second asker negates its answer so the two can be told apart.
    Subscription first = facade.ExecuteLazy<bool>(GamesManagerCommands::IsQADevice, {},
                                                  [&](bool qa) { answers.push_back(qa); });
    Subscription second = facade.ExecuteLazy<bool>(GamesManagerCommands::IsQADevice, {},
                                                   [&](bool qa) { answers.push_back(!qa); });
    // An asker gone before the answer is not called.
    Subscription dropped = facade.ExecuteLazy<bool>(GamesManagerCommands::IsQADevice, {},
                                                    [&](bool) { answers.push_back(false); });
    dropped.Reset();
    EXPECT_TRUE(answers.empty());
    // Three requests were made and one was dropped.
    EXPECT_EQ(facade.PendingLazyCount(), 2u);

    int owner = 0;
    // Registering is what sets off the answers; no further call is needed.
    facade.RegisterCommand(
        GamesManagerCommands::IsQADevice, [](const std::any&) { return CommandResult{true}; }, &owner);
    // The handler returns true, so the first asker stores true and the second, negating, false.
    // The order is that of asking, and a third entry would mean the dropped asker had been called.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(facade.PendingLazyCount(), 0u);
    Subscription late = facade.ExecuteLazy<bool>(GamesManagerCommands::IsQADevice, {},
                                                 [&](bool qa) { answers.push_back(qa); });
    EXPECT_EQ(answers.size(), 3u);  // answered at once now
}

TEST(Facade, ServiceEventsEndWithTheirHandles) {
    Facade facade;
    int viewCalls = 0;
    int otherCalls = 0;
    // Holds the handles as a view would, so that clearing the vector ends all its subscriptions
    // together.
    std::vector<Subscription> view;
    view.push_back(
        facade.AddSubscriber(LocalizationEvents::LanguageChanged, [&](const std::any&) { ++viewCalls; }));
    view.push_back(
        facade.AddSubscriber(LocalizationEvents::LanguageChanged, [&](const std::any&) { ++viewCalls; }));
    Subscription other =
        facade.AddSubscriber(LocalizationEvents::LanguageChanged, [&](const std::any&) { ++otherCalls; });
    facade.RaiseEvent(LocalizationEvents::LanguageChanged);
    view.clear();
    facade.RaiseEvent(LocalizationEvents::LanguageChanged);
    // The first raise reached both of the view's listeners and the second neither, while the other
    // listener heard both raises.
    EXPECT_EQ(viewCalls, 2);
    EXPECT_EQ(otherCalls, 2);
    // Raising an event without subscribers must pass quietly.
    facade.RaiseEvent("NobodyListens.Event");
}

class UISystemTest : public ::testing::Test {
protected:
    // Declared before the states because they are built with it: members are constructed in this
    // order and destroyed in reverse, so ui outlives them.
    UISystem ui;
    UIState home{ui, "home"};
    UIState gameplay{ui, "gameplay"};
    UIState themes{ui, "themes"};
    UIStatePopup noMoves{ui, "no_moves"};
    UIStatePopup settings{ui, "settings"};
    UIStatePassivePopup toast{ui, "toast"};
    std::vector<std::string> events;

    void SetUp() override {
        // Just home and gameplay are roots. themes is a full state that is not a root, so
        // activating it adds to the history instead of clearing it.
        ui.AddRootState(home);
        ui.AddRootState(gameplay);
        subscriptions.push_back(
            ui.onStatesWillTransition.SubscribeScoped([this](UIStateBase* from, UIStateBase* to) {
                events.push_back("will:" + Name(from) + ">" + Name(to));
            }));
        subscriptions.push_back(ui.onStateChanged.SubscribeScoped([this](UIStateBase* state, bool popup) {
            events.push_back("changed:" + Name(state) + (popup ? "(popup)" : ""));
        }));
    }
    // The transition from nothing to the first state passes a null state, which is logged as
    // "none".
    static std::string Name(const UIStateBase* s) { return s != nullptr ? s->Name() : "none"; }
    // Declared last and so destroyed first: the listeners end while events and ui, which they use,
    // still exist.
    std::vector<Subscription> subscriptions;
};

TEST_F(UISystemTest, RootsClearTheHistoryOthersArePushedAndBackReturns) {
    home.Activate();
    themes.Activate();
    settings.Activate();
    EXPECT_EQ(ui.History().size(), 3u);
    EXPECT_TRUE(ui.IsCurrent(settings));
    // A popup leaves the state under it shown, whereas themes, being a full state, hides home.
    EXPECT_TRUE(ui.IsShown(themes));
    EXPECT_FALSE(ui.IsShown(home));

    EXPECT_TRUE(ui.Back());
    EXPECT_TRUE(ui.IsCurrent(themes));
    gameplay.Activate();
    // gameplay is a root, so home and themes leave the history, and with one state left Back has
    // nowhere to go and returns false.
    EXPECT_EQ(ui.History().size(), 1u);
    EXPECT_FALSE(ui.Back());
    // Each change logs a "will" entry and then a "changed" one. Clearing the history for gameplay
    // adds no entry for home, and the refused Back adds none at all.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "will:none>home", "changed:home", "will:home>themes", "changed:themes",
                          "will:themes>settings", "changed:settings(popup)", "will:settings>themes",
                          "changed:themes", "will:themes>gameplay", "changed:gameplay"}));
}

TEST_F(UISystemTest, ActivatingAStateInTheHistoryClosesTheStatesAboveIt) {
    gameplay.Activate();
    noMoves.Activate();
    settings.Activate();
    noMoves.Activate();
    // noMoves was already below settings, so the history is cut back to it instead of holding it
    // twice.
    EXPECT_EQ(ui.History(), (std::vector<UIStateBase*>{&gameplay, &noMoves}));
    noMoves.Activate();  // already current: nothing
    EXPECT_EQ(ui.History().size(), 2u);
    settings.Activate();
    // Takes away settings and noMoves in one call and stops at gameplay, which is not a popup.
    ui.CloseAllPopups();
    EXPECT_TRUE(ui.IsCurrent(gameplay));
    EXPECT_EQ(ui.History().size(), 1u);
}

TEST_F(UISystemTest, PassivePopupsShowWithoutTakingFocus) {
    gameplay.Activate();
    toast.Activate();
    // toast is shown, yet the current state does not change, unlike with the settings popup below.
    EXPECT_TRUE(ui.IsCurrent(gameplay));
    EXPECT_TRUE(ui.IsShown(toast));
    EXPECT_EQ(events.back(), "changed:toast(popup)");
    ui.Close(toast);
    EXPECT_FALSE(ui.IsShown(toast));
    settings.Activate();
    ui.Close(settings);
    // Closing the current popup by name hands the focus back to the state beneath it, as Back
    // does.
    EXPECT_TRUE(ui.IsCurrent(gameplay));
}

}  // namespace
}  // namespace mahjong
