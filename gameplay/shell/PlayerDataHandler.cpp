/*
 * Keeps derived player data in step with its sources. Level changes rewrite the displayed level,
 * while attribution passes through SetPlayerAttributionData, which stores the debug record and, on
 * a test device, builds the live one from it with the cached record as fallback. Service updates
 * refresh the cache first and then take the same path. A restart hands the debug record to the
 * next launch through one preference key, which OnMainInitHandled reads and deletes.
 */
#include "gameplay/shell/PlayerDataHandler.h"

#include "app/facade/Commands.h"
#include "base/Log.h"
#include "base/Saturating.h"
#include "gameplay/shell/ShellKeys.h"

namespace mahjong {

PlayerDataHandler::PlayerDataHandler(Wiring w)
    : _playerLevelVariable(w.playerLevelVariable),
      _playerDisplayedLevelVariable(w.playerDisplayedLevelVariable),
      _attributionDataVariable(w.attributionDataVariable),
      _cachedAttributionDataVariable(w.cachedAttributionDataVariable),
      _debugAttributionDataVariable(w.debugAttributionDataVariable),
      _initializer(w.initializer),
      _remoteConfigSystem(w.remoteConfigSystem),
      _facade(w.facade),
      _storage(w.storage) {}

PlayerDataHandler::~PlayerDataHandler() {
    Disable();
}

void PlayerDataHandler::Enable() {
    if (_enabled) return;
    _enabled = true;
    _subscriptions.push_back(_initializer.mainInitHandled.SubscribeScoped([this] { OnMainInitHandled(); }));
    _subscriptions.push_back(_playerLevelVariable.SubscribeScoped([this] { SetDisplayedPlayerLevel(); }));
}

void PlayerDataHandler::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _subscriptions.clear();  // the service events too
    _serviceEventsSubscribed = false;
}

void PlayerDataHandler::SetDisplayedPlayerLevel() {
    // Level 0 is shown as 1; the saturating add keeps the largest value from wrapping round.
    _playerDisplayedLevelVariable.Value(SaturatingAdd(_playerLevelVariable.Value(), 1));
}

void PlayerDataHandler::OnMainInitHandled() {
    SetDisplayedPlayerLevel();

    IPreferencesStore& store = _storage.Store();
    // Loaded before the record is applied below, and deleted so that the handover from a restart
    // happens once.
    if (store.HasKey(ShellKeys::DebugAttributionPreference)) {
        _debugAttributionDataVariable.Serialized_Load(store.GetString(ShellKeys::DebugAttributionPreference));
        store.DeleteKey(ShellKeys::DebugAttributionPreference);
    }
    SetPlayerAttributionData(_debugAttributionDataVariable.Value());

    // The ready event may come more than once; the flag keeps the service events from being
    // subscribed again. Disable resets it along with the subscriptions.
    if (!_serviceEventsSubscribed) {
        _serviceEventsSubscribed = true;
        _subscriptions.push_back(_facade.AddSubscriber(
            GamesManagerEvents::OnSetQADevice,
            [this](const std::any&) { SetPlayerAttributionData(_debugAttributionDataVariable.Value()); }));
        _subscriptions.push_back(_facade.AddSubscriber(AttributionEvents::OnAttributionUpdate,
                                                       [this](const std::any&) { OnAttributionUpdate(); }));
    }
}

void PlayerDataHandler::SetPlayerAttributionData(const AttributionData& data) {
    const AttributionData chosen = data;  // data may be the debug record itself
    AttributionData& debug = _debugAttributionDataVariable.ValueRef();
    debug.network = chosen.network;
    debug.campaign = chosen.campaign;
    _debugAttributionDataVariable.ForceSerialize();
    // Elsewhere the debug record is stored but the live one stays as the service set it.
    if (!IsTestDevice()) return;

    const AttributionData& cached = _cachedAttributionDataVariable.Value();
    AttributionData& live = _attributionDataVariable.ValueRef();
    // Each field falls back on its own: debug "A" with an empty campaign, over cached "B" and "C",
    // gives a live record of "A" and "C".
    live.network = chosen.network.empty() ? cached.network : chosen.network;
    live.campaign = chosen.campaign.empty() ? cached.campaign : chosen.campaign;
    _remoteConfigSystem.ResyncForFinalAttribution();
    _attributionDataVariable.ForceSerialize();
}

void PlayerDataHandler::OnAttributionUpdate() {
    const AttributionData& live = _attributionDataVariable.Value();
    const AttributionData& debug = _debugAttributionDataVariable.Value();
    // A live record equal to the debug one holds nothing new to cache, and copying it would
    // replace the service's values with the override.
    if (live.network == debug.network && live.campaign == debug.campaign) return;
    AttributionData& cached = _cachedAttributionDataVariable.ValueRef();
    // Copied before the call below, which on a test device overwrites the live record and takes
    // its empty fields from this cache.
    cached.network = live.network;
    cached.campaign = live.campaign;
    _cachedAttributionDataVariable.ForceSerialize();
    SetPlayerAttributionData(_debugAttributionDataVariable.Value());
}

void PlayerDataHandler::RestartGameWithSelectedAttribution() {
    IPreferencesStore& store = _storage.Store();
    for (const std::string& key : store.Keys()) {
        if (key != ShellKeys::SavedPresetPreference) store.DeleteKey(key);
    }
    // Written after the loop, which would otherwise delete it with the other keys.
    store.SetString(ShellKeys::DebugAttributionPreference, ToJsonText(_debugAttributionDataVariable.Value()));
    if (!store.Save()) Log::Warning("The wiped saved state could not be committed");
    // Nothing may be written after the wipe: a save before the app has quit would bring
    // old values back on a later launch.
    _storage.config().usePlayerPrefs = false;
    Log::Info("Restarting as a new player with attribution {} / {}", DebugAttribution().network,
              DebugAttribution().campaign);
    if (quitApp) quitApp();
}

}  // namespace mahjong
