#pragma once
// Holds a named input-blocker process for the lifetime of a scope, so a routine that is
// cancelled mid-way (its coroutine frame destroyed) never leaves input blocked.
#include <string>
#include <utility>

#include "gameplay/input/InputsHandler.h"

namespace mahjong {

class BlockerProcessScope {
public:
    BlockerProcessScope(InputsHandler& inputs, std::string name) : _inputs(&inputs), _name(std::move(name)) {
        _inputs->AddBlockerProcess(_name);
    }
    ~BlockerProcessScope() { Release(); }
    BlockerProcessScope(const BlockerProcessScope&) = delete;
    BlockerProcessScope& operator=(const BlockerProcessScope&) = delete;

    // Removes the process now (once).
    void Release() {
        if (_inputs) _inputs->RemoveBlockerProcess(_name);
        _inputs = nullptr;
    }

private:
    InputsHandler* _inputs;
    std::string _name;
};

}  // namespace mahjong
