/*
 * Checks which value the remote configuration service gives for a key when shipped default files,
 * a cached earlier fetch, a new fetch and a local override file compete, and how it copes with bad
 * input and with being destroyed early. The fixture builds services over a temporary folder, an
 * in-memory store and a fake fetcher whose answer the test sets beforehand. A fetch runs on a
 * worker thread and its answer is queued in the dispatcher, so nothing reaches the caller until
 * the test steps the frame loop. The store outlives the individual services, so building a second
 * one plays the part of the next run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/core/FrameStepper.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "base/Log.h"
#include "services/remoteconfig/HttpRemoteConfigFetcher.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace mahjong {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test. The process id keeps parallel test processes apart and the
// counter keeps folders within one process apart; whatever an earlier process with the same id
// left behind is removed first.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = fs::temp_directory_path() /
                ("mahjong-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempFolder() {
        // With an error code remove_all() reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path file = _path / name;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a service can read it.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Path(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

// Answers what the test sets; can hold its answer until released, as a slow network would.
class FakeFetcher final : public IRemoteConfigFetcher {
public:
    // The service takes ownership of the fetcher, so the test keeps hold of this part through a
    // shared pointer to set answers and count calls. It also carries over from one service's
    // fetcher to the next.
    struct Shared {
        std::mutex mutex;
        std::condition_variable released;
        bool hold = false;
        int calls = 0;
        RemoteConfigFetchResult result;
    };
    explicit FakeFetcher(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}
    RemoteConfigFetchResult Fetch() override {
        std::unique_lock<std::mutex> lock(_shared->mutex);
        ++_shared->calls;
        // Waiting gives up the mutex, which lets the test take it to clear hold. When hold is
        // already false this goes straight on, and the result is copied while the lock is still
        // held.
        _shared->released.wait(lock, [&] { return !_shared->hold; });
        return _shared->result;
    }

private:
    std::shared_ptr<Shared> _shared;
};

// Services are locals of the test bodies, so they are gone before the loop, folder and store they
// refer to.
class RemoteConfigServiceTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    TempFolder folder;
    MemoryPreferencesStore store;
    std::shared_ptr<FakeFetcher::Shared> remote = std::make_shared<FakeFetcher::Shared>();

    // Every call gives a fresh service over the same folder and store. The override file does not
    // exist unless the test writes it, and without a fetcher the service has only its local
    // sources.
    std::unique_ptr<RemoteConfigService> MakeService(bool withFetcher = true) {
        RemoteConfigService::Options options;
        options.defaultsPaths = {folder.Path("defaults")};
        options.overridePath = folder.Path("data/remote_config.json");
        options.cache = &store;
        if (withFetcher) options.fetcher = std::make_unique<FakeFetcher>(remote);
        return std::make_unique<RemoteConfigService>(loop.dispatcher, std::move(options));
    }

    // Runs frames until the fetch has answered (the worker posts through the dispatcher).
    void WaitForAnswer(const RemoteConfigService& service) {
        // At most 2000 rounds with a 1 ms sleep in each, so a lost answer fails the test instead
        // of hanging it. The assertion below leaves only this helper; the calling test carries on.
        for (int i = 0; i < 2000 && service.FetchInFlight(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            loop.Step();
        }
        ASSERT_FALSE(service.FetchInFlight());
    }

    void SetUp() override {
        folder.Write("defaults/no_ads_offers.json", R"({ "enabled": true, "min_level": 5 })");
        folder.Write("defaults/first_launch_to_gameplay.json", "true\n");
        folder.Write("defaults/greeting.json", R"("hello")");
        folder.Write("defaults/broken.json", "{ not json");
        folder.Write("defaults/notes.txt", "ignored");
    }
};

// The key is the file name without its extension. An object is returned as compact JSON, a string
// without its quotes, and text that does not parse is returned as it stands.
TEST_F(RemoteConfigServiceTest, ShippedDefaultsAreReadFromOneFilePerKey) {
    auto service = MakeService();
    EXPECT_EQ(service->GetString("no_ads_offers"), R"({"enabled":true,"min_level":5})");
    EXPECT_TRUE(service->GetBool("first_launch_to_gameplay"));
    EXPECT_EQ(service->GetString("greeting"), "hello");
    EXPECT_EQ(service->GetString("broken"), "{ not json");  // the record reports it
    EXPECT_EQ(service->GetString("notes"), "");
    EXPECT_EQ(service->GetString("unknown"), "");
    EXPECT_FALSE(service->GetBool("unknown"));
}

TEST_F(RemoteConfigServiceTest, GetBoolReadsWordsAndNumbers) {
    // Case does not matter for the words, and a number is true when it is not zero, so 2.5 is
    // true. A word that is neither true nor false, such as "yes", counts as false.
    folder.Write("data/remote_config.json",
                 R"({"a": true, "b": "TRUE", "c": "false", "d": 1, "e": "0", "f": "yes", "g": 2.5})");
    auto service = MakeService();
    const std::pair<const char*, bool> cases[] = {{"a", true},  {"b", true},  {"c", false}, {"d", true},
                                                  {"e", false}, {"f", false}, {"g", true}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(service->GetBool(key), expected) << key;
}

TEST_F(RemoteConfigServiceTest, AFetchIsAppliedOnTheMainThreadCachedAndOverriddenLocally) {
    remote->result =
        RemoteConfigFetchResult{true, {{"no_ads_offers", R"({"min_level":9})"}, {"fresh", "1"}}, ""};
    auto service = MakeService();
    std::vector<bool> answers;
    Subscription wait1 = service->Fetch([&](bool activated) { answers.push_back(activated); });
    EXPECT_TRUE(answers.empty());
    WaitForAnswer(*service);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The fetched text replaces the key's whole value and is not merged into it: the default's
    // "enabled" is gone.
    EXPECT_EQ(service->GetString("no_ads_offers"), R"({"min_level":9})");
    // Looks at the committed contents, so the fetched values must have been saved and not merely
    // set.
    EXPECT_TRUE(store.Committed().count(RemoteConfigService::kCacheKey));

    // The same values again: nothing new activated.
    Subscription wait2 = service->Fetch([&](bool activated) { answers.push_back(activated); });
    WaitForAnswer(*service);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    // A local override beats fetched values; it is re-read on every fetch.
    folder.Write("data/remote_config.json", R"({"no_ads_offers": {"min_level": 1}})");
    Subscription wait3 = service->Fetch({});
    WaitForAnswer(*service);
    EXPECT_EQ(service->GetString("no_ads_offers"), R"({"min_level":1})");
}

TEST_F(RemoteConfigServiceTest, ANextRunStartsFromTheCacheAndAFailedFetchKeepsIt) {
    remote->result = RemoteConfigFetchResult{true, {{"no_ads_offers", R"({"min_level":9})"}}, ""};
    {
        // This service is destroyed at the end of the block, so its values can reach the second
        // one only through the store.
        auto first = MakeService();
        Subscription wait4 = first->Fetch({});
        WaitForAnswer(*first);
    }
    remote->result = RemoteConfigFetchResult{false, {}, "offline"};
    auto second = MakeService();
    // Read before any fetch of this service, so the 9 instead of the default 5 comes from the
    // cache.
    EXPECT_EQ(second->GetString("no_ads_offers"), R"({"min_level":9})");
    bool answered = false;
    // Starts as true so that the false expected below must have been written by the callback.
    bool activated = true;
    ScopedLogCapture log;
    Subscription wait5 = second->Fetch([&](bool a) {
        answered = true;
        activated = a;
    });
    WaitForAnswer(*second);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(activated);
    EXPECT_EQ(second->GetString("no_ads_offers"), R"({"min_level":9})");
    EXPECT_TRUE(log.Contains("offline"));
}

TEST_F(RemoteConfigServiceTest, HostileOverrideFilesAreRefusedWithoutHangingOrCrashing) {
    // 100,000 nested arrays: a parser that recursed once per level without a limit could run out
    // of stack here.
    const std::string deep =
        "{\"no_ads_offers\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string manyKeys = "{";
    for (int i = 0; i < 100000; ++i)
        manyKeys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    manyKeys += "\"greeting\": \"many\"}";
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* logged;  // null: read as values
    };
    // Each row creates the override file in its own way. Opening a FIFO for reading can block
    // until a writer comes, and /dev/zero never ends, so both have to be refused by file type
    // before any reading. The large file is one byte over the limit. The last row is big but
    // valid, so the number of keys alone is no reason to refuse.
    const Case cases[] = {
        {"deep nesting", [&](const std::string& p) { std::ofstream(p) << deep; }, "nested deeper than"},
        {"too large",
         [&](const std::string& p) { std::ofstream(p) << std::string(kMaxRemoteConfigBytes + 1, ' '); },
         "more than the"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"100,000 keys", [&](const std::string& p) { std::ofstream(p) << manyKeys; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("data/remote_config.json");
        fs::create_directories(fs::path(path).parent_path());
        // Removes the previous row's entry itself, not what a link points to. Without this the
        // last row would write its keys through the link into /dev/zero, and making the link would
        // fail because the FIFO is in the way.
        fs::remove(path);
        c.make(path);
        // Must start before the service is built: no fetch follows, so the override is read and
        // the refusal logged during construction.
        ScopedLogCapture log;
        auto service = MakeService(false);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_EQ(service->GetString("greeting"), R"(hello)") << "the defaults hold";
        } else {
            EXPECT_EQ(service->GetString("greeting"), "many");
            EXPECT_EQ(service->GetString("k99999"), "99999");
        }
    }
}

TEST_F(RemoteConfigServiceTest, AnUnreadableCacheIsDroppedAndTheStartGoesOn) {
    // As a crash-looping start left it: text too deep for a recursive writer.
    store.SetString(RemoteConfigService::kCacheKey,
                    "{\"no_ads_offers\": " + std::string(200000, '[') + std::string(200000, ']') + "}");
    // Commits the bad text, so that the service finds it as saved by an earlier run.
    store.Save();
    ScopedLogCapture log;
    auto service = MakeService(false);
    EXPECT_TRUE(log.Contains("cached remote configuration is unreadable"));
    EXPECT_EQ(service->GetString("no_ads_offers"), R"({"enabled":true,"min_level":5})")
        << "the defaults hold";
    // The committed contents are checked, so dropping the entry must have been saved as well.
    EXPECT_FALSE(store.Committed().count(RemoteConfigService::kCacheKey))
        << "the next start does not meet it";
}

TEST_F(RemoteConfigServiceTest, CallersDuringARunningFetchShareItsAnswer) {
    // Set before the service exists, so no worker can be reading it yet and no lock is needed.
    remote->hold = true;
    remote->result = RemoteConfigFetchResult{true, {{"k", "v"}}, ""};
    auto service = MakeService();
    int answers = 0;
    Subscription wait6 = service->Fetch([&](bool) { ++answers; });
    Subscription wait7 = service->Fetch([&](bool) { ++answers; });
    // Adds 100 so that a stray call cannot be mistaken for one of the other two: the total would
    // be 102 instead of 2.
    Subscription left = service->Fetch([&](bool) { answers += 100; });
    left.Reset();  // a caller that went before the answer is not called back
    // The worker is still held, so these frames have nothing to deliver to the callers.
    loop.Frames(3);
    EXPECT_EQ(answers, 0);
    {
        // hold changes under the mutex, so the change cannot slip in between the worker's check
        // and its wait, where the notification would be lost.
        std::lock_guard<std::mutex> lock(remote->mutex);
        remote->hold = false;
    }
    remote->released.notify_all();
    WaitForAnswer(*service);
    EXPECT_EQ(answers, 2);
    // Three callers asked, but the fetcher ran once.
    EXPECT_EQ(remote->calls, 1);
}

TEST_F(RemoteConfigServiceTest, AServiceDestroyedDuringAFetchIgnoresTheLateAnswer) {
    remote->result = RemoteConfigFetchResult{true, {{"k", "v"}}, ""};
    bool answered = false;
    {
        auto service = MakeService();
        Subscription wait8 = service->Fetch([&](bool) { answered = true; });
    }  // joins the worker; its posted answer is still queued
    // Runs the dispatcher after the service has gone, when the queued answer has no service left
    // to go to.
    loop.Frames(2);
    EXPECT_FALSE(answered);
}

TEST_F(RemoteConfigServiceTest, WithoutARemoteSourceAFetchAnswersNextPass) {
    auto service = MakeService(/*withFetcher=*/false);
    bool activated = true;
    int answers = 0;
    Subscription wait9 = service->Fetch([&](bool a) {
        activated = a;
        ++answers;
    });
    // One step is enough, because no worker is involved.
    loop.Step();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(activated);
    // Whether an https address gets a fetcher depends on Supported(), so the two are compared
    // instead of expecting a fixed answer. An ftp address gives null and a file address gives a
    // fetcher. None of them is asked to fetch.
    EXPECT_EQ(MakeRemoteConfigFetcher("https://config.invalid/values.json") != nullptr,
              HttpRemoteConfigFetcher::Supported());
    EXPECT_EQ(MakeRemoteConfigFetcher("ftp://config.invalid/values.json"), nullptr);
    EXPECT_NE(MakeRemoteConfigFetcher("file:///tmp/values.json"), nullptr);
}

