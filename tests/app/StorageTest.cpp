/*
 * Plays whole launches of the game against an in-memory store. A changed variable queues a
 * notification, a step of the fake frame loop delivers it, and the save group then writes what is
 * dirty and commits the store. Each test owns its store and builds a Launch over it, so a second
 * Launch over the same store stands for the next start of the game. Values are loaded when storage
 * is initialized, so stored keys and subscriptions that should see the load are set up before
 * that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/conditions/Condition_IsFirstGame.h"
#include "app/core/FrameStepper.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "app/storage/StorageSystem.h"
#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Log.h"

namespace mahjong {

// The member default of 72 differs from the 10 that Launch configures, so a record built from its
// type can be told from one reset to the variable's default.
struct SavedBoard {
    int pairsLeft = 72;
    std::string layout;
};
MAHJONG_JSON_RECORD(SavedBoard, pairsLeft, layout)

namespace {

// One launch of the game over a given store: the variables, one save group and storage.
struct Launch {
    explicit Launch(MemoryPreferencesStore& store) : store(store) {}

    // The group is enabled before storage loads; the test that delays storage keeps the same order
    // by hand.
    void Start() {
        data.Enable();
        storage.Initialize();
    }

    // Held by reference, so what one launch saved is still there for the next; the store must
    // outlive the launch.
    MemoryPreferencesStore& store;
    // Members are built in the order they are declared, and the order matters: the variables take
    // the loop's dispatcher, the group takes the addresses of the variables and the event, and
    // storage takes the group.
    FakeFrameLoop loop;
    IntVariable level{loop.dispatcher, "PlayerData_Level", 0};
    BoolVariable sounds{loop.dispatcher, "PlayerData_Sounds", true};
    RecordVariable<SavedBoard> board{loop.dispatcher, "PlayerData_Board", SavedBoard{10, "turtle"}};
    SimpleEvent saveNow;
    TessalyGameData data{"PlayerData", {&level, &sounds, &board}, {&saveNow}};
    StorageSystem storage{store, loop.updaters, TessalyGameConfig_Storage{true, {&data}}};
    Condition_IsFirstGame firstGame{storage};
};

TEST(Storage, AFirstLaunchKeepsDefaultsIsAFirstGameAndWritesTheMarker) {
    MemoryPreferencesStore store;
    Launch launch(store);
    // Capturing starts before Start, because the messages checked below are logged while loading.
    ScopedLogCapture log;
    launch.Start();
    EXPECT_TRUE(log.Contains("Loading storage..."));
    EXPECT_TRUE(log.Contains("NOT loaded data [PlayerData]..."));
    EXPECT_TRUE(launch.firstGame.IsValid());
    EXPECT_FALSE(Condition_IsFirstGame(launch.storage, /*isNot=*/true).IsValid());
    EXPECT_TRUE(launch.storage.Initialized());
    EXPECT_EQ(launch.board.Value().layout, "turtle");
    // This marker is what makes the next launch a later one, as the following test shows.
    EXPECT_EQ(store.Committed().at("usePlayerPrefs"), "true");
}

// The first launch is a temporary that starts and ends with no value changed. The second still
// finds its data loaded, though no variable was ever set.
TEST(Storage, ALaterLaunchIsNotAFirstGameEvenIfNothingElseWasSaved) {
    MemoryPreferencesStore store;
    { Launch(store).Start(); }
    Launch second(store);
    second.Start();
    EXPECT_FALSE(second.firstGame.IsValid());
    EXPECT_TRUE(second.data.loaded);
}

TEST(Storage, ChangesAreSavedOnceAFrameAndLoadedOnTheNextLaunch) {
    MemoryPreferencesStore store;
    {
        Launch launch(store);
        launch.Start();
        // Starting can commit by itself, so saves are counted from here rather than from zero.
        const int savesAfterStart = store.SaveCount();
        launch.level.Value(3);
        launch.sounds.Value(false);
        launch.level.Value(4);
        launch.loop.Step();  // notifications arrive: one save asked for
        EXPECT_EQ(store.SaveCount(), savesAfterStart + 1);
        EXPECT_EQ(store.Committed().at("PlayerData_Level"), "4");
        EXPECT_EQ(store.Committed().at("PlayerData_Sounds"), "False");
        EXPECT_EQ(store.Committed().count("PlayerData_Board"), 0u);  // never dirty, never written
        // With nothing dirty, further frames commit nothing.
        launch.loop.Frames(3);
        EXPECT_EQ(store.SaveCount(), savesAfterStart + 1);
    }
    Launch next(store);
    int notified = 0;
    // Subscribed before Start, so that the notification queued by loading is counted.
    Subscription sub1 = next.level.SubscribeScoped([&] { ++notified; });
    next.Start();
    EXPECT_EQ(next.level.Value(), 4);
    EXPECT_FALSE(next.sounds.Value());
    EXPECT_FALSE(next.level.isDirty());
    next.loop.Step();
    EXPECT_EQ(notified, 1);  // a loaded value is announced like any set
}

TEST(Storage, AMalformedStoredRecordResetsOnlyItself) {
    MemoryPreferencesStore store;
    // With the marker present this is a later launch, and the keys below are read as its saved
    // data.
    store.SetString("usePlayerPrefs", "true");
    store.SetString("PlayerData_Level", "12");
    // The closing brace is missing and the count is a text, so the record can't be read; the keys
    // beside it are sound and must still load.
    store.SetString("PlayerData_Board", R"({"pairsLeft": "lots")");
    store.SetString("PlayerData_Sounds", "False");
    Launch launch(store);
    int boardNotified = 0;
    Subscription sub2 = launch.board.SubscribeScoped([&] { ++boardNotified; });
    ScopedLogCapture log;
    launch.Start();
    launch.loop.Step();
    EXPECT_EQ(launch.level.Value(), 12);
    EXPECT_FALSE(launch.sounds.Value());
    EXPECT_EQ(launch.board.Value().layout, "turtle");
    // Falling back to the default is silent, unlike a successful load, which notifies.
    EXPECT_EQ(boardNotified, 0);
    EXPECT_TRUE(log.Contains("Error deserializing PlayerData_Board"));
}

