/*
 * Runs the auto initializer over recording systems that write their names into one shared log, so
 * the order of pre-initialization, initialization and announcements can be compared as a plain
 * list. A system that is not ready at once holds back whatever depends on it until the test
 * finishes it by hand. The second test closes a loop of dependencies and checks that start-up
 * still ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/systems/TessalyAutoInitializer.h"
#include "base/Log.h"

namespace mahjong {
namespace {

// Records its start; ready at once unless told to wait.
class RecordingSystem : public _tessalySystem {
public:
    RecordingSystem(std::string name, std::vector<std::string>& log, bool readyAtOnce = true)
        : _tessalySystem(std::move(name)), _log(log), _readyAtOnce(readyAtOnce) {}
    void PreInitialize() override { _log.push_back("pre:" + Name()); }
    void Initialize() override {
        _log.push_back("init:" + Name());
        if (_readyAtOnce) MarkInitialized();
    }
    // Stands in for work that ends some time after Initialize, such as a network answer.
    void FinishLater() { MarkInitialized(); }

private:
    std::vector<std::string>& _log;
    bool _readyAtOnce;
};

TEST(Initializer, StartsSystemsAfterTheirDependenciesAndAnnouncesMainInitOnce) {
    std::vector<std::string> log;
    RecordingSystem storage("storage", log);
    RecordingSystem remote("remote", log, /*readyAtOnce=*/false);
    RecordingSystem ui("ui", log);
    RecordingSystem ads("ads", log);
    RecordingSystem lazy("lazy", log);
    ads.AddDependency(remote);
    ads.AddDependency(storage);
    // ads needs remote and storage, and remote needs storage, so the listing order below (ads
    // first) cannot be the start order.
    remote.AddDependency(storage);

    TessalyAutoInitializer initializer;
    initializer.AddMainSystem(ads);
    initializer.AddMainSystem(remote);
    initializer.AddMainSystem(ui);
    initializer.AddLazySystem(lazy);
    int mainInit = 0;
    Subscription sub1 = initializer.mainInitHandled.SubscribeScoped([&] {
        ++mainInit;
        log.push_back("mainInitHandled");
        EXPECT_TRUE(initializer.MainSystemsInitialized());
    });
    Subscription sub2 =
        initializer.lazyInitHandled.SubscribeScoped([&] { log.push_back("lazyInitHandled"); });

    // ui needs nothing and goes first. storage is ready at once, which lets remote start in the
    // same call, but remote stays unfinished, so ads and the lazy system wait.
    initializer.Start();
    // storage was not listed: it starts as a main system because others need it.
    EXPECT_EQ(log, (std::vector<std::string>{"pre:ads", "pre:remote", "pre:ui", "pre:storage", "pre:lazy",
                                             "init:ui", "init:storage", "init:remote"}));
    EXPECT_FALSE(initializer.MainSystemsInitialized());
    EXPECT_EQ(ads.Status(), InitializationStatus::NotInitialized);

    // Readiness of the last blocker resumes start-up inside this call: the log is complete without
    // any further Start.
    remote.FinishLater();
    EXPECT_EQ(mainInit, 1);
    EXPECT_EQ(log.back(), "lazyInitHandled");
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"init:ads", "mainInitHandled", "init:lazy", "lazyInitHandled"}));
    initializer.Start();
    EXPECT_EQ(mainInit, 1);
}

TEST(Initializer, ADependencyCycleIsLoggedAndDoesNotHangStartUp) {
    std::vector<std::string> log;
    RecordingSystem a("a", log);
    RecordingSystem b("b", log);
    // Each system now waits for the other, so neither can ever be started in dependency order.
    a.AddDependency(b);
    b.AddDependency(a);
    TessalyAutoInitializer initializer;
    initializer.AddMainSystem(a);
    initializer.AddMainSystem(b);
    ScopedLogCapture capture;
    initializer.Start();
    EXPECT_TRUE(initializer.MainSystemsInitialized());
    EXPECT_TRUE(capture.Contains("never become ready"));
}

}  // namespace
}  // namespace mahjong
