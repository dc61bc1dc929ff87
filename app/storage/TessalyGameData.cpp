/*
 * Moves a group of variables between memory and the preferences store. A changed variable only
 * raises a flag, which the per-frame Tick turns into one Write, while a save event calls Save and
 * writes at once. Write falls back to the same flag as long as the storage system is not ready,
 * and Committed sets the timer that Tick counts down after a failed commit.
 */
#include "app/storage/TessalyGameData.h"

#include <algorithm>
#include <exception>

#include "app/storage/StorageSystem.h"
#include "base/Log.h"

namespace mahjong {

TessalyGameData::TessalyGameData(std::string name, std::vector<ReactiveVariableBase*> dataVariables,
                                 std::vector<SimpleEvent*> saveEvents, bool saveOnChange)
    : _name(std::move(name)),
      _dataVariables(std::move(dataVariables)),
      _saveEvents(std::move(saveEvents)),
      _saveOnChange(saveOnChange) {}

void TessalyGameData::Enable() {
    // Without this check a second call would subscribe to everything twice.
    if (_enabled) return;
    _enabled = true;
    for (SimpleEvent* event : _saveEvents) {
        if (event != nullptr) _subscriptions.push_back(event->SubscribeScoped([this] { Save(); }));
    }
    if (_saveOnChange) {
        for (ReactiveVariableBase* variable : _dataVariables) {
            if (variable != nullptr)
                _subscriptions.push_back(variable->SubscribeScoped([this] { SetForSave(); }));
        }
    }
}

void TessalyGameData::Disable() {
    // Only the event and change subscriptions end here. The save loop keeps running, so a save
    // already asked for is still written.
    _subscriptions.clear();
    _enabled = false;
}

void TessalyGameData::Initialize(StorageSystem& storage) {
    _storage = &storage;
    _loop = storage.Updaters().SubscribeScoped([this](double deltaSeconds) { Tick(deltaSeconds); });
}

bool TessalyGameData::Load(IPreferencesStore& store, bool useStore) {
    loaded = false;
    if (useStore && store.HasKey(StorageSystem::kMarkerKey)) {
        for (ReactiveVariableBase* variable : _dataVariables) {
            // A variable without a stored key keeps its current value; it is not set to its
            // default.
            if (variable == nullptr || !store.HasKey(variable->Key())) continue;
            try {
                variable->Serialized_Load(store.GetString(variable->Key()));
            } catch (const std::exception& e) {
                // One unreadable value does not stop the others from loading, and the group still
                // counts as loaded.
                Log::Error("Loading {} failed: {}", variable->Key(), e.what());
            }
        }
        loaded = true;
    } else {
        for (ReactiveVariableBase* variable : _dataVariables) {
            if (variable != nullptr) variable->SetDefaultValue();
        }
    }
    return loaded;
}

void TessalyGameData::Tick(double deltaSeconds) {
    // The countdown pauses when a save is due this frame, since that save commits the pending
    // writes as well.
    if (_retryIn > 0 && !_shouldSave) {
        _retryIn -= deltaSeconds;
        if (_retryIn <= 0 && _storage != nullptr) Committed(_storage->Store().Save());
    }
    if (!_shouldSave) return;
    // Cleared before Save, because Write raises it again when the storage system is not ready;
    // clearing it afterwards would lose the request.
    _shouldSave = false;
    Save();
}

void TessalyGameData::Save() {
    Write(false);
}

void TessalyGameData::ForceSave() {
    Write(true);
}

void TessalyGameData::Write(bool all) {
    if (_storage == nullptr || !_storage->ReadyForSaving()) {
        _shouldSave = true;  // the loop tries again next frame
        return;
    }
    if (!_storage->config().usePlayerPrefs) return;
    IPreferencesStore& store = _storage->Store();
    for (ReactiveVariableBase* variable : _dataVariables) {
        if (variable == nullptr || (!all && !variable->isDirty())) continue;
        store.SetString(variable->Key(), variable->Serialized_Save());
    }
    // A failed commit keeps its writes pending in the store; the next save carries them,
    // and the loop retries on its own in case no change comes to ask for one.
    Committed(store.Save());
    // Counts writes whose commit failed too.
    ++_saveCount;
}

void TessalyGameData::Committed(bool ok) {
    if (ok) {
        _retryDelay = 0;
        _retryIn = 0;
        return;
    }
    // Failures in a row wait 1, 2, 4, 8, 16 and then 30 seconds: the first is max(1, 0 * 2), and
    // 32 is cut to 30.
    _retryDelay = std::min(kMaxRetrySeconds, std::max(1.0, _retryDelay * 2));
    _retryIn = _retryDelay;
}

void TessalyGameData::Migrate() {
    migrated = true;
    for (ReactiveVariableBase* variable : _dataVariables) {
        if (variable != nullptr && variable->NeedsMigration()) variable->Migrate();
    }
}

}  // namespace mahjong
