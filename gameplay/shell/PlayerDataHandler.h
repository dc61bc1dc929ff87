#pragma once
// A few pieces of player data: the level number shown to the player (player level + 1),
// and the three attribution records. On test devices the debug attribution, chosen in the
// test tools, stands in for the live one; the cached attribution keeps what the service
// last reported, so an empty debug field falls back to it.
//
// RestartGameWithSelectedAttribution wipes the saved state (except the selected remote
// test preset), leaves the debug attribution for the next launch and quits: the next launch
// starts as a new player with that attribution.
#include <functional>

#include "app/facade/Commands.h"
#include "app/facade/Facade.h"
#include "app/remote/RemoteConfigSystem.h"
#include "app/storage/StorageSystem.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/shell/AttributionData.h"

namespace mahjong {

class PlayerDataHandler {
public:
    struct Wiring {
        IntVariable& playerLevelVariable;
        IntVariable& playerDisplayedLevelVariable;
        AttributionDataVariable& attributionDataVariable;
        AttributionDataVariable& cachedAttributionDataVariable;
        AttributionDataVariable& debugAttributionDataVariable;
        TessalyAutoInitializer& initializer;
        RemoteConfigSystem& remoteConfigSystem;
        Facade& facade;
        StorageSystem& storage;
    };

    explicit PlayerDataHandler(Wiring wiring);
    ~PlayerDataHandler();
    PlayerDataHandler(const PlayerDataHandler&) = delete;
    PlayerDataHandler& operator=(const PlayerDataHandler&) = delete;

    // Ends the app (the engine's quit request); unset: nothing.
    std::function<void()> quitApp;

    void Enable();
    void Disable();

    const AttributionData& Attribution() const { return _attributionDataVariable.Value(); }
    const AttributionData& DebugAttribution() const { return _debugAttributionDataVariable.Value(); }
    const AttributionData& CachedAttribution() const { return _cachedAttributionDataVariable.Value(); }

    void SetDisplayedPlayerLevel();
    // Keeps data as the debug attribution; on a test device it also becomes the live one.
    void SetPlayerAttributionData(const AttributionData& data);
    void RestartGameWithSelectedAttribution();

private:
    void OnMainInitHandled();
    void OnAttributionUpdate();
    bool IsTestDevice() { return _facade.Execute<bool>(GamesManagerCommands::IsQADevice); }

    IntVariable& _playerLevelVariable;
    IntVariable& _playerDisplayedLevelVariable;
    AttributionDataVariable& _attributionDataVariable;
    AttributionDataVariable& _cachedAttributionDataVariable;
    AttributionDataVariable& _debugAttributionDataVariable;
    TessalyAutoInitializer& _initializer;
    RemoteConfigSystem& _remoteConfigSystem;
    Facade& _facade;
    StorageSystem& _storage;
    bool _enabled = false;
    bool _serviceEventsSubscribed = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace mahjong