TEST_F(RemoteConfigServiceTest, PresetsAnswerTheAttributionLookupAndTheChoiceIsRemembered) {
    auto service = MakeService();
    service->SetPresets({{"qa_offers", {{"no_ads_offers", R"({"min_level":0})"}}}});
    // Making presets known does not choose one: until SelectPreset() is called there is no preset
    // value.
    EXPECT_FALSE(service->GetPresetValue("no_ads_offers"));
    service->SelectPreset("qa_offers");
    EXPECT_EQ(*service->GetPresetValue("no_ads_offers"), R"({"min_level":0})");
    EXPECT_FALSE(service->GetPresetValue("other"));
    // A new service over the same store knows the chosen name although SetPresets() was never
    // called on it.
    EXPECT_EQ(MakeService()->SelectedPreset(), "qa_offers");
}

TEST_F(RemoteConfigServiceTest, RecordsFollowAFetchEndToEnd) {
    remote->result =
        RemoteConfigFetchResult{true, {{"no_ads_offers", R"({"enabled":true,"min_level":11})"}}, ""};
    auto service = MakeService();
    RemoteConfigSystem system(*service, loop.clock, loop.updaters);
    NoAdsOffersConfigurable noAds(loop.dispatcher, system, ConfigKeys::NoAdsOffers);
    noAds.Enable();
    EXPECT_EQ(noAds.Value().min_level, 5);  // the shipped default, through the service
    // Starts the fetch through the system. The record goes from the shipped min_level of 5 to the
    // fetched 11 once the answer has been delivered, without the test touching the record again.
    system.BeginInitialize();
    WaitForAnswer(*service);
    EXPECT_TRUE(system.Initialized());
    EXPECT_EQ(noAds.Value().min_level, 11);
}

}  // namespace
}  // namespace mahjong
