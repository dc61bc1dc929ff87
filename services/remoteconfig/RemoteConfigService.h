#pragma once
// Our remote configuration service. Values for a key come from, highest first:
//   1. the override file (developers' and testers' local values; re-read on every fetch),
//   2. the values of the last successful fetch (kept in the preferences store between runs,
//      so a run without network starts with what the last one fetched),
//   3. the shipped defaults (a values file or folder, normally content/config/).
// A fetch runs the fetcher on a worker thread and posts its result through the dispatcher;
// on the main thread the new values become active and are cached, then the caller hears
// back. A failed fetch keeps the values held so far. Without a fetcher a fetch completes
// on the next dispatcher pass with nothing new.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/remote/IRemoteConfigService.h"
#include "app/storage/IPreferencesStore.h"
#include "base/Dispatcher.h"
#include "services/remoteconfig/IRemoteConfigFetcher.h"
#include "services/remoteconfig/RemoteConfigValues.h"

namespace mahjong {

class RemoteConfigService final : public IRemoteConfigService {
public:
    // Preferences keys: the cached fetch, and the selected test preset.
    static constexpr const char* kCacheKey = "remote_config_cache";
    static constexpr const char* kPresetKey = "saved_preset_name";
    // The override file's name in the data directory.
    static constexpr const char* kOverrideFileName = "remote_config.json";

    struct Options {
        // Values files or folders, lowest precedence first.
        std::vector<std::string> defaultsPaths;
        // Optional key-to-value file; may be absent.
        std::string overridePath;
        // Where fetched values are cached; may be null (nothing survives the run).
        IPreferencesStore* cache = nullptr;
        // May be null (no remote source).
        std::unique_ptr<IRemoteConfigFetcher> fetcher;
    };

    RemoteConfigService(Dispatcher& dispatcher, Options options);
    ~RemoteConfigService() override;
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    std::string GetString(const std::string& key) const override;
    // Case-insensitive "true" or a non-zero number.
    bool GetBool(const std::string& key) const override;
    Subscription Fetch(std::function<void(bool activated)> onComplete) override;
    std::optional<std::string> GetPresetValue(const std::string& key) const override;
    void SetAttributionFinal() override { _attributionFinal = true; }

    // Test presets: named sets of values for the attribution re-sync.
    void SetPresets(std::map<std::string, RemoteConfigValues> presets) { _presets = std::move(presets); }
    // Selects a preset (empty: none) and remembers the choice in the preferences store.
    void SelectPreset(const std::string& name);
    const std::string& SelectedPreset() const { return _selectedPreset; }

    bool AttributionFinal() const { return _attributionFinal; }
    bool FetchInFlight() const { return _inFlight; }
    const RemoteConfigValues& FetchedValues() const { return _fetched; }

private:
    void OnFetched(RemoteConfigFetchResult result);
    void ReloadOverrides();
    void Complete(bool activated);

    Dispatcher& _dispatcher;
    Options _options;
    RemoteConfigValues _defaults;
    RemoteConfigValues _fetched;
    RemoteConfigValues _overrides;
    std::map<std::string, RemoteConfigValues> _presets;
    std::string _selectedPreset;
    bool _attributionFinal = false;
    bool _inFlight = false;
    // The callers of the running fetch; a new list for each fetch.
    std::unique_ptr<CallbackList<bool>> _waiting = std::make_unique<CallbackList<bool>>();
    std::thread _worker;
    // Fetch results come back through it, so a service gone first drops them.
    Subscription _lane;
};

// A fetcher for a source given as text: a local path, a "file://" URL, or an "http://" or
// "https://" URL (fetched within the timeout). Null (logged) for other schemes, and for
// network URLs in a build without the HTTP client.
std::unique_ptr<IRemoteConfigFetcher> MakeRemoteConfigFetcher(const std::string& source,
                                                              double timeoutSeconds = 10.0);

}  // namespace mahjong
