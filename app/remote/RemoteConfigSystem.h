#pragma once
// The remote configuration system: fronts the service, raises onFetch whenever a fetch
// completes (every configurable variable then re-reads its key), and knows every
// configurable for the re-sync after attribution.
//
// Initialize starts the first fetch; the system is ready when it completes, or after
// `initTimeoutSeconds` without an answer (cached values then stand; a late answer still
// raises onFetch).
#include <map>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/core/FrameUpdaters.h"
#include "app/events/GenericEvent.h"
#include "app/remote/IConfigurable.h"
#include "app/remote/IRemoteConfigService.h"
#include "app/systems/TessalySystem.h"
#include "base/Clock.h"

namespace mahjong {

class RemoteConfigSystem : public _tessalySystem {
public:
    static constexpr const char* kGenericOverrideSuffix = "_generic_override";

    RemoteConfigSystem(IRemoteConfigService& service, const IClock& clock, FrameUpdaters& updaters,
                       double initTimeoutSeconds = 5.0);

    IRemoteConfigService& Service() const { return _service; }

    void Register(IConfigurable& configurable);
    void Unregister(IConfigurable& configurable);
    const std::vector<IConfigurable*>& Configurables() const { return _configurables; }

    void Initialize() override;
    // Starts another fetch.
    void Fetch();
    // Attribution is final: every configurable whose key has a "_generic_override" value is
    // loaded again, from the selected preset's value for the key when there is one, else
    // from the remote value of the key (nothing when that is empty); then the service is
    // told that attribution is final.
    void ResyncForFinalAttribution();

    BoolEvent onFetch;

private:
    void OnFetchCompleted(bool activated);
    void Tick();

    IRemoteConfigService& _service;
    const IClock& _clock;
    double _initTimeoutSeconds;
    double _initDeadline = 0.0;
    std::vector<IConfigurable*> _configurables;
    Subscription _frame;
    // The fetches still to answer, by number; each ends with this system.
    std::map<uint64_t, Subscription> _fetches;
    uint64_t _nextFetch = 1;
};

}  // namespace mahjong
