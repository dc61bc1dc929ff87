// Remote configuration from a server on 127.0.0.1 that answers well, malformed, slowly,
// with an error status, or not at all: only the good answer becomes values, and every fetch
// is over within its timeout.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <httplib.h>

#include "app/core/FrameStepper.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "services/remoteconfig/HttpRemoteConfigFetcher.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace mahjong {
namespace {

using SteadyClock = std::chrono::steady_clock;

// One JSON object holding both an object value and a string value, so the test sees how each kind
// is turned into text.
constexpr const char* kGoodValues = R"({"no_ads_offers": {"enabled": true, "min_level": 3}, "flag": "true"})";

class LocalServer {
public:
    // Every route is registered before the thread starts, so no request can arrive ahead of its
    // handler. The port is bound on the constructing thread, which is why Url() has the real port
    // as soon as the constructor returns.
    LocalServer() {
        _server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGoodValues, "application/json");
        });
        _server.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            // The text breaks off inside the word true, so it cannot be parsed however lenient the
            // reader is about missing braces.
            res.set_content(R"({"no_ads_offers": {"enabled": tr)", "application/json");
        });
        _server.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1, 2, 3]", "application/json");
        });
        _server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            // The body is the good one on purpose: this case can fail only because of its status,
            // not because of its content.
            res.status = 503;
            res.set_content(kGoodValues, "application/json");
        });
        // A byte every 100 ms: each read is quick, the whole answer is not.
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                // Each call writes one byte, so offset grows by one a call. Offsets 0 to 40 give
                // 41 bytes at 100 ms each, about 4.1 seconds in all, far beyond the 0.6 second
                // timeout used below.
                if (offset > 40) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write(" ", 1);
            });
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // join() waits for listen_after_bind() to return, so stop() must come first. Leaving the
    // thread unjoined would terminate the program when _thread is destroyed.
    ~LocalServer() {
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Accepts connections into its backlog and never answers.
class SilentListener {
public:
    // The address has port 0, so the system picks a free port and getsockname() reads back which
    // one. The kernel completes connections for a listening socket by itself, so a client connects
    // and then waits for an answer.
    SilentListener() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_fd, 8);
        socklen_t length = sizeof address;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(_fd); }
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

struct Timed {
    RemoteConfigFetchResult result;
    double seconds = 0;
};

// The fetcher is built before the clock starts, so only Fetch() is timed. The seconds are filled
// in afterwards, because the result has to exist before the elapsed time is known.
Timed FetchTimed(const std::string& url, double timeout) {
    HttpRemoteConfigFetcher fetcher(url, timeout);
    const auto start = SteadyClock::now();
    Timed timed{fetcher.Fetch(), 0};
    timed.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return timed;
}

TEST(HttpRemoteConfigFetcherTest, OnlyAGoodAnswerBecomesValuesAndEveryFetchEndsWithinItsTimeout) {
    LocalServer server;
    SilentListener silent;
    int closedPort = 0;
    {
        // Closing this listener at the end of the block leaves a port number that was just valid
        // but has nobody listening, so connecting to it is refused instead of left waiting.
        SilentListener gone;
        closedPort = gone.Port();
    }
    struct Case {
        std::string url;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {server.Url("/good"), true, ""},
        {server.Url("/malformed"), false, "not a JSON object"},
        {server.Url("/array"), false, "not a JSON object"},
        {server.Url("/error"), false, "HTTP status 503"},
        {server.Url("/missing"), false, "HTTP status 404"},
        {server.Url("/slow"), false, "no whole answer within"},
        {"http://127.0.0.1:" + std::to_string(silent.Port()) + "/values", false, "request failed"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/values", false, "request failed"},
        {"http://user@127.0.0.1/values", false, "not an http or https URL"},
    };
    // With this timeout the bound below is 1.6 seconds. A fetch that only limited each single read
    // would take about 4.1 seconds on /slow and miss it.
    const double timeout = 0.6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Timed timed = FetchTimed(c.url, timeout);
        EXPECT_EQ(timed.result.ok, c.ok) << timed.result.error;
        EXPECT_NE(timed.result.error.find(c.error), std::string::npos) << timed.result.error;
        EXPECT_LT(timed.seconds, timeout + 1.0);
        if (c.ok) {
            // A string value arrives without its JSON quotes, while an object arrives as compact
            // JSON text, without the spaces that the server sent after colons and commas.
            EXPECT_EQ(timed.result.values.at("flag"), "true");
            EXPECT_EQ(timed.result.values.at("no_ads_offers"), R"({"enabled":true,"min_level":3})");
        }
    }
}

