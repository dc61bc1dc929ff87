#pragma once
// The command bus through which the game reaches outside services by named commands, and
// the service events it can listen to. A command nobody handles does nothing and yields the
// result type's default (empty string, false): callers never need an error path.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/core/CallbackList.h"
#include "base/SubscriptionList.h"

namespace mahjong {

using CommandResult = std::variant<std::monostate, std::string, bool>;
using CommandHandler = std::function<CommandResult(const std::any& argument)>;
using ServiceEventCallback = std::function<void(const std::any& payload)>;

class Facade {
public:
    Facade();
    ~Facade();
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // A service registers the commands of its group under an owner; lazy commands waiting
    // for this command are answered now, in the order they were asked.
    void RegisterCommand(const std::string& command, CommandHandler handler, const void* owner);
    void UnregisterCommands(const void* owner);
    bool Supports(std::string_view command) const;

    // Runs the command on every service that supports it (in registration order) and
    // returns the last result that has a value.
    CommandResult Run(std::string_view command, const std::any& argument = {});

    // R is void, std::string or bool; a missing handler or a result of another type gives R{}.
    template <class R = void>
    R Execute(std::string_view command, const std::any& argument = {}) {
        CommandResult result = Run(command, argument);
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            if (auto* value = std::get_if<R>(&result)) return *value;
            return R{};
        }
    }

    // Delivers the result to `callback` once a service can answer: at once when one is
    // registered, otherwise when the first one registers, unless the returned handle has
    // gone by then.
    template <class R>
    [[nodiscard]] Subscription ExecuteLazy(std::string_view command, std::any argument,
                                           std::function<void(R)> callback) {
        return RunLazy(command, std::move(argument), [cb = std::move(callback)](const CommandResult& result) {
            if (!cb) return;
            if (auto* value = std::get_if<R>(&result)) {
                cb(*value);
            } else {
                cb(R{});
            }
        });
    }
    [[nodiscard]] Subscription RunLazy(std::string_view command, std::any argument,
                                       std::function<void(const CommandResult&)> callback);
    size_t PendingLazyCount() const { return _lazy->entries.size(); }

    // Service events; the subscriber hears them while the handle lives.
    [[nodiscard]] Subscription AddSubscriber(const std::string& event, ServiceEventCallback callback);
    // Raised by services (on the main thread).
    void RaiseEvent(const std::string& event, const std::any& payload = {});
    bool HasSubscribers(const std::string& event) const;

private:
    struct Registration {
        std::string command;
        CommandHandler handler;
        const void* owner;
    };
    struct LazyCall {
        std::string command;
        std::any argument;
        std::function<void(const CommandResult&)> callback;
    };
    using LazyCalls = SubscriptionList<LazyCall>;

    std::vector<Registration> _commands;
    LazyCalls* _lazy;
    std::map<std::string, CallbackList<const std::any&>, std::less<>> _events;
};

}  // namespace mahjong
