#pragma once
// Starts the framework's systems in dependency order. Start() is the main-init step: every
// system is pre-initialised, then each main system starts once all of its dependencies are
// ready (dependencies that were not added are started as main systems too). When every main
// system is ready, MainSystemsInitialized() becomes true and mainInitHandled is raised;
// then late initialisations run and the lazy systems start, and lazyInitHandled follows.
#include <vector>

#include "app/core/CallbackList.h"
#include "app/events/SimpleEvent.h"
#include "app/systems/TessalySystem.h"

namespace mahjong {

class TessalyAutoInitializer {
public:
    TessalyAutoInitializer() = default;
    TessalyAutoInitializer(const TessalyAutoInitializer&) = delete;
    TessalyAutoInitializer& operator=(const TessalyAutoInitializer&) = delete;

    void AddMainSystem(_tessalySystem& system);
    void AddLazySystem(_tessalySystem& system);

    void Start();
    bool Started() const { return _started; }
    bool MainSystemsInitialized() const { return _mainSystemsInitialized; }
    bool LazySystemsInitialized() const { return _lazySystemsInitialized; }

    SimpleEvent mainInitHandled;
    SimpleEvent lazyInitHandled;

private:
    void Advance();
    // Starts every system of the phase whose dependencies are ready; true when all are ready.
    bool AdvancePhase(std::vector<_tessalySystem*>& phase);
    void Watch(_tessalySystem& system);
    bool Contains(const _tessalySystem* system) const;

    std::vector<_tessalySystem*> _main;
    std::vector<_tessalySystem*> _lazy;
    std::vector<Subscription> _watching;
    bool _started = false;
    bool _mainSystemsInitialized = false;
    bool _lazySystemsInitialized = false;
    bool _advancing = false;
    bool _advanceAgain = false;
};

}  // namespace mahjong
