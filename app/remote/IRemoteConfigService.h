#pragma once
// What the game needs from the remote configuration service: the value of a key as text
// (empty when the key is not defined) or as a bool, a fetch that reports back on the main
// thread, the test-preset lookup and the attribution-final notice.
#include <functional>
#include <optional>
#include <string>

#include "base/Subscription.h"

namespace mahjong {

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;

    // Fetches new values. `onComplete` runs later on the main thread (through the
    // dispatcher) with whether new values were activated; a failed fetch keeps the values
    // held so far and reports false. Dropping the returned handle calls `onComplete` off.
    [[nodiscard]] virtual Subscription Fetch(std::function<void(bool activated)> onComplete) = 0;

    // The selected test preset's value for the key, if a preset is selected and has one.
    virtual std::optional<std::string> GetPresetValue(const std::string& key) const = 0;
    virtual void SetAttributionFinal() = 0;
};

}  // namespace mahjong
