/*
 * Downloads a JSON object of configuration values with one GET and turns every outcome into a
 * result with either values or an error text. Fetch splits the URL, sets up a client, publishes a
 * way to stop it, then collects the body through callbacks that can end the transfer early. Cancel
 * may come from another thread; an atomic flag and a mutex-guarded stop function join the two. The
 * flag is not reset, so a cancelled fetcher stays cancelled.
 */
#include "services/remoteconfig/HttpRemoteConfigFetcher.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#ifdef MAHJONG_HAVE_HTTPLIB
#include <httplib.h>
#endif

#include "services/remoteconfig/RemoteConfigValues.h"

namespace mahjong {

bool SplitHttpUrl(const std::string& url, std::string& schemeHostPort, std::string& path) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return false;
    const size_t hostStart = schemeEnd + 3;
    // A query may follow the host directly: "?a=1" right after the host ends the host there, and
    // the path becomes "/?a=1" below.
    size_t pathStart = url.find_first_of("/?", hostStart);
    if (pathStart == std::string::npos) pathStart = url.size();
    const std::string host = url.substr(hostStart, pathStart - hostStart);
    // No credentials in the URL and no blanks or control characters anywhere.
    if (host.empty() || host.find('@') != std::string::npos) return false;
    // Unsigned, so that bytes above 0x7f do not compare as negative and get refused as control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    schemeHostPort = url.substr(0, pathStart);
    path = pathStart < url.size() ? url.substr(pathStart) : "/";
    if (path.front() == '?') path = "/" + path;
    return true;
}

// Zero, negative, infinite and NaN timeouts all become 10 seconds, which keeps the duration
// conversions in Fetch meaningful.
HttpRemoteConfigFetcher::HttpRemoteConfigFetcher(std::string url, double timeoutSeconds)
    : _url(std::move(url)),
      _timeoutSeconds(std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 10.0) {}

void HttpRemoteConfigFetcher::Cancel() {
    // The flag is set before the lock is taken. A Fetch that locks later sees the flag and gives
    // up; one that locked earlier has already stored its stop function, which is called here.
    _cancelled = true;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopRunning) _stopRunning();
}

#ifdef MAHJONG_HAVE_HTTPLIB

bool HttpRemoteConfigFetcher::Supported() {
    return true;
}

RemoteConfigFetchResult HttpRemoteConfigFetcher::Fetch() {
    RemoteConfigFetchResult result;
    std::string schemeHostPort, path;
    if (!SplitHttpUrl(_url, schemeHostPort, path)) {
        result.error = "not an http or https URL: " + _url;
        return result;
    }
    using Clock = std::chrono::steady_clock;
    const auto timeout =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_timeoutSeconds));
    const auto deadline = Clock::now() + timeout;
    httplib::Client client(schemeHostPort);
    if (!client.is_valid()) {
        result.error = "cannot make a client for " + schemeHostPort;
        return result;
    }
    // Split into whole seconds and the rest: 2.5 becomes 2 s and 500000 µs. These limits apply to
    // single network steps; the deadline above covers the total.
    const auto seconds = static_cast<time_t>(_timeoutSeconds);
    const auto micros = static_cast<time_t>((_timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    // A redirect is not followed, so it ends as an error with its 3xx status.
    client.set_follow_location(false);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_cancelled) {
            result.error = "cancelled";
            return result;
        }
        // Refers to the local client, so it must be cleared under the lock before Fetch returns.
        // Cancel calls it while holding the same lock, which keeps the client alive during the
        // call.
        _stopRunning = [&client] { client.stop(); };
    }

    std::string body;
    bool tooLarge = false, late = false;
    auto goOn = [&] {
        if (_cancelled) return false;
        if (Clock::now() > deadline) {
            late = true;
            return false;
        }
        return true;
    };
    httplib::Result answer = client.Get(
        path, httplib::Headers{{"Accept", "application/json"}},
        [&](const httplib::Response&) { return goOn(); },
        [&](const char* data, size_t length) {
            // Checked before appending, so the body never grows past the limit. With 4194000 bytes
            // held, 304 more still fit and 305 are refused.
            if (body.size() + length > kMaxBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return goOn();
        },
        [&](uint64_t, uint64_t) { return goOn(); });
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopRunning = nullptr;
    }
    // Our own reasons come first: a callback that returns false also makes the request fail, and
    // the client's error would hide why. A cancel that arrives after a whole answer still discards
    // it.
    if (tooLarge) {
        result.error = fmt::format("the answer is larger than {} bytes", kMaxBytes);
    } else if (late) {
        result.error = fmt::format("no whole answer within {} s", _timeoutSeconds);
    } else if (_cancelled) {
        result.error = "cancelled";
    } else if (!answer) {
        result.error = "request failed: " + httplib::to_string(answer.error());
    } else if (answer->status != 200) {
        result.error = fmt::format("HTTP status {}", answer->status);
    } else if (auto values = ParseRemoteConfigValues(body)) {
        result.ok = true;
        result.values = std::move(*values);
    } else {
        result.error = "the answer is not a JSON object of key to value";
    }
    return result;
}

#else

bool HttpRemoteConfigFetcher::Supported() {
    return false;
}

RemoteConfigFetchResult HttpRemoteConfigFetcher::Fetch() {
    RemoteConfigFetchResult result;
    result.error = "this build has no HTTP client";
    return result;
}

#endif

}  // namespace mahjong
