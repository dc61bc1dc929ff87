/*
 * Brings saved state back at start-up in a fixed order: each game data object is attached to this
 * system, then loaded from the store, then legacy values are migrated, and only after that are
 * saves accepted. The game data objects keep the reference they get here and reach the store and
 * the ready flag through it.
 */
#include "app/storage/StorageSystem.h"

#include "base/Log.h"

namespace mahjong {

StorageSystem::StorageSystem(IPreferencesStore& store, FrameUpdaters& updaters,
                             TessalyGameConfig_Storage config)
    : _tessalySystem_Configurable("StorageSystem", std::move(config)), _store(store), _updaters(updaters) {}

void StorageSystem::Reset() {
    _tessalySystem_Configurable::Reset();
    // Until the next Initialize has finished loading, game data objects put their saves off
    // instead of writing.
    _readyForSaving = false;
}

bool StorageSystem::HasLegacyData() const {
    return _store.HasKey("Coins") || _store.HasKey("NumTimesOpened");
}

void StorageSystem::Initialize() {
    _migrated = false;
    _loaded = false;
    for (TessalyGameData* data : config().gameData)
        data->Initialize(*this);

    Log::Info("Loading storage...");
    for (TessalyGameData* data : config().gameData) {
        if (data->Load(_store, config().usePlayerPrefs)) {
            _loaded = true;
        } else {
            Log::Info("NOT loaded data [{}]...", data->Name());
        }
    }
    if (HasLegacyData()) {
        for (TessalyGameData* data : config().gameData)
            data->Migrate();
        _migrated = true;
    }
    // Ready before the forced save below, which needs it; announced once all is written.
    _readyForSaving = true;
    if (_migrated) {
        for (TessalyGameData* data : config().gameData)
            data->ForceSave();
    }
    // Written even when nothing was loaded, because Load takes defaults and ignores stored values
    // as long as the marker is missing.
    _store.SetString(kMarkerKey, "true");
    _store.Save();
    MarkInitialized();
}

}  // namespace mahjong
