#pragma once
// A remote configuration service whose values, presets and fetch answers the test sets.
// Fetches answer on the next dispatcher pass, as the real service's callbacks do.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/core/CallbackList.h"
#include "app/remote/IRemoteConfigService.h"
#include "base/Dispatcher.h"

namespace mahjong::testing {

class FakeRemoteConfig final : public IRemoteConfigService {
public:
    explicit FakeRemoteConfig(Dispatcher& dispatcher, bool fetchSucceeds = true)
        : fetchSucceeds(fetchSucceeds), _dispatcher(dispatcher) {}

    std::map<std::string, std::string> values;
    std::map<std::string, std::string> preset;
    bool fetchSucceeds;
    bool answerFetches = true;
    bool attributionFinal = false;
    int fetches = 0;

    std::string GetString(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    bool GetBool(const std::string& key) const override { return GetString(key) == "true"; }
    Subscription Fetch(std::function<void(bool)> onComplete) override {
        ++fetches;
        if (!answerFetches) return {};
        bool ok = fetchSucceeds;
        // Like the real service, the answer skips a caller whose handle went.
        auto answer = std::make_shared<CallbackList<bool>>();
        Subscription waiting = answer->SubscribeScoped(std::move(onComplete));
        _dispatcher.Enqueue([answer, ok] { answer->Invoke(ok); });
        return waiting;
    }
    std::optional<std::string> GetPresetValue(const std::string& key) const override {
        auto it = preset.find(key);
        if (it == preset.end()) return std::nullopt;
        return it->second;
    }
    void SetAttributionFinal() override { attributionFinal = true; }

private:
    Dispatcher& _dispatcher;
};

}  // namespace mahjong::testing
