#pragma once
// Shows a full-screen touch blocker exactly while its processes variable holds any
// process. The view supplies how to show and hide the blocker object.
#include <functional>

#include "app/core/CallbackList.h"
#include "app/variables/ProcessesVariable.h"

namespace mahjong {

class InputsBlocker {
public:
    InputsBlocker(ProcessesVariable& processes, std::function<void(bool shown)> setBlockerShown);

    // Subscribes on the first start and shows the blocker to match the processes now.
    void Start();
    bool IsShown() const { return _shown; }
    // Whether touches are to be stopped now: the process set itself, since the shown flag
    // follows its change notification one dispatcher pass later.
    bool Blocks() const { return !_processes.IsEmpty(); }

private:
    void Refresh();

    ProcessesVariable& _processes;
    std::function<void(bool)> _setBlockerShown;
    Subscription _subscription;
    bool _started = false;
    bool _shown = false;
};

}  // namespace mahjong
