#pragma once
// Whether the device can reach the network. The simulated ad network and the asset delivery
// both read this one flag, so "offline" means the same to every service; listeners hear when
// it changes (a lost connection coming back retries what failed).
#include <functional>

#include "app/core/CallbackList.h"

namespace mahjong {

class Reachability {
public:
    bool HasInternet() const { return _online; }
    void SetOnline(bool online) {
        if (online == _online) return;
        _online = online;
        changed.Invoke(online);
    }

    CallbackList<bool> changed;

private:
    bool _online = true;
};

}  // namespace mahjong
