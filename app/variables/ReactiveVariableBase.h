#pragma once
// The untyped part of every persistent reactive variable: key, dirty flag, last text form,
// change and save callbacks, and the deferred change notification through the main-thread
// dispatcher. The typed part lives in ReactiveVariable.h.
#include <functional>
#include <string>

#include "app/core/CallbackList.h"
#include "base/Dispatcher.h"

namespace mahjong {

class ISerialized {
public:
    virtual ~ISerialized() = default;
    virtual const std::string& Key() const = 0;
    virtual const std::string& CloudStorageKey() const = 0;
    virtual Subscription AddOnSave(std::function<void()> callback) = 0;
    virtual const std::string& Serialized_Save() = 0;
    virtual void SetDefaultValue() = 0;
    virtual bool NeedsMigration() const = 0;
    virtual void Migrate() = 0;
    virtual bool isDirty() const = 0;
    virtual void isDirty(bool dirty) = 0;
    virtual void ForceSerialize() = 0;
};

class ISerialized_Load {
public:
    virtual ~ISerialized_Load() = default;
    virtual void Serialized_Load(const std::string& text) = 0;
    virtual const std::string& Serialized() const = 0;
};

class IValueChanger {
public:
    virtual ~IValueChanger() = default;
    virtual Subscription SubscribeScoped(std::function<void()> callback) = 0;
};

class ReactiveVariableBase : public ISerialized, public ISerialized_Load, public IValueChanger {
public:
    // Every variable lives in the one storage file group.
    static constexpr const char* kDefaultFileId = "systems";

    ReactiveVariableBase(Dispatcher& dispatcher, std::string key, std::string name);
    ReactiveVariableBase(const ReactiveVariableBase&) = delete;
    ReactiveVariableBase& operator=(const ReactiveVariableBase&) = delete;
    ~ReactiveVariableBase() override = default;

    // --- identity ---
    // The variable's content name; "PlayerData_" names mark player data.
    const std::string& Name() const { return _name; }
    const std::string& Key() const override { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    const std::string& FileId() const { return _fileId; }
    // `_cloudStorageKey`, or the key when that is empty, without any "PlayerData_"; cached.
    const std::string& CloudStorageKey() const override;
    void SetCloudStorageKey(std::string key) { _cloudStorageKey = std::move(key); }
    bool IsPlayerData() const;
    // True unless the variable is a remote-configured record.
    virtual bool IsNotConfigurable() const { return true; }

    // --- change notification ---
    [[nodiscard]] Subscription SubscribeScoped(std::function<void()> callback) override;
    size_t SubscriberCount() const { return _onValueChanged.Count(); }

    // --- serialization ---
    [[nodiscard]] Subscription AddOnSave(std::function<void()> callback) override {
        return onSave.SubscribeScoped(std::move(callback));
    }
    // Serializes the value when dirty (clearing dirty), fires onSave, returns the text.
    const std::string& Serialized_Save() override;
    // Reads text into the value through the setter; unreadable text is logged and the
    // variable returns to its default without notifying. Empty text counts as absent.
    void Serialized_Load(const std::string& text) override;
    const std::string& Serialized() const override { return _serialized; }
    // Marks dirty and notifies subscribers at once (no deferral).
    void ForceSerialize() override;
    bool isDirty() const override { return _isDirty; }
    void isDirty(bool dirty) override { _isDirty = dirty; }
    void SetDirty() { _isDirty = true; }
    // Legacy import is not used: there is no data of an earlier version.
    bool NeedsMigration() const override { return false; }
    void Migrate() override {}

    // --- display (debug views) ---
    virtual std::string DisplayValue() const = 0;
    virtual std::string DisplayDefaultValue() const = 0;

    CallbackList<> onSave;
    CallbackList<> OnDisplayValueChanged;

protected:
    // The typed part: text of the current value, and reading text into the value through
    // the setter (throws on unreadable text).
    virtual std::string SerializeValue() const = 0;
    virtual void AssignFromText(const std::string& text) = 0;

    // Marks dirty and announces the change on the next dispatcher pass.
    void MarkChanged();
    void NotifyNow();

    Dispatcher& _dispatcher;
    std::string _serialized;
    bool _isDirty = false;

private:
    std::string _name;
    std::string _key;
    std::string _fileId = kDefaultFileId;
    mutable std::string _cloudStorageKey;
    mutable bool _cloudKeyResolved = false;
    CallbackList<> _onValueChanged;
    // Notifications are queued on the variable's own lane, so a variable destroyed before
    // the next drain takes its pending ones with it.
    Subscription _lane;
};

}  // namespace mahjong
