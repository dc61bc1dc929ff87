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
    if (source.find("://") != std::string::npos) {
        Log::Warning("Remote configuration URL {} has a scheme that is not fetched; using local values",
                     source);
        return nullptr;
    }
    return std::make_unique<FileRemoteConfigFetcher>(source);
}

RemoteConfigService::RemoteConfigService(Dispatcher& dispatcher, Options options)
    : _dispatcher(dispatcher), _options(std::move(options)) {
    for (const auto& path : _options.defaultsPaths) {
        if (auto values = ReadRemoteConfigValues(path)) {
            for (auto& [key, value] : *values)
                _defaults[key] = std::move(value);
        }
    }
    if (_options.cache != nullptr) {
        const std::string cached = _options.cache->GetString(kCacheKey);
        if (!cached.empty()) {
            if (auto values = ParseRemoteConfigValues(cached)) {
                _fetched = std::move(*values);
            } else {
                Log::Error("The cached remote configuration is unreadable; ignoring it");
            }
        }
        _selectedPreset = _options.cache->GetString(kPresetKey);
    }
    ReloadOverrides();
}

RemoteConfigService::~RemoteConfigService() {
    if (_worker.joinable() && _options.fetcher) _options.fetcher->Cancel();
    if (_worker.joinable()) _worker.join();
}

void RemoteConfigService::ReloadOverrides() {
    _overrides.clear();
    if (_options.overridePath.empty()) return;
    if (auto values = ReadRemoteConfigValues(_options.overridePath, /*optional=*/true))
        _overrides = std::move(*values);
}

std::string RemoteConfigService::GetString(const std::string& key) const {
    for (const RemoteConfigValues* layer : {&_overrides, &_fetched, &_defaults}) {
        auto it = layer->find(key);
        if (it != layer->end()) return it->second;
    }
    return {};
}

bool RemoteConfigService::GetBool(const std::string& key) const {
    const std::string full = GetString(key);
    const std::string_view text = TrimBlanks(full);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (text.empty() || EqualsIgnoringCase(text, "false")) return false;
    try {
        size_t used = 0;
        const double number = std::stod(std::string(text), &used);
        return used == text.size() && number != 0.0;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> RemoteConfigService::GetPresetValue(const std::string& key) const {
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

void RemoteConfigService::Fetch(std::function<void(bool activated)> onComplete) {
    if (onComplete) _waiting.push_back(std::move(onComplete));
    if (_inFlight) return;  // the running fetch answers every caller
    _inFlight = true;
    std::weak_ptr<char> alive = _alive;
    if (!_options.fetcher) {
        _dispatcher.Enqueue([this, alive] {
            if (alive.lock()) OnFetched(RemoteConfigFetchResult{false, {}, "no remote source"});
        });
        return;
    }
    if (_worker.joinable()) _worker.join();
    _worker = std::thread([this, alive] {
        RemoteConfigFetchResult result;
        try {
            result = _options.fetcher->Fetch();
        } catch (const std::exception& e) {
            result = RemoteConfigFetchResult{false, {}, e.what()};
        }
        // The service joins this thread before it goes away, so `this` is valid here; the
        // posted work checks again because it runs later on the main thread.
        _dispatcher.Enqueue([this, alive, result = std::move(result)]() mutable {
            if (alive.lock()) OnFetched(std::move(result));
        });
    });
}

void RemoteConfigService::OnFetched(RemoteConfigFetchResult result) {
    _inFlight = false;
    ReloadOverrides();
    bool activated = false;
    if (result.ok) {
        activated = result.values != _fetched;
        _fetched = std::move(result.values);
        if (_options.cache != nullptr) {
            nlohmann::ordered_json cache = nlohmann::ordered_json::object();
            for (const auto& [key, value] : _fetched)
                cache[key] = value;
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
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& callback : waiting)
        callback(activated);
}

}  // namespace mahjong