TEST(Storage, ForceSerializeIsSavedNextFrameEvenWhenUnchanged) {
    MemoryPreferencesStore store;
    Launch launch(store);
    launch.Start();
    // An edit through ValueRef goes unnoticed by the variable; ForceSerialize is what marks it for
    // saving.
    launch.board.ValueRef().pairsLeft = 9;
    launch.board.ForceSerialize();
    EXPECT_TRUE(launch.data.ShouldSave());
    launch.loop.Step();
    EXPECT_EQ(store.Committed().at("PlayerData_Board"), R"({"pairsLeft":9,"layout":"turtle"})");
    launch.board.ForceSerialize();
    launch.loop.Step();
    EXPECT_EQ(store.Committed().at("PlayerData_Board"), R"({"pairsLeft":9,"layout":"turtle"})");
}

TEST(Storage, ASaveAskedForBeforeStorageIsReadyWaitsForIt) {
    MemoryPreferencesStore store;
    store.SetString("usePlayerPrefs", "true");  // a later launch: loading keeps unsaved keys as they are
    Launch launch(store);
    launch.data.Enable();
    // The group is initialized by hand while storage itself is not, which leaves it with a request
    // it can't carry out yet.
    launch.data.Initialize(launch.storage);
    launch.level.Value(2);
    launch.loop.Frames(3);
    EXPECT_EQ(store.SaveCount(), 0);
    // Three frames have passed and the request is still pending, not dropped.
    EXPECT_TRUE(launch.data.ShouldSave());
    launch.storage.Initialize();
    launch.loop.Step();
    EXPECT_EQ(store.Committed().at("PlayerData_Level"), "2");
}

TEST(Storage, SaveEventsAndForceSaveWriteAtOnce) {
    MemoryPreferencesStore store;
    Launch launch(store);
    launch.Start();
    launch.level.Value(7);
    // The loop is not stepped anywhere in this test, so the writes below happen inside Invoke and
    // ForceSave.
    launch.saveNow.Invoke();
    EXPECT_EQ(store.Committed().at("PlayerData_Level"), "7");
    launch.data.ForceSave();
    // ForceSave writes untouched values too: neither the board nor the sounds changed here.
    EXPECT_EQ(store.Committed().at("PlayerData_Board"), R"({"pairsLeft":10,"layout":"turtle"})");
    EXPECT_EQ(store.Committed().at("PlayerData_Sounds"), "True");
}

TEST(Storage, AFailedCommitIsCarriedByTheNextSave) {
    MemoryPreferencesStore store;
    Launch launch(store);
    launch.Start();
    store.FailSaves(true);
    launch.level.Value(5);
    launch.loop.Step();
    EXPECT_EQ(store.Committed().count("PlayerData_Level"), 0u);
    store.FailSaves(false);
    // Only the sounds change now, yet the level from the failed commit must go out with them.
    launch.sounds.Value(false);
    launch.loop.Step();
    EXPECT_EQ(store.Committed().at("PlayerData_Level"), "5");
}

// The last change before the disk filled up must not wait for another change to be saved.
TEST(Storage, AFailedCommitIsRetriedByTheLoopWithoutAFurtherChange) {
    MemoryPreferencesStore store;
    Launch launch(store);
    launch.Start();
    store.FailSaves(true);
    launch.level.Value(5);
    launch.loop.Step();
    const int attempts = store.SaveAttempts();
    // Long enough for the pause between attempts to reach its maximum, so both the lower and the
    // upper bound below mean something.
    launch.loop.Advance(TessalyGameData::kMaxRetrySeconds * 3);
    EXPECT_GT(store.SaveAttempts(), attempts) << "retried";
    EXPECT_LT(store.SaveAttempts(), attempts + 10) << "with a growing pause, not every frame";
    store.FailSaves(false);
    // One second more than the longest pause, so a retry is bound to fall inside it.
    launch.loop.Advance(TessalyGameData::kMaxRetrySeconds + 1);
    EXPECT_EQ(store.Committed().at("PlayerData_Level"), "5");
}

TEST(Storage, LegacyDataCountsAsLoadedAndIsWrittenOut) {
    MemoryPreferencesStore store;
    // An old key with no marker beside it: the data is migrated, and the launch is not a first
    // game.
    store.SetString("Coins", "250");
    Launch launch(store);
    launch.Start();
    EXPECT_TRUE(launch.storage.Migrated());
    EXPECT_FALSE(launch.firstGame.IsValid());
    // The level was never changed but is written all the same, whereas a plain first launch leaves
    // untouched values out of the store.
    EXPECT_EQ(store.Committed().at("PlayerData_Level"), "0");
}

TEST(Storage, WithThePreferencesStoreSwitchedOffNothingIsReadOrWritten) {
    MemoryPreferencesStore store;
    store.SetString("usePlayerPrefs", "true");
    store.SetString("PlayerData_Level", "12");
    Launch launch(store);
    // Must be switched off before Start, since that is when stored values would be read.
    launch.storage.config().usePlayerPrefs = false;
    launch.Start();
    EXPECT_EQ(launch.level.Value(), 0);
    launch.level.Value(3);
    launch.loop.Step();
    // Read with GetString rather than Committed, because the test set this key without committing
    // it.
    EXPECT_EQ(store.GetString("PlayerData_Level"), "12");
}

}  // namespace
}  // namespace mahjong
