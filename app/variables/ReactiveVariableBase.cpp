/*
 * Handles saving, loading and change notices for variables whose typed part supplies
 * SerializeValue and AssignFromText. MarkChanged queues its notice and ForceSerialize sends it at
 * once; both only set the dirty flag and leave producing the text to the next Serialized_Save.
 */
#include "app/variables/ReactiveVariableBase.h"

#include <exception>

#include "base/Log.h"

namespace mahjong {
namespace {
constexpr std::string_view kPlayerDataPrefix = "PlayerData_";
}

// _name is declared before _key and so initialized first, while key still holds its text for the
// fallback.
ReactiveVariableBase::ReactiveVariableBase(Dispatcher& dispatcher, std::string key, std::string name)
    : _dispatcher(dispatcher),
      _name(name.empty() ? key : std::move(name)),
      _key(std::move(key)),
      _lane(dispatcher.OpenLane()) {}

const std::string& ReactiveVariableBase::CloudStorageKey() const {
    if (!_cloudKeyResolved) {
        std::string key = _cloudStorageKey.empty() ? _key : _cloudStorageKey;
        for (size_t at = key.find(kPlayerDataPrefix); at != std::string::npos;
             at = key.find(kPlayerDataPrefix)) {
            key.erase(at, kPlayerDataPrefix.size());
        }
        _cloudStorageKey = std::move(key);
        // From here on the cached result stands, so a later SetKey does not change it.
        _cloudKeyResolved = true;
    }
    return _cloudStorageKey;
}

bool ReactiveVariableBase::IsPlayerData() const {
    return _name.rfind(kPlayerDataPrefix, 0) == 0;
}

Subscription ReactiveVariableBase::SubscribeScoped(std::function<void()> callback) {
    return _onValueChanged.SubscribeScoped(std::move(callback));
}

const std::string& ReactiveVariableBase::Serialized_Save() {
    if (_isDirty) {
        _serialized = SerializeValue();
        // Cleared before onSave runs, so a callback that changes the value leaves the variable
        // dirty for the next save.
        _isDirty = false;
    }
    onSave.Invoke();
    return _serialized;
}

void ReactiveVariableBase::Serialized_Load(const std::string& text) {
    if (text.empty()) return;
    _serialized = text;
    try {
        AssignFromText(text);
    } catch (const std::exception& e) {
        Log::Error(
            "Error deserializing {} with value {} and default value {} with exception {} and stacktrace {}",
            _name, text, DisplayDefaultValue(), e.what(), "(not available)");
        SetDefaultValue();
    }
    // The setter used for assigning marks the variable dirty, but value and _serialized already
    // agree here.
    _isDirty = false;
}

void ReactiveVariableBase::ForceSerialize() {
    _isDirty = true;
    NotifyNow();
}

void ReactiveVariableBase::MarkChanged() {
    _isDirty = true;
    _dispatcher.Enqueue(_lane, [this] { NotifyNow(); });
}

void ReactiveVariableBase::NotifyNow() {
    _onValueChanged.Invoke();
    OnDisplayValueChanged.Invoke();
}

}  // namespace mahjong
