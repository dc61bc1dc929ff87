#pragma once
// The storage system: loads the saved variables of every game data object at start-up and
// owns their save loops. The marker "usePlayerPrefs" = "true" records that saved state
// exists, so a first launch is told apart from a later one even if nothing else was saved.
#include <string>
#include <vector>

#include "app/core/FrameUpdaters.h"
#include "app/storage/IPreferencesStore.h"
#include "app/storage/TessalyGameData.h"
#include "app/systems/TessalySystem.h"

namespace mahjong {

struct TessalyGameConfig_Storage {
    static constexpr const char* kConfigName = "GameConfig_Storage";
    // Whether saved state lives in the preferences store (the game's only store).
    bool usePlayerPrefs = true;
    std::vector<TessalyGameData*> gameData;
};

class StorageSystem : public _tessalySystem_Configurable<TessalyGameConfig_Storage> {
public:
    static constexpr const char* kMarkerKey = "usePlayerPrefs";

    StorageSystem(IPreferencesStore& store, FrameUpdaters& updaters, TessalyGameConfig_Storage config);

    // Loads everything; ready when done.
    void Initialize() override;

    // Any game data object loaded saved state, or legacy data was migrated.
    bool Loaded() const { return _loaded || _migrated; }
    bool Migrated() const { return _migrated; }
    // Saves are accepted from the end of loading on (just before Initialized()).
    bool ReadyForSaving() const { return _readyForSaving; }
    void Reset() override;
    IPreferencesStore& Store() { return _store; }
    FrameUpdaters& Updaters() { return _updaters; }

private:
    bool HasLegacyData() const;

    IPreferencesStore& _store;
    FrameUpdaters& _updaters;
    bool _loaded = false;
    bool _migrated = false;
    bool _readyForSaving = false;
};

}  // namespace mahjong
