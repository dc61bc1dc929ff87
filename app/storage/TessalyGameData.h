#pragma once
// One save group: the variables saved together, the events that trigger a save, and the
// save loop. Every listed variable is stored under its key as its text form.
//
// With save-on-change, any change of a listed variable asks for a save; the loop (one tick
// per frame) then writes every dirty variable and commits once, so any number of changes
// in a frame cost one save. A save asked for before the storage system is ready waits for
// it. ForceSave writes every variable, dirty or not.
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/events/SimpleEvent.h"
#include "app/variables/ReactiveVariableBase.h"

namespace mahjong {

class IPreferencesStore;
class StorageSystem;

class TessalyGameData {
public:
    TessalyGameData(std::string name, std::vector<ReactiveVariableBase*> dataVariables,
                    std::vector<SimpleEvent*> saveEvents = {}, bool saveOnChange = true);
    TessalyGameData(const TessalyGameData&) = delete;
    TessalyGameData& operator=(const TessalyGameData&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& fileId() const { return _fileId; }
    const std::vector<ReactiveVariableBase*>& dataVariables() const { return _dataVariables; }

    // Subscribes to the save events and, with save-on-change, to every variable's changes.
    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }

    // Starts the save loop (done by the storage system).
    void Initialize(StorageSystem& storage);
    // Reads every stored variable when the save marker exists; otherwise every variable
    // takes its default. Returns whether saved state was found.
    bool Load(IPreferencesStore& store, bool useStore = true);

    void SetForSave() { _shouldSave = true; }
    void Save();
    void ForceSave();
    // Legacy import: runs each variable's migrator where it has one.
    void Migrate();
    // One pass of the save loop. A failed save is retried after 1 s, then after twice as
    // long each time, up to kMaxRetrySeconds.
    void Tick(double deltaSeconds = 0);
    static constexpr double kMaxRetrySeconds = 30;

    bool loaded = false;
    bool migrated = false;
    bool ShouldSave() const { return _shouldSave; }
    int SaveCount() const { return _saveCount; }

private:
    void Write(bool all);
    void Committed(bool ok);

    std::string _name;
    std::string _fileId = ReactiveVariableBase::kDefaultFileId;
    std::vector<ReactiveVariableBase*> _dataVariables;
    std::vector<SimpleEvent*> _saveEvents;
    bool _saveOnChange;
    bool _enabled = false;
    bool _shouldSave = false;
    int _saveCount = 0;
    double _retryDelay = 0;
    double _retryIn = 0;
    StorageSystem* _storage = nullptr;
    std::vector<Subscription> _subscriptions;
    Subscription _loop;
};

}  // namespace mahjong
