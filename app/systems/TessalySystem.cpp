/*
 * Moves a system's status forward to Initialized and raises the matching events. Repeated calls
 * are ignored, so each event comes once per start, until Reset allows a new one.
 */
#include "app/systems/TessalySystem.h"

namespace mahjong {

_tessalySystem::_tessalySystem(std::string name, std::vector<_tessalySystem*> dependencies)
    : _name(std::move(name)), _dependencies(std::move(dependencies)) {}

void _tessalySystem::Reset() {
    _status = InitializationStatus::NotInitialized;
    _lateInitialized = false;
}

void _tessalySystem::BeginInitialize() {
    if (_status != InitializationStatus::NotInitialized) return;
    // Set before Initialize, which may mark the system ready before returning; setting it
    // afterwards would overwrite that.
    _status = InitializationStatus::Initializing;
    Initialize();
}

void _tessalySystem::MarkInitialized() {
    if (_status == InitializationStatus::Initialized) return;
    _status = InitializationStatus::Initialized;
    onSystemInitialized.Invoke();
}

void _tessalySystem::MarkLateInitialized() {
    if (_lateInitialized) return;
    _lateInitialized = true;
    onSystemLateInitialized.Invoke();
}

}  // namespace mahjong
