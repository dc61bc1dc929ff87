#include "app/facade/Facade.h"

#include <algorithm>

namespace mahjong {

void Facade::RegisterCommand(const std::string& command, CommandHandler handler, const void* owner) {
    if (!handler) return;
    _commands.push_back(Registration{command, std::move(handler), owner});
    // Answer waiting lazy calls for this command, keeping the others in order.
    std::vector<LazyCall> ready;
    auto split = std::stable_partition(_lazy.begin(), _lazy.end(),
                                       [&](const LazyCall& call) { return call.command != command; });
    std::move(split, _lazy.end(), std::back_inserter(ready));
    _lazy.erase(split, _lazy.end());
    for (auto& call : ready)
        call.callback(Run(call.command, call.argument));
}

void Facade::UnregisterCommands(const void* owner) {
    _commands.erase(std::remove_if(_commands.begin(), _commands.end(),
                                   [owner](const Registration& r) { return r.owner == owner; }),
                    _commands.end());
}

bool Facade::Supports(std::string_view command) const {
    return std::any_of(_commands.begin(), _commands.end(),
                       [command](const Registration& r) { return r.command == command; });
}

CommandResult Facade::Run(std::string_view command, const std::any& argument) {
    CommandResult result;
    // Copy the handlers first: a handler may register or unregister commands.
    std::vector<CommandHandler> handlers;
    for (const auto& r : _commands) {
        if (r.command == command) handlers.push_back(r.handler);
    }
    for (auto& handler : handlers) {
        CommandResult r = handler(argument);
        if (!std::holds_alternative<std::monostate>(r)) result = std::move(r);
    }
    return result;
}

void Facade::RunLazy(std::string_view command, std::any argument,
                     std::function<void(const CommandResult&)> callback) {
    if (!callback) callback = [](const CommandResult&) {};
    if (Supports(command)) {
        callback(Run(command, argument));
        return;
    }
    _lazy.push_back(LazyCall{std::string(command), std::move(argument), std::move(callback)});
}

void Facade::AddSubscriber(const std::string& event, ServiceEventCallback callback, const void* owner) {
    ListenerId id = _events[event].Subscribe(std::move(callback));
    if (id != kNoListener) _eventOwners[event].push_back(EventSubscriber{id, owner});
}

void Facade::RemoveSubscribers(const std::string& event, const void* owner) {
    auto owners = _eventOwners.find(event);
    if (owners == _eventOwners.end()) return;
    auto& list = owners->second;
    auto& listeners = _events[event];
    for (auto it = list.begin(); it != list.end();) {
        if (it->owner == owner) {
            listeners.Unsubscribe(it->id);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void Facade::RaiseEvent(const std::string& event, const std::any& payload) {
    auto it = _events.find(event);
    if (it != _events.end()) it->second.Invoke(payload);
}

bool Facade::HasSubscribers(const std::string& event) const {
    auto it = _events.find(event);
    return it != _events.end() && it->second.HasListeners();
}

}  // namespace mahjong
