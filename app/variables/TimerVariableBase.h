#pragma once
// A persistent record variable that can run: Start registers it with the time updater
// (ticked once per second), Stop unregisters it. Subclasses decide what Update does.
#include <string>

#include "app/variables/RecordVariable.h"
#include "app/variables/TimeUpdater.h"

namespace mahjong {

template <class T>
class TimerVariableBase : public RecordVariable<T> {
public:
    TimerVariableBase(Dispatcher& dispatcher, TimeUpdater& timeUpdater, std::string key, T defaultValue = T{},
                      std::string name = {})
        : RecordVariable<T>(dispatcher, std::move(key), std::move(defaultValue), std::move(name)),
          _timeUpdater(timeUpdater) {}
    virtual void Start() {
        if (!_isRunning) {
            _updater = _timeUpdater.Register([this] { Update(); });
            _isRunning = true;
        }
    }
    virtual void Stop() {
        _updater.Reset();
        _isRunning = false;
    }
    virtual void Update() = 0;

    bool IsRunning() const { return _isRunning; }

protected:
    bool _isRunning = false;

private:
    TimeUpdater& _timeUpdater;
    Subscription _updater;
};

}  // namespace mahjong
