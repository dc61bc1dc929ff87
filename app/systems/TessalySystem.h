#pragma once
// A framework system: a long-lived service that the initializer starts once, after the
// systems it depends on. A system reports that it is ready with MarkInitialized, either
// inside Initialize or later (after a fetch, say).
#include <string>
#include <vector>

#include "app/events/SimpleEvent.h"

namespace mahjong {

enum class InitializationStatus { NotInitialized, Initializing, Initialized };

class _tessalySystem {
public:
    explicit _tessalySystem(std::string name, std::vector<_tessalySystem*> dependencies = {});
    virtual ~_tessalySystem() = default;
    _tessalySystem(const _tessalySystem&) = delete;
    _tessalySystem& operator=(const _tessalySystem&) = delete;

    const std::string& Name() const { return _name; }
    const std::vector<_tessalySystem*>& Dependencies() const { return _dependencies; }
    void AddDependency(_tessalySystem& system) { _dependencies.push_back(&system); }

    bool Initialized() const { return _status == InitializationStatus::Initialized; }
    InitializationStatus Status() const { return _status; }
    bool LateInitialized() const { return _lateInitialized; }

    // Called on every system before any is initialised.
    virtual void PreInitialize() {}
    // Starts the system. The default is ready at once.
    virtual void Initialize() { MarkInitialized(); }
    // Back to not initialised, so the initializer can start it again.
    virtual void Reset();
    virtual bool HasLateInitialization() const { return false; }
    // Called once every main system is ready, for systems with a late initialisation.
    virtual void LateInitialize() { MarkLateInitialized(); }

    // Used by the initializer: status Initializing, then Initialize().
    void BeginInitialize();

    SimpleEvent onSystemInitialized;
    SimpleEvent onSystemLateInitialized;

protected:
    void MarkInitialized();
    void MarkLateInitialized();

private:
    std::string _name;
    std::vector<_tessalySystem*> _dependencies;
    InitializationStatus _status = InitializationStatus::NotInitialized;
    bool _lateInitialized = false;
};

// A system that carries a configuration object.
template <class Config>
class _tessalySystem_Configurable : public _tessalySystem {
public:
    _tessalySystem_Configurable(std::string name, Config config,
                                std::vector<_tessalySystem*> dependencies = {})
        : _tessalySystem(std::move(name), std::move(dependencies)), _config(std::move(config)) {}

    const Config& config() const { return _config; }
    Config& config() { return _config; }

private:
    Config _config;
};

}  // namespace mahjong
