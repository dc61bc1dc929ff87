#pragma once
// Fetches remote configuration values over HTTP or HTTPS: one GET of the URL, whose answer
// must be status 200 with a JSON object of key to value (the values file's form). Runs on
// the remote configuration service's worker thread. The whole request, from connecting to
// the last byte, must fit in the timeout; answers larger than kMaxBytes are refused. HTTPS
// checks the server's certificate against the system's authorities.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/remoteconfig/IRemoteConfigFetcher.h"

namespace mahjong {

class HttpRemoteConfigFetcher final : public IRemoteConfigFetcher {
public:
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    HttpRemoteConfigFetcher(std::string url, double timeoutSeconds);
    RemoteConfigFetchResult Fetch() override;
    // Also closes the connection of a running fetch, so that it ends at once.
    void Cancel() override;

    // Whether this build can fetch over HTTP at all (it is built with the HTTP client).
    static bool Supported();

private:
    std::string _url;
    double _timeoutSeconds;
    std::atomic<bool> _cancelled{false};
    std::mutex _mutex;
    std::function<void()> _stopRunning;  // closes the running fetch's connection
};

// "http://host:port/path?query" split into "http://host:port" and "/path?query"; false when
// the text is not an http or https URL with a host.
bool SplitHttpUrl(const std::string& url, std::string& schemeHostPort, std::string& path);

}  // namespace mahjong
