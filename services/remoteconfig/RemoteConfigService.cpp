/*
 * Serves configuration values from three layers and refreshes the middle one in the background.
 * The constructor loads defaults, the cached fetch, the chosen preset and the overrides, so
 * lookups work before any fetch. Fetch starts a worker that touches just the fetcher and hands its
 * result to the dispatcher; OnFetched then replaces the values, writes the cache and answers the
 * waiting callers. Layers, flags and callbacks are therefore used without locks, and the public
 * calls belong on the main thread.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "app/core/Text.h"
#include "base/Log.h"
#include "services/remoteconfig/HttpRemoteConfigFetcher.h"

namespace mahjong {

RemoteConfigFetchResult FileRemoteConfigFetcher::Fetch() {
    RemoteConfigFetchResult result;
    if (auto values = ReadRemoteConfigValues(_path)) {
        result.ok = true;
        result.values = std::move(*values);
    } else {
        result.error = "could not read " + _path;
    }
    return result;
}

std::unique_ptr<IRemoteConfigFetcher> MakeRemoteConfigFetcher(const std::string& source,
                                                              double timeoutSeconds) {
    if (source.empty()) return nullptr;
    const std::string fileScheme = "file://";
    if (source.rfind(fileScheme, 0) == 0)
        return std::make_unique<FileRemoteConfigFetcher>(source.substr(fileScheme.size()));
    if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
        if (HttpRemoteConfigFetcher::Supported())
            return std::make_unique<HttpRemoteConfigFetcher>(source, timeoutSeconds);
        Log::Warning(
            "Remote configuration URL {} needs an HTTP client, which this build lacks; using local values",
            source);
        return nullptr;
    }
    // Must come after the known schemes; whatever still contains "://" here would otherwise be
    // taken for a local path.
    if (source.find("://") != std::string::npos) {
        Log::Warning("Remote configuration URL {} has a scheme that is not fetched; using local values",
                     source);
        return nullptr;
    }
    return std::make_unique<FileRemoteConfigFetcher>(source);
}

RemoteConfigService::RemoteConfigService(Dispatcher& dispatcher, Options options)
    : _dispatcher(dispatcher), _options(std::move(options)), _lane(dispatcher.OpenLane()) {
    for (const auto& path : _options.defaultsPaths) {
        if (auto values = ReadRemoteConfigValues(path)) {
            // Later files overwrite earlier ones key by key, so a key that appears in a single
            // file survives from there.
            for (auto& [key, value] : *values)
                _defaults[key] = std::move(value);
        }
    }
    if (_options.cache != nullptr) {
        const std::string cached = _options.cache->GetString(kCacheKey);
        if (!cached.empty()) {
            std::string error;
            if (auto values = ParseRemoteConfigValues(cached, &error)) {
                _fetched = std::move(*values);
            } else {
                // Dropped, so that the next start does not meet it again.
                Log::Error("The cached remote configuration is unreadable ({}); dropping it", error);
                _options.cache->DeleteKey(kCacheKey);
                _options.cache->Save();
            }
        }
        _selectedPreset = _options.cache->GetString(kPresetKey);
    }
    ReloadOverrides();
}

RemoteConfigService::~RemoteConfigService() {
    // Cancel comes before join so that a blocked fetch ends soon instead of holding up the
    // shutdown. The join is required: destroying a joinable std::thread terminates the program,
    // and the worker uses this object.
    if (_worker.joinable() && _options.fetcher) _options.fetcher->Cancel();
    if (_worker.joinable()) _worker.join();
}

void RemoteConfigService::ReloadOverrides() {
    // Cleared first, so deleting the override file removes its values at the next reload.
    _overrides.clear();
    if (_options.overridePath.empty()) return;
    if (auto values = ReadRemoteConfigValues(_options.overridePath, /*optional=*/true))
        _overrides = std::move(*values);
}

std::string RemoteConfigService::GetString(const std::string& key) const {
    // The first layer that has the key wins, even with an empty value; an empty override thus
    // hides a fetched value. A key found in no layer also reads as empty text.
    for (const RemoteConfigValues* layer : {&_overrides, &_fetched, &_defaults}) {
        auto it = layer->find(key);
        if (it != layer->end()) return it->second;
    }
    return {};
}

