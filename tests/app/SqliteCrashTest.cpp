// A writer process is killed at random moments during a long run of saves; after every
// kill the store must open cleanly, pass SQLite's integrity check and hold one whole save:
// every key carries the same generation, never a mix of two.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "TempDir.h"
#include "app/storage/SqlitePreferencesStore.h"

namespace mahjong {
namespace {

constexpr int kKeys = 24;
constexpr const char* kGenerationKey = "generation";

// Builds a value that names its generation and key, so a leftover from another save cannot pass
// for the right one: generation 7, key 2 gives "7:2:" followed by 1500 times the letter c.
std::string Payload(long generation, int key) {
    // Large enough that one save spans many pages.
    return std::to_string(generation) + ":" + std::to_string(key) + ":" + std::string(1500, 'a' + key % 26);
}

// Runs in the forked child and leaves through _exit, which skips the exit handlers and buffers
// copied from the test process. The exit codes tell a failed open (3) from a failed save (4).
[[noreturn]] void RunWriter(const std::string& path) {
    auto store = SqlitePreferencesStore::Open(path);
    if (!store) _exit(3);
    // Goes on from the last committed generation, so the number keeps growing over all rounds.
    long generation = std::atol(store->GetString(kGenerationKey, "0").c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {  // in case the parent never kills us
        ++generation;
        for (int k = 0; k < kKeys; ++k)
            store->SetString("key" + std::to_string(k), Payload(generation, k));
        // Part of the same save as the keys: after a kill, this number says which payloads must be
        // there.
        store->SetString(kGenerationKey, std::to_string(generation));
        if (!store->Save()) _exit(4);
    }
    _exit(0);
}

TEST(SqliteCrash, AKilledWriterLeavesEitherThePreviousOrTheNewSave) {
    testing::TempDir dir;
    const std::string path = dir.File("save.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Between half a millisecond and 30 milliseconds, so kills can land in the opening as well as
    // amid saves.
    std::uniform_int_distribution<int> delayMicros(500, 30000);

    long lastGeneration = 0;
    int kills = 0;
    // Shorter than the writer's own ten seconds.
    const auto testDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    for (int round = 0; round < 40 && std::chrono::steady_clock::now() < testDeadline; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // RunWriter does not return, so the child never reaches the checks below.
        if (child == 0) RunWriter(path);

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the store is opened again, since its file locks end with
        // it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended by an exit code was not interrupted, so the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        ++kills;

        auto store = SqlitePreferencesStore::Open(path);
        ASSERT_NE(store, nullptr) << "round " << round;
        ASSERT_TRUE(store->QuarantinedPath().empty()) << "round " << round << ": the file was damaged";
        ASSERT_TRUE(store->IntegrityOk()) << "round " << round;
        const long generation = std::atol(store->GetString(kGenerationKey, "0").c_str());
        // Many saves may have been added since the last round, but the number must never go back.
        ASSERT_GE(generation, lastGeneration) << "round " << round << ": a committed save was lost";
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "key" + std::to_string(k);
            // The kill can come before the first commit; then no key may exist at all.
            if (generation == 0) {
                ASSERT_FALSE(store->HasKey(key)) << "round " << round;
            } else {
                ASSERT_EQ(store->GetString(key), Payload(generation, k)) << "round " << round << ", " << key;
            }
        }
        lastGeneration = generation;
    }
    RecordProperty("generations", std::to_string(lastGeneration));
    // On a slow machine the deadline can end the loop early, and fewer than 20 rounds would be too
    // thin a test.
    EXPECT_GE(kills, 20);
    EXPECT_GT(lastGeneration, 0) << "the writer never completed a save";
}

}  // namespace
}  // namespace mahjong
