#pragma once
// A remote-configured record: a record variable whose default is the content default and
// whose value is replaced by the JSON text the remote configuration holds under its key.
// Call Enable() once at start-up (after the service has its cached values).
//
// A load replaces the whole record (absent members take the struct's construction
// defaults) and is announced on the next dispatcher pass; malformed JSON is logged and the
// record returns silently to its content default; an empty remote value changes nothing.
#include <string>

#include "app/remote/IConfigurable.h"
#include "app/remote/RemoteConfigSystem.h"
#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"

namespace mahjong {

template <class R>
class RecordVariable_Configurable : public RecordVariable<R>, public ConfigurableBase {
public:
    RecordVariable_Configurable(Dispatcher& dispatcher, RemoteConfigSystem& system, std::string key,
                                R contentDefault = R{}, std::string name = {})
        : RecordVariable<R>(dispatcher, std::move(key), std::move(contentDefault), std::move(name)),
          ConfigurableBase(system) {}

    std::string ConfigName() const override { return this->Key(); }
    void SetDefaultValue() override { RecordVariable<R>::SetDefaultValue(); }
    void Serialized_Load(const std::string& text) override { RecordVariable<R>::Serialized_Load(text); }
    void Sync(bool /*activated*/) override {
        const std::string text = _system.Service().GetString(this->Key());
        if (!text.empty()) Serialized_Load(text);
    }
    bool IsNotConfigurable() const override { return false; }
};

// The framework's remote bool: read as a bool whenever its remote text is not empty.
class BoolVariable_Configurable : public BoolVariable, public ConfigurableBase {
public:
    BoolVariable_Configurable(Dispatcher& dispatcher, RemoteConfigSystem& system, std::string key,
                              bool contentDefault = false, std::string name = {})
        : BoolVariable(dispatcher, std::move(key), contentDefault, std::move(name)),
          ConfigurableBase(system) {}

    std::string ConfigName() const override { return Key(); }
    void SetDefaultValue() override { BoolVariable::SetDefaultValue(); }
    void Serialized_Load(const std::string& text) override { BoolVariable::Serialized_Load(text); }
    void Sync(bool /*activated*/) override {
        if (_system.Service().GetString(Key()).empty()) return;
        Value(_system.Service().GetBool(Key()));
        isDirty(false);
    }
    bool IsNotConfigurable() const override { return false; }
};

}  // namespace mahjong