bool RemoteConfigService::GetBool(const std::string& key) const {
    const std::string full = GetString(key);
    // The view points into the named string, which must outlive it; a view of the temporary would
    // dangle.
    const std::string_view text = TrimBlanks(full);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (text.empty() || EqualsIgnoringCase(text, "false")) return false;
    try {
        size_t used = 0;
        const double number = std::stod(std::string(text), &used);
        // The whole text must be a number: "2" and "0.5" are true and "0" is false, while "2x" is
        // false because just one of its two characters was used. Text that is no number, or one
        // out of range, throws and reads as false.
        return used == text.size() && number != 0.0;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> RemoteConfigService::GetPresetValue(const std::string& key) const {
    // No selection, an unknown preset name and a missing key all give nullopt, so a remembered
    // name is harmless until SetPresets supplies its values.
    if (_selectedPreset.empty()) return std::nullopt;
    auto preset = _presets.find(_selectedPreset);
    if (preset == _presets.end()) return std::nullopt;
    auto value = preset->second.find(key);
    if (value == preset->second.end()) return std::nullopt;
    return value->second;
}

void RemoteConfigService::SelectPreset(const std::string& name) {
    _selectedPreset = name;
    if (_options.cache == nullptr) return;
    if (name.empty()) {
        _options.cache->DeleteKey(kPresetKey);
    } else {
        _options.cache->SetString(kPresetKey, name);
    }
    _options.cache->Save();
}

Subscription RemoteConfigService::Fetch(std::function<void(bool activated)> onComplete) {
    Subscription waiting;
    if (onComplete) waiting = _waiting->SubscribeScoped(std::move(onComplete));
    if (_inFlight) return waiting;  // the running fetch answers every caller
    _inFlight = true;
    if (!_options.fetcher) {
        // Posted rather than called directly, so that the callback does not run inside Fetch,
        // before the caller holds its subscription.
        _dispatcher.Enqueue(_lane, [this] {
            OnFetched(RemoteConfigFetchResult{false, {}, "no remote source"});
        });
        return waiting;
    }
    // The previous worker has already posted its result, since _inFlight was false, so this wait
    // is short. Assigning to a thread that is still joinable would terminate the program.
    if (_worker.joinable()) _worker.join();
    _worker = std::thread([this] {
        RemoteConfigFetchResult result;
        // An exception that left the thread function would end the program; here it becomes a
        // failed result, so the callers still get an answer.
        try {
            result = _options.fetcher->Fetch();
        } catch (const std::exception& e) {
            result = RemoteConfigFetchResult{false, {}, e.what()};
        }
        // The service joins this thread before it goes away, so `this` is valid here; the
        // posted work runs later on the main thread, and only while the lane is open.
        _dispatcher.Enqueue(_lane,
                            [this, result = std::move(result)]() mutable { OnFetched(std::move(result)); });
    });
    return waiting;
}

void RemoteConfigService::OnFetched(RemoteConfigFetchResult result) {
    // Cleared before the callbacks run, so that a caller can start the next fetch from its own
    // callback.
    _inFlight = false;
    ReloadOverrides();
    bool activated = false;
    if (result.ok) {
        // Compared before the move below empties the result. Changes in the override file alone do
        // not count as activated.
        activated = result.values != _fetched;
        // Replaces the whole set instead of merging: a key the source no longer sends falls back
        // to its default.
        _fetched = std::move(result.values);
        if (_options.cache != nullptr) {
            // The values are sorted already; an ordered object would look every key up.
            nlohmann::json cache = nlohmann::json::object();
            for (const auto& [key, value] : _fetched)
                cache[key] = value;
            // With the replace handler, invalid UTF-8 in a value becomes a replacement character
            // in the cache; the default handler would throw here.
            _options.cache->SetString(kCacheKey,
                                      cache.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            _options.cache->Save();
        }
    } else if (_options.fetcher) {
        Log::Warning("Remote configuration fetch failed ({}); keeping the values held so far", result.error);
    }
    Complete(activated);
}

void RemoteConfigService::Complete(bool activated) {
    // Callers that fetch again from their callback wait for the next round.
    std::unique_ptr<CallbackList<bool>> waiting =
        std::exchange(_waiting, std::make_unique<CallbackList<bool>>());
    // The local pointer keeps the list alive while it runs, even if a callback starts a new fetch
    // that fills the fresh list.
    waiting->Invoke(activated);
}

}  // namespace mahjong
