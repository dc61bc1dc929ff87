/*
 * Brings up the main systems and then the lazy ones, driven by the systems' own readiness events.
 * Start completes the main list, subscribes to every system and calls Advance; after that each
 * readiness event calls Advance again, so a system that finishes late carries the start-up on.
 * AdvancePhase starts whatever can start and reports whether its phase is done.
 */
#include "app/systems/TessalyAutoInitializer.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

void TessalyAutoInitializer::AddMainSystem(_tessalySystem& system) {
    if (!Contains(&system)) _main.push_back(&system);
}

void TessalyAutoInitializer::AddLazySystem(_tessalySystem& system) {
    if (!Contains(&system)) _lazy.push_back(&system);
}

bool TessalyAutoInitializer::Contains(const _tessalySystem* system) const {
    return std::find(_main.begin(), _main.end(), system) != _main.end() ||
           std::find(_lazy.begin(), _lazy.end(), system) != _lazy.end();
}

void TessalyAutoInitializer::Start() {
    if (_started) return;
    _started = true;
    // Dependencies nobody added still have to start, or their dependants would wait forever.
    for (size_t i = 0; i < _main.size(); ++i) {
        for (_tessalySystem* dependency : _main[i]->Dependencies()) {
            if (dependency != nullptr && !Contains(dependency)) {
                Log::Info("System {} needs {}, which was not listed; starting it as a main system",
                          _main[i]->Name(), dependency->Name());
                // This grows the list being walked, so the dependencies of an added system are
                // looked at in turn. The outer loop uses an index because push_back can invalidate
                // iterators.
                _main.push_back(dependency);
            }
        }
    }
    // Subscriptions come before the first call into a system, so no readiness event is missed.
    for (auto* system : _main)
        Watch(*system);
    for (auto* system : _lazy)
        Watch(*system);
    for (auto* system : _main)
        system->PreInitialize();
    for (auto* system : _lazy)
        system->PreInitialize();
    Advance();
}

void TessalyAutoInitializer::Watch(_tessalySystem& system) {
    _watching.push_back(system.onSystemInitialized.SubscribeScoped([this] { Advance(); }));
}

void TessalyAutoInitializer::Advance() {
    // A system that becomes ready inside Initialize re-enters here; loop instead of recursing.
    if (_advancing) {
        _advanceAgain = true;
        return;
    }
    _advancing = true;
    do {
        _advanceAgain = false;
        if (!_mainSystemsInitialized) {
            if (AdvancePhase(_main)) {
                // Set before the event, so its handlers already see the phase as finished.
                _mainSystemsInitialized = true;
                mainInitHandled.Invoke();
                for (auto* system : _main) {
                    if (system->HasLateInitialization()) system->LateInitialize();
                }
                // Another pass enters the lazy phase straight away. With no lazy systems that
                // phase is complete at once and lazyInitHandled still follows.
                _advanceAgain = true;
            }
        } else if (!_lazySystemsInitialized) {
            if (AdvancePhase(_lazy)) {
                _lazySystemsInitialized = true;
                lazyInitHandled.Invoke();
            }
        }
    } while (_advanceAgain);
    _advancing = false;
}

bool TessalyAutoInitializer::AdvancePhase(std::vector<_tessalySystem*>& phase) {
    // A null dependency counts as ready and holds nothing up.
    auto ready = [](const _tessalySystem* s) { return s == nullptr || s->Initialized(); };
    bool progressed = true;
    // Passes repeat until one starts nothing, because a system that is ready at once can free
    // another earlier in the list. With A, B in the list and A needing B, the first pass starts B,
    // the second A, and the third ends the loop.
    while (progressed) {
        progressed = false;
        for (auto* system : phase) {
            if (system->Status() != InitializationStatus::NotInitialized) continue;
            const auto& deps = system->Dependencies();
            if (std::all_of(deps.begin(), deps.end(), ready)) {
                system->BeginInitialize();
                progressed = true;
            }
        }
    }
    const bool allReady = std::all_of(phase.begin(), phase.end(), ready);
    const bool anyRunning = std::any_of(phase.begin(), phase.end(), [](const _tessalySystem* s) {
        return s->Status() == InitializationStatus::Initializing;
    });
    // A system still initializing will call Advance through its event, so the phase simply waits
    // for it. A main system that depends on a lazy one can also end up here, as the lazy phase has
    // not begun.
    if (!allReady && !anyRunning) {
        // Nothing can start and nothing is under way: the rest wait on each other.
        for (auto* system : phase) {
            if (system->Status() == InitializationStatus::NotInitialized) {
                Log::Error(
                    "System {} has dependencies that never become ready (a cycle?); starting it anyway",
                    system->Name());
                // Only one system is forced per pass, since it may free the others to start in
                // their proper order.
                system->BeginInitialize();
                _advanceAgain = true;
                return false;
            }
        }
    }
    return allReady;
}

}  // namespace mahjong
