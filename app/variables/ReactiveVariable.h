#pragma once
// A persistent reactive variable with value type T and text form S (a serializer with
// ToText and FromText).
//
// Setting the value stores it, marks the variable dirty and announces the change on the
// next dispatcher pass: one notification per set, each subscriber reading the latest
// value; a value read back right after setting is already the new one. Record values may be
// edited in place through ValueRef() and then announced with ForceSerialize().
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/variables/ReactiveVariableBase.h"

namespace mahjong {

template <class T, class S>
class _reactiveVariable_CustomSerialized : public ReactiveVariableBase {
public:
    using ValueType = T;
    using Serializer = S;

    // The variable starts as a copy of its default value (read back from its text form).
    _reactiveVariable_CustomSerialized(Dispatcher& dispatcher, std::string key, T defaultValue = T{},
                                       std::string name = {})
        : ReactiveVariableBase(dispatcher, std::move(key), std::move(name)),
          _defaultValue(std::move(defaultValue)) {
        ResetToDefault();
    }

    const T& Value() const { return _value; }
    void Value(T value) {
        _value = std::move(value);
        MarkChanged();
    }
    // The live value, for changes in place; call ForceSerialize() afterwards.
    T& ValueRef() { return _value; }

    const T& DefaultValue() const { return _defaultValue; }
    // Content configuration: the value used when nothing is stored.
    void SetDefault(T defaultValue) { _defaultValue = std::move(defaultValue); }

    // The value becomes a fresh copy of the default, read back from its text form. No
    // notification; the dirty flag is left as it is.
    void SetDefaultValue() override { ResetToDefault(); }

    [[nodiscard]] Subscription SubscribeScoped(std::function<void(const T&)> callback) {
        if (!callback) return {};
        return ReactiveVariableBase::SubscribeScoped([this, cb = std::move(callback)] { cb(_value); });
    }
    [[nodiscard]] Subscription SubscribeScoped(std::function<void()> callback) override {
        return ReactiveVariableBase::SubscribeScoped(std::move(callback));
    }

    std::string DisplayValue() const override { return S::ToText(_value); }
    std::string DisplayDefaultValue() const override { return S::ToText(_defaultValue); }

protected:
    std::string SerializeValue() const override { return S::ToText(_value); }
    void AssignFromText(const std::string& text) override { Value(S::FromText(text)); }

    T _value{};
    T _defaultValue;

private:
    void ResetToDefault() {
        _serialized = S::ToText(_defaultValue);
        try {
            _value = S::FromText(_serialized);
        } catch (const std::exception&) {
            _value = _defaultValue;
        }
    }
};

}  // namespace mahjong
