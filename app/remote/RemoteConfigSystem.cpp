/*
 * Keeps configurable variables in step with a remote service. An enabled variable subscribes to a
 * fetch event and registers itself by raw pointer. Each completed fetch raises that event, so
 * subscribers sync, and the first completion also marks the system initialized. A per-frame tick
 * does the same marking once the deadline set by Initialize passes.
 */
#include "app/remote/RemoteConfigSystem.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

ConfigurableBase::ConfigurableBase(RemoteConfigSystem& system) : _system(system), _onFetch(&system.onFetch) {}

ConfigurableBase::~ConfigurableBase() {
    // The system keeps a plain pointer to this object, so it must be unregistered before it goes.
    Disable();
}

// While disabled this just stores the pointer, and Enable subscribes later. Null drops the current
// subscription.
void ConfigurableBase::OnFetch(BoolEvent* fetchEvent) {
    _onFetch = fetchEvent;
    if (_enabled) {
        _fetchSubscription =
            _onFetch != nullptr ? _onFetch->SubscribeScoped([this](bool a) { Sync(a); }) : Subscription();
    }
}

void ConfigurableBase::Enable() {
    // Without this return a repeated call would run SetDefaultValue over a value already synced.
    if (_enabled) return;
    _enabled = true;
    SetDefaultValue();
    Sync(false);
    if (_onFetch != nullptr) _fetchSubscription = _onFetch->SubscribeScoped([this](bool a) { Sync(a); });
    _system.Register(*this);
}

void ConfigurableBase::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _fetchSubscription.Reset();
    _system.Unregister(*this);
}

RemoteConfigSystem::RemoteConfigSystem(IRemoteConfigService& service, const IClock& clock,
                                       FrameUpdaters& updaters, double initTimeoutSeconds)
    : _tessalySystem("RemoteConfigSystem"),
      _service(service),
      _clock(clock),
      _initTimeoutSeconds(initTimeoutSeconds),
      _frame(updaters.SubscribeScoped([this](double) { Tick(); })) {}

void RemoteConfigSystem::Register(IConfigurable& configurable) {
    if (std::find(_configurables.begin(), _configurables.end(), &configurable) == _configurables.end()) {
        _configurables.push_back(&configurable);
    }
}

void RemoteConfigSystem::Unregister(IConfigurable& configurable) {
    _configurables.erase(std::remove(_configurables.begin(), _configurables.end(), &configurable),
                         _configurables.end());
}

void RemoteConfigSystem::Initialize() {
    _initDeadline = _clock.RealtimeSeconds() + _initTimeoutSeconds;
    Fetch();
}

void RemoteConfigSystem::Fetch() {
    // The number is taken before the call so that the callback can erase its own entry.
    const uint64_t fetch = _nextFetch++;
    Subscription pending = _service.Fetch([this, fetch](bool activated) {
        _fetches.erase(fetch);
        OnFetchCompleted(activated);
    });
    if (pending) _fetches[fetch] = std::move(pending);
}

void RemoteConfigSystem::OnFetchCompleted(bool activated) {
    // Listeners sync before the system is marked ready. Later or late answers still reach them but
    // do not mark it again.
    onFetch.Invoke(activated);
    if (!Initialized()) MarkInitialized();
}

void RemoteConfigSystem::Tick() {
    // With a start at 100 s and a 5 s timeout, 104.9 returns here and 105.0 goes on.
    if (Status() != InitializationStatus::Initializing || _clock.RealtimeSeconds() < _initDeadline) return;
    Log::Warning("Remote configuration did not answer within {} s; starting with the values held so far",
                 _initTimeoutSeconds);
    MarkInitialized();
}

void RemoteConfigSystem::ResyncForFinalAttribution() {
    // Loading may notify synchronously in unusual wiring; iterate over a copy.
    const std::vector<IConfigurable*> configurables = _configurables;
    for (IConfigurable* configurable : configurables) {
        const std::string key = configurable->ConfigName();
        // The override's text is just a gate: with "speed_generic_override" as "1", "speed" as "3"
        // and no preset, "3" is loaded. An empty preset loads nothing, without falling back.
        if (_service.GetString(key + kGenericOverrideSuffix).empty()) continue;
        std::string text;
        if (auto preset = _service.GetPresetValue(key)) {
            text = *preset;
        } else {
            text = _service.GetString(key);
        }
        if (!text.empty()) configurable->Serialized_Load(text);
    }
    _service.SetAttributionFinal();
}

}  // namespace mahjong