TEST(HttpRemoteConfigFetcherTest, ACancelledFetchEndsAtOnceThoughTheServerNeverAnswers) {
    SilentListener silent;
    // The timeout is 30 seconds and the bound below is 5, so a fetch that ignored Cancel() and
    // merely timed out would fail the test.
    HttpRemoteConfigFetcher fetcher("http://127.0.0.1:" + std::to_string(silent.Port()) + "/values", 30.0);
    RemoteConfigFetchResult result;
    const auto start = SteadyClock::now();
    std::thread worker([&] { result = fetcher.Fetch(); });
    // Gives the worker time to get into the request, so that Cancel() meets a fetch that is
    // already waiting for the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fetcher.Cancel();
    // The worker writes result without a lock, so it may be read only after the join.
    worker.join();
    EXPECT_FALSE(result.ok);
    EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(5));
}

TEST(HttpRemoteConfigFetcherTest, SplitsUrlsIntoServerAndPath) {
    struct Case {
        const char* url;
        bool ok;
        const char* server;
        const char* path;
    };
    for (const Case& c :
         {Case{"https://config.example.com/v1/values.json?app=1", true, "https://config.example.com",
               "/v1/values.json?app=1"},
          Case{"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", "/"},
          Case{"http://host?x=1", true, "http://host", "/?x=1"}, Case{"ftp://host/values", false, "", ""},
          Case{"http:///values", false, "", ""}, Case{"http://host/a b", false, "", ""},
          Case{"http://host/a\r\nX: y", false, "", ""}}) {
        SCOPED_TRACE(c.url);
        std::string server, path;
        ASSERT_EQ(SplitHttpUrl(c.url, server, path), c.ok);
        // For a refused URL only the return value is checked; the server and path columns of those
        // rows are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(server, c.server);
        EXPECT_EQ(path, c.path);
    }
}

// The whole way: the fetch runs off the main thread, its answer arrives through the
// dispatcher, becomes active and is cached for the next run; a failed fetch keeps it.
TEST(HttpRemoteConfigFetcherTest, TheServiceTakesAGoodAnswerThroughTheDispatcherAndKeepsItThroughAFailure) {
    LocalServer server;
    FakeFrameLoop loop;
    MemoryPreferencesStore store;
    // Each call builds a new service over the same store, as a new run of the app would, and
    // returns it once its fetch has answered. The store is declared before any service, so it
    // outlives those that hold its address.
    auto fetchOnce = [&](const std::string& path) {
        RemoteConfigService::Options options;
        options.cache = &store;
        options.fetcher = MakeRemoteConfigFetcher(server.Url(path), 2.0);
        auto service = std::make_unique<RemoteConfigService>(loop.dispatcher, std::move(options));
        bool answered = false;
        Subscription wait = service->Fetch([&](bool) { answered = true; });
        EXPECT_FALSE(answered);  // never on the caller's stack
        // The answer comes from a real thread and a real socket, so the wait is limited by wall
        // clock time. Each Step() lets the dispatcher deliver what the worker has posted.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
        while (!answered && SteadyClock::now() < deadline) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(answered);
        return service;
    };
    auto service = fetchOnce("/good");
    EXPECT_EQ(service->GetString("flag"), "true");
    EXPECT_TRUE(service->GetBool("flag"));
    service = fetchOnce("/error");
    EXPECT_EQ(service->GetString("flag"), "true");  // from the cache of the good fetch
    service = fetchOnce("/malformed");
    EXPECT_EQ(service->GetString("flag"), "true");
}

}  // namespace
}  // namespace mahjong
