#pragma once
// A remote-configured variable as the remote configuration system sees it, and the shared
// wiring of every such variable to the system's fetch event.
#include <string>

#include "app/core/CallbackList.h"
#include "app/events/GenericEvent.h"

namespace mahjong {

class RemoteConfigSystem;

class IConfigurable {
public:
    virtual ~IConfigurable() = default;
    virtual BoolEvent* OnFetch() const = 0;
    virtual void OnFetch(BoolEvent* fetchEvent) = 0;
    virtual std::string ConfigName() const = 0;
    virtual void SetDefaultValue() = 0;
    virtual void Serialized_Load(const std::string& text) = 0;
    // Re-reads the remote value of the key; the flag is ignored.
    virtual void Sync(bool activated) = 0;
};

// Enable: back to the content default, sync at once (so values cached by an earlier run
// apply before anything reads the variable), then re-sync on every fetch. Disable undoes it.
class ConfigurableBase : public IConfigurable {
public:
    explicit ConfigurableBase(RemoteConfigSystem& system);
    ~ConfigurableBase() override;
    ConfigurableBase(const ConfigurableBase&) = delete;
    ConfigurableBase& operator=(const ConfigurableBase&) = delete;

    BoolEvent* OnFetch() const override { return _onFetch; }
    void OnFetch(BoolEvent* fetchEvent) override;

    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }

protected:
    RemoteConfigSystem& _system;

private:
    BoolEvent* _onFetch;
    Subscription _fetchSubscription;
    bool _enabled = false;
};

}  // namespace mahjong
