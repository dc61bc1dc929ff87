/*
 * Checks when gameplay input is blocked or paused and when the blocking overlay is shown. Named
 * processes are opened and closed through the handler and kept in a shared variable, which the
 * overlay watches as well. The UI states decide about the pause. Changes of the variable reach its
 * subscribers only when the frame loop steps, whereas the handler answers at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/core/FrameStepper.h"
#include "gameplay/input/InputsBlocker.h"
#include "gameplay/input/InputsHandler.h"

namespace mahjong {
namespace {

class InputsTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    UISystem ui;
    UIState home{ui, "home"};
    UIState gameplay{ui, "gameplay"};
    UIStatePopup noMoves{ui, "no_moves"};
    ProcessesVariable processes{loop.dispatcher, "global_input_block_processes"};
    InputsHandler inputs{ui, gameplay, processes};

    void SetUp() override {
        ui.AddRootState(home);
        ui.AddRootState(gameplay);
        inputs.Enable();
        // Gameplay has to be the active state here, because any other active state counts as a
        // pause and would block input in every test.
        gameplay.Activate();
    }
};

TEST_F(InputsTest, AnyOpenProcessBlocksGameplayInput) {
    EXPECT_FALSE(inputs.GameplayBlocked());
    inputs.AddBlockerProcess(BlockerProcesses::Shuffle);
    EXPECT_TRUE(inputs.GameplayBlocked());
    EXPECT_FALSE(inputs.GameplayPaused());
    EXPECT_TRUE(inputs.HasProcess("shuffle"));
    inputs.RemoveBlockerProcess(BlockerProcesses::Shuffle);
    EXPECT_FALSE(inputs.GameplayBlocked());
}

TEST_F(InputsTest, TwoOwnersOfOneNameBlockUntilBothReleased) {
    inputs.AddBlockerProcess(BlockerProcesses::RewardsClaimed);
    inputs.AddBlockerProcess(BlockerProcesses::RewardsClaimed);
    inputs.RemoveBlockerProcess(BlockerProcesses::RewardsClaimed);
    EXPECT_TRUE(inputs.GameplayBlocked());
    inputs.RemoveBlockerProcess(BlockerProcesses::RewardsClaimed);
    EXPECT_FALSE(inputs.GameplayBlocked());
    inputs.RemoveBlockerProcess("never_added");  // nothing happens
    // One name is added with a count of 3 and another once. Clearing drops both whatever their
    // counts, without matching removals.
    inputs.AddBlockerProcess("a", 3);
    inputs.AddBlockerProcess("b");
    inputs.ClearAllBlockers();
    EXPECT_FALSE(inputs.GameplayBlocked());
}

TEST_F(InputsTest, APopupOverGameplayPausesButTheEmptyPopupDoesNot) {
    noMoves.Activate();
    EXPECT_TRUE(inputs.GameplayPaused());
    EXPECT_TRUE(inputs.GameplayBlocked());
    ui.EmptyPopup().Activate();
    EXPECT_FALSE(inputs.GameplayPaused());
    // Leaving gameplay for another root state pauses it too, even without a popup.
    home.Activate();
    EXPECT_TRUE(inputs.GameplayPaused());
}

TEST_F(InputsTest, PointerOverUIComesFromTheEngine) {
    EXPECT_FALSE(inputs.IsPointerOverUI());
    bool over = true;
    inputs.SetPointerOverUIQuery([&] { return over; });
    EXPECT_TRUE(inputs.IsPointerOverUI());
}

TEST_F(InputsTest, TheBlockerIsShownExactlyWhileAProcessIsOpen) {
    std::vector<bool> shown;
    InputsBlocker blocker(processes, [&](bool s) { shown.push_back(s); });
    inputs.AddBlockerProcess(BlockerProcesses::SplashToHomeAnimation);
    blocker.Start();
    EXPECT_TRUE(blocker.IsShown());
    inputs.RemoveBlockerProcess(BlockerProcesses::SplashToHomeAnimation);
    EXPECT_TRUE(blocker.IsShown());  // the change is announced next frame
    // Both queued changes are delivered in this step, and each reports the state at delivery. The
    // add from before Start therefore arrives as false, since the process is closed by then.
    loop.Step();
    EXPECT_FALSE(blocker.IsShown());
    blocker.Start();  // a second start does not subscribe twice
    inputs.AddBlockerProcess("x");
    loop.Step();
    // Start, then the two queued changes (the add before Start and the remove), the second
    // Start, and the last add.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true}));
}

}  // namespace
}  // namespace mahjong
