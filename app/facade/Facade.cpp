/*
 * Routes named commands to registered handlers and named events to subscriber lists. A command
 * runs through every handler registered under its name, while a lazy one with no handler yet is
 * parked until a registration answers it. Events have no such parking: raising one without
 * subscribers does nothing.
 */
#include "app/facade/Facade.h"

#include <algorithm>

namespace mahjong {

Facade::Facade() : _lazy(new LazyCalls) {}

Facade::~Facade() {
    _lazy->Close();
}

void Facade::RegisterCommand(const std::string& command, CommandHandler handler, const void* owner) {
    if (!handler) return;
    _commands.push_back(Registration{command, std::move(handler), owner});
    // Answer waiting lazy calls for this command in the order they were asked, each looked
    // up again: an answer may call off the ones after it.
    std::vector<uint64_t> ready;
    for (const LazyCalls::Entry& call : _lazy->entries) {
        if (call.value.command == command) ready.push_back(call.id);
    }
    for (uint64_t id : ready) {
        LazyCall* waiting = _lazy->Find(id);
        if (!waiting) continue;
        // Moved out and removed before the callback runs, so the call is answered once even if the
        // callback registers the same command again.
        LazyCall call = std::move(*waiting);
        _lazy->Remove(id);
        call.callback(Run(call.command, call.argument));
    }
}

// Matches by pointer alone, so a null owner removes every handler registered with null.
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
        // A handler without a value doesn't erase an earlier answer: results "a", none give "a",
        // while "a", true give true.
        if (!std::holds_alternative<std::monostate>(r)) result = std::move(r);
    }
    return result;
}

Subscription Facade::RunLazy(std::string_view command, std::any argument,
                             std::function<void(const CommandResult&)> callback) {
    // An empty callback becomes a no-op so that the command itself still runs.
    if (!callback) callback = [](const CommandResult&) {};
    if (Supports(command)) {
        callback(Run(command, argument));
        return {};
    }
    return _lazy->Add(LazyCall{std::string(command), std::move(argument), std::move(callback)});
}

Subscription Facade::AddSubscriber(const std::string& event, ServiceEventCallback callback) {
    // Creates the event's list on first use; map nodes stay in place, so a listener may subscribe
    // to new events during a raise.
    return _events[event].SubscribeScoped(std::move(callback));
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
